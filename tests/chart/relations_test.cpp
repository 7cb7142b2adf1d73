#include <gtest/gtest.h>

#include <set>

#include "chart/relation_kinds.h"
#include "forces_fixture.h"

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

TEST(Relations, ParagraphOfJiaZiJiChouJiaWuJiWei) {
    const std::array<int16_t, 4> pillars{static_cast<int16_t>(P("甲子")), static_cast<int16_t>(P("己丑")),
                                         static_cast<int16_t>(P("甲午")), static_cast<int16_t>(P("己未"))};
    EXPECT_EQ(forces::RelationsText(pillars),
              "※天干有甲己年月中正之合，甲己年时中正之合，己甲月日中正之合，甲己日时中正之合。"
              "地支有子丑年月六合，子午年日相冲，子未年时相害，丑午月日相害，丑未月时相冲，午未日时六合。\r\n\r\n");
}

TEST(Relations, ChartWithoutRelations) {
    // 甲子 乙巳 丙戌 丁巳: no stem pair combines, no branch pair or triple
    // relates (two 巳 are no self-punishment).
    const std::array<int16_t, 4> pillars{static_cast<int16_t>(P("甲子")), static_cast<int16_t>(P("乙巳")),
                                         static_cast<int16_t>(P("丙戌")), static_cast<int16_t>(P("丁巳"))};
    EXPECT_EQ(forces::RelationsText(pillars), "※天干无合。地支无刑冲害合。\r\n\r\n");
    const ChartResults r = ChartOfPillars(pillars[0], pillars[1], pillars[2], pillars[3]);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Stems[i].Combination, -1);
        EXPECT_EQ(r.Branches[i].Relations, (Codes{N, N, N, N, N, N, N, N}));
    }
}

TEST(Relations, FourTombs) {
    // 乙丑 甲辰 乙未 丙戌: the clashes 丑未 and 辰戌, the punishment 丑未戌, and
    // the four tombs.
    const ChartResults r = ChartOfPillars(P("乙丑"), P("甲辰"), P("乙未"), P("丙戌"));
    for (const BranchRecord& b : r.Branches) EXPECT_EQ(b.Relations[BranchRelation::Directional], 3);
    EXPECT_EQ(r.Branches[0].Relations[BranchRelation::ThreePunishment], 2);
    EXPECT_EQ(r.Branches[1].Relations[BranchRelation::ThreePunishment], N);
    EXPECT_EQ(r.Branches[0].Relations[BranchRelation::Clash], 2);
    EXPECT_EQ(r.Branches[1].Relations[BranchRelation::Clash], 5);
    EXPECT_EQ(forces::RelationsText(r.Pillars),
              "※天干无合。地支有丑未年日相冲，辰戌月时相冲，丑未戌年日时恃势之刑，辰戌丑未四库全。\r\n\r\n");
}

