// Stem-pair, branch-pair and branch-triple relations by their tables.
#include "chartdata/relation_kinds.h"

#include <algorithm>

#include "chartdata/chart_results.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

namespace forces {
namespace {

// Three-harmony groups (亥 = 0) in the order 长生, 帝旺, 墓, with their elements.
struct HarmonyGroup {
    std::array<int8_t, 3> branches;
    int8_t element;
};
constexpr std::array<HarmonyGroup, 4> kHarmonyGroups{{
    {{9, 1, 5}, 0},   // 申 子 辰 水
    {{0, 4, 8}, 1},   // 亥 卯 未 木
    {{3, 7, 11}, 2},  // 寅 午 戌 火
    {{6, 10, 2}, 4},  // 巳 酉 丑 金
}};

// Six-combination partner of each branch (亥 first): 子丑 寅亥 卯戌 辰酉 巳申 午未.
constexpr std::array<int8_t, 12> kComboPartner{3, 2, 1, 0, 11, 10, 9, 8, 7, 6, 5, 4};
// Six-harm partner of each branch: 子未 丑午 寅巳 卯辰 申亥 酉戌.
constexpr std::array<int8_t, 12> kHarmPartner{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 10};

// Triples by the product and sum of the branch numbers counted 子 = 1 .. 亥 = 12.
struct Triple {
    int product, sum;
    TripleKind kind;
    int place, code;
};
constexpr std::array<Triple, 10> kTriples{{
    {231, 21, TripleKind::HarmonyFire, BranchRelation::ThreeHarmony, 2},              // 寅午戌
    {384, 24, TripleKind::HarmonyWood, BranchRelation::ThreeHarmony, 1},              // 卯未亥
    {120, 18, TripleKind::HarmonyMetal, BranchRelation::ThreeHarmony, 4},             // 丑巳酉
    {45, 15, TripleKind::HarmonyWater, BranchRelation::ThreeHarmony, 0},              // 子辰申
    {24, 15, TripleKind::MeetingWater, BranchRelation::Directional, 0},               // 亥子丑
    {60, 12, TripleKind::MeetingWood, BranchRelation::Directional, 1},                // 寅卯辰
    {336, 21, TripleKind::MeetingFire, BranchRelation::Directional, 2},               // 巳午未
    {990, 30, TripleKind::MeetingMetal, BranchRelation::Directional, 4},              // 申酉戌
    {176, 21, TripleKind::PunishmentPower, BranchRelation::ThreePunishment, 2},       // 丑未戌
    {162, 18, TripleKind::PunishmentUngrateful, BranchRelation::ThreePunishment, 3},  // 寅巳申
}};

int TripleNumber(int b) {
    const int x = qorvel::FloorMod(b, 12);
    return x == 0 ? 12 : x;
}

}  // namespace

int StemPairCode(int a, int b) { return StemCombination(a, b); }

int HalfHarmonyElement(int b, int n) {
    b = qorvel::FloorMod(b, 12);
    n = qorvel::FloorMod(n, 12);
    for (const HarmonyGroup& g : kHarmonyGroups) {
        const auto& br = g.branches;
        const auto at = std::find(br.begin(), br.end(), b) - br.begin();
        if (at == 3) continue;
        const bool partner = at == 1 ? (n == br[0] || n == br[2]) : n == br[1];
        return partner ? g.element : -1;
    }
    return -1;
}

PairRelation ClassifyBranchPair(int t, int n) {
    t = qorvel::FloorMod(t, 12);
    n = qorvel::FloorMod(n, 12);
    const int smaller = std::min(t, n);
    if (n == t) {
        if (t == 0 || t == 5 || t == 7 || t == 10)  // 亥 辰 午 酉
            return {PairKind::SelfPunishment, BranchRelation::Punishment, t, -1};
        return {};
    }
    if (n == (t + 6) % 12) return {PairKind::Clash, BranchRelation::Clash, n >= 6 ? n - 6 : n, -1};
    if (kComboPartner[static_cast<size_t>(t)] == n)
        return {PairKind::SixCombination, BranchRelation::SixCombination, smaller, -1};
    if (kHarmPartner[static_cast<size_t>(t)] == n) return {PairKind::Harm, BranchRelation::Harm, smaller, -1};
    if (const int e = HalfHarmonyElement(t, n); e >= 0)
        return {PairKind::HalfHarmony, BranchRelation::HalfCombination,
                10 * e + (IsTombBranch(t) || IsTombBranch(n) ? 5 : 0), e};
    if ((t == 1 && n == 4) || (t == 4 && n == 1))  // 子卯
        return {PairKind::MutualPunishment, BranchRelation::Punishment, 1, -1};
    return {};
}

TripleRelation ClassifyBranchTriple(int a, int b, int c) {
    const int x = TripleNumber(a), y = TripleNumber(b), z = TripleNumber(c);
    const int product = x * y * z, sum = x + y + z;
    for (const Triple& t : kTriples)
        if (t.product == product && t.sum == sum) return {t.kind, t.place, t.code};
    return {};
}

bool AreFourTombs(int a, int b, int c, int d) {
    const int x = qorvel::FloorMod(a, 12), y = qorvel::FloorMod(b, 12);
    const int z = qorvel::FloorMod(c, 12), w = qorvel::FloorMod(d, 12);
    return x * y * z * w == 880 && x + y + z + w == 26;
}

}  // namespace forces

}  // namespace qorvel
