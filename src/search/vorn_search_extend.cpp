// Casting a search candidate: date check, pillars, nayin, direction and the
// element and star values the search judges.
#include "search/vorn_search_extend.h"

#include <algorithm>
#include <cmath>

#include "chartdata/chart_details.h"
#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/spirit_stars.h"
#include "chartdata/stem_branch.h"
#include "chartdata/whole_minutes.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

constexpr int kFirstYear = -4713;
constexpr int kLastYear = 9999;

bool InYears(int year) { return year >= kFirstYear && year <= kLastYear; }

size_t Ix(int n) { return static_cast<size_t>(n); }

// Where each star of a pillar is judged (bit k: year 0, month 1, day 2, hour 3).
constexpr unsigned kAll = 0b1111, kDay = 0b0100, kDayHour = 0b1100, kNotYear = 0b1110;
struct PillarStar {
    int star;
    unsigned pillars;
};
constexpr std::array<PillarStar, 24> kPillarStars{{
    {SpiritStar::YangRen, kAll},     {SpiritStar::LuShen, kAll},     {SpiritStar::KongWang, kAll},
    {SpiritStar::JinShen, kDay},     {SpiritStar::KuiGang, kDay},    {SpiritStar::TaiJi, kAll},
    {SpiritStar::WenChang, kAll},    {SpiritStar::TianYi, kAll},     {SpiritStar::XueTang, kAll},
    {SpiritStar::CiGuan, kAll},      {SpiritStar::TianDe, kAll},     {SpiritStar::YueDe, kAll},
    {SpiritStar::GuChen, kAll},      {SpiritStar::GuaSu, kAll},      {SpiritStar::GouSha, kNotYear},
    {SpiritStar::JiaoSha, kNotYear}, {SpiritStar::DaHao, kNotYear},  {SpiritStar::ShiEDaBai, kDay},
    {SpiritStar::SiFei, kDay},       {SpiritStar::GuLuan, kDayHour}, {SpiritStar::TongZi, kDayHour},
    {SpiritStar::HongLuan, kAll},    {SpiritStar::TianXi, kAll},     {SpiritStar::LiuXia, kAll},
}};

// The search's 红艳 by the day stem (癸 first): 甲 and 乙 have 午 alone, where the
// chart details also name 申.
constexpr std::array<int8_t, 10> kHongYanBranch{9, 7, 7, 3, 8, 5, 5, 11, 10, 1};

}  // namespace

// The star flags of a candidate: the rules each pillar is judged by, the group
// stars from the day branch (not on the day) and from the year branch (not on
// the year; a star the day branch already gave the pillar counts once), and
// the chart's 德秀, 拱禄 and 三奇.
void CandidateStarFlags(const std::array<int16_t, 4>& pillars, bool isMale, int yangren,
                        std::array<std::array<uint8_t, kSpiritStarCount>, 4>& flags) {
    for (auto& row : flags) std::fill_n(row.begin(), kSearchStarCount, uint8_t{0});
    const stars::StarChart chart = stars::StarChartOf(pillars, isMale, yangren);
    for (int k = 0; k < 4; ++k) {
        auto& row = flags[Ix(k)];
        const int p = pillars[Ix(k)];
        for (const PillarStar& s : kPillarStars)
            if ((s.pillars >> k) & 1u && stars::StarCarrier(s.star, chart, p) != stars::Carrier::None)
                ++row[Ix(s.star)];
        if (PillarBranch(p) == kHongYanBranch[Ix(chart.DayStem)]) ++row[SpiritStar::HongYan];
        int dayGroup = -1;
        if (k != PillarPos::Day) {
            dayGroup = stars::GroupStar(chart.DayBranch, PillarBranch(p));
            if (dayGroup >= 0) ++row[Ix(dayGroup)];
        }
        if (k != PillarPos::Year) {
            const int yearGroup = stars::GroupStar(chart.YearBranch, PillarBranch(p));
            if (yearGroup >= 0 && yearGroup != dayGroup) ++row[Ix(yearGroup)];
        }
    }
    if (HasDeXiu(pillars)) flags[PillarPos::Year][SpiritStar::DeXiu] = 1;
    if (HasGongLu(pillars[PillarPos::Day], pillars[PillarPos::Hour])) {
        flags[PillarPos::Day][SpiritStar::GongLu] = 1;
        flags[PillarPos::Hour][SpiritStar::GongLu] = 1;
    }
    int first = 0;
    if (WondersOf(pillars, nullptr, &first) != ThreeWonders::None)
        for (int k = first; k < first + 3; ++k) flags[Ix(k)][SpiritStar::SanQi] = 1;
}

