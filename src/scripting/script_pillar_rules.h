#pragma once
// The pillar rules the chart functions of scripts share: the pillar of a year
// or nominal age, the luck and minor-luck pillar in force at an age, the age
// an age-or-year argument stands for, the growth phase and the hidden stems in
// script order. Pillars, stems and branches are in script numbering (0..59,
// 0..9, 0..11).
#include <array>
#include <cstdint>

#include "scripting/script_chart_data.h"

namespace qorvel {

// Nominal ages that an age-or-year argument can stand for.
inline constexpr int kScriptFirstAge = 1;
inline constexpr int kScriptLastAge = 110;

// The age of an age-or-year x: x itself for 1..110, else x as a year
// (x − birth pillar year + 1); the result may lie outside 1..110.
long long AgeOfAgeOrYear(const ScriptChartData& data, int x);

// The age of x as above; an age still outside 1..110 becomes 1.
int NormalizeAge(const ScriptChartData& data, int x);

// The pillar (year + 6897) mod 60 of x taken as a nominal age (1..110) or else as a year.
int AnnualPillarOf(const ScriptChartData& data, int x);

// True when the luck pillars run forward: a man with an odd year pillar or a woman with an even one.
bool LuckRunsForward(const ScriptChartData& data);

// The luck pillar in force at the age of x; 0 (癸亥) when that age lies outside 1..110.
int LuckPillarOf(const ScriptChartData& data, int x);

// The minor-luck pillar at the age of x; an age outside 1..110 counts as age 1.
int MinorLuckPillarOf(const ScriptChartData& data, int x);

// Growth phase 0..11 of stem s (0..9) at branch b (0..11); -1 for an s or b outside.
int LuaGrowthPhaseOf(int s, int b);

// The hidden stems of every branch in script order: the main stem in slot 0,
// empty slots 0, and the count last.
inline constexpr std::array<std::array<int8_t, 4>, 12> kScriptHiddenStems{{
    {9, 1, 0, 2},  // 亥 壬 甲
    {0, 0, 0, 1},  // 子 癸
    {6, 0, 8, 3},  // 丑 己 癸 辛
    {1, 5, 3, 3},  // 寅 甲 戊 丙
    {2, 0, 0, 1},  // 卯 乙
    {5, 2, 0, 3},  // 辰 戊 乙 癸
    {3, 5, 7, 3},  // 巳 丙 戊 庚
    {4, 6, 0, 2},  // 午 丁 己
    {6, 4, 2, 3},  // 未 己 丁 乙
    {7, 5, 9, 3},  // 申 庚 戊 壬
    {8, 0, 0, 1},  // 酉 辛
    {5, 8, 4, 3},  // 戌 戊 辛 丁
}};

// The hidden stem of branch b (0..11) in slot i; a slot outside 0..count − 1 selects slot 0.
int ScriptHiddenStem(int b, int i);

// A chart pillar (year 0 .. hour 3) in script numbering.
int ChartPillar(const ScriptChartData& data, int index);

}  // namespace qorvel
