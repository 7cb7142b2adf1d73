#include <gtest/gtest.h>

#include "common/forces_fixture.h"

namespace qorvel {

namespace {

using Roles = std::array<uint8_t, 5>;

TEST(StrengthRating, LevelAndClassThresholds) {
    struct Case {
        int d;
        bool congGe;
        int season;
        int level, cls;
    };
    const Case cases[] = {
        {0, false, 0, 3, 3},   {71, false, 0, 3, 3},  {72, false, 0, 4, 4},   {143, false, 0, 4, 4},
        {144, false, 0, 5, 5}, {305, true, 0, 5, 5},  {306, false, 0, 6, 5},  {306, true, 0, 6, 0},
        {306, true, 1, 6, 0},  {306, true, 2, 6, 5},  {-1, false, 0, 2, 2},   {-72, false, 0, 2, 2},
        {-73, false, 0, 1, 1}, {-235, true, 4, 1, 1}, {-236, false, 2, 0, 1}, {-236, true, 2, 0, 6},
        {-236, true, 1, 0, 1}, {-500, true, 4, 0, 6},
    };
    for (const Case& c : cases) {
        const forces::Strength s = forces::StrengthOf(c.d, c.congGe, c.season);
        EXPECT_EQ(s.level, c.level) << "d=" << c.d << " congGe=" << c.congGe << " season=" << c.season;
        EXPECT_EQ(s.cls, c.cls) << "d=" << c.d << " congGe=" << c.congGe << " season=" << c.season;
    }
}

TEST(StrengthRating, GradeBoundaries) {
    const std::array<int, 6> totals{-10000, 20, 40, 60, 80, 10000};
    const std::array<int, 6> singles{-10000, 10, 25, 40, 55, 10000};
    const std::pair<int, int> totalCases[] = {{19, -2}, {20, -1}, {39, -1},  {40, 0},    {59, 0},      {60, 1},
                                              {79, 1},  {80, 2},  {9999, 2}, {10000, 3}, {-10000, -2}, {-10001, 3}};
    for (auto [x, g] : totalCases) EXPECT_EQ(forces::GradeOf(x, totals), g) << x;
    const std::pair<int, int> singleCases[] = {{9, -2}, {10, -1}, {24, -1}, {25, 0}, {40, 1}, {54, 1}, {55, 2}};
    for (auto [x, g] : singleCases) EXPECT_EQ(forces::GradeOf(x, singles), g) << x;
}

TEST(StrengthRating, RankingIsTheSelectionSortOrder) {
    EXPECT_EQ(forces::SelectionRanking(std::array<int16_t, 4>{5, 3, 5, 1}), (std::array<uint8_t, 4>{3, 1, 2, 0}));
    // Not stable: the first swap moves index 0 behind index 2.
    EXPECT_EQ(forces::SelectionRanking(std::array<int16_t, 4>{2, 1, 2, 1}), (std::array<uint8_t, 4>{1, 3, 2, 0}));
    EXPECT_EQ(forces::SelectionRanking(std::array<int16_t, 5>{10, 10, 5, 5, 0}),
              (std::array<uint8_t, 5>{4, 2, 3, 1, 0}));
}

TEST(StrengthRating, WholeRatingOfAChart) {
    // 甲子 丙寅 甲子 庚戌: polarity scores 60 0 0 204 3 64 0 12 7 25, season 90.
    const ChartResults r = RatedChart(P("甲子"), P("丙寅"), P("甲子"), P("庚戌"));
    EXPECT_EQ(r.YinTotal, 70);
    EXPECT_EQ(r.YangTotal, 305);
    EXPECT_EQ(r.TenGodScores, (std::array<int16_t, 10>{204, 0, 64, 3, 12, 0, 25, 7, 0, 60}));
    EXPECT_EQ(r.ElementScores, (std::array<int16_t, 5>{60, 204, 67, 12, 32}));
    EXPECT_EQ(r.GroupScores, (std::array<int16_t, 5>{204, 67, 12, 32, 60}));
    EXPECT_EQ(r.ElementGrades, (std::array<int16_t, 5>{1, 2, 1, -2, -1}));
    EXPECT_EQ(r.TenGodGrades, (std::array<int16_t, 10>{2, -2, 2, -2, -1, -2, 0, -2, -2, 2}));
    EXPECT_EQ(r.DayMasterTotal, 90 + 204 + 60 - (67 + 12 + 32));
    EXPECT_EQ(r.StrengthLevel, 5);
    EXPECT_EQ(r.StrengthClass, 5);
    EXPECT_EQ(r.MonthPatternList, (std::array<int16_t, 4>{0, -1, -1, -1}));  // 甲 at 寅: 建禄
    EXPECT_EQ(r.SpecialPattern, -1);
    // 太旺 takes 官杀 (金) as useful; row 官杀 财 比劫 印 食伤.
    EXPECT_EQ(r.RoleGroups, (Roles{3, 2, 0, 4, 1}));
    EXPECT_EQ(r.RoleElements, (Roles{4, 3, 1, 0, 2}));
    EXPECT_EQ(r.ElementRanking, (std::array<uint8_t, 5>{3, 4, 0, 2, 1}));
    EXPECT_EQ(r.GroupRanking, (std::array<uint8_t, 5>{2, 3, 4, 1, 0}));
    // Equal ten-god scores 0 (劫财 正财 偏印): the selection sort's order.
    EXPECT_EQ(r.TenGodRanking, forces::SelectionRanking(r.TenGodScores));
    EXPECT_EQ(r.TenGodRanking[0], 1);
}

// A 甲 day chart whose forces the test sets: d = SeasonScore + the group scores.
class Extremes : public ::testing::Test {
protected:
    ChartResults chart(int season, int dayStemSeason, std::array<int16_t, 10> polarity = {}) {
        ChartResults r = ChartOfPillars(P("甲子"), P("丙寅"), P("甲子"), P("庚戌"));
        r.SeasonScore = static_cast<int16_t>(season);
        r.PolarityScores = polarity;
        r.Stems[PillarPos::Day].Season = static_cast<uint8_t>(dayStemSeason);
        return r;
    }
    static void rate(ChartResults& r, uint8_t congGe) {
        forces::RatingOptions o;
        o.congGe = congGe;
        forces::RateDayMaster(r, o);
    }
};

TEST_F(Extremes, FollowWeakOnlyWithCongGeAndAWeakSeason) {
    ChartResults r = chart(-236, 2);
    rate(r, 1);
    EXPECT_EQ(r.StrengthClass, 6);
    EXPECT_EQ(r.StrengthLevel, 0);
    EXPECT_EQ(r.RoleGroups, (Roles{1, 2, 4, 0, 3}));  // 食伤 row while 财 and 官杀 are not greater
    EXPECT_EQ(r.RoleElements, (Roles{2, 3, 0, 1, 4}));

    r = chart(-236, 2);
    rate(r, 0);
    EXPECT_EQ(r.StrengthClass, 1);
    EXPECT_EQ(r.StrengthLevel, 0);
    EXPECT_EQ(r.RoleGroups, (Roles{0, 4, 3, 2, 1}));  // 太弱 takes 比劫

    r = chart(-235, 2);
    rate(r, 1);
    EXPECT_EQ(r.StrengthClass, 1);
    EXPECT_EQ(r.StrengthLevel, 1);
}

TEST_F(Extremes, FollowWeakRowFollowsTheLargerGroups) {
    // 财 (戊) 5 beats 食伤 0, then 官杀 (庚) 8 beats 财.
    std::array<int16_t, 10> polarity{};
    polarity[7] = 5;
    polarity[9] = 8;
    ChartResults r = chart(-230, 3, polarity);
    rate(r, 1);
    EXPECT_EQ(r.DayMasterTotal, -243);
    EXPECT_EQ(r.StrengthClass, 6);
    EXPECT_EQ(r.RoleGroups, (Roles{3, 2, 0, 4, 1}));
    // 财 only: row 财.
    polarity[9] = 0;
    r = chart(-240, 3, polarity);
    rate(r, 1);
    EXPECT_EQ(r.RoleGroups, (Roles{2, 1, 0, 4, 3}));
}

TEST_F(Extremes, FollowStrongRowByPeerAgainstResource) {
    ChartResults r = chart(306, 0);
    rate(r, 1);
    EXPECT_EQ(r.StrengthClass, 0);
    EXPECT_EQ(r.StrengthLevel, 6);
    EXPECT_EQ(r.RoleGroups, (Roles{4, 0, 2, 1, 3}));  // equal 比劫 and 印: row 印
    EXPECT_EQ(r.RoleElements, (Roles{0, 1, 3, 2, 4}));

    std::array<int16_t, 10> polarity{};
    polarity[3] = 10;  // 甲: 比劫 above 印
    r = chart(296, 1, polarity);
    rate(r, 1);
    EXPECT_EQ(r.StrengthClass, 0);
    EXPECT_EQ(r.RoleGroups, (Roles{0, 4, 3, 2, 1}));

    r = chart(306, 0);
    rate(r, 0);
    EXPECT_EQ(r.StrengthClass, 5);
    EXPECT_EQ(r.StrengthLevel, 6);
    EXPECT_EQ(r.RoleGroups, (Roles{3, 2, 0, 4, 1}));
}

TEST_F(Extremes, NotFreshKeepsTheRolesAndTakesTheUserClass) {
    ChartResults r = chart(306, 0);
    r.RoleGroups = {2, 1, 0, 4, 3};
    r.RoleElements = {3, 2, 1, 0, 4};
    forces::RatingOptions o;
    o.freshInput = false;
    o.congGe = 1;
    o.userStrengthClass = 2;
    forces::RateDayMaster(r, o);
    EXPECT_EQ(r.StrengthClass, 2);
    EXPECT_EQ(r.StrengthLevel, 2);
    EXPECT_EQ(r.RoleGroups, (Roles{2, 1, 0, 4, 3}));
    EXPECT_EQ(r.RoleElements, (Roles{3, 2, 1, 0, 4}));
    EXPECT_EQ(r.DayMasterTotal, 306);  // still recomputed
}

TEST(StrengthRating, MonthPatternCandidates) {
    struct Case {
        const char *y, *m, *d, *h;
        std::array<int16_t, 4> expected;
    };
    const Case cases[] = {
        // 丙 day, 寅 month, 甲 and 戊 revealed: 偏印 then 食神 (丙 itself is 比肩).
        {"甲子", "庚寅", "丙午", "戊子", {8, 2, -1, -1}},
        // 甲 at 寅 is 临官: 建禄 even with 甲 and 丙 revealed.
        {"甲子", "丙寅", "甲子", "庚戌", {0, -1, -1, -1}},
        // 甲 at 卯 is 帝旺, a yang stem: 羊刃.
        {"甲子", "丁卯", "甲子", "甲子", {1, -1, -1, -1}},
        // 乙 at 寅 is 帝旺 but yin: the revealed 丙 (伤官) and 戊 (正财).
        {"丙子", "戊寅", "乙丑", "丁亥", {3, 5, -1, -1}},
        // Nothing revealed: the list is -1 alone.
        {"甲子", "甲子", "甲子", "甲子", {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        const ChartResults r = RatedChart(P(c.y), P(c.m), P(c.d), P(c.h));
        EXPECT_EQ(r.MonthPatternList, c.expected) << c.y << c.m << c.d << c.h;
    }
}

TEST(StrengthRating, HalfWallPatternTakesTheRolesWhenBiangeIsOn) {
    // 甲午 丙寅 甲午 丙寅: wood and fire four times each.
    const ChartResults on = RatedChart(P("甲午"), P("丙寅"), P("甲午"), P("丙寅"));
    EXPECT_EQ(on.SpecialPattern, 10);
    EXPECT_EQ(on.RoleElements, (Roles{1, 2, 0, 3, 4}));
    EXPECT_EQ(on.RoleGroups, (Roles{0, 1, 4, 2, 3}));

    const ChartResults off = RatedChart(P("甲午"), P("丙寅"), P("甲午"), P("丙寅"), 0, 0);
    EXPECT_EQ(off.SpecialPattern, 10);
    // The strength-based roles stay: the useful group of the class and its row.
    const int usefulGroup[7] = {4, 0, 4, 4, 2, 3, 2};
    ASSERT_LE(off.StrengthClass, 5);
    EXPECT_EQ(off.RoleGroups[0], usefulGroup[off.StrengthClass]);
    EXPECT_NE(off.RoleElements, on.RoleElements);
}

// Special-pattern tests on charts whose facts the test sets.
ChartResults PatternChart(const char* month, const char* day, const char* hour, std::array<uint8_t, 5> elementCounts) {
    ChartResults r = ChartOfPillars(P("甲子"), P(month), P(day), P(hour));
    r.ElementCounts = elementCounts;
    r.GroupCounts = {};
    r.StemGroupCounts = {};
    for (BranchRecord& b : r.Branches) b.Relations.fill(-1);
    return r;
}

TEST(StrengthRating, SpecialPatterns) {
    std::array<uint8_t, 5> el{};

    // 曲直格: 甲 day, 寅 month, a wood frame, no metal.
    ChartResults r = PatternChart("丙寅", "甲子", "甲子", {1, 4, 1, 2, 0});
    r.Branches[3].Relations[BranchRelation::ThreeHarmony] = 1;
    EXPECT_EQ(forces::FindSpecialPattern(r, el), 0);
    EXPECT_EQ(el, (Roles{1, 0, 4, 3, 2}));
    // The last pillar with a frame decides: a later fire frame hides the wood one.
    r.Branches[0].Relations[BranchRelation::ThreeHarmony] = 1;
    r.Branches[3].Relations[BranchRelation::ThreeHarmony] = 2;
    el = {9, 9, 9, 9, 9};
    EXPECT_EQ(forces::FindSpecialPattern(r, el), -1);
    EXPECT_EQ(el, (Roles{9, 9, 9, 9, 9}));  // nothing written for -1

    // 从杀格: weak season, 官杀 month, four 官杀, 官杀 and 财 on the three stems.
    r = PatternChart("丙申", "甲子", "甲子", {1, 1, 1, 1, 4});
    r.Stems[PillarPos::Day].Season = 3;
    r.Branches[PillarPos::Month].Group = 3;
    r.GroupCounts = {1, 0, 1, 4, 0};
    r.StemGroupCounts = {0, 0, 1, 2, 0};
    EXPECT_EQ(forces::FindSpecialPattern(r, el), 6);
    EXPECT_EQ(el, (Roles{4, 3, 1, 0, 2}));  // groups 官杀 财 比劫 印 食伤 of a wood day

    // 两神成象格: wood and fire only, neighbours; wood and earth are not.
    r = PatternChart("丙寅", "甲子", "甲子", {0, 5, 3, 0, 0});
    r.Stems[PillarPos::Day].Season = 2;
    r.Branches[PillarPos::Month].Group = 1;
    EXPECT_EQ(forces::FindSpecialPattern(r, el), 11);
    EXPECT_EQ(el, (Roles{1, 0, 4, 3, 2}));
    r.ElementCounts = {0, 5, 0, 3, 0};
    EXPECT_EQ(forces::FindSpecialPattern(r, el), -1);

    // 甲己化土格 by the day and hour stems, in an earth month without wood.
    r = PatternChart("丙辰", "甲子", "己巳", {2, 0, 1, 4, 1});
    r.Stems[PillarPos::Day].Season = 2;
    r.Branches[PillarPos::Month].Group = 2;
    EXPECT_EQ(forces::FindSpecialPattern(r, el), 12);
    EXPECT_EQ(el, (Roles{3, 2, 1, 0, 4}));
    // 戊癸化火格 by month and day stems with 癸 counted as 10.
    r = PatternChart("戊午", "癸亥", "癸亥", {0, 2, 4, 1, 1});
    r.Stems[PillarPos::Day].Season = 4;
    r.Branches[PillarPos::Month].Group = 2;
    EXPECT_EQ(forces::FindSpecialPattern(r, el), 16);
    EXPECT_EQ(el, (Roles{2, 1, 0, 4, 3}));
}

TEST(StrengthRating, EverySpecialPatternAndItsRoles) {
    // Facts set by hand on a chart of the given month, day and hour pillars
    // (year 甲子); a relation is put on the hour branch unless said otherwise.
    struct Case {
        int expected;
        const char *month, *day, *hour;
        std::array<uint8_t, 5> elementCounts;
        int season, monthGroup;
        std::array<uint8_t, 5> groupCounts, stemGroupCounts;
        int relationPlace, relationValue, relationPillar;
        Roles roles;
    };
    constexpr int H = PillarPos::Hour, M = PillarPos::Month;
    constexpr int Harm3 = BranchRelation::ThreeHarmony, Meet = BranchRelation::Directional;
    const Case cases[] = {
        {0, "丙寅", "甲子", "甲子", {1, 4, 1, 2, 0}, 0, 0, {}, {}, Meet, 1, H, {1, 0, 4, 3, 2}},
        {1, "庚午", "丙寅", "甲子", {0, 2, 4, 1, 1}, 0, 0, {}, {}, Harm3, 2, H, {2, 1, 0, 4, 3}},
        {2, "丙辰", "戊辰", "甲子", {1, 0, 2, 4, 1}, 0, 0, {}, {}, Meet, 3, H, {3, 2, 1, 0, 4}},
        {3, "丙申", "庚申", "甲子", {1, 1, 0, 2, 4}, 0, 0, {}, {}, Harm3, 4, H, {4, 3, 2, 1, 0}},
        {4, "丙子", "壬子", "甲子", {4, 2, 1, 0, 1}, 0, 0, {}, {}, Meet, 0, H, {0, 4, 3, 2, 1}},
        // The follow patterns of a 甲 (wood) day; t is the month branch's frame.
        {5, "丙辰", "甲子", "甲子", {1, 1, 1, 4, 1}, 2, 2, {0, 1, 4, 0, 1}, {0, 1, 2, 0, 0}, -1, 0, 0, {3, 2, 1, 0, 4}},
        {6,
         "丙申",
         "甲子",
         "甲子",
         {1, 1, 1, 1, 4},
         3,
         3,
         {1, 0, 1, 2, 0},
         {0, 0, 1, 2, 0},
         Harm3,
         4,
         M,
         {4, 3, 1, 0, 2}},
        {7,
         "丙午",
         "甲子",
         "甲子",
         {1, 1, 4, 1, 1},
         4,
         1,
         {1, 2, 0, 0, 1},
         {1, 2, 0, 0, 0},
         Meet,
         2,
         M,
         {2, 1, 0, 4, 3}},
        {8, "丙子", "甲子", "甲子", {3, 3, 1, 1, 0}, 1, 4, {3, 1, 1, 0, 3}, {}, -1, 0, 0, {0, 1, 3, 4, 2}},
        {9, "丙寅", "甲子", "甲子", {2, 5, 1, 0, 0}, 0, 0, {6, 1, 0, 0, 1}, {}, -1, 0, 0, {1, 0, 4, 3, 2}},
        {10, "丙寅", "甲子", "甲子", {0, 4, 0, 4, 0}, 0, 0, {}, {}, -1, 0, 0, {1, 3, 0, 2, 4}},
        {11, "丙寅", "甲子", "甲子", {3, 5, 0, 0, 0}, 0, 0, {}, {}, -1, 0, 0, {1, 0, 4, 3, 2}},
        {12, "己未", "甲子", "甲子", {1, 0, 2, 4, 1}, 0, 0, {}, {}, -1, 0, 0, {3, 2, 1, 0, 4}},
        {13, "乙酉", "庚子", "甲子", {2, 1, 0, 1, 4}, 0, 0, {}, {}, -1, 0, 0, {4, 3, 2, 1, 0}},
        {14, "丙子", "辛亥", "丙子", {4, 1, 2, 0, 1}, 0, 0, {}, {}, -1, 0, 0, {0, 4, 3, 2, 1}},
        {15, "丁卯", "壬子", "甲子", {2, 3, 2, 1, 0}, 0, 0, {}, {}, -1, 0, 0, {1, 0, 4, 3, 2}},
        {16, "戊午", "癸亥", "甲子", {0, 2, 4, 1, 1}, 0, 0, {}, {}, -1, 0, 0, {2, 1, 0, 4, 3}},
    };
    for (const Case& c : cases) {
        ChartResults r = PatternChart(c.month, c.day, c.hour, c.elementCounts);
        r.Stems[PillarPos::Day].Season = static_cast<uint8_t>(c.season);
        r.Branches[PillarPos::Month].Group = static_cast<int16_t>(c.monthGroup);
        r.GroupCounts = c.groupCounts;
        r.StemGroupCounts = c.stemGroupCounts;
        if (c.relationPlace >= 0)
            r.Branches[static_cast<size_t>(c.relationPillar)].Relations[static_cast<size_t>(c.relationPlace)] =
                static_cast<int16_t>(c.relationValue);
        std::array<uint8_t, 5> el{};
        EXPECT_EQ(forces::FindSpecialPattern(r, el), c.expected) << "pattern " << c.expected;
        EXPECT_EQ(el, c.roles) << "pattern " << c.expected;
    }
}

}  // namespace

}  // namespace qorvel
