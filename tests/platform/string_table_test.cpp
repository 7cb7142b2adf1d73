/*
 * Checks the parser of id<TAB>text string files, the faults it collects with file name and line
 * number, and the compiled-in table behind LoadStr.
 */
#include "platform/string_table.h"

#include <gtest/gtest.h>

namespace qorvel {
namespace {

TEST(StringTableTest, ParsesIdsEscapesCommentsAndReportsFaults) {
  StringTable t;
  t.AddFile("# comment\r\n"
            "1\t甲子\r\n"
            "\r\n"
            "2\t第一行\\r\\n第二行\\t\\\\\\q\n"
            "3\t\n"
            "x4\tbad\n"
            "5 no tab\n"
            "1\tagain\n"
            "6\ta\tb",
            "0001_test");
  EXPECT_EQ(t.Text(1), "甲子");
  EXPECT_EQ(t.Text(2), "第一行\r\n第二行\t\\\\q");
  EXPECT_TRUE(t.Has(3));
  EXPECT_EQ(t.Text(3), "");
  // Only the first tab separates the id from the text; later tabs stay in the text.
  EXPECT_EQ(t.Text(6), "a\tb");
  EXPECT_FALSE(t.Has(4));
  EXPECT_EQ(t.Text(999), "");
  ASSERT_EQ(t.Faults().size(), 3u);
  EXPECT_EQ(t.Faults()[0], "0001_test:6: expected \"id<TAB>text\"");
  EXPECT_EQ(t.Faults()[1], "0001_test:7: expected \"id<TAB>text\"");
  EXPECT_EQ(t.Faults()[2], "0001_test:8: id 1 given twice");
}

TEST(StringTableTest, CompiledInTableAnswersLoadStr) {
  EXPECT_TRUE(StringTable::Instance().Faults().empty());
  // rfind with position 0 is a prefix test, so each of the ids 901 to 912 must start with 提示：.
  for (int id = 901; id <= 912; ++id) EXPECT_EQ(LoadStr(id).rfind("提示：", 0), 0u) << id;
  EXPECT_EQ(LoadStr(-1), "");
  EXPECT_EQ(LoadStr(900), "");
}

}  // namespace
}  // namespace qorvel
