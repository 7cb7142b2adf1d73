// Each whole-database command run in a child process that is killed at a
// random point (and at a few named steps): the next start leaves the database
// and the comment files consistent — every case has its comment file, a
// command's cases are all in or none — and no temporary file behind.
// After every other random kill the start that follows is killed as well,
// while it carries out what the first kill left. QORVEL_KILL_LOOP_KILLS sets
// the number of random kills per command (a few by default; 40 for a run by
// hand), QORVEL_KILL_SEED the seed.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <thread>

#include "exchange_fixture.h"
#include "records/birthday_files.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

int EnvOr(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// Where a child is killed: at a named step of the command (it stops there),
// or after a delay from the command's start.
struct KillPoint {
    std::string step;
    int index = 0;
    std::chrono::microseconds delay{0};
    std::string Text() const {
        return step.empty() ? std::to_string(delay.count()) + " us" : step + " " + std::to_string(index);
    }
};

// Runs the command in a child (opening the database first) and kills it at
// the point; true when the kill stopped it before its end.
bool RunAndKill(const std::string& dbPath, const KillPoint& point, const std::function<void(MRecordBase&)>& command) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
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
        MRecordBase base;
        if (base.OpenDatabase(dbPath, false) != 0) _exit(2);
        char c = 'g';
        if (write(out, &c, 1) != 1) _exit(5);
        command(base);
        _exit(0);
    }
    close(fds[1]);
    char c = 0;
    if (read(fds[0], &c, 1) == 1) {  // the command starts
        if (!point.step.empty())
            (void)!read(fds[0], &c, 1);  // reached the step, or ended without it
        else
            std::this_thread::sleep_for(point.delay);
    }
    close(fds[0]);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

// Runs the next start (the recovery of what a killed command left) in a
// child and kills it after the delay; true when the kill stopped it.
bool KillRecovery(const std::string& dbPath, std::chrono::microseconds delay) {
    const pid_t pid = fork();
    if (pid == 0) {
        MRecordBase base;
        base.OpenDatabase(dbPath, false);
        _exit(0);
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFSIGNALED(status);
}

}  // namespace

class CommandKillTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        const char* seedText = std::getenv("QORVEL_KILL_SEED");
        seed_ = seedText ? static_cast<unsigned>(std::atoll(seedText)) : std::random_device()();
        random_.seed(seed_);
        kills_ = EnvOr("QORVEL_KILL_LOOP_KILLS", 2);
    }

    std::string UserDir() const { return user_.path(); }

    // The program folder's data as the test set it up, put back before each round.
    void SaveState() {
        fs::remove_all(saved_.path() + "home");
        fs::copy(home.path(), saved_.path() + "home", fs::copy_options::recursive);
    }
    void LoadState() {
        for (const auto& entry : fs::directory_iterator(home.path())) fs::remove_all(entry.path());
        for (const auto& entry : fs::directory_iterator(user_.path())) fs::remove_all(entry.path());
        fs::copy(saved_.path() + "home", home.path(), fs::copy_options::recursive);
    }

    // The named points, then places for random delays up to a little more
    // than one whole run of the command (measured first); More() draws them
    // until `kills_` random delays have killed the command before its end.
    std::vector<KillPoint> Points(const std::vector<KillPoint>& named,
                                  const std::function<void(MRecordBase&)>& command) {
        LoadState();
        const auto begin = Clock::now();
        EXPECT_FALSE(RunAndKill(dbPath(), {"-", 0, {}}, command));
        const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin);
        longest_ = whole.count() + whole.count() / 10;
        randomKills_ = 0;
        std::vector<KillPoint> points = named;
        points.resize(named.size() + 4 * kills_, KillPoint{"", 0, std::chrono::microseconds(-1)});
        return points;
    }
    // False when enough random kills were made; draws the delay of a place.
    bool More(KillPoint& point) {
        if (!point.step.empty()) return true;
        if (randomKills_ >= kills_) return false;
        point.delay = std::chrono::microseconds(std::uniform_int_distribution<long>(0, longest_)(random_));
        return true;
    }
    // Runs and kills the command; a random delay that came after the end
    // narrows the later ones (the machine got faster than the measured run).
    // After every other random kill the next start, which carries out what
    // the kill left, is killed too, within its first 30 ms.
    bool Kill(const KillPoint& point, const std::function<void(MRecordBase&)>& command) {
        const bool killed = RunAndKill(dbPath(), point, command);
        if (point.step.empty()) {
            if (killed)
                ++randomKills_;
            else
                longest_ -= longest_ / 4;
        }
        if (point.step.empty() && std::bernoulli_distribution(0.5)(random_)) {
            const auto delay = std::chrono::microseconds(std::uniform_int_distribution<long>(0, 30000)(random_));
            recoveryKills_ += KillRecovery(dbPath(), delay);
        }
        return killed;
    }

    // The next start: the journal is carried out, the database opens whole,
    // every case has its comment file and nothing temporary is left.
    int NextStart(std::string* notice = nullptr) {
        MRecordBase after;
        EXPECT_EQ(after.OpenDatabase(dbPath(), false), 0) << after.lastError;
        if (notice) *notice = after.RecoveryNotice();
        EXPECT_EQ(value("pragma integrity_check"), "ok");
        std::set<std::string> files;
        for (const std::string& name : exchange::RtfFilesIn(RemarkDir())) files.insert(name);
        int missing = 0;
        for (const std::string& name : column("select remarkFile from case_data"))
            if (!files.count(name + ".rtf")) ++missing;
        EXPECT_EQ(missing, 0) << "cases without a comment file";
        for (const std::string& folder : {home.path(), UserDir()}) {
            for (const auto& entry : fs::recursive_directory_iterator(folder)) {
                const std::string name = entry.path().filename().string();
                // A rollback journal that the kill left before its header was
                // written is SQLite's own: not hot (the database was not
                // touched yet), and removed by the next write.
                if (entry.path() == dbPath() + "-journal") continue;
                for (const char* bad :
                     {".part", "-journal", "-wal", ".restore", ".restoring", ".replaced", "_back.db", ".bak"})
                    EXPECT_EQ(name.find(bad), std::string::npos) << entry.path();
            }
        }
        return std::stoi(value("select count(*) from case_data"));
    }

    void Report(const char* command, int killed, int oldSeen, int newSeen) {
        std::printf("%s: seed %u, %d kills: %d rolled back, %d finished; %d starts killed while recovering\n", command,
                    seed_, killed, oldSeen, newSeen, recoveryKills_);
        RecordProperty(std::string(command) + "_kills", killed);
    }

    TempDir user_, saved_;
    unsigned seed_ = 0;
    int kills_ = 2;
    long longest_ = 0;
    int randomKills_ = 0;
    int recoveryKills_ = 0;
    std::mt19937 random_;
};

TEST_F(CommandKillTest, KilledDatabaseImport) {
    // The file to import, outside the program folder: 600 cases, each with
    // its comment text.
    const std::string source = saved_.path() + "other.db";
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(source, false), 0);
        ASSERT_EQ(base.OpenDb(), SQLITE_OK);
        for (int i = 0; i < 600; ++i) {
            TRecordData rec = SampleCase("入" + std::to_string(i));
            rec.remarkFile = "入" + std::to_string(i);
            rec.remarkText = "导入的评语" + std::to_string(i);
            ASSERT_NE(base.InsertCaseInOpenDb(rec), -1);
        }
        ASSERT_TRUE(base.CloseDb());
    }
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 200, "旧");
    }
    SaveState();
    auto command = [&](MRecordBase& base) { base.ImportDatabase(source, nullptr); };
    int killed = 0, oldSeen = 0, newSeen = 0;
    for (KillPoint point : Points({{"import-commit"}}, command)) {
        if (!More(point)) break;
        SCOPED_TRACE(point.Text() + ", seed " + std::to_string(seed_));
        LoadState();
        killed += Kill(point, command);
        std::string notice;
        const int n = NextStart(&notice);
        ASSERT_TRUE(n == 200 || n == 800) << n;
        (n == 200 ? oldSeen : newSeen)++;
        if (n == 800) {
            std::string text;
            ASSERT_TRUE(ReadRemarkText(RemarkDir() + "入377.rtf", text));
            EXPECT_EQ(text, "导入的评语377");
        }
        if (point.step == "import-commit") {
            EXPECT_EQ(notice, "上次添加db文件时程序中途退出：导入的案例已经保存，已补写 600 个评语文件。");
        }
        if (HasFailure()) break;
    }
    Report("import", killed, oldSeen, newSeen);
}

