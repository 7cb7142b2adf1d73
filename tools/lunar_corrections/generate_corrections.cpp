// Generator of the one-day corrections of the low-precision new moons
// (619-1959) and solar terms (1645-1959) of the lunar calendar.
//
// Each digit makes the corrected low-precision day equal the day (Beijing
// time) of the accurate moment of the astronomical model. For the new moons
// of 1900-1959 the independent table of python3-lunardate decides where the
// two differ. The generator then checks the whole lunar calendar of
// 1900-2099 against that table, packs the digits and writes them into
// src/calendar/lunar_tables.cpp between its GENERATED markers.
//
// Usage: generate_corrections <repository root> [--check-only]
// The lunardate table is read from tests/calendar/data/lunar_month_starts.txt
// (written by dump_lunardate.py).

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "calendar/lunar_tables.h"
#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

// Day numbers throughout are Julian days minus this; kModernCalendarStart, a Julian day, is
// shifted by it before it is compared with them.
constexpr double kJ2000 = 2451545;
constexpr double kPi = qorvel::kCalPi;

struct LunardateMonth {
    int Year, Month;
    bool Leap;
    int FirstDay;  // day number
    int Length;
    std::string Text;
};

// The date is passed at 12:00, and the floored Julian day minus kJ2000 is its day number; DateText
// turns such a number back into a date.
int DayNumberOf(MYiDateEx& cal, int y, int m, int d) {
    TShortDate date{static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), 12, 0};
    return static_cast<int>(std::floor(cal.DateToJD(date)) - kJ2000);
}

std::string DateText(MYiDateEx& cal, int dayNumber) {
    TShortDate d = cal.JDToDate(dayNumber + kJ2000);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.Year, d.Month, d.Day);
    return buf;
}

// Empty lines, lines starting with # and lines without all seven fields are skipped, so an
// unreadable file gives an empty list, which main refuses.
std::vector<LunardateMonth> ReadLunardate(MYiDateEx& cal, const std::string& path) {
    std::vector<LunardateMonth> months;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        LunardateMonth m{};
        int leap = 0, gy = 0, gm = 0, gd = 0;
        // Fields: lunar year, month, leap flag, Gregorian first day as Y-M-D, month length.
        if (std::sscanf(line.c_str(), "%d %d %d %d-%d-%d %d", &m.Year, &m.Month, &leap, &gy, &gm, &gd, &m.Length) != 7)
            continue;
        m.Leap = leap != 0;
        m.FirstDay = DayNumberOf(cal, gy, gm, gd);
        m.Text = line;
        months.push_back(m);
    }
    return months;
}

// What each letter of the packed form stands for.
struct Token {
    char Letter;
    std::string Digits;
};

std::vector<Token> Tokens() {
    std::vector<Token> t = {
        {'J', "00"},
        {'I', "000"},
        {'H', "0000"},
        {'G', "00000"},
        {'t', "02"},
        {'s', "002"},
        {'r', "0002"},
        {'q', "00002"},
        {'p', "000002"},
        {'o', "0000002"},
        {'n', "00000002"},
        {'m', "000000002"},
        {'l', "0000000002"},
        {'k', "01"},
        {'j', "0101"},
        {'i', "001"},
        {'h', "001001"},
        {'g', "0001"},
        {'f', "00001"},
        {'e', "000001"},
        {'d', "0000001"},
        {'c', "00000001"},
        {'b', "000000001"},
        {'a', "0000000001"},
        {'A', std::string(60, '0')},
        {'B', std::string(50, '0')},
        {'C', std::string(40, '0')},
        {'D', std::string(30, '0')},
        {'E', std::string(20, '0')},
        {'F', std::string(10, '0')},
        {'0', "0"},
        {'1', "1"},
        {'2', "2"},
    };
    return t;
}

