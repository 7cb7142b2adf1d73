// A full disk under each command that writes cases: the command stores
// nothing, and its message names the full disk in Chinese with the system's
// text after it. The disk is made full by a SQLite file layer over the usual
// one whose writes fail as a full disk's do, and by the comment files' fault
// point; both run anywhere, without a small file system of their own.
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "exchange_fixture.h"
#include "records/birthday_files.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// The usual file layer of SQLite with writes refused (SQLITE_FULL) while the
// disk is "full"; made the default layer for the life of the object.
class FullDisk {
public:
    FullDisk() {
        base_ = sqlite3_vfs_find(nullptr);
        vfs_ = *base_;
        vfs_.zName = "qorvel-full-disk";
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + base_->szOsFile;
        vfs_.xOpen = Open;
        vfs_.pAppData = this;
        methods_ = {};
        methods_.iVersion = 1;
        methods_.xClose = [](sqlite3_file* f) {
            File* file = reinterpret_cast<File*>(f);
            const int rc = file->real()->pMethods ? file->real()->pMethods->xClose(file->real()) : SQLITE_OK;
            return rc;
        };
        methods_.xRead = [](sqlite3_file* f, void* data, int n, sqlite3_int64 at) {
            return Real(f)->pMethods->xRead(Real(f), data, n, at);
        };
        methods_.xWrite = [](sqlite3_file* f, const void* data, int n, sqlite3_int64 at) {
            if (Full()) return SQLITE_FULL;
            return Real(f)->pMethods->xWrite(Real(f), data, n, at);
        };
        methods_.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
            return Real(f)->pMethods->xTruncate(Real(f), size);
        };
        methods_.xSync = [](sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); };
        methods_.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
            return Real(f)->pMethods->xFileSize(Real(f), size);
        };
        methods_.xLock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xLock(Real(f), lock); };
        methods_.xUnlock = [](sqlite3_file* f, int lock) { return Real(f)->pMethods->xUnlock(Real(f), lock); };
        methods_.xCheckReservedLock = [](sqlite3_file* f, int* out) {
            return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
        };
        methods_.xFileControl = [](sqlite3_file* f, int op, void* arg) {
            return Real(f)->pMethods->xFileControl(Real(f), op, arg);
        };
        methods_.xSectorSize = [](sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); };
        methods_.xDeviceCharacteristics = [](sqlite3_file* f) {
            return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
        };
        current_ = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FullDisk() {
        sqlite3_vfs_register(base_, 1);
        sqlite3_vfs_unregister(&vfs_);
        current_ = nullptr;
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void SetFull(bool full) { full_ = full; }

private:
    struct File {
        sqlite3_file base;
        sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
    };
    static sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real(); }
    static bool Full() { return current_ && current_->full_; }

    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
        FullDisk* self = static_cast<FullDisk*>(vfs->pAppData);
        File* file = reinterpret_cast<File*>(f);
        std::memset(file->real(), 0, self->base_->szOsFile);
        const int rc = self->base_->xOpen(self->base_, name, file->real(), flags, outFlags);
        f->pMethods = rc == SQLITE_OK ? &self->methods_ : nullptr;
        if (rc != SQLITE_OK && file->real()->pMethods) file->real()->pMethods->xClose(file->real());
        return rc;
    }

    static inline FullDisk* current_ = nullptr;
    sqlite3_vfs* base_ = nullptr;
    sqlite3_vfs vfs_{};
    sqlite3_io_methods methods_{};
    std::atomic<bool> full_{false};
};

bool SaysDiskFull(const std::string& message) {
    return message.find("磁盘空间已满") != std::string::npos && message.find("full") != std::string::npos;
}

}  // namespace

class DiskFullTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 600, "例");
        ASSERT_TRUE(base.DeleteCase(7));
        // A database file to import, outside the program folder.
        MRecordBase source;
        ASSERT_EQ(source.OpenDatabase(other_.path() + "in.db", false), 0);
        ASSERT_EQ(source.OpenDb(), SQLITE_OK);
        for (int i = 0; i < 300; ++i) {
            TRecordData rec = SampleCase("入" + std::to_string(i));
            rec.remarkFile = "入" + std::to_string(i);
            ASSERT_NE(source.InsertCaseInOpenDb(rec), -1);
        }
        ASSERT_TRUE(source.CloseDb());
        std::ofstream(other_.path() + "同学.txt", std::ios::binary) << "王五 男 1990-5-6-7:8 北京市海淀区\r\n"
                                                                    << "赵六 女 1991-6-7-8:9\r\n";
        before_ = Bytes(dbPath());
        remarksBefore_ = Files(RemarkDir());
    }

    // Nothing of the command was stored.
    void ExpectUnchanged() {
        EXPECT_TRUE(Bytes(dbPath()) == before_) << "the database changed";
        EXPECT_TRUE(Files(RemarkDir()) == remarksBefore_) << "the comment files changed";
        EXPECT_FALSE(fs::exists(dbPath() + ".restore"));
        EXPECT_FALSE(fs::exists(home.path() + "dat/Vorn_back.db"));
    }

    TempDir other_, out_;
    std::string before_;
    std::map<std::string, std::string> remarksBefore_;
};

