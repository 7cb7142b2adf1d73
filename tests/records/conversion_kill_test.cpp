// The old-file conversion killed at random points: every start after a kill
// finds each old case stored exactly once, with its comment file, and the old
// file retired. QORVEL_KILL_LOOP_KILLS and QORVEL_KILL_LOOP_RECORDS make the
// loop longer for a run by hand.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <thread>

#include "old_case_writer.h"
#include "platform/ini_file.h"
#include "records/categories.h"
#include "records/remark_rtf.h"
#include "records_fixture.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

int EnvOr(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// Where a kill left the conversion, seen from the files before the next start.
enum class Stage { kNothingStored, kStoredNotFinished, kFinished };

class ConversionKillTest : public RecordsTest {
protected:
    std::string OldPath() const { return home.path() + "dat/Vorn.dat"; }

    // A program folder as the earlier layout left it: the old file, the
    // category section, and the old comment files. Every tenth name holds a
    // colon (cleaned, and its comment file moves to the new name), every third
    // of the others has a comment file of its own.
    void PrepareOldLayout(int records) {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(home.path() + "dat", ec)) fs::remove_all(entry.path(), ec);
        fs::remove_all(RemarkDir(), ec);
        fs::create_directories(RemarkDir());
        std::ofstream(home.path() + "dat/bzinit.ini") << "[classes]\r\nA=1\r\n[set]\r\nx=1\r\n";
        std::vector<OldCase> cases;
        expected_.clear();
        movedAway_.clear();
        for (int i = 0; i < records; ++i) {
            const bool renamed = i % 10 == 0;
            const bool commented = renamed || i % 3 == 0;
            OldCase c = MakeOldCase((renamed ? "改:" : "例") + std::to_string(i), "类" + std::to_string(i % 4),
                                    i % 17 == 5, commented ? "old" + std::to_string(i) : "");
            c.date.Minute = static_cast<int16_t>(i % 60);
            if (commented) {
                std::ofstream(RemarkDir() + c.remarkFile + ".rtf") << RemarkFileBytes("评语" + std::to_string(i));
            }
            if (!c.deleted && renamed) movedAway_.push_back(c.remarkFile);
            if (!c.deleted) {
                std::string name = renamed ? "改" + std::to_string(i) : c.name;
                expected_[name] = commented ? "评语" + std::to_string(i) : "输入自己的评语：";
            }
            cases.push_back(c);
        }
        WriteOldCaseFile(OldPath(), cases);
    }

    Stage StageOnDisk() {
        if (!fs::exists(dbPath())) return Stage::kNothingStored;
        if (value("select count(*) from sqlite_master where name='old_file_conversion'") == "1")
            return Stage::kStoredNotFinished;
        return fs::exists(OldPath()) ? Stage::kNothingStored : Stage::kFinished;
    }

    // Every old case exactly once, with its comment; the old file retired
    // once; nothing left to finish.
    void ExpectConvertedOnce(MRecordBase& base) {
        EXPECT_EQ(value("pragma integrity_check"), "ok");
        std::map<std::string, int> seen;
        for (const std::string& name : column("select name from case_data")) ++seen[name];
        EXPECT_EQ(seen.size(), expected_.size());
        for (const auto& [name, times] : seen) {
            EXPECT_EQ(times, 1) << name;
            EXPECT_TRUE(expected_.count(name)) << name;
        }
        EXPECT_EQ(value("select count(*) from sqlite_master where name='old_file_conversion'"), "0");
        EXPECT_FALSE(fs::exists(OldPath()));
        EXPECT_TRUE(fs::exists(OldPath() + ".bak"));
        EXPECT_FALSE(fs::exists(OldPath() + ".bak1"));
        EXPECT_FALSE(qorvel::IniFile(home.path() + "dat/bzinit.ini").SectionExists("classes"));
        std::vector<std::string> categories;
        EXPECT_TRUE(base.GetCategories(categories));
        EXPECT_EQ(categories.size(), 4u + DefaultCategories().size());

        for (int id = 1; id <= base.GetMaxId(); ++id) {
            TRecordData rec;
            if (!base.ReadCase(id, rec)) continue;
            auto want = expected_.find(rec.info.Name);
            if (want == expected_.end()) continue;
            EXPECT_EQ(rec.remarkText, want->second) << rec.info.Name;
            std::string text;
            EXPECT_TRUE(ReadRemarkText(base.RemarkFilePath(rec.remarkFile), text)) << rec.remarkFile;
            EXPECT_EQ(text, want->second) << rec.remarkFile;
        }
        // No temporary file is left, and the comment files of renamed cases
        // have moved to their new names.
        for (const auto& entry : fs::directory_iterator(RemarkDir()))
            EXPECT_EQ(entry.path().extension(), ".rtf") << entry.path();
        for (const std::string& moved : movedAway_) EXPECT_FALSE(fs::exists(RemarkDir() + moved + ".rtf")) << moved;
    }

    // Runs the start in a child and kills it after the delay; true when the
    // kill stopped it (it may have ended before). Without a delay the child
    // runs to its end.
    bool StartAndKill(std::optional<std::chrono::microseconds> delay) {
        pid_t pid = fork();
        if (pid == 0) {
            MRecordBase base;
            _exit(base.OpenDatabase(dbPath(), true) == 1 ? 0 : 1);
        }
        if (delay) {
            std::this_thread::sleep_for(*delay);
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFSIGNALED(status);
    }

    std::map<std::string, std::string> expected_;  // cleaned name -> comment
    std::vector<std::string> movedAway_;           // old comment files of renamed cases
};

}  // namespace

