#include <gtest/gtest.h>

#include <string>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

// Numbering: stems 0 癸 1 甲 .. 9 壬; branches 0 亥 1 子 .. 11 戌.

TEST(StemBranch, GrowthPhases) {
    struct Case {
        int stem, branch, phase;
    };
    const Case cases[] = {
        {1, 0, 0},    // 甲 at 亥: 长生
        {0, 1, 3},    // 癸 at 子: 临官
        {2, 3, 4},    // 乙 at 寅: 帝旺
        {1, 4, 4},    // 甲 at 卯: 帝旺
        {1, 8, 8},    // 甲 at 未: 墓
        {2, 7, 0},    // 乙 at 午: 长生
        {2, 8, 11},   // 乙 at 未: 养 (yin runs backward)
        {0, 4, 0},    // 癸 at 卯: 长生
        {0, 5, 11},   // 癸 at 辰: 养
        {9, 9, 0},    // 壬 at 申: 长生
        {9, 8, 11},   // 壬 at 未: 养
        {7, 10, 4},   // 庚 at 酉: 帝旺
        {8, 9, 4},    // 辛 at 申: 帝旺
        {5, 11, 8},   // 戊 at 戌: 墓 (with 丙)
        {6, 2, 8},    // 己 at 丑: 墓 (with 丁)
        {11, 12, 0},  // out-of-range arguments are reduced: 甲 at 亥
    };
    for (const Case& c : cases) EXPECT_EQ(GrowthPhaseOf(c.stem, c.branch), c.phase) << c.stem << "," << c.branch;
    // Every stem passes through each phase exactly once over the twelve branches.
    for (int s = 0; s < 10; ++s) {
        int seen = 0;
        for (int b = 0; b < 12; ++b) seen |= 1 << GrowthPhaseOf(s, b);
        EXPECT_EQ(seen, 0xFFF) << s;
    }
}

TEST(StemBranch, TenGods) {
    struct Case {
        int day, other, god;
    };
    const Case cases[] = {
        {1, 0, 9},    // 甲 sees 癸: 正印
        {2, 1, 1},    // 乙 sees 甲: 劫财
        {2, 3, 3},    // 乙 sees 丙: 伤官
        {1, 2, 1},    // 甲 sees 乙: 劫财
        {1, 7, 6},    // 甲 sees 庚: 七杀
        {1, 8, 7},    // 甲 sees 辛: 正官
        {1, 5, 4},    // 甲 sees 戊: 偏财
        {0, 9, 1},    // 癸 sees 壬: 劫财
        {0, 1, 3},    // 癸 sees 甲: 伤官
        {0, 6, 6},    // 癸 sees 己: 七杀
        {0, 5, 7},    // 癸 sees 戊: 正官
        {0, 8, 8},    // 癸 sees 辛: 偏印
        {0, 7, 9},    // 癸 sees 庚: 正印
        {11, -9, 0},  // any integers, taken modulo 10
    };
    for (const Case& c : cases) EXPECT_EQ(TenGodOf(c.day, c.other), c.god) << c.day << "," << c.other;
    for (int d = -20; d < 20; ++d) {
        EXPECT_EQ(TenGodOf(d, d), 0);
        for (int g = 0; g < 10; ++g) {
            const int16_t s = StemOfTenGod(d, g);
            EXPECT_GE(s, 0);
            EXPECT_LT(s, 10);
            EXPECT_EQ(TenGodOf(d, s), g) << d << "," << g;
        }
    }
    EXPECT_EQ(StemOfTenGod(2, 1), 1);  // 乙's 劫财 is 甲
    EXPECT_EQ(StemOfTenGod(1, 9), 0);  // 甲's 正印 is 癸
}

