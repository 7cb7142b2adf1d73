// A database that another program holds, a damaged one, one that is no
// database, and the Chinese names of SQLite's failures.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/held_store.h"
#include "platform/ini_file.h"
#include "records/database_errors.h"
#include "records/exchange_files.h"
#include "records_fixture.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string FileBytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(qorvel::ReadFileBytes(path, bytes)) << path;
    return bytes;
}

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }

// Another program's connection holding the whole file ("begin exclusive").
class LockHolder {
public:
    explicit LockHolder(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        EXPECT_EQ(sqlite3_exec(db_, "begin exclusive", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() {
        sqlite3_exec(db_, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
    }

private:
    sqlite3* db_ = nullptr;
};

const char* kHeldByOtherProgram = "案例数据库正被其他程序占用，此操作不能进行，请稍后再试！";

const char* kLockedOpen =
    "无法打开案例库，本次运行不能读取或保存案例。案例数据库正被其他程序占用。（database is locked）";

}  // namespace

TEST_F(RecordsTest, LockedDatabaseIsReportedAfterOneWaitAndTheRestWorksWithoutIt) {
    {
        MRecordBase create;
        ASSERT_EQ(create.OpenDatabase(dbPath(), false), 0);
        TRecordData rec = SampleCase();
        ASSERT_EQ(create.InsertCase(rec), 1);
    }
    const std::string before = FileBytes(dbPath());
    {
        LockHolder holder(dbPath());
        MRecordBase base;
        auto start = Clock::now();
        EXPECT_EQ(base.OpenDatabase(dbPath(), true), -1);
        // A functional bound only (the one wait of a save, not one per
        // statement); the time itself is measured by the records benchmark.
        EXPECT_LT(SecondsSince(start), 6.0);
        EXPECT_EQ(base.lastError, kLockedOpen);
        EXPECT_FALSE(base.IsOpen());

        // Every later operation fails at once with the same message.
        start = Clock::now();
        TRecordData rec = SampleCase();
        std::vector<std::string> list;
        EXPECT_EQ(base.InsertCase(rec), -1);
        EXPECT_EQ(base.lastError, kLockedOpen);
        EXPECT_FALSE(base.ReadCase(1, rec));
        EXPECT_FALSE(base.GetCategories(list));
        EXPECT_NE(base.OpenDb(), SQLITE_OK);
        EXPECT_FALSE(base.WriteMissingRemarkFiles());
        EXPECT_EQ(base.lastError, kLockedOpen);
        EXPECT_LT(SecondsSince(start), 0.5);
    }
    EXPECT_EQ(FileBytes(dbPath()), before);

    // A lock taken while the database is open: the operation waits a little
    // longer for the other program, then says why it failed.
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    {
        LockHolder holder(dbPath());
        TRecordData rec = SampleCase();
        EXPECT_EQ(base.InsertCase(rec), -1);
        EXPECT_EQ(base.lastError, "无法保存案例！案例数据库正被其他程序占用。（database is locked）");
    }
    TRecordData rec = SampleCase();
    EXPECT_EQ(base.InsertCase(rec), 2) << base.lastError;  // and works again once it is free
}

// Another program saving one case after another: every open waits for a gap,
// as a save does, and the store it opens can save. The wait is SQLite's own,
// which looks ever less often and takes no processor time meanwhile: it finds
// the gaps of a program that does a little work of its own between saves (a
// program that saves in a loop without any pause would starve it).
TEST_F(RecordsTest, OpenWaitsForAnotherProgramThatSaves) {
    {
        MRecordBase create;
        ASSERT_EQ(create.OpenDatabase(dbPath(), false), 0);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> saved{0};
    std::thread saver([&] {
        // The other program saves one case after another, with a few
        // milliseconds of its own work between saves.
        MRecordBase other;
        if (other.OpenDatabase(dbPath(), false) != 0) return;
        while (!stop) {
            TRecordData rec = SampleCase("他");
            if (other.InsertCase(rec) > 0) ++saved;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    while (saved < 2) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int before = saved;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        MRecordBase base;
        EXPECT_EQ(base.OpenDatabase(dbPath(), false), 0) << base.lastError;
        TRecordData rec = SampleCase();
        EXPECT_GT(base.InsertCase(rec), 0) << base.lastError;
    }
    stop = true;
    saver.join();
    EXPECT_GT(saved.load(), before);  // it went on saving meanwhile
}

// A database of `n` cases with a comment text each, stored in one batch.
class HeldFileTest : public RecordsTest {
protected:
    void StoreCases(int n) {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        ASSERT_EQ(base.OpenDb(), SQLITE_OK);
        for (int i = 0; i < n; ++i) {
            TRecordData rec = SampleCase("案例" + std::to_string(i));
            rec.remarkText = "评语" + std::to_string(i);
            ASSERT_NE(base.InsertCaseInOpenDb(rec), -1) << base.lastError;
        }
        ASSERT_TRUE(base.CloseDb());
    }
};

// A backup while another program keeps open a large change that has spilled
// into the file: refused with that reason, leaving nothing that looks like a
// backup, in a store opened before the change and in one that found the file
// held at its start. Once the file is free the backup holds every committed
// case, none of the other program's change, and checks whole.
TEST_F(HeldFileTest, BackupBesideASpilledWriteIsRefusedThenWhole) {
    StoreCases(1000);
    TempDir out;
    const std::string folder = out.path() + "备份/";
    const std::string before = FileBytes(dbPath());
    for (const bool openBefore : {true, false}) {
        SCOPED_TRACE(openBefore ? "opened before" : "opened while held");
        MRecordBase base;
        if (openBefore) {
            ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        }
        HeldStore held(dbPath(), true);
        ASSERT_TRUE(held.Ok());
        ASSERT_NE(FileBytes(dbPath()), before);  // the change is in the file itself
        if (!openBefore) {
            ASSERT_EQ(base.TryOpenDatabase(dbPath(), false), MRecordBase::kBusy);
        }
        EXPECT_FALSE(base.BackupDatabase(folder));
        EXPECT_EQ(base.lastError, kHeldByOtherProgram);
        EXPECT_TRUE(fs::is_empty(out.path()));
        EXPECT_FALSE(fs::exists(dbPath() + ".restore"));
    }
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    ASSERT_TRUE(base.BackupDatabase(folder)) << base.lastError;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folder + "Vorn.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const auto& [query, expected] : std::vector<std::pair<std::string, std::string>>{
             {"pragma integrity_check", "ok"},
             {"select count(*) from case_data", "1000"},
             {"select count(*) from case_data where remarkText like '未提交%'", "0"}}) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), expected) << query;
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
}

// The copy of the database is read by SQLite under a read lock of its own:
// beside a write that has not reached the file it holds the committed data;
// beside one that has, it is refused and no file is left; a damaged file is
// copied as it is, its damage with it.
TEST_F(HeldFileTest, DatabaseCopyHoldsCommittedDataOnly) {
    StoreCases(1000);
    TempDir out;
    const std::string copy = out.path() + "copy.db";
    auto snapshot = [&] {
        int code = 0;
        std::string detail;
        return exchange::SnapshotDatabaseFile(dbPath(), copy, &code, &detail);
    };
    auto copied = [&](const std::string& query) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* st = nullptr;
        std::string text;
        if (sqlite3_prepare_v2(db, query.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
        return text;
    };
    {
        sqlite3* writer = nullptr;
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &writer), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(writer, "begin immediate; update case_data set name = '未提交' where id = 1;", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_EQ(snapshot(), exchange::SnapshotResult::kCopied);
        EXPECT_EQ(copied("select name from case_data where id = 1"), "案例0");
        EXPECT_EQ(copied("pragma integrity_check"), "ok");
        sqlite3_exec(writer, "rollback", nullptr, nullptr, nullptr);
        sqlite3_close(writer);
    }
    {
        HeldStore held(dbPath(), true);
        ASSERT_TRUE(held.Ok());
        EXPECT_EQ(snapshot(), exchange::SnapshotResult::kBusy);
        EXPECT_FALSE(fs::exists(copy));
        EXPECT_FALSE(fs::exists(copy + "-journal"));
    }
    const int pages = OverwriteMiddlePage().second;
    EXPECT_EQ(snapshot(), exchange::SnapshotResult::kCopiedDamaged);
    EXPECT_NE(copied("pragma integrity_check"), "ok");
    EXPECT_EQ(copied("pragma page_count"), std::to_string(pages));
}

TEST_F(RecordsTest, ZeroedPageIsReportedAndWritesWaitForABackup) {
    constexpr int kCases = 2000;
    {
        MRecordBase create;
        ASSERT_EQ(create.OpenDatabase(dbPath(), false), 0);
        ASSERT_EQ(create.OpenDb(), SQLITE_OK);
        for (int i = 0; i < kCases; ++i) {
            TRecordData rec = SampleCase("案例" + std::to_string(i));
            ASSERT_NE(create.InsertCaseInOpenDb(rec), -1);
        }
        ASSERT_TRUE(create.CloseDb());
    }
    // One page in the middle of the file becomes zeros.
    OverwriteMiddlePage();
    std::ofstream(home.path() + "dat/Vorn.dat") << std::string(152, '\0');  // an old case file waits too
    const std::string damaged = FileBytes(dbPath());

    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), true), -1);
    EXPECT_TRUE(StartsWith(base.lastError,
                           "案例数据库文件已损坏，部分案例可能已经读不出来。为免损坏扩大，不能再往这个文件里"
                           "保存或修改案例。（"))
        << base.lastError;
    EXPECT_TRUE(base.IsOpen());
    EXPECT_TRUE(base.IsDamaged());
    EXPECT_TRUE(base.WritesRefused());
    EXPECT_TRUE(fs::exists(home.path() + "dat/Vorn.dat"));  // not converted into a damaged file

