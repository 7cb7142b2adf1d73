#pragma once
// The character section 性格特征: temperament, looks, tastes, birth signs,
// resemblance and speech, as one list of numbered rules run through the
// sentence collector.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/rule_list.h"

namespace qorvel::judgement {

// The section's sentence bank (keyed by rule number) and the bank of the
// pieces its composed sentences are built from (rule 4's balance, rule 11's
// looks, rule 12's element texts, rule 33's sleep, rule 133's two forms and
// rule 172's verses), both under resources/texts/.
inline constexpr std::string_view kCharacterBank = "CHARACTER";
inline constexpr std::string_view kCharacterPiecesBank = "CHARACTER_PIECES";

// Every rule of the section given as data, in running order. Rules 1 to 3
// (string-table texts) and 5, 5b, 6 (the marked useful and unfavourable
// ten-god texts) are written by the section itself ahead of these. The
// unfavourable sentence on the day and hour pillars both void, which has no
// number of its own, stands between rules 197 and 199 as "198".
std::span<const Rule> CharacterRules();

// The keys of the pieces bank that the composed sentences read.
std::vector<std::string> CharacterPieceKeys();

// The heading verse line of rule 172 and the verse of a day stem (0..9,
// 0 = 癸): eight lines of seven characters joined by "\r\n".
inline constexpr std::string_view kVerseHeading = "盲派十干断性格：";
std::string DayStemVerse(int dayStem);

// Rule 12's sentence: "日元属" + the day master's element + "，旺相，",
// "，不及，" or "，太过，" by the strength grade + the element's text.
std::string ElementSentence(int element, int grade);

// Empties the collector, writes the heading "性格特征：(测个人性情、先天禀赋、
// 相貌、喜好等)" into the pane (green, bold) and sends the sentences of the
// rules that hold to the collector. The numbers of the rules that added a
// sentence go to trace when given.
void WriteCharacterSection(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace = nullptr);

}  // namespace qorvel::judgement
