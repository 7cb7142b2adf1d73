#pragma once
// The occupation rules: 48 tests on the natal chart about the work, trade and
// office that suit the person, each adding a sentence of the bank OCCUPATION
// to the collector. They close the career and wealth section.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::topics {

inline constexpr std::string_view kOccupationBank = "OCCUPATION";

// The 48 rows in their order; rows 1 and 36 are choices of two sentences
// ("[1.1]", "[1.2]"), the once-rows stop at the first pillar that meets them.
std::span<const judgement::Rule> OccupationRules();

// Runs the rows into explain, which it neither clears nor reads. The numbers
// of the rows that added a sentence go to trace when given.
void RunOccupationRules(const ChartContext& chart, MExplainFilter& explain, std::vector<std::string>* trace = nullptr);

// Rows 27 and 28: the share of items among t counted places, in whole
// percent (100 × items / t, truncated), above 65. No places: false.
bool MoreThanTwoThirds(int items, int places);

}  // namespace qorvel::topics
