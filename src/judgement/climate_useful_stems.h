#pragma once
// The climate useful stems (调候用神) of the classical climate method: for each
// day stem and month branch, the stems that warm, cool, moisten or dry the
// chart's season, in order of weight. The climate reading and the
// element-balance section both read this one table.
//
// Numbering as everywhere in the chart: day stem s = pillar mod 10 (0 = 癸,
// 1 = 甲 .. 9 = 壬), month branch m = pillar mod 12 (0 = 亥, 1 = 子 .. 11 = 戌).
// Any integer is accepted and reduced modulo 10 or 12 first.
#include <string>
#include <vector>

namespace qorvel {

namespace judgement {

// No entry holds more stems than this.
inline constexpr int kMaxClimateStems = 5;

// The useful stems of day stem s in month m, as stem numbers, weightiest first.
std::vector<int> ClimateUsefulStems(int s, int m);

// The same stems by name, joined with "、" (甲木 in 寅 month: "丙、癸").
std::string ClimateUsefulStemNames(int s, int m);

}  // namespace judgement

}  // namespace qorvel
