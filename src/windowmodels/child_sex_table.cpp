/*
 * Backs the child-sex dialog. The two list builders give the texts the dialog shows, and
 * PredictChildSex takes the chosen age text and month index back. It turns them into a row and
 * column of the 28-by-12 table and builds the answer line from the same texts. The age list's
 * range and the table's row count both follow kChildSexFirstAge and kChildSexLastAge.
 */
#include "windowmodels/child_sex_table.h"

#include <cctype>

namespace qorvel {

// clang-format off
const std::array<unsigned char, 336> ChildSexTable = {
    0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 18
    1, 0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0,  // 19
    0, 1, 0, 1, 1, 1, 1, 1, 1, 0, 1, 1,  // 20
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  // 21
    0, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0,  // 22
    1, 1, 0, 1, 1, 0, 1, 0, 1, 1, 1, 0,  // 23
    1, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0,  // 24
    0, 1, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1,  // 25
    1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0,  // 26
    0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1,  // 27
    1, 0, 1, 0, 0, 0, 1, 1, 1, 1, 0, 0,  // 28
    0, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0,  // 29
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1,  // 30
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // 31
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1,  // 32
    0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1,  // 33
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 1,  // 34
    1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1,  // 35
    0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 1, 1,  // 36
    1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1,  // 37
    0, 1, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0,  // 38
    1, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0,  // 39
    0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 0,  // 40
    1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1,  // 41
    0, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0,  // 42
    1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1,  // 43
    1, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0,  // 44
    0, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1,  // 45
};
// clang-format on

std::vector<std::string> ChildSexAgeItems() {
    std::vector<std::string> items;
    // One item per table row, 28 in all; each text starts with the two digits that ChildSexAge
    // reads back.
    for (int age = kChildSexFirstAge; age <= kChildSexLastAge; ++age) items.push_back(std::to_string(age) + "岁");
    return items;
}

std::vector<std::string> ChildSexMonthItems() {
    return {"正月怀孕", "二月怀孕", "三月怀孕", "四月怀孕",   "五月怀孕",   "六月怀孕", "七月怀孕",
            "八月怀孕", "九月怀孕", "十月怀孕", "十一月怀孕", "十二月怀孕", ""};
}

// Only the first two characters count, so "18岁" gives 18, while a one-digit text such as "9" gives
// 0, which PredictChildSex then rejects as out of range.
int ChildSexAge(const std::string& ageText) {
    if (ageText.size() < 2 || !std::isdigit(static_cast<unsigned char>(ageText[0])) ||
        !std::isdigit(static_cast<unsigned char>(ageText[1])))
        return 0;
    return (ageText[0] - '0') * 10 + (ageText[1] - '0');
}

bool PredictChildSex(const std::string& ageText, int monthIndex, ChildSexAnswer* answer, std::string* error) {
    const int age = ChildSexAge(ageText);
    // The empty thirteenth item names no month.
    const int month = monthIndex >= 0 && monthIndex < 12 ? monthIndex + 1 : 0;
    if (age < kChildSexFirstAge || age > kChildSexLastAge || month < 1) {
        if (error) *error = "母亲年龄在18-45岁，并且要选择怀孕月份！";
        return false;
    }
    // Row-major index: age 20 with month index 2 (month 3) reads entry (20 - 18) * 12 + 2 = 26.
    const bool boy = ChildSexTable[static_cast<size_t>((age - kChildSexFirstAge) * 12 + (month - 1))] != 0;
    if (answer) {
        answer->boy = boy;
        // The month item is taken again at month - 1, which equals monthIndex here, so the answer
        // repeats the picked text.
        answer->text =
            ageText + ChildSexMonthItems()[static_cast<size_t>(month - 1)] + " " + (boy ? "生男孩！" : "生女孩！");
    }
    return true;
}

}  // namespace qorvel
