// Two copies of the program on one folder: a start while the other copy runs
// a command on the case data as a whole leaves that command's journal alone
// (it is the command at work, not a crash's leftover), and such a command is
// refused while another copy runs, or while another program holds the
// database file. A second copy is a child process, a second
// MRecordBase or a bare holder of the folder lock: the lock belongs to the
// open file, so each counts as a copy of its own.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "common/held_store.h"
#include "common/stopped_command.h"
#include "exchange_fixture.h"
#include "records/birthday_files.h"
#include "records/duplicate_cases.h"
#include "records/folder_lock.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRefused = "软件的另一个窗口还开着，请先关闭那个窗口，再进行此操作！";
constexpr const char* kHeldByOtherProgram =
    "案例数据库正被其他程序占用，此操作不能进行，请稍后再试！";

int PartFiles(const std::string& folder) {
    int n = 0;
    for (const auto& entry : fs::directory_iterator(folder)) n += entry.path().filename().string().ends_with(".part");
    return n;
}

// Runs fn in a child process; its text comes back through a pipe.
class Child {
public:
    explicit Child(const std::function<std::string()>& fn) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string text = fn();
            if (write(fds[1], text.data(), text.size()) < 0) _exit(5);
            _exit(0);
        }
        close(fds[1]);
        fd_ = fds[0];
    }
    // The child's text once it has ended.
    std::string Join() {
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = read(fd_, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
        close(fd_);
        int status = 0;
        waitpid(pid_, &status, 0);
        return text;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
};

int EnvOr(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

}  // namespace

class TwoCopiesTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        source_ = other_.path() + "in.db";
        MRecordBase source;
        ASSERT_EQ(source.OpenDatabase(source_, false), 0);
        ASSERT_EQ(source.OpenDb(), SQLITE_OK);
        for (int i = 0; i < 300; ++i) {
            TRecordData rec = SampleCase("入" + std::to_string(i));
            rec.remarkFile = "入" + std::to_string(i);
            rec.remarkText = "导入的评语" + std::to_string(i);
            ASSERT_NE(source.InsertCaseInOpenDb(rec), -1);
        }
        ASSERT_TRUE(source.CloseDb());
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 100, "旧");
    }
    std::string Journal() const { return dbPath() + ".restore"; }
    // A backup of the 100 cases into the folder, then 200 cases more.
    void BackUpThenStore200(const std::string& folder) {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        ASSERT_TRUE(base.BackupDatabase(folder)) << base.lastError;
        Store(base, 200, "后");
    }
    int CasesWithoutFile() {
        int missing = 0;
        for (const std::string& name : column("select remarkFile from case_data"))
            missing += !fs::exists(RemarkDir() + name + ".rtf");
        return missing;
    }

    struct Command {
        const char* name;
        std::function<bool(MRecordBase&)> run;  // true when it went through
    };
    // Every command on the case data as a whole, writing into commandsOut_
    // and restoring from a backup of the data as it is now.
    std::vector<Command> WholeStoreCommands() {
        const std::string backup = commandsBackup_.path(), out = commandsOut_.path();
        {
            MRecordBase base;
            EXPECT_EQ(base.OpenDatabase(dbPath(), false), 0);
            EXPECT_TRUE(base.BackupDatabase(backup)) << base.lastError;
        }
        std::ofstream(out + "同学.txt", std::ios::binary) << "王五 男 1990-5-6-7:8\r\n";
        // The commands keep copies of the folders' names.
        return {
            {"backup", [=, this](MRecordBase& a) { return a.BackupDatabase(out + "备份/"); }},
            {"restore", [=, this](MRecordBase& a) { return a.RestoreDatabase(backup); }},
            {"export", [=, this](MRecordBase& a) { return a.ExportDatabase(out + "出.db", {}, true, nullptr) > 0; }},
            {"import", [=, this](MRecordBase& a) { return a.ImportDatabase(source_, nullptr) > 0; }},
            {"compaction", [=, this](MRecordBase& a) { return a.CompactDatabase(nullptr) > 0; }},
            {"birthday import",
             [=, this](MRecordBase& a) {
                 std::string why;
                 const int n = ImportCategoryTextFile(a, out + "同学.txt", {}, &why);
                 a.lastError = why;
                 return n > 0;
             }},
            {"duplicate delete",
             [=, this](MRecordBase& a) {
                 std::string why;
                 const int n = DeleteCases(a, {1, 2}, &why);
                 a.lastError = why;
                 return n > 0;
             }},
            {"delete all", [=, this](MRecordBase& a) { return a.DeleteDatabaseFiles(); }},
        };
    }

    TempDir other_, commandsBackup_, commandsOut_;
    std::string source_;
};

