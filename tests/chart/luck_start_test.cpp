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
