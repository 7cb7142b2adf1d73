// The Chinese lunisolar calendar of the calendar service: days of the solar
// terms and new moons over the whole year range, the lunar year around a day
// with its leap month, and the conversions between Gregorian and lunar dates.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "calendar/lunar_tables.h"
#include "calendar/my_idate_ex.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

constexpr double kJ2000 = 2451545;
constexpr double kTropicalYear = 365.2422;
constexpr double kSynodicMonth = 29.5306;

// Lunar month number by the month's count from the 子 month, modulo 12.
constexpr int kMonthNumberOfCount[12] = {11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

constexpr const char* kNoSuchLunarDate = "不存在这个农历日期，无法转换到公历！";
constexpr const char* kDayOutOfRange = "日数无效或超出历法范围";
constexpr const char* kLunarOutOfRange = "日期超出农历换算范围";

// What each run letter of a packed correction text stands for.
const char* RunOfLetter(char c) {
    switch (c) {
        case 'J': return "00";
        case 'I': return "000";
        case 'H': return "0000";
        case 'G': return "00000";
        case 't': return "02";
        case 's': return "002";
        case 'r': return "0002";
        case 'q': return "00002";
        case 'p': return "000002";
        case 'o': return "0000002";
        case 'n': return "00000002";
        case 'm': return "000000002";
        case 'l': return "0000000002";
        case 'k': return "01";
        case 'j': return "0101";
        case 'i': return "001";
        case 'h': return "001001";
        case 'g': return "0001";
        case 'f': return "00001";
        case 'e': return "000001";
        case 'd': return "0000001";
        case 'c': return "00000001";
        case 'b': return "000000001";
        case 'a': return "0000000001";
        default: return nullptr;
    }
}

// Length of a run of zeros the capitals A..F stand for, 0 for other letters.
int ZeroRunOfLetter(char c) {
    switch (c) {
        case 'A': return 60;
        case 'B': return 50;
        case 'C': return 40;
        case 'D': return 30;
        case 'E': return 20;
        case 'F': return 10;
        default: return 0;
    }
}

// Correction of the digit at index i: +1, -1 or 0. An index outside the
// text, or any character but '1' and '2', keeps the computed day.
int CorrectionAt(const std::string& digits, double index) {
    if (!(index >= 0) || index >= static_cast<double>(digits.size())) return 0;
    const char c = digits[static_cast<std::size_t>(index)];
    return c == '1' ? 1 : c == '2' ? -1 : 0;
}

// Beijing-time moment (days from J2000) from a model moment found by `fast`,
// refined by `accurate` when it lies within `margin` seconds of midnight.
double RefinedMoment(double w, double (*fast)(double), double (*accurate)(double), double margin) {
    const double x = 36525 * fast(w);
    double m = x - AstroModel::DeltaTDays(x) + 1.0 / 3;
    const double shifted = m + 0.5;
    const double s = (shifted - std::floor(shifted)) * 86400;
    // The refined moment takes delta T at the Beijing-time first estimate.
    if (s < margin || s > 86400 - margin) m = 36525 * accurate(w) - AstroModel::DeltaTDays(m) + 1.0 / 3;
    return m;
}

// Rough delta T in centuries of the low-precision formulas.
double RoughDeltaTCenturies(double t) { return (32 * (t + 1.8) * (t + 1.8) - 20) / 86400 / 36525; }

}  // namespace

// ---- packed texts -------------------------------------------------------

std::string ExpandPacked(std::string_view packed) {
    std::string out;
    out.reserve(packed.size() * 8);
    for (const char c : packed) {
        if (const char* run = RunOfLetter(c))
            out += run;
        else if (const int zeros = ZeroRunOfLetter(c))
            out.append(static_cast<std::size_t>(zeros), '0');
        else
            out += c;
    }
    return out;
}

std::string ReplaceAll(std::string text, char pattern, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == pattern)
            out += replacement;
        else
            out += c;
    }
    return out;
}

