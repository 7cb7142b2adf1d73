// The texts of the luck section: the 行年 stars and the string-table texts
// the section reads.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "judgement/luck_year_star.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {
namespace {

// Male ages 1 and 10 both give star 0, so the male cycle repeats every nine years. A female starts
// at star 6 at age 1 and reaches star 0 at age 6. Each text begins with 行年值 followed by the star's
// name.
TEST(LuckTexts, AgeYearStarsByAgeAndSex) {
    struct Case {
        bool male;
        int age;
        int star;
        const char* name;
    };
    const std::array<Case, 5> cases{{
        {true, 1, 0, "罗喉"},
        {true, 10, 0, "罗喉"},
        {true, 9, 8, "木星"},
        {false, 1, 6, "计都"},
        {false, 6, 0, "罗喉"},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(AgeYearStarIndex(c.male, c.age), c.star) << c.age;
        EXPECT_EQ(AgeYearStarText(c.male, c.age).rfind(std::string("行年值") + c.name, 0), 0u) << c.age;
    }
}

TEST(LuckTexts, EveryLuminaryTextBeginsWithItsStar) {
    const std::array<const char*, 9> names{"罗喉", "土星", "水星", "金星", "太阳", "火星", "计都", "太阴", "木星"};
    // For a male, ages 1 to 9 visit the nine stars in the order of names, at index age - 1.
    for (int age = 1; age <= 9; ++age) {
        const std::string text = AgeYearStarText(true, age);
        EXPECT_EQ(text.rfind(std::string("行年值") + names[static_cast<size_t>(age - 1)], 0), 0u) << age;
        EXPECT_NE(text.find("牌位"), std::string::npos) << age;
        EXPECT_NE(text.find("下降"), std::string::npos) << age;
    }
}

// Every id in each of the four closed ranges must load a non-empty string.
TEST(LuckTexts, StringTableTextsArePresent) {
    const std::array<std::array<int, 2>, 4> ranges{{{1001, 1064}, {1301, 1335}, {5301, 5312}, {5321, 5340}}};
    for (const auto& [first, last] : ranges)
        for (int id = first; id <= last; ++id) EXPECT_FALSE(LoadStr(id).empty()) << id;
}

}  // namespace
}  // namespace qorvel::judgement

namespace qorvel::judgement {
namespace {

TEST(LuckTexts, RuleAndYearSentencesArePresent) {
    const TextResource& rules = TextResource::Named("DAYUN");
    // DAYUN sections [1] to [10] must each exist and have a non-empty first line.
    for (int n = 1; n <= 10; ++n) {
        const auto s = rules.Section("[" + std::to_string(n) + "]");
        ASSERT_TRUE(s && !s->empty() && !s->front().empty()) << n;
    }
    EXPECT_EQ(rules.Section("[3]")->front(), "时柱禄逢大运之冲，没福气。");
    const TextResource& year = TextResource::Named("YUNNIAN");
    const std::array<const char*, 5> taiSui{"值太岁。", "刑太岁。", "害太岁。", "破太岁。", "冲太岁。"};
    for (int n = 1; n <= 12; ++n) {
        const auto s = year.Section("[" + std::to_string(n) + "]");
        ASSERT_TRUE(s && !s->empty() && !s->front().empty()) << n;
        // YUNNIAN sections [8] to [12] must begin with the five 太岁 sentences in this order.
        if (n >= 8) {
            EXPECT_EQ(s->front().rfind(taiSui[static_cast<size_t>(n - 8)], 0), 0u) << n;
        }
    }
    // the blade sentences are joined to what follows: they end with "，"
    for (int n : {1, 6}) {
        const std::string s = year.Section("[" + std::to_string(n) + "]")->front();
        // size() of the "，" literal gives its length in bytes, so the suffix compared is exactly
        // that character, however many bytes it takes.
        EXPECT_EQ(s.substr(s.size() - std::string("，").size()), "，") << n;
    }
}

}  // namespace
}  // namespace qorvel::judgement
