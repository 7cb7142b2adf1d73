#pragma once
// The family and children section 家庭子女: the parents, brothers and sisters,
// children, twins and the household, as numbered rules run through the
// sentence collector. The opening rules 1 to 3 are composed (first child,
// number of children, rank among the siblings); the rest are the section's
// rule tables in running order, with their sentences in the bank FAMILY.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::judgement {

// The name of the section's sentence bank under resources/texts/.
inline constexpr std::string_view kFamilyBank = "FAMILY";

// Every rule of the section in running order, the opening rules first.
std::span<const Rule> FamilyRules();

// Rule 1: "头胎生男孩。" or "头胎生女孩。". The sex is inverted once when the
// chart hexagram test gives 1 and once more when the strength level is above 3.
std::string FirstChildSentence(bool male, int hexagramTest, int strengthLevel);

// Rule 2: the count text by the growth phase of the children star (a man's
// 七杀, a woman's 食神 of the day stem) at the hour branch, in its sentence.
std::string ChildrenCountSentence(bool male, int dayStem, int hourBranch);

// Rule 3: the rank among the siblings by the hour branch and the sex.
std::string SiblingRankSentence(bool male, int hourBranch);

// Empties the collector, writes the heading "家庭子女：(测父母、兄弟姐妹、子女、
// 家庭关系等)" into the pane (green, bold) and sends the sentences of the
// rules that hold to the collector. hexagramTest is the engine's chart
// hexagram test (0 or 1). The numbers of the rules that added a sentence go
// to trace when given.
void WriteFamilySection(const ChartContext& chart, int hexagramTest, SectionOutput& out,
                        std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::judgement
