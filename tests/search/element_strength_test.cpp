// The candidate's element strengths: the search's own formulas, written out
// here from their tables, against the shared element scorer.
#include <gtest/gtest.h>

#include <random>

#include "chartdata/forces.h"
#include "chartdata/spirit_star_tables.h"
#include "search/vorn_search_extend.h"

namespace qorvel {
namespace {

using stars::BranchNo;
using stars::PillarNo;
using stars::StemNo;

// Stems by number mod 10 (0 = 癸), branches mod 12 (0 = 亥).
constexpr int kStemElement[10] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 0};
// Maps a stem to one of ten slots, where slots 2e and 2e + 1 belong to element e. So 甲 (1) and 乙
// (2) fill slots 3 and 2 of element 1.
constexpr int kStemSlot[10] = {0, 3, 2, 5, 4, 7, 6, 9, 8, 1};
// The main hidden stem of each branch, indexed with 0 = 亥. The month branch's entry is the stem
// every coefficient is judged against.
constexpr int kMainStem[12] = {9, 0, 6, 1, 2, 5, 3, 4, 6, 7, 8, 5};
// The yang stem of each element in kStemElement order. Its coefficient scales a frame bonus.
constexpr int kYangStem[5] = {9, 1, 3, 5, 7};
// Indexed by ten god in the order listed above TenGod, from 比肩 at 2.0 to 正印 at 1.25.
constexpr float kCoefficient[10] = {2.0f, 1.75f, 0.9f, 1.0f, 0.7f, 0.8f, 0.5f, 0.6f, 1.5f, 1.25f};
struct Hidden {
    int stem, weight;
};
// The hidden stems of each branch with their weights, 亥 first; for example, 亥 holds 甲 12 and 壬 30.
const std::vector<Hidden> kHidden[12] = {
    {{1, 12}, {9, 30}},         {{0, 30}},         {{0, 9}, {8, 3}, {6, 18}},
    {{1, 30}, {3, 7}, {5, 7}},  {{2, 30}},         {{2, 9}, {5, 18}, {0, 3}},
    {{7, 9}, {3, 30}, {5, 5}},  {{6, 9}, {4, 30}}, {{2, 3}, {6, 18}, {4, 9}},
    {{5, 10}, {7, 30}, {9, 3}}, {{8, 30}},         {{8, 9}, {4, 3}, {5, 18}},
};

// Ten god of stem x seen from stem d: 比肩 劫财 食神 伤官 偏财 正财 七杀 正官 偏印 正印.
int TenGod(int d, int x) {
    const int de = kStemElement[d], xe = kStemElement[x];
    const bool same = (d % 2) == (x % 2);
    const int relation = ((xe - de) % 5 + 5) % 5;  // 0 same, 1 produced, 2 controlled, 3 controls, 4 produces
    constexpr int kBase[5] = {0, 2, 4, 6, 8};
    // Elements follow the producing order 水 木 火 土 金, so relation 1 is an element d produces. For d
    // = 甲 (1) and x = 丙 (3): relation 1, same parity, 食神 = 2. With x = 丁 it gives 伤官 = 3.
    return kBase[relation] + (same ? 0 : 1);
}

// The float coefficient is widened to double before multiplying, and the product is truncated.
// 0.9f is slightly under 0.9, so 30 × 0.9f gives 26, not 27.
int Trunc(int weight, float coefficient) { return static_cast<int>(static_cast<double>(coefficient) * weight); }

// The element strengths of four pillars by the search's steps.
std::array<int, 5> SearchStrengths(const std::array<int16_t, 4>& pillars) {
    std::array<int, 10> slot{};
    std::array<int, 4> branch{};
    for (size_t i = 0; i < 4; ++i) branch[i] = pillars[i] % 12;
    const int month = kMainStem[branch[1]];
    // coef(x) is the coefficient of the ten god that the month stem is, seen from x.
    const auto coef = [&](int x) { return kCoefficient[TenGod(x, month)]; };
    for (size_t i = 0; i < 4; ++i) {
        const int s = pillars[i] % 10;
        // Each visible stem weighs 36, and each hidden stem adds its table weight.
        slot[static_cast<size_t>(kStemSlot[s])] += Trunc(36, coef(s));
        for (const Hidden& h : kHidden[branch[i]])
            slot[static_cast<size_t>(kStemSlot[h.stem])] += Trunc(h.weight, coef(h.stem));
    }
    // Caps the yang stem's coefficient at 1.0, truncates, and splits the result evenly over the
    // element's two slots. An odd value loses one, so 81 at coefficient 1.0 adds 40 + 40.
    const auto bonus = [&](int element, int worth) {
        const float f = std::min(coef(kYangStem[element]), 1.0f);
        const int b = Trunc(worth, f);
        slot[static_cast<size_t>(2 * element)] += b / 2;
        slot[static_cast<size_t>(2 * element + 1)] += b / 2;
    };
    // 亥 counts as 12 so no product is zero. 寅午戌 then gives 3 × 7 × 11 = 231 with sum 21, the first
    // frame.
    const auto number = [&](size_t i) { return branch[i] == 0 ? 12 : branch[i]; };
    struct Frame {
        int product, sum, element, worth;
    };
    // Product and sum together name a branch triple. The four three-harmony frames are worth 81
    // and the four three-meetings 120, e.g. 亥子丑: 12 × 1 × 2 = 24, sum 15.
    constexpr Frame kFrames[] = {{231, 21, 2, 81}, {384, 24, 1, 81}, {120, 18, 4, 81},  {45, 15, 0, 81},
                                 {24, 15, 0, 120}, {60, 12, 1, 120}, {336, 21, 2, 120}, {990, 30, 4, 120}};
    constexpr size_t kTriples[4][3] = {{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}};
    int element = -1, worth = 0;
    // Triples are tried in this pillar order, and the first matching frame wins.
    for (const auto& t : kTriples) {
        const int p = number(t[0]) * number(t[1]) * number(t[2]);
        const int s = number(t[0]) + number(t[1]) + number(t[2]);
        for (const Frame& f : kFrames)
            if (element < 0 && f.product == p && f.sum == s) element = f.element, worth = f.worth;
        if (element >= 0) break;
    }
    // 辰戌丑未 give 5 × 11 × 2 × 8 = 880 with sum 26. This four-tombs earth frame of 150 replaces any
    // triple found.
    if (branch[0] * branch[1] * branch[2] * branch[3] == 880 && branch[0] + branch[1] + branch[2] + branch[3] == 26)
        element = 3, worth = 150;
    if (element >= 0) {
        bonus(element, worth);
    } else {
        // Half combinations: first → middle, middle → first and last, last → middle.
        const std::array<std::array<int, 3>, 4> groups{{{9, 1, 5}, {0, 4, 8}, {3, 7, 11}, {6, 10, 2}}};
        constexpr int kGroupElement[4] = {0, 1, 2, 4};
        // Only the last bonused element is remembered. A repeat is skipped when it follows the
        // same element directly, but may be added again after another one.
        int remembered = -1;
        for (size_t i = 0; i < 3; ++i)
            for (size_t j = i + 1; j < 4; ++j)
                for (size_t g = 0; g < 4; ++g) {
                    const auto& q = groups[g];
                    const int a = branch[i], b = branch[j];
                    const bool partner =
                        (a == q[0] && b == q[1]) || (a == q[1] && (b == q[0] || b == q[2])) || (a == q[2] && b == q[1]);
                    // For example, 亥 卯 子 辰: 亥卯 gives 木 45, then 子辰 gives 水 45, because 水 differs
                    // from the remembered 木.
                    if (partner && kGroupElement[g] != remembered) {
                        remembered = kGroupElement[g];
                        bonus(remembered, 45);
                    }
                }
    }
    std::array<int, 5> strength{};
    for (size_t e = 0; e < 5; ++e) strength[e] = slot[2 * e] + slot[2 * e + 1];
    return strength;
}

// 甲 (1) pairs only with yang branches and 乙 (2) only with yin ones, so each branch has exactly one
// such pillar among the 60 and the cases differ by branches alone.
std::array<int16_t, 4> FromBranches(const char* y, const char* m, const char* d, const char* h) {
    // Each branch with the stem of matching parity that makes the pillar 甲 or 乙.
    const auto pillar = [](const char* b) {
        const int n = BranchNo(b);
        for (int p = 0; p < 60; ++p)
            if (p % 12 == n && (p % 10 == 1 || p % 10 == 2)) return static_cast<int16_t>(p);
        return int16_t{0};
    };
    return {pillar(y), pillar(m), pillar(d), pillar(h)};
}

// Sets only the pillars, runs the shared scorer and sums its two polarity scores per element into
// the shape SearchStrengths returns.
std::array<int, 5> Scored(const std::array<int16_t, 4>& pillars) {
    ChartResults r{};
    r.Pillars = pillars;
    forces::ScoreElements(r);
    std::array<int, 5> strength{};
    for (size_t e = 0; e < 5; ++e) strength[e] = r.PolarityScores[2 * e] + r.PolarityScores[2 * e + 1];
    return strength;
}

TEST(ElementStrength, WeightsTimesSinglePrecisionCoefficients) {
    const int stemScores[10] = {72, 63, 32, 36, 25, 28, 18, 21, 54, 45};
    // Each score is 36 times a coefficient, truncated: 0.9f gives 32 from 32.4, and 1.75 gives
    // exactly 63.
    for (int g = 0; g < 10; ++g) EXPECT_EQ(forces::WeightedScore(36, kCoefficient[g]), stemScores[g]) << g;
    struct Product {
        int weight;
        float coefficient;
        int expected;
    };
    // 0.7f lies just under 0.7, so 10 × 0.7f gives 6 and 30 × 0.7f gives 20.
    for (const Product& p : {Product{30, 0.9f, 26}, Product{10, 0.9f, 8}, Product{10, 0.7f, 6}, Product{30, 0.7f, 20},
                             Product{120, 0.9f, 107}})
        EXPECT_EQ(forces::WeightedScore(p.weight, p.coefficient), p.expected) << p.weight << " x " << p.coefficient;
}

TEST(ElementStrength, FramesAndHalfFrames) {
    struct Case {
        std::array<int16_t, 4> pillars;
        int element;  // element whose frame bonus the case is about
    };
    const Case cases[] = {
        {FromBranches("寅", "午", "卯", "戌"), 2},  // 火 three-harmony of year, month, hour
        {FromBranches("辰", "戌", "丑", "未"), 3},  // the four tombs
        {FromBranches("申", "子", "子", "午"), 0},  // one 水 half frame
        {FromBranches("亥", "卯", "子", "辰"), 1},  // a 木 and a 水 half frame
        {FromBranches("亥", "子", "丑", "午"), 0},  // 水 three-meeting
    };
    // Each case is checked against the formulas, and the element field only labels a failure.
    for (const Case& c : cases) EXPECT_EQ(Scored(c.pillars), SearchStrengths(c.pillars)) << c.element;
}

TEST(ElementStrength, SharedScorerEqualsTheSearchFormulas) {
    // With a fixed seed the 20000 charts are the same on every run.
    std::mt19937 random(116);
    for (int n = 0; n < 20000; ++n) {
        std::array<int16_t, 4> p{};
        for (auto& x : p) x = static_cast<int16_t>(random() % 60);
        ASSERT_EQ(Scored(p), SearchStrengths(p)) << p[0] << " " << p[1] << " " << p[2] << " " << p[3];
    }
}

TEST(ElementStrength, OrderIsTheSelectionOfTheWeakest) {
    const std::array<int16_t, 5> strengths{10, 10, 5, 5, 0};
    // Weakest first: 4 (0), then 2 and 3 (5), then 1 and 0 (10). This tie order is what a
    // selection sort gives when it swaps each minimum forward, which moves 0 behind 1.
    const std::array<uint8_t, 5> expected{4, 2, 3, 1, 0};
    EXPECT_EQ(forces::SelectionRanking(strengths), expected);
}

TEST(ElementStrength, CandidateComparedWithItselfScoresHundred) {
    MVornSearchExtend engine;
    engine.BeginSearch(ChartSettings{});
    TMlInfo info;
    info.Date = {1975, 8, 17, 6, 40};
    info.IsMale = 1;
    ASSERT_TRUE(engine.CastCandidate(info));
    // The cast's element scores must equal the formulas written out above.
    const std::array<int, 5> expected = SearchStrengths(engine.chart.Pillars);
    for (size_t e = 0; e < 5; ++e) EXPECT_EQ(engine.chart.ElementScores[e], expected[e]) << e;
    // With the candidate's own info and chart as the reference, the similarity must be exactly
    // 100.
    engine.SetReference(info, engine.chart);
    EXPECT_EQ(engine.SimilarityScore(), 100);
}

}  // namespace
}  // namespace qorvel
