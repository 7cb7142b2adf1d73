#include "chartdata/degree_minute_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace qorvel {

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The header's form ("度"/"分", degrees rounded down) and the edit fields' form
// (" ", sign apart) of the same values.
TEST(DegreeMinuteText, FloorAndMagnitudeForms) {
    struct Case {
        double x;
        const char* floor;      // DegreeSplit::Floor, "度", "分"
        const char* magnitude;  // DegreeSplit::Magnitude, " ", ""
    } cases[] = {
        {116.4f, "116度24分", "116 24"},      // the float of 116.4 lies just above it
        {39.9f, "39度54分", "39 54"},         // and that of 39.9 just below
        {120.0, "120度0分", "120 0"},         //
        {116.9999f, "117度0分", "117 0"},     // 59.994 minutes carry: never "116度60分"
        {10.125, "10度7分", "10 7"},          // 7.5 minutes: the half goes down
        {-73.5f, "-74度30分", "-73 30"},      // west: the header rounds the degrees down
        {-10.125, "-11度52分", "-10 7"},      // 52.5 minutes round down
        {-0.5, "-1度30分", "-0 30"},          //
        {-0.00001, "0度0分", "-0 0"},         // 59.9994 minutes of -1 carry into 0
        {-179.99999, "-180度0分", "-180 0"},  //
        {180.0, "180度0分", "180 0"},         //
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DegreeMinuteText(c.x, DegreeSplit::Floor, "度", "分"), c.floor) << c.x;
        EXPECT_EQ(DegreeMinuteText(c.x, DegreeSplit::Magnitude, " ", ""), c.magnitude) << c.x;
    }
    // The pictures' form "(经度 %d:%d)".
    EXPECT_EQ(DegreeMinuteText(116.4f, DegreeSplit::Floor, ":", ""), "116:24");
}

TEST(DegreeMinuteText, MinutesStayBelowSixtyOverTheWholeRange) {
    for (int i = -1800000; i <= 1800000; i += 7) {
        const float x = static_cast<float>(i / 10000.0);
        for (DegreeSplit split : {DegreeSplit::Floor, DegreeSplit::Magnitude}) {
            const DegreeMinute dm = SplitDegreeMinute(x, split);
            ASSERT_GE(dm.minutes, 0) << x;
            ASSERT_LT(dm.minutes, 60) << x;
            const double back = (dm.negative ? -1 : 1) * (dm.degrees + dm.minutes / 60.0);
            ASSERT_NEAR(back, x, 0.5 / 60 + 1e-9) << x;
        }
    }
}

// A value no coordinate can have gives 0 and 0, never a conversion out of range.
TEST(DegreeMinuteText, ValuesBeyondAnyCoordinate) {
    for (double x : {kInf, -kInf, kNaN, 1e30, -1e30, 3e9, -3e9}) {
        EXPECT_EQ(DegreeMinuteText(x, DegreeSplit::Floor, "度", "分"), "0度0分") << x;
        EXPECT_EQ(DegreeMinuteText(x, DegreeSplit::Magnitude, " ", ""), "0 0") << x;
    }
    EXPECT_EQ(DegreeMinuteText(-2e9, DegreeSplit::Floor, "度", "分"), "-2000000000度0分");
}

}  // namespace qorvel
