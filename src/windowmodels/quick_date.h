#pragma once
// The quick-input dialog's readers: a birth moment typed as digits (compact
// "202206010830[k]" or spaced "2022 6 1 8 30 [k]"), and the four pillars of a
// pasted chart.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace qorvel {

// A typed moment: the year in display numbering (no year 0), the calendar
// kind 1 solar, 2 lunar, 3 lunar with a leap month.
struct QuickDate {
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    int16_t calendarKind = 1;
};

// What reading a typed moment came to: the moment, a message for the user,
// the help text (too short for its form), or a silent refusal.
enum class QuickDateOutcome { Done, Message, Help, Silent };
struct QuickDateResult {
    QuickDateOutcome outcome = QuickDateOutcome::Silent;
    std::string message;
    QuickDate date;
};

// The help text of the dialog (lines end in CR LF).
std::string QuickInputHelpText();

// Reads the memo's trimmed text: the spaced form when it holds a blank after
// its first character, the compact form otherwise.
QuickDateResult ReadQuickDate(std::string_view trimmed);
QuickDateResult ReadCompactDate(std::string_view trimmed);
QuickDateResult ReadSpacedDate(std::string_view text);

// The pillars of a pasted chart: stems 甲 1 … 壬 9, 癸 0 and branches 子 1 … 戌
// 11, 亥 0, -1 where none. One line of text is a horizontal chart, two lines
// (stems, branches) a vertical one, four lines one pillar each; a line ends at
// every second CR or LF. False for 0 or 3 lines.
bool ParsePastedChart(std::string_view text, std::array<int16_t, 4>& stems, std::array<int16_t, 4>& branches);

}  // namespace qorvel
