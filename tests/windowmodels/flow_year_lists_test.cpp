// The board page's flow lists and the flow-chart page's year list.
#include "windowmodels/flow_year_lists.h"

#include <gtest/gtest.h>

#include "calendar/my_idate_ex.h"

namespace qorvel {

TEST(FlowYearLists, YearItemsCountLuckFromTheStartAge) {
    struct Case {
        int startAge;
        size_t count;
        const char* first;
        const char* atStart;  // the item of the start age
        const char* last;
    };
    const Case cases[] = {
        {1, 100, "甲子年(1岁 1984年 1运)", "甲子年(1岁 1984年 1运)", "癸卯年(100岁 2083年 10运)"},
        {5, 104, "甲子年(1岁 1984年 0运)", "戊辰年(5岁 1988年 1运)", "丁未年(104岁 2087年 10运)"},
    };
    for (const Case& c : cases) {
        const auto items = FlowYearItems(1984, c.startAge);
        ASSERT_EQ(items.size(), c.count) << c.startAge;
        EXPECT_EQ(items.front(), c.first);
        EXPECT_EQ(items[static_cast<size_t>(c.startAge - 1)], c.atStart);
        EXPECT_EQ(items.back(), c.last);
        // The years before the start age carry luck 0.
        for (int age = 1; age < c.startAge; ++age)
            EXPECT_NE(items[static_cast<size_t>(age - 1)].find(" 0运)"), std::string::npos) << age;
    }
    // Luck turns over at every tenth year from the start age.
    const auto five = FlowYearItems(1984, 5);
    EXPECT_EQ(five[13], "丁丑年(14岁 1997年 1运)");
    EXPECT_EQ(five[14], "戊寅年(15岁 1998年 2运)");
    // A birth before the common era shows its year one lower.
    EXPECT_EQ(FlowYearItems(-1, 3)[0], "己未年(1岁 -2年 0运)");
}

TEST(FlowYearLists, MonthItemsRunFromJieToJie) {
    MYiDateEx calendar;
    const auto items = FlowMonthItems(calendar, 2023);
    ASSERT_EQ(items.size(), 12u);
    // 癸 years open with 甲寅; the twelfth month runs from 小寒 to 立春 of the next year.
    EXPECT_EQ(items[0].substr(0, items[0].find('(')), "甲寅月");
    EXPECT_EQ(items[11], "乙丑月(1-6 4:49---2-4 16:27)");
    // Each month ends where the next one begins.
    for (size_t i = 0; i + 1 < items.size(); ++i) {
        const std::string end = items[i].substr(items[i].find("---") + 3);
        const std::string next = items[i + 1].substr(items[i + 1].find('(') + 1);
        EXPECT_EQ(end.substr(0, end.size() - 1), next.substr(0, next.find("---"))) << i;
    }
}

TEST(FlowYearLists, DayItemsHoldBothJieDaysWithLunarDates) {
    MYiDateEx calendar;
    FlowDayList first, second;
    ASSERT_TRUE(FlowDayItems(calendar, 2024, 0, first));
    ASSERT_TRUE(FlowDayItems(calendar, 2024, 1, second));
    // 立春 2024-02-04 through 惊蛰 2024-03-05, both included.
    ASSERT_EQ(first.items.size(), 31u);
    EXPECT_EQ(first.monthStart.Year, 2024);
    EXPECT_EQ(first.monthStart.Month, 2);
    EXPECT_EQ(first.monthStart.Day, 4);
    EXPECT_EQ(first.dayCycle, calendar.DayCycleNumber(first.monthStart));
    EXPECT_NE(first.items[0].find("日(2-4 十二月廿五)"), std::string::npos) << first.items[0];
    EXPECT_NE(first.items[6].find("日(2-10 正月初一)"), std::string::npos) << first.items[6];
    EXPECT_NE(first.items[9].find("日(2-13 正月初四)"), std::string::npos) << first.items[9];
    EXPECT_NE(first.items[16].find("日(2-20 正月十一)"), std::string::npos) << first.items[16];
    EXPECT_EQ(first.items.back(), second.items.front());
    // A leap month: 2023-03-22 opened 闰二月.
    FlowDayList leap;
    ASSERT_TRUE(FlowDayItems(calendar, 2023, 1, leap));
    bool found = false;
    for (const std::string& item : leap.items) found = found || item.find("(3-22 闰二月初一)") != std::string::npos;
    EXPECT_TRUE(found);
    // The twelfth month lies in January of the next year.
    FlowDayList twelfth;
    ASSERT_TRUE(FlowDayItems(calendar, 2023, 11, twelfth));
    EXPECT_EQ(twelfth.monthStart.Year, 2024);
    EXPECT_EQ(twelfth.monthStart.Month, 1);
    EXPECT_EQ(twelfth.items.back(), first.items.front());
}

TEST(FlowYearLists, HourItemsFollowTheDayStem) {
    struct Case {
        int dayIndex, dayCycle;
        const char* first;
        const char* sixth;
    };
    const Case cases[] = {
        {0, 1, "甲子时(23点---1点)", "庚午时(11点---13点)"},   // 甲 day
        {3, 3, "甲子时(23点---1点)", "庚午时(11点---13点)"},   // 己 day
        {1, 1, "丙子时(23点---1点)", "壬午时(11点---13点)"},   // 乙 day
        {59, 1, "壬子时(23点---1点)", "戊午时(11点---13点)"},  // 癸 day
    };
    for (const Case& c : cases) {
        const auto items = FlowHourItems(c.dayIndex, c.dayCycle);
        ASSERT_EQ(items.size(), 12u);
        EXPECT_EQ(items[0], c.first);
        EXPECT_EQ(items[6], c.sixth);
        EXPECT_EQ(items[11].substr(items[11].find('(')), "(21点---23点)");
    }
}

TEST(FlowYearLists, PillarIndexesAndFlowChartYears) {
    EXPECT_EQ(FlowMonthIndexOfPillar(3), 0);   // 丙寅
    EXPECT_EQ(FlowMonthIndexOfPillar(2), 11);  // 丑
    EXPECT_EQ(FlowHourIndexOfPillar(1), 0);    // 甲子
    EXPECT_EQ(FlowHourIndexOfPillar(60), 11);  // 癸亥
    EXPECT_EQ(FlowDayIndexOfPillar(5, 58, 31), 7);
    EXPECT_EQ(FlowDayIndexOfPillar(57, 58, 31), 30);  // beyond the list: its last day

    const auto years = FlowChartYearItems(-3);
    ASSERT_EQ(years.size(), 150u);
    EXPECT_EQ(years[0], "-3年");
    EXPECT_EQ(years[149], "146年");
    struct Case {
        const char* text;
        bool ok;
        int year;
    };
    for (const Case c : {Case{"2024年", true, 2024}, Case{" -3 年", true, -3}, Case{"年", true, 1900},
                         Case{"x年", true, 1900}, Case{"", false, 0}, Case{"2024", false, 0}}) {
        int year = 0;
        EXPECT_EQ(FlowChartYearOfItem(c.text, year), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(year, c.year) << c.text;
        }
    }
    const auto hours = FlowChartHourItems();
    EXPECT_EQ(hours[0], "0时子");
    EXPECT_EQ(hours[1], "1时丑");
    EXPECT_EQ(hours[22], "22时亥");
    EXPECT_EQ(hours[23], "23时子");
}

}  // namespace qorvel
