/*
 * Tests MRecordBase's SQLite store of cases and the case_values helpers it relies on. The fixture
 * opens the database with OpenDatabase, then checks the effects directly in the file through
 * value, column and sql, which also plant rows and triggers to force failures. The tests cover the
 * exact schema, the single case_extra row whose primaryId is the highest id handed out, the round
 * trip of each field with its stored text form, verbatim quotes, failing updates and deletes, the
 * transaction tying each insert to primaryId, batches between OpenDb and CloseDb, and reads of
 * rows written elsewhere.
 */
#include <filesystem>
#include <fstream>

#include "records/case_values.h"
#include "records/remark_rtf.h"
#include "records_fixture.h"

namespace qorvel {

namespace fs = std::filesystem;

namespace {

// The schema as sqlite_master stores it, so any change to the columns, their order or their types
// fails the comparison.
const char* kCaseTableSql =
    "CREATE TABLE case_data(id integer primary key,name char(20),sex integer,className char(20),"
    "dateY integer,dateNum char(30),dateStyle char(5),addrInd char(30),addrName varchar(150),"
    "addrNum char(40),remarkFile char(50),tag1 varchar(100),tag2 varchar(100),remarkText text)";
const char* kExtraTableSql = "CREATE TABLE case_extra(PlatformId,verCode,primaryId,className,baseType)";

}  // namespace

TEST_F(RecordsTest, NewDatabaseHasExactTablesAndExtraRow) {
    EXPECT_EQ(MRecordBase::DefaultDatabasePath(), dbPath());
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), true), 0) << base.lastError;  // no old case file: nothing to convert
    EXPECT_TRUE(fs::is_directory(RemarkDir()));

    // SQLite keeps the create statement as given (with its first two words upper-cased).
    EXPECT_EQ(value("select sql from sqlite_master where name='case_data'"), kCaseTableSql);
    EXPECT_EQ(value("select sql from sqlite_master where name='case_extra'"), kExtraTableSql);
    // The statement the code issues ends in a semicolon, which sqlite_master does not keep.
    EXPECT_EQ(case_values::CreateCaseTableSql(),
              "create table case_data(id integer primary key,name char(20),sex integer,className char(20),"
              "dateY integer,dateNum char(30),dateStyle char(5),addrInd char(30),addrName varchar(150),"
              "addrNum char(40),remarkFile char(50),tag1 varchar(100),tag2 varchar(100),remarkText text);");

    EXPECT_EQ(value("select count(*) from case_extra"), "1");
    // typeof shows that the numbers are stored as integers, not text.
    EXPECT_EQ(value("select PlatformId || '|' || typeof(PlatformId) || '|' || verCode || '|' || typeof(verCode)"
                    " || '|' || primaryId || '|' || typeof(primaryId) || '|' || baseType from case_extra"),
              "0|integer|1000|integer|0|integer|birthData");
    // The default categories, joined by single spaces into one text value.
    EXPECT_EQ(value("select className from case_extra"),
              "家人 亲戚朋友 富商巨贾 政界名人 社会名流 影视明星 命理学者 IT名人 宗教人士 历史人物 军事家 "
              "文学家 科学家 刑事犯罪 临时保存");
    EXPECT_TRUE(base.TableExists("case_data"));
    EXPECT_FALSE(base.TableExists("case_other"));
    EXPECT_TRUE(base.CheckBaseType("birthData"));
    EXPECT_FALSE(base.CheckBaseType("birthdata"));

    TRecordData rec = SampleCase();
    EXPECT_EQ(base.InsertCase(rec), 1);
    EXPECT_EQ(rec.id, 1);
    EXPECT_EQ(base.GetMaxId(), 1);
    // InsertCase raises primaryId in case_extra to the new id.
    EXPECT_EQ(value("select primaryId from case_extra"), "1");
}

