#pragma once
// The luck-year judgements: 64 rules that judge one year of life from its
// luck and annual pillars against the chart, each adding a sentence of the
// bank SUIYUN to the collector. The luck section runs them for every year it
// lists above age 15.
#include <span>
#include <string>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::topics {

// The rules in their order; conditions read ChartFacts::Year().
std::span<const judgement::Rule> LuckYearRules();

// Builds the facts of the age and runs the rules into explain, which it never
// clears or reads; text comes back empty. The numbers of the rules that added
// a sentence go to trace when given.
void LuckYearJudgements(const ChartContext& c, int age, MExplainFilter& explain, std::string& text,
                        std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::topics
