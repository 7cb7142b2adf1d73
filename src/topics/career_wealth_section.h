#pragma once
// The career and wealth section 职业财运: the occupations of the useful and
// favourable elements, the wealth star, the presence of the two wealth gods,
// the strength of the output, the month branch's ten god and the occupation
// hints, the three lists of sayings, then the occupation rules. Everything but the heading goes through
// the sentence collector.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"
#include "topics/career_sayings.h"

namespace qorvel::topics {

// The section's sentence bank (keys prefixed by their block: "2.1", "5.3.0",
// "6.12.4") and the bank of the pieces block 4 joins ("4.0" the lead, "4.1"
// .. "4.3" the three strengths).
inline constexpr std::string_view kCareerBank = "CAREER";
inline constexpr std::string_view kCareerPiecesBank = "CAREER_PIECES";

// Every rule of the blocks as data, in running order: "1" (the two element
// texts), "2.1", "2.2", "3.1" (the presence lines) .. "3.7", "4.1" .. "4.3",
// the ten month cases "5.c.0" .. and the hints "6.1" .. "6.12". Rules "1",
// "3.1" and "4.k" compose their sentences; the rest read the bank.
std::span<const judgement::Rule> CareerWealthRules();

// What one run added, by rule number: the blocks' trace, the three lists of
// sayings and the occupation rules' trace.
struct CareerWealthTrace {
    std::vector<std::string> blocks;
    CareerSayingsTrace sayings;
    std::vector<std::string> occupations;
};

// Empties the collector, writes the heading "职业财运：(测适合职业、财运等)"
// into the pane (green, bold), sends the blocks' sentences to the collector
// and ends with the occupation rules. It never reads the collector.
void WriteCareerWealthSection(const ChartContext& chart, SectionOutput& out, CareerWealthTrace* trace = nullptr);

}  // namespace qorvel::topics
