// Small services through which the rest of the program reads the chart:
// copies of the blocks, the useful-element choice, the caption summary, the
// pillars of any moment, the entered moment shifted by hours and the age.
#include <cstdio>

#include "chart/vorn_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/date_names.h"
#include "chartdata/five_pillars.h"
#include "chartdata/stem_branch.h"
#include "platform/encoding.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

// Years at or below 0 are moved down by one for display, so there is no year 0: 0 shows as -1 and
// -5 as -6.
int DisplayYearOf(int year) { return year <= 0 ? year - 1 : year; }

}  // namespace

void CVornEx::GetUsefulGodInput(UsefulGodInput& out) const {
    out.TenGodScores = Results.TenGodScores;
    for (size_t i = 0; i < 5; ++i) out.RoleGroups[i] = Results.RoleGroups[i];
    out.StrengthClass = Results.StrengthClass;
    out.DayStem = static_cast<int16_t>(PillarStem(Results.Pillars[PillarPos::Day]));
}

// Stores the user's choice, clears FreshInput, writes the role groups and scores back into Results
// and recasts the chart; the return value is CastChart's.
bool CVornEx::ApplyUsefulGods(const UsefulGodInput& u) {
    UserUseful = u;
    FreshInput = 0;
    const int day = PillarStem(Results.Pillars[PillarPos::Day]);
    const int dayElement = StemElement(day);
    for (size_t r = 0; r < 5; ++r) {
        Results.RoleGroups[r] = static_cast<uint8_t>(u.RoleGroups[r] & 0xFF);
        // Each role element is the day stem's element shifted by the role group, mod 5; for
        // example, day element 3 with group 4 gives (3+4) mod 5 = 2.
        Results.RoleElements[r] = static_cast<uint8_t>(FloorMod(dayElement + u.RoleGroups[r], 5));
    }
    for (int g = 0; g < 10; ++g) {
        Results.TenGodScores[static_cast<size_t>(g)] = u.TenGodScores[static_cast<size_t>(g)];
        // Each ten-god score is also written to the polarity slot of the stem that god maps to
        // from the day stem; several gods share a slot, so the last god in 0..9 with that polarity
        // wins.
        Results.PolarityScores[static_cast<size_t>(StemPolarity(StemOfTenGod(day, g)))] =
            u.TenGodScores[static_cast<size_t>(g)];
    }
    return CastChart(nullptr);
}

