// The classical pattern lists of the element-balance section and the extra
// rules that close the character and the family sections.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/chart_facts.h"
#include "judgement/classical_patterns.h"
#include "judgement/extra_rules.h"
#include "texts/text_resource.h"

namespace qorvel {

void CVornEx::InnerEighteenPatterns(std::vector<std::string>& list) { judgement::InnerEighteenPatterns(Results, list); }

void CVornEx::OuterEighteenPatterns(std::vector<std::string>& list) { judgement::OuterEighteenPatterns(Results, list); }

void CVornEx::CharacterExtraRules() {
    const EngineContext context(*this);
    const judgement::ChartFacts facts(context.Get());
    judgement::RuleRun run(facts, Explain, TextResource::Named(judgement::kExtraRuleBank));
    judgement::RunExtraRules(run, judgement::CharacterExtraRules());
}

void CVornEx::FamilyExtraRules() {
    const EngineContext context(*this);
    const judgement::ChartFacts facts(context.Get());
    judgement::RuleRun run(facts, Explain, TextResource::Named(judgement::kExtraRuleBank));
    judgement::RunExtraRules(run, judgement::FamilyExtraRules());
}

}  // namespace qorvel
