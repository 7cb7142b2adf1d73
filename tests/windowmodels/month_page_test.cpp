/*
 * Checks the month page model built from a MYiDateEx calendar: the day cells of one Gregorian
 * month with their texts, colours and sizes, the click test that maps a point to a day, lunar day
 * names, the pillar and era texts of a moment and the range of years the page accepts. Page turns
 * a display year into an astronomical one and passes that year's solar terms and the base lower
 * size 9 to BuildMonthPage. A refused build leaves the page as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "calendar/my_idate_ex.h"
#include "windowmodels/month_page.h"

namespace qorvel {
namespace {

// The page of a moment given with its display year.
MonthPageError Page(int displayYear, int month, int day, MonthPage& page, int hour = 12, int minute = 0) {
    // Static so every call shares one calendar object.
    static MYiDateEx dates;
    // Shown holds the astronomical year: display year -100 becomes -99, as checked below.
    const TShortDate shown{static_cast<int16_t>(AstronomicalYear(displayYear)), static_cast<int16_t>(month),
                           static_cast<int16_t>(day), static_cast<int16_t>(hour), static_cast<int16_t>(minute)};
    return BuildMonthPage(dates, shown, dates.TermsOfYear(shown.Year), 9, page);
}

// Returns nullptr when no cell has that day; the tests dereference it only for days the month
// holds.
const MonthCell* CellOfDay(const MonthPage& page, int day) {
    for (const MonthCell& c : page.Cells)
        if (c.Day == day) return &c;
    return nullptr;
}

TEST(MonthPage, October1582SkipsTheTenDaysOfTheCalendarReform) {
    MonthPage page;
    ASSERT_EQ(Page(1582, 10, 20, page), MonthPageError::None);
    EXPECT_EQ(page.DaysInMonth, 21);
    ASSERT_EQ(page.Cells.size(), 21u);
    // October 1582 runs 1..4 then 15..31, so the fifth cell already shows the 15th.
    EXPECT_EQ(page.Cells[3].Day, 4);
    EXPECT_EQ(page.Cells[4].Day, 15);
    EXPECT_EQ(page.Cells.back().Day, 31);
    EXPECT_TRUE(CellOfDay(page, 20)->Selected);
    // A click in the fifth day cell selects the 15th (index 14 of the day list).
    const MonthCell& fifth = page.Cells[4];
    // Cells are a seventh of the page width and height; the point (5, 5) falls in the weekday
    // header and hits no day.
    const int w = 450 / 7, h = 330 / 7;
    EXPECT_EQ(DayIndexAt(page, fifth.Column * w + 5, fifth.Row * h + 5, 450, 330), 14);
    EXPECT_EQ(DayIndexAt(page, 5, 5, 450, 330), -1);  // the weekday header
    EXPECT_EQ(Page(1582, 10, 10, page), MonthPageError::Day);
}

TEST(MonthPage, CellsShowTheMonthTermsAndLunarDates) {
    MonthPage page;
    ASSERT_EQ(Page(2024, 2, 4, page, 16, 0), MonthPageError::None);
    // With Thursday in column 3, column 0 is Monday.
    EXPECT_EQ(page.FirstColumn, 3);  // 2024-02-01 was a Thursday
    EXPECT_EQ(page.Cells.front().Upper, "2月");
    const MonthCell* spring = CellOfDay(page, 4);
    // A term day adds the term name to the number, turns red and shrinks to size 10; a plain day
    // keeps size 14 in blue.
    EXPECT_EQ(spring->Upper, "4 立春");
    EXPECT_EQ(spring->Colour, CellColour::Red);
    EXPECT_EQ(spring->UpperSize, 10);
    EXPECT_EQ(spring->Lower, "十二月廿五");
    const MonthCell* plain = CellOfDay(page, 5);
    EXPECT_EQ(plain->Upper, "5");
    EXPECT_EQ(plain->Colour, CellColour::Blue);
    EXPECT_EQ(plain->UpperSize, 14);
    EXPECT_EQ(CellOfDay(page, 10)->Lower, "正月初一");  // the spring festival of 2024
    EXPECT_EQ(CellOfDay(page, 9)->Lower, "十二月三十");
    EXPECT_EQ(page.TermText, "立春:4日16时27分\r\n\r\n雨水:19日12时13分\r\n\r\n");
    // A third term slot that the month does not fill is expected to hold day -100.
    EXPECT_EQ(page.MonthTerms[2].Date.Day, -100);
}

TEST(MonthPage, LunarDayTexts) {
    struct Case {
        int month, day;
        bool leap;
        const char* text;
    } cases[] = {{1, 1, false, "正月初一"},     {1, 11, true, "闰正月十一"}, {11, 10, false, "十一月初十"},
                 {12, 30, false, "十二月三十"}, {4, 21, true, "闰四月廿一"}, {6, 20, false, "六月二十"}};
    // Days 11 to 19 use 十, 21 to 29 use 廿, and 10, 20 and 30 are written 初十, 二十 and 三十; a leap
    // month adds 闰.
    for (const Case& c : cases) {
        EXPECT_EQ(
            LunarDayText(TShortDate{2000, static_cast<int16_t>(c.month), static_cast<int16_t>(c.day), 0, 0}, c.leap),
            c.text);
    }
}

// The first 15th of a Gregorian month from `fromYear` on that falls in the
// leap month `lunarMonth`; false when none does before `toYear`.
bool FindLeapDay(int lunarMonth, int fromYear, int toYear, int& year, int& month) {
    MYiDateEx dates;
    for (year = fromYear; year <= toYear; ++year) {
        for (month = 1; month <= 12; ++month) {
            TShortDate lunar;
            // SolarToLunar's result tells whether the lunar date falls in a leap month.
            const bool leap =
                dates.SolarToLunar({static_cast<int16_t>(year), static_cast<int16_t>(month), 15, 12, 0}, lunar);
            if (leap && lunar.Month == lunarMonth) return true;
        }
    }
    return false;
}

TEST(MonthPage, LeapMonthsAreMarkedAndLongTextsShrink) {
    int year = 0, month = 0;
    // year and month come back as the Gregorian month whose 15th lies in a leap first month.
    ASSERT_TRUE(FindLeapDay(1, 1500, 2400, year, month));
    MonthPage page;
    ASSERT_EQ(Page(year, month, 15, page), MonthPageError::None);
    EXPECT_EQ(CellOfDay(page, 15)->Lower.rfind("闰正月", 0), 0u) << year;
    EXPECT_EQ(CellOfDay(page, 15)->LowerSize, 9);  // ten GBK bytes keep the base size
    ASSERT_TRUE(FindLeapDay(11, 2030, 2040, year, month));
    ASSERT_EQ(Page(year, month, 15, page), MonthPageError::None);
    EXPECT_EQ(CellOfDay(page, 15)->Lower.rfind("闰十一月", 0), 0u) << year;
    EXPECT_EQ(CellOfDay(page, 15)->LowerSize, 8);  // over ten bytes
}

TEST(MonthPage, RefusesYearsAndDaysOutsideTheCalendar) {
    MonthPage page;
    // Display years -4713 through 9999 build; -4714 and 10000 are refused with the Year error,
    // impossible days with the Day error.
    EXPECT_EQ(Page(-4713, 1, 1, page), MonthPageError::None);
    EXPECT_EQ(page.Cells.size(), 31u);
    EXPECT_EQ(Page(9999, 12, 31, page), MonthPageError::None);
    EXPECT_EQ(Page(-100, 3, 1, page), MonthPageError::None);
    EXPECT_EQ(page.Shown.Year, -99);
    MonthPage kept = page;
    EXPECT_EQ(Page(-4714, 12, 1, page), MonthPageError::Year);
    EXPECT_EQ(Page(10000, 1, 1, page), MonthPageError::Year);
    EXPECT_EQ(Page(2023, 2, 29, page), MonthPageError::Day);
    EXPECT_EQ(Page(2024, 4, 31, page), MonthPageError::Day);
    EXPECT_EQ(page.Shown, kept.Shown);  // a refused page leaves the old one
    EXPECT_FALSE(IsCalendarYear(0));
}

TEST(MonthPage, MomentTextsFollowLiChunAndTheNightHour) {
    MYiDateEx dates;
    struct Case {
        TShortDate moment;
        const char* pillarsStart;
    } cases[] = {
        {{2024, 2, 4, 16, 0}, "癸卯年"},
        {{2024, 2, 4, 17, 0}, "甲辰年\r\n丙寅月"},
        {{1904, 2, 5, 13, 24}, "甲辰年\r\n丙寅月"},
    };
    for (const Case& c : cases) {
        // 立春 2024 falls at 16:27, so 16:00 still has the 癸卯 year pillar and 17:00 the new one.
        EXPECT_EQ(MomentTexts(dates, c.moment).Pillars.rfind(c.pillarsStart, 0), 0u)
            << MomentTexts(dates, c.moment).Pillars;
    }
    // 23:00 takes the next day's pillar and the 子 hour with that day's stem.
    const std::string late = MomentTexts(dates, {2024, 3, 1, 23, 0}).Pillars;
    const std::string next = MomentTexts(dates, {2024, 3, 2, 0, 30}).Pillars;
    // Adding 5 skips the 3-byte 月 and the \r\n, comparing everything after the month pillar.
    EXPECT_EQ(late.substr(late.find("月\r\n") + 5), next.substr(next.find("月\r\n") + 5));
    const CalendarMomentTexts texts = MomentTexts(dates, {2024, 2, 4, 17, 0});
    EXPECT_EQ(texts.Label, "2024年2月");
    EXPECT_EQ(texts.Eras, "[当代] 中国  公历纪元2024年  【龙年】");
    // Before 立春 the era text still counts 2023.
    EXPECT_EQ(MomentTexts(dates, {2024, 2, 4, 16, 0}).Eras, "[当代] 中国  公历纪元2023年  【兔年】");
    // The label shows the display year: astronomical -99 is -100.
    EXPECT_EQ(MomentTexts(dates, {-99, 5, 1, 12, 0}).Label, "-100年5月");
}

TEST(MonthPage, DayDifferenceRoundsToWholeDays) {
    EXPECT_EQ(DayDifference(2460311.0, 2460371.0), 60);
    EXPECT_EQ(DayDifference(2460371.0, 2460311.0), -60);
    // Differences round to the nearest whole day in both directions: 0.95 gives 1 and -0.95 gives
    // -1.
    EXPECT_EQ(DayDifference(10.0, 10.95), 1);
    EXPECT_EQ(DayDifference(10.95, 10.0), -1);
    EXPECT_EQ(DayDifference(5.0, 5.0), 0);
}

}  // namespace
}  // namespace qorvel
