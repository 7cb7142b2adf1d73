#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "calendar/short_date.h"

namespace qorvel {

// The chart as the fortune-curve window reads it.
struct FortuneChartData {
    TShortDate StandardDate;                // birth moment in standard time
    std::array<int16_t, 4> Pillars{};       // year, month, day, hour
    std::array<uint8_t, 5> RoleElements{};  // useful, favourable, unfavourable, enemy, idle
    std::array<uint8_t, 5> RoleGroups{};

    friend bool operator==(const FortuneChartData&, const FortuneChartData&) = default;
};

// The chart as the twelve-palace picture and the outside-tool exchange read it.
struct PalaceChartData {
    static constexpr int kLunarTextField = 51;  // GBK bytes with the terminator

    uint8_t IsMale = 0;
    std::array<int16_t, 4> Pillars{};
    int16_t LifePalaceBranch = 0;  // branch of the life palace (mod 12)
    TShortDate BirthDate;          // year: the pillar year; then month, day, hour, minute of the standard moment
    TShortDate LunarDate;
    uint8_t IsLeap = 0;
    std::string LunarText;  // e.g. "一九八八年闰五月初十日午时", at most 50 GBK bytes
    uint8_t i12GongShenSha = 0;
    uint8_t bOldBk = 0;
    int32_t bkcolor = 0;

    friend bool operator==(const PalaceChartData&, const PalaceChartData&) = default;
};

}  // namespace qorvel
