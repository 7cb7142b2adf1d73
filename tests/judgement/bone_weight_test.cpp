#include "judgement/bone_weight.h"

#include <gtest/gtest.h>

#include "common/context_fixture.h"
#include "platform/memory_rich_text.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

using judgement::BonePart;
using judgement::BonePartWeight;

// A chart context for the bone weight: the three pillars it reads, the lunar
// month and day, the month rule and the sex.
struct BoneChart : ContextFixture {
    BoneChart(const char* year, const char* month, const char* hour, int lunarMonth, int lunarDay, int zhong = 0,
              bool male = true)
        : ContextFixture(P(year), P(month), P("甲子"), P(hour), male) {
        Facts.LunarDate = {1990, static_cast<int16_t>(lunarMonth), static_cast<int16_t>(lunarDay), 12, 0};
        Settings.zhong = static_cast<uint8_t>(zhong);
    }
};

TEST(BoneWeight, TheTableHoldsItsFourBlocks) {
    EXPECT_EQ(BonePartWeight(BonePart::Year, 1), 12);   // 甲子
    EXPECT_EQ(BonePartWeight(BonePart::Year, 16), 19);  // 己卯
    EXPECT_EQ(BonePartWeight(BonePart::Year, 60), 7);   // 癸亥
    EXPECT_EQ(BonePartWeight(BonePart::Month, 1), 6);
    EXPECT_EQ(BonePartWeight(BonePart::Month, 12), 5);
    EXPECT_EQ(BonePartWeight(BonePart::Day, 1), 5);
    EXPECT_EQ(BonePartWeight(BonePart::Day, 30), 6);
    EXPECT_EQ(BonePartWeight(BonePart::Hour, 1), 16);
    EXPECT_EQ(BonePartWeight(BonePart::Hour, 12), 6);
    int sum = 0;
    for (uint8_t w : judgement::BoneWeightTable) sum += w;
    EXPECT_EQ(sum, 581 + 125 + 344 + 111);  // the year, month, day and hour blocks
}

TEST(BoneWeight, EveryCombinationWeighsBetweenTwoAndSevenLiang) {
    int lightest = 1000, heaviest = 0;
    for (int y = 1; y <= 60; ++y)
        for (int m = 1; m <= 12; ++m)
            for (int d = 1; d <= 30; ++d)
                for (int h = 1; h <= 12; ++h) {
                    const int w = BonePartWeight(BonePart::Year, y) + BonePartWeight(BonePart::Month, m) +
                                  BonePartWeight(BonePart::Day, d) + BonePartWeight(BonePart::Hour, h);
                    lightest = std::min(lightest, w);
                    heaviest = std::max(heaviest, w);
                }
    EXPECT_EQ(lightest, 21);
    EXPECT_EQ(heaviest, 71);
}

TEST(BoneWeight, Keys) {
    struct Case {
        BoneChart chart;
        std::array<int, 4> keys;
    };
    const Case cases[] = {
        {BoneChart("甲子", "戊辰", "甲子", 3, 3), {1, 3, 3, 1}},
        {BoneChart("癸亥", "丙寅", "甲子", 1, 1), {60, 1, 1, 1}},    // 癸亥 is the 60th year
        {BoneChart("甲子", "丙子", "甲子", 6, 1), {1, 11, 1, 1}},    // by the solar terms 子 is month 11
        {BoneChart("甲子", "丁丑", "甲子", 3, 1), {1, 12, 1, 1}},    // and 丑 month 12, whatever the lunar month
        {BoneChart("甲子", "乙亥", "甲子", 6, 1), {1, 10, 1, 1}},    // 亥 month 10
        {BoneChart("甲子", "丁丑", "甲子", 4, 9, 1), {1, 4, 9, 1}},  // by the lunar month (a leap 4th month too)
        {BoneChart("甲子", "丙寅", "乙亥", 1, 30), {1, 1, 30, 12}},  // the 亥 hour is the 12th
    };
    for (const Case& c : cases) EXPECT_EQ(judgement::BoneWeightKeys(c.chart.Context()), c.keys);
}

