#pragma once
// The female rule list of the marriage section: rules 1 to 153 on the husband
// star (官杀 of a woman's chart), the nobles, injuring and rival stars, peach
// blossom, punishments and clashes; rules 154 to 248 on marriage timing,
// remarriage, the husband's origin and rivals, and childbirth. Blocks keep
// their counters and once-flags to themselves. Each rule that holds adds its sentence of the bank
// HUNYIN_FEMALE to the collector. The list runs for a chart whose male flag is
// 0, between the marriage section's first and second common rules.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/chart_facts.h"
#include "judgement/rule_list.h"

namespace qorvel::topics {

inline constexpr std::string_view kFemaleMarriageBank = "HUNYIN_FEMALE";

// Every rule of the list in its order, for the bank check; rule 13 is a choice
// of three sentences ("[13.1]" .. "[13.3]").
std::span<const judgement::Rule> FemaleMarriageRuleList();

// Runs the list on the facts into run's collector (run must be on the bank
// FemaleMarriageBank()); the collector is neither cleared nor read.
void RunFemaleMarriageRules(judgement::RuleRun& run);
const judgement::BankIndex& FemaleMarriageBank();

// The list over a chart into explain. The numbers of the rules that added a
// sentence go to trace when given.
void RunFemaleMarriageRules(const ChartContext& chart, MExplainFilter& explain,
                            std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::topics
