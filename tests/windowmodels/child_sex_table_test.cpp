// The child-sex table and its lookup from the window's age text and month item.
#include "windowmodels/child_sex_table.h"

#include <gtest/gtest.h>

namespace qorvel {
namespace {

TEST(ChildSexTable, RowsAsWritten) {
    const char* const rows[] = {
        "010111111111", "101001111100", "010111111011", "100000000000", "011010010000", "110110101110", "101101100000",
        "011001011111", "101001010000", "010100111101", "101000111100", "010011111000", "100000000011", "101000000001",
        "101000000001", "010100010001", "101000000011", "110100010011", "011010001111", "101101010101", "010110101010",
        "101110010100", "010101101010", "101010110101", "010101011010", "101010101111", "110111010100", "011000101011",
    };
    // 336 is 28 ages (18 to 45) times 12 months, with age row r at entries r*12 to r*12+11.
    ASSERT_EQ(ChildSexTable.size(), 336u);
    for (int r = 0; r < 28; ++r)
        for (int m = 0; m < 12; ++m)
            EXPECT_EQ(ChildSexTable[static_cast<size_t>(r * 12 + m)], rows[r][m] - '0') << "age " << 18 + r;
}

TEST(ChildSexTable, ItemsOfTheWindow) {
    // Age item i is the age 18 + i, so "25岁" is item 7. The month list has 12 months followed by
    // an empty item.
    const std::vector<std::string> ages = ChildSexAgeItems();
    ASSERT_EQ(ages.size(), 28u);
    EXPECT_EQ(ages.front(), "18岁");
    EXPECT_EQ(ages[7], "25岁");
    EXPECT_EQ(ages.back(), "45岁");
    const std::vector<std::string> months = ChildSexMonthItems();
    ASSERT_EQ(months.size(), 13u);
    EXPECT_EQ(months[0], "正月怀孕");
    EXPECT_EQ(months[11], "十二月怀孕");
    EXPECT_EQ(months[12], "");
}

TEST(ChildSexTable, Predictions) {
    struct Case {
        const char* age;
        int monthIndex;
        bool ok;
        const char* text;
    };
    // A 1 in the table means a boy. For "25岁" with month index 1, the row for 25 is "011001011111"
    // and its second digit is 1, so the answer is a boy. Month index 12, a negative index, or an
    // age outside 18 to 45 all fail with the same message.
    const Case cases[] = {
        {"25岁", 1, true, "25岁二月怀孕 生男孩！"},
        {"45岁", 11, true, "45岁十二月怀孕 生男孩！"},
        {"18岁", 0, true, "18岁正月怀孕 生女孩！"},
        {"21岁", 0, true, "21岁正月怀孕 生男孩！"},
        {"45岁", 12, false, ""},  // the empty last item names no month
        {"18岁", 12, false, ""},
        {"25岁", -1, false, ""},
        {"17岁", 0, false, ""},
        {"46岁", 0, false, ""},
        {"岁", 0, false, ""},
    };
    for (const Case& c : cases) {
        ChildSexAnswer answer;
        std::string error;
        EXPECT_EQ(PredictChildSex(c.age, c.monthIndex, &answer, &error), c.ok) << c.age << " " << c.monthIndex;
        if (c.ok) {
            EXPECT_EQ(answer.text, c.text);
        } else {
            EXPECT_EQ(error, "母亲年龄在18-45岁，并且要选择怀孕月份！");
        }
    }
    // The row for 21 is "100000000000", so every month after the first predicts a girl.
    for (int m = 1; m < 12; ++m) {
        ChildSexAnswer answer;
        ASSERT_TRUE(PredictChildSex("21岁", m, &answer, nullptr));
        EXPECT_FALSE(answer.boy) << m;
    }
    // Age text that does not read as a number gives age 0.
    EXPECT_EQ(ChildSexAge("3x岁"), 0);
}

}  // namespace
}  // namespace qorvel