TEST(BoneWeight, TheLineAndTheVerdict) {
    struct Case {
        BoneChart chart;
        int weight;
        std::string line;
        int verdictId;
    };
    const Case cases[] = {
        // 甲子 year, the third month, lunar day 3, 子 hour.
        {BoneChart("甲子", "戊辰", "甲子", 3, 3), 54, "  【5两4钱】 年1.2两、月1.8两、日0.8两、时1.6两。", 7064},
        // The lightest chart: 己巳 year, 丑 month, the first day, 亥 hour; a part of 5 钱 shows 0.5两.
        {BoneChart("己巳", "丁丑", "乙亥", 9, 1), 21, "  【2两1钱】 年0.5两、月0.5两、日0.5两、时0.6两。",
         text_id::MenBoneVerdict21},
        {BoneChart("己巳", "丁丑", "乙亥", 9, 1, 0, false), 21, "  【2两1钱】 年0.5两、月0.5两、日0.5两、时0.6两。",
         text_id::WomenBoneVerdict21},
        // The heaviest: 己卯 year, 辰 month, day 18, 子 hour.
        {BoneChart("己卯", "戊辰", "甲子", 3, 18), 71, "  【7两1钱】 年1.9两、月1.8两、日1.8两、时1.6两。",
         text_id::MenBoneVerdict71},
        {BoneChart("己卯", "戊辰", "甲子", 3, 18, 0, false), 71, "  【7两1钱】 年1.9两、月1.8两、日1.8两、时1.6两。",
         text_id::WomenBoneVerdict71},
        // A part of exactly one 两 (the 卯 hour) shows 1.0两.
        {BoneChart("甲子", "丙寅", "丁卯", 1, 15), 38, "  【3两8钱】 年1.2两、月0.6两、日1.0两、时1.0两。", 7048},
    };
    for (const Case& c : cases) {
        BoneChart chart = c.chart;
        MemoryRichText pane;
        SectionOutput out{chart.Text, chart.Explain, &pane};
        int16_t weight = 0;
        judgement::WriteBoneWeight(chart.Context(), out, weight);
        EXPECT_EQ(weight, c.weight) << c.line;
        EXPECT_EQ(judgement::BoneWeightOf(chart.Context()), c.weight);
        EXPECT_EQ(judgement::BoneVerdictTextId(c.weight, chart.Input.IsMale != 0), c.verdictId);
        // A man's verse goes under the label, each line indented as a collected
        // sentence's further lines; a woman's prose follows the label.
        std::string verdict = LoadStr(c.verdictId);
        if (chart.Input.IsMale != 0) {
            ASSERT_NE(verdict.find("\r\n"), std::string::npos) << c.verdictId;
            for (size_t at = 0; (at = verdict.find("\r\n", at)) != std::string::npos; at += 2 + 6)
                verdict.insert(at + 2, "\u3000\u3000");
            verdict = "\r\n\u3000\u3000" + verdict;
        }
        EXPECT_EQ(chart.Text, c.line + "\r\n" + LoadStr(text_id::BoneVerdictLabel) + verdict + "\r\n\r\n");
        EXPECT_EQ(pane.Line(0), "八字重量：");
        EXPECT_EQ(pane.Doc().lines[0].runs[0].format.color, clBlue);
    }
}

TEST(BoneWeight, VerdictIdsRunWithTheWeight) {
    EXPECT_EQ(judgement::BoneVerdictTextId(21, true), 7031);
    EXPECT_EQ(judgement::BoneVerdictTextId(71, true), 7081);
    EXPECT_EQ(judgement::BoneVerdictTextId(21, false), 8001);
    EXPECT_EQ(judgement::BoneVerdictTextId(71, false), 8051);
}

}  // namespace

}  // namespace qorvel
