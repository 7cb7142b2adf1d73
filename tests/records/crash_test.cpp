// A process killed in the middle of a batch leaves the database whole: the
// batch is there completely or not at all.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "records_fixture.h"

namespace qorvel {

namespace {

constexpr int kBatchSize = 20000;

// Child: one batch of kBatchSize inserts; reports on the pipe once half is in,
// then goes on (and commits when it is not killed first). With hold set it
// stops there and waits to be killed.
[[noreturn]] void RunBatch(const std::string& path, int reportFd, bool hold) {
    MRecordBase base;
    if (base.OpenDatabase(path, false) != 0) _exit(2);
    if (base.OpenDb() != SQLITE_OK) _exit(3);
    for (int i = 0; i < kBatchSize; ++i) {
        TRecordData rec;
        rec.info.Name = "案例" + std::to_string(i);
        rec.info.Date = {1990, 1, 1, 0, 0};
        rec.className = "临时保存";
        rec.remarkText = std::string(200, 'x');
        rec.remarkFile = "f" + std::to_string(i);
        if (base.InsertCaseInOpenDb(rec) == -1) _exit(4);
        if (i == kBatchSize / 2) {
            char c = 'h';
            if (write(reportFd, &c, 1) != 1) _exit(5);
            if (hold) pause();
        }
    }
    base.CloseDb();
    _exit(0);
}

}  // namespace

TEST_F(RecordsTest, KilledBatchLeavesAllOrNone) {
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        TRecordData before = SampleCase();
        ASSERT_EQ(base.InsertCase(before), 1);  // a case stored before the batch
    }
    // The first run is killed while it holds at the half-way mark; the others
    // run free and are killed after growing delays, some of which fall into
    // the commit or after it.
    const int delaysMs[] = {-1, 0, 5, 20, 50, 100, 200, 400};
    int none = 0, all = 0;
    for (int delay : delaysMs) {
        SCOPED_TRACE(delay);
        const std::string before = value("select count(*) from case_data");
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunBatch(dbPath(), fds[1], delay < 0);
        }
        close(fds[1]);
        char c = 0;
        ASSERT_EQ(read(fds[0], &c, 1), 1);
        close(fds[0]);
        if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);

        // Readable again (a hot journal is rolled back), and consistent.
        MRecordBase after;
        ASSERT_EQ(after.OpenDatabase(dbPath(), false), 0) << after.lastError;
        EXPECT_EQ(value("pragma integrity_check"), "ok");
        const int n = std::stoi(value("select count(*) from case_data"));
        const int was = std::stoi(before);
        EXPECT_TRUE(n == was || n == was + kBatchSize) << n << " rows after " << was;
        (n == was ? none : all)++;
        EXPECT_EQ(after.GetMaxId(), std::stoi(value("select max(id) from case_data")));
        TRecordData first;
        EXPECT_TRUE(after.ReadCase(1, first));
        EXPECT_EQ(first.info.Name, "张三丰");
    }
    EXPECT_GE(none, 1);  // the run held at the half-way mark leaves nothing
    RecordProperty("batches_lost", none);
    RecordProperty("batches_kept", all);
}

}  // namespace qorvel
