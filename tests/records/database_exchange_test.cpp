// Backup, restore, database export and import, and compaction on a temporary
// program folder: what each leaves behind, and that a refused source or a
// failed step leaves the user's data exactly as it was.
#include <filesystem>
#include <set>

#include "exchange_fixture.h"
#include "platform/memory_rich_text.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// Lines of a progress pane.
std::vector<std::string> PaneLines(const MemoryRichText& pane) {
    std::vector<std::string> lines;
    for (int i = 0; i < pane.LineCount(); ++i) lines.push_back(pane.Line(i));
    return lines;
}

}  // namespace

// ---- backup and restore ----

TEST_F(ExchangeTest, BackupWithoutCommentFilesRestores) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData rec = SampleCase();
    ASSERT_EQ(base.InsertCase(rec), 1);  // its comment file is never written
    TempDir backup;
    ASSERT_TRUE(base.BackupDatabase(backup.path())) << base.lastError;
    EXPECT_TRUE(fs::is_directory(backup.path() + "Vorn_f"));
    EXPECT_EQ(Bytes(backup.path() + "Vorn_f/save.txt"), "save\r\n");

    TRecordData later = SampleCase("李四");
    ASSERT_EQ(base.InsertCase(later), 2);
    ASSERT_TRUE(base.RestoreDatabase(backup.path())) << base.lastError;
    EXPECT_EQ(Names(), std::vector<std::string>{"张三丰"});
    EXPECT_EQ(base.GetMaxId(), 1);
    // The restored case's comment file is written from its comment text.
    std::string text;
    ASSERT_TRUE(ReadRemarkText(base.RemarkFilePath(rec.remarkFile), text));
    EXPECT_EQ(text, rec.remarkText);
    // Nothing of the restore is left over, the old database least of all.
    EXPECT_FALSE(fs::exists(dbPath() + ".bak"));
    for (const std::string& entry : Tree()) {
        EXPECT_EQ(entry.find("restor"), std::string::npos) << entry;
        EXPECT_EQ(entry.find("replaced"), std::string::npos) << entry;
    }
}

// After a restore the comment folder holds the backup's comment files and
// those written for restored cases the backup has none of: no file of the
// replaced data stays, not even one named as a restored case.
TEST_F(ExchangeTest, RestoreReplacesCommentFilesAndRemovesOthers) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    Store(base, 3, "甲");
    fs::remove(base.RemarkFilePath("甲2"));  // the backup lacks this case's file
    TempDir backup;
    ASSERT_TRUE(base.BackupDatabase(backup.path()));
    EXPECT_EQ(Files(backup.path() + "Vorn_f").size(), 3u);  // two comments and save.txt

    ASSERT_TRUE(WriteRemarkFile(base.RemarkFilePath("甲1"), "改过的评语"));
    ASSERT_TRUE(WriteRemarkFile(base.RemarkFilePath("甲2"), "别人的私密评语"));
    Store(base, 1, "乙");
    ASSERT_TRUE(base.RestoreDatabase(backup.path())) << base.lastError;
    EXPECT_EQ(Names(), (std::vector<std::string>{"甲0", "甲1", "甲2"}));
    std::string text;
    ASSERT_TRUE(ReadRemarkText(base.RemarkFilePath("甲1"), text));
    EXPECT_EQ(text, "评语甲1");
    // The stray file of the same name is not taken as 甲2's comment.
    ASSERT_TRUE(ReadRemarkText(base.RemarkFilePath("甲2"), text));
    EXPECT_EQ(text, "评语甲2");
    EXPECT_EQ(exchange::RtfFilesIn(RemarkDir()), (std::vector<std::string>{"甲0.rtf", "甲1.rtf", "甲2.rtf"}));
    EXPECT_FALSE(fs::exists(RemarkDir() + "save.txt"));
    EXPECT_TRUE(base.RecoveryNotice().empty());
    for (const std::string& entry : Tree()) EXPECT_EQ(entry.find("restor"), std::string::npos) << entry;
}

