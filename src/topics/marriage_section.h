#pragma once
// The marriage section 婚姻择偶: the heading, the computed passages (partner
// years, spouse direction, spouse character), the common rules 1 to 11, then
// the common rules 12 to 178 with the day-branch table and the passages on the
// spouse's home (rule 167) and age (rule 168). Every rule sentence lives in
// the bank HUNYIN; the spouse character texts are string-table entries.
#include <span>
#include <string>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::topics {

// Every rule of the section in its order, for the bank check.
std::span<const judgement::Rule> MarriageRules();

// The passages, each one sentence. Branches are indexes 0 亥 .. 11 子..戌,
// tenGod 0..9.
std::string PartnerYearsText(int yearBranch);
std::string SpouseDirectionText(int monthBranch, int lunarDay);
std::string SpouseCharacterText(int dayBranchTenGod);

// Rule 167's distance of the spouse's home: 0 near, 1 middling, 2 far; -1
// when no position holds the spouse star.
int SpouseHomeDistance(const judgement::ChartFacts& f);
// Rule 168's choice: 1 a younger spouse, 2 an older one, 3 an age close by.
int SpouseAgeChoice(const judgement::ChartFacts& f);

// The common rules 1 to 11 and 12 to 178 on a run of the section's bank.
void RunFirstCommonRules(judgement::RuleRun& run);
void RunSecondCommonRules(judgement::RuleRun& run);

// The whole section: clears the collector, writes the heading into the pane
// and adds the passages and rules to the collector, which the driver reads.
// The numbers of what added a sentence ("passage1" .. "passage3", rule
// numbers) go to trace when given.
void WriteMarriageSection(const ChartContext& c, SectionOutput& out, std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::topics
