#pragma once
#include <array>
#include <cstdint>

namespace qorvel {

// Classification of stem pairs, branch pairs and branch triples of a chart,
// shared by the relation codes and the relation paragraph. Stems are numbered
// modulo 10 (0 = 癸), branches modulo 12 (0 = 亥).
namespace forces {

// Pillar pairs and triples in the order the relations are taken.
inline constexpr std::array<std::array<int, 2>, 6> kPillarPairs{{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};
inline constexpr std::array<std::array<int, 3>, 4> kPillarTriples{{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};

// The five-combination code of two stems (0 戊癸, 1 甲己, 2 乙庚, 3 丙辛,
// 4 丁壬), or -1.
int StemPairCode(int a, int b);

enum class PairKind : int8_t { None, SelfPunishment, Clash, SixCombination, Harm, HalfHarmony, MutualPunishment };

// The relation of a branch pair by the first test that holds, with the code
// stored in both branches' records and the relation place it goes to.
struct PairRelation {
    PairKind kind = PairKind::None;
    int place = -1;  // place in BranchRecord::Relations
    int code = -1;
    int element = -1;  // element of a half harmony
};
PairRelation ClassifyBranchPair(int t, int n);

// The relation of a branch triple: a three-harmony frame, a three-meeting or a
// three-branch punishment; kind indexes the triple texts.
enum class TripleKind : int8_t {
    None,
    HarmonyFire,
    HarmonyWood,
    HarmonyMetal,
    HarmonyWater,
    MeetingWater,
    MeetingWood,
    MeetingFire,
    MeetingMetal,
    PunishmentPower,
    PunishmentUngrateful,
};
struct TripleRelation {
    TripleKind kind = TripleKind::None;
    int place = -1;
    int code = -1;
};
TripleRelation ClassifyBranchTriple(int a, int b, int c);

// Element of the half three-harmony of branches b and n (the 帝旺 with the
// 长生 or the 墓 of its group), or -1.
int HalfHarmonyElement(int b, int n);
// True when branch b is the 墓 (丑 辰 未 戌) of its group.
inline constexpr bool IsTombBranch(int b) { return ((b % 12) + 12) % 12 % 3 == 2; }

// True when the four branches are exactly 丑 辰 未 戌.
bool AreFourTombs(int a, int b, int c, int d);

}  // namespace forces

}  // namespace qorvel
