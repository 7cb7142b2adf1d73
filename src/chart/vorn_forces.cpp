// The engine's side of the element forces, the day-master rating and the
// relations: each member runs the computation of chartdata/forces.h on the
// engine's own chart.
#include "chart/vorn_ex.h"
#include "chartdata/forces.h"

namespace qorvel {

void CVornEx::ScoreElements() { forces::ScoreElements(Results); }

void CVornEx::RateDayMaster() {
    forces::RatingOptions o;
    o.freshInput = FreshInput != 0;
    o.congGe = Settings.congGe;
    o.biange = Settings.biange;
    o.userStrengthClass = UserUseful.StrengthClass;
    forces::RateDayMaster(Results, o);
}

void CVornEx::GradeScores() { forces::GradeScores(Results); }
void CVornEx::CompleteRoles() { forces::CompleteRoles(Results); }
void CVornEx::RankScores() { forces::RankScores(Results); }
int CVornEx::FindSpecialPattern(std::array<uint8_t, 5>& elements) const {
    return forces::FindSpecialPattern(Results, elements);
}

int CVornEx::MarkRelations() {
    forces::MarkRelations(Results);
    return 0;
}

void CVornEx::SummariseRelations() { forces::SummariseRelations(Results); }

}  // namespace qorvel