TEST(StemBranch, SixCombinationsHarmsAndDestructions) {
    // Every pair of the six combinations, in both orders; all other pairs -1.
    int combos = 0;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b)
            if (SixCombination(a, b) >= 0) ++combos;
    EXPECT_EQ(combos, 12);
    struct Case {
        int a, b, element;
    };
    const Case cases[] = {{1, 2, 3}, {2, 1, 3}, {0, 3, 1},  {3, 0, 1},  {4, 11, 2}, {5, 10, 4},
                          {6, 9, 0}, {7, 8, 3}, {1, 1, -1}, {1, 7, -1}, {12, 3, 1}};
    for (const Case& c : cases) EXPECT_EQ(SixCombination(c.a, c.b), c.element) << c.a << "," << c.b;

    EXPECT_EQ(SixHarm(1, 8), 8);  // 子未
    EXPECT_EQ(SixHarm(8, 1), 1);
    EXPECT_EQ(SixHarm(0, 9), 9);     // 亥申
    EXPECT_EQ(SixHarm(10, 11), 11);  // 酉戌
    EXPECT_EQ(SixHarm(1, 2), -1);
    EXPECT_EQ(SixDestruction(1, 10), 10);  // 子酉
    EXPECT_EQ(SixDestruction(10, 1), 1);
    EXPECT_EQ(SixDestruction(0, 3), 3);  // 亥寅
    EXPECT_EQ(SixDestruction(1, 7), -1);
    // Both relations are symmetric.
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b) {
            EXPECT_EQ(SixHarm(a, b) >= 0, SixHarm(b, a) >= 0);
            EXPECT_EQ(SixDestruction(a, b) >= 0, SixDestruction(b, a) >= 0);
        }
}

TEST(StemBranch, Clashes) {
    struct Case {
        int a, b, result;
    };
    const Case cases[] = {{0, 6, 0},  {6, 0, 0},  {1, 7, 1},  {7, 1, 1}, {11, 5, 5},
                          {1, 1, -1}, {1, 6, -1}, {12, 6, 0}, {-1, 5, 5}};
    for (const Case& c : cases) EXPECT_EQ(BranchClash(c.a, c.b), c.result) << c.a << "," << c.b;

    EXPECT_TRUE(PillarClash(1, 7));  // 甲子 庚午: 甲庚 and 子午
    EXPECT_TRUE(PillarClash(7, 1));
    EXPECT_TRUE(PillarClash(1, 55));    // 甲子 戊午: stems four apart
    EXPECT_FALSE(PillarClash(1, 43));   // 甲子 丙午: stems two apart
    EXPECT_FALSE(PillarClash(1, 31));   // 甲子 甲午: stems the same
    EXPECT_FALSE(PillarClash(1, 19));   // 甲子 壬午: stems eight apart
    EXPECT_FALSE(PillarClash(1, 11));   // 甲子 甲戌: branches do not clash
    EXPECT_TRUE(PillarClash(61, -53));  // any integers: 甲子 庚午
}

TEST(StemBranch, Punishments) {
    struct Case {
        int a, b, result;
    };
    const Case cases[] = {
        {1, 4, 1},   {4, 1, 1},                              // 子卯 either way
        {0, 0, 0},   {5, 5, 5},   {7, 7, 7},  {10, 10, 10},  // self punishments
        {3, 6, 3},   {6, 3, -1},                             // 寅巳 directed
        {8, 2, 8},   {2, 8, -1},                             // 未丑
        {6, 9, 6},   {9, 6, -1},                             // 巳申
        {2, 11, 2},  {11, 2, -1},                            // 丑戌
        {9, 3, 9},   {3, 9, -1},                             // 申寅
        {11, 8, 11}, {8, 11, -1},                            // 戌未
        {1, 1, -1},  {4, 4, -1},  {3, 3, -1},                // not self punishments
    };
    for (const Case& c : cases) EXPECT_EQ(BranchPunishment(c.a, c.b), c.result) << c.a << "," << c.b;
}

TEST(StemBranch, ThreeHarmonyFrames) {
    struct Case {
        int a, b, c, element;
    };
    const Case frames[] = {{3, 7, 11, 2}, {0, 4, 8, 1}, {6, 10, 2, 4}, {9, 1, 5, 0}, {12, 4, 8, 1}};
    for (const Case& f : frames) {
        const int args[3] = {f.a, f.b, f.c};
        const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
        for (const auto& o : orders)
            EXPECT_EQ(ThreeHarmonyFrame(args[o[0]], args[o[1]], args[o[2]]), f.element)
                << args[o[0]] << args[o[1]] << args[o[2]];
    }
    EXPECT_EQ(ThreeHarmonyFrame(3, 7, 7), -1);
    EXPECT_EQ(ThreeHarmonyFrame(0, 0, 0), -1);
    EXPECT_EQ(ThreeHarmonyFrame(1, 5, 5), -1);
    // Exactly 4 x 6 ordered triples of distinct branches form a frame.
    int found = 0;
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b)
            for (int c = 0; c < 12; ++c)
                if (ThreeHarmonyFrame(a, b, c) >= 0) ++found;
    EXPECT_EQ(found, 24);
}