// Copy A imports; copy B starts while A is between its commit and its comment
// files. B waits for A's command instead of taking A's journal for a crash's;
// when A goes on, every imported case has its comment file. When A is killed
// there instead, B (alone now) finishes A's command.
TEST_F(TwoCopiesTest, AStartWaitsForTheOtherCopysCommandAndLeavesItsJournalAlone) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "copy A killed" : "copy A goes on");
        StoppedCommand a(dbPath(), "import-commit", [&](MRecordBase& base) { base.ImportDatabase(source_, nullptr); });
        ASSERT_TRUE(a.Stopped());
        ASSERT_TRUE(fs::exists(Journal()));
        const int parts = PartFiles(RemarkDir());
        ASSERT_EQ(parts, 300);

        std::atomic<bool> opened{false};
        MRecordBase b;
        int result = -2;
        std::thread start([&] {
            result = b.OpenDatabase(dbPath(), false);
            opened = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_FALSE(opened.load());  // B waits for A's command
        EXPECT_TRUE(fs::exists(Journal()));
        EXPECT_EQ(PartFiles(RemarkDir()), parts);
        if (killed)
            a.Kill();
        else
            a.Continue();
        start.join();
        EXPECT_EQ(result, 0) << b.lastError;
        if (killed)
            EXPECT_EQ(b.RecoveryNotice(), "上次添加db文件时程序中途退出：导入的案例已经保存，已补写 300 个评语文件。");
        else
            EXPECT_EQ(b.RecoveryNotice(), "");
        EXPECT_EQ(value("select count(*) from case_data"), "400");
        EXPECT_EQ(CasesWithoutFile(), 0);
        EXPECT_EQ(PartFiles(RemarkDir()), 0);
        EXPECT_FALSE(fs::exists(Journal()));
        // Back to the 100 cases of the start for the next round.
        sql("delete from case_data where id > 100; update case_extra set primaryId = 100;");
    }
}

// A journal left by a killed command is carried out only by a start with no
// other copy running: while one runs (here a bare holder of the lock) the
// start says nothing of it and leaves it; the next start alone finishes it.
TEST_F(TwoCopiesTest, ALeftJournalWaitsUntilNoOtherCopyRuns) {
    {
        StoppedCommand a(dbPath(), "import-commit", [&](MRecordBase& base) { base.ImportDatabase(source_, nullptr); });
        ASSERT_TRUE(a.Stopped());
    }  // killed
    ASSERT_TRUE(fs::exists(Journal()));
    {
        FolderLock running;
        ASSERT_TRUE(running.Open(dbPath() + ".lock"));
        ASSERT_TRUE(running.TryShared());
        MRecordBase c;
        EXPECT_EQ(c.OpenDatabase(dbPath(), false), 0) << c.lastError;
        EXPECT_EQ(c.RecoveryNotice(), "");
        EXPECT_TRUE(fs::exists(Journal()));
        EXPECT_EQ(PartFiles(RemarkDir()), 300);
        // Its own commands wait for the journal's end too.
        EXPECT_FALSE(c.BackupDatabase(other_.path() + "b/"));
        EXPECT_EQ(c.lastError, kRefused);
    }
    MRecordBase d;
    EXPECT_EQ(d.OpenDatabase(dbPath(), false), 0) << d.lastError;
    EXPECT_EQ(d.RecoveryNotice(), "上次添加db文件时程序中途退出：导入的案例已经保存，已补写 300 个评语文件。");
    EXPECT_EQ(CasesWithoutFile(), 0);
    EXPECT_FALSE(fs::exists(Journal()));
}

