#pragma once
#include <array>
#include <cstdint>

#include "platform/num_util.h"

namespace qorvel {

// Stem, branch and relation helpers shared by all chart code.
//
// Numbering: stems 甲 = 1 .. 癸 = 10 held modulo 10 (0 = 癸), branches
// 子 = 1 .. 亥 = 12 held modulo 12 (0 = 亥), pillars 甲子 = 1 .. 癸亥 = 60 held
// modulo 60 (0 = 癸亥); the stem of pillar p is p mod 10, its branch p mod 12.
// Elements 0 水 1 木 2 火 3 土 4 金; ten gods 0..9 比肩 .. 正印; growth phases
// 0..11 长生 .. 养. Every argument is reduced modulo 10, 12 or 60 first, so any
// integer is accepted. No helper allocates; all are table lookups and integer
// arithmetic.

namespace chartdetail {

// Branch of 长生 of each stem (癸 first).
inline constexpr std::array<int8_t, 10> kBirthBranch{4, 0, 7, 3, 10, 3, 10, 6, 1, 9};
// Six-harm partner of each branch (亥 first).
inline constexpr std::array<int8_t, 12> kHarmPartner{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 10};
// Six-destruction partner of each branch (亥 first).
inline constexpr std::array<int8_t, 12> kDestructionPartner{3, 10, 5, 0, 7, 2, 9, 4, 11, 6, 1, 8};
// Element of each six-combination, by the pair's sum and smaller branch:
// 子丑 土, 亥寅 木, 卯戌 火, 辰酉 金, 巳申 水, 午未 土.
struct ComboPair {
    int8_t a, b, element;
};
inline constexpr std::array<ComboPair, 6> kSixCombinations{{
    {1, 2, 3},
    {0, 3, 1},
    {4, 11, 2},
    {5, 10, 4},
    {6, 9, 0},
    {7, 8, 3},
}};
// Six-combination element of every ordered branch pair, -1 for none.
inline constexpr std::array<std::array<int8_t, 12>, 12> kSixCombinationTable = [] {
    std::array<std::array<int8_t, 12>, 12> t{};
    for (auto& row : t) row.fill(-1);
    for (const ComboPair& p : kSixCombinations) {
        t[static_cast<size_t>(p.a)][static_cast<size_t>(p.b)] = p.element;
        t[static_cast<size_t>(p.b)][static_cast<size_t>(p.a)] = p.element;
    }
    return t;
}();
// Punishment result of every ordered branch pair, -1 for none. Undirected
// pairs (亥亥 子卯 辰辰 午午 酉酉) give their first branch in either order;
// directed pairs (寅巳 未丑 巳申 丑戌 申寅 戌未) only in this order.
inline constexpr std::array<std::array<int8_t, 12>, 12> kPunishmentTable = [] {
    std::array<std::array<int8_t, 12>, 12> t{};
    for (auto& row : t) row.fill(-1);
    constexpr int8_t undirected[5][2]{{0, 0}, {1, 4}, {5, 5}, {7, 7}, {10, 10}};
    constexpr int8_t directed[6][2]{{3, 6}, {8, 2}, {6, 9}, {2, 11}, {9, 3}, {11, 8}};
    for (const auto& p : directed) t[static_cast<size_t>(p[0])][static_cast<size_t>(p[1])] = p[0];
    for (const auto& p : undirected) {
        t[static_cast<size_t>(p[0])][static_cast<size_t>(p[1])] = p[0];
        t[static_cast<size_t>(p[1])][static_cast<size_t>(p[0])] = p[0];
    }
    return t;
}();
// Nayin element of each pair of pillars, starting with 壬戌 癸亥.
inline constexpr std::array<int8_t, 30> kNayin{0, 4, 2, 1, 3, 4, 2, 0, 3, 4, 1, 0, 3, 2, 1,
                                               0, 4, 2, 1, 3, 4, 2, 0, 3, 4, 1, 0, 3, 2, 1};

constexpr size_t StemIx(int s) { return static_cast<size_t>(qorvel::FloorMod(s, 10)); }
constexpr size_t BranchIx(int b) { return static_cast<size_t>(qorvel::FloorMod(b, 12)); }

}  // namespace chartdetail

namespace chartdetail {
// Growth phase of stem s at branch b: yang stems run forward from their 长生
// branch, yin stems (癸 included) backward.
constexpr int GrowthPhaseRule(int s, int b) {
    const int c = kBirthBranch[static_cast<size_t>(s)];
    int phase = (s & 1) ? b - c : c - b;
    if (phase < 0) phase += 12;
    return phase;
}
// Ten god of stem x against day stem d (both 0..9).
constexpr int TenGodRule(int d, int x) {
    if (d > x) x += 10;
    if ((d & 1) == 0 && ((x - d) & 1) != 0) x += 2;
    return (x - d) % 10;
}
inline constexpr std::array<std::array<int8_t, 12>, 10> kGrowthPhase = [] {
    std::array<std::array<int8_t, 12>, 10> t{};
    for (int s = 0; s < 10; ++s)
        for (int b = 0; b < 12; ++b)
            t[static_cast<size_t>(s)][static_cast<size_t>(b)] = static_cast<int8_t>(GrowthPhaseRule(s, b));
    return t;
}();
inline constexpr std::array<std::array<int8_t, 10>, 10> kTenGod = [] {
    std::array<std::array<int8_t, 10>, 10> t{};
    for (int d = 0; d < 10; ++d)
        for (int x = 0; x < 10; ++x)
            t[static_cast<size_t>(d)][static_cast<size_t>(x)] = static_cast<int8_t>(TenGodRule(d, x));
    return t;
}();
// Clash result of every branch pair: the smaller branch, or -1.
inline constexpr std::array<std::array<int8_t, 12>, 12> kClash = [] {
    std::array<std::array<int8_t, 12>, 12> t{};
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b)
            t[static_cast<size_t>(a)][static_cast<size_t>(b)] =
                static_cast<int8_t>((a - b + 12) % 12 == 6 ? (a < b ? a : b) : -1);
    return t;
}();
}  // namespace chartdetail

