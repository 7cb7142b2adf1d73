// Dates and Julian days of the calendar service.
#include "calendar/my_idate_ex.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/num_util.h"

namespace qorvel {

namespace {

// floor() for the magnitudes of Julian days and their parts, without the
// library call: a truncating conversion, one step down for negative values.
inline double Floor(double x) {
    const double r = static_cast<double>(static_cast<long long>(x));
    return r > x ? r - 1 : r;
}

struct DateParts {
    int year, month, day, hour, minute, second;
};

constexpr const char* kJulianDayOutOfRange = "儒略日无效或超出历法范围";
constexpr const char* kNextDayOutOfRange = "日期超出历法范围";

// Julian days that SplitJulianDay takes apart without overflow: every part
// stays far inside an int. The years a TShortDate holds lie well within.
constexpr double kSplitLimit = 1.0e9;

bool FitsShortYear(int year) { return year >= INT16_MIN && year <= INT16_MAX; }

// Calendar date of a Julian day, seconds truncated (all floors toward -inf).
DateParts SplitJulianDay(double jd) {
    const double z = Floor(jd + 0.5);
    const double f = jd + 0.5 - z;
    double a = z;
    if (z >= 2299161) {
        const double alpha = Floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - Floor(alpha * 0.25);
    }
    const double b = a + 1524;
    const double c = Floor((b - 122.1) / 365.25);
    const double d = Floor(365.25 * c);
    const double e = Floor((b - d) / 30.601);
    DateParts p{};
    p.day = static_cast<int>(b - d - Floor(30.601 * e));
    if (e > 13) {
        p.month = static_cast<int>(e - 13);
        p.year = static_cast<int>(c - 4715);
    } else {
        p.month = static_cast<int>(e - 1);
        p.year = static_cast<int>(c - 4716);
    }
    const double h = Floor(24 * f);
    const double f1 = 24 * f - h;
    const double mi = Floor(60 * f1);
    p.hour = static_cast<int>(h);
    p.minute = static_cast<int>(mi);
    p.second = static_cast<int>(60 * (60 * f1 - mi));  // truncation toward zero
    return p;
}

}  // namespace

double MYiDateEx::CalendarToJD(int year, int month, double d) {
    const bool gregorian = 372.0 * year + 31.0 * month + Floor(d) >= 588829;
    double y = year;
    double m = month;
    if (m <= 2) {
        m += 12;
        y -= 1;
    }
    int b = 0;
    if (gregorian) {
        const int a = static_cast<int>(y) / 100;
        b = 2 - a + a / 4;
    }
    return Floor(365.25 * (y + 4716)) + Floor(30.6001 * (m + 1)) + d + b - 1524.5;
}

double MYiDateEx::WorkDateJD() const {
    const double d = WorkDate[2] + ((WorkDate[5] / 60.0 + WorkDate[4]) / 60.0 + WorkDate[3]) / 24.0;
    return CalendarToJD(WorkDate[0], WorkDate[1], d);
}

double MYiDateEx::DateToJD(const TShortDate& date) {
    WorkDate = {date.Year, date.Month, date.Day, date.Hour, date.Minute, 1};
    return WorkDateJD();
}

bool MYiDateEx::JDToDate(double jd, TShortDate& out, std::string* error) {
    if (!(std::fabs(jd) <= kSplitLimit)) {
        if (error) *error = kJulianDayOutOfRange;
        return false;
    }
    DateParts p = SplitJulianDay(jd);
    if (p.second > 30) {
        // Round up: the date five seconds into the next minute. Inside an
        // hour that is just the next minute; at :59 the carry may run
        // through hour, day, month and year, so the date is taken afresh.
        if (p.minute < 59) {
            ++p.minute;
            p.second = 5;
        } else {
            p = SplitJulianDay(jd - p.second / 86400.0 + 1.0 / 1440 + 5.0 / 86400);
        }
    }
    if (!FitsShortYear(p.year)) {
        if (error) *error = kJulianDayOutOfRange;
        return false;
    }
    WorkDate = {p.year, p.month, p.day, p.hour, p.minute, p.second};
    out.Year = static_cast<int16_t>(p.year);
    out.Month = static_cast<int16_t>(p.month);
    out.Day = static_cast<int16_t>(p.day);
    out.Hour = static_cast<int16_t>(p.hour);
    out.Minute = static_cast<int16_t>(p.minute);
    return true;
}

TShortDate MYiDateEx::JDToDate(double jd) {
    TShortDate d;
    if (!JDToDate(jd, d)) d = TShortDate{};
    return d;
}

bool MYiDateEx::IsValidDate(const TShortDate& date) {
    if (date.Month < 1 || date.Month > 12 || date.Day < 1) return false;
    const bool october1582 = date.Year == 1582 && date.Month == 10;
    if (october1582 && date.Day >= 5 && date.Day <= 14) return false;
    const int day = (october1582 && date.Day >= 15) ? date.Day - 10 : date.Day;
    TShortDate first{date.Year, date.Month, 1, 12, 1};
    const double j1 = DateToJD(first);
    // The first of the next month, in int arithmetic: after December 32767
    // comes January 32768, which no TShortDate holds.
    const int nextYear = date.Month >= 12 ? date.Year + 1 : date.Year;
    const int nextMonth = date.Month >= 12 ? 1 : date.Month + 1;
    const double j2 = CalendarToJD(nextYear, nextMonth, 1 + ((1 / 60.0 + 1) / 60.0 + 12) / 24.0);
    return std::floor(j2 - j1) >= day;
}

bool MYiDateEx::NextDay(TShortDate& date, std::string* error) {
    if (JDToDate(DateToJD(date) + 1, date)) return true;
    if (error) *error = kNextDayOutOfRange;
    return false;
}

int MYiDateEx::WeekdayOf(const TShortDate& date) {
    WorkDate = {date.Year, date.Month, date.Day, 12, 0, 1};
    const auto n = static_cast<long long>(std::floor(WorkDateJD()));
    return static_cast<int>(qorvel::FloorMod(n + 1, 7LL));
}

int MYiDateEx::DayCycleNumber(const TShortDate& date) {
    WorkDate = {date.Year, date.Month, date.Day, 12, 0, 1};
    const auto n = static_cast<long long>(std::floor(WorkDateJD()));
    return static_cast<int>(qorvel::FloorMod(n + 50, 60LL));
}

int16_t MYiDateEx::CycleNumber(int16_t stem, int16_t branch) {
    int c = stem - branch;
    if (c < 0) c += 12;
    return static_cast<int16_t>(stem + 10 * (c / 2));
}

double MYiDateEx::RoundTo(double x, int n) {
    const double p = std::pow(10.0, n);
    const double y = x * p;
    const double up = std::ceil(y);
    const double down = std::floor(y);
    return (up - y >= y - down) ? down / p : up / p;
}

std::string MYiDateEx::ChineseNumeral(int16_t n) {
    static const char* const kDigits[10] = {"○", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
    if (n >= 1 && n <= 9) return kDigits[n];
    if (n == 10) return "十";
    if (n == 20) return "二十";
    if (n == 30) return "三十";
    if (n >= 11 && n <= 19) return std::string("十") + kDigits[n - 10];
    if (n >= 21 && n <= 29) return std::string("廿") + kDigits[n - 20];

    std::string text = n < 0 ? "前" : "";
    const int value = std::abs(static_cast<int>(n));
    // Zero has no leading digit; it is written with four places like 1000..9999.
    int places = 4;
    if (value > 0) {
        places = 1;
        for (int v = value; v >= 10; v /= 10) ++places;
    }
    int scale = 1;
    for (int i = 1; i < places; ++i) scale *= 10;
    for (; scale > 0; scale /= 10) text += kDigits[(value / scale) % 10];
    return text;
}

}  // namespace qorvel
