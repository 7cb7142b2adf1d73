/*
 * Builds three report texts from a birth's pillars and lunar date. Pillar numbers and lunar dates
 * become string-table ids by fixed offsets, and pillar numbers become "[n]" section keys of the
 * JIAZIDUAN and YIZHU banks. BirthDateVerdictText joins the year, month, day and hour readings.
 * JiaziCharacterText and OnePillarText read one bank section each, with the same SectionRules that
 * QORVEL_TEXT_USES registers, so the completeness check and the readers ask for the same keys with
 * the same trimming. ProgramStrings is the default lookup, and a caller can pass another
 * StringLookup to supply the texts itself.
 */
#include "judgement/birth_pillar_reports.h"

#include <optional>
#include <vector>

#include "chartdata/chart_tables.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {

namespace {

constexpr const char* kJiaziBank = "JIAZIDUAN";
constexpr const char* kOnePillarBank = "YIZHU";
constexpr const char* kOnePillarTitle = "【日柱论命】";
constexpr const char* kIndent = "    ";
constexpr int kRuleWidth = 59;

// Maps a stored pillar of any sign to 1..60: FloorMod gives 0..59, and 0 is read as 60. Examples:
// 0 → 60, −1 → 59, 61 → 1. The note and reading ids start at their "1" entry, so this numbering
// lines up with them.
int DayPillarNumber(int dayPillar) {
    const int n = FloorMod(dayPillar, 60);
    return n == 0 ? 60 : n;
}

}  // namespace

// Registers every id range and bank section these reports read: 60 year readings from 0, 12 months
// and 30 days from 1, 12 hour readings from 0, 60 day-pillar notes and readings from 1, and keys
// 0..59 of both banks with the rules the readers pass.
QORVEL_TEXT_USES(kBirthPillarReportTexts, StringIds(text_id::BirthYearReading0, text_id::BirthYearReading59),
                 StringIds(text_id::BirthMonthReading1, text_id::BirthMonthReading12),
                 StringIds(text_id::BirthDayReading1, text_id::BirthDayReading30),
                 StringIds(text_id::BirthHourReading0, text_id::BirthHourReading11),
                 StringIds(text_id::DayPillarNote1, text_id::DayPillarNote60),
                 StringIds(text_id::DayPillarReading1, text_id::DayPillarReading60),
                 ResourceSections(kJiaziBank, NumberedKeys(0, 59), JiaziCharacterRules()),
                 ResourceSections(kOnePillarBank, NumberedKeys(0, 59), OnePillarRules()));

const StringLookup& ProgramStrings() {
    // Built once, on the first call; each later call of the lookup reads the string table through
    // LoadStr.
    static const StringLookup lookup = [](int id) { return LoadStr(id); };
    return lookup;
}

// Year and hour are reduced by FloorMod, so any stored pillar lands in 0..59 or 0..11. Month and
// day are used as given, so callers must keep them in 1..12 and 1..30.
int YearReadingId(int yearPillar) { return text_id::BirthYearReading0 + FloorMod(yearPillar, 60); }
int MonthReadingId(int lunarMonth) { return text_id::BirthMonthReading1 - 1 + lunarMonth; }
int DayReadingId(int lunarDay) { return text_id::BirthDayReading1 - 1 + lunarDay; }
int HourReadingId(int hourPillar) { return text_id::BirthHourReading0 + FloorMod(hourPillar, 12); }
// Both day-pillar ids use DayPillarNumber's 1..60 count. For example, pillar 0 gives
// DayPillarNote1 + 59, the last note.
int DayPillarNoteId(int dayPillar) { return text_id::DayPillarNote1 - 1 + DayPillarNumber(dayPillar); }
int DayPillarReadingId(int dayPillar) { return text_id::DayPillarReading1 - 1 + DayPillarNumber(dayPillar); }

// Uses the number as passed, with no reduction. Pillar 0 therefore reads section "[0]", while its
// string ids use 60.
std::string PillarSectionKey(int pillar) { return "[" + std::to_string(pillar) + "]"; }

SectionRules JiaziCharacterRules() { return {SectionRules::Trim::Both, true, true}; }
SectionRules OnePillarRules() { return {SectionRules::Trim::Right}; }

std::string BirthDateVerdictText(const BirthDateFacts& facts, const StringLookup& strings) {
    const int year = facts.pillars[0];
    std::string text = "★" + std::string(StemName(year)) + std::string(BranchName(year)) + "年生:";
    text += strings(YearReadingId(year)) + "\r\n\r\n●";
    text += strings(MonthReadingId(facts.lunarMonth)) + "\r\n\r\n●";
    text += strings(DayReadingId(facts.lunarDay)) + "\r\n\r\n●";

    // Head, middle and rest at the first and second "*"; a missing mark gives
    // an empty head (or middle) and leaves the text after it as the rest.
    const std::string hour = strings(HourReadingId(facts.pillars[3]));
    // rest starts as the whole hour reading, so a reading with no "*" gives an empty head line, an
    // empty indented line and the whole text on the last line. "A*B*C" gives head A, middle B and
    // rest C. "A*B" gives head A, an empty middle and rest B.
    std::string head, middle, rest = hour;
    if (const size_t first = hour.find('*'); first != std::string::npos) {
        head = hour.substr(0, first);
        rest = hour.substr(first + 1);
        if (const size_t second = rest.find('*'); second != std::string::npos) {
            middle = rest.substr(0, second);
            rest = rest.substr(second + 1);
        }
    }
    text += head + "\r\n";
    text += kIndent + middle + "\r\n";
    text += kIndent + rest;
    return text;
}

std::string JiaziCharacterText(int yearPillar, const TextResource& bank) {
    std::string text;
    const auto lines = bank.Section(PillarSectionKey(yearPillar), JiaziCharacterRules());
    // A missing section gives an empty string rather than an error, so callers can append the
    // result without checking it.
    if (!lines) return text;
    for (const std::string& line : *lines) text += line + "\r\n\r\n";
    return text;
}

std::string OnePillarText(int dayPillar, const TextResource& bank, const StringLookup& strings) {
    // The title, note and reading are always written. A missing YIZHU section leaves only the
    // 59-hyphen rule and the closing empty line after them.
    std::string text = std::string(kOnePillarTitle) + "\r\n\r\n";
    text += strings(DayPillarNoteId(dayPillar)) + "\r\n\r\n";
    text += strings(DayPillarReadingId(dayPillar)) + "\r\n";
    text += std::string(kRuleWidth, '-') + "\r\n";
    if (const auto lines = bank.Section(PillarSectionKey(dayPillar), OnePillarRules()))
        for (const std::string& line : *lines) text += line + "\r\n";
    text += "\r\n";
    return text;
}

}  // namespace qorvel::judgement