    // Writes are refused and leave the file as it was; what can be read still reads.
    const std::string refused =
        "案例数据库文件已损坏，为免损坏扩大，不能再往里保存或修改案例。请用“整理数据”里的“打扫数据”把能读出的案例移到"
        "新的数据库文件。";
    TRecordData rec = SampleCase();
    EXPECT_EQ(base.InsertCase(rec), -1);
    EXPECT_EQ(base.lastError, refused);
    EXPECT_FALSE(base.UpdateCase(1, rec));
    EXPECT_FALSE(base.DeleteCase(1));
    EXPECT_FALSE(base.SetCategories({"甲"}));
    EXPECT_FALSE(base.WriteMissingRemarkFiles());
    EXPECT_EQ(base.lastError, refused);
    ASSERT_EQ(base.OpenDb(), SQLITE_OK);
    EXPECT_EQ(base.InsertCaseInOpenDb(rec), -1);
    EXPECT_EQ(base.lastError, refused);
    int readable = 0;
    for (int id = 1; id <= kCases; ++id)
        if (base.ReadCaseInOpenDb(id, rec)) ++readable;
    base.CloseDb();
    EXPECT_GT(readable, kCases / 2);
    EXPECT_LT(readable, kCases);
    EXPECT_EQ(FileBytes(dbPath()), damaged);

