#pragma once
// The ancestry and inheritance section 祖业遗产: the grandparents, the family
// estate and the circumstances of childhood, read mostly from the year and
// month pillars, as a list of 100 numbered rules run through the sentence
// collector, with their sentences in the bank ANCESTRY.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::judgement {

// The name of the section's sentence bank under resources/texts/.
inline constexpr std::string_view kAncestryBank = "ANCESTRY";

// The section's rules in running order.
std::span<const Rule> AncestryRules();

// Rule 56: "年坐" + the ten god's name + "而为忌神，主不得余荫或遗产。".
std::string YearSeatSentence(int tenGod);

// Empties the collector, writes the heading "祖业遗产：(测祖父辈、遗产、家境等)"
// into the pane (green, bold) and sends the sentences of the rules that hold
// to the collector. The numbers of the rules that added a sentence go to
// trace when given.
void WriteAncestrySection(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::judgement
