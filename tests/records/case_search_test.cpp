// The searches of the stored cases on a database of a dozen cases.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "records/case_search_criteria.h"
#include "records/records_fixture.h"
#include "records/remark_rtf.h"

namespace qorvel {

namespace {

// One case to store. comment is the text written to its comment file: null writes none, and an
// empty string writes an empty file. remark is the comment text kept in the record itself.
struct Stored {
    const char* name;
    bool male;
    TShortDate date;
    const char* category;
    const char* place;
    const char* comment;  // written as the comment file; null for none
    const char* remark;   // the stored comment text
};

// Ids 1 to 12 in this order.
const Stored kCases[] = {
    {"张三", true, {1980, 3, 4, 10, 0}, "家人", "北京", "性格开朗", ""},
    {"小张", false, {1990, 5, 6, 23, 30}, "朋友", "上海", nullptr, "秘密"},
    {"ABC", true, {1975, 7, 8, 1, 0}, "同事", "广州", "", ""},
    {"张三明", true, {1990, 1, 1, 0, 40}, "家人", "天津", "", ""},
    {"中国", true, {2000, 2, 2, 12, 0}, "名人", "南京", "", ""},
    {"乀乀", false, {1985, 4, 4, 14, 0}, "朋友", "重庆", "", ""},
    {"李四", true, {-100, 6, 6, 16, 0}, "古人", "长安", "", ""},
    {"王五", false, {1980, 8, 8, 22, 0}, "朋友", "成都", "秘密花园", ""},
    {"赵六", true, {1970, 9, 9, 8, 0}, "同事", "西安", "", ""},
    {"张伟", true, {1965, 10, 10, 6, 0}, "三班", "武汉", "", ""},
    {"孙七", false, {1990, 11, 11, 0, 59}, "朋友", "杭州", "", ""},
    {"周八", true, {1970, 12, 12, 4, 0}, "同事", "苏州", nullptr, "秘密"},
};

}  // namespace

class CaseSearchTest : public RecordsTest {
protected:
    void SetUp() override {
        RecordsTest::SetUp();
        ASSERT_EQ(db.OpenDatabase(dbPath(), false), 0) << db.lastError;
        int n = 0;
        for (const Stored& c : kCases) {
            TRecordData rec;
            rec.info.Name = c.name;
            rec.info.IsMale = c.male;
            rec.info.Date = c.date;
            rec.info.Place = c.place;
            rec.className = c.category;
            rec.remarkText = c.remark;
            // Comment files are named case1..case12 after the id each case should get, so
            // InsertCase must return ids 1 to 12 in order.
            rec.remarkFile = "case" + std::to_string(++n);
            if (c.comment) {
                ASSERT_TRUE(WriteRemarkFile(db.RemarkFilePath(rec.remarkFile), c.comment));
            }
            ASSERT_EQ(db.InsertCase(rec), n) << db.lastError;
        }
        // Case 12's comment file cannot be read: a folder stands in its place.
        std::filesystem::create_directories(db.RemarkFilePath("case12"));
    }