    // The backup is the damaged file, byte for byte; writes stay refused,
    // for a write into damaged pages may spread the damage.
    std::string backup, error;
    ASSERT_TRUE(base.BackUpDamagedFile(&backup, &error)) << error;
    EXPECT_EQ(backup, dbPath() + ".damaged");
    EXPECT_EQ(FileBytes(backup), damaged);
    EXPECT_TRUE(base.WritesRefused());
    rec = SampleCase("新案例");
    EXPECT_EQ(base.InsertCase(rec), -1);
    EXPECT_EQ(base.lastError, refused);
    ASSERT_TRUE(base.BackUpDamagedFile(&backup, &error));
    EXPECT_EQ(backup, dbPath() + ".damaged1");

    // Compaction mends it: the readable cases make a new file, which takes
    // writes again; the damaged file stays as it was copied.
    EXPECT_EQ(base.CompactDatabase(nullptr), readable) << base.lastError;
    EXPECT_EQ(base.lastError, "");  // the unreadable cases are said by CopiedDamaged
    EXPECT_TRUE(base.CopiedDamaged());
    EXPECT_FALSE(base.IsDamaged());
    EXPECT_FALSE(base.WritesRefused());
    EXPECT_EQ(base.InsertCase(rec), readable + 1) << base.lastError;
    EXPECT_EQ(FileBytes(dbPath() + ".damaged"), damaged);
    MRecordBase reopened;
    EXPECT_EQ(reopened.OpenDatabase(dbPath(), false), 0) << reopened.lastError;
}

// Compaction of a damaged file that was not copied yet keeps a copy of it
// first, as it is.
TEST_F(RecordsTest, CompactionOfADamagedFileKeepsItFirst) {
    {
        MRecordBase create;
        ASSERT_EQ(create.OpenDatabase(dbPath(), false), 0);
        ASSERT_EQ(create.OpenDb(), SQLITE_OK);
        for (int i = 0; i < 2000; ++i) {
            TRecordData rec = SampleCase("案例" + std::to_string(i));
            ASSERT_NE(create.InsertCaseInOpenDb(rec), -1);
        }
        ASSERT_TRUE(create.CloseDb());
    }
    OverwriteMiddlePage(std::string(40, 'x'));
    const std::string damaged = FileBytes(dbPath());
    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), false), -1);
    ASSERT_TRUE(base.WritesRefused());
    const int count = base.CompactDatabase(nullptr);
    EXPECT_GT(count, 1000) << base.lastError;
    EXPECT_LT(count, 2000);
    EXPECT_TRUE(base.CopiedDamaged());
    EXPECT_EQ(base.DamagedBackup(), dbPath() + ".damaged");
    EXPECT_EQ(FileBytes(dbPath() + ".damaged"), damaged);
    EXPECT_FALSE(base.WritesRefused());
}

