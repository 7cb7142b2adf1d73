#include <gtest/gtest.h>

#include <set>

#include "chartdata/relation_kinds.h"
#include "common/forces_fixture.h"

namespace qorvel {

namespace {

using Codes = std::array<int16_t, 8>;
constexpr int16_t N = -1;

TEST(Relations, CodesOfJiaZiJiChouJiaWuJiWei) {
    const ChartResults r = ChartOfPillars(P("甲子"), P("己丑"), P("甲午"), P("己未"));
    for (const StemRecord& s : r.Stems) EXPECT_EQ(s.Combination, 1);
    //                         clash pun harm six three half meet three-pun
    EXPECT_EQ(r.Branches[0].Relations, (Codes{1, N, 1, 1, N, N, N, N}));  // 子: 午 clash, 未 harm, 丑 six
    EXPECT_EQ(r.Branches[1].Relations, (Codes{2, N, 2, 1, N, N, N, N}));  // 丑: 未 clash, 午 harm, 子 six
    EXPECT_EQ(r.Branches[2].Relations, (Codes{1, N, 2, 7, N, N, N, N}));  // 午: 子 clash, 丑 harm, 未 six
    EXPECT_EQ(r.Branches[3].Relations, (Codes{2, N, 1, 7, N, N, N, N}));  // 未: 丑 clash, 子 harm, 午 six
}

TEST(Relations, PairCodes) {
    struct Case {
        int t, n, place, code;
    };
    const Case cases[] = {
        {7, 7, BranchRelation::Punishment, 7},         // 午午 self-punishment
        {1, 1, -1, -1},                                // 子子: nothing
        {0, 6, BranchRelation::Clash, 0},              // 亥巳
        {11, 5, BranchRelation::Clash, 5},             // 戌辰
        {0, 3, BranchRelation::SixCombination, 0},     // 亥寅
        {11, 10, BranchRelation::Harm, 10},            // 戌酉
        {9, 1, BranchRelation::HalfCombination, 0},    // 申子
        {1, 5, BranchRelation::HalfCombination, 5},    // 子辰
        {9, 5, -1, -1},                                // 申辰: 长生 and 墓 alone
        {4, 8, BranchRelation::HalfCombination, 15},   // 卯未
        {7, 3, BranchRelation::HalfCombination, 20},   // 午寅
        {10, 2, BranchRelation::HalfCombination, 45},  // 酉丑
        {4, 1, BranchRelation::Punishment, 1},         // 卯子 无礼之刑
        {3, 6, BranchRelation::Harm, 3},               // 寅巳: harm comes before punishments
    };
    for (const Case& c : cases) {
        const forces::PairRelation x = forces::ClassifyBranchPair(c.t, c.n);
        EXPECT_EQ(x.place, c.place) << c.t << "," << c.n;
        EXPECT_EQ(x.code, c.code) << c.t << "," << c.n;
    }
}

TEST(Relations, TripleProductsAndSumsNameOneSetOnly) {
    // Every multiset of three branches that matches a set is that set itself.
    std::set<std::array<int, 3>> seen;
    for (int a = 0; a < 12; ++a)
        for (int b = a; b < 12; ++b)
            for (int c = b; c < 12; ++c) {
                if (forces::ClassifyBranchTriple(a, b, c).kind == forces::TripleKind::None) continue;
                EXPECT_TRUE(a != b && b != c) << a << b << c;
                seen.insert({a, b, c});
            }
    EXPECT_EQ(seen.size(), 10u);
}

TEST(Relations, Summary) {
    ChartResults r = ChartOfPillars(P("甲子"), P("己丑"), P("甲午"), P("己未"));
    forces::SummariseRelations(r);
    //                    punishments clashes harms combinations directional
    EXPECT_EQ(r.RelationCounts, (std::array<uint8_t, 5>{0, 4, 4, 8, 0}));
    EXPECT_EQ(r.StemOf, (std::array<uint8_t, 4>{1, 6, 1, 6}));
    EXPECT_EQ(r.BranchOf, (std::array<uint8_t, 4>{1, 2, 7, 8}));
    // 甲午 day: void 辰 and 巳.
    EXPECT_EQ(r.VoidBranches, (std::array<uint8_t, 2>{5, 6}));
    for (const BranchRecord& b : r.Branches) EXPECT_EQ(b.IsVoid, 0);
    // 丑 holds 癸 辛 己 (印 官杀 财 of a 甲 day), 未 holds 乙 己 丁 (比劫 财 食伤).
    EXPECT_EQ(r.TombGroupCounts, (std::array<uint8_t, 5>{1, 1, 2, 1, 1}));

    struct Void {
        const char* day;
        uint8_t a, b;
    };
    const Void voids[] = {{"甲子", 11, 0}, {"癸亥", 1, 2}, {"甲戌", 9, 10}, {"癸酉", 11, 0}};
    for (const Void& v : voids) {
        ChartResults c = ChartOfPillars(P("甲子"), P("甲子"), P(v.day), P("甲子"));
        forces::SummariseRelations(c);
        EXPECT_EQ(c.VoidBranches, (std::array<uint8_t, 2>{v.a, v.b})) << v.day;
    }
    ChartResults c = ChartOfPillars(P("甲戌"), P("乙亥"), P("甲子"), P("甲子"));
    forces::SummariseRelations(c);
    EXPECT_EQ(c.Branches[0].IsVoid, 1);
    EXPECT_EQ(c.Branches[1].IsVoid, 1);
    EXPECT_EQ(c.Branches[2].IsVoid, 0);
}

}  // namespace

}  // namespace qorvel