// ---- moments ------------------------------------------------------------

double AccurateTermMoment(double w) {
    return RefinedMoment(w, &AstroModel::LongitudeMomentFast, &AstroModel::LongitudeMoment, 1200);
}

double AccurateNewMoonMoment(double w) {
    return RefinedMoment(w, &AstroModel::ElongationMomentFast, &AstroModel::ElongationMoment, 1800);
}

double LowNewMoonMoment(double w) {
    const double v = 7771.37714500204;
    double t = (w + 1.08472) / v;
    t -= (-0.0000331 * t * t + 0.10976 * std::cos(0.785 + 8328.6914 * t) + 0.02224 * std::cos(0.187 + 7214.0629 * t) -
          0.03342 * std::cos(4.669 + 628.3076 * t)) /
             v +
         RoughDeltaTCenturies(t);
    return 36525 * t + 1.0 / 3;
}

double LowTermMoment(double w) {
    const double v = 628.3319653318;
    double t = (w - 4.895062166) / v;
    t -= (53 * t * t + 334116 * std::cos(4.67 + 628.307585 * t) + 2061 * std::cos(2.678 + 628.3076 * t) * t) / v / 1e7;
    const double l = 48950621.66 + 6283319653.318 * t + 53 * t * t + 334166 * std::cos(4.669257 + 628.307585 * t) +
                     3489 * std::cos(4.6261 + 1256.61517 * t) + 2060.6 * std::cos(2.67823 + 628.307585 * t) * t - 994 -
                     834 * std::sin(2.1824 - 33.75705 * t);
    t -= (l / 1e7 - w) / 628.332 + RoughDeltaTCenturies(t);
    return 36525 * t + 1.0 / 3;
}

// ---- the calendar object ------------------------------------------------

MYiDateEx::MYiDateEx() { UnpackCorrectionTables(); }

void MYiDateEx::UnpackCorrectionTables() {
    NewMoonCorrections = ExpandPacked(qorvel::PackedNewMoonCorrections());
    TermCorrections = ExpandPacked(qorvel::PackedTermCorrections());
    Model = &qorvel::SharedAstroModel();
    ClearLunarYearCache();
}

void MYiDateEx::ClearLunarYearCache() {
    for (LunarYearCacheEntry& e : LunarYearCache) e.Valid = false;
    for (SolsticeCacheEntry& e : SolsticeCache) e.Valid = false;
}

std::size_t MYiDateEx::LunarCacheSlot(double w) {
    // W stands a whole number of tropical years from day 355.
    const auto year = static_cast<long long>(std::llround((w - 355) / kTropicalYear));
    return static_cast<std::size_t>(qorvel::FloorMod(year, static_cast<long long>(kLunarCacheSize)));
}

bool MYiDateEx::IsDayNumberInRange(double d) { return std::fabs(d) <= kDayNumberLimit; }

