#pragma once
// The 行年 star of a year of life: one of nine luminaries, by age and sex.
#include <string>

namespace qorvel::judgement {

// Index 0..8 of the luminary of nominal age a (罗喉 土星 水星 金星 太阳 火星
// 计都 太阴 木星), in the male or the female order.
int AgeYearStarIndex(bool male, int age);

// Its text: "行年值" and the star's name, the verse, the epithet, the
// effects, the day the star descends and its offering rite; the bank's lines
// joined by "\r\n".
std::string AgeYearStarText(bool male, int age);

}  // namespace qorvel::judgement
