#pragma once
// The quick-judgement section 金口直断: short traditional sayings on the four
// pillars (alike stems, day and hour branch pairs, clashes, repeated stems and
// branches, the count of each ten god, four identical pillars, family and
// childhood signs), the four ancestral-grave sentences, then the sayings on the
// strength, the roles and the life palace. Every sentence goes through the
// sentence collector; the rule sentences live in the bank JINKOU.
#include <span>
#include <string>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::topics {

inline constexpr std::string_view kQuickBank = "JINKOU";

// The rules before the graves (blocks A to G) and after them (block I), in
// running order. Rule numbers are the block letter and the row ("D12"); the
// day-and-hour pair is the choice "B", the ten-god counts are the choices "F0"
// .. "F9" by ten god, the four-identical-pillar verses the choice "G10".
std::span<const judgement::Rule> QuickPillarRules();
std::span<const judgement::Rule> QuickStrengthRules();

// Empties the collector, writes the heading "金口直断：(铁口直断，极灵验)" into
// the pane (green, bold), then sends the pillar rules, the four grave
// sentences (trace "grave.0" .. "grave.3") and the strength rules to the
// collector. The numbers of the rules that added a sentence go to trace when
// given.
void WriteQuickJudgements(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::topics