// Every command on the case data as a whole is refused while another copy
// runs, before it changes anything; two copies that only save and read stay
// allowed, and once the other copy is closed the commands run.
TEST_F(TwoCopiesTest, WholeStoreCommandsAreRefusedWhileAnotherCopyRuns) {
    const std::vector<Command> commands = WholeStoreCommands();
    const TempDir& out = commandsOut_;
    MRecordBase a, b;
    ASSERT_EQ(a.OpenDatabase(dbPath(), false), 0);
    ASSERT_EQ(b.OpenDatabase(dbPath(), false), 0);
    // Saving and reading in both copies.
    TRecordData rec = SampleCase("甲");
    EXPECT_EQ(a.InsertCase(rec), 101) << a.lastError;
    rec = SampleCase("乙");
    EXPECT_EQ(b.InsertCase(rec), 102) << b.lastError;
    ASSERT_TRUE(a.ReadCase(102, rec));
    ASSERT_TRUE(WriteRemarkFile(a.RemarkFilePath(rec.remarkFile), "乙"));
    const std::string before = Bytes(dbPath());
    const auto remarks = Files(RemarkDir());
    for (const Command& c : commands) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(a.MayRunWholeStoreCommand());
        EXPECT_FALSE(c.run(a));
        EXPECT_EQ(a.lastError, kRefused);
        EXPECT_TRUE(Bytes(dbPath()) == before);
        EXPECT_TRUE(Files(RemarkDir()) == remarks);
        EXPECT_FALSE(fs::exists(Journal()));
    }
    EXPECT_FALSE(fs::exists(out.path() + "备份"));
    EXPECT_FALSE(fs::exists(out.path() + "出.db"));
    b.OpenDatabaseForReading(dbPath());  // the other copy is closed (its reader holds nothing)
    EXPECT_TRUE(a.MayRunWholeStoreCommand());
    EXPECT_TRUE(a.ImportDatabase(source_, nullptr) == 300) << a.lastError;
}

// Another program holding the database file (a whole-file transaction, with or
// without a change spilled into the file): every command on the case data as
// a whole is refused with that reason before it changes anything, in a copy
// that opened the store before the other program took it; once the file is
// free the commands run.
TEST_F(TwoCopiesTest, WholeStoreCommandsAreRefusedWhileAnotherProgramHoldsTheStore) {
    const std::vector<Command> commands = WholeStoreCommands();
    const TempDir& out = commandsOut_;
    MRecordBase a;
    ASSERT_EQ(a.OpenDatabase(dbPath(), false), 0);
    for (const bool spill : {false, true}) {
        SCOPED_TRACE(spill ? "spilled change" : "whole-file lock");
        const std::string before = Bytes(dbPath());
        const auto remarks = Files(RemarkDir());
        HeldStore held(dbPath(), spill);
        ASSERT_TRUE(held.Ok());
        EXPECT_FALSE(a.MayRunWholeStoreCommand());
        EXPECT_EQ(a.lastError, kHeldByOtherProgram);
        for (const Command& c : commands) {
            SCOPED_TRACE(c.name);
            EXPECT_FALSE(c.run(a));
            EXPECT_EQ(a.lastError, kHeldByOtherProgram);
            EXPECT_TRUE(Files(RemarkDir()) == remarks);
            EXPECT_FALSE(fs::exists(Journal()));
            EXPECT_TRUE(fs::exists(dbPath()));
        }
        EXPECT_FALSE(fs::exists(out.path() + "备份"));
        EXPECT_FALSE(fs::exists(out.path() + "备份.part"));
        EXPECT_FALSE(fs::exists(out.path() + "出.db"));
        held.Release();
        EXPECT_TRUE(Bytes(dbPath()) == before);
    }
    EXPECT_EQ(value("select count(*) from case_data"), "100");
    EXPECT_TRUE(a.MayRunWholeStoreCommand()) << a.lastError;
    EXPECT_EQ(a.ImportDatabase(source_, nullptr), 300) << a.lastError;
}

}  // namespace qorvel