TEST_F(CommandKillTest, KilledBirthdayFolderImport) {
    std::vector<std::string> paths;
    for (int f = 0; f < 10; ++f) {
        const std::string path = UserDir() + "类" + std::to_string(f) + ".txt";
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < 60; ++i)
            out << "人" << f << "_" << i << " 男 " << 1950 + i % 50 << "-" << 1 + i % 12 << "-" << 1 + i % 28 << "-"
                << i % 24 << ":" << i % 60 << "\r\n";
        paths.push_back(path);
    }
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 100, "旧");
    }
    // The files stay outside the folders a round resets; the import does not
    // change them.
    fs::create_directories(saved_.path() + "files");
    for (const std::string& path : paths)
        fs::rename(path, saved_.path() + "files/" + fs::path(path).filename().string());
    for (std::string& path : paths) path = saved_.path() + "files/" + fs::path(path).filename().string();
    SaveState();
    auto command = [&](MRecordBase& base) { ImportCategoryTextFiles(base, paths, {}, nullptr); };
    int killed = 0, oldSeen = 0, newSeen = 0;
    for (KillPoint point : Points({{"adding-commit"}}, command)) {
        if (!More(point)) break;
        SCOPED_TRACE(point.Text() + ", seed " + std::to_string(seed_));
        LoadState();
        killed += Kill(point, command);
        std::string notice;
        const int n = NextStart(&notice);
        // All files' cases or none: importing the folder again never doubles one.
        ASSERT_TRUE(n == 100 || n == 700) << n;
        (n == 100 ? oldSeen : newSeen)++;
        if (point.step == "adding-commit") {
            EXPECT_EQ(notice, "上次添加生日文件时程序中途退出：导入的案例已经保存，已补写 600 个评语文件。");
        }
        if (HasFailure()) break;
    }
    Report("birthday import", killed, oldSeen, newSeen);
}

TEST_F(CommandKillTest, KilledDeleteAll) {
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 400, "例");
    }
    SaveState();
    auto command = [&](MRecordBase& base) { base.DeleteDatabaseFiles(); };
    int killed = 0, oldSeen = 0, newSeen = 0;
    for (KillPoint point : Points({{"delete-remark", 200}}, command)) {
        if (!More(point)) break;
        SCOPED_TRACE(point.Text() + ", seed " + std::to_string(seed_));
        LoadState();
        killed += Kill(point, command);
        std::string notice;
        const int n = NextStart(&notice);
        const size_t files = exchange::RtfFilesIn(RemarkDir()).size();
        // Once begun, the deletion is finished: no private comment stays.
        ASSERT_TRUE((n == 0 && files == 0) || (n == 400 && files == 400)) << n << " " << files;
        (n == 400 ? oldSeen : newSeen)++;
        if (!point.step.empty()) {
            EXPECT_EQ(notice, "上次删除案例数据时程序中途退出，现已删除全部案例和评语文件。");
        }
        if (HasFailure()) break;
    }
    Report("delete all", killed, oldSeen, newSeen);
}

TEST_F(CommandKillTest, KilledExport) {
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 400, "例");
    }
    SaveState();
    const std::string out = UserDir() + "Vorn_导出.db";
    auto command = [&](MRecordBase& base) { base.ExportDatabase(out, {}, true, nullptr); };
    int killed = 0, oldSeen = 0, newSeen = 0;
    for (KillPoint point : Points({{"export-rename"}}, command)) {
        if (!More(point)) break;
        SCOPED_TRACE(point.Text() + ", seed " + std::to_string(seed_));
        LoadState();
        killed += Kill(point, command);
        EXPECT_EQ(NextStart(), 400);
        // The export file is whole, or not there.
        if (fs::exists(out)) {
            ++newSeen;
            EXPECT_EQ(ColumnIn(out, "select count(*) from case_data"), std::vector<std::string>{"400"});
        } else {
            ++oldSeen;
        }
        EXPECT_LE(Files(UserDir()).size(), 1u);
        if (HasFailure()) break;
    }
    Report("export", killed, oldSeen, newSeen);
}

// A start killed while it removed what a killed export left, after the
// export file went and before SQLite's files beside it did: the next start
// removes those too, whichever of them is left.
TEST_F(CommandKillTest, FilesLeftByAKilledExportRecoveryGo) {
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 3, "例");
    }
    const std::string part = UserDir() + "Vorn_导出.db.part";
    for (const char* tail : {"-journal", "-wal", "-shm"}) {
        SCOPED_TRACE(tail);
        Write(part + tail, std::string(512, 'j'));
        Write(dbPath() + ".restore", "export\n" + part + "\n");
        std::string notice;
        EXPECT_EQ(NextStart(&notice), 3);
        EXPECT_EQ(notice, "上次导出db文件时程序中途退出，已删除没有完成的导出文件：" + part);
        EXPECT_TRUE(fs::is_empty(UserDir()));
        EXPECT_FALSE(fs::exists(dbPath() + ".restore"));
    }
}