int32_t MYiDateEx::TermOrNewMoonDay(double d, std::string_view kind) {
    if (!IsDayNumberInRange(d)) d = std::isnan(d) ? 0 : std::copysign(kDayNumberLimit, d);
    const bool term = kind == "气";
    const qorvel::FitTable& table = term ? qorvel::TermFitTable() : qorvel::NewMoonFitTable();
    const double j = d + kJ2000;
    const double p = table.Offset;
    const double f1 = table.Pairs.front().Epoch - p;
    const double f2 = table.End - p;
    const double f3 = qorvel::kModernCalendarStart;

    if (j < f1 || j >= f3 || j >= f2) {
        // The event number counted from a day the Sun stood at 0 degrees
        // (1999-03-21) or from the new moon of 2000-01-07.
        const double n =
            term ? std::floor((j + 7 - 2451259) / kTropicalYear * 24) : std::floor((j + 14 - 2451551) / kSynodicMonth);
        if (j < f1 || j >= f3) {
            const double m = term ? AccurateTermMoment(n * kCalPi / 12) : AccurateNewMoonMoment(kCalPi2 * n);
            return static_cast<int32_t>(std::floor(m + 0.5));
        }
        // Low-precision day, corrected by one stored digit per event.
        int32_t day;
        int correction;
        if (term) {
            day = static_cast<int32_t>(std::floor(LowTermMoment(n * kCalPi / 12) + 0.5));
            correction = CorrectionAt(TermCorrections, std::floor((j - f2) / kTropicalYear * 24));
        } else {
            day = static_cast<int32_t>(std::floor(LowNewMoonMoment(kCalPi2 * n) + 0.5));
            correction = CorrectionAt(NewMoonCorrections, std::floor((j - f2) / kSynodicMonth));
        }
        return day + correction;
    }

    // Mean events of the historical calendars.
    const qorvel::FitPair* pair = &table.Pairs.front();
    for (const qorvel::FitPair& candidate : table.Pairs) {
        if (candidate.Epoch <= j + p) pair = &candidate;
    }
    double mean = pair->Epoch + pair->Period * std::floor((j + p - pair->Epoch) / pair->Period);
    mean = std::floor(mean + 0.5);
    if (mean == 1683460) mean = 1683461;
    return static_cast<int32_t>(mean - kJ2000);
}

int32_t MYiDateEx::SolsticeDayOf(double w) {
    if (SolsticeCache.empty()) SolsticeCache.resize(kLunarCacheSize);
    SolsticeCacheEntry& e = SolsticeCache[LunarCacheSlot(w)];
    if (!e.Valid || e.W != w) e = {true, w, TermOrNewMoonDay(w, "气")};
    return e.Day;
}