// Every refused source and every failed step leaves the database file and the
// comment folder byte for byte as they were.
TEST_F(ExchangeTest, RefusedOrFailedRestoreLeavesTheDataAsItWas) {
    struct Case {
        const char* name;
        std::function<void(const std::string& folder)> spoil;  // on a good backup
        const char* step;                                      // failure injected there
        int index;
        const char* message;  // start of the message
    };
    const std::vector<Case> cases = {
        {"text file as Vorn.db", [&](const std::string& f) { Write(f + "Vorn.db", "not a database"); }, "", 0,
         "要还原的db文件已损坏"},
        {"database of another kind",
         [&](const std::string& f) {
             fs::remove(f + "Vorn.db");
             sqlite3* db = nullptr;
             sqlite3_open((f + "Vorn.db").c_str(), &db);
             sqlite3_exec(db,
                          "create table case_data(id); create table case_extra(baseType);"
                          "insert into case_extra values ('otherData');",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "", 0, "要还原的db文件不是案例数据库"},
        {"no case_extra",
         [&](const std::string& f) {
             sqlite3* db = nullptr;
             sqlite3_open((f + "Vorn.db").c_str(), &db);
             sqlite3_exec(db, "drop table case_extra;", nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         "", 0, "要还原的db文件不是案例数据库"},
        {"database copy fails", nullptr, "copy-db", 0, "无法复制db文件！"},
        {"comment copy fails half-way", nullptr, "copy-remark", 2, "无法复制评语文件："},
        {"hard link fails", nullptr, "link-bak", 0, "无法替换案例数据"},
        {"rename of the database fails", nullptr, "rename-db", 0, "无法替换案例数据"},
        {"comment move fails half-way", nullptr, "move-remark", 2, "无法替换案例数据"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(RemarkDir());
        fs::remove(dbPath());
        fs::remove(dbPath() + ".bak");
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 5, "新");
        TempDir backup;
        ASSERT_TRUE(base.BackupDatabase(backup.path()));
        // The live data differs from the backup in cases and in comment texts.
        Store(base, 2, "旧");
        for (int i = 0; i < 5; ++i) ASSERT_TRUE(WriteRemarkFile(base.RemarkFilePath("新" + std::to_string(i)), "旧文"));
        if (c.spoil) c.spoil(backup.path());
        const std::string dbBefore = Bytes(dbPath());
        const auto remarksBefore = Files(RemarkDir());
        const auto treeBefore = Tree();
        exchange::SetFaultHook([&](std::string_view step, int index) { return step == c.step && index == c.index; });

        EXPECT_FALSE(base.RestoreDatabase(backup.path()));
        exchange::SetFaultHook({});
        EXPECT_EQ(base.lastError.rfind(c.message, 0), 0u) << base.lastError;
        EXPECT_EQ(Bytes(dbPath()), dbBefore);
        EXPECT_EQ(Files(RemarkDir()), remarksBefore);
        EXPECT_EQ(Tree(), treeBefore);
        // The object works on as before.
        EXPECT_EQ(base.GetMaxId(), 7);
        TRecordData rec;
        EXPECT_TRUE(base.ReadCase(6, rec));
        EXPECT_EQ(rec.info.Name, "旧0");
    }
}

// ---- export ----

class ExportTest : public ExchangeTest {
protected:
    void SetUp() override {
        ExchangeTest::SetUp();
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        // Categories: 家人 (listed), VIP (added below), 无名类 (not in the list).
        for (auto [name, category] : std::vector<std::pair<const char*, const char*>>{
                 {"甲", "家人"}, {"乙", "VIP"}, {"丙", "无名类"}, {"丁", "家人"}, {"戊", "VIP"}}) {
            TRecordData rec = SampleCase(name);
            rec.className = category;
            ASSERT_NE(base.InsertCase(rec), -1);
        }
        ASSERT_TRUE(base.AddCategory("VIP"));
        ASSERT_TRUE(base.DeleteCase(2));  // a gap in the ids
        out = target.path() + "out.db";
    }
    MRecordBase base;
    TempDir target;
    std::string out;
};

TEST_F(ExportTest, AllTickedExportsEveryCaseWithIdsWithoutGaps) {
    std::vector<std::string> list;
    ASSERT_TRUE(base.GetCategories(list));
    MemoryRichText pane;
    EXPECT_EQ(base.ExportDatabase(out, list, true, &pane), 4) << base.lastError;
    EXPECT_EQ(ColumnIn(out, "select id || name from case_data order by id"),
              (std::vector<std::string>{"1甲", "2丙", "3丁", "4戊"}));
    EXPECT_EQ(ColumnIn(out, "select className from case_extra"), std::vector<std::string>{"家人 无名类 VIP"});
    EXPECT_EQ(ColumnIn(out, "select primaryId from case_extra"), std::vector<std::string>{"4"});
    EXPECT_EQ(PaneLines(pane), std::vector<std::string>{"导出进度：100％"});
}

TEST_F(ExportTest, SomeTickedExportsOnlyThoseComparingLatinLettersWithoutCase) {
    EXPECT_EQ(base.ExportDatabase(out, {"vip"}, false, nullptr), 1);
    EXPECT_EQ(ColumnIn(out, "select id || name from case_data"), std::vector<std::string>{"1戊"});
    EXPECT_EQ(ColumnIn(out, "select className from case_extra"), std::vector<std::string>{"VIP"});
}

TEST_F(ExportTest, NoCaseFoundLeavesTheNewFileWithTheDefaults) {
    EXPECT_EQ(base.ExportDatabase(out, {"朋友"}, false, nullptr), 0);
    ASSERT_TRUE(fs::exists(out));
    EXPECT_EQ(ColumnIn(out, "select count(*) from case_data"), std::vector<std::string>{"0"});
    EXPECT_EQ(ColumnIn(out, "select baseType from case_extra"), std::vector<std::string>{"birthData"});
}

TEST_F(ExportTest, ProgressShowsEachTenthOnce) {
    MRecordBase many;
    TempDir other;
    const std::string path = other.path() + "many.db";
    ASSERT_EQ(many.OpenDatabase(path, false), 0);
    Store(many, 25, "例");
    MemoryRichText pane;
    MRecordBase target2;
    ASSERT_EQ(target2.OpenDatabase(other.path() + "in.db", false), 0);
    EXPECT_EQ(target2.ImportDatabase(path, &pane), 25);
    // 25 ids: 1 case is 4 %, 5 cases 20 %, ... each tenth reached appears once.
    EXPECT_EQ(PaneLines(pane), (std::vector<std::string>{"导入进度：20％", "导入进度：40％", "导入进度：60％",
                                                         "导入进度：80％", "导入进度：100％"}));
}

// ---- import ----

TEST_F(ExchangeTest, ImportRefusesOtherFilesAndLeavesThemByteIdentical) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData mine = SampleCase();
    ASSERT_EQ(base.InsertCase(mine), 1);
    TempDir other;
    auto made = [&](const char* name, const char* statements) {
        const std::string path = other.path() + name;
        {
            MRecordBase source;
            EXPECT_EQ(source.OpenDatabase(path, false), 0);
            TRecordData rec = SampleCase("外来");
            EXPECT_EQ(source.InsertCase(rec), 1);
        }
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        EXPECT_EQ(sqlite3_exec(db, statements, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        return path;
    };
    struct Case {
        std::string path;
        const char* message;
    };
    const std::vector<Case> cases = {
        {made("kind.db", "update case_extra set baseType='otherData';"), "不是相同的数据库类型，无法导入！"},
        {made("noextra.db", "drop table case_extra;"), "不是相同的数据库类型，无法导入！"},
        {made("nodata.db", "drop table case_data;"), "不是相同的数据库类型，无法导入！"},
        {dbPath(), "不能导入软件自身的数据库文件！"},
        {home.path() + "dat/../dat/Vorn.db", "不能导入软件自身的数据库文件！"},
    };
    Write(other.path() + "text.db", "plain text");
    const std::vector<Case> unreadable = {{other.path() + "text.db", "无法打开导入的数据库文件！"}};
    for (const auto& list : {cases, unreadable}) {
        for (const Case& c : list) {
            SCOPED_TRACE(c.path);
            const std::string before = Bytes(c.path);
            const std::string ownBefore = Bytes(dbPath());
            EXPECT_EQ(base.ImportDatabase(c.path, nullptr), 0);
            EXPECT_EQ(base.lastError, c.message);
            EXPECT_EQ(Bytes(c.path), before);
            EXPECT_EQ(Bytes(dbPath()), ownBefore);
        }
    }
    EXPECT_EQ(Names(), std::vector<std::string>{"张三丰"});
}

TEST_F(ExchangeTest, ImportRenamesATakenCommentFileAndWritesItFromTheText) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData mine = SampleCase();
    ASSERT_EQ(base.InsertCase(mine), 1);
    ASSERT_TRUE(WriteRemarkFile(base.RemarkFilePath(mine.remarkFile), "我的评语"));
    ASSERT_TRUE(WriteRemarkFile(base.RemarkFilePath(mine.remarkFile + "_0"), "另一个文件"));
    TempDir other;
    const std::string path = other.path() + "in.db";
    {
        MRecordBase source;
        ASSERT_EQ(source.OpenDatabase(path, false), 0);
        TRecordData rec = SampleCase();  // the same comment-file name
        rec.className = "新类";
        rec.remarkText = "导入的评语";
        ASSERT_EQ(source.InsertCase(rec), 1);
    }
    EXPECT_EQ(base.ImportDatabase(path, nullptr), 1) << base.lastError;
    TRecordData got;
    ASSERT_TRUE(base.ReadCase(2, got));
    EXPECT_EQ(got.remarkFile, mine.remarkFile + "_1");
    std::string text;
    ASSERT_TRUE(ReadRemarkText(base.RemarkFilePath(got.remarkFile), text));
    EXPECT_EQ(text, "导入的评语");
    ASSERT_TRUE(ReadRemarkText(base.RemarkFilePath(mine.remarkFile), text));
    EXPECT_EQ(text, "我的评语");
    std::vector<std::string> list;
    ASSERT_TRUE(base.GetCategories(list));
    EXPECT_EQ(list.back(), "新类");
}

// Rows that come in from outside, imported or restored, are held to the input
// panel's limits: a name with a character typed names may not hold, a place
// that is none on Earth, a province outside the lists.
TEST_F(ExchangeTest, ImportedAndRestoredRowsGetTheInputPanelsLimits) {
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "import");
        fs::remove_all(RemarkDir());
        fs::remove(dbPath());
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        TempDir other;
        const std::string path = other.path() + "Vorn.db";
        {
            MRecordBase source;
            ASSERT_EQ(source.OpenDatabase(path, false), 0);
            for (const char* name : {"甲", "乙", "丙"}) {
                TRecordData rec = SampleCase(name);
                rec.remarkFile = name;
                ASSERT_NE(source.InsertCase(rec), -1);
            }
        }
        fs::create_directories(other.path() + "Vorn_f");  // a store without comment files
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db,
                               "update case_data set name='名/字', addrNum='1909 1e30 8' where id=1;"
                               "update case_data set addrNum='-1e30 95 8', addrInd='99 3' where id=2;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(db);
        if (restore)
            ASSERT_TRUE(base.RestoreDatabase(other.path())) << base.lastError;
        else
            ASSERT_EQ(base.ImportDatabase(path, nullptr), 3) << base.lastError;
        EXPECT_EQ(Names(), (std::vector<std::string>{"名字", "乙", "丙"}));
        EXPECT_EQ(
            column("select addrNum from case_data order by id"),
            (std::vector<std::string>{"120.000000 30.000000 8", "120.000000 30.000000 8", "116.400002 39.900002 8"}));
        EXPECT_EQ(column("select addrInd from case_data order by id"),
                  (std::vector<std::string>{"1 2", "34 0", "1 2"}));
        // Every case has its comment file, written from its comment text.
        EXPECT_EQ(exchange::RtfFilesIn(RemarkDir()).size(), 3u);
    }
}

// Rows made elsewhere, whatever their ids: a row above the highest id issued
// and one below 1 are fitted (an import gives them new ids; a restore keeps
// the first, raising the highest id, and leaves the second out); a row whose
// birth moment cannot exist, or cannot be read as it stands (too large for its
// field, text, items missing), is left out, and the count says how many. A
// name of refused characters only takes the stand-in name; rows naming one
// comment file get one each, the first keeping the file.
TEST_F(ExchangeTest, HostileRowsAreFittedOrLeftOutWhateverTheirIds) {
    struct Row {
        const char* what;
        const char* values;  // id, name, dateY, dateNum, addrInd, addrNum
    };
    const std::vector<Row> hostile = {
        {"id above the highest", "500, '高/号', 1990, '4 5 8 30', '99 3', '1909 95 8'"},
        {"negative id", "-5, '负', 1990, '4 5 8 30', '1 2', '116.4 39.9 8'"},
        {"year 30000", "20, '年', 30000, '4 5 8 30', '1 2', '116.4 39.9 8'"},
        {"month 13", "21, '月', 1990, '13 5 8 30', '1 2', '116.4 39.9 8'"},
        {"day 40", "22, '日', 1990, '4 40 8 30', '1 2', '116.4 39.9 8'"},
        {"hour 99", "23, '时', 1990, '4 5 99 30', '1 2', '116.4 39.9 8'"},
        {"minute 99", "24, '分', 1990, '4 5 8 99', '1 2', '116.4 39.9 8'"},
        {"year 40000", "25, '远', 40000, '5 10 8 30', '1 2', '116.4 39.9 8'"},
        {"year -40000", "26, '古', -40000, '5 10 8 30', '1 2', '116.4 39.9 8'"},
        {"hour 70000", "27, '时长', 1990, '5 10 70000 30', '1 2', '116.4 39.9 8'"},
        {"text as the year", "28, '字年', 'year', '5 10 8 30', '1 2', '116.4 39.9 8'"},
        {"text in the moment", "29, '字时', 1990, '5 10 eight 30', '1 2', '116.4 39.9 8'"},
        {"moment cut short", "30, '短', 1990, '5 10', '1 2', '116.4 39.9 8'"},
        {"name of refused characters only", "31, '///', 1990, '4 5 8 30', '1 2', '116.4 39.9 8'"},
        {"shared comment file 1", "32, '共一', 1990, '4 5 8 30', '1 2', '116.4 39.9 8'"},
        {"shared comment file 2", "33, '共二', 1991, '4 5 8 30', '1 2', '116.4 39.9 8'"},
        {"shared comment file 3", "34, '共三', 1992, '4 5 8 30', '1 2', '116.4 39.9 8'"},
        {"name as a blob with a NUL", "35, x'E5BCA0E4B88900', 1993, '4 5 8 30', '1 2', '116.4 39.9 8'"},
        {"name as GBK bytes", "36, x'C0EECBC4', 1994, '4 5 8 30', '1 2', '116.4 39.9 8'"},
    };
    for (const bool restore : {false, true}) {
        SCOPED_TRACE(restore ? "restore" : "import");
        fs::remove_all(RemarkDir());
        fs::remove(dbPath());
        TempDir other;
        const std::string path = other.path() + "Vorn.db";
        {
            MRecordBase source;
            ASSERT_EQ(source.OpenDatabase(path, false), 0);
            Store(source, 14, "源");
        }
        fs::create_directories(other.path() + "Vorn_f");
        std::string statements;
        for (const Row& row : hostile) {
            statements +=
                "insert into case_data (id, name, dateY, dateNum, addrInd, addrNum, sex, className, "
                "dateStyle, addrName, remarkFile, tag1, tag2, remarkText) select " +
                std::string(row.values) +
                ", sex, className, dateStyle, addrName, remarkFile || id || 'x', tag1, tag2, remarkText "
                "from case_data where id = 1;";
        }
        statements += "update case_data set remarkFile = 'same' where id in (32, 33, 34);";
        const std::string shared = "{\\rtf1 共一的评语}";
        Write(other.path() + "Vorn_f/same.rtf", shared);
        // Every hostile row has its comment file in the backup, and one file
        // belongs to no row: a restore brings only those of the cases it keeps.
        for (int id = 1; id <= 36; ++id)
            Write(other.path() + "Vorn_f/源0" + std::to_string(id) + "x.rtf", "{\\rtf1 " + std::to_string(id) + "}");
        Write(other.path() + "Vorn_f/孤.rtf", "{\\rtf1 无主}");
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db, statements.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);

        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        if (restore) {
            ASSERT_TRUE(base.RestoreDatabase(other.path())) << base.lastError;
            EXPECT_EQ(base.LeftOutRows(), 12);
            EXPECT_EQ(value("select count(*) from case_data"), "21");
            EXPECT_EQ(value("select min(id) || ' ' || max(id) from case_data"), "1 500");
            EXPECT_EQ(base.GetMaxId(), 500);
            EXPECT_EQ(value("select name || ' ' || addrInd || ' ' || addrNum from case_data where id = 500"),
                      "高号 34 0 120.000000 30.000000 8");
            // The first of the rows that shared a file keeps it.
            EXPECT_EQ(value("select name from case_data where remarkFile = 'same'"), "共一");
            EXPECT_EQ(Bytes(RemarkDir() + "same.rtf"), shared);
        } else {
            EXPECT_EQ(base.ImportDatabase(path, nullptr), 22) << base.lastError;
            EXPECT_EQ(base.LeftOutRows(), 11);
            EXPECT_EQ(value("select min(id) || ' ' || max(id) from case_data"), "1 22");
            EXPECT_EQ(value("select count(*) from case_data where name in ('高号', '负')"), "2");
        }
        // No case of an impossible or unreadable moment, and no nameless case.
        EXPECT_EQ(value("select count(*) from case_data where name in ('年', '月', '日', '时', '分', '远', '古', "
                        "'时长', '字年', '字时', '短')"),
                  "0");
        EXPECT_EQ(value("select count(*) from case_data where name = '甲'"), "1");
        EXPECT_EQ(value("select count(*) from case_data where name = ''"), "0");
        // Each case has a comment file of its own, written from its comment text.
        EXPECT_EQ(value("select count(distinct remarkFile) = count(*) from case_data"), "1");
        for (const char* name : {"共二", "共三"}) {
            const std::string file = value("select remarkFile from case_data where name = '" + std::string(name) + "'");
            EXPECT_NE(Bytes(RemarkDir() + file + ".rtf"), shared) << name;
        }
        int withFile = 0;
        for (const std::string& name : column("select remarkFile from case_data"))
            withFile += fs::exists(RemarkDir() + name + ".rtf");
        EXPECT_EQ(std::to_string(withFile), value("select count(*) from case_data"));
        if (restore) {
            const auto names = column("select remarkFile || '.rtf' from case_data");
            const std::set<std::string> named(names.begin(), names.end());
            for (const auto& [file, bytes] : Files(RemarkDir())) EXPECT_TRUE(named.count(file)) << file;
            EXPECT_EQ(Files(RemarkDir()).size(), named.size());
        }
        // Names that came as bytes are stored as valid text without the NUL.
        EXPECT_EQ(value("select name || ' ' || typeof(name) from case_data where dateY = 1993"), "张三 text");
        EXPECT_EQ(value("select name || ' ' || typeof(name) from case_data where dateY = 1994"), "李四 text");
        TRecordData next = SampleCase();
        EXPECT_EQ(base.InsertCase(next), restore ? 501 : 23);
    }
}

// A case table whose ids are no key (no primary key, an id twice) cannot say
// which row is which case: restore and import refuse it before anything changes.
TEST_F(ExchangeTest, TableWithoutKeyOrWithDuplicateIdsIsRefused) {
    struct Case {
        const char* name;
        const char* sql;
    };
    const std::vector<Case> cases = {
        {"no primary key",
         "create table t as select * from case_data; drop table case_data; alter table t rename to case_data;"},
        {"duplicate ids",
         "create table t as select * from case_data; drop table case_data; alter table t rename to case_data;"
         "insert into case_data select * from case_data where id = 2;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir other;
        const std::string path = other.path() + "Vorn.db";
        {
            MRecordBase source;
            ASSERT_EQ(source.OpenDatabase(path, false), 0);
            Store(source, 3, "源");
        }
        fs::create_directories(other.path() + "Vorn_f");
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);

        fs::remove_all(RemarkDir());
        fs::remove(dbPath());
        MRecordBase base;
        ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
        Store(base, 2, "本");
        const std::string before = Bytes(dbPath());
        const auto remarks = Files(RemarkDir());
        EXPECT_EQ(base.ImportDatabase(path, nullptr), 0);
        EXPECT_EQ(base.lastError, "要导入的db文件的案例表没有主键，或者有重复的案例编号，无法导入！");
        EXPECT_FALSE(base.RestoreDatabase(other.path()));
        EXPECT_EQ(base.lastError, "要还原的db文件的案例表没有主键，或者有重复的案例编号，无法还原！");
        EXPECT_TRUE(Bytes(dbPath()) == before);
        EXPECT_TRUE(Files(RemarkDir()) == remarks);
        EXPECT_FALSE(fs::exists(dbPath() + ".restore"));
    }
}

TEST_F(ExchangeTest, ImportedRowsAreCleanedAndWriteNothingOutsideTheCommentFolder) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TempDir other;
    const std::string path = other.path() + "in.db";
    {
        MRecordBase source;
        ASSERT_EQ(source.OpenDatabase(path, false), 0);
        TRecordData rec = SampleCase();
        ASSERT_EQ(source.InsertCase(rec), 1);
    }
    // A row made elsewhere: names that climb out of the folder, quotes, a
    // category with a slash and a blank, an over-long name.
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    ASSERT_EQ(
        sqlite3_exec(db,
                     "update case_data set name='../../x', addrName='O''Brien 街', className='a/b c', "
                     "remarkFile='../../evil', remarkText='it''s';"
                     "insert into case_data select 2, '一二三四五六七八九十十一十二', sex, className, dateY, dateNum, "
                     "dateStyle, addrInd, addrName, addrNum, 'ok', tag1, tag2, remarkText from case_data;"
                     "update case_extra set primaryId=2;",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
    const auto before = Tree();

    EXPECT_EQ(base.ImportDatabase(path, nullptr), 2) << base.lastError;
    TRecordData first, second;
    ASSERT_TRUE(base.ReadCase(1, first));
    ASSERT_TRUE(base.ReadCase(2, second));
    EXPECT_EQ(first.info.Name, "....x");
    EXPECT_EQ(first.info.Place, "OBrien街");
    EXPECT_EQ(first.className, "abc");
    EXPECT_EQ(first.remarkText, "its");
    EXPECT_TRUE(IsPlainRemarkFileName(first.remarkFile)) << first.remarkFile;
    EXPECT_EQ(second.info.Name, "一二三四五六七八九十");
    std::vector<std::string> list;
    ASSERT_TRUE(base.GetCategories(list));
    EXPECT_EQ(list.back(), "abc");
    // Only new comment files in Vorn_f, nothing else anywhere.
    for (const std::string& entry : Tree()) {
        if (std::find(before.begin(), before.end(), entry) != before.end()) continue;
        EXPECT_EQ(entry.rfind("Vorn_f/", 0), 0u) << entry;
        EXPECT_EQ(entry.find(".."), std::string::npos) << entry;
    }
    EXPECT_FALSE(fs::exists(home.path() + "../evil.rtf"));
}

// ---- compaction ----

TEST_F(ExchangeTest, CompactionNumbersTheCasesAfreshAndKeepsCommentNames) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    for (int i = 1; i <= 9; ++i) {
        TRecordData rec = SampleCase("人" + std::to_string(i));
        rec.className = "类" + std::to_string(i);
        rec.remarkFile = "评" + std::to_string(i);
        ASSERT_EQ(base.InsertCase(rec), i);
    }
    for (int id : {2, 3, 4, 6, 7, 8}) ASSERT_TRUE(base.DeleteCase(id));
    // A stale compaction file with a case of its own.
    {
        MRecordBase stale;
        ASSERT_EQ(stale.OpenDatabase(home.path() + "dat/Vorn_back.db", false), 0);
        TRecordData rec = SampleCase("旧文件");
        ASSERT_EQ(stale.InsertCase(rec), 1);
    }
    MemoryRichText pane;
    EXPECT_EQ(base.CompactDatabase(&pane), 3) << base.lastError;
    EXPECT_EQ(column("select id || name || remarkFile from case_data order by id"),
              (std::vector<std::string>{"1人1评1", "2人5评5", "3人9评9"}));
    EXPECT_EQ(value("select className from case_extra"), "类1 类5 类9");
    EXPECT_EQ(base.GetMaxId(), 3);
    EXPECT_EQ(PaneLines(pane), std::vector<std::string>{"整理进度：100％"});
    EXPECT_FALSE(fs::exists(home.path() + "dat/Vorn_back.db"));
    EXPECT_FALSE(fs::exists(dbPath() + ".bak"));
    TRecordData more = SampleCase();
    EXPECT_EQ(base.InsertCase(more), 4);  // the object works on the new file
}

TEST_F(ExchangeTest, FailedCompactionRenameLeavesTheOldDatabase) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    Store(base, 3, "例");
    ASSERT_TRUE(base.DeleteCase(2));
    const std::string before = Bytes(dbPath());
    exchange::SetFaultHook([](std::string_view step, int) { return step == "rename-compact"; });
    EXPECT_EQ(base.CompactDatabase(nullptr), 0);
    EXPECT_EQ(base.lastError, "无法更改文件名！");
    EXPECT_EQ(Bytes(dbPath()), before);
    EXPECT_FALSE(fs::exists(dbPath() + ".bak"));
    TRecordData rec;
    EXPECT_TRUE(base.ReadCase(3, rec));
}

