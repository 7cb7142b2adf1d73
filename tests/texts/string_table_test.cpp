/*
 * Tests the string table from both sides. AddFile parses the text of one file under a label: each
 * "id<TAB>Name<TAB>text" line becomes an entry, and each bad line becomes a "label:line: message"
 * fault without stopping the file. Text and Has query the entries. The compiled-in table from
 * Instance backs LoadStr, and its ids are named by the generated text_id header.
 */
#include "texts/string_table.h"

#include <gtest/gtest.h>

#include "texts/string_ids.h"

namespace qorvel {

namespace {

TEST(StringTableTest, ParsesIdsNamesEscapesCommentsAndReportsFaults) {
    StringTable t;
    t.AddFile(
        "# comment\r\n"
        "1\tFirst\t甲子\r\n"
        "\r\n"
        "2\tSecond\t第一行\\r\\n第二行\\t\\\\\\q\n"
        "3\tThird\t\n"
        "x4\tBad\tbad\n"
        "5 no tab\n"
        "1\tAgain\tagain\n"
        "6\tSixth\ta\tb\n"
        "7\tSeventh\n"
        "8\tlowerCase\ttext\n"
        "9\tWith_Underscore\ttext\n"
        "10\t\ttext\n"
        "11\tFirst\tname again\n"
        "12\tTwelfth2\t十二",
        "0001_test");
    EXPECT_EQ(t.Text(1), "甲子");
    EXPECT_EQ(t.Text(2), "第一行\r\n第二行\t\\\\q");
    EXPECT_TRUE(t.Has(3));
    // An empty text is still an entry, so Has(3) is true even though Text(3) matches an unknown
    // id.
    EXPECT_EQ(t.Text(3), "");
    // Only the first two tabs split the line; any later tab belongs to the text.
    EXPECT_EQ(t.Text(6), "a\tb");
    EXPECT_EQ(t.Text(12), "十二");
    EXPECT_FALSE(t.Has(4));
    // An unknown id yields an empty string, like entry 3, so only Has tells the two apart.
    EXPECT_EQ(t.Text(999), "");
    // A faulty line adds nothing.
    for (int id : {7, 8, 9, 10, 11}) EXPECT_FALSE(t.Has(id)) << id;
    const std::string malformed = "expected \"id<TAB>Name<TAB>text\" with a PascalCase Name";
    EXPECT_EQ(t.Faults(), (std::vector<std::string>{
                              "0001_test:6: " + malformed,
                              "0001_test:7: " + malformed,
                              "0001_test:8: id 1 given twice",
                              "0001_test:10: " + malformed,
                              "0001_test:11: " + malformed,
                              "0001_test:12: " + malformed,
                              "0001_test:13: " + malformed,
                              "0001_test:14: name First given twice (first for id 1)",
                          }));
}

// Entries from all files share one id space and one name space. The first file wins, a clashing
// line adds nothing, and later good lines of the same file are still taken.
TEST(StringTableTest, IdsAndNamesAreUniqueAcrossFiles) {
    StringTable t;
    t.AddFile("1\tOne\t一\n", "a");
    t.AddFile("1\tUno\tuno\n2\tOne\tdos\n3\tThree\t三\n", "b");
    EXPECT_EQ(t.Text(1), "一");
    EXPECT_FALSE(t.Has(2));
    EXPECT_EQ(t.Text(3), "三");
    EXPECT_EQ(t.Faults(),
              (std::vector<std::string>{"b:1: id 1 given twice", "b:2: name One given twice (first for id 1)"}));
}

TEST(StringTableTest, CompiledInTableAnswersLoadStr) {
    EXPECT_TRUE(StringTable::Instance().Faults().empty());
    // rfind(prefix, 0) == 0 is a prefix test, so every id from 900 to 912 must begin with the tip
    // marker.
    for (int id = 900; id <= 912; ++id) EXPECT_EQ(LoadStr(id).rfind("提示：", 0), 0u) << id;
    EXPECT_EQ(LoadStr(-1), "");
    // Ids just below the range and negative ids both yield empty text.
    EXPECT_EQ(LoadStr(899), "");
}

// The generated header names the ids of the files.
TEST(StringTableTest, GeneratedNamesGiveTheIdsOfTheirLines) {
    // These constants must equal the ids written on the matching lines of the string files.
    EXPECT_EQ(text_id::TipElementBalance, 901);
    EXPECT_EQ(text_id::TipMarriage, 909);
    EXPECT_EQ(text_id::TipClosingAdvice, 912);
    EXPECT_EQ(LoadStr(text_id::TipHealth).rfind("提示：五行平衡则身体健康", 0), 0u);
}

}  // namespace

}  // namespace qorvel
