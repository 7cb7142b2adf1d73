// Similarity, relations to the reference and the condition groups.
#include <gtest/gtest.h>

#include "chartdata/forces.h"
#include "chartdata/spirit_star_tables.h"
#include "search/vorn_search_extend.h"

namespace qorvel {
namespace {

using stars::BranchNo;
using stars::PillarNo;

// Turns four pillar names into the int16 numbers a chart holds, using PillarNo from the star
// tables.
std::array<int16_t, 4> Pillars(const char* y, const char* m, const char* d, const char* h) {
    return {static_cast<int16_t>(PillarNo(y)), static_cast<int16_t>(PillarNo(m)), static_cast<int16_t>(PillarNo(d)),
            static_cast<int16_t>(PillarNo(h))};
}

// An engine whose candidate and reference are set directly.
struct Pair {
    MVornSearchExtend engine;
    // Sets the pillars and element scores directly on the engine, with no casting; the candidate
    // is male, and the reference is male only when sameSex is true.
    Pair(std::array<int16_t, 4> candidate, std::array<int16_t, 4> reference,
         std::array<int16_t, 5> candidateStrength = {20, 20, 20, 20, 20},
         std::array<int16_t, 5> referenceStrength = {20, 20, 20, 20, 20}, bool sameSex = true) {
        engine.chart.Pillars = candidate;
        engine.chart.ElementScores = candidateStrength;
        engine.refChart.Pillars = reference;
        engine.refChart.ElementScores = referenceStrength;
        engine.info.IsMale = 1;
        engine.refInfo.IsMale = sameSex ? 1 : 0;
    }
};

TEST(Similarity, Deductions) {
    const auto ref = Pillars("甲子", "丙寅", "戊辰", "庚午");
    struct Case {
        const char* what;
        std::array<int16_t, 4> candidate;
        std::array<int16_t, 5> own, other;
        bool sameSex;
        int expected;
    };
    // Scores start at 100; another sex takes 5, and differing pillars and shares take the amounts
    // the case comments trace, but no score goes below 50.
    const Case cases[] = {
        {"identical", ref, {20, 20, 20, 20, 20}, {20, 20, 20, 20, 20}, true, 100},
        {"other sex", ref, {20, 20, 20, 20, 20}, {20, 20, 20, 20, 20}, false, 95},
        // 甲 乙 share 木 but not the parity (6.25); 子 丑 differ in element (12.5): 18.75 → 3.
        {"乙丑 for 甲子",
         Pillars("乙丑", "丙寅", "戊辰", "庚午"),
         {20, 20, 20, 20, 20},
         {20, 20, 20, 20, 20},
         true,
         97},
        // Shares 40 20 20 10 10 against 20 each: 20 + 0 + 0 + 10 + 10 → penalty 40 → 10.
        {"shares", ref, {40, 20, 20, 10, 10}, {20, 20, 20, 20, 20}, true, 90},
        // Differences 10 and 10: penalty 20 → 5.
        {"small shares", ref, {30, 10, 20, 20, 20}, {20, 20, 20, 20, 20}, true, 95},
        // Every stem and branch of another element, every share 20 apart, other sex: the floor.
        {"floor", Pillars("庚午", "壬申", "甲午", "丙子"), {20, 0, 20, 0, 60}, {0, 20, 0, 20, 60}, false, 55},
        {"floor", Pillars("庚午", "壬申", "甲午", "丙子"), {20, 0, 20, 0, 60}, {0, 20, 0, 40, 40}, false, 50},
    };
    for (const Case& c : cases) {
        Pair pair(c.candidate, ref, c.own, c.other, c.sameSex);
        EXPECT_EQ(pair.engine.SimilarityScore(), c.expected) << c.what;
    }
}

// Every relation ticked with 1 must hold; a set with nothing ticked matches no candidate, and a
// flag of 2 counts as not ticked.
TEST(Relations, TickedRelationsMustAllHold) {
    RelationFlags clashAndNoble{};
    clashAndNoble[0] = 1;   // 日支相冲
    clashAndNoble[10] = 1;  // 天乙贵人
    const auto ref = Pillars("甲子", "丙寅", "甲子", "庚午");
    // 甲 day: its nobleman branches are 丑 and 未.
    EXPECT_TRUE(Pair(Pillars("乙丑", "丙寅", "庚午", "庚午"), ref).engine.MatchRelations(clashAndNoble));
    // 丙寅 brings no 丑 or 未, so the nobleman relation fails even though the clash holds.
    EXPECT_FALSE(Pair(Pillars("丙寅", "丙寅", "庚午", "庚午"), ref).engine.MatchRelations(clashAndNoble));
    // 辰 does not clash with 子, so the clash fails.
    EXPECT_FALSE(Pair(Pillars("乙丑", "丙寅", "庚辰", "庚午"), ref).engine.MatchRelations(clashAndNoble));
    // The relations hold, but nothing is ticked, so there is no match.
    EXPECT_FALSE(Pair(Pillars("乙丑", "丙寅", "庚午", "庚午"), ref).engine.MatchRelations(RelationFlags{}));
    RelationFlags notOne{};
    notOne[0] = 2;  // only 1 ticks a relation
    EXPECT_FALSE(Pair(Pillars("乙丑", "丙寅", "庚午", "庚午"), ref).engine.MatchRelations(notOne));
}

TEST(Relations, EveryCode) {
    // Reference year 甲子 and day 甲子.
    const auto ref = Pillars("甲子", "丙寅", "甲子", "庚午");
    struct Case {
        const char* year;
        const char* day;
        std::array<bool, kSearchRelationCount> holds;
    };
    const Case cases[] = {
        {"庚午", "庚午", {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0}},  // 天克地冲 twice
        {"壬午", "戊午", {1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0}},  // stems 4 apart in the day, 8 in the year
        {"己丑", "己丑", {0, 1, 0, 0, 1, 0, 0, 1, 0, 1, 1}},  // 天合地合, 丑 a nobleman of 甲
        {"辛未", "辛未", {0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 1}},  // harm, 未 a nobleman of 甲
    };
    // Month and hour stay equal to the reference's, so only the year and day pillars vary; each
    // array lists which relation codes must hold.
    for (const Case& c : cases) {
        Pair pair(Pillars(c.year, "丙寅", c.day, "庚午"), ref);
        EXPECT_EQ(pair.engine.RelationsHolding(), c.holds) << c.year << " " << c.day;
    }
}

std::array<int, 4> Branches(const char* a, const char* b, const char* c, const char* d) {
    return {BranchNo(a), BranchNo(b), BranchNo(c), BranchNo(d)};
}

TEST(Conditions, BranchRelationsBySumAndProduct) {
    const auto code = [](std::string_view label) {
        // Looks a row up by its label, so the cases do not depend on row order; a missing label
        // returns the row count, which the ASSERT below catches.
        for (size_t c = 0; c < kBranchRelationRows.size(); ++c)
            if (kBranchRelationRows[c].label == label) return c;
        return kBranchRelationRows.size();
    };
    struct Case {
        std::array<int, 4> branches;
        const char* label;
        bool found;
    };
    const Case cases[] = {
        {Branches("子", "子", "午", "午"), "子午冲", true},
        {Branches("子", "子", "丑", "丑"), "子丑合", true},
        {Branches("寅", "申", "巳", "亥"), "寅申巳亥四生", true},
        {Branches("丑", "子", "戌", "未"), "丑戌未三刑", true},
        {Branches("亥", "寅", "子", "子"), "寅亥合", true},
        {Branches("申", "子", "寅", "辰"), "申子辰三合水", true},
        {Branches("申", "寅", "卯", "午"), "申子辰三合水", false},
        {Branches("寅", "巳", "午", "午"), "寅巳申三刑", false},
    };
    for (const Case& c : cases) {
        const size_t k = code(c.label);
        ASSERT_LT(k, kBranchRelationRows.size()) << c.label;
        EXPECT_EQ(BranchRelationsOf(c.branches)[k], c.found) << c.label;
    }
    // The rows are their sums and products (子 1 … 戌 11, 亥 12).
    EXPECT_TRUE(BranchRelationsOf(Branches("子", "丑", "子", "丑"))[6]);
    EXPECT_FALSE(BranchRelationsOf(Branches("子", "寅", "辰", "午"))[6]);
}

class ConditionsTest : public ::testing::Test {
protected:
    MVornSearchExtend engine;
    void Set(std::array<int16_t, 4> pillars, std::array<int16_t, 5> strengths, std::array<uint8_t, 5> counts) {
        engine.chart.Pillars = pillars;
        engine.chart.ElementScores = strengths;
        // The ranking is computed from the scores, so the strongest and weakest conditions see an
        // order that agrees with them.
        engine.chart.ElementRanking = forces::SelectionRanking(strengths);
        engine.chart.ElementCounts = counts;
        engine.info.IsMale = 1;
    }
};

TEST_F(ConditionsTest, GroupsInUseMustAllHold) {
    // No 金 at all.
    Set(Pillars("甲子", "丙寅", "戊辰", "壬子"), {60, 80, 30, 50, 0}, {3, 2, 1, 2, 0});
    SearchConditions none;
    // With no condition group in use, nothing matches.
    EXPECT_FALSE(engine.MatchConditions(none));
    SearchConditions notTicked;  // a flag ticks with 1 only
    notTicked.lackElement[4] = 2;
    EXPECT_FALSE(engine.MatchConditions(notTicked));

    SearchConditions c;
    c.lackElement[4] = 1;
    EXPECT_TRUE(engine.MatchConditions(c));
    c.weakest = 5;  // the weakest is 金, but of strength 0
    EXPECT_FALSE(engine.MatchConditions(c));
    c.weakest = 0;
    // The scores are 60 80 30 50 0, and the second, 80, is the largest; so counting elements from
    // 1, strongest 2 holds, just as weakest 5 names the fifth.
    c.strongest = 2;
    EXPECT_TRUE(engine.MatchConditions(c));
    c.sex = 2;
    EXPECT_FALSE(engine.MatchConditions(c));
    c.sex = 1;
    c.dayElement = 4;  // 戊: 土
    EXPECT_TRUE(engine.MatchConditions(c));
    // The counts are 3 2 1 2 0, so 金 is absent and the all-elements condition fails.
    c.allElements = 1;
    EXPECT_FALSE(engine.MatchConditions(c));
    c.allElements = 0;
    c.branchCount[1] = 2;  // two 子
    EXPECT_TRUE(engine.MatchConditions(c));
    c.stemCount[1] = 2;  // only one 甲
    EXPECT_FALSE(engine.MatchConditions(c));
    c.stemCount[1] = 1;
    c.branchRelation[12] = 1;  // 申子辰: no 申
    EXPECT_FALSE(engine.MatchConditions(c));
    c.branchRelation[12] = 0;
    c.branchRelation[6] = 0;
    c.star[SpiritStar::KuiGang] = 1;
    EXPECT_FALSE(engine.MatchConditions(c));
    // The star condition fails until KuiGang is flagged in the chart's StarFlags; setting it on
    // the day pillar, index 2, is enough here.
    engine.chart.StarFlags[2][SpiritStar::KuiGang] = 1;
    EXPECT_TRUE(engine.MatchConditions(c));
}

TEST_F(ConditionsTest, FixedPillars) {
    struct Case {
        const char* day;
        int code;
        bool holds;
    };
    const Case cases[] = {
        {"甲子", 13, true}, {"甲午", 13, true}, {"乙丑", 13, false}, {"甲子", 23, true},  {"甲午", 23, false},
        {"癸亥", 82, true}, {"癸亥", 22, true}, {"癸亥", 12, true},  {"甲子", 1, true},   {"丙子", 1, true},
        {"壬戌", 81, true}, {"壬戌", 11, true}, {"壬戌", 21, true},  {"壬戌", 83, false},
    };
    // Only the day pillar changes between cases; each code is set on the day pillar's fixedPillar
    // slot alone.
    for (const Case& c : cases) {
        Set(Pillars("甲子", "丙寅", c.day, "壬子"), {20, 20, 20, 20, 20}, {1, 1, 2, 2, 2});
        SearchConditions conditions;
        conditions.fixedPillar[2] = static_cast<uint8_t>(c.code);
        EXPECT_EQ(engine.MatchConditions(conditions), c.holds) << c.day << " " << c.code;
    }
}

TEST(SearchLabels, StarsAndRelationsAsShown) {
    // Star labels are looked up by index; the relation labels and branch relation rows are checked
    // straight from their tables.
    EXPECT_EQ(SearchStarLabel(0), "羊刃");
    EXPECT_EQ(SearchStarLabel(20), "三奇");
    EXPECT_EQ(SearchStarLabel(34), "流霞");
    EXPECT_EQ(kSearchRelationLabels[10], "天乙贵人");
    EXPECT_EQ(kBranchRelationRows[24].label, "寅巳申三刑");
}

}  // namespace
}  // namespace qorvel
