#pragma once
// The chart details of a cast (吉神凶煞): the spirit stars of the four natal
// pillars and of the chart as a whole, and the block of signs under them (sun
// sign, zodiac animal, lunar mansion, life gua, 文昌 direction, nobleman
// branches, void branches).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/short_date.h"
#include "chartdata/chart_results.h"
#include "chartdata/spirit_stars.h"

namespace qorvel {

// What the details read of a cast.
struct ChartDetailsInput {
    std::array<int16_t, 4> Pillars{};  // year, month, day, hour
    bool IsMale = false;
    int YangRen = 0;       // the setting yangren
    TShortDate CalcDate;   // the birth in the chosen time base
    double BirthJD = 0;    // the standard-time birth moment
    double MidTermJD = 0;  // mid-term of the birth's solar month
    std::string LinePrefix;
};

// What the details give the engine.
struct ChartDetails {
    std::array<std::string, 5> StarTexts;  // year, month, day, hour, then the chart's own marks
    std::array<stars::StarCounts, 4> StarFlags{};
    uint8_t StarSign = 0;  // 0 白羊 .. 11 双鱼
    ThreeWonders Wonders = ThreeWonders::None;
    std::string Text;  // the details block, lines ending in CR LF
};

ChartDetails ComposeChartDetails(const ChartDetailsInput& in);

// The chart's 三奇: the stems 甲 戊 庚, 乙 丙 丁 or 壬 癸 辛 in this order in
// year, month and day or in month, day and hour. name, when given, receives
// 天上, 地下 or 人中 for a find, and first the pillar the three stems begin
// at (0 year, 1 month).
ThreeWonders WondersOf(const std::array<int16_t, 4>& pillars, std::string_view* name = nullptr, int* first = nullptr);
// 德秀: by the month branch's trine, the stems its rule asks for among the four.
bool HasDeXiu(const std::array<int16_t, 4>& pillars);
// 拱禄: the day and hour pillars are one of its five pairs.
bool HasGongLu(int day, int hour);

// The note under the details block: "※" + text 900 + "※" + CR LF.
std::string SpiritStarsTip();

// Sun sign 0..11 of a birth in month branch m, at or after the month's
// mid-term or before it: 子 month gives 人马 before the winter solstice and
// 摩羯 after it.
int SunSignOf(int monthBranch, bool afterMidTerm);
std::string_view SunSignName(int sign);

// Life-gua palace 0..8 (离 坎 坤 震 巽 中 乾 兑 艮; 中 never stands) of a person
// born in the pillar year `year`.
int LifeGuaOf(int year, bool isMale);

// Lunar mansion 0..27 (轸 first) of a calendar day, and its name from text 5501.
int LunarMansionOf(int year, int month, int day);
std::string LunarMansionName(int mansion);

}  // namespace qorvel