namespace qorvel {

// Copy A runs a command; copy B starts at a random moment during it (a second
// process). Whatever the moment, A's command ends as A reports it, and B says
// nothing false. QORVEL_RACE_ROUNDS sets the rounds per command (a few by
// default; more for a run by hand).
TEST_F(TwoCopiesTest, RacedStartsNeverUndoTheOtherCopysCommand) {
    const int rounds = EnvOr("QORVEL_RACE_ROUNDS", 3);
    std::mt19937 random(EnvOr("QORVEL_RACE_SEED", 81));
    TempDir backup;
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        ASSERT_TRUE(base.BackupDatabase(backup.path() + "b/")) << base.lastError;
        Store(base, 200, "后");  // the live data has 300 cases, the backup 100
    }
    TempDir saved;
    fs::copy(home.path(), saved.path() + "home", fs::copy_options::recursive);
    auto reset = [&] {
        for (const auto& entry : fs::directory_iterator(home.path())) fs::remove_all(entry.path());
        fs::copy(saved.path() + "home", home.path(), fs::copy_options::recursive);
    };
    struct Command {
        const char* name;
        std::function<std::string(MRecordBase&, const std::string& out)> run;  // "ok" or the failure
        std::function<void(const std::string& out)> check;                     // after a lone start
    };
    const std::vector<Command> commands = {
        {"import",
         [&](MRecordBase& a, const std::string&) {
             return a.ImportDatabase(source_, nullptr) == 300 && a.lastError.empty() ? "ok" : a.lastError;
         },
         [&](const std::string&) { EXPECT_EQ(value("select count(*) from case_data"), "600"); }},
        {"backup", [&](MRecordBase& a, const std::string& out) { return a.BackupDatabase(out) ? "ok" : a.lastError; },
         [&](const std::string& out) {
             EXPECT_EQ(ColumnIn(out + "Vorn.db", "select count(*) from case_data"), std::vector<std::string>{"300"});
             EXPECT_EQ(exchange::RtfFilesIn(out + "Vorn_f").size(), 300u);
             EXPECT_TRUE(fs::exists(out + "Vorn_f/save.txt"));
         }},
        {"restore",
         [&](MRecordBase& a, const std::string&) {
             return a.RestoreDatabase(backup.path() + "b/") ? "ok" : a.lastError;
         },
         [&](const std::string&) {
             EXPECT_EQ(value("select count(*) from case_data"), "100");
             EXPECT_EQ(exchange::RtfFilesIn(RemarkDir()).size(), 100u);
         }},
    };
    for (const Command& c : commands) {
        // One undisturbed run gives the length of the command.
        reset();
        auto begin = std::chrono::steady_clock::now();
        {
            MRecordBase a;
            ASSERT_EQ(a.OpenDatabase(dbPath(), false), 0);
            ASSERT_EQ(c.run(a, backup.path() + "whole/"), "ok");
        }
        const long length =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin).count();
        int waited = 0;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(std::string(c.name) + " round " + std::to_string(round));
            reset();
            const std::string out = backup.path() + "out" + std::to_string(round) + "/";
            Child a([&] {
                MRecordBase base;
                if (base.OpenDatabase(dbPath(), false) != 0) return std::string("open failed");
                return c.run(base, out);
            });
            std::this_thread::sleep_for(
                std::chrono::microseconds(std::uniform_int_distribution<long>(0, length)(random)));
            Child b([&] {
                const auto start = std::chrono::steady_clock::now();
                MRecordBase base;
                const int opened = base.OpenDatabase(dbPath(), false);
                const long ms =
                    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                        .count();
                return std::to_string(opened) + "|" + std::to_string(ms) + "|" + base.RecoveryNotice();
            });
            EXPECT_EQ(a.Join(), "ok");
            const std::string seen = b.Join();
            EXPECT_EQ(seen.substr(0, 2), "0|") << seen;
            EXPECT_EQ(seen.substr(seen.rfind('|') + 1), "") << "the second copy reported " << seen;
            waited += std::atoi(seen.c_str() + 2) >= 50;
            MRecordBase after;  // alone
            ASSERT_EQ(after.OpenDatabase(dbPath(), false), 0) << after.lastError;
            EXPECT_EQ(after.RecoveryNotice(), "");
            EXPECT_EQ(CasesWithoutFile(), 0);
            EXPECT_FALSE(fs::exists(Journal()));
            c.check(out);
            if (HasFailure()) break;
        }
        std::printf("%s: %d rounds, %d second starts waited for the command (%ld us a run)\n", c.name, rounds, waited,
                    length);
    }
}

}  // namespace qorvel

