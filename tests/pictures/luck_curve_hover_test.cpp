// The hover text of the luck curves: which age, year and pillars the mouse
// names over the picture, before and after the luck start.
#include <gtest/gtest.h>

#include <string>

#include "pictures/luck_curve_hover.h"

namespace qorvel {
namespace {

// A 3000 × 400 picture whose hover box is measured with a 12-pixel "字":
// left 24, top 24, right 3000, bottom 352.
constexpr int kW = 3000, kH = 400, kEm = 12, kLeft = 24;

// 庚午 year (7, odd), 辛巳 month (18), 甲子 hour (1), born in the pillar year 1990.
LuckCurveFacts Facts(int startAge, bool male = true, int birthPillarYear = 1990) {
    LuckCurveFacts f;
    f.StartAge = startAge;
    f.BirthPillarYear = birthPillarYear;
    f.Pillars = {7, 18, 5, 1};
    f.IsMale = male;
    return f;
}

std::string Hover(const LuckCurveFacts& f, int x, int y = 200) { return LuckCurveHoverText(f, kW, kH, kEm, kEm, x, y); }

TEST(LuckCurveHover, TextsOverThePicture) {
    struct Case {
        const char* what;
        LuckCurveFacts facts;
        int x, y;
        std::string text;
    } const cases[] = {
        // Start 1: the luck pillar of age 1 is the month pillar + d (male, odd year: forward).
        {"start 1, left edge", Facts(1), kLeft, 200, "1岁，1990年\r\n流年：庚午\r\n大运：壬午"},
        {"start 1, a female goes backward", Facts(1, false), kLeft, 200, "1岁，1990年\r\n流年：庚午\r\n大运：庚辰"},
        // Start 2: the one year before the luck start keeps its 50 pixels; the mouse names the
        // year of the nearest point, so the luck start's from pixel 25 on.
        {"start 2, pixel 24", Facts(2), kLeft + 24, 200, "1岁，1990年\r\n流年：庚午\r\n小运：乙丑"},
        {"start 2, pixel 25", Facts(2), kLeft + 25, 200, "2岁，1991年\r\n流年：辛未\r\n大运：壬午"},
        {"start 2, pixel 50", Facts(2), kLeft + 50, 200, "2岁，1991年\r\n流年：辛未\r\n大运：壬午"},
        // Start 5: ages 1..4 would crowd into 50 pixels; they take 4 × 2976 / 104 = 114 pixels, 28.5 each,
        // the spacing of the years after, with small-luck pillars hour + age × d.
        {"start 5, pixel 0", Facts(5), kLeft, 200, "1岁，1990年\r\n流年：庚午\r\n小运：乙丑"},
        {"start 5, pixel 14", Facts(5), kLeft + 14, 200, "1岁，1990年\r\n流年：庚午\r\n小运：乙丑"},
        {"start 5, pixel 15", Facts(5), kLeft + 15, 200, "2岁，1991年\r\n流年：辛未\r\n小运：丙寅"},
        {"start 5, pixel 29", Facts(5), kLeft + 29, 200, "2岁，1991年\r\n流年：辛未\r\n小运：丙寅"},
        {"start 5, pixel 57", Facts(5), kLeft + 57, 200, "3岁，1992年\r\n流年：壬申\r\n小运：丁卯"},
        {"start 5, pixel 99", Facts(5), kLeft + 99, 200, "4岁，1993年\r\n流年：癸酉\r\n小运：戊辰"},
        {"start 5, pixel 100, nearer the luck start", Facts(5), kLeft + 100, 200,
         "5岁，1994年\r\n流年：甲戌\r\n大运：壬午"},
        {"start 5, female small luck backward", Facts(5, false), kLeft + 29, 200,
         "2岁，1991年\r\n流年：辛未\r\n小运：壬戌"},
        // Past them: the luck start, then one age every (2976 - 114) / 100 pixels.
        {"start 5, pixel 114", Facts(5), kLeft + 114, 200, "5岁，1994年\r\n流年：甲戌\r\n大运：壬午"},
        {"start 5, tenth year of luck", Facts(5), kLeft + 114 + 287, 200, "15岁，2004年\r\n流年：甲申\r\n大运：癸未"},
        // Years up to 0 are shown one lower.
        {"pillar year 0", Facts(1, true, 0), kLeft, 200, "1岁，-1年\r\n流年：庚申\r\n大运：壬午"},
        {"pillar year -5", Facts(1, true, -5), kLeft, 200, "1岁，-6年\r\n流年：乙卯\r\n大运：壬午"},
        // Outside the box.
        {"below the box, among the step labels", Facts(5), 500, 353, " "},
        {"left of the box", Facts(5), kLeft - 1, 200, " "},
        {"above the box", Facts(5), 500, 23, " "},
    };
    for (const Case& c : cases) EXPECT_EQ(Hover(c.facts, c.x, c.y), c.text) << c.what;
}

TEST(LuckCurveHover, DirectionAndStartAge) {
    EXPECT_EQ(LuckDirection(Facts(1, true)), 1);
    EXPECT_EQ(LuckDirection(Facts(1, false)), -1);
    LuckCurveFacts even = Facts(1, false);
    even.Pillars[0] = 8;
    EXPECT_EQ(LuckDirection(even), 1);
    // A start the table cannot hold a hundred years for is held at its edges.
    EXPECT_EQ(CurveStartAge(Facts(0)), 1);
    EXPECT_EQ(CurveStartAge(Facts(9)), 9);
    EXPECT_EQ(CurveStartAge(Facts(40)), 31);
}

}  // namespace
}  // namespace qorvel