MVornSearchExtend::MVornSearchExtend() = default;

void MVornSearchExtend::SetReference(const TMlInfo& reference, const ChartResults& results) {
    refInfo = reference;
    refChart = results;
}

void MVornSearchExtend::BeginSearch() { BeginSearch(ReadChartSettings(ChartSettingsPath())); }

void MVornSearchExtend::BeginSearch(const ChartSettings& chosen) {
    settings = chosen;
    searchBegun_ = true;
}

void MVornSearchExtend::SetCacheEnabled(bool on) {
    cacheEnabled_ = on;
    if (!on) {
        months_.clear();
        lunarMonths_.clear();
        lunarByNumber_.clear();
    }
}

void MVornSearchExtend::PrefillYears(int first, int last) {
    if (!cacheEnabled_) return;
    for (int year = std::max(first, kFirstYear + 1); year <= std::min(last, kLastYear - 1); ++year)
        for (int month = 1; month <= 12; ++month) {
            // Day 20 lies inside the solar month opened by the month's jie.
            const TShortDate moment{static_cast<int16_t>(year), static_cast<int16_t>(month), 20, 12, 0};
            SolarYearMonth value;
            SolarMonthOf(moment, calendar.DateToJD(moment), value);
        }
    // Lunar months, each from the day after the last one met.
    TShortDate day{static_cast<int16_t>(std::max(first, kFirstYear + 1)), 1, 1, 12, 0};
    TShortDate lunar;
    int16_t length = 0;
    while (day.Year <= std::min(last, kLastYear - 1)) {
        LunarDateOf(day, lunar, length);
        day = calendar.JDToDate(calendar.DateToJD(day) + (length - lunar.Day + 1));
        day.Hour = 12;
        day.Minute = 0;
    }
}

// The calendar's lunar date of a day. A day inside a lunar month already met is
// counted from that month's first day, which is what the calendar does.
bool MVornSearchExtend::LunarDateOf(const TShortDate& day, TShortDate& lunar, int16_t& length) {
    const TShortDate noon{day.Year, day.Month, day.Day, 12, 0};
    const auto dayNumber = static_cast<int32_t>(std::floor(calendar.DateToJD(noon)));
    if (cacheEnabled_) {
        const auto after = std::upper_bound(lunarMonths_.begin(), lunarMonths_.end(), dayNumber,
                                            [](int32_t x, const LunarMonth& m) { return x < m.startDay; });
        if (after != lunarMonths_.begin()) {
            const LunarMonth& m = *(after - 1);
            if (dayNumber < m.startDay + m.length) {
                lunar = m.first;
                lunar.Day = static_cast<int16_t>(1 + dayNumber - m.startDay);
                lunar.Hour = day.Hour;
                lunar.Minute = day.Minute;
                length = m.length;
                return m.leap;
            }
        }
    }
    const bool leap = calendar.SolarToLunarWithMonthLength(day, lunar, length);
    if (cacheEnabled_ && lunar.Day >= 1 && lunar.Day <= length) {
        LunarMonth m;
        m.startDay = dayNumber - (lunar.Day - 1);
        m.length = length;
        m.first = {lunar.Year, lunar.Month, 1, 0, 0};
        m.leap = leap;
        const auto at = std::lower_bound(lunarMonths_.begin(), lunarMonths_.end(), m.startDay,
                                         [](const LunarMonth& a, int32_t x) { return a.startDay < x; });
        if (at == lunarMonths_.end() || at->startDay != m.startDay) {
            lunarMonths_.insert(at, m);
            lunarByNumber_.emplace(LunarMonthKey(m.first.Year, m.first.Month, m.leap), m);
        }
    }
    return leap;
}

bool MVornSearchExtend::SolarDateOfLunar(const TShortDate& lunar, bool leap, TShortDate& solar, std::string& message) {
    if (cacheEnabled_) {
        const auto found = lunarByNumber_.find(LunarMonthKey(lunar.Year, lunar.Month, leap));
        if (found != lunarByNumber_.end() && lunar.Day >= 1 && lunar.Day <= found->second.length) {
            // Noon of the day, as the calendar's own walk over the days finds it.
            TShortDate day;
            if (calendar.JDToDate(static_cast<double>(found->second.startDay + lunar.Day - 1), day)) {
                day.Hour = lunar.Hour;
                day.Minute = lunar.Minute;
                solar = day;
                message.clear();
                return true;
            }
        }
    }
    return calendar.LunarToSolar(lunar, solar, leap, message);
}