namespace qorvel {

namespace {

// Runs the rest of a child process as a user who may only read what root
// made (when the tests run as root; otherwise the files are made read-only).
void OnlyReading(const std::vector<std::string>& files) {
    if (geteuid() == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(6);
        return;
    }
    for (const std::string& file : files)
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

}  // namespace

// A lock file or gate that this copy cannot write (a folder in the gate's
// place, files a start with sudo made) still tells the copies apart: a second
// copy's command on the case data as a whole is refused while the first runs,
// and the first copy's data stays as it was.
TEST_F(TwoCopiesTest, ALockFileThatCannotBeWrittenStillTellsTheCopiesApart) {
    TempDir backup;
    BackUpThenStore200(backup.path() + "b/");
    const std::string lock = dbPath() + ".lock", gate = lock + ".gate";
    struct Case {
        const char* name;
        std::function<void()> make;  // before either copy starts
        bool readOnly;               // the second copy may only read the lock files
    };
    const std::vector<Case> cases = {
        {"a folder as the gate",
         [&] {
             fs::remove(gate);
             fs::create_directory(gate);
         },
         false},
        {"lock files it may only read", [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(gate);
        fs::remove(lock);
        c.make();
        MRecordBase first;
        ASSERT_EQ(first.OpenDatabase(dbPath(), false), 0) << first.lastError;
        EXPECT_EQ(first.FolderLockMissing(), "");
        if (c.readOnly) {
            for (const std::string& dir : {home.path(), home.path() + "dat/", RemarkDir()})
                fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
        }
        Child second([&] {
            if (c.readOnly) OnlyReading({lock, gate});
            MRecordBase base;
            const int opened = base.OpenDatabase(dbPath(), false);
            const bool restored = base.RestoreDatabase(backup.path() + "b/");
            return std::to_string(opened) + "|" + base.FolderLockMissing() + "|" + (restored ? "restored" : "refused") +
                   "|" + base.lastError;
        });
        EXPECT_EQ(second.Join(), std::string("0||refused|") + kRefused);
        EXPECT_EQ(value("select count(*) from case_data"), "300");
        EXPECT_EQ(exchange::RtfFilesIn(RemarkDir()).size(), 300u);
        // The first copy goes on saving into its own data.
        TRecordData rec = SampleCase("又");
        EXPECT_EQ(first.InsertCase(rec), 301) << first.lastError;
        sql("delete from case_data where id = 301; update case_extra set primaryId = 300;");
    }
}

// A folder lock that cannot be had at all (its file can neither be made nor
// read) is said, and refuses what it guards: the copy never acts as if it
// were alone, and never writes. With a journal left behind (another copy's
// command at work, or a killed one) it does not even open the store, and says
// why; every command is refused, and nothing of the journal is touched. Once
// the lock can be had again, a lone start finishes the journal.
TEST_F(TwoCopiesTest, AFolderLockThatCannotBeHadWithAJournalLeftKeepsTheStoreClosed) {
    {
        StoppedCommand a(dbPath(), "import-commit", [&](MRecordBase& base) { base.ImportDatabase(source_, nullptr); });
        ASSERT_TRUE(a.Stopped());
    }  // killed
    ASSERT_TRUE(fs::exists(Journal()));
    fs::remove(dbPath() + ".lock");
    fs::create_symlink(home.path() + "nowhere/lock", dbPath() + ".lock");

    TempDir out;
    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), false), -1);
    EXPECT_EQ(base.FolderLockMissing().rfind("无法使用案例数据的文件锁：" + dbPath() + ".lock（", 0), 0u)
        << base.FolderLockMissing();
    EXPECT_NE(base.FolderLockMissing().find("请先关闭软件的所有窗口"), std::string::npos) << base.FolderLockMissing();
    const std::string closed = "无法使用案例数据的文件锁（" + dbPath() +
                               ".lock），而上次针对整个案例库的操作还没有收尾（" + Journal() +
                               "）：那可能是另一个窗口正在进行的操作，也可能是中途退出的操作。为免读到不完整的案例，"
                               "本窗口不打开案例库。请关闭软件的所有窗口，修好文件锁后再打开，软件会先把那次操作收尾。";
    EXPECT_FALSE(base.IsOpen());
    EXPECT_EQ(base.WhyClosed(), closed);
    EXPECT_EQ(base.TryOpenDatabase(dbPath(), false), -1);
    EXPECT_EQ(base.WhyClosed(), closed);
    EXPECT_EQ(base.RecoveryNotice(), "");
    EXPECT_TRUE(fs::exists(Journal()));
    EXPECT_EQ(PartFiles(RemarkDir()), 300);
    const std::string refused =
        "无法使用案例数据的文件锁，软件无法知道另一个窗口是否正在使用这些案例，此操作不能进行！";
    EXPECT_FALSE(base.MayRunWholeStoreCommand());
    EXPECT_EQ(base.lastError, refused);
    EXPECT_FALSE(base.BackupDatabase(out.path() + "b/"));
    EXPECT_EQ(base.lastError, refused);
    EXPECT_FALSE(fs::exists(out.path() + "b"));
    EXPECT_EQ(base.CompactDatabase(nullptr), 0);
    EXPECT_EQ(base.lastError, refused);
    TRecordData rec = SampleCase("存");
    EXPECT_EQ(base.InsertCase(rec), -1);
    EXPECT_EQ(base.lastError, closed);
    std::vector<std::string> categories;
    EXPECT_FALSE(base.GetCategories(categories));
    EXPECT_EQ(value("select count(*) from case_data"), "400");

