#pragma once
// The palace-passing luck (串宫压运) of a chart: the twelve spirits counted
// from a base branch onto the stem and the branch of every pillar. The natal
// base is the lodging branch of the day stem, the luck base the branch of the
// governing luck or small-luck pillar, the annual base the annual branch.
#include <array>
#include <cstdint>
#include <string_view>

#include "chartdata/chart_results.h"

namespace qorvel {

// One spirit that falls on a stem or a branch.
struct SpiritSlot {
    uint8_t Spirit = 0;   // 0..11 into TwelveSpirits
    int16_t Value = 0;    // < 0 bad, 0 neutral, > 0 good
    uint8_t Element = 0;  // 0 水 1 木 2 火 3 土 4 金
    uint8_t Class = 0;    // 0 when Value < 0, 1 when 0, 2 when > 0
};

// Column places in YaYunBlock::Columns.
namespace yayun {
enum : int { Year = 0, Month, Day, Hour, Fetal, Life, Body, SmallLuck, Luck, Annual, ColumnCount };
}

struct YaYunColumn {
    int32_t Pillar = 0;                   // sexagenary number 0..59
    uint8_t StemTenGod = 0;               // ten god of the pillar's stem against the day stem
    uint8_t BranchTenGod = 0;             // ten god of the main stem of the pillar's branch
    std::array<SpiritSlot, 6> Spirits{};  // stem and branch against the natal, luck and annual bases
};

// The computed block of one age; cleared to zero for every new age.
struct YaYunBlock {
    int32_t Age = 0;   // 0 the natal chart alone, else the nominal age 1..150
    uint8_t Mode = 0;  // 0 natal chart, 1 before the luck start, 2 inside a luck pillar
    std::array<YaYunColumn, yayun::ColumnCount> Columns{};
};

struct TwelveSpirit {
    std::string_view Name;
    int16_t Value;
    uint8_t Element;
};

inline constexpr std::array<TwelveSpirit, 12> TwelveSpirits{{
    {"太岁", 0, 3},
    {"青龙", 1, 1},
    {"丧门", -1, 3},
    {"六合", 1, 1},
    {"官符", 0, 3},
    {"小耗", -1, 0},
    {"大耗", -2, 2},
    {"朱雀", -2, 2},
    {"白虎", -2, 4},
    {"贵神", 1, 3},
    {"吊客", -1, 4},
    {"病符", -1, 0},
}};

// The legend of the picture, one line per spirit in table order: its
// reading (吉, 平, 小凶 or 大凶), its element and the kinds of star it counts as.
inline constexpr std::array<std::string_view, 12> kYaYunLegend{
    "太岁：平、土、官灾星",
    "青龙：吉、木、贵人星、驿马星、婚姻星、文凭星、发财星、事业星",
    "丧门：小凶、土、破财星、小人星、疾病星、死人星、命硬星",
    "六合：吉、木、贵人星、婚姻星、文凭星、寿元星、子女星、发财星、事业星",
    "官符：平、土、官灾星、婚姻星、事业星",
    "小耗：小凶、水、破财星、子女星、疾病星",
    "大耗：大凶、火、破财星、血光星、命硬星",
    "朱雀：大凶、火、小人星、官灾星",
    "白虎：大凶、金、官灾星、血光星、驿马星、疾病星、命硬星",
    "贵神：吉、土、贵人星、婚姻星、寿元星、发财星、事业星",
    "吊客：小凶、金、小人星、驿马星、死人星、命硬星",
    "病符：小凶、水、血光星、疾病星",
};

// Lodging branch of each stem (by stem number mod 10, as branch numbers mod 12).
inline constexpr std::array<uint8_t, 10> StemLodgingBranches{1, 3, 4, 6, 7, 11, 2, 9, 10, 0};
// Main stem of each branch (by branch number mod 12, as stem numbers mod 10).
inline constexpr std::array<uint8_t, 12> BranchMainStems{9, 0, 6, 1, 2, 5, 3, 4, 6, 7, 8, 5};

// Ten god 0..9 of stem s against day stem d (numbers mod 10).
int TenGodIndex(int d, int s);

// The spirits of pillar `pillar` counted from branch `base` into its stem and branch slots.
void PlaceSpirits(int base, int pillar, SpiritSlot& stem, SpiritSlot& branch);

// Mode, columns and spirits of `age` (0 the natal chart) for the chart `results`.
YaYunBlock ComputeYaYun(const ChartResults& results, int age);

// The pillar of the column drawn in the eighth place: small luck in mode 1, luck in mode 2.
inline int LuckColumnOf(const YaYunBlock& block) { return block.Mode == 1 ? yayun::SmallLuck : yayun::Luck; }

}  // namespace qorvel
