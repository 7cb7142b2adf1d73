#include "pictures/critical_ages.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace qorvel {

namespace {

// 己卯 丙子 戊午 戊午 (a man, backward luck from age 3); day stem 戊, whose
// growth phases by branch (亥 first) are 绝 胎 养 长生 .. 死 墓.
PictureChartFacts Chart2000() {
    PictureChartFacts c;
    c.Pillars = {16, 13, 55, 55};
    c.StartAge = 3;
    c.Direction = -1;
    c.DayStemPhase = {9, 10, 11, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    c.BranchFavour = {2, 2, 2, 2};
    return c;
}

TEST(CriticalAgesTest, YearScoreTable) {
    PictureChartFacts c = Chart2000();
    CriticalAgeFinder f(c);
    EXPECT_EQ(f.CriticalYearScore(13, 13), 3);  // same branch 子 (2) and a natal branch (1)
    EXPECT_EQ(f.CriticalYearScore(13, 7), 3);   // natal 午 (1), clashes 子 at 胎 (2)
    EXPECT_EQ(f.CriticalYearScore(0, 12), 4);   // same branch 亥 (2), 戊 at 亥 is 绝 (2)
    EXPECT_EQ(f.CriticalYearScore(1, 3), 0);    // 丙寅 against 甲子: nothing
}

TEST(CriticalAgesTest, SortKeepsEqualScoresInPlace) {
    std::vector<std::pair<int, int>> pairs{{10, 4}, {11, 4}, {12, 5}, {13, 3}};
    CriticalAgeFinder::SortYearScores(pairs);
    const std::vector<std::pair<int, int>> expected{{12, 5}, {11, 4}, {10, 4}, {13, 3}};
    EXPECT_EQ(pairs, expected);  // a period scoring 4, 4, 5 keeps a + 2 and a + 1
}

TEST(CriticalAgesTest, GoverningPillars) {
    PictureChartFacts c = Chart2000();
    CriticalAgeFinder f(c);
    EXPECT_EQ(f.GoverningPillar(1), 54);  // hour 戊午 one step back: 丁巳
    EXPECT_EQ(f.GoverningPillar(2), 53);
    EXPECT_EQ(f.GoverningPillar(3), 12);  // first luck pillar 乙亥
    EXPECT_EQ(f.GoverningPillar(12), 12);
    EXPECT_EQ(f.GoverningPillar(13), 11);
}

TEST(CriticalAgesTest, AscendingWithoutRepeatsAndEveryRepeatedLuckYear) {
    for (int start : {1, 3, 9}) {
        for (int dir : {1, -1}) {
            PictureChartFacts c = Chart2000();
            c.StartAge = start;
            c.Direction = dir;
            c.BranchFavour = {0, 2, 2, 0};
            CriticalAgeFinder f(c);
            const std::vector<int16_t> ages = f.FindCriticalAges();
            EXPECT_TRUE(std::is_sorted(ages.begin(), ages.end()));
            EXPECT_EQ(std::adjacent_find(ages.begin(), ages.end()), ages.end());
            for (int a = start; a <= 99; ++a) {
                if ((c.Pillars[0] + a - 1) % 60 == f.GoverningPillar(a)) {
                    EXPECT_NE(std::find(ages.begin(), ages.end(), a), ages.end()) << a;
                }
            }
            for (int16_t a : ages) {
                EXPECT_GE(a, 1);
                EXPECT_LE(a, 108);
            }
        }
    }
}

TEST(CriticalAgesTest, WorkedChart) {
    // Start age 2, backward: small luck 丁巳 at age 1, then 乙亥 甲戌 .. 丙寅 from
    // ages 2, 12, .. 92. No test fires; only the luck pillar 庚午 repeats as the
    // annual pillar, at age 52.
    PictureChartFacts c = Chart2000();
    c.StartAge = 2;
    EXPECT_EQ(CriticalAgeFinder(c).FindCriticalAges(), (std::vector<int16_t>{52}));

    // A favoured 卯 (the year branch) marks the period of 丁卯 (ages 82..91):
    // its years 癸卯 (85) and 丙午 (88) score 3, every other year less.
    c.BranchFavour = {0, 2, 2, 2};
    EXPECT_EQ(CriticalAgeFinder(c).FindCriticalAges(), (std::vector<int16_t>{52, 85, 88}));
}

}  // namespace

}  // namespace qorvel