    // Once the lock can be had again, a lone start finishes the journal.
    fs::remove(dbPath() + ".lock");
    MRecordBase later;
    EXPECT_EQ(later.OpenDatabase(dbPath(), false), 0) << later.lastError;
    EXPECT_EQ(later.FolderLockMissing(), "");
    EXPECT_EQ(later.RecoveryNotice(), "上次添加db文件时程序中途退出：导入的案例已经保存，已补写 300 个评语文件。");
    EXPECT_FALSE(fs::exists(Journal()));
}

// A copy that cannot have the folder lock (here its lock file was a dangling
// link, then mended while the window stays open, as a user told to do so
// might) only reads: while another copy, which now takes the lock, restores
// a backup, every save, change, deletion and category change of the first is
// refused with the reason. Nothing it was told was saved is lost by the
// restore, because nothing was; afterwards it reads what the restore left.
TEST_F(TwoCopiesTest, ACopyWithoutTheFolderLockRefusesSavesWhileAnotherCopyRestores) {
    TempDir backup;
    BackUpThenStore200(backup.path() + "b/");
    const std::string lock = dbPath() + ".lock";
    fs::remove(lock);
    fs::create_symlink(home.path() + "nowhere/lock", lock);
    MRecordBase reading;
    ASSERT_EQ(reading.OpenDatabase(dbPath(), false), 0) << reading.lastError;
    ASSERT_NE(reading.FolderLockMissing(), "");
    TRecordData stored;
    ASSERT_TRUE(reading.ReadCase(250, stored)) << reading.lastError;
    fs::remove(lock);

    StoppedCommand restoring(dbPath(), "rename-db",
                             [&](MRecordBase& base) { base.RestoreDatabase(backup.path() + "b/"); });
    ASSERT_TRUE(restoring.Stopped());
    const std::string refused = "无法使用案例数据的文件锁（" + lock +
                                "），软件无法知道另一个窗口是否正在使用这些案例，所以本窗口只能查看案例，"
                                "不能保存、修改或删除案例，也不能更改分类和评语。";
    TRecordData rec = SampleCase("又");
    const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
        {"save", [&] { return reading.InsertCase(rec) != -1; }},
        {"change", [&] { return reading.UpdateCase(250, rec); }},
        {"delete", [&] { return reading.DeleteCase(250); }},
        {"categories", [&] { return reading.AddCategory("新类"); }},
        {"comment files", [&] { return reading.WriteMissingRemarkFiles(); }},
        {"may write", [&] { return reading.MayWrite(); }},
        {"batch", [&] { return reading.OpenDb() == SQLITE_OK && reading.InsertCaseInOpenDb(rec) != -1; }},
    };
    for (const auto& [name, write] : writes) {
        SCOPED_TRACE(name);
        reading.lastError.clear();
        EXPECT_FALSE(write());
        EXPECT_EQ(reading.lastError, refused);
    }
    reading.CloseDb(false);
    std::string copy, why;
    EXPECT_FALSE(reading.BackUpDamagedFile(&copy, &why));
    EXPECT_EQ(why, refused);
    restoring.Continue();

    EXPECT_EQ(value("select count(*) from case_data"), "100");
    EXPECT_EQ(value("select count(*) from case_data where name = '又'"), "0");
    EXPECT_FALSE(fs::exists(dbPath() + ".damaged"));
    // The reading copy follows the restored file.
    EXPECT_FALSE(reading.ReadCase(250, stored));
    EXPECT_TRUE(reading.ReadCase(100, stored)) << reading.lastError;
}