// Shortest packed text of a digit text.
std::string Pack(const std::string& digits) {
    const std::vector<Token> tokens = Tokens();
    const std::size_t n = digits.size();
    // best[i] is the fewest tokens that spell the digits from i to the end; size_t(-1) marks none
    // found yet.
    std::vector<std::size_t> best(n + 1, static_cast<std::size_t>(-1));
    std::vector<int> choice(n + 1, -1);
    best[n] = 0;
    // Filled from the end, so best[i + len] is settled before position i is tried.
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t k = 0; k < tokens.size(); ++k) {
            const std::string& d = tokens[k].Digits;
            if (digits.compare(i, d.size(), d) != 0 || i + d.size() > n) continue;
            // The strict comparison keeps the token listed first in Tokens when two give the same
            // count.
            if (best[i + d.size()] + 1 < best[i]) {
                best[i] = best[i + d.size()] + 1;
                choice[i] = static_cast<int>(k);
            }
        }
    }
    std::string out;
    // Follows the recorded choices forward. Example: 0002 packs as the one letter r rather than J
    // then t, and the single-digit tokens let any text of 0, 1 and 2 be spelled.
    for (std::size_t i = 0; i < n;) {
        const Token& t = tokens[static_cast<std::size_t>(choice[i])];
        out += t.Letter;
        i += t.Digits.size();
    }
    return out;
}

// Splits the packed text into string literals of at most 96 characters inside one C++ array named
// name.
std::string Pieces(const std::string& packed, const char* name) {
    std::ostringstream s;
    s << "constexpr const char* " << name << "[] = {\n";
    for (std::size_t i = 0; i < packed.size(); i += 96) s << "    \"" << packed.substr(i, 96) << "\",\n";
    s << "};\n";
    return s.str();
}

// The Derive functions clamp the correction to -1..1 first, so 2 here stands for -1.
int DigitOf(int correction) { return correction == 0 ? '0' : correction == 1 ? '1' : '2'; }

// Digits holds one digit per event interval. TargetOfEvent keys the wanted day by event number,
// and a repeated number keeps the last target. Unencodable counts corrections beyond one day,
// written as 0. Overridden counts replacements, so one event can add more than one.
struct Derived {
    std::string Digits;
    std::map<int, int> TargetOfEvent;  // event number -> wanted day number
    int Unencodable = 0;
    int Overridden = 0;
};

// Julian days of month starts of the historical calendars that the month
// numbering of the lunar year names as the bounds of its exceptions (the Wu
// Zhou calendar of 689-700 and the 子-month new year of 761-762). The months
// must begin on exactly these days, or the exception would miss its month.
constexpr int kNamedMonthStarts[] = {1973067, 1977052, 1999349, 1999467};

