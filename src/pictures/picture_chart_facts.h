#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace qorvel {

// What the picture models read of a cast chart. The chart engine fills it
// (with its own stem and branch helpers) and hands it over, so that these
// models need nothing of the engine's headers.
struct PictureChartFacts {
    // Pillar numbers of year, month, day and hour (1 = 甲子 .. 59, 0 = 癸亥).
    std::array<int16_t, 4> Pillars{};
    bool IsMale = true;
    int StartAge = 1;             // nominal age at which the first luck pillar starts
    int Direction = 1;            // +1 forward luck, -1 backward
    int32_t BirthPillarYear = 0;  // year by 立春 of the birth
    double BirthJD = 0;           // Julian day of the standard-time birth moment

    // FavourClass of each pillar's branch record (0 useful or favourable group).
    std::array<uint8_t, 4> BranchFavour{2, 2, 2, 2};

    // Answers of the engine's helpers for this chart's day stem:
    // ten god (0..9) of the main-qi stem of each branch (index branch mod 12)...
    std::array<int8_t, 12> BranchMainTenGod{};
    // ...growth phase (0..11) of the day stem at each branch...
    std::array<int8_t, 12> DayStemPhase{};
    // ...and growth phase of each pillar's stem at its own branch.
    std::array<int8_t, 4> PillarOwnPhase{};

    // One-character ten-god names in ten-god order (比 劫 食 伤 才 财 杀 官 枭 印).
    std::array<std::string, 10> TenGodShortNames{};

    // Row switches of the chart text.
    bool ZhuMoreZhi = false;   // 支亲 rows
    bool ZhuMoreDi = false;    // 自坐 row
    bool ZhuMoreKong = false;  // 空亡 row

    int16_t YearPillar() const { return Pillars[0]; }
    int16_t MonthPillar() const { return Pillars[1]; }
    int16_t DayPillar() const { return Pillars[2]; }
    int16_t HourPillar() const { return Pillars[3]; }
};

}  // namespace qorvel
