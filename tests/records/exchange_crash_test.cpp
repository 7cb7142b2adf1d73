// A process killed at any point of a restore or of a compaction of 20,000
// cases leaves, after the next start, a database that opens and holds all the
// old cases or all the new ones, and loses no comment file of the old state.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "exchange_fixture.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

constexpr int kCases = 20000;
constexpr int kRemarks = 40;

// Where a child stops to be killed: a step of the command (by name and index),
// or, with an empty step, a delay after the command starts.
struct KillPoint {
    std::string step;
    int index = 0;
    int delayMs = 0;
};

// Runs `command` in a child and kills it at the point; the child reports on a
// pipe when it starts and when it reaches a named step.
void RunAndKill(const KillPoint& point, const std::function<void()>& command) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        const int out = fds[1];
        exchange::SetFaultHook([&](std::string_view step, int index) {
            if (!point.step.empty() && step == point.step && index == point.index) {
                char c = 's';
                if (write(out, &c, 1) != 1) _exit(5);
                pause();
            }
            return false;
        });
        char c = 'g';
        if (write(out, &c, 1) != 1) _exit(5);
        command();
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    ASSERT_EQ(read(fds[0], &c, 1), 1);  // started
    if (!point.step.empty()) {
        // Reached the step, or finished without reaching it.
        read(fds[0], &c, 1);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(point.delayMs));
    }
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
}

std::vector<KillPoint> Points(const std::vector<KillPoint>& steps, int timed, unsigned seed, int maxMs) {
    std::vector<KillPoint> points = steps;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> delay(0, maxMs);
    for (int i = 0; i < timed; ++i) points.push_back({"", 0, delay(random)});
    return points;
}

}  // namespace

class ExchangeCrashTest : public ExchangeTest {
protected:
    // Fills a database with `n` cases in one batch, `remarks` of them with a
    // comment file whose text starts with `tag`.
    void Fill(MRecordBase& base, int n, int remarks, const std::string& tag) {
        ASSERT_EQ(base.OpenDb(), SQLITE_OK);
        for (int i = 0; i < n; ++i) {
            TRecordData rec = SampleCase("例" + std::to_string(i));
            rec.remarkFile = "评" + std::to_string(i);
            ASSERT_NE(base.InsertCaseInOpenDb(rec), -1);
        }
        ASSERT_TRUE(base.CloseDb());
        for (int i = 0; i < remarks; ++i)
            ASSERT_TRUE(WriteRemarkFile(base.RemarkFilePath("评" + std::to_string(i)), tag + std::to_string(i)));
    }
    int Count() { return std::stoi(value("select count(*) from case_data")); }
};

TEST_F(ExchangeCrashTest, KilledRestoreLeavesOldOrNewDataAndNoLostCommentFile) {
    // The backup: 300 cases and 40 comment files "新…"; the live data: 20,000
    // cases and 60 comment files "旧…" (20 of them not in the backup).
    TempDir backup;
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Fill(base, 300, kRemarks, "新");
        ASSERT_TRUE(base.BackupDatabase(backup.path()));
        ASSERT_TRUE(base.DeleteDatabaseFiles());
    }
    const std::vector<KillPoint> steps = {{"copy-db"},        {"copy-remark", 20}, {"link-bak"},       {"rename-db"},
                                          {"move-remark", 0}, {"move-remark", 25}, {"move-remark", 39}};
    int oldSeen = 0, newSeen = 0;
    for (const KillPoint& point : Points(steps, 8, 56, 120)) {
        SCOPED_TRACE(point.step + " " + std::to_string(point.index) + " " + std::to_string(point.delayMs));
        fs::remove_all(RemarkDir());
        fs::remove(dbPath());
        {
            MRecordBase base;
            ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
            Fill(base, kCases, kRemarks + 20, "旧");
        }
        const auto oldRemarks = Files(RemarkDir());
        RunAndKill(point, [&] {
            MRecordBase base;
            if (base.OpenDatabase(dbPath(), false) != 0) _exit(2);
            base.RestoreDatabase(backup.path());
        });

        MRecordBase after;  // the next start
        ASSERT_EQ(after.OpenDatabase(dbPath(), false), 0) << after.lastError;
        EXPECT_EQ(value("pragma integrity_check"), "ok");
        const int n = Count();
        ASSERT_TRUE(n == kCases || n == 300) << n;
        const auto remarks = Files(RemarkDir());
        if (n == kCases) {
            ++oldSeen;
            EXPECT_EQ(remarks, oldRemarks);
        } else {
            ++newSeen;
            // The backup's files, and the restored cases' own comments for
            // the others: no file of the old data stays.
            EXPECT_EQ(remarks.size(), 300u);
            for (int i = 0; i < kRemarks + 20; ++i) {
                const std::string name = "评" + std::to_string(i) + ".rtf";
                ASSERT_TRUE(remarks.count(name)) << name;
                std::string text;
                ASSERT_TRUE(ReadRemarkText(RemarkDir() + name, text));
                EXPECT_EQ(text, i < kRemarks ? "新" + std::to_string(i) : SampleCase().remarkText);
            }
        }
        EXPECT_FALSE(fs::exists(dbPath() + ".restore"));
        EXPECT_FALSE(fs::exists(dbPath() + ".restoring"));
        EXPECT_FALSE(fs::exists(dbPath() + ".bak"));
        EXPECT_FALSE(fs::exists(home.path() + "Vorn_f.restoring"));
        EXPECT_FALSE(fs::exists(home.path() + "Vorn_f.replaced"));
    }
    EXPECT_GE(oldSeen, 1);
    EXPECT_GE(newSeen, 1);
    RecordProperty("restores_rolled_back", oldSeen);
    RecordProperty("restores_finished", newSeen);
}

TEST_F(ExchangeCrashTest, KilledCompactionLeavesOldOrNewDatabase) {
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Fill(base, kCases, 0, "");
    }
    const std::vector<KillPoint> steps = {{"rename-compact"}};
    int oldSeen = 0, newSeen = 0;
    for (const KillPoint& point : Points(steps, 8, 57, 1500)) {
        SCOPED_TRACE(point.step + " " + std::to_string(point.delayMs));
        // Every round starts with a gap in the ids: the compacted file has none.
        sql("delete from case_data where id = (select max(id) - 1 from case_data);");
        const int before = Count();
        const std::string maxBefore = value("select max(id) from case_data");
        RunAndKill(point, [&] {
            MRecordBase base;
            if (base.OpenDatabase(dbPath(), false) != 0) _exit(2);
            base.CompactDatabase(nullptr);
        });
        MRecordBase after;
        ASSERT_EQ(after.OpenDatabase(dbPath(), false), 0) << after.lastError;
        EXPECT_EQ(value("pragma integrity_check"), "ok");
        EXPECT_EQ(Count(), before);
        const std::string maxAfter = value("select max(id) from case_data");
        if (maxAfter == std::to_string(before)) {
            ++newSeen;
        } else {
            EXPECT_EQ(maxAfter, maxBefore);
            ++oldSeen;
        }
        // Add a case so that the next round has a gap to close again.
        TRecordData rec = SampleCase();
        ASSERT_NE(after.InsertCase(rec), -1);
        ASSERT_NE(after.InsertCase(rec), -1);
    }
    EXPECT_GE(oldSeen, 1);
    RecordProperty("compactions_rolled_back", oldSeen);
    RecordProperty("compactions_finished", newSeen);
}

}  // namespace qorvel