void CVornEx::GetPillars(std::array<uint8_t, 4>& out) const {
    // Pillars are narrowed to uint8_t, so only the low byte of each is kept.
    for (size_t i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(Results.Pillars[i]);
}

bool CVornEx::IsAutoSave() const { return Settings.save != 0; }

void CVornEx::GetFortuneChartData(FortuneChartData& out) const {
    out.StandardDate = StandardDate;
    out.Pillars = Results.Pillars;
    out.RoleElements = Results.RoleElements;
    out.RoleGroups = Results.RoleGroups;
}

void CVornEx::GetPalaceChartData(PalaceChartData& out) const {
    out.IsMale = Input.IsMale;
    out.Pillars = Results.Pillars;
    // Only the remainder mod 12 is kept, so for example 14 gives 2.
    out.LifePalaceBranch = static_cast<int16_t>(Results.LifePalace % 12);
    out.BirthDate = StandardDate;
    // The birth date keeps its month, day and time but takes the pillar year in place of the
    // standard year.
    out.BirthDate.Year = Results.PillarYear;
    out.LunarDate = LunarDate;
    out.IsLeap = Input.IsLeap;
    const std::string text = MYiDateEx::ChineseNumeral(static_cast<int16_t>(DisplayYearOf(LunarDate.Year))) + "年" +
                             LunarMonthText(LunarDate.Month, Input.IsLeap != 0) + LunarDayText(LunarDate.Day) + "日" +
                             std::string(BranchName(Results.Pillars[PillarPos::Hour])) + "时";
    // The text is cut by TruncGbk to one less than kLunarTextField.
    out.LunarText = qorvel::TruncGbk(text, PalaceChartData::kLunarTextField - 1);
    out.i12GongShenSha = Settings.i12GongShenSha;
    out.bOldBk = Settings.bOldBk;
    out.bkcolor = Settings.bkcolor;
}

// Each non-null pointer gets a copy of its block and null ones are skipped, so callers ask only
// for the blocks they need.
void CVornEx::GetRecordBlocks(TMlInfo* input, ChartResults* results, LuckYearTable* luck, TShortDate* calcDate,
                              TShortDate* lunarDate) const {
    if (input) *input = Input;
    if (results) *results = Results;
    if (luck) *luck = LuckTable;
    if (calcDate) *calcDate = CalcDate;
    if (lunarDate) *lunarDate = LunarDate;
}

void CVornEx::GetSettingsAndStarTexts(ChartSettings& settings, std::vector<std::string>& starTexts) const {
    settings = Settings;
    starTexts.assign(StarTexts.begin(), StarTexts.end());
}

void CVornEx::DefaultFlowMonth(int16_t& year, int16_t& month) const {
    const qorvel::ClockTime now = Clock->UtcNow();
    const int current = now.Year * 12 + now.Month;
    const int birth = StandardDate.Year * 12 + StandardDate.Month;
    // When the birth month lies after the current UTC month, or is that month and birth falls
    // after its first day, the default is the month after birth. Otherwise it is the current
    // month. For example, a birth on 1999-12-05 checked in 1999-12 gives 2000-01.
    if (birth > current || (birth == current && StandardDate.Day > 1)) {
        int y = StandardDate.Year;
        int m = StandardDate.Month + 1;
        if (m > 12) {
            m = 1;
            ++y;
            // Year 0 is skipped: rolling past December of year -1 lands in year 1.
            if (y == 0) y = 1;
        }
        year = static_cast<int16_t>(y);
        month = static_cast<int16_t>(m);
    } else {
        year = static_cast<int16_t>(now.Year);
        month = static_cast<int16_t>(now.Month);
    }
}

void CVornEx::GetLuckBase(int32_t& pillarYear, int32_t& startAge) const {
    pillarYear = Results.PillarYear;
    startAge = Results.StartAge;
}

std::string CVornEx::PillarSummaryLine() const {
    std::string line = Input.IsMale ? "乾造：" : "坤造：";
    // Each pillar contributes its stem name, its branch name and a full-width space, including
    // after the last pillar.
    for (int16_t p : Results.Pillars) line.append(StemName(p)).append(BranchName(p)).append("　");
    return line;
}

// Returns the age as the pillar year of p minus the birth pillar year plus one, so the birth year
// is age 1. Before the start age, slot 0 holds the hour pillar moved one step per year of age in
// the luck direction, plus 100. From the start age on, it holds the month pillar moved one step
// per decade, with the first decade counting as 1. For example, start age 5 and age 24 give
// (24-5)/10+1 = 2 steps.
int CVornEx::FlowPillarsOfMoment(const TShortDate& p, const TShortDate& q, std::array<int16_t, 6>& out) {
    SolarYearMonth yearMonth;
    SolarYearMonthOf(Calendar, p, yearMonth);
    const int age = yearMonth.PillarYear - BirthPillarYear + 1;
    const int direction = Results.Direction;
    const int startAge = Results.StartAge;
    if (age < startAge)
        out[0] = static_cast<int16_t>(FloorMod(Results.Pillars[PillarPos::Hour] + age * direction, 60) + 100);
    else
        out[0] = static_cast<int16_t>(
            FloorMod(Results.Pillars[PillarPos::Month] + direction * ((age - startAge) / 10 + 1), 60));
    out[1] = yearMonth.YearPillar;
    out[2] = yearMonth.MonthPillar;
    FivePillars of;
    // The day, hour and quarter pillars come from q, while the year and month pillars come from p,
    // so the two moments may differ.
    DayAndHourPillarsOf(Calendar, Settings.zishi, q, of);
    out[3] = of.DayPillar;
    out[4] = of.HourPillar;
    out[5] = of.QuarterPillar;
    return age;
}

void CVornEx::FourPillarsOfDate(const TShortDate& d, std::array<int16_t, 6>& out) {
    FivePillars of;
    qorvel::FivePillarsOfDate(Calendar, Settings.zishi, d, of);
    out[0] = of.YearPillar;
    out[1] = of.MonthPillar;
    out[2] = of.DayPillar;
    out[3] = of.HourPillar;
    // Slot 5 carries the pillar year rather than a pillar.
    out[5] = of.PillarYear;
}

void CVornEx::InputDatePlusHours(TMlInfo& out, int32_t n) {
    // Moves the entered moment by n hours as a fraction of a day, plus five seconds, before
    // converting back; a negative n moves it earlier.
    const double x = Calendar.DateToJD(InputDate) + 5.0 / 86400.0 + n / 24.0;
    const TShortDate moved = Calendar.JDToDate(x);
    out.IsLunar = Input.IsLunar;
    // A lunar entry gets back a lunar date with the leap flag from the conversion; a solar entry
    // gets the moved date with no leap flag.
    if (Input.IsLunar) {
        TShortDate lunar;
        out.IsLeap = Calendar.SolarToLunar(moved, lunar) ? 1 : 0;
        out.Date = lunar;
    } else {
        out.Date = moved;
        out.IsLeap = 0;
    }
}

int32_t CVornEx::GetCurrentAge() const { return CurrentAge; }

std::string CVornEx::GetResultsAndDateText(ChartResults& results, uint8_t& isMale) const {
    results = Results;
    isMale = Input.IsMale;
    char head[64];
    // The head holds the display year, month, day, hour and minute, and the lunar month and day
    // texts follow it.
    std::snprintf(head, sizeof head, "%d-%d-%d %d:%d,", DisplayYearOf(CalcDate.Year), CalcDate.Month, CalcDate.Day,
                  CalcDate.Hour, CalcDate.Minute);
    return head + LunarMonthText(LunarDate.Month, Input.IsLeap != 0) + LunarDayText(LunarDate.Day);
}

}  // namespace qorvel