TEST_F(DiskFullTest, EachCommandNamesTheFullDiskAndStoresNothing) {
    struct Case {
        const char* name;
        std::function<bool(MRecordBase&, std::string&)> run;  // true when the command reported a failure
    };
    const std::vector<Case> cases = {
        {"database import",
         [&](MRecordBase& base, std::string& why) {
             const int n = base.ImportDatabase(other_.path() + "in.db", nullptr);
             why = base.lastError;
             return n == 0;
         }},
        {"birthday import",
         [&](MRecordBase& base, std::string& why) {
             return ImportCategoryTextFile(base, other_.path() + "同学.txt", {}, &why) == -1;
         }},
        {"compaction",
         [&](MRecordBase& base, std::string& why) {
             const int n = base.CompactDatabase(nullptr);
             why = base.lastError;
             return n == 0;
         }},
        {"export",
         [&](MRecordBase& base, std::string& why) {
             const int n = base.ExportDatabase(out_.path() + "out.db", {}, true, nullptr);
             why = base.lastError;
             return n == 0 && Files(out_.path()).empty();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        {
            FullDisk disk;  // under every connection opened from here on
            MRecordBase base;
            ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
            disk.SetFull(true);
            EXPECT_TRUE(c.run(base, why));
        }
        EXPECT_TRUE(SaysDiskFull(why)) << why;
        EXPECT_EQ(why.find("no transaction"), std::string::npos) << why;
        ExpectUnchanged();
    }
}

// The comment files of an import cannot be written: the cases stay out too.
TEST_F(DiskFullTest, CommentFilesOnAFullDiskAreNamedToo) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    exchange::SetFaultHook([](std::string_view step, int index) { return step == "remark-write" && index == 5; });
    EXPECT_EQ(base.ImportDatabase(other_.path() + "in.db", nullptr), 0);
    EXPECT_NE(base.lastError.find("磁盘空间已满。（"), std::string::npos) << base.lastError;
    ExpectUnchanged();
}

}  // namespace qorvel

namespace qorvel {

// Backup and restore copy files: a copy that the full disk refuses (its fault
// point fails as ENOSPC does) names the full disk with the system's text, and
// leaves no half backup and the data as it was.
TEST_F(DiskFullTest, BackupAndRestoreNameTheFullDisk) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TempDir backups;
    const std::string whole = backups.path() + "whole/";
    ASSERT_TRUE(base.BackupDatabase(whole)) << base.lastError;
    struct Case {
        const char* step;
        int index;
        const char* message;  // the start of the message
    };
    const Case cases[] = {{"copy-db", 0, "无法复制db文件！"}, {"copy-remark", 3, "无法复制评语文件："}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        exchange::SetFaultHook([&](std::string_view step, int index) { return step == c.step && index == c.index; });
        EXPECT_FALSE(base.BackupDatabase(backups.path() + "b/"));
        const std::string backupWhy = base.lastError;
        EXPECT_FALSE(base.RestoreDatabase(whole));
        const std::string restoreWhy = base.lastError;
        exchange::SetFaultHook({});
        for (const std::string& why : {backupWhy, restoreWhy}) {
            EXPECT_EQ(why.rfind(c.message, 0), 0u) << why;
            EXPECT_NE(why.find("磁盘空间已满。（No space left on device）"), std::string::npos) << why;
        }
        EXPECT_FALSE(fs::exists(backups.path() + "b"));
        EXPECT_FALSE(fs::exists(backups.path() + "b.part"));
        ExpectUnchanged();
    }
}

}  // namespace qorvel

namespace qorvel {

// A birthday import or a restore that stored its cases and then found no
// room for some comment files says so, and the next start writes them and
// says what it did, without speaking of an interruption.
TEST_F(DiskFullTest, CommentFilesLeftForTheNextStartAreSaidAsSuch) {
    TempDir backups;
    {
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        ASSERT_TRUE(base.BackupDatabase(backups.path() + "b/")) << base.lastError;
    }
    // The backup lacks a few comment files, which the restore writes last.
    for (const std::string& name : exchange::RtfFilesIn(backups.path() + "b/Vorn_f/"))
        if (name.rfind("例1", 0) == 0) fs::remove(backups.path() + "b/Vorn_f/" + name);
    struct Case {
        const char* name;
        std::function<bool(MRecordBase&, std::string&)> run;  // true when the cases were stored
        const char* notice;
    };
    const std::vector<Case> cases = {
        {"birthday import",
         [&](MRecordBase& base, std::string& why) {
             return ImportCategoryTextFile(base, other_.path() + "同学.txt", {}, &why) == 2;
         },
         "上次添加生日文件时没能写入的评语文件，现已补写 2 个。"},
        {"restore",
         [&](MRecordBase& base, std::string& why) {
             const bool restored = base.RestoreDatabase(backups.path() + "b/");
             why = base.lastError;
             return restored;
         },
         "上次还原案例数据时没能写入的评语文件，现已补写 111 个。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            MRecordBase base;
            ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
            exchange::SetFaultHook(
                [](std::string_view step, int index) { return step == "remark-write" && index == 0; });
            std::string why;
            EXPECT_TRUE(c.run(base, why)) << why;
            exchange::SetFaultHook({});
            EXPECT_TRUE(base.RemarkFilesLeft());
            EXPECT_NE(why.find("磁盘空间已满。（"), std::string::npos) << why;
        }
        MRecordBase next;
        ASSERT_EQ(next.OpenDatabase(dbPath(), false), 0) << next.lastError;
        EXPECT_EQ(next.RecoveryNotice(), c.notice);
        EXPECT_FALSE(fs::exists(dbPath() + ".restore"));
        int withoutFile = 0;
        for (int id = 1; id <= next.GetMaxId(); ++id) {
            TRecordData rec;
            if (next.ReadCase(id, rec)) withoutFile += !fs::exists(next.RemarkFilePath(rec.remarkFile));
        }
        EXPECT_EQ(withoutFile, 0);
    }
}

}  // namespace qorvel
