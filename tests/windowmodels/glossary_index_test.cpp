// The glossary search: terms split at "-", exact matches before partial ones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "platform/ini_file.h"
#include "windowmodels/glossary_index.h"

namespace qorvel {
namespace {

TEST(GlossaryTerms, EveryTextBeforeADashIsATerm) {
    struct Case {
        const char* key;
        std::vector<std::string> terms;
    } cases[] = {
        {"七杀-偏官-", {"七杀", "偏官"}},
        {"七杀-偏官", {"七杀"}},  // no final "-": the last text is no term
        {"驿马", {"驿马"}},       // no "-": the whole key
        {"-驿马-", {"-驿马-"}},   // a key beginning with "-" is one term too
        {"", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(GlossaryTerms(c.key), c.terms) << c.key;
}

class GlossaryIndexTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Item 2 is missing; item 4 lies past total.
        const std::vector<std::pair<std::string, std::string>> keys = {
            {"item0", "天乙贵人-贵人-"}, {"item1", "贵人-"}, {"item3", "羊刃-阳刃"},
            {"item5", "Abc-"},           {"item4", "不计-"}, {"item6", "华盖"},
        };
        for (const auto& [section, key] : keys) ASSERT_TRUE(ini.WriteString(section, "key", key));
        ASSERT_TRUE(ini.WriteInteger("head", "total", 7));
        ini.EraseSection("item4");
        ASSERT_TRUE(ini.WriteString("item4", "explain", "无名"));
    }
    std::vector<int32_t> Find(const std::string& text) {
        std::vector<int32_t> items{99};
        const int found = LoadGlossaryIndex(ini, text, items);
        EXPECT_EQ(found, static_cast<int>(items.size())) << text;
        return items;
    }
    TempDir dir;
    IniFile ini{dir.path() + "explain.ini"};
};

TEST_F(GlossaryIndexTest, ExactTermsComeFirstThenPartialOnesEachInFileOrder) {
    struct Case {
        const char* text;
        std::vector<int32_t> items;
    } cases[] = {
        // Item 0 holds 贵人 as its second term but its first term already contains it.
        {"贵人", {1, 0}}, {"天乙", {0}}, {"羊刃", {3}},  // the term before the last dash
        {"阳刃", {}},                                    // after the last dash: no term
        {"华盖", {6}},                                   // a key without any dash is found by its whole text
        {"abc", {}},                                     // letter case counts
        {"Abc", {5}},     {"不计", {}},                  // a section without a key has no terms
        {"无此名词", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Find(c.text), c.items) << c.text;
}

TEST(GlossaryIndex, AMissingOrDamagedFileFindsNothing) {
    TempDir dir;
    const IniFile missing(dir.path() + "none.ini", false);
    std::vector<int32_t> items{1, 2};
    EXPECT_EQ(LoadGlossaryIndex(missing, "甲", items), 0);
    EXPECT_TRUE(items.empty());
    IniFile damaged(dir.path() + "bad.ini");
    ASSERT_TRUE(damaged.WriteString("head", "total", "many"));
    ASSERT_TRUE(damaged.WriteString("item0", "key", "甲-"));
    EXPECT_EQ(LoadGlossaryIndex(damaged, "甲", items), 0);
    ASSERT_TRUE(damaged.WriteInteger("head", "total", -3));
    EXPECT_EQ(LoadGlossaryIndex(damaged, "甲", items), 0);
}

}  // namespace
}  // namespace qorvel
