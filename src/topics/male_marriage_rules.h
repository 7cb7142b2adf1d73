#pragma once
// The marriage rules of a male chart, rules 1 to 172 in one list: the wife,
// concubines, the wealth stars and the timing of marriage. The marriage
// section runs them after its rule 11 for a male chart. Every sentence lives
// in the bank HUNYIN_NAN; rule 145 composes its own.
#include <span>
#include <string>

#include "judgement/rule_list.h"

namespace qorvel::topics {

// Every rule of the list in its order, for the bank check and the census.
std::span<const judgement::Rule> MaleMarriageRuleList();

// The bank of the list, looked up once.
const judgement::BankIndex& MaleMarriageBank();

// Runs the whole list on a run made over MaleMarriageBank().
void MaleMarriageRules(judgement::RuleRun& run);

// Rule 145's sentence for the chart, empty when no pillar matches the day
// stem's entries of the wealth-pillar table.
std::string WealthPillarSentence(const judgement::ChartFacts& f);

}  // namespace qorvel::topics