TEST(StemBranch, StemCombinations) {
    struct Case {
        int a, b, result;
    };
    const Case cases[] = {{1, 6, 1},  {6, 1, 1},  {2, 7, 2},  {3, 8, 3},
                          {4, 9, 4},  {5, 0, 0},  {0, 5, 0},  // 戊癸 gives 0, not -1
                          {1, 1, -1}, {1, 7, -1}, {11, 16, 1}};
    for (const Case& c : cases) EXPECT_EQ(StemCombination(c.a, c.b), c.result) << c.a << "," << c.b;
}

TEST(StemBranch, Nayin) {
    struct Case {
        int pillar, element;
        const char* name;
    };
    const Case cases[] = {
        {0, 0, "大海水"},   // 癸亥
        {59, 0, "大海水"},  // 壬戌
        {1, 4, "海中金"},   // 甲子
        {2, 4, "海中金"},   // 乙丑
        {3, 2, "炉中火"},   // 丙寅
        {57, 1, "石榴木"},  // 庚申
        {58, 1, "石榴木"},  // 辛酉
        {31, 4, "沙中金"},  // 甲午
        {60, 0, "大海水"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NayinElement(c.pillar), c.element) << c.pillar;
        EXPECT_EQ(kNayinNames[static_cast<size_t>(NayinIndex(c.pillar))], c.name) << c.pillar;
    }
    // The last character of each nayin name is its element.
    for (int p = 0; p < 60; ++p) {
        const std::string_view name = kNayinNames[static_cast<size_t>(NayinIndex(p))];
        EXPECT_EQ(name.substr(name.size() - 3), kElementNames[static_cast<size_t>(NayinElement(p))]) << p;
    }
}

TEST(StemBranch, HourBranchOfEveryClockHour) {
    // 23 and 0 o'clock are 子, then every two hours the next branch.
    std::string row;
    for (int h = 0; h < 24; ++h) row += BranchName(HourBranchOf(h));
    EXPECT_EQ(row, "子丑丑寅寅卯卯辰辰巳巳午午未未申申酉酉戌戌亥亥子");
}

TEST(ChartTables, PillarsStemsAndBranches) {
    EXPECT_EQ(PillarName(0), "癸亥");
    EXPECT_EQ(PillarName(1), "甲子");
    EXPECT_EQ(PillarName(59), "壬戌");
    for (int p = 0; p < 60; ++p) {
        EXPECT_EQ(PillarName(p), std::string(StemName(p)) + std::string(BranchName(p)));
        EXPECT_EQ(PillarOf(PillarStem(p), PillarBranch(p)), p);
    }
    EXPECT_EQ(StemName(-1), "壬");
    EXPECT_EQ(BranchName(12), "亥");
}

TEST(ChartTables, ElementsPolarityAndHiddenStems) {
    for (int s = 0; s < 10; ++s) {
        EXPECT_EQ(StemPolarity(s) / 2, StemElement(s)) << s;
        EXPECT_EQ(StemPolarity(s) % 2, IsYangStem(s) ? 1 : 0) << s;
    }
    for (int b = 0; b < 12; ++b) {
        EXPECT_EQ(BranchPolarity(b) / 2, BranchElement(b)) << b;
        // The main qi is the first hidden stem in the fixed order except for
        // 亥 (壬 then 甲) and the earth branches, whose order starts elsewhere.
        EXPECT_EQ(StemElement(MainQiStem(b)), BranchElement(b)) << b;
        EXPECT_GE(HiddenStemCount(b), 1);
        EXPECT_EQ(HiddenStem(b, HiddenStemCount(b)), -1);
    }
    EXPECT_EQ(HiddenStemCount(1), 1);  // 子
    EXPECT_EQ(HiddenStemCount(0), 2);  // 亥
    EXPECT_EQ(HiddenStemCount(7), 2);  // 午
    EXPECT_EQ(HiddenStem(2, 0), 0);    // 丑: 癸 辛 己
    EXPECT_EQ(HiddenStem(2, 2), 6);
    // Season states: same element 旺, generated 相, generating 休, controlling 囚, controlled 死.
    EXPECT_EQ(SeasonStateOf(Element::Wood, Element::Wood), 0);
    EXPECT_EQ(SeasonStateOf(Element::Fire, Element::Wood), 1);
    EXPECT_EQ(SeasonStateOf(Element::Water, Element::Wood), 2);
    EXPECT_EQ(SeasonStateOf(Element::Metal, Element::Wood), 3);
    EXPECT_EQ(SeasonStateOf(Element::Earth, Element::Wood), 4);
}

}  // namespace qorvel