// A lock file or its gate that is a FIFO, as another user may have left it
// (this copy may only read it), is never waited for: the open returns at once
// and the lock cannot be had, with the reason. In the child the FIFO cannot
// be opened for writing, which is where an open that waits would hang; the
// child ends itself if it does. The copy itself then only reads, and makes
// no store where there is none.
TEST_F(TwoCopiesTest, ALockFileThatIsAFifoIsNeverWaitedForAndLeavesTheCopyReading) {
    const std::string lock = dbPath() + ".lock", gate = lock + ".gate";
    for (const std::string& fifo : {lock, gate}) {
        SCOPED_TRACE(fifo);
        fs::remove(lock);
        fs::remove(gate);
        if (fifo == gate) std::ofstream(lock).put('\0');
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        for (const std::string& dir : {home.path(), home.path() + "dat/"})
            fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
        Child other([&] {
            alarm(10);  // an open that waits ends the child, not the test
            OnlyReading({fifo});
            FolderLock held;
            std::string why;
            const bool opened = held.Open(lock, &why);
            return std::string(opened ? "opened|" : "refused|") + why;
        });
        EXPECT_EQ(other.Join(), "refused|" + fifo + "（不是普通文件，也不是文件夹）");

        fs::permissions(
            fifo, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
        MRecordBase base;
        EXPECT_EQ(base.OpenDatabase(dbPath(), false), 0) << base.lastError;
        EXPECT_EQ(
            base.FolderLockMissing().rfind("无法使用案例数据的文件锁：" + fifo + "（不是普通文件，也不是文件夹）", 0),
            0u)
            << base.FolderLockMissing();
        TRecordData rec;
        EXPECT_TRUE(base.ReadCase(1, rec)) << base.lastError;
        EXPECT_EQ(base.InsertCase(rec), -1);
    }
    // Without the lock no store is made either.
    fs::rename(dbPath(), dbPath() + ".aside");
    MRecordBase none;
    EXPECT_EQ(none.OpenDatabase(dbPath(), false), -1);
    EXPECT_EQ(none.WhyClosed().rfind("无法使用案例数据的文件锁（" + lock + "），而案例库文件还不存在", 0), 0u)
        << none.WhyClosed();
    EXPECT_FALSE(fs::exists(dbPath()));
}

// A start that finds the file held tells who holds it: a copy of the program
// whose batch writes (it marks the folder lock while it does), or another
// program.
TEST_F(TwoCopiesTest, AHeldFileIsToldAsAnotherCopyOrAnotherProgram) {
    {
        MRecordBase writer;
        ASSERT_EQ(writer.OpenDatabase(dbPath(), false), 0);
        // A batch large enough to outgrow SQLite's page cache holds the file
        // exclusively until it ends.
        ASSERT_EQ(writer.OpenDb(), SQLITE_OK);
        for (int i = 0; i < 3000; ++i) {
            TRecordData rec = SampleCase("批" + std::to_string(i));
            rec.remarkText = std::string(2000, 'x');
            ASSERT_NE(writer.InsertCaseInOpenDb(rec), -1) << writer.lastError;
        }
        MRecordBase start;
        EXPECT_EQ(start.TryOpenDatabase(dbPath(), false), MRecordBase::kBusy);
        EXPECT_EQ(start.BusyWith(), MRecordBase::Busy::kOtherCopy);
        EXPECT_EQ(start.WhyClosed(), "软件的另一个窗口正在处理案例数据，处理完之前不能读取或保存案例。");
        writer.CloseDb(false);
        EXPECT_EQ(start.TryOpenDatabase(dbPath(), false), 0) << start.lastError;
        EXPECT_EQ(start.WhyClosed(), "");
    }
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    MRecordBase start;
    EXPECT_EQ(start.TryOpenDatabase(dbPath(), false), MRecordBase::kBusy);
    EXPECT_EQ(start.BusyWith(), MRecordBase::Busy::kOtherProgram);
    const std::string why =
        "案例数据库正被其他程序占用，它放开之前不能读取或保存案例；放开后软件会自动打开案例库。（database is locked）";
    EXPECT_EQ(start.WhyClosed(), why);
    TRecordData rec = SampleCase("等");
    EXPECT_EQ(start.InsertCase(rec), -1);
    EXPECT_EQ(start.lastError, why);
    sqlite3_exec(holder, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_EQ(start.TryOpenDatabase(dbPath(), false), 0) << start.lastError;
    EXPECT_GT(start.InsertCase(rec), 0) << start.lastError;
}

}  // namespace qorvel