TEST_F(RecordsTest, ChineseCaseRoundTripsWithStoredEncodings) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData rec = SampleCase();
    // Two extra places, with the rest marked -1 as none.
    rec.addrExtra = {7, 12, -1, -1, -1};
    ASSERT_EQ(base.InsertCase(rec), 1);

    TRecordData back;
    ASSERT_TRUE(base.ReadCase(1, back));
    EXPECT_EQ(back, rec);

    // The stored values, column by column, with their storage classes.
    EXPECT_EQ(value("select quote(id)||'|'||quote(name)||'|'||quote(sex)||'|'||quote(className)||'|'||"
                    "quote(dateY)||'|'||quote(dateNum)||'|'||quote(dateStyle)||'|'||quote(addrInd)||'|'||"
                    "quote(addrName)||'|'||quote(addrNum)||'|'||quote(remarkFile)||'|'||quote(tag1)||'|'||"
                    "quote(tag2) from case_data"),
              "1|'张三丰'|1|'家人'|1990|'4 5 8 30'|'1 0'|'1 2 7 12'|'北京市海淀区中关村'|"
              "'116.400002 39.900002 8'|'张三丰_199004050830'|' '|' '");
    // Texts are UTF-8 bytes.
    EXPECT_EQ(value("select hex(name) from case_data"), "E5BCA0E4B889E4B8B0");
    EXPECT_EQ(value("select remarkText from case_data"), rec.remarkText);
}

TEST_F(RecordsTest, QuotesSemicolonsAndCommentMarksAreStoredVerbatim) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData rec = SampleCase();
    rec.info.Name = "O'Neil;--";
    rec.info.Place = "x'); drop table case_data; --";
    rec.className = "a'b";
    rec.remarkText = "'; delete from case_data where '1'='1";
    ASSERT_EQ(base.InsertCase(rec), 1);
    TRecordData second = SampleCase();
    ASSERT_EQ(base.InsertCase(second), 2);

    TRecordData back;
    ASSERT_TRUE(base.ReadCase(1, back));
    EXPECT_EQ(back.info.Name, "O'Neil;--");
    EXPECT_EQ(back.info.Place, rec.info.Place);
    EXPECT_EQ(back.className, "a'b");
    EXPECT_EQ(back.remarkText, rec.remarkText);
    EXPECT_EQ(value("select name from case_data where id=1"), "O'Neil;--");

    rec.info.Name = "x' where 1=1; --";
    ASSERT_TRUE(base.UpdateCase(1, rec));
    // The update touched row 1 alone: the count stays 2 and the second row keeps its name.
    EXPECT_EQ(value("select count(*) from case_data"), "2");
    EXPECT_EQ(column("select name from case_data order by id"),
              (std::vector<std::string>{"x' where 1=1; --", "张三丰"}));

    ASSERT_TRUE(base.SetCategories({"甲'乙", "--;"}));
    std::vector<std::string> cats;
    ASSERT_TRUE(base.GetCategories(cats));
    EXPECT_EQ(cats, (std::vector<std::string>{"甲'乙", "--;"}));
    // A name with quotes is looked up as it stands, so no table matches.
    EXPECT_FALSE(base.TableExists("x' or '1'='1"));
}

TEST_F(RecordsTest, UpdateAndDeleteOfMissingRowFail) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData rec = SampleCase();
    ASSERT_EQ(base.InsertCase(rec), 1);

    EXPECT_FALSE(base.UpdateCase(5, rec));
    EXPECT_EQ(base.lastError, "无法修改案例！");
    EXPECT_FALSE(base.DeleteCase(5));
    EXPECT_EQ(base.lastError, "无法删除案例！");

    rec.info.Name = "李四";
    ASSERT_TRUE(base.UpdateCase(1, rec));
    ASSERT_TRUE(base.DeleteCase(1));
    base.lastError = "unchanged";
    TRecordData back;
    EXPECT_FALSE(base.ReadCase(1, back));
    // A missing row makes ReadCase return false without setting lastError, unlike update and
    // delete.
    EXPECT_EQ(base.lastError, "unchanged");
    EXPECT_FALSE(base.DeleteCase(1));

    // The high-water mark is never lowered.
    TRecordData next = SampleCase();
    // Id 1 is gone, but primaryId is still 1, so the new case gets 2.
    EXPECT_EQ(base.InsertCase(next), 2);
}

TEST_F(RecordsTest, InsertAndItsIdUpdateAreOneTransaction) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    // The trigger refuses the primaryId update that follows each insert.
    sql("create trigger no_id before update on case_extra begin select raise(abort, 'refused'); end;");

    TRecordData rec = SampleCase();
    EXPECT_EQ(base.InsertCase(rec), -1);
    EXPECT_EQ(base.lastError, "无法更新主键id！");
    // The case row is rolled back together with the refused id update.
    EXPECT_EQ(value("select count(*) from case_data"), "0");
    EXPECT_EQ(base.GetMaxId(), 0);

    // Inside a batch the failed insert is undone too, and the batch goes on.
    ASSERT_EQ(base.OpenDb(), SQLITE_OK);
    // Inside a batch the same failure leaves no row, and CloseDb still succeeds.
    EXPECT_EQ(base.InsertCaseInOpenDb(rec), -1);
    ASSERT_TRUE(base.CloseDb());
    sql("drop trigger no_id;");
    EXPECT_EQ(value("select count(*) from case_data"), "0");
    // primaryId was never raised, so id 1 is handed out again.
    EXPECT_EQ(base.InsertCase(rec), 1);
}

