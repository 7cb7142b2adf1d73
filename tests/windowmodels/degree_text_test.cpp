#include "windowmodels/degree_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace qorvel {

TEST(ParseDegMin, SeparatorsSignsAndMinutes) {
    struct Case {
        const char* text;
        float want;
    } cases[] = {
        {"120 30", 120.5f}, {"120.30", 120.5f},  {"120,30", 120.5f},    {"120", 120.0f}, {"-75 30", -75.5f},
        {"-0 30", 0.5f},    {"30 75", 30.25f},   {" 30", 30.0f},        {"abc", 0.0f},   {"12 x", 12.0f},
        {"", 0.0f},         {"120  30", 120.5f}, {"-120 -30", -119.5f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ParseDegMin(c.text), c.want) << '"' << c.text << '"';
    // The smallest int has no int magnitude; it is read all the same.
    EXPECT_FLOAT_EQ(ParseDegMin("-2147483648 0"), -2147483648.0f);
}

TEST(RoundToDigits, HalvesGoDown) {
    EXPECT_EQ(RoundToDigits(2.5, 0), 2.0);
    EXPECT_EQ(RoundToDigits(-2.5, 0), -3.0);
    EXPECT_EQ(RoundToDigits(2.6, 0), 3.0);
    EXPECT_NEAR(RoundToDigits(1.2345, 2), 1.23, 1e-12);
    EXPECT_NEAR(RoundToDigits(1.236, 2), 1.24, 1e-12);
}

TEST(DegreeText, WholeDegreesAndMinutes) {
    EXPECT_EQ(DegreeText(121.5f), "121 30");
    EXPECT_EQ(DegreeText(31.25f), "31 15");
    EXPECT_EQ(DegreeText(-0.5f), "-0 30");
    EXPECT_EQ(DegreeText(120.0f), "120 0");
    EXPECT_EQ(DegreeText(-73.5f), "-73 30");
    // 59.994 minutes round to 60 and carry, instead of losing a degree.
    EXPECT_EQ(DegreeText(120.9999f), "121 0");
    // What ParseDegMin reads comes back as typed.
    EXPECT_EQ(DegreeText(ParseDegMin("118 5")), "118 5");
    EXPECT_EQ(DegreeText(ParseDegMin("179 59")), "179 59");
    // Beyond any coordinate (a hand-edited settings file): a text, never an overflow.
    EXPECT_EQ(DegreeText(ParseDegMin("-2147483648 0")), "0 0");
    EXPECT_EQ(DegreeText(std::numeric_limits<float>::quiet_NaN()), "0 0");
}

TEST(ParseIntStrict, OnlyWholeIntegers) {
    int v = 7;
    EXPECT_TRUE(ParseIntStrict(" -12 ", v));
    EXPECT_EQ(v, -12);
    EXPECT_TRUE(ParseIntStrict("+5", v));
    EXPECT_EQ(v, 5);
    for (const char* bad : {"", "-", "1.5", "12a", "0x10", "99999999999"}) EXPECT_FALSE(ParseIntStrict(bad, v)) << bad;
}

}  // namespace qorvel
