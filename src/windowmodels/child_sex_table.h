#pragma once
// The folk table of a child's sex by the mother's nominal age (18..45) and
// the lunar month of conception (1..12), and its lookup.
#include <array>
#include <string>
#include <vector>

namespace qorvel {

inline constexpr int kChildSexFirstAge = 18;
inline constexpr int kChildSexLastAge = 45;

// 28 rows of 12 months; 1 a boy, 0 a girl.
extern const std::array<unsigned char, 336> ChildSexTable;

// "18岁" … "45岁".
std::vector<std::string> ChildSexAgeItems();
// "正月怀孕" … "十二月怀孕" and a thirteenth, empty item.
std::vector<std::string> ChildSexMonthItems();
// The number of the first two characters of an age text; 0 when they are no number.
int ChildSexAge(const std::string& ageText);

struct ChildSexAnswer {
    bool boy = false;
    std::string text;  // age text + month text + " " + 生男孩！ or 生女孩！
};
// The answer for an age text and a month index of the list (−1 for none); the
// empty last item counts as no month. False with the message for the box.
bool PredictChildSex(const std::string& ageText, int monthIndex, ChildSexAnswer* answer, std::string* error);

inline constexpr const char* kChildSexErrorCaption = "岁数";

}  // namespace qorvel
