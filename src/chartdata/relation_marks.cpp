// Relation codes of the four pillars: stem five-combinations and branch
// clashes, punishments, harms, combinations, frames and meetings.
#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/relation_kinds.h"

namespace qorvel {

namespace forces {

void MarkRelations(ChartResults& r) {
    for (size_t i = 0; i < 4; ++i) {
        r.Stems[i].Combination = -1;
        r.Branches[i].Relations.fill(-1);
    }
    std::array<int, 4> stems{}, branches{};
    for (size_t i = 0; i < 4; ++i) {
        stems[i] = PillarStem(r.Pillars[i]);
        branches[i] = PillarBranch(r.Pillars[i]);
    }

    // A pillar taking part in several relations of one kind keeps the code of
    // the last pair or triple.
    for (const auto& [a, b] : kPillarPairs) {
        const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
        if (const int code = StemPairCode(stems[i], stems[j]); code >= 0) {
            r.Stems[i].Combination = static_cast<int16_t>(code);
            r.Stems[j].Combination = static_cast<int16_t>(code);
        }
    }
    for (const auto& [a, b] : kPillarPairs) {
        const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
        const PairRelation x = ClassifyBranchPair(branches[i], branches[j]);
        if (x.kind == PairKind::None) continue;
        r.Branches[i].Relations[static_cast<size_t>(x.place)] = static_cast<int16_t>(x.code);
        r.Branches[j].Relations[static_cast<size_t>(x.place)] = static_cast<int16_t>(x.code);
    }
    for (const auto& t : kPillarTriples) {
        const TripleRelation x =
            ClassifyBranchTriple(branches[static_cast<size_t>(t[0])], branches[static_cast<size_t>(t[1])],
                                 branches[static_cast<size_t>(t[2])]);
        if (x.kind == TripleKind::None) continue;
        for (int i : t)
            r.Branches[static_cast<size_t>(i)].Relations[static_cast<size_t>(x.place)] = static_cast<int16_t>(x.code);
    }
    if (AreFourTombs(branches[0], branches[1], branches[2], branches[3]))
        for (BranchRecord& b : r.Branches) b.Relations[BranchRelation::Directional] = 3;
}

}  // namespace forces

}  // namespace qorvel