// After a restore, deleting everything leaves no case anywhere: not in the
// old database a restore or a compaction kept, not in a compaction file, a
// backup of a damaged file or SQLite's files.
TEST_F(ExchangeTest, DeleteDatabaseFilesRemovesEveryDatabaseFileAndTheCommentFilesOnly) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    Store(base, 3, "旧");
    TempDir backup;
    ASSERT_TRUE(base.BackupDatabase(backup.path())) << base.lastError;
    Store(base, 2, "例");
    ASSERT_TRUE(base.RestoreDatabase(backup.path())) << base.lastError;
    EXPECT_FALSE(fs::exists(dbPath() + ".bak"));
    for (const char* name : {"Vorn.db.bak", "Vorn_back.db", "Vorn_back.db-journal", "Vorn.db-journal", "Vorn.db-wal",
                             "Vorn.db-shm", "Vorn.db.damaged", "Vorn.db.damaged1"})
        fs::copy_file(dbPath(), home.path() + "dat/" + name);
    Write(RemarkDir() + "note.txt", "x");
    Write(home.path() + "dat/bzinit.ini", "[a]\r\n");
    EXPECT_TRUE(base.DeleteDatabaseFiles()) << base.lastError;
    EXPECT_FALSE(fs::exists(dbPath()));
    for (const auto& entry : fs::directory_iterator(home.path() + "dat")) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "bzinit.ini" || name == "Vorn.db.lock" || name == "Vorn.db.lock.gate") << name;
    }
    EXPECT_EQ(Files(RemarkDir()).size(), 1u);
}

}  // namespace qorvel
