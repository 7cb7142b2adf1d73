// The board's header lines from real casts (checked by hand against the
// calendar): what the engine hands the board
// (dates, lunar date, place, luck start, palaces) under the settings that
// change them.
#include <gtest/gtest.h>

#include "cast_fixture.h"
#include "pictures/board_model.h"

namespace qorvel {

namespace {

class BoardFactsTest : public CastFixture {};

TEST_F(BoardFactsTest, HeaderLinesOfCasts) {
    struct Case {
        const char* settings;
        TMlInfo birth;
        std::vector<std::string> lines;  // date, lunar, name, luck start, palaces
    };
    TMlInfo longPlace = Birth(1984, 6, 1, 12, 0);
    longPlace.Place = "新疆维吾尔自治区伊犁哈萨克自治州";
    TMlInfo leap = Birth(2020, 5, 30, 8, 30, false);
    leap.Longitude = 120.9999f;
    const Case cases[] = {
        {"",
         Birth(1984, 6, 1, 12, 0),
         {"1984-6-1 12:0 星期五", "一九八四年五月初二(小月)", "命主：张三(43岁)，北京",
          "起大运周岁:1岁5个月10天，11月11日交运(公历)",
          "胎元：庚申(石榴木)  命宫：庚午(路旁土)  身宫：丙子(涧下水)  "}},
        // True solar time: 14.4 minutes west of 120 degrees, the equation of time +2.4.
        {"idate=1\r\n",
         longPlace,
         {"1984-6-1 11:48 星期五(真太阳时)(1984-6-1 12:0)", "一九八四年五月初二(小月)",
          "命主：张三(43岁)，新疆维吾尔自治区伊犁哈萨克自治...(经度 116:24)",
          "起大运周岁:1岁5个月10天，11月11日交运(公历)",
          "胎元：庚申(石榴木)  命宫：庚午(路旁土)  身宫：丙子(涧下水)  "}},
        // Local mean time four minutes east; the leap fourth month of 2020 had 29 days.
        {"idate=2\r\niYunLi=1\r\n",
         leap,
         {"2020-5-30 8:34 星期六(地方时)(2020-5-30 8:30)", "二○二○年闰四月初八(小月)",
          "命主：张三(7岁)，北京(经度 121:0)", "起大运周岁:8岁3个月28天，8月6日交运(农历)",
          "胎元：壬申(剑锋金)  命宫：甲申(泉中水)  身宫：丙戌(屋上土)  "}},
        {"iYunLi=2\r\n",
         Birth(0, 6, 15, 12, 0),
         {"-1-6-15 12:0 星期二", "前一年四月廿五(大月)", "命主：张三，北京",
          "起大运岁数：8岁，每一交运年2月6日(立春)后开始起运。",
          "胎元：癸酉(剑锋金)  命宫：辛巳(白腊金)  身宫：己丑(霹雳火)  "}},
        // 正月初一 of 乙丑, whose nayin 海中金 names the change by 处暑.
        {"iYunLi=3\r\n",
         Birth(1985, 2, 20, 6, 0, false),
         {"1985-2-20 6:0 星期三", "一九八五年正月初一(小月)", "命主：张三(42岁)，北京",
          "起大运岁数：4岁，每一交运年8月23日(处暑当日申时)",
          "胎元：己巳(大林木)  命宫：戊子(霹雳火)  身宫：壬午(杨柳木)  "}},
    };
    for (const Case& c : cases) {
        Settings(c.settings);
        ASSERT_TRUE(Cast(c.birth)) << engine->ErrorText;
        const BoardFacts f = engine->BoardChartFacts();
        const std::vector<std::string> got{board::DateLine(f), board::LunarLine(f), board::NameLine(f),
                                           board::LuckStartLine(f), board::PalaceLine(f)};
        EXPECT_EQ(got, c.lines) << c.settings << c.birth.Date.Year;
    }
}

}  // namespace

}  // namespace qorvel
