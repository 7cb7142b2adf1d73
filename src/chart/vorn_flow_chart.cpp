// The engine's side of the flow chart 流年盘: the moment's checks and dates,
// the header lines and the pillar columns; the drawing hook places them.
#include "chart/vorn_ex.h"
#include "chartdata/date_names.h"
#include "chartdata/degree_minute_text.h"
#include "chartdata/shared_labels.h"

namespace qorvel {

// Everything derives from the Julian day in PictureState.Flow.FlowMoment; both failures return
// before out is written, leaving only ErrorText changed.
bool CVornEx::FlowChartFactsOf(FlowChartFacts& out) {
    const double moment = PictureState.Flow.FlowMoment;
    TShortDate d;
    if (!Calendar.JDToDate(moment, d) || !Calendar.IsValidDate(d)) {
        ErrorText = "不存在这个流年日期！";
        return false;
    }
    // A flow moment equal to BirthJD passes; only moments strictly before the birth are refused.
    if (Calendar.DateToJD(d) < BirthJD) {
        ErrorText = "流年时间要在出生日期之后！";
        return false;
    }
    const int basis = Settings.idate;
    TShortDate c = d;
    // With time basis 1 or 2, c moves to true solar time by the birth longitude. d keeps the
    // entered time: FlowPillarsOfMoment takes the luck, annual and month pillars from d and the
    // day, hour and ten-minute pillars from c.
    if (basis == 1 || basis == 2) Calendar.ToTrueSolarTime(Input.Longitude, c, basis);
    TShortDate lunarMoment = c;
    // An hour of 23 takes the next day's lunar date, the same rule LunarDate follows.
    if (lunarMoment.Hour == 23) Calendar.NextDay(lunarMoment);
    TShortDate lunar = lunarMoment;
    bool leap = false;
    Calendar.ConvertSolarToLunar(lunarMoment, lunar, leap, nullptr);
    std::array<int16_t, 6> pillars{};
    const int age = FlowPillarsOfMoment(d, c, pillars);
    // A small-luck pillar comes back with 100 added; for example, 112 becomes pillar 12 with
    // SmallLuck set.
    out.SmallLuck = pillars[0] >= 100;
    if (out.SmallLuck) pillars[0] = static_cast<int16_t>(pillars[0] - 100);

    // A font size that was never set (0 or less) falls back to 12.
    out.FontSize = FontSize > 0 ? FontSize : 12;
    out.IsMale = Input.IsMale != 0;
    const std::string suffix = TimeBasisSuffix(basis);
    std::string line1 =
        std::string(out.IsMale ? "乾造：" : "坤造：") + Input.Name + "，" + ShortenText(Input.Place, 12);
    // The longitude is shown only when the time basis shifts the clock.
    if (basis != 0) line1 += "(经度 " + DegreeMinuteText(Input.Longitude, DegreeSplit::Floor, ":", "") + ")";
    out.NatalHeader = {line1, FlowSolarDateText(StandardDate) + "(输入时间)", FlowSolarDateText(CalcDate) + suffix,
                       "农历:" + LunarDateText(LunarDate, Input.IsLeap != 0) + "，星期" +
                           std::string(kWeekdayNames[static_cast<size_t>(Calendar.WeekdayOf(CalcDate) % 7)])};
    out.FlowHeader = {FlowSolarDateText(d) + "(输入时间)", FlowSolarDateText(c) + suffix,
                      "农历:" + LunarDateText(lunar, leap) + "，星期" +
                          std::string(kWeekdayNames[static_cast<size_t>(Calendar.WeekdayOf(c) % 7)]) + "，" +
                          std::to_string(age) + "岁"};

    FlowColumnNames names;
    names.DayPillar = Results.Pillars[PillarPos::Day];
    names.TenGodShortNames = TenGodShortNames;
    names.HiddenStemOrder = HiddenStemOrder;
    for (int p = 0; p < 4; ++p)
        out.NatalColumns[static_cast<size_t>(p)] = FlowColumnOf(Results.Pillars[p], names, p == PillarPos::Day);
    for (int p = 0; p < 6; ++p)
        out.FlowColumns[static_cast<size_t>(p)] = FlowColumnOf(pillars[static_cast<size_t>(p)], names, false);
    return true;
}

bool CVornEx::DrawFlowChart(DiagramCanvas* image) {
    FlowChartFacts facts;
    // The facts are built first, so a bad moment leaves the picture untouched. A missing hook or
    // image still returns true.
    if (!FlowChartFactsOf(facts)) return false;
    const ImagePlusHooks& hooks = InstalledImagePlusHooks();
    if (hooks.drawFlowChart && image) hooks.drawFlowChart(*this, *image, facts);
    return true;
}

}  // namespace qorvel