// New moons: index i covers the Julian days [f2 + i P, f2 + (i+1) P).
Derived DeriveNewMoons(const std::vector<LunardateMonth>& lunardate, int modernStart, MYiDateEx& cal,
                       std::vector<std::string>& notes) {
    const qorvel::FitTable& table = qorvel::NewMoonFitTable();
    const double f2 = table.End - table.Offset;
    const double f3 = qorvel::kModernCalendarStart;
    const double p = 29.5306;
    std::set<int> lunardateStarts;
    for (const auto& m : lunardate)
        if (m.FirstDay < modernStart) lunardateStarts.insert(m.FirstDay);

    Derived out;
    // One interval of length p per new moon from f2 up to f3, plus one.
    const std::size_t count = static_cast<std::size_t>(std::floor((f3 - f2) / p)) + 1;
    for (std::size_t i = 0; i < count; ++i) {
        // j is the middle of interval i; n is numbered with the same reference and offset that
        // main later hands to CheckEvents (2451551, 14), so both number events alike.
        const double j = f2 + (static_cast<double>(i) + 0.5) * p;
        const double n = std::floor((j + 14 - 2451551) / p);
        // Each moment is rounded to the nearest whole day, so the correction is a gap in whole
        // days.
        const int low = static_cast<int>(std::floor(LowNewMoonMoment(qorvel::kCalPi2 * n) + 0.5));
        const int accurate = static_cast<int>(std::floor(AccurateNewMoonMoment(qorvel::kCalPi2 * n) + 0.5));
        int target = accurate;
        // A named month start within one day of the model's day takes its place, so the
        // exception's month begins exactly there.
        for (const int start : kNamedMonthStarts) {
            const int d = static_cast<int>(start - kJ2000);
            if (d != accurate && std::abs(d - accurate) <= 1) {
                target = d;
                ++out.Overridden;
                notes.push_back("new moon " + DateText(cal, accurate) + " (model) -> " + DateText(cal, d) +
                                " (named month start)");
            }
        }
        // A lunardate month start within two days overrides as well and, applied later, wins over
        // a named start; only starts before modernStart were collected.
        for (int d = accurate - 2; d <= accurate + 2; ++d) {
            if (lunardateStarts.count(d) && d != accurate) {
                target = d;
                ++out.Overridden;
                const TShortDate moment = cal.JDToDate(AccurateNewMoonMoment(qorvel::kCalPi2 * n) + kJ2000);
                char buf[96];
                std::snprintf(buf, sizeof buf, "new moon %04d-%02d-%02d %02d:%02d (model) -> %s (lunardate)",
                              moment.Year, moment.Month, moment.Day, moment.Hour, moment.Minute,
                              DateText(cal, d).c_str());
                notes.push_back(buf);
            }
        }
        // Example: target day 100 against low-precision day 101 gives -1, written as 2; a gap of 2
        // is counted, noted and written as 0.
        int c = target - low;
        if (c < -1 || c > 1) {
            ++out.Unencodable;
            notes.push_back("new moon " + DateText(cal, accurate) + ": low-precision day off by " + std::to_string(c));
            c = 0;
        }
        out.Digits += static_cast<char>(DigitOf(c));
        out.TargetOfEvent[static_cast<int>(n)] = target;
    }
    return out;
}

// Terms: index i covers [f2 + i Y/24, f2 + (i+1) Y/24).
Derived DeriveTerms(MYiDateEx& cal, std::vector<std::string>& notes) {
    const qorvel::FitTable& table = qorvel::TermFitTable();
    const double f2 = table.End - table.Offset;
    const double f3 = qorvel::kModernCalendarStart;
    Derived out;
    // Same scheme as the new moons, with one interval per 365.2422 / 24 days.
    const std::size_t count = static_cast<std::size_t>(std::floor((f3 - f2) / 365.2422 * 24)) + 1;
    for (std::size_t i = 0; i < count; ++i) {
        const double j = f2 + (static_cast<double>(i) + 0.5) * 365.2422 / 24;
        // The reference 2451259 and offset 7 match the values main passes to CheckEvents for
        // terms.
        const double n = std::floor((j + 7 - 2451259) / 365.2422 * 24);
        const int low = static_cast<int>(std::floor(LowTermMoment(n * kPi / 12) + 0.5));
        const int accurate = static_cast<int>(std::floor(AccurateTermMoment(n * kPi / 12) + 0.5));
        // Terms take the model's day as it is; no table overrides them.
        int c = accurate - low;
        if (c < -1 || c > 1) {
            ++out.Unencodable;
            notes.push_back("term " + DateText(cal, accurate) + ": low-precision day off by " + std::to_string(c));
            c = 0;
        }
        out.Digits += static_cast<char>(DigitOf(c));
        out.TargetOfEvent[static_cast<int>(n)] = accurate;
    }
    return out;
}