TEST_F(RecordsTest, BatchIsOneTransaction) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    ASSERT_EQ(base.OpenDb(), SQLITE_OK);
    for (int i = 0; i < 3; ++i) {
        TRecordData rec = SampleCase();
        EXPECT_EQ(base.InsertCaseInOpenDb(rec), i + 1);
    }
    TRecordData back;
    // Rows inserted in the batch can be read before CloseDb.
    EXPECT_TRUE(base.ReadCaseInOpenDb(3, back));
    // CloseDb(false) discards the batch, taking the three rows and the primaryId raises with it.
    EXPECT_TRUE(base.CloseDb(false));  // dropped
    EXPECT_EQ(value("select count(*) from case_data"), "0");
    EXPECT_EQ(value("select primaryId from case_extra"), "0");

    MRecordBase fresh;
    ASSERT_EQ(fresh.OpenDatabase(dbPath(), false), 0);
    ASSERT_EQ(fresh.OpenDb(), SQLITE_OK);
    TRecordData rec = SampleCase();
    EXPECT_EQ(fresh.InsertCaseInOpenDb(rec), 1);
    EXPECT_TRUE(fresh.UpdateCaseInOpenDb(1, rec));
    // Update and delete of an id the batch never made fail without ending the batch.
    EXPECT_FALSE(fresh.UpdateCaseInOpenDb(2, rec));
    EXPECT_FALSE(fresh.DeleteCaseInOpenDb(2));
    EXPECT_TRUE(fresh.CloseDb());
    EXPECT_EQ(value("select count(*) from case_data"), "1");
}

TEST_F(RecordsTest, FailedBatchOpenStopsTheBatchWithAnError) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    // The file is removed behind the open base, so OpenDb has nothing to open.
    fs::remove(dbPath());

    EXPECT_NE(base.OpenDb(), SQLITE_OK);
    EXPECT_EQ(base.lastError, "无法创建或者打开数据库！");
    EXPECT_FALSE(base.InBatch());
    TRecordData rec = SampleCase();
    base.lastError.clear();
    // Calls made after the failed open fail too, and the insert sets the open error again.
    EXPECT_EQ(base.InsertCaseInOpenDb(rec), -1);
    EXPECT_EQ(base.lastError, "无法创建或者打开数据库！");
    EXPECT_FALSE(base.ReadCaseInOpenDb(1, rec));
    EXPECT_FALSE(base.UpdateCaseInOpenDb(1, rec));
    EXPECT_FALSE(base.DeleteCaseInOpenDb(1));
    EXPECT_FALSE(base.CloseDb());
    EXPECT_FALSE(fs::exists(dbPath()));  // a batch never makes an empty file
}

TEST_F(RecordsTest, OpeningFailsOrRepairsMissingTables) {
    MRecordBase nowhere;
    // A directory that does not exist cannot hold the file, so opening fails.
    EXPECT_EQ(nowhere.OpenDatabase(home.path() + "no/such/dir/Vorn.db", false), -1);
    EXPECT_EQ(nowhere.lastError, "无法创建或者打开数据库！");

    sql("create table other(x);");  // an existing file without our tables
    MRecordBase base;
    // An existing file without the case tables gets them added, with primaryId 0.
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0) << base.lastError;
    EXPECT_EQ(value("select primaryId from case_extra"), "0");

    // A primaryId that is not a number makes the open fail.
    sql("update case_extra set primaryId='abc';");
    MRecordBase bad;
    EXPECT_EQ(bad.OpenDatabase(dbPath(), false), -1);
    EXPECT_EQ(bad.lastError, "无法读取额外表的主键id！");
    sql("delete from case_extra;");
    // With no case_extra row, ReadPrimaryId also returns -1.
    EXPECT_EQ(bad.ReadPrimaryId(), -1);
    EXPECT_EQ(bad.lastError, "无法读取额外表的主键id！");
}

