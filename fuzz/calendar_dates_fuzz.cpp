// The calendar's date conversions: Julian day <-> date, solar <-> lunar, the lunar year around a day, the
// term and new-moon days and the solar-term operations, fed raw values (any double, any 16-bit field).
// Each input is a list of operations: one byte picks the operation, the bytes after it are its arguments.
#include <cmath>
#include <string>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "fuzz_support.h"

namespace qorvel::fuzz {

namespace {

constexpr double kJ2000 = 2451545;

TShortDate TakeDate(ByteReader& in) {
    TShortDate d;
    d.Year = in.Int16();
    d.Month = in.Int16();
    d.Day = in.Int16();
    d.Hour = in.Int16();
    d.Minute = in.Int16();
    return d;
}

// A date of the calendar's range (-4712..9999) that exists, at a time of day that exists.
bool IsOrdinaryDate(MYiDateEx& cal, const TShortDate& d) {
    return d.Year >= -4712 && d.Year <= 9999 && d.Hour >= 0 && d.Hour <= 23 && d.Minute >= 0 && d.Minute <= 59 &&
           cal.IsValidDate(d);
}

// A lunar month has 29 or 30 days, except the month that begins on 237-01-15, where the mean new moons of
// the historical calendars change their epoch: it has 28.
bool IsMonthLength(int length, double firstDay) {
    return length == 29 || length == 30 || (length == 28 && firstDay + kJ2000 == 1807637);
}

// Gregorian years in which a lunar date may name two days or lie beyond the reach of the 181-day search of
// LunarToSolar: the ancient rules (a thirteenth month numbered 13, or 10 from -220 on, and new numbering at
// each change of rule) and the historical exceptions of 9-23, 237-239, 689-700 and 761-762, where a month
// number repeats or the year opens a month early. Everywhere else every day converts back.
bool RoundTripMayFail(int year) {
    return (year >= -222 && year <= -103) || (year >= 9 && year <= 24) || (year >= 237 && year <= 240) ||
           (year >= 689 && year <= 701) || (year >= 761 && year <= 762);
}

void JulianDayToDate(MYiDateEx& cal, ByteReader& in) {
    const double jd = in.Double();
    TShortDate d{7, 7, 7, 7, 7};
    std::string error;
    if (!cal.JDToDate(jd, d, &error)) {
        Check(!error.empty(), "JDToDate refused without a message");
        Check(d == TShortDate{7, 7, 7, 7, 7}, "JDToDate changed the date it refused");
        // Only a Julian day that is not finite or lies beyond the years -32768..32767 is refused.
        const double first = MYiDateEx::CalendarToJD(-32768, 1, 1.0);
        const double last = MYiDateEx::CalendarToJD(32767, 12, 32.0);
        Check(!std::isfinite(jd) || jd < first || jd > last - 1.0 / 1440, "JDToDate refused a Julian day in range");
        return;
    }
    Check(d.Month >= 1 && d.Month <= 12 && d.Day >= 1 && d.Day <= 31 && d.Hour >= 0 && d.Hour <= 23 && d.Minute >= 0 &&
              d.Minute <= 59,
          "JDToDate gave a field out of its range");
    // Rounded to the minute; DateToJD adds one second.
    Check(std::fabs(cal.DateToJD(d) - jd) <= 32.0 / 86400, "JDToDate is more than half a minute off");
}

void DateToJulianDayAndBack(MYiDateEx& cal, ByteReader& in) {
    TShortDate d = TakeDate(in);
    const double jd = cal.DateToJD(d);
    Check(std::isfinite(jd), "DateToJD of a date is not finite");
    cal.WeekdayOf(d);
    cal.DayCycleNumber(d);
    if (!IsOrdinaryDate(cal, d)) return;
    TShortDate back;
    Check(cal.JDToDate(jd, back) && back == d, "a date does not survive DateToJD and JDToDate");
    const int weekday = cal.WeekdayOf(d);
    const int cycle = cal.DayCycleNumber(d);
    Check(weekday >= 0 && weekday <= 6 && cycle >= 0 && cycle <= 59, "weekday or sexagenary day out of range");
    TShortDate next = d;
    Check(cal.NextDay(next), "NextDay refused a date of the range");
    Check(next.Hour == d.Hour && next.Minute == d.Minute, "NextDay changed the time");
    Check(cal.WeekdayOf(next) == (weekday + 1) % 7 && cal.DayCycleNumber(next) == (cycle + 1) % 60,
          "NextDay is not the next day");
}

void SolarToLunarAndBack(MYiDateEx& cal, ByteReader& in) {
    const TShortDate d = TakeDate(in);
    TShortDate lunar;
    bool leap = false;
    int16_t length = 0;
    std::string error;
    if (!cal.ConvertSolarToLunar(d, lunar, leap, &length, &error)) {
        Check(!error.empty(), "ConvertSolarToLunar refused without a message");
        Check(!IsOrdinaryDate(cal, d), "ConvertSolarToLunar refused a date of the range");
        return;
    }
    Check(lunar.Hour == d.Hour && lunar.Minute == d.Minute, "the lunar date lost the time");
    TShortDate plain;
    int16_t plainLength = 0;
    Check(cal.SolarToLunarWithMonthLength(d, plain, plainLength) == leap && plain == lunar && plainLength == length,
          "SolarToLunarWithMonthLength differs from ConvertSolarToLunar");
    if (!IsOrdinaryDate(cal, d)) return;
    Check(IsMonthLength(length, cal.CurrentDay - lunar.Day + 1), "a lunar month of a wrong length");
    Check(lunar.Day >= 1 && lunar.Day <= length && lunar.Month >= 1 && lunar.Month <= 13,
          "a lunar day or month out of range");
    TShortDate back;
    std::string message;
    const bool ok = cal.LunarToSolar(lunar, back, leap, message);
    if (RoundTripMayFail(d.Year)) return;
    Check(ok && back == d, "a solar date does not convert back from its lunar date");
}

void LunarToSolarAndBack(MYiDateEx& cal, ByteReader& in) {
    const TShortDate lunar = TakeDate(in);
    const bool leap = in.Byte() & 1;
    TShortDate solar;
    std::string message;
    if (!cal.LunarToSolar(lunar, solar, leap, message)) {
        Check(!message.empty(), "LunarToSolar failed without a message");
        return;
    }
    Check(message.empty(), "LunarToSolar succeeded with a message");
    Check(solar.Hour == lunar.Hour && solar.Minute == lunar.Minute, "LunarToSolar lost the time");
    TShortDate again;
    bool againLeap = false;
    Check(cal.ConvertSolarToLunar(solar, again, againLeap, nullptr), "the found day has no lunar date");
    Check(again == lunar && againLeap == leap, "LunarToSolar found a day of another lunar date");
}

void LunarYear(MYiDateEx& cal, ByteReader& in) {
    // Raw doubles and day numbers of the calendar's range, by turns.
    const uint8_t how = in.Byte();
    const double x = (how & 1) ? in.Double() : static_cast<double>(in.Int32() % 5'400'000);
    std::string error;
    if (!cal.ComputeLunarYear(x, &error)) {
        Check(!MYiDateEx::IsDayNumberInRange(x) && !error.empty(), "ComputeLunarYear refused a day in range");
        return;
    }
    Check(MYiDateEx::IsDayNumberInRange(x), "ComputeLunarYear took a day out of range");
    const double first = MYiDateEx::CalendarToJD(-4712, 1, 1.5) - kJ2000;
    const double last = MYiDateEx::CalendarToJD(9999, 12, 31.5) - kJ2000;
    if (x < first || x > last) return;
    Check(cal.Terms[0] <= x + 1 && x < cal.Terms[24] + 1, "the lunar year does not hold its day");
    Check(cal.LeapIndex >= 0 && cal.LeapIndex <= 13, "leap index out of range");
    for (size_t i = 0; i + 1 < cal.NewMoons.size(); ++i) {
        Check(cal.MonthLengths[i] == cal.NewMoons[i + 1] - cal.NewMoons[i], "a month length is not its span");
        Check(IsMonthLength(cal.MonthLengths[i], cal.NewMoons[i]), "a lunar month of a wrong length");
        Check(cal.MonthNumbers[i] >= 1 && cal.MonthNumbers[i] <= 13, "a month number out of range");
    }
    for (size_t i = 0; i + 1 < cal.Terms.size(); ++i) Check(cal.Terms[i] < cal.Terms[i + 1], "terms out of order");
}

void EventDay(MYiDateEx& cal, ByteReader& in) {
    const double d = in.Double();
    const bool term = in.Byte() & 1;
    const int32_t day = cal.TermOrNewMoonDay(d, term ? "气" : "朔");
    const double first = MYiDateEx::CalendarToJD(-4712, 1, 1.5) - kJ2000;
    const double last = MYiDateEx::CalendarToJD(9999, 12, 31.5) - kJ2000;
    if (d >= first && d <= last) Check(std::fabs(day - d) < 60, "the nearest event is far from the day");
}

void SolarTerms(MYiDateEx& cal, ByteReader& in) {
    const int16_t year = in.Int16();
    const int16_t month = static_cast<int16_t>(1 + in.Byte() % 12);
    const uint8_t jie = in.Byte() & 1;
    TShortDate moment;
    const bool ok = cal.SolarTermMoment(year, month, jie, moment);
    if (year >= -4712 && year <= 9999) {
        Check(ok, "SolarTermMoment refused a year of the range");
        const int branch = cal.MonthBranchOf(moment);
        Check(branch >= 0 && branch <= 11, "month branch out of range");
    }
    const std::vector<TTermRow> rows = cal.TermsOfYear(year);
    Check(!rows.empty() && rows.size() <= 26 && rows.back().Date.Year == kTermListEnd, "term list malformed");
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        Check(rows[i].Date.Year == year && rows[i].TermNumber >= 0 && rows[i].TermNumber <= 23,
              "a term row of another year");
        if (i > 0) Check(cal.DateToJD(rows[i - 1].Date) <= cal.DateToJD(rows[i].Date), "term rows out of order");
    }
}

void Numbers(ByteReader& in) {
    const int16_t n = in.Int16();
    const std::string text = MYiDateEx::ChineseNumeral(n);
    Check(!text.empty() && IsWellFormedUtf8(text), "ChineseNumeral gave no valid text");
    MYiDateEx::RoundTo(in.Double(), static_cast<int8_t>(in.Byte()));
    MYiDateEx::CycleNumber(in.Int16(), in.Int16());
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qorvel::fuzz;
    static qorvel::MYiDateEx cal;  // one object, as the engine keeps it: its reuse of lunar years is under test too
    ByteReader in(data, size);
    for (int ops = 0; ops < 16 && !in.Empty(); ++ops) {
        switch (in.Byte() % 8) {
            case 0: JulianDayToDate(cal, in); break;
            case 1: DateToJulianDayAndBack(cal, in); break;
            case 2: SolarToLunarAndBack(cal, in); break;
            case 3: LunarToSolarAndBack(cal, in); break;
            case 4: LunarYear(cal, in); break;
            case 5: EventDay(cal, in); break;
            case 6: SolarTerms(cal, in); break;
            default: Numbers(in); break;
        }
    }
    return 0;
}