// Asks the calendar for every event from the days around it, as the lunar
// year does, and counts the answers that miss the wanted day.
int CheckEvents(MYiDateEx& cal, const Derived& d, const char* kind, double period, double ref, double offset,
                int spread, std::vector<std::string>& notes) {
    int misses = 0;
    for (const auto& [n, target] : d.TargetOfEvent) {
        // Asks from every day within spread of the target: 2 for new moons and 3 for terms, as
        // main passes them.
        for (int k = -spread; k <= spread; ++k) {
            const double day = target + k;
            const double j = day + kJ2000;
            // Days at or past the modern calendar start are skipped, since the corrections reach
            // only up to it.
            if (j >= qorvel::kModernCalendarStart) continue;
            // Only ask from days that name this same event.
            if (std::floor((j + offset - ref) / period) != n) continue;
            const int got = cal.TermOrNewMoonDay(day, kind);
            if (got != target) {
                // Every miss is counted, but only the first 20 are noted.
                ++misses;
                if (misses <= 20)
                    notes.push_back(std::string(kind) + " asked from " + DateText(cal, static_cast<int>(day)) +
                                    " gives " + DateText(cal, got) + ", wanted " + DateText(cal, target));
            }
        }
    }
    return misses;
}

// Keeps both marker lines and replaces only what lies between; a missing marker or an end before
// the begin writes nothing. The whole file is rewritten, and the result is the stream's state
// after writing.
bool ReplaceGenerated(const std::string& path, const std::string& text) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string s = ss.str();
    const std::string begin = "// BEGIN GENERATED CORRECTIONS\n";
    const std::string end = "// END GENERATED CORRECTIONS\n";
    const std::size_t b = s.find(begin);
    const std::size_t e = s.find(end);
    if (b == std::string::npos || e == std::string::npos || e < b) return false;
    s = s.substr(0, b + begin.size()) + text + s.substr(e);
    std::ofstream out(path);
    out << s;
    return static_cast<bool>(out);
}

}  // namespace

}  // namespace qorvel