TEST(Relations, PairCodes) {
    struct Case {
        int t, n, place, code;
    };
    const Case cases[] = {
        {7, 7, BranchRelation::Punishment, 7},       // 午午 self-punishment
        {1, 1, -1, -1},                              // 子子: nothing
        {0, 6, BranchRelation::Clash, 0},            // 亥巳
        {11, 5, BranchRelation::Clash, 5},           // 戌辰
        {0, 3, BranchRelation::SixCombination, 0},   // 亥寅
        {11, 10, BranchRelation::Harm, 10},          // 戌酉
        {9, 1, BranchRelation::HalfCombination, 0},  // 申子
        {1, 5, BranchRelation::HalfCombination, 5},  // 子辰
        {9, 5, -1, -1},                              // 申辰: 长生 and 墓 alone
        {4, 8, BranchRelation::HalfCombination, 15}, // 卯未
        {7, 3, BranchRelation::HalfCombination, 20}, // 午寅
        {10, 2, BranchRelation::HalfCombination, 45},// 酉丑
        {4, 1, BranchRelation::Punishment, 1},       // 卯子 无礼之刑
        {3, 6, BranchRelation::Harm, 3},             // 寅巳: harm comes before punishments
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

TEST(Relations, SelfPunishmentAndRepeatedClashes) {
    const ChartResults r = ChartOfPillars(P("甲子"), P("甲午"), P("甲午"), P("甲子"));
    EXPECT_EQ(r.Branches[1].Relations[BranchRelation::Punishment], 7);
    EXPECT_EQ(r.Branches[2].Relations[BranchRelation::Punishment], 7);
    EXPECT_EQ(r.Branches[0].Relations[BranchRelation::Punishment], N);  // 子子: nothing
    EXPECT_EQ(r.Branches[0].Relations[BranchRelation::Clash], 1);
    EXPECT_EQ(forces::RelationsText(r.Pillars),
              "※天干无合。地支有子午年月相冲，子午年日相冲，午午月日自刑，午子月时相冲，午子日时相冲。\r\n\r\n");
}

TEST(Relations, HalfHarmoniesAndAFrame) {
    // 壬申 甲子 丙辰 庚寅: 申子 and 子辰 half harmonies, 申寅 clash, 申子辰 frame.
    const ChartResults r = ChartOfPillars(P("壬申"), P("甲子"), P("丙辰"), P("庚寅"));
    EXPECT_EQ(r.Branches[0].Relations, (Codes{3, N, N, N, 0, 0, N, N}));
    EXPECT_EQ(r.Branches[1].Relations, (Codes{N, N, N, N, 0, 5, N, N}));  // the later pair 子辰 decides
    EXPECT_EQ(r.Branches[2].Relations, (Codes{N, N, N, N, 0, 5, N, N}));
    EXPECT_EQ(r.Branches[3].Relations, (Codes{3, N, N, N, N, N, N, N}));
    EXPECT_EQ(forces::RelationsText(r.Pillars),
              "※天干无合。地支有申子年月半三合水局，申寅年时相冲，子辰月日半三合水局，申子辰年月日三合水局。\r\n\r\n");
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

TEST(Relations, EveryParagraphForm) {
    struct Case {
        const char *y, *m, *d, *h;
        const char* text;
    };
    const Case cases[] = {
        {"甲寅", "丁卯", "戊辰", "庚子",
         "※天干无合。地支有卯辰月日相害，卯子月时无礼之刑，辰子日时半三合水局，寅卯辰年月日三会东方木。\r\n\r\n"},
        {"甲寅", "己巳", "壬申", "丙午",
         "※天干有甲己年月中正之合。地支有寅巳年月相害，寅申年日相冲，寅午年时半三合火局，巳申月日六合，"
         "寅巳申年月日无恩之刑。\r\n\r\n"},
        {"戊子", "癸亥", "乙丑", "庚辰",
         "※天干有戊癸年月无情之合，乙庚日时仁义之合。地支有子丑年日六合，子辰年时半三合水局，"
         "子亥丑年月日三会北方水。\r\n\r\n"},
        {"丙午", "辛未", "丁巳", "壬寅",
         "※天干有丙辛年月威制之合，丁壬日时淫匿之合。地支有午未年月六合，午寅年时半三合火局，巳寅日时相害，"
         "午未巳年月日三会南方火。\r\n\r\n"},
        {"乙亥", "己卯", "辛未", "丁酉",
         "※天干无合。地支有亥卯年月半三合木局，卯未月日半三合木局，卯酉月时相冲，亥卯未年月日三合木局。\r\n\r\n"},
        {"己巳", "癸酉", "辛丑", "丙申",
         "※天干有辛丙日时威制之合。地支有巳酉年月半三合金局，巳申年时六合，酉丑月日半三合金局，"
         "巳酉丑年月日三合金局。\r\n\r\n"},
        {"庚申", "乙酉", "甲戌", "丙子",
         "※天干有庚乙年月仁义之合。地支有申子年时半三合水局，酉戌月日相害，申酉戌年月日三会西方金。\r\n\r\n"},
        {"丙寅", "甲午", "壬戌", "辛亥",
         "※天干有丙辛年时威制之合。地支有寅午年月半三合火局，寅亥年时六合，午戌月日半三合火局，"
         "寅午戌年月日三合火局。\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const std::array<int16_t, 4> pillars{static_cast<int16_t>(P(c.y)), static_cast<int16_t>(P(c.m)),
                                             static_cast<int16_t>(P(c.d)), static_cast<int16_t>(P(c.h))};
        EXPECT_EQ(forces::RelationsText(pillars), c.text) << c.y << c.m << c.d << c.h;
    }
    // The codes of two of them: 寅巳申 and 子卯; 寅卯辰 and 子辰.
    ChartResults r = ChartOfPillars(P("甲寅"), P("己巳"), P("壬申"), P("丙午"));
    EXPECT_EQ(r.Branches[0].Relations, (Codes{3, N, 3, N, N, 20, N, 3}));
    EXPECT_EQ(r.Branches[1].Relations, (Codes{N, N, 3, 6, N, N, N, 3}));
    EXPECT_EQ(r.Branches[3].Relations, (Codes{N, N, N, N, N, 20, N, N}));
    r = ChartOfPillars(P("甲寅"), P("丁卯"), P("戊辰"), P("庚子"));
    EXPECT_EQ(r.Branches[1].Relations, (Codes{N, 1, 4, N, N, N, 1, N}));
    EXPECT_EQ(r.Branches[3].Relations, (Codes{N, 1, N, N, N, 5, N, N}));
}

}  // namespace
