#pragma once
// Three reports of the other-methods box that look their texts up by the
// birth's pillars and lunar date: the verdict by birth year, month, day and
// hour (年月日时断命), the character of the year pillar (六十甲子性格断) and the
// reading of the day pillar (一柱论命). Texts come from the string table
// (1100.., 1201.., 1221.., 1260.., 9300.., 9400..) and from the sections of
// JIAZIDUAN and YIZHU.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "texts/text_resource.h"

namespace qorvel::judgement {

// A string-table text by id; the program's reports read LoadStr.
using StringLookup = std::function<std::string(int id)>;
const StringLookup& ProgramStrings();

// What the verdict reads of a chart.
struct BirthDateFacts {
    std::array<int16_t, 4> pillars{};  // year, month, day, hour; 0..59, 0 = 癸亥
    int lunarMonth = 1;                // 1..12
    int lunarDay = 1;                  // 1..30
};

// String ids of the readings, by pillar number (0..59), lunar month and day
// and hour branch (pillar mod 12, 0 = 亥).
int YearReadingId(int yearPillar);
int MonthReadingId(int lunarMonth);
int DayReadingId(int lunarDay);
int HourReadingId(int hourPillar);
// The day-pillar note and reading: n = day pillar, 0 read as 60.
int DayPillarNoteId(int dayPillar);
int DayPillarReadingId(int dayPillar);
// "[n]" with the pillar number as stored (0..59).
std::string PillarSectionKey(int pillar);

// The section rules of the two resources.
SectionRules JiaziCharacterRules();
SectionRules OnePillarRules();

// "★" + year pillar + "年生:", the year, month and day readings each followed
// by an empty line and "●", then the hour reading cut at its first and second
// "*" into a head line and two parts indented by four blanks.
std::string BirthDateVerdictText(const BirthDateFacts& facts, const StringLookup& strings = ProgramStrings());

// The JIAZIDUAN section of the year pillar: each kept line followed by an
// empty line. Empty when the section is missing.
std::string JiaziCharacterText(int yearPillar, const TextResource& bank);

// "【日柱论命】", the note and the reading of the day pillar, a rule of
// hyphens, then the YIZHU section of the day pillar line by line.
std::string OnePillarText(int dayPillar, const TextResource& bank, const StringLookup& strings = ProgramStrings());

}  // namespace qorvel::judgement