bool MYiDateEx::ComputeLunarYear(double x, std::string* error) {
    if (!IsDayNumberInRange(x)) {
        if (error) *error = kDayOutOfRange;
        return false;
    }
    // 355 is the day of the December 2000 solstice.
    double w = std::floor((x - 355 + 183) / kTropicalYear) * kTropicalYear + 355;
    if (SolsticeDayOf(w) > x) w -= kTropicalYear;

    if (LunarYearCache.empty()) LunarYearCache.resize(kLunarCacheSize);
    LunarYearCacheEntry& kept = LunarYearCache[LunarCacheSlot(w)];
    if (kept.Valid && kept.W == w) {
        LeapIndex = kept.LeapIndex;
        MonthNumbers = kept.MonthNumbers;
        Terms = kept.Terms;
        NewMoons = kept.NewMoons;
        MonthLengths = kept.MonthLengths;
        return true;
    }

    for (std::size_t i = 0; i < Terms.size(); ++i)
        Terms[i] = TermOrNewMoonDay(w + 15.2184 * static_cast<double>(i), "气");

    double nm = TermOrNewMoonDay(Terms[0], "朔");
    if (nm > Terms[0]) nm -= 29.53;
    for (std::size_t i = 0; i < NewMoons.size(); ++i)
        NewMoons[i] = TermOrNewMoonDay(nm + kSynodicMonth * static_cast<double>(i), "朔");

    LeapIndex = 0;
    std::array<int, 14> count{};
    for (std::size_t i = 0; i < MonthLengths.size(); ++i) {
        MonthLengths[i] = NewMoons[i + 1] - NewMoons[i];
        count[i] = static_cast<int>(i);
    }

    // The year in which the solstice's next summer falls.
    const double year = std::floor((Terms[0] + 190) / kTropicalYear) + 2000;
    if (year >= -721 && year <= -104) {
        // The ancient calendars: each year begins at a fixed new moon and its
        // months are counted from there; a thirteenth month is an extra one.
        struct YearStart {
            int32_t Day;
            int Extra;
            int Offset;
        };
        YearStart starts[3];
        for (int k = 0; k < 3; ++k) {
            const double yy = year - 1 + k;
            YearStart s{TermOrNewMoonDay(std::floor(0.342 + (yy + 721) * 12.368422) * kSynodicMonth - 993847, "朔"), 13,
                        2};
            if (yy >= -479)
                s = {TermOrNewMoonDay(std::floor(0.5 + (yy + 479) * 12.368422) * kSynodicMonth - 905462, "朔"), 13, 2};
            if (yy >= -220)
                s = {TermOrNewMoonDay(std::floor(0.866 + (yy + 220) * 12.369) * kSynodicMonth - 810904, "朔"), 10, 11};
            starts[k] = s;
        }
        for (std::size_t i = 0; i < MonthNumbers.size(); ++i) {
            const YearStart* s = &starts[0];
            for (int k = 2; k >= 0; --k) {
                if (starts[k].Day <= NewMoons[i]) {
                    s = &starts[k];
                    break;
                }
            }
            const int f = static_cast<int>(std::floor((NewMoons[i] - s->Day + 15) / kSynodicMonth));
            MonthNumbers[i] = f < 12 ? kMonthNumberOfCount[qorvel::FloorMod(f + s->Offset, 12)] : s->Extra;
        }
    } else {
        // A year of thirteen months leaps at its first month without a mid-term.
        if (NewMoons[13] <= Terms[24]) {
            int i = 1;
            while (NewMoons[static_cast<std::size_t>(i) + 1] > Terms[static_cast<std::size_t>(2 * i)] && i < 13) ++i;
            LeapIndex = i;
            for (int j = i; j < 14; ++j) {
                count[static_cast<std::size_t>(j)] -= 1;
                if (count[static_cast<std::size_t>(j)] == 0) count[static_cast<std::size_t>(j)] = 12;
            }
        }
        for (std::size_t i = 0; i < MonthNumbers.size(); ++i) {
            const double dm = NewMoons[i] + kJ2000;
            const int v = count[i];
            int number = kMonthNumberOfCount[qorvel::FloorMod(v, 12)];
            if ((dm >= 1724360 && dm <= 1729794) || (dm >= 1807724 && dm <= 1808699))
                number = kMonthNumberOfCount[qorvel::FloorMod(v + 1, 12)];  // the 丑 month opens the year
            else if (dm >= 1999349 && dm <= 1999467)
                number = kMonthNumberOfCount[qorvel::FloorMod(v + 2, 12)];  // the 子 month opens the year
            else if (dm >= 1973067 && dm <= 1977052)
                number = (qorvel::FloorMod(v, 12) == 0 || v == 2) ? 1 : kMonthNumberOfCount[qorvel::FloorMod(v, 12)];
            if (dm == 1729794 || dm == 1808699) number = 12;
            MonthNumbers[i] = number;
        }
    }

    kept = {true, w, LeapIndex, MonthNumbers, Terms, NewMoons, MonthLengths};
    return true;
}

bool MYiDateEx::LunarDateOfCurrentDay(TShortDate& lunar, bool& leap, int16_t* length, std::string* error) {
    if (!ComputeLunarYear(CurrentDay, error)) return false;

    int b = static_cast<int>(std::floor((CurrentDay - NewMoons[0]) / 30.0));
    if (b < 0) b = 0;
    if (b > 13) b = 13;
    if (b < 13 && NewMoons[static_cast<std::size_t>(b) + 1] <= CurrentDay) ++b;
    const std::size_t month = static_cast<std::size_t>(b);

    // The year begins at the latest month numbered 1 (not a leap month) on
    // or before the day; day -5810 is 1984-02-02, the first day of 1984.
    double start = NewMoons[2];
    for (std::size_t i = 0; i < MonthNumbers.size(); ++i) {
        if (MonthNumbers[i] != 1 || (LeapIndex != 0 && static_cast<int>(i) == LeapIndex)) continue;
        start = NewMoons[i];
        if (CurrentDay < start) {
            start -= 365;
            break;
        }
    }
    const double year = std::floor((start + 5810) / kTropicalYear + 0.5) + 1984;
    if (!(year >= INT16_MIN && year <= INT16_MAX)) {
        if (error) *error = kLunarOutOfRange;
        return false;
    }
    lunar.Year = static_cast<int16_t>(year);
    lunar.Day = static_cast<int16_t>(CurrentDay - NewMoons[month] + 1);
    lunar.Month = static_cast<int16_t>(MonthNumbers[month]);
    if (length) *length = static_cast<int16_t>(MonthLengths[month]);
    leap = LeapIndex != 0 && b == LeapIndex;
    return true;
}