void MVornSearchExtend::AddSolarMonth(const SolarYearMonth& value) {
    SolarMonth m;
    m.startJd = calendar.DateToJD(value.Terms[0]);
    m.endJd = calendar.DateToJD(value.Terms[2]);
    m.value = value;
    const auto at = std::lower_bound(months_.begin(), months_.end(), m.startJd,
                                     [](const SolarMonth& a, double jd) { return a.startJd < jd; });
    if (at != months_.end() && at->startJd == m.startJd) return;
    months_.insert(at, m);
}

// The pillar helper's year and month. A moment strictly inside a solar month
// already met takes that month's answer: the helper gives every such moment
// the same one, since the year and the month change only at the jie minutes.
void MVornSearchExtend::SolarMonthOf(const TShortDate& moment, double jd, SolarYearMonth& out) {
    if (cacheEnabled_) {
        const auto after = std::upper_bound(months_.begin(), months_.end(), jd,
                                            [](double x, const SolarMonth& a) { return x < a.startJd; });
        if (after != months_.begin()) {
            const SolarMonth& m = *(after - 1);
            if (jd > m.startJd && jd < m.endJd) {
                out = m.value;
                return;
            }
        }
    }
    SolarYearMonthOf(calendar, moment, out);
    if (cacheEnabled_) AddSolarMonth(out);
}

bool MVornSearchExtend::CheckDate(std::string* error) {
    const auto fail = [&](std::string text) {
        *error = std::move(text);
        return false;
    };
    const TShortDate& d = info.Date;
    if (d.Hour < 0 || d.Hour > 23 || d.Minute < 0 || d.Minute > 59) return fail("不存在这个日期");
    if (info.IsLunar != 0) {
        std::string message;
        if (!SolarDateOfLunar(d, info.IsLeap != 0, calcDate, message)) return fail(message);
        if (!InYears(calcDate.Year)) return fail("时间越界，年份在-4713到9999之间");
    } else {
        if (!calendar.IsValidDate(d)) return fail("不存在这个日期");
        calcDate = d;
    }
    standardDate = calcDate;
    jdBirth = calendar.DateToJD(standardDate);
    if (settings.idate != 0) equationOfTime = calendar.ToTrueSolarTime(info.Longitude, calcDate, settings.idate);
    TShortDate pillarDay = calcDate;
    if (calcDate.Hour == 23 && settings.zishi < 2) calendar.NextDay(pillarDay);
    if (!InYears(pillarDay.Year)) return fail("公、农历正常转换年份在-4713到9999之间");
    int16_t length = 0;
    info.IsLeap = LunarDateOf(pillarDay, lunarDate, length) ? 1 : 0;
    lunarMonthLength = length;
    return true;
}

bool MVornSearchExtend::CastCandidate(const TMlInfo& candidate) {
    if (!searchBegun_) BeginSearch();
    freshInput = 1;
    info = candidate;
    errorText.clear();
    if (!CheckDate(&errorText)) return false;
    chart = ChartResults{};

    SolarYearMonth ym;
    SolarMonthOf(standardDate, jdBirth, ym);
    birthPillarYear = ym.PillarYear;
    jdPrevJie = calendar.DateToJD(ym.Terms[0]);
    jdMidTerm = calendar.DateToJD(ym.Terms[1]);
    jdNextJie = calendar.DateToJD(ym.Terms[2]);
    FivePillars day;
    DayAndHourPillarsOf(calendar, settings.zishi, calcDate, day);
    chart.Pillars = {ym.YearPillar, ym.MonthPillar, day.DayPillar, day.HourPillar};
    chart.PillarYear = ym.PillarYear;
    for (size_t i = 0; i < 4; ++i) chart.NayinElements[i] = static_cast<uint8_t>(NayinElement(chart.Pillars[i]));

    const bool odd = FloorMod(chart.Pillars[PillarPos::Year], 2) == 1;
    chart.Direction = static_cast<int16_t>((info.IsMale != 0) == odd ? 1 : -1);
    minutesToJie =
        chart.Direction > 0 ? WholeMinutesBetween(jdBirth, jdNextJie) : WholeMinutesBetween(jdPrevJie, jdBirth);

    CandidateStarFlags(chart.Pillars, info.IsMale != 0, settings.yangren, chart.StarFlags);
    FillElements();
    return true;
}

void MVornSearchExtend::FillElements() {
    forces::ScoreElements(chart);
    for (size_t e = 0; e < 5; ++e)
        chart.ElementScores[e] = static_cast<int16_t>(chart.PolarityScores[2 * e] + chart.PolarityScores[2 * e + 1]);
    chart.ElementRanking = forces::SelectionRanking(chart.ElementScores);
}

}  // namespace qorvel
