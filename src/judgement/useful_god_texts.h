#pragma once
// The element-balance section's string texts on a day stem in its month: the
// climate useful gods (调候用神, ids 8300..8491) and the classical useful gods
// (穷通宝鉴, ids 10000..10191). Both ranges are written from the one table of
// climate useful stems (judgement/climate_useful_stems.h) by
// tools/useful_god_texts, so they agree with it and with QT01/QT02.
//
// Arguments as everywhere in the chart: day stem s = pillar mod 10 (0 = 癸),
// month branch m = pillar mod 12 (0 = 亥); any integer is reduced first.
#include <string>

namespace qorvel::judgement {

// 8280 + 20 × s' + k with s' = 1 (甲) .. 10 (癸) and k the month's distance from 寅.
int ClimateGodTextId(int s, int m);

// 10000 + 20 × s + m.
int ClassicGodTextId(int s, int m);

// The climate useful stems of the day stem in its month with a short reason,
// one line: "丙、癸。初春余寒……".
std::string ClimateGodText(int s, int m);

// The classical text "甲日寅月生_丙火、癸水。" from after its first "_" (all of
// it when it holds none).
std::string ClassicGodText(int s, int m);

}  // namespace qorvel::judgement
