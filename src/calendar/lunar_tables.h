#pragma once
// Tables of the lunar calendar: the fit tables of the mean new moons and mean
// solar terms of the historical calendars, and the packed one-day corrections
// of the low-precision new moons and terms before 1960.

#include <cstddef>
#include <span>
#include <string>

namespace qorvel {

// One mean period of a historical calendar: from the Julian day Epoch (Beijing
// time) events follow each other every Period days.
struct FitPair {
    double Epoch;
    double Period;
};

// A fit table: its pairs in ascending epoch order, the Julian day at which the
// mean events end, and the offset (in days) that turns a day count into the
// search point of the nearest event (7 for terms, 14 for new moons).
struct FitTable {
    std::span<const FitPair> Pairs;
    double End;
    int Offset;
};

const FitTable& NewMoonFitTable();
const FitTable& TermFitTable();

// Julian day (1960-01-01) from which every event is astronomical again.
inline constexpr double kModernCalendarStart = 2436935;

// The correction texts must hold at least this many digits: one per synodic
// month from 619-01-07 and one per twenty-fourth of a tropical year from
// 1645-09-14, up to 1960.
inline constexpr std::size_t kNewMoonCorrectionDigits = 16586;
inline constexpr std::size_t kTermCorrectionDigits = 7544;

// The packed correction texts (digits 0, 1, 2 and run letters), as stored.
std::string PackedNewMoonCorrections();
std::string PackedTermCorrections();

}  // namespace qorvel