TEST_F(ConversionKillTest, KillAtAnyPointConvertsEveryCaseExactlyOnce) {
    const int records = EnvOr("QORVEL_KILL_LOOP_RECORDS", 80);
    const int kills = EnvOr("QORVEL_KILL_LOOP_KILLS", 20);

    // A whole conversion, to learn how long one takes here.
    PrepareOldLayout(records);
    const auto begin = Clock::now();
    ASSERT_FALSE(StartAndKill(std::nullopt));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), true), 0) << base.lastError;
        ExpectConvertedOnce(base);
    }

    std::random_device device;
    const unsigned seed = device();
    std::mt19937 random(seed);
    // Delays up to a little more than a whole conversion; a run that ends
    // before its kill (the machine got faster) narrows them.
    long longest = whole.count() + whole.count() / 10;
    std::map<Stage, int> stages;
    int killed = 0;
    // At least the number of kills asked for, and kills on both sides of the commit.
    auto enough = [&] {
        return killed >= kills && stages[Stage::kNothingStored] > 0 && stages[Stage::kStoredNotFinished] > 0;
    };
    for (int run = 0; !enough() && run < 4 * kills; ++run) {
        SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(run));
        PrepareOldLayout(records);
        if (!StartAndKill(std::chrono::microseconds(std::uniform_int_distribution<long>(0, longest)(random)))) {
            longest -= longest / 4;
            continue;
        }
        ++killed;
        const Stage stage = StageOnDisk();
        ++stages[stage];

        MRecordBase base;
        const int result = base.OpenDatabase(dbPath(), true);
        EXPECT_EQ(result, stage == Stage::kFinished ? 0 : 1) << base.lastError;
        if (stage != Stage::kFinished) {
            EXPECT_EQ(base.lastError,
                      "已经把旧版数据库转换到新版，共转换 " + std::to_string(expected_.size()) + " 个案例！");
        }
        ExpectConvertedOnce(base);
        if (HasFailure()) break;
    }
    std::printf(
        "conversion of %d records (%lld us whole) killed %d times: %d before the commit, %d between the "
        "commit and the end, %d after the end\n",
        records, static_cast<long long>(whole.count()), killed, stages[Stage::kNothingStored],
        stages[Stage::kStoredNotFinished], stages[Stage::kFinished]);
    EXPECT_TRUE(enough());
    RecordProperty("kills", killed);
    RecordProperty("seed", static_cast<int>(seed));
}

}  // namespace qorvel
