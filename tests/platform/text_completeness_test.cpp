/*
 * Checks the declared-text registry. Lists made with QORVEL_TEXT_USES register themselves, and
 * CheckTextUses reports each string id, resource line range or resource section that is missing,
 * empty or unclosed. One list names texts that do not exist on purpose. The last test requires
 * every other registered list to report nothing.
 */
#include "platform/text_completeness.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/string_table.h"

namespace qorvel {
namespace {

QORVEL_TEXT_USES(kTipTexts, StringIds(901, 912));
// Ranges are inclusive: 899..901 reports 899 and 900 while 901 exists. The 60 keys [0]..[59] of an
// absent resource are reported together in one message.
QORVEL_TEXT_USES(kMissingTexts, StringIds(899, 901), ResourceLines("NO_SUCH_RESOURCE", 1, 3),
                 ResourceSections("NO_SUCH_RESOURCE", NumberedKeys(0, 59)));

TEST(TextCompletenessTest, DeclaredListsRegisterThemselves) {
  const auto& lists = RegisteredTextUses();
  auto has = [&](const TextUseList& l) { return std::find(lists.begin(), lists.end(), &l) != lists.end(); };
  EXPECT_TRUE(has(kTipTexts));
  EXPECT_TRUE(has(kMissingTexts));
  EXPECT_TRUE(CheckTextUses(kTipTexts).empty());
  EXPECT_EQ(CheckTextUses(kMissingTexts),
            (std::vector<std::string>{"kMissingTexts: string 899 is missing",
                                      "kMissingTexts: string 900 is missing",
                                      "kMissingTexts: resource NO_SUCH_RESOURCE is missing (lines 1..3)",
                                      "kMissingTexts: resource NO_SUCH_RESOURCE is missing (60 sections)"}));
}

TEST(TextCompletenessTest, FindsMissingEmptyAndUnclosedParts) {
  TextResource res("第一行\r\n\r\n第三行\r\n[1]\r\n甲\r\n[end]\r\n[2]\r\n  \r\n[end]\r\n[3]\r\n乙\r\n");
  EXPECT_EQ(CheckResourceUse(ResourceLines("R", 1, 4), res),
            (std::vector<std::string>{"R line 2 is empty or missing"}));
  EXPECT_EQ(CheckResourceUse(ResourceSections("R", NumberedKeys(1, 4)), res),
            (std::vector<std::string>{"R section [2] is empty", "R section [3] has no [end] line",
                                      "R section [4] is missing"}));
  // The rules of the reader decide whether a key line is found.
  TextResource padded("[7]  \r\ntext\r\n[end]\r\n");
  // The trailing blanks after [7] hide the key under the default rules; trimming the right side
  // finds it.
  EXPECT_EQ(CheckResourceUse(ResourceSections("R", {"[7]"}), padded).size(), 1u);
  EXPECT_TRUE(CheckResourceUse(ResourceSections("R", {"[7]"}, {SectionRules::Trim::Right}), padded).empty());
}

TEST(TextCompletenessTest, KeyMakers) {
  EXPECT_EQ(NumberedKeys(0, 2), (std::vector<std::string>{"[0]", "[1]", "[2]"}));
  // Index 60 gives 60/12 = 5 and 60%12 = 0, so [50]; index 71 gives 5 and 11, so [511].
  auto climate = MakeKeys(60, 71, [](int i) { return "[" + std::to_string(i / 12) + std::to_string(i % 12) + "]"; });
  EXPECT_EQ(climate.front(), "[50]");
  EXPECT_EQ(climate.back(), "[511]");
}

// Every text that code in this program declares it reads must be there.
// kMissingTexts above is the deliberate exception, so it is left out here.
TEST(TextCompletenessTest, EveryOtherDeclaredTextExists) {
  for (const auto* list : RegisteredTextUses()) {
    if (list == &kMissingTexts) continue;
    EXPECT_EQ(CheckTextUses(*list), std::vector<std::string>{}) << list->Name();
  }
  EXPECT_TRUE(StringTable::Instance().Faults().empty());
}

}  // namespace
}  // namespace qorvel
