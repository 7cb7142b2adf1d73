// The texts of the flow chart: the lunar date line, the two lines of every
// kind of grid cell and the detail rows of a pillar column.
#include <gtest/gtest.h>

#include "pictures/flow_chart_texts.h"

namespace qorvel {

namespace {

TShortDate Lunar(int y, int m, int d, int h) {
    return {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h), 0};
}

TEST(FlowChartTexts, LunarDateTextNamesMonthDayAndTheHoursBranch) {
    struct Case {
        TShortDate lunar;
        bool leap;
        const char* want;
    };
    const Case cases[] = {
        {Lunar(2024, 1, 1, 23), false, "二○二四年正月初一子时"},
        {Lunar(2024, 11, 10, 0), false, "二○二四年十一月初十子时"},
        {Lunar(2023, 2, 11, 1), true, "二○二三年闰二月十一丑时"},
        {Lunar(2020, 4, 20, 2), true, "二○二○年闰四月二十丑时"},
        {Lunar(1984, 12, 21, 12), false, "一九八四年十二月廿一午时"},
        {Lunar(1984, 12, 30, 22), false, "一九八四年十二月三十亥时"},
        {Lunar(0, 3, 5, 4), false, "前一年三月初五寅时"},
    };
    for (const Case& c : cases) EXPECT_EQ(LunarDateText(c.lunar, c.leap), c.want) << c.want;
}

FlowCell Cell(uint8_t kind, const char* label) {
    FlowCell cell;
    cell.Kind = kind;
    cell.Label = label;
    return cell;
}

TEST(FlowChartTexts, CellLinesOfEveryKind) {
    FlowCell smallLuck = Cell(FlowCell::KindSmallLuck, "小运");
    smallLuck.FirstAge = 1;
    smallLuck.LastAge = 3;
    FlowCell oneYear = smallLuck;
    oneYear.LastAge = 1;
    FlowCell luck = Cell(FlowCell::KindLuck, "大运");
    luck.Pillar = 1;  // 甲子
    luck.FirstAge = 4;
    luck.LastAge = 13;
    FlowCell year = Cell(FlowCell::KindYear, "");
    year.Age = 7;
    year.Pillar = 41;  // 甲辰
    year.Year = 2024;
    FlowCell yearBc = year;
    yearBc.Year = -5;
    FlowCell month = Cell(FlowCell::KindMonth, "丙寅月");
    month.Date = {2024, 2, 4, 16, 27};
    month.LunarDate = Lunar(2023, 12, 25, 0);
    FlowCell leapMonth = month;
    leapMonth.Leap = 1;
    leapMonth.LunarDate = Lunar(2020, 4, 1, 0);
    FlowCell day = Cell(FlowCell::KindDay, "3日");
    day.LunarDate = Lunar(2020, 5, 3, 0);
    day.Leap = 1;
    FlowCell plainDay = day;
    plainDay.Leap = 0;
    FlowCell zi = Cell(FlowCell::KindDoubleHour, "甲子");
    zi.Pillar = 1;
    FlowCell chou = Cell(FlowCell::KindDoubleHour, "乙丑");
    chou.Pillar = 2;
    FlowCell hai = Cell(FlowCell::KindDoubleHour, "癸亥");
    hai.Pillar = 0;
    FlowCell quarter = Cell(FlowCell::KindQuarter, "初刻");
    quarter.Date = {2024, 5, 3, 23, 0};
    FlowCell quarter2 = quarter;
    quarter2.Date = {2024, 5, 3, 7, 5};

    struct Case {
        const FlowCell& cell;
        const char* line1;
        const char* line2;
        bool smaller;
    };
    const Case cases[] = {
        {smallLuck, "小运", "1-3岁", false},
        {oneYear, "小运", "1岁", false},
        {luck, "大运 甲子", "4-13岁", false},
        {year, "7岁", "甲辰2024", false},
        {yearBc, "7岁", "甲辰-6", false},
        {month, "丙寅月", "2-4(12.25)", true},
        {leapMonth, "丙寅月", "2-4(闰4.1)", true},
        {day, "3日", "闰(5.3)", false},
        {plainDay, "3日", "(5.3)", false},
        {zi, "甲子", "23点", false},
        {chou, "乙丑", "1点", false},
        {hai, "癸亥", "21点", false},
        {quarter, "初刻", "23:0", false},
        {quarter2, "初刻", "7:5", false},
    };
    for (const Case& c : cases) {
        const FlowCellText t = FlowCellTexts(c.cell);
        EXPECT_EQ(t.Line1, c.line1);
        EXPECT_EQ(t.Line2, c.line2) << c.line1;
        EXPECT_EQ(t.Line2Smaller, c.smaller) << c.line1;
    }
}

TEST(FlowChartTexts, ColumnRowsOfAPillar) {
    FlowColumnNames names;
    names.DayPillar = 1;  // 甲子: day stem 甲
    names.TenGodShortNames = {"比", "劫", "食", "伤", "才", "财", "杀", "官", "枭", "印"};
    names.HiddenStemOrder = {"91", "0", "608", "135", "2", "520", "357", "46", "642", "795", "8", "584"};
    // 丙寅 (3): 丙 is 食 to 甲; 寅 holds 甲丙戊; 甲 is 临官 at 寅; 丙 长生 at 寅;
    // the 甲子 decade leaves 戌亥 empty; nayin 炉中火.
    const FlowColumnText c = FlowColumnOf(3, names, false);
    EXPECT_EQ(c.TenGod, "食");
    EXPECT_EQ(c.Stem + c.Branch, "丙寅");
    EXPECT_EQ(c.HiddenStems, "甲丙戊");
    EXPECT_EQ(c.HiddenGods, "比食才");
    EXPECT_EQ(c.HiddenCount, 3);
    EXPECT_EQ(c.Phase, "临官");
    EXPECT_EQ(c.BranchGod, "比");
    EXPECT_EQ(c.OwnPhase, "长生");
    EXPECT_EQ(c.EmptyPair, "戌亥");
    EXPECT_EQ(c.Nayin, "炉中火");
    EXPECT_EQ(FlowColumnOf(1, names, true).TenGod, "日元");

    // The empty pair and nayin at the ends of the cycle: 癸亥 (0) in the 甲寅
    // decade leaves 子丑 empty, nayin 大海水; 甲戌 (11) leaves 申酉, 山头火.
    EXPECT_EQ(FlowColumnOf(0, names, false).EmptyPair, "子丑");
    EXPECT_EQ(FlowColumnOf(0, names, false).Nayin, "大海水");
    EXPECT_EQ(FlowColumnOf(11, names, false).EmptyPair, "申酉");
    EXPECT_EQ(FlowColumnOf(11, names, false).Nayin, "山头火");
}

}  // namespace

}  // namespace qorvel
