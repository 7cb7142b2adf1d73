// The engine's birth-date, year-pillar and day-pillar reports: each hands the
// cast chart's pillars and lunar date to its text function.
#include "chart/vorn_ex.h"
#include "judgement/birth_pillar_reports.h"

namespace qorvel {

bool CVornEx::BirthDateVerdictReport(std::string& text) const {
    judgement::BirthDateFacts facts;
    facts.pillars = Results.Pillars;
    facts.lunarMonth = LunarDate.Month;
    facts.lunarDay = LunarDate.Day;
    text = judgement::BirthDateVerdictText(facts);
    return true;
}

void CVornEx::JiaziCharacterReport(std::string& text) const {
    text = judgement::JiaziCharacterText(Results.Pillars[PillarPos::Year], TextResource::Named("JIAZIDUAN"));
}

void CVornEx::OnePillarReading(std::string& text) const {
    text = judgement::OnePillarText(Results.Pillars[PillarPos::Day], TextResource::Named("YIZHU"));
}

}  // namespace qorvel
