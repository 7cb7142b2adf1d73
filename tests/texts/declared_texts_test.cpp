// Every compiled-in text that the program's readers declare they read is there
// and not blank, and the string table has no faults. This binary links the
// readers' libraries whole (tests/texts/CMakeLists.txt), so each of their
// QORVEL_TEXT_USES declarations is registered here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "texts/text_completeness.h"

namespace qorvel {

namespace {

bool HasList(const std::string& name) {
    const auto& lists = RegisteredTextUses();
    return std::any_of(lists.begin(), lists.end(), [&](const TextUseList* l) { return l->Name() == name; });
}

TEST(DeclaredTextsTest, EveryDeclaredTextExists) {
    // The readers' declarations made it into this binary.
    EXPECT_TRUE(HasList("kSectionTipTexts"));
    EXPECT_EQ(CheckAllTextUses(), std::vector<std::string>{});
}

}  // namespace

}  // namespace qorvel
