#pragma once
// The health section 体质健康: the constitution, the illnesses the chart points
// to, injuries and scars, women's health and the critical ages, as one list of
// numbered rules run through the sentence collector.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::judgement {

// The name of the section's sentence bank under resources/texts/.
inline constexpr std::string_view kHealthBank = "HEALTH";

// Every rule of the section in running order (the critical-age rule last).
// Variants of one rule carry its number and a suffix: "1a" to "1c" by the
// strength, "126甲" by the 伤官 stem, "155水" by the day master's element,
// "188水" by the strongest element.
std::span<const Rule> HealthRules();

// The 伤官 stem (0..9, 0 = 癸) of a day stem.
int HurtingOfficerStem(int dayStem);

// Empties the collector, writes the heading "体质健康：(测身体素质、易患疾病、
// 肢体损伤等)" into the pane (green, bold) and sends the sentences of the rules
// that hold to the collector. criticalAges are the engine's critical ages in
// ascending order. The numbers of the rules that added a sentence go to trace
// when given.
void WriteHealthSection(const ChartContext& chart, std::span<const int16_t> criticalAges, SectionOutput& out,
                        std::vector<std::string>* trace = nullptr);

// The sentence of the critical-age rule: "一生中的重要关口年龄：" and the
// ages joined by "、", closed by "。"; empty for no age.
std::string CriticalAgeSentence(std::span<const int16_t> ages);

}  // namespace qorvel::judgement