TEST_F(RecordsTest, ExtraPlacesAreListedUpToTheFirstNone) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    TRecordData none = SampleCase();
    TRecordData two = SampleCase();
    two.addrExtra = {3, 4, -1, 9, 9};
    ASSERT_EQ(base.InsertCase(none), 1);
    ASSERT_EQ(base.InsertCase(two), 2);
    // The list stops at the first -1, so {3, 4, -1, 9, 9} is stored as 1 2 3 4 after province 1
    // and city 2.
    EXPECT_EQ(column("select addrInd from case_data order by id"), (std::vector<std::string>{"1 2", "1 2 3 4"}));
    TRecordData back;
    ASSERT_TRUE(base.ReadCase(2, back));
    EXPECT_EQ(back.addrExtra, (std::array<int32_t, 5>{3, 4, -1, -1, -1}));
}

// Rows made elsewhere: empty, NULL, non-numeric and oversized values read back
// by the fixed defaults and within the field limits.
TEST_F(RecordsTest, ForeignRowsReadBackByTheDefaults) {
    MRecordBase base;
    ASSERT_EQ(base.OpenDatabase(dbPath(), false), 0);
    // Each value is read item by item. In row 3, dateNum a 5 b 7 9 gives month 1, day 5, hour 1
    // and minute 7: the bad items take their defaults and the fifth item is ignored. addrNum e
    // 31.5 8 keeps only the latitude.
    sql("insert into case_data values (1, '', '', '', '', '', '', '', '', '', '', ' ', ' ', '');"
        "insert into case_data values (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);"
        "insert into case_data values (3, '一二三四五六七八九十一二', 'x', 'c', 'y', 'a 5 b 7 9', 'x 0', "
        "'3', '地', 'e 31.5 8', 'f', ' ', ' ', 'r');"
        "insert into case_data values (4, 'n', 2, 'c', -100, '12 31 23 59', '1  1', '34 0 1 2 3 4 5 6', "
        "'p', '-73.5 -40.25 8', 'f', ' ', ' ', 'r');"
        "insert into case_data values (5, 'n', 1, 'c', 99999, '1 1 1 1', '0 1', 'a b x', 'p', '1e400 2', 'f', ' ', ' ', 'r');");

    struct Expect {
        int id;
        std::string name;
        int male;
        std::string category;
        TShortDate date;
        int lunar, leap, province, city;
        std::array<int32_t, 5> extra;
        float lon, lat;
        std::string remarkFile, remarkText;
    };
    const std::array<int32_t, 5> none{-1, -1, -1, -1, -1};
    // Empty and NULL give the same defaults: the category 临时保存, a blank comment file name and the
    // default comment prompt. Row 3's 12-character name is cut to 10, since 10 GBK characters take
    // 20 of the 21 bytes. Row 4 keeps the first five extra places and drops the sixth. In row 5,
    // year 99999 and longitude 1e400 fall back to 1900 and 120.
    const Expect cases[] = {
        {1, "", 1, "临时保存", {1900, 1, 1, 1, 1}, 0, 0, 0, 0, none, 120.0f, 30.0f, " ", "输入自己的评语："},
        {2, "", 1, "临时保存", {1900, 1, 1, 1, 1}, 0, 0, 0, 0, none, 120.0f, 30.0f, " ", "输入自己的评语："},
        {3, "一二三四五六七八九十", 1, "c", {1900, 1, 5, 1, 7}, 1, 0, 3, 0, none, 120.0f, 31.5f, "f", "r"},
        {4, "n", 0, "c", {-100, 12, 31, 23, 59}, 1, 1, 34, 0, {1, 2, 3, 4, 5}, -73.5f, -40.25f, "f", "r"},
        {5, "n", 1, "c", {1900, 1, 1, 1, 1}, 0, 1, 0, 0, {-1, -1, -1, -1, -1}, 120.0f, 2.0f, "f", "r"},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(e.id);
        TRecordData r;
        ASSERT_TRUE(base.ReadCase(e.id, r));
        EXPECT_EQ(r.id, e.id);
        EXPECT_EQ(r.info.Name, e.name);
        EXPECT_EQ(r.info.IsMale, e.male);
        EXPECT_EQ(r.className, e.category);
        EXPECT_EQ(r.info.Date, e.date);
        EXPECT_EQ(r.info.IsLunar, e.lunar);
        EXPECT_EQ(r.info.IsLeap, e.leap);
        EXPECT_EQ(r.info.Province, e.province);
        EXPECT_EQ(r.info.City, e.city);
        EXPECT_EQ(r.addrExtra, e.extra);
        EXPECT_EQ(r.info.Longitude, e.lon);
        EXPECT_EQ(r.info.Latitude, e.lat);
        EXPECT_EQ(r.remarkFile, e.remarkFile);
        EXPECT_EQ(r.remarkText, e.remarkText);
    }

    // A name beyond its 21 GBK bytes and a place beyond 303 are cut.
    sql("insert into case_data (id, name, addrName) values (6, '" + std::string(30, 'a') + "', '" +
        std::string(400, 'b') + "');");
    TRecordData r;
    ASSERT_TRUE(base.ReadCase(6, r));
    // ASCII letters take one byte each, so exactly 21 and 303 remain.
    EXPECT_EQ(r.info.Name, std::string(21, 'a'));
    EXPECT_EQ(r.info.Place, std::string(303, 'b'));
}

