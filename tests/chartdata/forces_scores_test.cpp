#include <gtest/gtest.h>

#include "common/forces_fixture.h"

namespace qorvel {

namespace {

using Scores = std::array<int16_t, 10>;

TEST(ElementScores, SinglePrecisionProductsAreTruncated) {
    struct Case {
        int weight;
        float coefficient;
        int expected;
    };
    const Case cases[] = {
        {30, 0.9f, 26}, {10, 0.9f, 8}, {30, 0.7f, 20},  {120, 0.9f, 107},
        {30, 0.8f, 24}, {10, 0.6f, 6}, {36, 1.25f, 45}, {81, 1.0f, 81},
    };
    for (const Case& c : cases)
        EXPECT_EQ(forces::WeightedScore(c.weight, c.coefficient), c.expected) << c.weight << " x " << c.coefficient;
}

TEST(ElementScores, StemRowFollowsTheTenGodOfTheMonthSeenFromTheStem) {
    const int expected[10] = {72, 63, 32, 36, 25, 28, 18, 21, 54, 45};
    for (int x = 0; x < 10; ++x)
        for (int god = 0; god < 10; ++god) {
            const int m = StemOfTenGod(x, god);  // the month stem that stands as `god` to x
            EXPECT_EQ(forces::WeightedScore(36, forces::SeasonCoefficient(x, m)), expected[god])
                << "stem " << x << " god " << god;
        }
    // Seen from the scored stem, never the reverse: in a 寅 month (甲) a 庚
    // stem scores 25 (甲 is 偏财 to 庚), not 18 (庚 is 七杀 to 甲).
    EXPECT_EQ(forces::WeightedScore(36, forces::SeasonCoefficient(7, MainQiStem(3))), 25);
    // A 子 branch in a 巳 month (丙): 癸 sees 丙 as 正财, 30 x 0.8.
    EXPECT_EQ(forces::WeightedScore(30, forces::SeasonCoefficient(0, MainQiStem(6))), 24);
}

TEST(ElementScores, JiaDayInYinMonth) {
    // 甲子 丙寅 甲子 庚戌: the day stem scores 72, 寅 is its 临官 (+18); 子 沐浴
    // and 戌 养 change nothing.
    EXPECT_EQ(forces::WeightedScore(36, forces::SeasonCoefficient(1, MainQiStem(3))), 72);
    ChartResults r = ChartOfPillars(P("甲子"), P("丙寅"), P("甲子"), P("庚戌"));
    forces::ScoreElements(r);
    EXPECT_EQ(r.SeasonScore, 72 + 18);
    // Two 甲 stems 72 each, 甲 of 寅 30 x 2.0; 庚 25; no frame.
    EXPECT_EQ(r.PolarityScores, (Scores{60, 0, 0, 204, 3, 64, 0, 12, 7, 25}));
}

TEST(ElementScores, SeasonScoreIsTruncatedTowardZero) {
    // A 庚 day in a 寅 month: 36 x 0.7 = 25.2 in single precision. 庚 is 沐浴 at
    // 午, 绝 at 寅, 死 at 子, 临官 at 申 and 胎 at 卯.
    ChartResults r = ChartOfPillars(P("甲午"), P("丙寅"), P("庚子"), P("壬申"));
    forces::ScoreElements(r);
    EXPECT_EQ(r.SeasonScore, 7);  // 25.2 - 18 - 18 + 18
    ChartResults s = ChartOfPillars(P("甲午"), P("丙寅"), P("庚子"), P("己卯"));
    forces::ScoreElements(s);
    EXPECT_EQ(s.SeasonScore, -10);  // 25.2 - 36 = -10.8
}

TEST(ElementScores, FrameBonuses) {
    struct Case {
        const char* name;
        int y, m, d, h;
        Scores expected;
    };
    const Case cases[] = {
        // 寅 午 戌 in year, month and hour: fire frame 81 (丙's coefficient
        // lowered to 1.0), 40 to each fire slot; the day 子 lies between.
        {"fire frame", P("丙寅"), P("甲午"), P("甲子"), P("甲戌"), {20, 0, 0, 138, 106, 115, 13, 30, 4, 0}},
        // 亥 子 丑: water meeting, base 120, 60 each.
        {"water meeting", P("辛亥"), P("庚子"), P("辛丑"), P("辛卯"), {138, 112, 45, 15, 0, 0, 12, 0, 98, 36}},
        // 丑 辰 未 戌: earth 150, 75 each, no half frames.
        {"four tombs", P("乙丑"), P("甲辰"), P("乙未"), P("丙戌"), {6, 0, 65, 25, 12, 32, 137, 147, 14, 0}},
        // 申子 and 寅午: water 45 (壬 1.0) and fire 27 (丙 is 正官 to the month's 癸: 0.6).
        {"two half frames", P("壬申"), P("甲子"), P("丙寅"), P("甲午"), {82, 90, 0, 127, 28, 38, 6, 13, 0, 30}},
        // 申子 three times over: water once.
        {"same half frame once", P("壬申"), P("甲子"), P("壬申"), P("甲子"), {142, 158, 0, 90, 0, 0, 0, 16, 0, 60}},
        // 申 and 辰 without 子: no half frame.
        {"长生 and 墓 alone", P("壬申"), P("丙辰"), P("丁卯"), P("丁卯"), {1, 19, 55, 0, 72, 32, 0, 56, 0, 45}},
    };
    for (const Case& c : cases) {
        ChartResults r = ChartOfPillars(c.y, c.m, c.d, c.h);
        forces::ScoreElements(r);
        EXPECT_EQ(r.PolarityScores, c.expected) << c.name;
    }
}

TEST(ElementScores, FullFrameInsteadOfHalfFrames) {
    // 申 子 辰 among the branches: the water frame 81 (壬 capped at 1.0), 40 to
    // each water slot, and no half frames 申子 and 子辰.
    ChartResults r = ChartOfPillars(P("壬申"), P("甲子"), P("丙辰"), P("丁卯"));
    forces::ScoreElements(r);
    EXPECT_EQ(r.PolarityScores, (Scores{106, 108, 58, 45, 18, 21, 0, 22, 0, 30}));
}

TEST(ElementScores, CountsByPolarityElementAndTenGod) {
    // 甲子 丙寅 甲子 庚戌
    ChartResults r = ChartOfPillars(P("甲子"), P("丙寅"), P("甲子"), P("庚戌"));
    forces::ScoreElements(r);
    // Stems 甲 丙 甲 庚, branches 子 寅 子 戌 (by their own indexes 1 3 1 7).
    EXPECT_EQ(r.PolarityCounts, (std::array<uint8_t, 10>{0, 2, 0, 3, 0, 1, 0, 1, 0, 1}));
    EXPECT_EQ(r.ElementCounts, (std::array<uint8_t, 5>{2, 3, 1, 1, 1}));
    // Stems and hidden stems: 癸 癸 | 甲 丙 戊 | 辛 戊 丁.
    EXPECT_EQ(r.PolarityCountsHidden, (std::array<uint8_t, 10>{2, 0, 0, 3, 1, 2, 0, 2, 1, 1}));
    EXPECT_EQ(r.ElementCountsHidden, (std::array<uint8_t, 5>{2, 3, 3, 2, 2}));
    // Year 甲 比肩, month 丙 食神, hour 庚 七杀; main qi 癸 正印 x2, 甲 比肩, 戊 偏财.
    EXPECT_EQ(r.TenGodCounts, (std::array<uint8_t, 10>{2, 0, 1, 0, 1, 0, 1, 0, 0, 2}));
    EXPECT_EQ(r.GroupCounts, (std::array<uint8_t, 5>{2, 1, 1, 1, 2}));
    // Hidden: 癸 癸 (正印), 甲 丙 戊 (比肩 食神 偏财), 辛 戊 丁 (正官 偏财 伤官).
    EXPECT_EQ(r.TenGodCountsHidden, (std::array<uint8_t, 10>{2, 0, 2, 1, 2, 0, 1, 1, 0, 2}));
    EXPECT_EQ(r.GroupCountsHidden, (std::array<uint8_t, 5>{2, 3, 2, 2, 2}));
}

TEST(ElementScores, RepeatedRunsGiveTheSameScores) {
    ChartResults r = ChartOfPillars(P("壬申"), P("甲子"), P("丙寅"), P("甲午"));
    forces::ScoreElements(r);
    const ChartResults once = r;
    forces::ScoreElements(r);
    EXPECT_EQ(r, once);
}

}  // namespace

}  // namespace qorvel
