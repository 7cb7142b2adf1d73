// Element force scores of a chart: counts by element-polarity and ten god,
// seasonal scores of stems and hidden stems, frame bonuses and the day
// master's seasonal support.
#include <algorithm>

#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/relation_kinds.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

namespace forces {
namespace {

// Coefficient by the ten god that the month's main-qi stem bears to the scored
// stem: 比肩 劫财 食神 伤官 偏财 正财 七杀 正官 偏印 正印.
constexpr std::array<float, 10> kSeasonCoefficient{2.0f, 1.75f, 0.9f, 1.0f, 0.7f, 0.8f, 0.5f, 0.6f, 1.5f, 1.25f};

constexpr float kFrameCeiling = 1.0f;

// Hidden stems of each branch (亥 first) with their weights, in the fixed
// hidden-stem order.
struct HiddenWeight {
    int8_t stem, weight;
};
constexpr std::array<std::array<HiddenWeight, 3>, 12> kHiddenWeight{{
    {{{1, 12}, {9, 30}}},          // 亥 甲 壬
    {{{0, 30}}},                   // 子 癸
    {{{0, 9}, {8, 3}, {6, 18}}},   // 丑 癸 辛 己
    {{{1, 30}, {3, 7}, {5, 7}}},   // 寅 甲 丙 戊
    {{{2, 30}}},                   // 卯 乙
    {{{2, 9}, {5, 18}, {0, 3}}},   // 辰 乙 戊 癸
    {{{7, 9}, {3, 30}, {5, 5}}},   // 巳 庚 丙 戊
    {{{6, 9}, {4, 30}}},           // 午 己 丁
    {{{2, 3}, {6, 18}, {4, 9}}},   // 未 乙 己 丁
    {{{5, 10}, {7, 30}, {9, 3}}},  // 申 戊 庚 壬
    {{{8, 30}}},                   // 酉 辛
    {{{8, 9}, {4, 3}, {5, 18}}},   // 戌 辛 丁 戊
}};
static_assert(
    [] {
        for (int b = 0; b < 12; ++b)
            for (int k = 0; k < 3; ++k) {
                const HiddenWeight w = kHiddenWeight[static_cast<size_t>(b)][static_cast<size_t>(k)];
                if (k < HiddenStemCount(b) ? (w.stem != HiddenStem(b, k) || w.weight <= 0) : w.weight != 0)
                    return false;
            }
        return true;
    }(),
    "hidden-stem weights follow the fixed hidden-stem order");

// Yang stem of each element: 壬 甲 丙 戊 庚.
constexpr std::array<int8_t, 5> kYangStemOfElement{9, 1, 3, 5, 7};

void AddFrameBonus(ChartResults& r, int element, int base, int m) {
    const int v = WeightedScore(base, FrameCoefficient(element, m));
    r.PolarityScores[static_cast<size_t>(2 * element)] += static_cast<int16_t>(v / 2);
    r.PolarityScores[static_cast<size_t>(2 * element + 1)] += static_cast<int16_t>(v / 2);
}

void AddFrames(ChartResults& r, const std::array<int, 4>& branches, int m) {
    int element = -1, base = 0;
    // The first pillar triple that is a three-harmony or three-meeting frame.
    for (const auto& t : kPillarTriples) {
        const TripleRelation x =
            ClassifyBranchTriple(branches[static_cast<size_t>(t[0])], branches[static_cast<size_t>(t[1])],
                                 branches[static_cast<size_t>(t[2])]);
        if (x.place == BranchRelation::ThreeHarmony || x.place == BranchRelation::Directional) {
            element = x.code;
            base = x.place == BranchRelation::ThreeHarmony ? kHarmonyBase : kMeetingBase;
            break;
        }
    }
    if (AreFourTombs(branches[0], branches[1], branches[2], branches[3])) {
        element = Element::Earth;
        base = kFourTombsBase;
    }
    if (element >= 0) {
        AddFrameBonus(r, element, base, m);
        return;
    }
    // Half frames: the year, month and day branches each against the later ones.
    int lastElement = -1;
    for (size_t i = 0; i < 3; ++i)
        for (size_t j = i + 1; j < 4; ++j) {
            const int e = HalfHarmonyElement(branches[i], branches[j]);
            if (e < 0 || e == lastElement) continue;
            lastElement = e;
            AddFrameBonus(r, e, kHalfFrameBase, m);
        }
}

}  // namespace

float FrameCoefficient(int element, int m) {
    return std::min(SeasonCoefficient(kYangStemOfElement[static_cast<size_t>(element)], m), kFrameCeiling);
}

int HiddenStemWeight(int b, int k) {
    if (k < 0 || k >= 3) return 0;
    return kHiddenWeight[static_cast<size_t>(FloorMod(b, 12))][static_cast<size_t>(k)].weight;
}

int SeasonPhaseSign(int phase) {
    if (phase == 0 || (phase >= 2 && phase <= 4)) return 1;
    if (phase >= 5 && phase <= 9 && phase != 8) return -1;
    return 0;
}

float SeasonCoefficient(int x, int m) { return kSeasonCoefficient[static_cast<size_t>(TenGodOf(x, m))]; }

void ScoreElements(ChartResults& r) {
    r.PolarityCounts.fill(0);
    r.PolarityCountsHidden.fill(0);
    r.ElementCounts.fill(0);
    r.ElementCountsHidden.fill(0);
    r.PolarityScores.fill(0);
    r.TenGodCounts.fill(0);
    r.TenGodCountsHidden.fill(0);
    r.GroupCounts.fill(0);
    r.GroupCountsHidden.fill(0);

    std::array<int, 4> stems{}, branches{};
    for (size_t i = 0; i < 4; ++i) {
        stems[i] = PillarStem(r.Pillars[i]);
        branches[i] = PillarBranch(r.Pillars[i]);
    }
    const int day = stems[PillarPos::Day];
    const int m = MainQiStem(branches[PillarPos::Month]);

    // Seasonal support of the day master, kept in single precision.
    float season = static_cast<float>(kStemWeight) * SeasonCoefficient(day, m);
    for (int b : branches) {
        season += static_cast<float>(kSeasonPhaseStep * SeasonPhaseSign(GrowthPhaseOf(day, b)));
    }
    r.SeasonScore = static_cast<int16_t>(season);

    for (size_t i = 0; i < 4; ++i) {
        const int s = stems[i];
        const int b = branches[i];
        const auto sp = static_cast<size_t>(StemPolarity(s));
        ++r.PolarityCounts[sp];
        ++r.PolarityCountsHidden[sp];
        r.PolarityScores[sp] += static_cast<int16_t>(WeightedScore(kStemWeight, SeasonCoefficient(s, m)));
        ++r.PolarityCounts[static_cast<size_t>(BranchPolarity(b))];
        for (int k = 0; k < HiddenStemCount(b); ++k) {
            const int h = HiddenStem(b, k);
            const auto hp = static_cast<size_t>(StemPolarity(h));
            ++r.PolarityCountsHidden[hp];
            const int w = kHiddenWeight[static_cast<size_t>(b)][static_cast<size_t>(k)].weight;
            r.PolarityScores[hp] += static_cast<int16_t>(WeightedScore(w, SeasonCoefficient(h, m)));
        }
    }

    AddFrames(r, branches, m);

    for (size_t e = 0; e < 5; ++e) {
        r.ElementCounts[e] = static_cast<uint8_t>(r.PolarityCounts[2 * e] + r.PolarityCounts[2 * e + 1]);
        r.ElementCountsHidden[e] =
            static_cast<uint8_t>(r.PolarityCountsHidden[2 * e] + r.PolarityCountsHidden[2 * e + 1]);
    }

    for (size_t i = 0; i < 4; ++i) {
        const int b = branches[i];
        if (i != PillarPos::Day) {
            const auto t = static_cast<size_t>(TenGodOf(day, stems[i]));
            ++r.TenGodCounts[t];
            ++r.TenGodCountsHidden[t];
        }
        ++r.TenGodCounts[static_cast<size_t>(TenGodOf(day, MainQiStem(b)))];
        for (int k = 0; k < HiddenStemCount(b); ++k)
            ++r.TenGodCountsHidden[static_cast<size_t>(TenGodOf(day, HiddenStem(b, k)))];
    }
    for (size_t g = 0; g < 5; ++g) {
        r.GroupCounts[g] = static_cast<uint8_t>(r.TenGodCounts[2 * g] + r.TenGodCounts[2 * g + 1]);
        r.GroupCountsHidden[g] = static_cast<uint8_t>(r.TenGodCountsHidden[2 * g] + r.TenGodCountsHidden[2 * g + 1]);
    }
}

}  // namespace forces

}  // namespace qorvel