int main(int argc, char** argv) {
    using namespace qorvel;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <repository root> [--check-only]\n", argv[0]);
        return 2;
    }
    const std::string root = argv[1];
    // Only the exact second argument --check-only turns the write off.
    const bool checkOnly = argc > 2 && std::string(argv[2]) == "--check-only";

    MYiDateEx cal;
    const std::vector<LunardateMonth> lunardate =
        ReadLunardate(cal, root + "/tests/calendar/data/lunar_month_starts.txt");
    if (lunardate.empty()) {
        std::fprintf(stderr, "no lunardate table\n");
        return 1;
    }
    const int modernStart = static_cast<int>(qorvel::kModernCalendarStart - kJ2000);

    std::vector<std::string> notes;
    Derived newMoons = DeriveNewMoons(lunardate, modernStart, cal, notes);
    Derived terms = DeriveTerms(cal, notes);
    std::printf("new-moon digits: %zu (%d overridden, %d beyond one day)\n", newMoons.Digits.size(),
                newMoons.Overridden, newMoons.Unencodable);
    std::printf("term digits: %zu (%d beyond one day)\n", terms.Digits.size(), terms.Unencodable);

    // Without --check-only the derived digits are loaded before the checks, and the cache is
    // cleared because years it holds were built with the earlier digits; with it, the calendar
    // keeps the digits it was built with, and those are checked.
    if (!checkOnly) {
        cal.NewMoonCorrections = newMoons.Digits;
        cal.TermCorrections = terms.Digits;
        cal.ClearLunarYearCache();
    }
    // The period, reference and offset repeat the ones the Derive functions used to number events.
    const int nmMisses = CheckEvents(cal, newMoons, "朔", 29.5306, 2451551, 14, 2, notes);
    const int termMisses = CheckEvents(cal, terms, "气", 365.2422 / 24, 2451259, 7, 3, notes);
    std::printf("event checks: %d new-moon misses, %d term misses\n", nmMisses, termMisses);

    // The whole lunar calendar of 1900-2099 against lunardate.
    int mismatches = 0;
    std::map<int, int> mismatchYears;
    // Each lunardate month's first day must come out as day 1 of the same year and month, with the
    // same leap flag and length.
    for (const LunardateMonth& m : lunardate) {
        TShortDate g = cal.JDToDate(m.FirstDay + kJ2000);
        TShortDate l;
        int16_t length = 0;
        const bool leap = cal.SolarToLunarWithMonthLength(g, l, length);
        if (l.Year != m.Year || l.Month != m.Month || l.Day != 1 || leap != m.Leap || length != m.Length) {
            ++mismatches;
            ++mismatchYears[m.Year];
            char buf[160];
            std::snprintf(buf, sizeof buf, "lunardate %s | ours %d-%d-%d leap %d length %d", m.Text.c_str(), l.Year,
                          l.Month, l.Day, leap ? 1 : 0, length);
            notes.push_back(buf);
        }
    }
    // Shape of every lunar year of the corrected centuries.
    int badYears = 0;
    for (int y = 619; y <= 1960; ++y) {
        // Each year is built from its 1 July, and every such year must come out well formed.
        cal.ComputeLunarYear(DayNumberOf(cal, y, 7, 1));
        // LeapIndex must be nonzero exactly when NewMoons[13] falls on or before Terms[24], and
        // all fourteen months must last 29 or 30 days and be numbered 1 to 12.
        bool ok = (cal.LeapIndex != 0) == (cal.NewMoons[13] <= cal.Terms[24]);
        for (std::size_t i = 0; i < 14; ++i)
            ok = ok && (cal.MonthLengths[i] == 29 || cal.MonthLengths[i] == 30) && cal.MonthNumbers[i] >= 1 &&
                 cal.MonthNumbers[i] <= 12;
        if (!ok) {
            ++badYears;
            notes.push_back("lunar year around " + std::to_string(y) + "-07-01 is malformed");
        }
    }
    std::printf("lunar years 619-1960: %d malformed\n", badYears);

    std::printf("lunardate 1900-2099: %zu months, %d differ", lunardate.size(), mismatches);
    for (const auto& [y, c] : mismatchYears) std::printf(" %d(%d)", y, c);
    std::printf("\n");
    for (const std::string& n : notes) std::printf("  %s\n", n.c_str());

    if (checkOnly) {
        // The committed digits must be the ones derived here.
        const auto differing = [](const std::string& a, const std::string& b) {
            // Counts the length difference plus differing positions over the common part: 0120
            // against 012 gives 1, and 01 against 02 gives 1.
            std::size_t n = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
            for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) n += a[i] != b[i];
            return n;
        };
        const std::size_t nmDiff = differing(cal.NewMoonCorrections, newMoons.Digits);
        const std::size_t termDiff = differing(cal.TermCorrections, terms.Digits);
        std::printf("committed digits: %zu new-moon and %zu term digits differ from the derived ones\n", nmDiff,
                    termDiff);
        // The only lunardate disagreement let through is two months, both in 1978.
        const bool expectedMismatches = mismatchYears.size() == 1 && mismatchYears.count(1978) && mismatches == 2;
        return nmDiff == 0 && termDiff == 0 && nmMisses == 0 && termMisses == 0 && badYears == 0 &&
                       (mismatches == 0 || expectedMismatches)
                   ? 0
                   : 1;
    }

    const std::string packedNewMoons = Pack(newMoons.Digits);
    const std::string packedTerms = Pack(terms.Digits);
    // Expanding the packed text back with ExpandPacked must give the digits exactly before
    // anything is written.
    if (ExpandPacked(packedNewMoons) != newMoons.Digits || ExpandPacked(packedTerms) != terms.Digits) {
        std::fprintf(stderr, "packing does not expand back\n");
        return 1;
    }
    std::printf("packed: %zu and %zu characters\n", packedNewMoons.size(), packedTerms.size());
    const std::string text = Pieces(packedNewMoons, "kNewMoonPieces") + Pieces(packedTerms, "kTermPieces");
    if (!ReplaceGenerated(root + "/src/calendar/lunar_tables.cpp", text)) {
        std::fprintf(stderr, "cannot write lunar_tables.cpp\n");
        return 1;
    }
    return 0;
}
