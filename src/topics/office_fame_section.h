#pragma once
// The office and fame section (功名官运): official career, study, renown and
// the achievement of a life, judged by a long numbered rule list on the cast
// chart. Each rule that holds adds one sentence of the bank GONGMING to the
// collector; the driver then takes the collector's text and adds tip 908.
//
// The list runs in blocks, each in its own control form: plain lists, pillar
// passes and stem-pair passes with once-rules, a first match over the pillars
// (blocks A and BQ), a first match over the windows (Y, M), (M, D), (D, H)
// (block Y), and a choice among three sentences (rule 123). Rules 1 to 132
// judge the officer, the killing and the seal; 133 to 230 study, renown,
// scholars kept poor or unknown, lawsuits and the life palace. The presence records of 七杀
// and 正官 are filled after rule 3 and read by rules 4 to 7.
#include <span>
#include <string>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/explain_filter.h"
#include "judgement/rule_list.h"

namespace qorvel::topics {

// Every rule of the list in its order (rule 4 twice: the 七杀 and the 正官
// line; rule 123 once per sentence). Run them through RunOfficeFameRules: the
// conditions of rules 4 to 7 read the presence records that run fills.
std::span<const judgement::Rule> OfficeFameRules();

// The rule numbers whose sentences are this program's own wording; every
// other sentence of the bank is quoted.
std::span<const int> OfficeFameOwnSentences();

// Runs the rules into explain, which it neither clears nor reads. The numbers
// of the rules that added a sentence go to trace when given.
void RunOfficeFameRules(const ChartContext& chart, MExplainFilter& explain, std::vector<std::string>* trace = nullptr);

// The section: clears the collector, writes the heading into the pane and
// runs the rules.
void WriteOfficeFameSection(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::topics
