// Luck start: the age at which the first luck pillar begins and the yearly
// date on which each luck pillar changes, by the four methods of iYunLi.
#include <algorithm>

#include "chart/vorn_ex.h"
#include "chartdata/five_pillars.h"
#include "chartdata/whole_minutes.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

void SetChangeDate(ChartResults& r, const TShortDate& d) { r.ChangeDate = {d.Year, d.Month, d.Day}; }

}  // namespace

int CVornEx::PillarYearOf(const TShortDate& moment) { return qorvel::PillarYearOf(Calendar, moment); }

void CVornEx::ComputeLuckStart(int32_t m) {
    Results.PillarYear = static_cast<int16_t>(BirthPillarYear);
    // Three days of distance count as a year, six hours as a month, twelve
    // minutes as a day; the remaining minutes are dropped.
    const int y = m / 4320;
    const int mo = (m - 4320 * y) / 360;
    const int d = (m - 4320 * y - 360 * mo) / 12;

    auto SetAge = [this](const TShortDate& change) {
        const int p = std::max(PillarYearOf(change), BirthPillarYear);
        StartAgeYears = static_cast<int16_t>(p - Results.PillarYear + 1);
        Results.StartAge = static_cast<uint8_t>(StartAgeYears);
    };

    switch (Settings.LuckStartMethod()) {
        case 0: {  // Gregorian
            TShortDate t = StandardDate;
            t.Month = static_cast<int16_t>(t.Month + mo);
            if (t.Month > 12) {
                t.Month = static_cast<int16_t>(t.Month - 12);
                ++t.Year;
            }
            t.Year = static_cast<int16_t>(t.Year + y);
            // A day past the end of its month runs on into the next month.
            const TShortDate change = Calendar.JDToDate(Calendar.DateToJD(t) + d);
            SetChangeDate(Results, change);
            SetAge(change);
            break;
        }
        case 1: {  // lunar
            TShortDate lunar;
            Calendar.SolarToLunar(StandardDate, lunar);
            const int lunarDay = lunar.Day;
            lunar.Month = static_cast<int16_t>(lunar.Month + mo);
            if (lunar.Month > 12) {
                lunar.Month = static_cast<int16_t>(lunar.Month - 12);
                ++lunar.Year;
            }
            lunar.Year = static_cast<int16_t>(lunar.Year + y);
            lunar.Day = 1;
            TShortDate first;
            std::string message;
            Calendar.LunarToSolar(lunar, first, false, message);
            const TShortDate change = Calendar.JDToDate(Calendar.DateToJD(first) + (lunarDay - 1) + d);
            TShortDate changeLunar;
            Calendar.SolarToLunar(change, changeLunar);
            SetChangeDate(Results, changeLunar);
            SetAge(change);
            break;
        }
        default: LuckStartByMode(NextJieJD, PrevJieJD); break;
    }
}

void CVornEx::LuckStartByMode(double nextJieJD, double prevJieJD) {
    const int yearPillar = Results.Pillars[PillarPos::Year];
    const bool odd = qorvel::FloorMod(yearPillar, 2) == 1;
    const bool forward = (Input.IsMale && odd) || (!Input.IsMale && !odd);

    // Whole calendar days between the birth day and the jie day (the ten
    // minutes between 12:10 and 12:20 are dropped by the division).
    auto at = [](TShortDate d, int hour, int minute) {
        d.Hour = static_cast<int16_t>(hour);
        d.Minute = static_cast<int16_t>(minute);
        return d;
    };
    int days;
    if (forward) {
        const TShortDate jie = Calendar.JDToDate(nextJieJD);
        days = WholeDaysBetween(Calendar.DateToJD(at(StandardDate, 12, 10)), Calendar.DateToJD(at(jie, 12, 20)));
    } else {
        const TShortDate jie = Calendar.JDToDate(prevJieJD);
        days = WholeDaysBetween(Calendar.DateToJD(at(jie, 12, 10)), Calendar.DateToJD(at(StandardDate, 12, 20)));
    }
    const int e = days <= 4 ? 0 : (days - 5) / 3 + 1;
    StartAgeYears = static_cast<int16_t>(e + 1);
    Results.StartAge = static_cast<uint8_t>(StartAgeYears);

    if (Settings.LuckStartMethod() == 2) {
        TShortDate lichun;
        Calendar.SolarTermMoment(static_cast<int16_t>(Results.PillarYear + Results.StartAge - 1), 2, 1, lichun);
        SetChangeDate(Results, lichun);
        return;
    }

    // 盲派: a fixed solar-term date by the nayin element of the year pillar.
    struct Rule {
        int16_t month;
        uint8_t jie;
        int shiftDays;
        int16_t hour;
    };
    static constexpr Rule kRules[5] = {
        {12, 0, -3, 22},  // 水: three days before 冬至, 亥时
        {1, 0, 0, 4},     // 木: 大寒, 寅时
        {4, 1, -3, 12},   // 火: three days before 清明, 午时
        {6, 1, 9, 8},     // 土: nine days after 芒种, 辰时
        {8, 0, 0, 16},    // 金: 处暑, 申时
    };
    const Rule& rule = kRules[Results.NayinElements[PillarPos::Year] % 5];
    int g = Results.PillarYear + Results.StartAge - 1;
    double candidate = 0;
    for (;; ++g) {
        TShortDate term;
        Calendar.SolarTermMoment(static_cast<int16_t>(g), rule.month, rule.jie, term);
        candidate = Calendar.DateToJD(term) + rule.shiftDays;
        if (candidate >= BirthJD) break;
    }
    TShortDate change = Calendar.JDToDate(candidate);
    change.Hour = rule.hour;
    change.Minute = 1;
    SetChangeDate(Results, change);
    StartAgeYears = static_cast<int16_t>(PillarYearOf(change) - Results.PillarYear + 1);
    Results.StartAge = static_cast<uint8_t>(StartAgeYears);
}

}  // namespace qorvel