// Text from another file loses the characters that would show as boxes or
// turn a row round: C0 and C1 controls and DEL everywhere (the comment keeps
// tab and line breaks), the direction marks in one-line fields only; the
// characters beside those ranges stay.
TEST(TextFromOutside, RemovesControlsAndDirectionMarks) {
    struct Case {
        const char* name;
        std::string text;
        std::string oneLine;  // as a name, category or place
        std::string comment;  // as a comment text
    };
    // The direction marks checked are U+202A to U+202E and U+2066 to U+2069; U+00A0, U+2029,
    // U+202F and U+206A lie just outside them. The last input is not valid UTF-8 and comes out as
    // the UTF-8 李四, so such bytes are converted from GBK and the control is dropped.
    const std::vector<Case> cases = {
        {"plain", "张三 1990", "张三 1990", "张三 1990"},
        {"C0 and DEL", "张\x01三\x1f\x7f", "张三", "张三"},
        {"tab and line breaks", "甲\t乙\r\n丙", "甲乙丙", "甲\t乙\r\n丙"},
        {"C1 next line and the last C1", "张\u0085三\u009f", "张三", "张三"},
        {"C1 written as bytes", "\xc2\x80李四", "李四", "李四"},
        {"right-to-left override", "王五\u202e1990-5-6", "王五1990-5-6", "王五\u202e1990-5-6"},
        {"embeddings and pop", "\u202a甲\u202b乙\u202c丙\u202d", "甲乙丙", "\u202a甲\u202b乙\u202c丙\u202d"},
        {"isolates", "\u2066甲\u2067乙\u2068丙\u2069", "甲乙丙", "\u2066甲\u2067乙\u2068丙\u2069"},
        {"neighbours stay", "\u00a0\u2029\u202f\u206a", "\u00a0\u2029\u202f\u206a", "\u00a0\u2029\u202f\u206a"},
        {"GBK bytes with a control", "\xc0\xee\x01\xcb\xc4", "李四", "李四"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string oneLine = c.text, comment = c.text;
        case_values::TextFromOutside(oneLine, true);
        case_values::TextFromOutside(comment, false);
        EXPECT_EQ(oneLine, c.oneLine);
        EXPECT_EQ(comment, c.comment);
    }
}

// Splits at each single space. In a double space the second space starts the next item, a leading
// space stays in the first item, and a trailing space adds no empty item: "a  b" gives "a" and "
// b".
TEST(SplitFields, FollowsTheSeparatorRule) {
    struct Case {
        std::string text;
        std::vector<std::string> items;
    };
    const Case cases[] = {
        {"1 2 3", {"1", "2", "3"}},
        {"a  b", {"a", " b"}},
        {" a b", {" a b"}},
        {"a ", {"a"}},
        {"", {}},
        {"家人 亲戚朋友", {"家人", "亲戚朋友"}},
    };
    for (const Case& c : cases) EXPECT_EQ(case_values::SplitFields(c.text), c.items) << c.text;
}

TEST(CaseName, Cleaning) {
    struct Case {
        std::string in;
        int max;
        std::string out;
        bool changed;
    };
    const Case cases[] = {
        {"张'三 丰", 10, "张三丰", true},
        {"", 10, "甲", true},
        {"\"*<>?\\/|:' ", 10, "甲", true},
        {"///", 10, "甲", true},
        {"一二三四五六七八九十甲乙", 10, "一二三四五六七八九十", true},
        {"一二三四五六七八九十甲乙", 0, "一二三四五六七八九十甲乙", false},
        {"Smith", 10, "Smith", false},
        {"王:五", 10, "王五", true},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(MRecordBase::SanitizeCaseName(s, c.max), c.changed) << c.in;
        EXPECT_EQ(s, c.out) << c.in;
    }
}

}  // namespace qorvel