// Growth phase 0..11 of stem s at branch b.
constexpr int GrowthPhaseOf(int s, int b) {
    return chartdetail::kGrowthPhase[chartdetail::StemIx(s)][chartdetail::BranchIx(b)];
}

// Ten god 0..9 of stem x against day stem d.
constexpr int TenGodOf(int d, int x) { return chartdetail::kTenGod[chartdetail::StemIx(d)][chartdetail::StemIx(x)]; }

// The stem that stands as ten god g (0..9) to day stem d; TenGodOf(d, result) == g.
constexpr int16_t StemOfTenGod(int d, int g) {
    const int ds = qorvel::FloorMod(d, 10);
    const int gd = qorvel::FloorMod(g, 10);
    int r = (ds + gd) % 10;
    if ((ds & 1) == 0 && (gd & 1) != 0) {
        r -= 2;
        if (r < 0) r += 10;
    }
    return static_cast<int16_t>(r);
}

// Ten-god group 0..4 (比劫 食伤 财 官杀 印) of a ten god 0..9.
constexpr int TenGodGroup(int g) { return g / 2; }

// Element of the six-combination of branches a and b, or -1.
constexpr int SixCombination(int a, int b) {
    return chartdetail::kSixCombinationTable[chartdetail::BranchIx(a)][chartdetail::BranchIx(b)];
}

// b when branches a and b harm each other, else -1.
constexpr int SixHarm(int a, int b) {
    const int br = qorvel::FloorMod(b, 12);
    return chartdetail::kHarmPartner[chartdetail::BranchIx(a)] == br ? br : -1;
}

// b when branches a and b destroy each other, else -1.
constexpr int SixDestruction(int a, int b) {
    const int br = qorvel::FloorMod(b, 12);
    return chartdetail::kDestructionPartner[chartdetail::BranchIx(a)] == br ? br : -1;
}

// The smaller of branches a and b when they clash, else -1 (巳亥 gives 0).
constexpr int BranchClash(int a, int b) {
    return chartdetail::kClash[chartdetail::BranchIx(a)][chartdetail::BranchIx(b)];
}

namespace chartdetail {
// 天克地冲 of every pillar pair: branches six apart and stems four or six apart.
inline constexpr std::array<std::array<bool, 60>, 60> kPillarClash = [] {
    std::array<std::array<bool, 60>, 60> t{};
    for (int p = 0; p < 60; ++p)
        for (int q = 0; q < 60; ++q) {
            const int s = (p % 10 - q % 10 + 10) % 10;
            const int b = (p % 12 - q % 12 + 12) % 12;
            t[static_cast<size_t>(p)][static_cast<size_t>(q)] = b == 6 && (s == 4 || s == 6);
        }
    return t;
}();
}  // namespace chartdetail

