#pragma once
// The three lists of career and wealth sayings: 60, 48 and 40 tests on the
// natal chart, each adding one fixed saying to the collector. They run in the
// career and wealth section between the occupation hints and the occupation
// rules. Each list has its own bank, keyed by row number; row 39 of the third
// list is a choice of two ("[39.1]", "[39.2]").
//
// Rows that share a scan letter run together as one pass of the rule
// machinery: over the pillars year, month, day, hour, or over the stem pairs
// (year, month) then (month, hour); a row of a pass adds its saying at most
// once.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::topics {

inline constexpr std::string_view kCareerSayingsFirstBank = "CAREER_SAYINGS_1";
inline constexpr std::string_view kCareerSayingsSecondBank = "CAREER_SAYINGS_2";
inline constexpr std::string_view kCareerSayingsThirdBank = "CAREER_SAYINGS_3";

// The rows of each list in their order.
std::span<const judgement::Rule> CareerSayingsFirst();
std::span<const judgement::Rule> CareerSayingsSecond();
std::span<const judgement::Rule> CareerSayingsThird();

// What one run added, by row number, per list.
struct CareerSayingsTrace {
    std::vector<std::string> first, second, third;
};

// Runs the three lists in order into explain, which it neither clears nor
// reads.
void RunCareerSayings(const ChartContext& chart, MExplainFilter& explain, CareerSayingsTrace* trace = nullptr);

// The frame value of the second list: the ThreeHarmony code of the last
// branch, in pillar order, that has one; -1 when none has.
int LastHarmonyFrame(const judgement::ChartFacts& facts);

}  // namespace qorvel::topics
