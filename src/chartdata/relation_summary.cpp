// Relation summary of a cast chart: counts of the relations, stem and branch
// numbers, the void branches and the hidden groups of the tomb branches.
#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/relation_kinds.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

namespace forces {
namespace {
// Places in RelationCounts.
enum : size_t { kPunishments = 0, kClashes = 1, kHarms = 2, kCombinations = 3, kDirectional = 4 };
}  // namespace

// Reads Relations, Combination and HiddenGroups, so MarkRelations and FillPillarRecords must have
// run on r first.
void SummariseRelations(ChartResults& r) {
    const std::array<int, 2> voids = VoidBranchesOf(r.Pillars[PillarPos::Day]);
    r.VoidBranches = {static_cast<uint8_t>(voids[0]), static_cast<uint8_t>(voids[1])};

    // Counts go by pillar, not by relation: a clash between two pillars marks both branches and
    // adds 2 to the clashes.
    r.RelationCounts.fill(0);
    for (size_t i = 0; i < 4; ++i) {
        r.StemOf[i] = static_cast<uint8_t>(PillarStem(r.Pillars[i]));
        r.BranchOf[i] = static_cast<uint8_t>(PillarBranch(r.Pillars[i]));
        BranchRecord& b = r.Branches[i];
        const auto has = [&b](int place) { return b.Relations[static_cast<size_t>(place)] != -1; };
        // A pillar whose stem and branch both combine adds 2 to the combinations.
        if (r.Stems[i].Combination != -1) ++r.RelationCounts[kCombinations];
        if (has(BranchRelation::SixCombination) || has(BranchRelation::ThreeHarmony) ||
            has(BranchRelation::HalfCombination))
            ++r.RelationCounts[kCombinations];
        if (has(BranchRelation::Harm)) ++r.RelationCounts[kHarms];
        if (has(BranchRelation::Clash)) ++r.RelationCounts[kClashes];
        if (has(BranchRelation::Punishment) || has(BranchRelation::ThreePunishment)) ++r.RelationCounts[kPunishments];
        if (has(BranchRelation::Directional)) ++r.RelationCounts[kDirectional];
        // Uses the BranchOf entry set earlier in this same iteration.
        b.IsVoid = (r.BranchOf[i] == r.VoidBranches[0] || r.BranchOf[i] == r.VoidBranches[1]) ? 1 : 0;
    }

    r.TombGroupCounts.fill(0);
    for (size_t i = 0; i < 4; ++i) {
        // Only tomb branches count, those whose number modulo 3 is 2, for example 辰 = 5.
        if (!IsTombBranch(r.BranchOf[i])) continue;
        for (int16_t g : r.Branches[i].HiddenGroups) {
            // Hidden groups fill from the front, so the first -1 ends the list; values outside
            // 0..4 are skipped.
            if (g == -1) break;
            if (g >= 0 && g < 5) ++r.TombGroupCounts[static_cast<size_t>(g)];
        }
    }
}

}  // namespace forces

}  // namespace qorvel
