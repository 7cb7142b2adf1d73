#pragma once
// The facts of one year of life: the luck, annual and small-luck pillars in
// force at an age, the ten gods of the luck and annual stems and branches, how
// they stand in the birth month, their relations with the four natal pillars
// and the stars they carry. Built on the caller's stack for one use (the
// luck-year rules, the luck-pillar rules, the marriage ages) and never kept.
#include <array>
#include <cstdint>

#include "chartdata/chart_results.h"
#include "judgement/chart_context.h"

namespace qorvel {

// Places of LuckYearFacts::StarRows: 0..34 as the chart's spirit stars (only
// 羊刃 桃花 驿马 华盖 禄神 魁罡 将星 天乙 劫煞 灾煞 亡神 are filled), then two of
// the record's own.
namespace LuckYearStar {
enum : int { PiMa = 35, SangMen = 36, Count = 37 };
}

struct LuckYearFacts {
    int16_t Age = 0;  // nominal age, 1 = the birth year; set by the caller
    int16_t LuckPillar = 0;
    int16_t AnnualPillar = 0;
    int16_t SmallLuckPillar = 0;
    std::array<uint8_t, 10> StemTenGodCounts{};    // the luck and annual stems
    std::array<uint8_t, 5> StemGroupCounts{};      // their groups
    std::array<uint8_t, 10> MainTenGodCounts{};    // main-qi stems of the two branches
    std::array<uint8_t, 10> HiddenTenGodCounts{};  // every hidden stem of the two branches
    std::array<uint8_t, 5> MainGroupCounts{};
    std::array<uint8_t, 5> HiddenGroupCounts{};
    std::array<StemRecord, 2> Stems{};                                   // 0 the luck stem, 1 the annual stem
    std::array<BranchRecord, 2> Branches{};                              // 0 the luck branch, 1 the annual branch
    std::array<std::array<uint8_t, LuckYearStar::Count>, 2> StarRows{};  // 0 luck, 1 annual; each 0 or 1

    friend bool operator==(const LuckYearFacts&, const LuckYearFacts&) = default;
};

namespace judgement {

// Fills every field but Age for the age already stored in facts. The count
// tables are cleared first, so a reused record gives the same facts as a
// fresh one; the records' Element and IsVoid stay 0. Every "mod" is a floor
// mod, so ages before the luck start and up to 150 stay in 0..59.
void BuildLuckYearFacts(const ChartContext& c, LuckYearFacts& facts);

// The luck direction of the chart: +1 for a man born in a yang year or a
// woman born in a yin year, else -1.
int LuckDirection(const ChartContext& c);

}  // namespace judgement
}  // namespace qorvel
