// Position 9 of the reading: the career and wealth section and the occupation
// rules that close it.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "topics/career_wealth_section.h"
#include "topics/occupation_rules.h"

namespace qorvel {

void CVornEx::WriteCareerWealthSection() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    topics::WriteCareerWealthSection(context.Get(), out);
}

void CVornEx::OccupationRules() {
    const EngineContext context(*this);
    topics::RunOccupationRules(context.Get(), Explain);
}

}  // namespace qorvel
