// Similarity of a candidate to the reference, the relations between the two
// and the conditions on the candidate alone.
#include <cstdlib>

#include "chartdata/chart_tables.h"
#include "chartdata/spirit_star_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/num_util.h"
#include "search/vorn_search_extend.h"

namespace qorvel {

namespace {

// Turns a loop or code number into an array subscript.
size_t Ix(int n) { return static_cast<size_t>(n); }

// Branch number of the relation rows: 子 1 … 戌 11, 亥 12.
int RowBranch(int b) { return b == 0 ? 12 : b; }

// Pillar penalty of one stem or branch pair, in quarters of a point (12.5 and
// 6.25 are 50 and 25 quarters).
int PartPenalty(int elementA, int elementB, int a, int b) {
    // Example: the same element with a = 3 and b = 8 costs 25 quarters. The parity is that of a
    // and b as passed, and SimilarityScore passes the whole pillar numbers for both the stem and
    // the branch part.
    if (elementA != elementB) return 50;
    return FloorMod(a, 2) != FloorMod(b, 2) ? 25 : 0;
}

int SharePenalty(int g) {
    // The gap is in whole percentage points of element share: 0 costs 0, 1..9 cost 6, 10..19 cost
    // 10, and 20 or more cost 20.
    if (g >= 20) return 20;
    if (g >= 10) return 10;
    return g >= 1 ? 6 : 0;
}

// Branch relation 0 clash, 1 six-combination, 2 harm of the candidate's
// pillar to the reference's.
bool RelationBetween(int code, int candidate, int reference) {
    const int cb = PillarBranch(candidate), rb = PillarBranch(reference);
    switch (code) {
        // A clash puts the branches six apart, for example reference 1 and candidate 7. Every code
        // other than 0 and 1 tests harm, and SixCombination and SixHarm count as holding when they
        // return 0 or more.
        case 0: return cb == FloorMod(rb + 6, 12);
        case 1: return SixCombination(rb, cb) >= 0;
        default: return SixHarm(rb, cb) >= 0;
    }
}

// 天克地冲 (combine false) or 天合地合 (combine true) of two pillars.
bool PillarRelation(bool combine, int candidate, int reference) {
    const int cb = PillarBranch(candidate), rb = PillarBranch(reference);
    const int stemGap = FloorMod(PillarStem(candidate) - PillarStem(reference), 10);
    // Combination needs combining branches and stems five apart. The clash needs branches six
    // apart and a stem gap of 4 or 6, for example candidate stem 9 against reference stem 3.
    if (combine) return SixCombination(rb, cb) >= 0 && stemGap == 5;
    return cb == FloorMod(rb + 6, 12) && (stemGap == 4 || stemGap == 6);
}

bool Any(const auto& values) {
    for (auto v : values)
        if (v != 0) return true;
    return false;
}

// Flags tick with 1 only.
bool AnyTicked(const auto& flags) {
    for (auto v : flags)
        if (v == 1) return true;
    return false;
}

}  // namespace

std::array<bool, kBranchRelationCount> BranchRelationsOf(const std::array<int, 4>& branches) {
    std::array<int, 4> n{};
    // Branches are wrapped into 0..11 first, then 0 becomes 12 to match the row numbering.
    for (size_t i = 0; i < 4; ++i) n[i] = RowBranch(FloorMod(branches[i], 12));
    std::array<bool, kBranchRelationCount> found{};
    // Marks every row of that size with the same sum and product; a repeated match only marks the
    // row again. Example: 申 9, 子 1 and 辰 5 sum to 15 with product 45, the 申子辰 row.
    const auto mark = [&](int count, int sum, int product) {
        for (size_t c = 0; c < kBranchRelationRows.size(); ++c) {
            const BranchRelationRow& row = kBranchRelationRows[c];
            if (row.branches == count && row.sum == sum && row.product == product) found[c] = true;
        }
    };
    for (size_t i = 0; i < 4; ++i)
        for (size_t j = i + 1; j < 4; ++j) mark(2, n[i] + n[j], n[i] * n[j]);
    // The triples year-month-day, year-month-hour, year-day-hour, month-day-hour.
    for (size_t i = 0; i < 4; ++i) {
        int sum = 0, product = 1;
        for (size_t k = 0; k < 4; ++k)
            if (k != 3 - i) sum += n[k], product *= n[k];
        mark(3, sum, product);
    }
    mark(4, n[0] + n[1] + n[2] + n[3], n[0] * n[1] * n[2] * n[3]);
    return found;
}

int MVornSearchExtend::SimilarityScore() const {
    // A sex that differs from the reference costs 5.
    const int sexDeduction = (info.IsMale != 0) != (refInfo.IsMale != 0) ? 5 : 0;

    int quarters = 0;
    for (size_t i = 0; i < 4; ++i) {
        const int a = chart.Pillars[i], b = refChart.Pillars[i];
        quarters += PartPenalty(StemElement(PillarStem(a)), StemElement(PillarStem(b)), a, b);
        quarters += PartPenalty(BranchElement(PillarBranch(a)), BranchElement(PillarBranch(b)), a, b);
    }
    // p x 20 / 100 truncated, p in quarters: quarters x 20 / 400.
    const int pillarDeduction = quarters * 20 / 400;

    int s = 0, r = 0;
    for (size_t e = 0; e < 5; ++e) {
        s += chart.ElementScores[e];
        r += refChart.ElementScores[e];
    }
    int penalty = 0;
    for (size_t e = 0; e < 5; ++e) {
        // Shares are whole percents of the chart's own total; a total of 0 makes every share 0.
        const int own = s != 0 ? chart.ElementScores[e] * 100 / s : 0;
        const int ref = r != 0 ? refChart.ElementScores[e] * 100 / r : 0;
        penalty += SharePenalty(std::abs(own - ref));
    }
    // Five penalties of at most 20 each sum to at most 100, so this deduction is 0..25 (a penalty
    // of 42 gives 10). With the other two deductions the score lies in 50..100.
    const int elementDeduction = penalty * 25 / 100;
    return 100 - sexDeduction - pillarDeduction - elementDeduction;
}

std::array<bool, kSearchRelationCount> MVornSearchExtend::RelationsHolding() const {
    std::array<bool, kSearchRelationCount> holds{};
    // Codes 0..2 compare the day branches and 3..5 the year branches, each in the order clash,
    // combination, harm; codes 6..9 are the pillar relations, day before year.
    const int cd = chart.Pillars[PillarPos::Day], rd = refChart.Pillars[PillarPos::Day];
    const int cy = chart.Pillars[PillarPos::Year], ry = refChart.Pillars[PillarPos::Year];
    for (int code = 0; code < 3; ++code) {
        holds[Ix(code)] = RelationBetween(code, cd, rd);
        holds[Ix(code + 3)] = RelationBetween(code, cy, ry);
    }
    holds[6] = PillarRelation(false, cd, rd);
    holds[7] = PillarRelation(true, cd, rd);
    holds[8] = PillarRelation(false, cy, ry);
    holds[9] = PillarRelation(true, cy, ry);
    // 天乙贵人 holds when the candidate's year branch is among the 天乙 branches of the reference's day
    // stem.
    holds[10] = stars::Has(stars::OfDayStem(stars::kTianYiBranches, PillarStem(rd)), PillarBranch(cy));
    return holds;
}

bool MVornSearchExtend::MatchRelations(const RelationFlags& flags) const {
    const std::array<bool, kSearchRelationCount> holds = RelationsHolding();
    bool ticked = false;
    for (size_t c = 0; c < flags.size(); ++c) {
        // Only the value 1 ticks. Every ticked relation must hold, and with none ticked the result
        // is false.
        if (flags[c] != 1) continue;
        ticked = true;
        if (!holds[c]) return false;
    }
    return ticked;
}

bool MVornSearchExtend::MatchConditions(const SearchConditions& c) const {
    bool used = false;
    // A group not in use passes without running its test. The && chain stops at the first failing
    // group, so later groups neither run nor count, and the result is false anyway.
    const auto group = [&](bool inUse, auto holds) {
        if (!inUse) return true;
        used = true;
        return static_cast<bool>(holds());
    };
    std::array<int, 4> stems{}, branches{};
    for (size_t i = 0; i < 4; ++i) {
        stems[i] = PillarStem(chart.Pillars[i]);
        branches[i] = PillarBranch(chart.Pillars[i]);
    }
    const auto& strength = chart.ElementScores;
    const auto& order = chart.ElementRanking;
    const auto countOf = [](const std::array<int, 4>& values, int v) {
        int n = 0;
        for (int x : values) n += x == v ? 1 : 0;
        return n;
    };

    const bool ok =
        group(c.sex != 0, [&] { return (c.sex == 1 && info.IsMale != 0) || (c.sex == 2 && info.IsMale == 0); }) &&
        group(AnyTicked(c.lackElement),
              [&] {
                  for (size_t e = 0; e < 5; ++e)
                      if (c.lackElement[e] == 1 && strength[e] > 0) return false;
                  return true;
              }) &&
        group(c.dayElement != 0, [&] { return StemElement(stems[PillarPos::Day]) + 1 == c.dayElement; }) &&
        group(c.allElements == 1,
              [&] {
                  // Completeness uses the element counts, not the scores.
                  for (uint8_t n : chart.ElementCounts)
                      if (n == 0) return false;
                  return true;
              }) &&
        group(c.strongest != 0, [&] { return strength[order[4]] > 0 && order[4] + 1 == c.strongest; }) &&
        group(c.weakest != 0, [&] { return strength[order[0]] > 0 && order[0] + 1 == c.weakest; }) &&
        group(Any(c.stemCount),
              [&] {
                  for (int s = 0; s < 10; ++s)
                      if (c.stemCount[Ix(s)] != 0 && countOf(stems, s) < c.stemCount[Ix(s)]) return false;
                  return true;
              }) &&
        group(Any(c.branchCount),
              [&] {
                  for (int b = 0; b < 12; ++b)
                      if (c.branchCount[Ix(b)] != 0 && countOf(branches, b) < c.branchCount[Ix(b)]) return false;
                  return true;
              }) &&
        group(AnyTicked(c.branchRelation),
              [&] {
                  const std::array<bool, kBranchRelationCount> found = BranchRelationsOf(branches);
                  for (size_t k = 0; k < found.size(); ++k)
                      if (c.branchRelation[k] == 1 && !found[k]) return false;
                  return true;
              }) &&
        group(AnyTicked(c.star),
              [&] {
                  for (size_t k = 0; k < c.star.size(); ++k) {
                      if (c.star[k] != 1) continue;
                      bool present = false;
                      // A star counts as present when any row of StarFlags has it set.
                      for (const auto& row : chart.StarFlags) present = present || row[k] != 0;
                      if (!present) return false;
                  }
                  return true;
              }) &&
        group(Any(c.fixedPillar), [&] {
            for (size_t i = 0; i < 4; ++i) {
                const int k = c.fixedPillar[i];
                const int p = chart.Pillars[i];
                if (k == 0) continue;
                // Worked values: k 12 asks for branch 0, k 13 for stem 1, k 22 for stem 0, k 23
                // for pillar 1 and k 82 for pillar 0; any k above 82 fails the candidate.
                if (k <= 12 && PillarBranch(p) != k % 12) return false;
                if (k >= 13 && k <= 22 && PillarStem(p) != (k - 12) % 10) return false;
                if (k >= 23 && k <= 82 && FloorMod(p, 60) != (k - 22) % 60) return false;
                if (k > 82) return false;
            }
            return true;
        });
    // A candidate with no group in use never matches, even though every group passed.
    return ok && used;
}

}  // namespace qorvel
