// Several writers on one database file: two objects of one program, two
// programs, and a worker thread reading through its own read-only connection.
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "records_fixture.h"

namespace qorvel {

TEST_F(RecordsTest, TwoObjectsInsertInTurn) {
    MRecordBase a, b;
    ASSERT_EQ(a.OpenDatabase(dbPath(), false), 0);
    ASSERT_EQ(b.OpenDatabase(dbPath(), false), 0);  // both saw no case at open

    // Single inserts, then batches, taking turns; a deletion of the highest id
    // in between does not bring that id back.
    int expected = 0;
    for (int round = 0; round < 3; ++round) {
        for (MRecordBase* base : {&a, &b}) {
            TRecordData rec = SampleCase("单" + std::to_string(expected + 1));
            EXPECT_EQ(base->InsertCase(rec), ++expected) << base->lastError;
            EXPECT_EQ(rec.id, expected);
        }
    }
    ASSERT_TRUE(a.DeleteCase(expected));
    for (MRecordBase* base : {&b, &a}) {
        ASSERT_EQ(base->OpenDb(), SQLITE_OK) << base->lastError;
        EXPECT_EQ(base->GetMaxId(), expected);  // the batch sees what the other stored
        for (int i = 0; i < 2; ++i) {
            TRecordData rec = SampleCase("批" + std::to_string(expected + 1));
            EXPECT_EQ(base->InsertCaseInOpenDb(rec), ++expected) << base->lastError;
        }
        EXPECT_TRUE(base->CloseDb());
    }

    EXPECT_EQ(value("select count(*) from case_data"), std::to_string(expected - 1));
    EXPECT_EQ(value("select primaryId from case_extra"), std::to_string(expected));
    EXPECT_EQ(value("select group_concat(name, ',') from (select name from case_data order by id)"),
              "单1,单2,单3,单4,单5,批7,批8,批9,批10");
    TRecordData back;
    ASSERT_TRUE(a.ReadCase(9, back));  // stored by b
    EXPECT_EQ(back.info.Name, "批9");
}

TEST_F(RecordsTest, TwoProgramsInsertInTurn) {
    constexpr int kRounds = 10;
    {
        MRecordBase create;
        ASSERT_EQ(create.OpenDatabase(dbPath(), false), 0);
    }
    // Each side opens before either inserts, then they take turns, passing a
    // token through two pipes.
    int toChild[2], toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        MRecordBase base;
        int failures = base.OpenDatabase(dbPath(), false) == 0 ? 0 : 1;
        char token = 0;
        if (write(toParent[1], &token, 1) != 1) _exit(100);
        for (int i = 0; i < kRounds; ++i) {
            if (read(toChild[0], &token, 1) != 1) _exit(101);
            TRecordData rec = SampleCase("乙" + std::to_string(i));
            if (base.InsertCase(rec) != 2 * i + 2) ++failures;
            if (write(toParent[1], &token, 1) != 1) _exit(102);
        }
        _exit(failures);
    }
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    char token = 0;
    ASSERT_EQ(read(toParent[0], &token, 1), 1);  // the child is open too
    for (int i = 0; i < kRounds; ++i) {
        TRecordData rec = SampleCase("甲" + std::to_string(i));
        EXPECT_EQ(base.InsertCase(rec), 2 * i + 1) << base.lastError;
        ASSERT_EQ(write(toChild[1], &token, 1), 1);
        ASSERT_EQ(read(toParent[0], &token, 1), 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "inserts of the other program that failed or got another id";

    EXPECT_EQ(value("select count(distinct id) || ' ' || min(id) || ' ' || max(id) from case_data"), "20 1 20");
    EXPECT_EQ(value("select name from case_data where id=2"), "乙0");
    EXPECT_EQ(value("select name from case_data where id=19"), "甲9");
    EXPECT_EQ(value("select primaryId from case_extra"), "20");
}

TEST_F(RecordsTest, WorkerReadsThroughItsOwnReadOnlyConnection) {
    constexpr int kCases = 60;
    MRecordBase writer;
    ASSERT_EQ(writer.OpenDatabase(dbPath(), false), 0);

    std::atomic<bool> done{false};
    std::atomic<int> failures{0}, lastSeen{0}, walks{0};
    std::string firstFailure;  // the worker's, read after the join
    std::thread worker([&] {
        MRecordBase reader;
        if (reader.OpenDatabaseForReading(dbPath()) != 0) {
            firstFailure = "open: " + reader.lastError;
            ++failures;
            return;
        }
        TRecordData rec = SampleCase("读");
        if (reader.InsertCase(rec) != -1 || reader.lastError != "案例库以只读方式打开，不能保存或修改案例。") {
            firstFailure = "insert: " + reader.lastError;
            ++failures;
        }
        // Walks as the case tree does, until it has seen every case.
        while (!done || lastSeen < kCases) {
            if (reader.OpenDb() != SQLITE_OK) {
                if (!failures++) firstFailure = reader.lastError;
                break;
            }
            int found = 0;
            for (int id = reader.GetMaxId(); id >= 1; --id)
                if (reader.ReadCaseInOpenDb(id, rec)) ++found;
            reader.CloseDb();
            if ((found < lastSeen || found != reader.GetMaxId()) && !failures++)  // whole, and never fewer
                firstFailure = "found " + std::to_string(found) + " of " + std::to_string(reader.GetMaxId()) + ": " +
                               reader.lastError;
            lastSeen = found;
            ++walks;
        }
    });
    // Cases saved one by one, as the user saves them (a little apart, so that
    // the reader is not starved of the file between the commits).
    for (int i = 0; i < kCases; ++i) {
        TRecordData rec = SampleCase("写" + std::to_string(i));
        EXPECT_EQ(writer.InsertCase(rec), i + 1) << writer.lastError;
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    done = true;
    worker.join();
    EXPECT_EQ(failures, 0) << firstFailure;
    EXPECT_EQ(lastSeen, kCases);
    EXPECT_GE(walks, 1);
    EXPECT_EQ(value("select count(*) from case_data"), std::to_string(kCases));
}

}  // namespace qorvel