TEST_F(CommandKillTest, KilledCompaction) {
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 400, "例");
    }
    sql("delete from case_data where id % 3 = 0;");
    SaveState();
    auto command = [&](MRecordBase& base) { base.CompactDatabase(nullptr); };
    int killed = 0, oldSeen = 0, newSeen = 0;
    for (KillPoint point : Points({{"rename-compact"}}, command)) {
        if (!More(point)) break;
        SCOPED_TRACE(point.Text() + ", seed " + std::to_string(seed_));
        LoadState();
        killed += Kill(point, command);
        std::string notice;
        EXPECT_EQ(NextStart(&notice), 267);
        const bool compacted = value("select max(id) from case_data") == "267";
        (compacted ? newSeen : oldSeen)++;
        EXPECT_FALSE(fs::exists(dbPath() + ".bak"));
        if (!point.step.empty()) {
            EXPECT_EQ(notice, "上次整理数据时程序中途退出，案例数据保持原样，已删除整理留下的临时文件。");
        }
        if (HasFailure()) break;
    }
    Report("compaction", killed, oldSeen, newSeen);
}

TEST_F(CommandKillTest, KilledRestore) {
    // The backup: 150 cases "新" with their comment files; the live data: 400
    // cases "旧", 20 of them named as cases of the backup.
    const std::string backup = saved_.path() + "backup/";
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 150, "新");
        ASSERT_TRUE(base.BackupDatabase(backup)) << base.lastError;
        ASSERT_TRUE(base.DeleteDatabaseFiles());
    }
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 380, "旧");
        Store(base, 20, "新");
    }
    SaveState();
    auto command = [&](MRecordBase& base) { base.RestoreDatabase(backup); };
    int killed = 0, oldSeen = 0, newSeen = 0;
    for (KillPoint point : Points({{"link-bak"}, {"rename-db"}, {"move-remark", 75}}, command)) {
        if (!More(point)) break;
        SCOPED_TRACE(point.Text() + ", seed " + std::to_string(seed_));
        LoadState();
        killed += Kill(point, command);
        const int n = NextStart();
        const size_t files = exchange::RtfFilesIn(RemarkDir()).size();
        // The old data whole, or the backup's whole with no old file left.
        ASSERT_TRUE((n == 400 && files == 400) || (n == 150 && files == 150)) << n << " " << files;
        (n == 400 ? oldSeen : newSeen)++;
        if (HasFailure()) break;
    }
    Report("restore", killed, oldSeen, newSeen);
}

TEST_F(CommandKillTest, KilledBackup) {
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 400, "例");
    }
    SaveState();
    const std::string folder = UserDir() + "Vorn_备份_2026年1月2日3时4分5秒/";
    auto command = [&](MRecordBase& base) { base.BackupDatabase(folder); };
    int killed = 0, oldSeen = 0, newSeen = 0;
    for (KillPoint point : Points({{"copy-remark", 200}, {"backup-rename"}}, command)) {
        if (!More(point)) break;
        SCOPED_TRACE(point.Text() + ", seed " + std::to_string(seed_));
        LoadState();
        killed += Kill(point, command);
        std::string notice;
        EXPECT_EQ(NextStart(&notice), 400);
        // The backup folder is whole, or not there.
        if (fs::exists(folder)) {
            ++newSeen;
            EXPECT_EQ(ColumnIn(folder + "Vorn.db", "select count(*) from case_data"), std::vector<std::string>{"400"});
            EXPECT_EQ(exchange::RtfFilesIn(folder + "Vorn_f").size(), 400u);
            EXPECT_TRUE(fs::exists(folder + "Vorn_f/save.txt"));
        } else {
            ++oldSeen;
        }
        if (!point.step.empty()) {
            EXPECT_NE(notice.find("上次备份案例数据时程序中途退出"), std::string::npos);
        }
        if (HasFailure()) break;
    }
    Report("backup", killed, oldSeen, newSeen);
}

}  // namespace qorvel
