#pragma once
// The two-ends-pincers report (两头钳断法): the chart read from its two ends,
// the year stem and the hour pillar. Its texts are string-table banks: a
// reading block for every year stem and hour pillar, and a verdict for every
// pair of year stem and hour stem.
#include <string>

namespace qorvel::judgement {

inline constexpr int kTwoEndsReadingFirst = 8600;  // 600 reading blocks
inline constexpr int kTwoEndsVerdictFirst = 9200;  // 100 verdicts

struct TwoEndsPincersIds {
    int reading = 0;
    int verdict = 0;
};

// The string ids the report reads for a year pillar and an hour pillar (any
// integer, reduced modulo 60; 0 = 癸亥): the reading 8600 + 60 × year stem +
// 6 × hour stem + k, where k is the place of the hour branch among 子 寅 辰 午 申 戌
// (a yang hour pillar) or 丑 卯 巳 未 酉 亥 (a yin one), and the verdict 9200 +
// 10 × year stem + hour stem, stems taken modulo 10 (癸 = 0).
TwoEndsPincersIds TwoEndsPincersTextIds(int yearPillar, int hourPillar);

// The report's text: the reading block followed directly by the verdict.
std::string TwoEndsPincersText(int yearPillar, int hourPillar);

}  // namespace qorvel::judgement