// True when the stems clash and the branches clash (天克地冲).
constexpr bool PillarClash(int p, int q) {
    return chartdetail::kPillarClash[static_cast<size_t>(qorvel::FloorMod(p, 60))]
                                    [static_cast<size_t>(qorvel::FloorMod(q, 60))];
}

// The first branch of the punishment pair when a punishes b, else -1.
// 子卯 gives 1 in either order; 寅巳 gives 3 while 巳寅 gives -1.
constexpr int BranchPunishment(int a, int b) {
    return chartdetail::kPunishmentTable[chartdetail::BranchIx(a)][chartdetail::BranchIx(b)];
}

namespace chartdetail {
// Three-harmony rule on branches 1..12 (亥 counted as 12): the frames are known
// by the product and the sum of their three branches.
constexpr int ThreeHarmonyRule(int x, int y, int z) {
    const int product = x * y * z;
    const int sum = x + y + z;
    if (product == 231 && sum == 21) return 2;  // 寅午戌 火
    if (product == 384 && sum == 24) return 1;  // 亥卯未 木
    if (product == 120 && sum == 18) return 4;  // 巳酉丑 金
    if (product == 45 && sum == 15) return 0;   // 申子辰 水
    return -1;
}
inline constexpr std::array<std::array<std::array<int8_t, 12>, 12>, 12> kThreeHarmony = [] {
    std::array<std::array<std::array<int8_t, 12>, 12>, 12> t{};
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b)
            for (int c = 0; c < 12; ++c)
                t[static_cast<size_t>(a)][static_cast<size_t>(b)][static_cast<size_t>(c)] =
                    static_cast<int8_t>(ThreeHarmonyRule(a == 0 ? 12 : a, b == 0 ? 12 : b, c == 0 ? 12 : c));
    return t;
}();
}  // namespace chartdetail

// Element of the three-harmony frame of branches a, b, c in any order, or -1:
// 申子辰 水, 亥卯未 木, 寅午戌 火, 巳酉丑 金.
constexpr int ThreeHarmonyFrame(int a, int b, int c) {
    return chartdetail::kThreeHarmony[chartdetail::BranchIx(a)][chartdetail::BranchIx(b)][chartdetail::BranchIx(c)];
}

// The smaller of stems a and b when they combine, else -1:
// 1 甲己, 2 乙庚, 3 丙辛, 4 丁壬, 0 戊癸.
constexpr int StemCombination(int a, int b) {
    const int x = qorvel::FloorMod(a, 10);
    const int y = qorvel::FloorMod(b, 10);
    return (x - y + 10) % 10 == 5 ? (x < y ? x : y) : -1;
}

// Index 0..29 of the nayin of pillar p (the pair 壬戌 癸亥 is 0, 甲子 乙丑 is 1).
constexpr int NayinIndex(int p) {
    int q = qorvel::FloorMod(p, 60);
    if (q & 1) q = (q + 1) % 60;
    return q / 2;
}

// Nayin element 0..4 of pillar p.
constexpr int NayinElement(int p) { return chartdetail::kNayin[static_cast<size_t>(NayinIndex(p))]; }

// The year whose pillar is yearPillar, from a calendar year of the birth: the
// year itself, or the year before when the birth falls before its 立春
// ((year + 6897) mod 60 is the pillar of a year).
constexpr int YearOfYearPillar(int year, int yearPillar) {
    return qorvel::FloorMod(year + 6897, 60) == qorvel::FloorMod(yearPillar, 60) ? year : year - 1;
}

// Decade 0..5 of pillar p: 0 for 甲子 .. 癸酉, 5 for 甲寅 .. 癸亥 (癸亥 counted as 60).
constexpr int PillarDecade(int p) {
    const int n = qorvel::FloorMod(p, 60);
    return ((n == 0 ? 60 : n) - 1) / 10;
}

// The two void branches (空亡) of pillar p's decade: the first is
// 11 − 2 × decade, the second the branch after it. The 甲子 decade gives
// 戌 亥, the decade of 癸亥 (甲寅) gives 子 丑.
constexpr std::array<int, 2> VoidBranchesOf(int p) {
    const int first = 11 - 2 * PillarDecade(p);
    return {first, (first + 1) % 12};
}

// Branch of the double hour that holds clock hour h (0..23): 23 and 0 give
// 子 (1), 1 and 2 give 丑 (2) … 21 and 22 give 亥 (0).
constexpr int HourBranchOf(int h) { return (qorvel::FloorMod(h + 1, 24) / 2 + 1) % 12; }

}  // namespace qorvel
