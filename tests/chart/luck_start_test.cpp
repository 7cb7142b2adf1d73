#include "cast_fixture.h"

namespace qorvel {

namespace {

using LuckStartTest = CastFixture;

TEST_F(LuckStartTest, MinutesBecomeYearsMonthsAndDays) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    struct Case {
        int minutes;
        const char* text;
        std::array<int16_t, 3> change;
        int age;
    };
    const Case cases[] = {
        {0, "起大运周岁：0岁 0个月 0天，每一交大运年 1月 1日起运(公历)。", {2000, 1, 1}, 1},
        {4319, "起大运周岁：0岁 11个月 29天，每一交大运年 12月 30日起运(公历)。", {2000, 12, 30}, 2},
        {4320, "起大运周岁：1岁 0个月 0天，每一交大运年 1月 1日起运(公历)。", {2001, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        engine->MinutesToJie = c.minutes;
        engine->ComputeLuckStart(c.minutes);
        EXPECT_EQ(engine->LuckStartText(), c.text);
        EXPECT_EQ(engine->Results.ChangeDate, c.change) << c.minutes;
        EXPECT_EQ(engine->Results.StartAge, c.age) << c.minutes;
        EXPECT_EQ(engine->StartAgeYears, c.age) << c.minutes;
        EXPECT_EQ(engine->Results.PillarYear, 1999);
    }
}

// The minutes to the jie are whole minutes of the difference, rounded, not a
// floor of the Julian days' product (which lands a hair under the integer in
// about half of all births). Each distance below is a multiple of twelve
// minutes, so a lost minute would show one day less and a change date one day
// early. Worked by hand from the jie in the header:
//   1934-05-14 17:07 − 立夏 05-06 13:31 = 8 d 3 h 36 min = 11736 → 2 y 8 m 18 d;
//     + 8 months 1935-01-14, + 2 years 1937-01-14, + 18 days 1937-02-01.
//   1959-01-17 16:34 − 小寒 01-06 9:58 = 11 d 6 h 36 min = 16236 → 3 y 9 m 3 d; 1962-10-20.
//   1968-03-07 3:45 to 清明 04-05 1:21 = 29 d − 2 h 24 min = 41616 → 9 y 7 m 18 d; 1977-10-25.
//   2010-09-07 3:33 to 白露 09-08 1:45 = 22 h 12 min = 1332 → 0 y 3 m 21 d; 2010-12-28.
//   1965-09-17 6:48 − 白露 09-08 4:48 = 9 d 2 h = 13080 → 3 y 0 m 10 d; 1968-09-27.
TEST_F(LuckStartTest, WholeMinutesToTheJie) {
    Settings("");
    struct Case {
        TMlInfo birth;
        int minutes;
        const char* text;
    };
    const Case cases[] = {
        {Birth(1934, 5, 14, 17, 7, false), 11736, "起大运周岁：2岁 8个月 18天，每一交大运年 2月 1日起运(公历)。"},
        {Birth(1959, 1, 17, 16, 34, false), 16236, "起大运周岁：3岁 9个月 3天，每一交大运年 10月 20日起运(公历)。"},
        {Birth(1968, 3, 7, 3, 45, true), 41616, "起大运周岁：9岁 7个月 18天，每一交大运年 10月 25日起运(公历)。"},
        {Birth(2010, 9, 7, 3, 33, true), 1332, "起大运周岁：0岁 3个月 21天，每一交大运年 12月 28日起运(公历)。"},
        {Birth(1965, 9, 17, 6, 48, true), 13080, "起大运周岁：3岁 0个月 10天，每一交大运年 9月 27日起运(公历)。"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Cast(c.birth));
        EXPECT_EQ(engine->MinutesToJie, c.minutes) << c.birth.Date.Year;
        EXPECT_EQ(engine->LuckStartText(), c.text) << c.birth.Date.Year;
    }
    // The jie of the example as the header shows it.
    ASSERT_TRUE(Cast(Birth(1934, 5, 14, 17, 7, false)));
    EXPECT_TRUE(engine->SolarTermText().starts_with("节气：立夏:1934年5月6日13时31分，")) << engine->SolarTermText();
}

TEST_F(LuckStartTest, ADayPastTheMonthEndRunsOn) {
    Settings("");
    ASSERT_TRUE(Cast(Birth(2001, 1, 31, 12, 0)));
    engine->ComputeLuckStart(360);  // one month
    EXPECT_EQ(engine->Results.ChangeDate, (std::array<int16_t, 3>{2001, 3, 3}));
}

TEST_F(LuckStartTest, LunarMethodCountsInLunarMonths) {
    Settings("iYunLi=1\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));  // lunar 1999-11-25
    engine->MinutesToJie = 360 * 2 + 12 * 3;      // two months and three days
    engine->ComputeLuckStart(engine->MinutesToJie);
    // Lunar 2000-01-01 is 2000-02-05; + 24 + 3 days gives 2000-03-03, lunar 正月 廿八.
    EXPECT_EQ(engine->Results.ChangeDate, (std::array<int16_t, 3>{2000, 1, 28}));
    EXPECT_EQ(engine->Results.StartAge, 2);
    EXPECT_EQ(engine->LuckStartText(), "起大运周岁：0岁 2个月 3天，每一交大运年 1月 28日起运(农历)。");
}

// A man of 庚辰 (odd) runs forward to 惊蛰, 2000-03-05.
TEST_F(LuckStartTest, WholeDaysToTheJie) {
    struct Case {
        int day;
        int age;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{29, 2}}) {
        Settings("iYunLi=2\r\n");
        const TMlInfo birth = Birth(2000, c.day == 29 ? 2 : 3, c.day, 12, 0);
        ASSERT_TRUE(Cast(birth));
        EXPECT_EQ(engine->Results.StartAge, c.age) << c.day;
        TShortDate lichun;
        engine->Calendar.SolarTermMoment(static_cast<int16_t>(2000 + c.age - 1), 2, 1, lichun);
        EXPECT_EQ(engine->Results.ChangeDate, (std::array<int16_t, 3>{lichun.Year, lichun.Month, lichun.Day}));
        EXPECT_EQ(engine->LuckStartText(), "起大运岁数：" + std::to_string(c.age) + "岁，每一交运年" +
                                               std::to_string(lichun.Month) + "月" + std::to_string(lichun.Day) +
                                               "日(立春)后开始起运。");
    }
}

TEST_F(LuckStartTest, BlindSchoolMetalYearChangesOnChushu) {
    Settings("iYunLi=3\r\n");
    ASSERT_TRUE(Cast(Birth(2000, 3, 1, 12, 0)));  // 庚辰, nayin 白腊金
    EXPECT_EQ(engine->Results.StartAge, 1);
    TShortDate chushu;
    engine->Calendar.SolarTermMoment(2000, 8, 0, chushu);
    EXPECT_EQ(engine->Results.ChangeDate, (std::array<int16_t, 3>{2000, 8, chushu.Day}));
    EXPECT_EQ(engine->LuckStartText(),
              "起大运岁数：1岁，每一交运年8月" + std::to_string(chushu.Day) + "日(处暑当日申时)");

    // A birth after that year's 处暑 waits for the next one.
    ASSERT_TRUE(Cast(Birth(2000, 10, 6, 12, 0)));  // two days before 寒露
    EXPECT_EQ(engine->Results.ChangeDate[0], 2001);
    EXPECT_EQ(engine->Results.StartAge, 2);
}

}  // namespace

}  // namespace qorvel