TEST_F(RecordsTest, DamageFoundWhileOpenAlsoRefusesWrites) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    ASSERT_EQ(base.OpenDb(), SQLITE_OK);
    for (int i = 0; i < 2000; ++i) {
        TRecordData rec = SampleCase("案例" + std::to_string(i));
        ASSERT_NE(base.InsertCaseInOpenDb(rec), -1);
    }
    ASSERT_TRUE(base.CloseDb());
    // Another program writes, and a page goes bad after that.
    sql("create table scratch(x); drop table scratch;");
    OverwriteMiddlePage();
    ASSERT_EQ(base.OpenDb(), SQLITE_OK);
    TRecordData rec;
    std::string failure;
    for (int id = 1; id <= 2000 && failure.empty(); ++id)
        if (!base.ReadCaseInOpenDb(id, rec)) failure = base.lastError;
    base.CloseDb();
    EXPECT_EQ(failure, "案例数据库文件已损坏。（database disk image is malformed）");
    EXPECT_TRUE(base.WritesRefused());
    EXPECT_EQ(base.InsertCase(rec), -1);
    EXPECT_EQ(base.lastError,
              "案例数据库文件已损坏，为免损坏扩大，不能再往里保存或修改案例。请用“整理数据”里的“打扫数据”把能读出的"
              "案例移到新的数据库文件。");
}

TEST_F(RecordsTest, FileThatIsNoDatabaseIsLeftAlone) {
    const std::string text(4096, 'x');
    std::ofstream(dbPath()) << text;
    MRecordBase base;
    EXPECT_EQ(base.OpenDatabase(dbPath(), true), -1);
    EXPECT_EQ(base.lastError,
              "无法打开案例库，本次运行不能读取或保存案例。案例数据库文件已损坏，或者不是数据库文件。（file is not a "
              "database）");
    EXPECT_FALSE(base.IsOpen());
    TRecordData rec = SampleCase();
    EXPECT_EQ(base.InsertCase(rec), -1);
    EXPECT_EQ(FileBytes(dbPath()), text);
}

TEST(DatabaseErrors, CommonFailuresReadInChinese) {
    struct Case {
        int code;
        std::string reason;  // empty: SQLite's text alone
    };
    const Case cases[] = {
        {SQLITE_BUSY, "案例数据库正被其他程序占用。"},
        {SQLITE_BUSY_SNAPSHOT, "案例数据库正被其他程序占用。"},
        {SQLITE_LOCKED, "案例数据库正被其他程序占用。"},
        {SQLITE_NOTADB, "案例数据库文件已损坏，或者不是数据库文件。"},
        {SQLITE_CORRUPT, "案例数据库文件已损坏。"},
        {SQLITE_FULL, "磁盘空间已满，无法写入案例数据库。"},
        {SQLITE_READONLY, "案例数据库文件是只读的，无法写入。"},
        {SQLITE_READONLY_DBMOVED, "案例数据库文件是只读的，无法写入。"},
        {SQLITE_IOERR_WRITE, "读写案例数据库文件时出错。"},
        {SQLITE_PERM, "没有访问案例数据库文件的权限。"},
        {SQLITE_CONSTRAINT, ""},
        {SQLITE_ERROR, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const std::string sqliteText = sqlite3_errstr(c.code);
        EXPECT_EQ(DatabaseFailureReason(c.code), c.reason);
        // Always Chinese first; SQLite's English only as the detail after it.
        EXPECT_EQ(DatabaseFailureText(c.code, sqliteText),
                  (c.reason.empty() ? std::string("案例数据库操作失败。") : c.reason) + "（" + sqliteText + "）");
        EXPECT_EQ(WithDatabaseReason("无法保存案例！", c.code, sqliteText),
                  c.reason.empty() ? "无法保存案例！" : "无法保存案例！" + c.reason + "（" + sqliteText + "）");
        EXPECT_EQ(IsDatabaseDamage(c.code), c.code == SQLITE_NOTADB || c.code == SQLITE_CORRUPT);
    }
    EXPECT_EQ(DatabaseFailureText(SQLITE_FULL, ""), "磁盘空间已满，无法写入案例数据库。");
}

}  // namespace qorvel
