// Casting the chart: settings, date check, the four pillars and the values
// derived from them, the luck start, and the chart header in the rich edit.
#include <array>

#include "chart/vorn_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/five_pillars.h"
#include "chartdata/pillar_records.h"
#include "chartdata/stem_branch.h"
#include "chartdata/whole_minutes.h"
#include "platform/num_util.h"
#include "platform/rich_text_sink.h"

namespace qorvel {

namespace {

// Hidden stems of each branch (亥 first) in the display orders of iCangGan.
constexpr std::array<std::array<std::string_view, 12>, 4> kHiddenStemOrders{{
    {"19", "0", "086", "135", "2", "250", "735", "64", "264", "579", "8", "845"},  // 口诀法
    {"19", "0", "086", "531", "2", "205", "573", "64", "426", "597", "8", "845"},  // 余-中-本气
    {"91", "0", "680", "135", "2", "502", "375", "46", "624", "795", "8", "548"},  // 本-中-余气
    {"91", "0", "608", "135", "2", "520", "357", "46", "642", "795", "8", "584"},  // 本-中-余气2
}};

// Stem of the palace on branch n in a year of year pillar y.
int PalaceStem(int yearPillar, int n) {
    int y = yearPillar % 10;
    if (y >= 5) y -= 5;
    int j = n - 3;
    if (j < 0) j += 12;
    return (2 * y + j + 1) % 10;
}

}  // namespace

int32_t CVornEx::CurrentAgeOf() {
    const qorvel::ClockTime now = Clock->LocalNow();
    const TShortDate today{static_cast<int16_t>(now.Year), static_cast<int16_t>(now.Month),
                           static_cast<int16_t>(now.Day), static_cast<int16_t>(now.Hour),
                           static_cast<int16_t>(now.Minute)};
    const int age = PillarYearOf(today) - Results.PillarYear + 1;
    if (age < 1 || age > StartAgeYears + 100) return 0;
    return age;
}

bool CVornEx::CastNewChart(const TMlInfo& info) {
    FreshInput = 1;
    return CastChart(&info);
}

bool CVornEx::CastChart(const TMlInfo* info) {
    // 1. Settings, for the engine and its sentence collector.
    LoadChartSettings();
    Explain.SetSettings(Settings);

    // 2. A new birth block is checked before anything of the engine changes:
    //    a failed check leaves the previous input, dates, chart and text.
    if (FreshInput) {
        const TMlInfo previous = Input;
        if (info != nullptr) Input = FittedMlInfo(*info);  // Name and Place held to their GBK field sizes
        if (!CheckBirthDate()) {
            Input = previous;
            return false;
        }
        Results = ChartResults{};
    }

    // 3. Name tables.
    for (int g = 0; g < 10; ++g) TenGodShortNames[g] = std::string(kTenGodShortNames[g]);
    if (Settings.iCaiName != 0) {
        TenGodShortNames[4] = "财";
        TenGodShortNames[5] = "才";
    }
    if (Settings.iCangGan < kHiddenStemOrders.size())
        for (int b = 0; b < 12; ++b) HiddenStemOrder[b] = std::string(kHiddenStemOrders[Settings.iCangGan][b]);

    // 4. A fresh pane.
    qorvel::RichTextSink* edit = OutEdit;
    if (edit) {
        const double size = edit->DefaultFormat().size;
        edit->Clear();
        edit->SetDefaultAttributes(size, qorvel::clBlack, false);
        edit->SetFirstIndent(Settings.leftpos);
    }
    WorkText.clear();
    auto add = [edit](const std::string& text) {
        if (edit) edit->AddLines(text);
    };

    // 5. Place and date lines.
    WorkText = PlaceAndDateText();

    // 6. Year pillar of the standard-time moment: a birth at the very minute
    //    of 立春 belongs to the new year.
    SolarYearMonth yearMonth;
    SolarYearMonthOf(Calendar, StandardDate, yearMonth);
    BirthPillarYear = yearMonth.PillarYear;
    const int yearPillar = yearMonth.YearPillar;

    // 7. Lunar line; block 1 is complete.
    WorkText += LunarLineText();
    add(WorkText);

    // 8. Month pillar by the jie terms of the same moment, taken with the year
    //    so that the two always agree: in the shown minute of 立春 the birth is
    //    in the 寅 month that 立春 opens, and its luck counts from 立春.
    const int monthPillar = yearMonth.MonthPillar;
    PrevJieJD = Calendar.DateToJD(yearMonth.Terms[0]);
    MidTermJD = Calendar.DateToJD(yearMonth.Terms[1]);
    NextJieJD = Calendar.DateToJD(yearMonth.Terms[2]);

    // 9. and 10. Day and hour pillars of the calculation date; the 23 o'clock
    //    rule of zishi moves the day on or shifts the 子 hour.
    FivePillars dayHour;
    DayAndHourPillarsOf(Calendar, Settings.zishi, CalcDate, dayHour);
    const int dayPillar = dayHour.DayPillar;
    const int hourPillar = dayHour.HourPillar;
    Results.Pillars = {static_cast<int16_t>(yearPillar), static_cast<int16_t>(monthPillar),
                       static_cast<int16_t>(dayPillar), static_cast<int16_t>(hourPillar)};

    // 11. Ten-god line and pillar line.
    if (edit) edit->SetSelFormat(edit->DefaultFormat());
    add(TenGodLineText());
    if (edit) edit->SetSelColor(qorvel::clRed);
    add(PillarLineText());

    // 12. Nayin of the pillars (their rows are written with block 4).
    for (int p = 0; p < 4; ++p) Results.NayinElements[p] = static_cast<uint8_t>(NayinElement(Results.Pillars[p]));

    // 13. Luck direction.
    const bool male = Input.IsMale != 0;
    const bool oddYear = yearPillar % 2 == 1;
    Results.Direction = static_cast<int16_t>((male && oddYear) || (!male && !oddYear) ? 1 : -1);

    // 14. Minutes to the governing jie (whole minutes: both ends stand on a minute).
    MinutesToJie =
        Results.Direction > 0 ? WholeMinutesBetween(BirthJD, NextJieJD) : WholeMinutesBetween(PrevJieJD, BirthJD);

    // 15. Luck start, the luck periods of the pictures, the age now.
    ComputeLuckStart(MinutesToJie);
    BuildLuckPeriods();
    CurrentAge = CurrentAgeOf();

    // 16. The name before the first line, then block 4.
    if (edit) {
        edit->SetSelFormat(edit->DefaultFormat());
        edit->ReplaceLine(0, NameLinePrefix() + edit->Line(0));
        edit->SetSelColor(qorvel::clRed);
    }
    add(PillarRowsText() + SolarTermText() + LuckStartText());

    // 17. Luck pillars, annual table, the years before the first luck pillar.
    WriteLuckRows();
    WriteAnnualTable();
    if (Settings.bYunBefore && StartAgeYears > 1) WritePreLuckTable();

    // 18. Fetal origin, life palace and body palace.
    {
        const int monthStem = monthPillar % 10;
        const int monthBr = monthPillar % 12;
        Results.FetalOrigin = static_cast<uint8_t>(MYiDateEx::CycleNumber(static_cast<int16_t>((monthStem + 1) % 10),
                                                                          static_cast<int16_t>((monthBr + 3) % 12)));
        int branch = monthBr;
        if (Settings.mgong == 1 && BirthJD > MidTermJD) branch = (branch + 1) % 12;
        int m = branch - 2;
        if (m < 1) m += 12;
        const int hourBranch = hourPillar % 12;
        int a = 2 - m;
        if (a < 0) a += 12;
        int t = 4 - hourBranch;
        if (t < 0) t += 12;
        const int life = (a + t) % 12;
        Results.LifePalace = static_cast<uint8_t>(
            MYiDateEx::CycleNumber(static_cast<int16_t>(PalaceStem(yearPillar, life)), static_cast<int16_t>(life)));
        int t2 = 10 - hourBranch;
        if (t2 < 0) t2 += 12;
        const int body = (m - t2 + 24) % 12;
        Results.BodyPalace = static_cast<uint8_t>(
            MYiDateEx::CycleNumber(static_cast<int16_t>(PalaceStem(yearPillar, body)), static_cast<int16_t>(body)));
    }
    add(PalaceLineText());

    // 19. Stem and branch records and their counts.
    FillPillarRecords(Results);

    // 20. The chart details: the lifetime hexagram, the spirit stars and the
    //     signs, then the relation marks and their summary.
    WriteChartDetails();

    // 21. The judgement driver: the analysis and the reading.
    WriteJudgements();

    return true;
}

}  // namespace qorvel