    // The database file's bytes, compared before and after the searches to show that none of them
    // writes.
    std::string DbBytes() const {
        std::ifstream in(dbPath(), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }

    MRecordBase db;
};

TEST_F(CaseSearchTest, SearchesFindTheirCasesAndChangeNothing) {
    // Mode 1 matches a name that holds the text; mode 2 matches only the whole name, as the rows
    // below show.
    auto nameIs = [](uint8_t mode, const char* name) {
        CaseSearchCriteria c;
        c.nameMode = mode;
        c.name = name;
        return c;
    };
    CaseSearchCriteria keyword;
    keyword.keywordOn = 1;
    keyword.keyword = "秘密";
    CaseSearchCriteria y1980;
    y1980.yearOn = 1;
    y1980.yearFrom = y1980.yearTo = 1980;
    CaseSearchCriteria bc;
    bc.yearOn = 1;
    bc.yearFrom = -150;
    bc.yearTo = -50;
    // Category 朋友 covers cases 2, 6, 8 and 11, all of them women. Only 6 (1985) and 8 (1980) fall
    // in 1980..1989.
    CaseSearchCriteria familyWomen;
    familyWomen.classMode = 2;
    familyWomen.className = "朋友";
    familyWomen.sexOn = 1;
    familyWomen.sex = 0;
    familyWomen.yearOn = 1;
    familyWomen.yearFrom = 1980;
    familyWomen.yearTo = 1989;

    const struct {
        const char* what;
        CaseSearchCriteria criteria;
        std::vector<int> found;
    } exact[] = {
        {"name holds 张", nameIs(1, "张"), {1, 2, 4, 10}},
        {"name is 张三", nameIs(2, "张三"), {1}},
        {"name is abc, any ASCII case", nameIs(2, "abc"), {3}},
        // 中国 is D6D0 B9FA in GBK, which holds D0B9 (泄) across its characters.
        {"泄 is not inside 中国", nameIs(1, "泄"), {}},
        // 乀 is 81 54 in GBK, whose trail byte is the letter T.
        {"T is not inside 乀", nameIs(1, "T"), {}},
        {"the comment file, not the stored text", keyword, {8}},
        {"year 1980", y1980, {1, 8}},
        {"year -150 to -50", bc, {7}},
        {"category, sex and years together", familyWomen, {6, 8}},
        {"no test finds every case", CaseSearchCriteria{}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    const std::string before = DbBytes();
    for (const auto& row : exact) {
        // ids starts with a stray 99 to show that the search replaces the list's contents.
        std::vector<int> ids{99};
        ASSERT_TRUE(db.SearchCases(row.criteria, ids)) << db.lastError;
        EXPECT_EQ(ids, row.found) << row.what;
    }

    // Each keyword must hit a different cell of the case. For 张 and 男, case 2 (小张) fails on its
    // sex, and 家人 given twice finds nothing because no case holds it in two cells. The hours
    // 23:30, 0:40 and 0:59 all read 子时. Comment file text is searched too, which is how 花园 finds
    // case 8.
    const struct {
        std::vector<std::string> keywords;
        std::vector<int> found;
    } fuzzy[] = {
        {{"张", "男"}, {1, 4, 10}},
        // The name 张三 is the only cell of cases 1 and 4 that holds either.
        {{"张", "三"}, {10}},
        {{"子时"}, {2, 4, 11}},
        {{"1990"}, {2, 4, 11}},
        {{"花园", "王"}, {8}},
        {{"秘密"}, {8}},
        {{"家人", "家人"}, {}},
    };
    for (const auto& row : fuzzy) {
        std::vector<int> ids{99};
        ASSERT_TRUE(db.FuzzySearchCases(row.keywords, ids)) << db.lastError;
        EXPECT_EQ(ids, row.found) << ::testing::PrintToString(row.keywords);
    }
    EXPECT_EQ(DbBytes(), before);
    // The folder standing in for case 12's comment file is still there after all the searches.
    EXPECT_TRUE(std::filesystem::is_directory(db.RemarkFilePath("case12")));
}

TEST_F(CaseSearchTest, CellsOfACase) {
    TRecordData rec;
    ASSERT_TRUE(db.ReadCase(2, rec));
    std::vector<std::string> cells{"old"};
    // The list's contents are replaced by eight cells: name, sex, place, category, then year,
    // month, day and the hour as 子时.
    MRecordBase::FillCaseCells(rec, cells);
    EXPECT_EQ(cells, (std::vector<std::string>{"小张", "女", "上海", "朋友", "1990年", "5月", "6日", "子时"}));
    // Case 2 has no comment file, so its comment text is empty even though the record holds 秘密.
    EXPECT_EQ(db.CommentFileText(rec), "");
    ASSERT_TRUE(db.ReadCase(8, rec));
    EXPECT_EQ(db.CommentFileText(rec), "秘密花园");
}

TEST(CaseSearchTexts, KeywordsHitLinesAndTreeNames) {
    std::vector<std::string> keywords{"old"};
    // Only spaces split keywords, so the tab stays inside 1990\t年; an all-blank string leaves the
    // list empty.
    SplitKeywords("  张   男 1990\t年 ", keywords);
    EXPECT_EQ(keywords, (std::vector<std::string>{"张", "男", "1990\t年"}));
    SplitKeywords("   ", keywords);
    EXPECT_TRUE(keywords.empty());

    TRecordData rec;
    rec.info.Name = "李四";
    rec.info.Date = {0, 6, 7, 8, 5};
    rec.className = "古人";
    // Year 0 is shown as -1, and two spaces separate the moment from the category.
    EXPECT_EQ(CaseHitLine(rec), "李四 -1-6-7 8:5  古人");

    const struct {
        const char* caption;
        const char* answer;
        bool match;
    } names[] = {
        {"张三明 1990-1-1", "张三", true},  // one character more
        {"张三明明", "张三", false},        // two more
        {"张三", "张三", true},
        {"小张三 男", "张三", true},
        {"张 三", "张三", false},  // the name ends at the first blank
        {"张三a", "张三", true},
        {"张三ab", "张三", true},
        {"张三abc", "张三", false},
        {"中国", "泄", false},
    };
    // The caption's name runs up to the first blank. It matches when it holds the answer with at
    // most one more Chinese character or two more ASCII letters, as the rows show.
    for (const auto& n : names) EXPECT_EQ(CaseNodeNameMatches(n.caption, n.answer), n.match) << n.caption;
}

}  // namespace qorvel
