// Branch combinations among many pillars and the strength shares of a year.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "chartdata/pillar_combinations.h"
#include "chartdata/strength_shares.h"
#include "common/forces_fixture.h"

namespace qorvel {
namespace {

// Pillar numbers whose branches are the given ones (亥 0 .. 戌 11); the stem does not matter here.
std::vector<int> Branches(std::initializer_list<int> b) { return std::vector<int>(b); }

constexpr int kHai = 0, kZi = 1, kChou = 2, kYin = 3, kMao = 4, kChen = 5, kSi = 6, kWu = 7, kWei = 8, kShen = 9,
              kYou = 10, kXu = 11;

TEST(PillarCombinations, EnumeratesInLexicographicOrder) {
    std::vector<std::vector<int>> list{{9}};
    EnumerateCombinations(5, 4, list);
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[0], (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(list[1], (std::vector<int>{0, 1, 2, 4}));
    EXPECT_EQ(list[4], (std::vector<int>{1, 2, 3, 4}));
    EnumerateCombinations(3, 4, list);
    EXPECT_TRUE(list.empty());
}

TEST(PillarCombinations, CountsEachPillarInOneCombination) {
    struct Case {
        std::vector<int> branches;
        std::vector<std::array<int, 3>> expected;  // row, element, count
    };
    const std::vector<Case> cases{
        // the water meeting takes 亥子丑; 亥 is gone for 亥卯未, leaving the half harmony 卯未
        {Branches({kHai, kZi, kChou, kMao, kWei}), {{0, 0, 1}, {2, 1, 1}}},
        // the water harmony once; the second 子 finds no free partner
        {Branches({kShen, kZi, kChen, kZi}), {{1, 0, 1}}},
        {Branches({kSi, kWu, kWei}), {{0, 2, 1}}},
        {Branches({kShen, kYou, kXu}), {{0, 4, 1}}},
        {Branches({kYin, kMao, kChen}), {{0, 1, 1}}},
        {Branches({kChou, kChen, kWei, kXu, kZi, kShen}), {{0, 3, 1}, {2, 0, 1}}},
        {Branches({kYin, kWu, kXu, kSi, kYou, kChou}), {{1, 2, 1}, {1, 4, 1}}},
        {Branches({kWu, kXu, kYou, kChou}), {{2, 2, 1}, {2, 4, 1}}},
    };
    for (const Case& c : cases) {
        CombinationCounts counts;
        counts.Counts.fill(7);
        CountPillarCombinations(c.branches.data(), static_cast<int>(c.branches.size()), counts);
        std::array<int32_t, 15> expected{};
        for (const auto& [row, element, n] : c.expected) expected[static_cast<size_t>(row * 5 + element)] = n;
        EXPECT_EQ(counts.Counts, expected) << "case of " << c.branches.size() << " branches starting " << c.branches[0];
    }
}

TEST(StrengthShares, NatalSharesAndZeroDivisors) {
    ChartResults r = RatedChart(P("甲子"), P("丙寅"), P("戊辰"), P("庚申"));
    StrengthShares s;
    const int whole = forces::NatalElementShares(r, s);
    int total = 0;
    for (int16_t g : r.GroupScores) total += g;
    EXPECT_EQ(whole, total + r.SeasonScore);
    float sum = 0;
    for (size_t g = 0; g < 5; ++g) sum += s.Shares[g];
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(s.Shares[5], static_cast<float>(r.DayMasterTotal) / static_cast<float>(whole));

    ChartResults zero{};
    zero.DayMasterTotal = 10;
    forces::NatalElementShares(zero, s);
    for (float v : s.Shares) EXPECT_EQ(v, 0.0f);
}

TEST(StrengthShares, YearPillarsAndYearShares) {
    ChartResults r = RatedChart(P("甲子"), P("丙寅"), P("戊辰"), P("庚申"));
    r.PillarYear = 1984;
    r.StartAge = 5;
    r.Direction = 1;
    // age 1 is the birth year itself; before the start the minor-luck pillar, from it the luck pillar
    EXPECT_EQ(forces::YearPillars(r, 1)[4], P("甲子"));
    EXPECT_EQ(forces::YearPillars(r, 3)[5], P("癸亥"));
    EXPECT_EQ(forces::YearPillars(r, 5)[5], P("丁卯"));
    EXPECT_EQ(forces::YearPillars(r, 15)[5], P("戊辰"));
    r.Direction = -1;
    EXPECT_EQ(forces::YearPillars(r, 14)[5], P("乙丑"));

    // Two extra pillars only add to the scores: every group share stays in 0..1 and they sum to 1
    StrengthShares y;
    forces::YearElementShares(r, forces::YearPillars(r, 20), y);
    float sum = 0;
    for (size_t g = 0; g < 5; ++g) {
        EXPECT_GE(y.Shares[g], 0.0f);
        sum += y.Shares[g];
    }
    EXPECT_NEAR(sum, 1.0f, 1e-5f);
}

TEST(StrengthShares, ChangeTextForms) {
    StrengthShares natal, year;
    natal.Shares = {0.2f, 0.2f, 0.2f, 0.2f, 0.2f, 0.5f};
    year.Shares = {0.25f, 0.15f, 0.2f, 0.1f, 0.3f, 0.4f};
    EXPECT_EQ(forces::StrengthChangeText(year, natal, true),
              "财星：+0.0％，官星：-10.0％，印星：+10.0％，食伤：-5.0％，比劫：+5.0％，日元：-10.0％。");
    EXPECT_EQ(forces::StrengthChangeText(year, natal, false), "财+0.0，官-10.0，印+10.0，食-5.0，比+5.0，日元-10.0");
}

}  // namespace
}  // namespace qorvel
