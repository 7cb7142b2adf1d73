// Solar terms, solar months and true solar time of the calendar service.
#include <cmath>

#include "calendar/my_idate_ex.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

constexpr double kJ2000 = 2451545;

}  // namespace

double MYiDateEx::TermMoment(int year, int dDeg) {
    const double w = qorvel::kCalPi2 * ((static_cast<double>(year) - 2000) + 1 + dDeg / 360.0);
    const double x = 36525 * AstroModel::LongitudeMoment(w);
    return x + kJ2000 + 1.0 / 3 - AstroModel::DeltaTDays(x);
}

double MYiDateEx::CachedTermMoment(int year, int dDeg) {
    // Neighbouring terms of neighbouring years fall into neighbouring slots.
    const long long key = static_cast<long long>(year) * 24 + dDeg / 15;
    TermMomentEntry& e =
        TermMomentCache[static_cast<size_t>(qorvel::FloorMod(key, static_cast<long long>(kTermCacheSize)))];
    if (!e.Valid || e.Year != year || e.Degrees != dDeg) {
        e.JD = TermMoment(year, dDeg);
        e.Year = year;
        e.Degrees = dDeg;
        e.Valid = true;
    }
    return e.JD;
}

bool MYiDateEx::SolarTermMoment(int16_t year, int16_t month, uint8_t jie, TShortDate& out) {
    const int k = 2 * month - 2 + (jie ? 0 : 1);
    return JDToDate(CachedTermMoment(year, 15 * k - 75), out);
}

namespace {

// Month branch (1 = 子 .. 11 = 戌, 0 = 亥) of the solar month opened by the
// jie at angle offset d.
int BranchOfJie(int d) {
    while (d < 0) d += 360;
    int c = d - 285;
    if (c < 0) c += 360;
    return (c / 30 + 2) % 12;
}

// The solar month holding the Julian day j of a date in the given year: the
// angle offset d of its jie and the moments a (that jie) and b (the next jie),
// with a <= j < b.
struct SolarMonth {
    int d;
    double a;
    double b;
};

SolarMonth SolarMonthOf(MYiDateEx& calendar, int year, int month, double j) {
    int d = 30 * month - 105;
    double a = calendar.CachedTermMoment(year, d);
    double b = calendar.CachedTermMoment(year, d + 30);
    for (;;) {
        if (j < a) {
            d -= 30;
            b = a;
            a = calendar.CachedTermMoment(year, d);
        } else if (b <= j) {
            d += 30;
            a = b;
            b = calendar.CachedTermMoment(year, d + 30);
        } else {
            return {d, a, b};
        }
    }
}

}  // namespace

int MYiDateEx::MonthTermsOf(const TShortDate& date, std::array<TShortDate, 3>& terms) {
    const SolarMonth m = SolarMonthOf(*this, date.Year, date.Month, DateToJD(date));
    JDToDate(m.a, terms[0]);
    JDToDate(CachedTermMoment(date.Year, m.d + 15), terms[1]);
    JDToDate(m.b, terms[2]);
    return BranchOfJie(m.d);
}

int MYiDateEx::MonthBranchOf(const TShortDate& date) {
    return BranchOfJie(SolarMonthOf(*this, date.Year, date.Month, DateToJD(date)).d);
}

std::vector<TTermRow> MYiDateEx::TermsOfYear(int year) {
    std::vector<TTermRow> rows;
    rows.reserve(26);
    TTermRow end;
    end.Date.Year = kTermListEnd;
    // Only the years of the range have terms (which every TShortDate holds).
    if (year < -4713 || year > 9999) {
        rows.push_back(end);
        return rows;
    }
    int d = -60;
    TShortDate when;
    do {
        d -= 15;
        JDToDate(CachedTermMoment(year, d), when);
    } while (when.Year == year && when.Year >= -4713);
    for (;;) {
        d += 15;
        JDToDate(CachedTermMoment(year, d), when);
        if (when.Year != year || when.Year > 9999) break;
        int c = qorvel::FloorMod(d + 36000, 360) - 285;
        if (c < 0) c += 360;
        TTermRow row;
        row.Date = when;
        row.TermNumber = static_cast<int16_t>((c / 15) % 24);
        rows.push_back(row);
    }
    rows.push_back(end);
    return rows;
}

double MYiDateEx::EquationOfTimeSeconds(const TShortDate& date) {
    const double day = date.Day + (date.Hour + date.Minute / 60.0) / 24;
    const double x = CalendarToJD(date.Year, date.Month, day) - 1.0 / 3 - kJ2000;
    const double t = (x + AstroModel::DeltaTDays(x)) / 36525;
    return AstroModel::EquationOfTime(t) * 86400;
}

int MYiDateEx::LongitudeCorrectionSeconds(float longitude) {
    // The longitude arrives as a float; read it back as the decimal the user
    // entered (to 1e-4 degree) so that 116.4 gives 864 s, not 863.
    const double lon = std::round(static_cast<double>(longitude) * 1e4) / 1e4;
    return static_cast<int>(std::floor((120 - lon) * 240 + 1e-7));
}

int MYiDateEx::ToTrueSolarTime(float longitude, TShortDate& date, int mode) {
    if (mode != 1 && mode != 2) return 0;  // no other time base: the date stays as it is
    // A longitude that is no place on Earth (not finite, or outside -180..180)
    // is read as 120° E, the default place on the meridian of Beijing time, so
    // that no out-of-range value reaches an integer.
    if (!(std::isfinite(longitude) && longitude >= -180.0f && longitude <= 180.0f)) longitude = 120.0f;
    const double j = DateToJD(date);
    // The equation of time of a real date lies within half a day.
    const double eq = mode == 1 ? EquationOfTimeSeconds(date) : 0.0;
    const int e = std::isfinite(eq) && std::fabs(eq) <= 43200.0 ? static_cast<int>(eq) : 0;
    JDToDate(j + (e - LongitudeCorrectionSeconds(longitude)) / 86400.0, date);
    return e;
}

}  // namespace qorvel
