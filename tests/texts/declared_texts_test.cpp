// Every compiled-in text that the program's readers declare they read is there
// and not blank, and the string table has no faults. This binary links the
// readers' libraries whole (tests/texts/CMakeLists.txt), so each of their
// QORVEL_TEXT_USES declarations is registered here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chartdata/chart_details.h"
#include "chartdata/liu_yaomp.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace {

bool HasList(const std::string& name) {
    const auto& lists = RegisteredTextUses();
    return std::any_of(lists.begin(), lists.end(), [&](const TextUseList* l) { return l->Name() == name; });
}

TEST(DeclaredTextsTest, EveryDeclaredTextExists) {
    // The chart details and the hexagrams declare their texts in chartdata,
    // which comes in through judgement and is not linked whole: using one
    // function of each brings their declarations in.
    EXPECT_FALSE(SpiritStarsTip().empty());
    EXPECT_FALSE(hexagram::HexagramName(0, 1).empty());
    // The readers' declarations made it into this binary.
    EXPECT_TRUE(HasList("kSectionTipTexts"));
    EXPECT_TRUE(HasList("kChartDetailsTexts"));
    EXPECT_TRUE(HasList("kHexagramTexts"));
    EXPECT_EQ(CheckAllTextUses(), std::vector<std::string>{});
}

}  // namespace

}  // namespace qorvel
