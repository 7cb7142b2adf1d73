#pragma once
// The short extra rule lists that close two personal sections: the character
// extras (A1 .. A4) after the character section's own rules, and the family
// extras (B1 .. B23, with the day-pillar wealth sentence "B2b" between B2 and
// B3) after the family section's. They add to the calling section's run and
// collector, write no heading and never clear the collector. Sentences from
// the bank XINGJIA, keyed by rule number.
#include <span>

#include "judgement/rule_list.h"

namespace qorvel::judgement {

inline constexpr const char* kExtraRuleBank = "XINGJIA";

std::span<const Rule> CharacterExtraRules();
std::span<const Rule> FamilyExtraRules();

// Runs a list of extra rules on the caller's run: each rule that holds adds
// its sentence in its class and its number to the run's trace.
void RunExtraRules(RuleRun& run, std::span<const Rule> rules);

}  // namespace qorvel::judgement
