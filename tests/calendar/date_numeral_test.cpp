/*
 * Tests three static helpers of MYiDateEx: Chinese numerals for years and days, rounding to a
 * number of decimals, and the sexagenary number made from a stem and a branch.
 */
#include <gtest/gtest.h>

#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

// 1..30 read as numbers using 十 and 廿. From 31 on, numbers go digit by digit with ○ for zero, and
// 0 itself comes out as four ○. Negatives take the prefix 前, and the int16 ends work too.
TEST(ChineseNumeral, ListedFormsAndDigitByDigit) {
    const struct {
        int16_t n;
        const char* text;
    } cases[] = {
        {1, "一"},
        {9, "九"},
        {10, "十"},
        {15, "十五"},
        {19, "十九"},
        {20, "二十"},
        {21, "廿一"},
        {29, "廿九"},
        {30, "三十"},
        {31, "三一"},
        {99, "九九"},
        {100, "一○○"},
        {2024, "二○二四"},
        {9999, "九九九九"},
        {-1, "前一"},
        {-25, "前二五"},
        {-4713, "前四七一三"},
        {0, "○○○○"},
        {10000, "一○○○○"},
        {32767, "三二七六七"},
        {-32768, "前三二七六八"},
    };
    for (const auto& c : cases) EXPECT_EQ(MYiDateEx::ChineseNumeral(c.n), c.text) << c.n;
}

TEST(RoundTo, ExactHalfGoesDown) {
    // Exact halves round toward minus infinity: 0.125 gives 0.12, 2.5 gives 2 and -2.5 gives -3.
    // Only halves do: 2.51 still gives 3.
    EXPECT_DOUBLE_EQ(MYiDateEx::RoundTo(0.125, 2), 0.12);
    EXPECT_DOUBLE_EQ(MYiDateEx::RoundTo(2.5, 0), 2.0);
    EXPECT_DOUBLE_EQ(MYiDateEx::RoundTo(-2.5, 0), -3.0);
    EXPECT_DOUBLE_EQ(MYiDateEx::RoundTo(3.14159, 2), 3.14);
    EXPECT_DOUBLE_EQ(MYiDateEx::RoundTo(2.51, 0), 3.0);
}

TEST(CycleNumber, StemAndBranchGiveThePillar) {
    // Stems and branches combine into the 1..60 pillar number. 0 stands for the last stem or
    // branch, and both at 0 give 0.
    EXPECT_EQ(MYiDateEx::CycleNumber(1, 11), 11);   // 甲戌
    EXPECT_EQ(MYiDateEx::CycleNumber(0, 10), 10);   // 癸酉
    EXPECT_EQ(MYiDateEx::CycleNumber(9, 11), 59);   // 壬戌
    EXPECT_EQ(MYiDateEx::CycleNumber(1, 1), 1);     // 甲子
    EXPECT_EQ(MYiDateEx::CycleNumber(10, 12), 60);  // 癸亥 with 1-based numbering
    EXPECT_EQ(MYiDateEx::CycleNumber(0, 0), 0);     // 癸亥 reduced
}

}  // namespace

}  // namespace qorvel