bool MYiDateEx::ConvertSolarToLunar(const TShortDate& date, TShortDate& lunar, bool& leap, int16_t* length,
                                    std::string* error) {
    WorkDate = {date.Year, date.Month, date.Day, 12, 0, 1};
    // Any TShortDate gives a finite Julian day; a month or day far out of
    // its range may still carry it beyond the day range.
    const double day = std::floor(WorkDateJD()) - kJ2000;
    if (!IsDayNumberInRange(day)) {
        if (error) *error = kLunarOutOfRange;
        return false;
    }
    CurrentDay = static_cast<int32_t>(day);
    const int16_t hour = date.Hour;
    const int16_t minute = date.Minute;
    TShortDate found;
    if (!LunarDateOfCurrentDay(found, leap, length, error)) {
        if (error) *error = kLunarOutOfRange;
        return false;
    }
    lunar = found;
    lunar.Hour = hour;
    lunar.Minute = minute;
    return true;
}

bool MYiDateEx::SolarToLunar(const TShortDate& date, TShortDate& lunar) {
    bool leap = false;
    return ConvertSolarToLunar(date, lunar, leap, nullptr) && leap;
}

bool MYiDateEx::SolarToLunarWithMonthLength(const TShortDate& date, TShortDate& lunar, int16_t& length) {
    bool leap = false;
    return ConvertSolarToLunar(date, lunar, leap, &length) && leap;
}

bool MYiDateEx::LunarToSolar(const TShortDate& lunar, TShortDate& solar, bool leap, std::string& message) {
    const TShortDate wanted = lunar;  // the output may alias the input
    // No lunar month has another number or more days; the search below
    // would end the same way after 181 days.
    if (wanted.Month < 1 || wanted.Month > 13 || wanted.Day < 1 || wanted.Day > 30) {
        message = kNoSuchLunarDate;
        return false;
    }
    // The lunar date read as a Gregorian one is a first guess.
    TShortDate guess = wanted;
    if (guess.Month == 2 && guess.Day > 28) guess.Day = 28;
    WorkDate = {guess.Year, guess.Month, guess.Day, 12, 0, 1};
    double jd = WorkDateJD();

    TShortDate guessLunar;
    bool guessLeap = false;
    if (!ConvertSolarToLunar(guess, guessLunar, guessLeap, nullptr)) {
        message = kLunarOutOfRange;
        return false;
    }
    solar = guessLunar;  // scratch, as the message of a failure leaves it
    const auto key = [](const TShortDate& d, bool isLeap) {
        return std::floor(29.5 * d.Month) + 354.0 * d.Year + d.Day + (isLeap ? 30 : 0);
    };
    const double step = key(wanted, leap) >= key(guessLunar, guessLeap) ? 1 : -1;

    for (int tries = 0; tries < 181; ++tries) {
        CurrentDay = static_cast<int32_t>(std::floor(jd) - kJ2000);
        TShortDate found;
        bool foundLeap = false;
        // A day whose lunar year does not fit is no match.
        if (LunarDateOfCurrentDay(found, foundLeap, nullptr, nullptr) && found.Year == wanted.Year &&
            found.Month == wanted.Month && found.Day == wanted.Day && foundLeap == leap) {
            if (!JDToDate(jd, solar)) {
                message = kLunarOutOfRange;
                return false;
            }
            solar.Hour = wanted.Hour;
            solar.Minute = wanted.Minute;
            message.clear();
            return true;
        }
        jd += step;
    }
    message = kNoSuchLunarDate;
    return false;
}

}  // namespace qorvel
