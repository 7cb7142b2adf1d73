#pragma once
// The climate reading's texts: resources QT01 (day stems 癸 甲 乙 丙 丁 戊) and
// QT02 (己 庚 辛 壬), one section per day stem s and month branch m, numbered as
// in judgement/climate_useful_stems.h. A section opens with the line naming
// the climate useful stems, then the reading.
#include <string>

namespace qorvel {

namespace judgement {

// "QT01" for s = 0..5, "QT02" for s = 6..9 (s reduced modulo 10).
std::string ClimateReadingResource(int s);

// The section's key line: "[" s m "]" in decimal without leading zeros
// ([00], [29], [511]); s and m reduced modulo 10 and 12.
std::string ClimateReadingKey(int s, int m);

// The section's first line: "调候用神：" + the stem names + "。".
std::string ClimateOpeningLine(int s, int m);

}  // namespace judgement

}  // namespace qorvel
