/*
 * Tests the registry of declared text uses. QORVEL_TEXT_USES and the TextUseList constructor
 * register a named list of string-id ranges, resource lines and resource sections in
 * RegisteredTextUses. CheckTextUses turns each part that is absent, empty or unclosed into a
 * message prefixed with the list's name. CheckAllTextUses does the same for every registered list.
 * A local list is registered only while it is in scope.
 */
#include "texts/text_completeness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace qorvel {

namespace {

// The range includes both ends: the list below with StringIds(898, 900) reports 898 and 899 but
// not 900.
QORVEL_TEXT_USES(kTipTexts, StringIds(901, 912));

// Compares by address, so this finds this very list, not just any list with the same name.
bool Registered(const TextUseList& l) {
    const auto& lists = RegisteredTextUses();
    return std::find(lists.begin(), lists.end(), &l) != lists.end();
}

// Matches by name, which is still possible after the list itself is gone and its address is no
// longer usable.
bool RegisteredByName(const std::string& name) {
    const auto& lists = RegisteredTextUses();
    return std::any_of(lists.begin(), lists.end(), [&](const TextUseList* l) { return l->Name() == name; });
}

TEST(TextCompletenessTest, DeclaredListsRegisterThemselves) {
    EXPECT_TRUE(Registered(kTipTexts));
    EXPECT_TRUE(CheckTextUses(kTipTexts).empty());
    // When the resource is absent, a line range gives one message for the whole range and the 60
    // keys from 0 to 59 give one message for all of them, not one per line or key.
    const std::vector<std::string> missingProblems{"kMissingTexts: string 898 is missing",
                                                   "kMissingTexts: string 899 is missing",
                                                   "kMissingTexts: resource NO_SUCH_RESOURCE is missing (lines 1..3)",
                                                   "kMissingTexts: resource NO_SUCH_RESOURCE is missing (60 sections)"};
    {
        // Deliberately incomplete; registered only while it lives, so the check of
        // every declared text (declared_texts_test.cpp) never meets it.
        TextUseList missing("kMissingTexts", {StringIds(898, 900), ResourceLines("NO_SUCH_RESOURCE", 1, 3),
                                              ResourceSections("NO_SUCH_RESOURCE", NumberedKeys(0, 59))});
        EXPECT_TRUE(Registered(missing));
        EXPECT_EQ(CheckTextUses(missing), missingProblems);
        auto all = CheckAllTextUses();
        // The whole-registry check must include this list's messages as long as the list exists.
        for (const auto& p : missingProblems) EXPECT_NE(std::find(all.begin(), all.end(), p), all.end()) << p;
    }
    // Leaving the scope removed the list, while the list declared at namespace scope stays.
    EXPECT_FALSE(RegisteredByName("kMissingTexts"));
    EXPECT_TRUE(Registered(kTipTexts));
}

TEST(TextCompletenessTest, FindsMissingEmptyAndUnclosedParts) {
    TextResource res("第一行\r\n\r\n第三行\r\n[1]\r\n甲\r\n[end]\r\n[2]\r\n  \r\n[end]\r\n[3]\r\n乙\r\n");
    EXPECT_EQ(CheckResourceUse(ResourceLines("R", 1, 4), res),
              (std::vector<std::string>{"R line 2 is empty or missing"}));
    // A blank-only section counts as empty, and the messages follow the order of the keys.
    EXPECT_EQ(CheckResourceUse(ResourceSections("R", NumberedKeys(1, 4)), res),
              (std::vector<std::string>{"R section [2] is empty", "R section [3] has no [end] line",
                                        "R section [4] is missing"}));
    // The rules of the reader decide whether a key line is found.
    TextResource padded("[7]  \r\ntext\r\n[end]\r\n");
    // With the default rules the key line "[7]  " does not match "[7]", so the section counts as
    // missing.
    EXPECT_EQ(CheckResourceUse(ResourceSections("R", {"[7]"}), padded).size(), 1u);
    EXPECT_TRUE(CheckResourceUse(ResourceSections("R", {"[7]"}, {SectionRules::Trim::Right}), padded).empty());
}

TEST(TextCompletenessTest, KeyMakers) {
    EXPECT_EQ(NumberedKeys(0, 2), (std::vector<std::string>{"[0]", "[1]", "[2]"}));
    // MakeKeys applies the function to each i from 60 to 71: 60 gives 60/12 = 5 and 60%12 = 0, so
    // "[50]"; 71 gives 5 and 11, so "[511]".
    auto climate = MakeKeys(60, 71, [](int i) { return "[" + std::to_string(i / 12) + std::to_string(i % 12) + "]"; });
    EXPECT_EQ(climate.front(), "[50]");
    EXPECT_EQ(climate.back(), "[511]");
}

}  // namespace

}  // namespace qorvel
