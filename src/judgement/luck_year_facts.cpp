/*
 * Derives the facts of one age: its luck, annual and minor-luck pillars, then, for the luck pillar
 * (index 0) and the annual pillar (index 1), their ten gods, favour classes, stem combinations,
 * branch relations with the four natal branches, and spirit stars. BuildLuckYearFacts reads f.Age
 * and c.Results and writes everything into f, summing the count arrays over both pillars.
 * PairRelation settles two-branch relations, kTriples and kStorehouses the three- and four-branch
 * sets, and the tables give the star branches.
 */
#include "judgement/luck_year_facts.h"

#include <algorithm>
#include <initializer_list>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/num_util.h"

namespace qorvel::judgement {
namespace {

using BR = BranchRecord;

// Blade branch of each day stem (癸 first), without and with yangren; the 禄
// branch; the noble (天乙) branches.
constexpr std::array<std::array<int8_t, 10>, 2> kBlade{
    {{0, 4, 3, 7, 6, 7, 6, 10, 9, 1}, {2, 4, 5, 7, 8, 7, 8, 10, 11, 1}}};
// Indexed by day stem, like each row of kBlade and kNoble.
constexpr std::array<int8_t, 10> kLu{1, 3, 4, 6, 7, 6, 7, 9, 10, 0};
constexpr std::array<std::array<int8_t, 2>, 10> kNoble{
    {{4, 6}, {2, 8}, {1, 9}, {0, 10}, {0, 10}, {2, 8}, {1, 9}, {3, 7}, {3, 7}, {4, 6}}};
// 魁罡 pillars: 庚辰 壬辰 戊戌 庚戌.
constexpr std::array<int, 4> kKuiGang{17, 29, 35, 47};

// Frame stars by the frame of the day branch (branch mod 4: 0 亥卯未, 1 申子辰,
// 2 巳酉丑, 3 寅午戌): the branch of each star in kFrameStarSlots.
constexpr std::array<int, 7> kFrameStarSlots{SpiritStar::TaoHua,    SpiritStar::YiMa,   SpiritStar::HuaGai,
                                             SpiritStar::JiangXing, SpiritStar::JieSha, SpiritStar::ZaiSha,
                                             SpiritStar::WangShen};
// Rows follow kFrameStarSlots column by column, so column i is the branch of star
// kFrameStarSlots[i].
constexpr std::array<std::array<int8_t, 7>, 4> kFrameStars{{
    {1, 6, 8, 4, 9, 10, 3},  // 亥卯未
    {10, 3, 5, 1, 6, 7, 0},  // 申子辰
    {7, 0, 2, 10, 3, 4, 9},  // 巳酉丑
    {4, 9, 11, 7, 0, 1, 6},  // 寅午戌
}};
// Element of the three-harmony frame by branch mod 4.
constexpr std::array<int, 4> kFrameElement{1, 0, 4, 2};

// A set of branches as bits: branches a, b, c (and d) are exactly a set of
// three (four) when their bits equal the set's, which also makes them
// distinct.
constexpr unsigned Bits(std::initializer_list<int> branches) {
    unsigned bits = 0;
    // Branches are 0..11, so every set fits in 12 bits; a repeated branch sets the same bit and
    // shrinks the set.
    for (int b : branches) bits |= 1u << b;
    return bits;
}

// Three-branch sets in the order they are tried: the set, the slot, the code.
struct TripleSet {
    unsigned bits;
    int slot;
    int code;
};
// Several sets can match one pillar; the later natal pair overwrites the slot, so among matches
// found for different pairs the last pair's code stands.
constexpr std::array<TripleSet, 10> kTriples{{
    {Bits({3, 7, 11}), BranchRelation::ThreeHarmony, 2},     // 寅午戌
    {Bits({0, 4, 8}), BranchRelation::ThreeHarmony, 1},      // 亥卯未
    {Bits({2, 6, 10}), BranchRelation::ThreeHarmony, 4},     // 巳酉丑
    {Bits({1, 5, 9}), BranchRelation::ThreeHarmony, 0},      // 申子辰
    {Bits({0, 1, 2}), BranchRelation::Directional, 0},       // 亥子丑
    {Bits({3, 4, 5}), BranchRelation::Directional, 1},       // 寅卯辰
    {Bits({6, 7, 8}), BranchRelation::Directional, 2},       // 巳午未
    {Bits({9, 10, 11}), BranchRelation::Directional, 4},     // 申酉戌
    {Bits({2, 8, 11}), BranchRelation::ThreePunishment, 2},  // 丑未戌
    {Bits({3, 6, 9}), BranchRelation::ThreePunishment, 3},   // 寅巳申
}};
// The six unordered pairs of the four natal positions; each is joined with the pillar branch to
// test for a set of three.
constexpr std::array<std::array<int, 2>, 6> kNatalPairs{{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
constexpr unsigned kStorehouses = Bits({2, 5, 8, 11});  // 丑 辰 未 戌

// 0 for the useful or favourable group, 1 for the unfavourable or enemy group, 2 otherwise; when
// one group fills several roles, the useful/favourable test wins.
int FavourClassOf(const ChartResults& r, int group) {
    if (group == r.RoleGroups[RolePos::Useful] || group == r.RoleGroups[RolePos::Favourable]) return 0;
    if (group == r.RoleGroups[RolePos::Unfavourable] || group == r.RoleGroups[RolePos::Enemy]) return 1;
    return 2;
}

// The slot a natal branch n sets against branch l, the first that holds, and
// its code; false when none does.
bool PairRelation(int n, int l, int& slot, int& code) {
    // The order of the branches decides which relation a pair reports; only one slot is written
    // per natal branch.
    if (n == l && (l == 0 || l == 5 || l == 7 || l == 10)) {
        slot = BranchRelation::Punishment, code = l;
    } else if (FloorMod(n - l, 12) == 6) {
        // The two branches differ by 6, so n % 6 equals l % 6 and the code does not depend on
        // order.
        slot = BranchRelation::Clash, code = n % 6;
    } else if (SixCombination(n, l) >= 0) {
        slot = BranchRelation::SixCombination, code = std::min(n, l);
    } else if (SixHarm(n, l) >= 0) {
        slot = BranchRelation::Harm, code = std::min(n, l);
    } else if (n != l && n % 4 == l % 4 && (n % 3 == 1 || l % 3 == 1)) {
        // Same frame, and one of the two is its 帝旺 branch (子 卯 午 酉).
        slot = BranchRelation::HalfCombination;
        // Example: l = 4, n = 8 share frame 0 and 4 % 3 == 1; since 8 % 3 == 2 the code is 10 *
        // kFrameElement[0] + 5 = 15.
        code = 10 * kFrameElement[static_cast<size_t>(l % 4)] + (l % 3 == 2 || n % 3 == 2 ? 5 : 0);
    } else if ((n == 1 && l == 4) || (n == 4 && l == 1)) {
        slot = BranchRelation::Punishment, code = 1;
    } else {
        return false;
    }
    return true;
}

}  // namespace

int LuckDirection(const ChartContext& c) {
    const bool yang = (FloorMod(c.Results.Pillars[PillarPos::Year], 2)) == 1;
    // +1 when a male has a yang (odd) year pillar or a female a yin one, otherwise -1.
    return (c.Input.IsMale != 0) == yang ? 1 : -1;
}

void BuildLuckYearFacts(const ChartContext& c, LuckYearFacts& f) {
    const ChartResults& r = c.Results;
    const int age = f.Age;
    const int dir = LuckDirection(c);
    const int d = PillarStem(r.Pillars[PillarPos::Day]);
    const int monthElement = BranchElement(PillarBranch(r.Pillars[PillarPos::Month]));
    const int yb = PillarBranch(r.Pillars[PillarPos::Year]);
    std::array<int, 4> natal{};
    for (size_t i = 0; i < 4; ++i) natal[i] = PillarBranch(r.Pillars[i]);

    // The counts and star rows are zeroed here because the loop below adds to them for both
    // pillars; Stems and Branches are reset per pillar.
    f.StemTenGodCounts = {};
    f.StemGroupCounts = {};
    f.MainTenGodCounts = {};
    f.HiddenTenGodCounts = {};
    f.MainGroupCounts = {};
    f.HiddenGroupCounts = {};
    f.StarRows = {};

    // Example: age 35, StartAge 5, dir +1 gives (30 / 10 + 1) = 4, the fourth pillar after the
    // month pillar, wrapped into 0..59. Integer division truncates toward zero, so ages just below
    // StartAge also give step 1.
    f.LuckPillar =
        static_cast<int16_t>(FloorMod(((age - r.StartAge) / 10 + 1) * dir + r.Pillars[PillarPos::Month], 60));
    f.AnnualPillar = static_cast<int16_t>(FloorMod(age + r.PillarYear + 6896, 60));
    // The minor-luck pillar steps one per year from the hour pillar in the luck direction; it is
    // stored but not analysed below.
    f.SmallLuckPillar = static_cast<int16_t>(FloorMod(age * dir + r.Pillars[PillarPos::Hour], 60));

    const std::array<int, 2> pillars{f.LuckPillar, f.AnnualPillar};
    for (size_t k = 0; k < 2; ++k) {
        const int p = pillars[k], s = PillarStem(p), l = PillarBranch(p);
        StemRecord& st = f.Stems[k];
        BranchRecord& br = f.Branches[k];
        st = StemRecord{};
        br = BranchRecord{};

        st.TenGod = static_cast<int16_t>(TenGodOf(d, s));
        // Ten gods come in pairs, so dividing by 2 gives the group that RoleGroups and the group
        // counts use.
        st.Group = static_cast<int16_t>(st.TenGod / 2);
        ++f.StemTenGodCounts[static_cast<size_t>(st.TenGod)];
        ++f.StemGroupCounts[static_cast<size_t>(st.Group)];
        st.Phase = static_cast<uint8_t>(GrowthPhaseOf(s, l));
        st.Season = static_cast<uint8_t>(SeasonStateOf(StemElement(s), monthElement));

        br.TenGod = static_cast<int16_t>(TenGodOf(d, MainQiStem(l)));
        br.Group = static_cast<int16_t>(br.TenGod / 2);
        ++f.MainTenGodCounts[static_cast<size_t>(br.TenGod)];
        ++f.MainGroupCounts[static_cast<size_t>(br.Group)];
        br.Season = static_cast<uint8_t>(SeasonStateOf(BranchElement(l), monthElement));
        // Slots past HiddenStemCount(l) stay -1 so readers can tell absent hidden stems from god
        // 0.
        br.HiddenTenGods.fill(-1);
        br.HiddenGroups.fill(-1);
        for (int i = 0; i < HiddenStemCount(l); ++i) {
            const int g = TenGodOf(d, HiddenStem(l, i));
            br.HiddenTenGods[static_cast<size_t>(i)] = static_cast<int16_t>(g);
            br.HiddenGroups[static_cast<size_t>(i)] = static_cast<int16_t>(g / 2);
            ++f.HiddenTenGodCounts[static_cast<size_t>(g)];
            ++f.HiddenGroupCounts[static_cast<size_t>(g / 2)];
        }

        st.FavourClass = static_cast<uint8_t>(FavourClassOf(r, st.Group));
        br.FavourClass = static_cast<uint8_t>(FavourClassOf(r, br.Group));

        st.Combination = -1;
        br.Relations.fill(-1);
        // Each natal stem is tried; when several combine with s, the last natal pillar's code is
        // kept.
        for (size_t i = 0; i < 4; ++i) {
            const int code = StemCombination(PillarStem(r.Pillars[i]), s);
            if (code >= 0) st.Combination = static_cast<int16_t>(code);
        }

        // Relations hold -1 for an empty slot; a later natal branch writing the same slot replaces
        // the earlier code.
        for (int n : natal) {
            int slot = 0, code = 0;
            if (PairRelation(n, l, slot, code)) br.Relations[static_cast<size_t>(slot)] = static_cast<int16_t>(code);
        }
        for (const auto& [i, j] : kNatalPairs) {
            const unsigned set = Bits({l, natal[static_cast<size_t>(i)], natal[static_cast<size_t>(j)]});
            for (const TripleSet& t : kTriples)
                if (set == t.bits) {
                    br.Relations[static_cast<size_t>(t.slot)] = static_cast<int16_t>(t.code);
                    break;
                }
        }
        // The four storehouses with year, month and day, or month, day and hour, write code 3 into
        // the Directional slot, overwriting any code a triple put there.
        if (Bits({l, natal[0], natal[1], natal[2]}) == kStorehouses ||
            Bits({l, natal[1], natal[2], natal[3]}) == kStorehouses)
            br.Relations[BranchRelation::Directional] = 3;

        const auto has = [&](int slot) { return br.Relations[static_cast<size_t>(slot)] != -1; };
        br.HasCombination = has(BranchRelation::SixCombination) || has(BranchRelation::ThreeHarmony) ||
                                    has(BranchRelation::HalfCombination) || has(BranchRelation::Directional)
                                ? 1
                                : 0;
        // Three-punishment codes in kTriples are 2 or 3, so > 0 counts every three-punishment
        // found.
        br.HasPunishment = has(BranchRelation::Punishment) || br.Relations[BranchRelation::ThreePunishment] > 0 ? 1 : 0;

        auto& row = f.StarRows[k];
        const auto mark = [&row](int slot, bool on) {
            if (on) row[static_cast<size_t>(slot)] = 1;
        };
        // The settings switch picks which kBlade row gives the blade branch.
        mark(SpiritStar::YangRen, l == kBlade[c.Settings.yangren != 0 ? 1 : 0][static_cast<size_t>(d)]);
        mark(SpiritStar::LuShen, l == kLu[static_cast<size_t>(d)]);
        mark(SpiritStar::KuiGang, std::find(kKuiGang.begin(), kKuiGang.end(), p) != kKuiGang.end());
        // PiMa and SangMen are fixed offsets from the year branch: with year branch 0 they are
        // branches 9 and 2.
        mark(LuckYearStar::PiMa, l == FloorMod(yb + 9, 12));
        mark(LuckYearStar::SangMen, l == FloorMod(yb + 2, 12));
        const auto& noble = kNoble[static_cast<size_t>(d)];
        mark(SpiritStar::TianYi, l == noble[0] || l == noble[1]);
        // The frame comes from the natal day branch, not from the pillar's own branch.
        const auto& frame = kFrameStars[static_cast<size_t>(natal[PillarPos::Day] % 4)];
        for (size_t i = 0; i < kFrameStarSlots.size(); ++i) mark(kFrameStarSlots[i], l == frame[i]);
    }
}

}  // namespace qorvel::judgement
