#pragma once
#include <array>
#include <string>

#include "chartdata/useful_god_input.h"

namespace qorvel {

// The label of the score of ten god 0..9 for a day stem (stem number mod 10):
// the ten god, its stem and the stem's element, as "比肩甲木".
std::string TenGodScoreLabel(int dayStem, int tenGod);

// The five items of every role list for a day stem: each ten-god group with
// its element, as "比劫-木", "食伤-火", "财星-土", "官杀-金", "印枭-水" for 甲.
std::array<std::string, 5> RoleGroupItems(int dayStem);

// The ten typed scores into record.TenGodScores, in order. A score that is not
// a whole number 0 … 999 stops the reading: false, its position in badField and
// the message "请输入0至999之间的数" (the scores before it are stored). Scores
// summing to less than 36: false, badField -1 and "十神之和不能小于36".
bool ReadTenGodScores(const std::array<std::string, 10>& texts, UsefulGodInput& record, int* badField,
                      std::string* error);

}  // namespace qorvel
