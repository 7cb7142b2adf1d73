#pragma once
#include <array>
#include <cstdint>

namespace qorvel {

// The computed chart of a cast. The whole block is copied out as one unit (for
// scripts, the extended search and the palace-passing luck window) and cleared
// to zero by a fresh cast: value-initialise it with ChartResults{}.

// One pillar's stem.
struct StemRecord {
    int16_t TenGod = 0;       // ten god against the day stem; -1 for the day pillar
    int16_t Group = 0;        // its group; -1 for the day pillar
    uint8_t Phase = 0;        // growth phase at the pillar's own branch
    uint8_t Season = 0;       // season state of the stem's element
    int16_t Combination = 0;  // five-combination code with another stem, -1 none
    uint8_t FavourClass = 0;  // 0 useful/favourable group, 1 unfavourable/enemy group, 2 otherwise
    uint8_t Element = 0;      // element of the stem

    friend bool operator==(const StemRecord&, const StemRecord&) = default;
};

// Places of BranchRecord::Relations.
namespace BranchRelation {
enum : int {
    Clash = 0,
    Punishment = 1,
    Harm = 2,
    SixCombination = 3,
    ThreeHarmony = 4,
    HalfCombination = 5,
    Directional = 6,
    ThreePunishment = 7,
    Count = 8,
};
}

// One pillar's branch.
struct BranchRecord {
    int16_t TenGod = 0;                                      // ten god of the main-qi stem against the day stem
    int16_t Group = 0;                                       // its group
    std::array<int16_t, 3> HiddenTenGods{};                  // hidden stems in their fixed order, -1 for absent places
    std::array<int16_t, 3> HiddenGroups{};                   // their groups, -1 for absent places
    uint8_t Season = 0;                                      // season state of the branch's element
    uint8_t FavourClass = 0;                                 // as for stems, from the main-qi group
    uint8_t IsVoid = 0;                                      // 1 when the branch is one of VoidBranches
    std::array<int16_t, BranchRelation::Count> Relations{};  // relation codes, -1 none
    // Set only by the luck-year facts; the chart's own four branches keep 0.
    uint8_t HasCombination = 0;
    uint8_t HasPunishment = 0;
    uint8_t Element = 0;  // element of the branch

    friend bool operator==(const BranchRecord&, const BranchRecord&) = default;
};

// Working values of the two element reports.
struct ElementReportValues {
    std::array<float, 5> ElementQuantities{};  // per element
    float QuantityTotal = 0;
    float Helping = 0;
    float Draining = 0;
    float QuantityAverage = 0;
    std::array<float, 5> BalanceValues{};  // per element
    float BalanceTotal = 0;
    float SameSide = 0;
    float OtherSide = 0;
    float BalanceAverage = 0;
    float YinYangValue = 0;
    int16_t YinYangIndex = 0;

    friend bool operator==(const ElementReportValues&, const ElementReportValues&) = default;
};

inline constexpr int kSpiritStarCount = 51;

struct ChartResults {
    std::array<int16_t, 4> Pillars{};                // year, month, day, hour
    std::array<uint8_t, 4> NayinElements{};          // nayin element of each pillar
    std::array<uint8_t, 10> PolarityCounts{};        // stems and branches by element-polarity index
    std::array<uint8_t, 10> PolarityCountsHidden{};  // stems and all hidden stems by polarity index
    std::array<uint8_t, 5> ElementCounts{};          // PolarityCounts summed by element
    std::array<uint8_t, 5> ElementCountsHidden{};    // PolarityCountsHidden summed by element
    std::array<uint8_t, 10> TenGodCounts{};          // year, month, hour stems and the main-qi stems
    std::array<uint8_t, 10> TenGodCountsHidden{};    // year, month, hour stems and all hidden stems
    std::array<uint8_t, 5> GroupCounts{};            // TenGodCounts by group
    std::array<uint8_t, 5> GroupCountsHidden{};      // TenGodCountsHidden by group
    std::array<uint8_t, 10> StemTenGodCounts{};      // year, month and hour stems
    std::array<uint8_t, 5> StemGroupCounts{};        // their groups
    std::array<uint8_t, 10> MainQiTenGodCounts{};    // main-qi stems of the four branches
    std::array<uint8_t, 10> HiddenTenGodCounts{};    // all hidden stems of the four branches
    std::array<uint8_t, 5> MainQiGroupCounts{};      // groups of the main-qi stems
    std::array<uint8_t, 5> HiddenGroupCounts{};      // groups of all hidden stems
    int16_t DayMasterTotal = 0;                      // season + 比劫 + 印 - 食伤 - 财 - 官杀 scores
    std::array<int16_t, 10> PolarityScores{};        // force score per element-polarity index
    std::array<int16_t, 10> TenGodScores{};          // force score per ten god
    std::array<int16_t, 5> ElementScores{};          // per element
    std::array<int16_t, 5> GroupScores{};            // per ten-god group
    std::array<int16_t, 5> ElementGrades{};
    std::array<int16_t, 5> GroupGrades{};
    std::array<int16_t, 10> PolarityGrades{};
    std::array<int16_t, 10> TenGodGrades{};
    std::array<uint8_t, 5> ElementRanking{};    // element codes, weakest first
    std::array<uint8_t, 5> GroupRanking{};      // groups, weakest first
    std::array<uint8_t, 10> PolarityRanking{};  // polarity indexes, weakest first
    std::array<uint8_t, 10> TenGodRanking{};    // ten gods, weakest first
    int16_t YinTotal = 0;                       // polarity scores of the even (yin) indexes
    int16_t YangTotal = 0;                      // polarity scores of the odd (yang) indexes
    int16_t SeasonScore = 0;                    // seasonal support of the day master
    uint8_t StrengthLevel = 0;                  // 0 weakest .. 6 strongest
    uint8_t StrengthClass = 0;                  // 从旺 太弱 偏弱 平和 偏旺 太旺 从弱
    std::array<int16_t, 4> MonthPatternList{};  // pattern candidates, ended by -1
    int16_t SpecialPattern = 0;                 // special pattern found, -1 none
    uint8_t StarSign = 0;                       // zodiac sign index of the birth
    uint8_t LifePalace = 0;                     // pillar number of 命宫
    uint8_t FetalOrigin = 0;                    // pillar number of 胎元
    uint8_t BodyPalace = 0;                     // pillar number of 身宫
    uint8_t StartAge = 0;                       // luck start age (nominal years)
    int16_t PillarYear = 0;                     // copy of BirthPillarYear
    std::array<int16_t, 3> ChangeDate{};        // year, month, day of the luck change
    int16_t Direction = 0;                      // +1 forward, -1 backward luck
    std::array<uint8_t, 5> RoleElements{};      // useful, favourable, unfavourable, enemy, idle
    std::array<uint8_t, 5> RoleGroups{};        // ten-god groups of the same roles
    std::array<std::array<uint8_t, kSpiritStarCount>, 4> StarFlags{};  // per pillar, per spirit star
    std::array<StemRecord, 4> Stems{};
    std::array<BranchRecord, 4> Branches{};
    ElementReportValues ReportValues{};        // working values of the element reports
    std::array<uint8_t, 5> RelationCounts{};   // punishments, clashes, harms, combinations, directional
    std::array<uint8_t, 4> StemOf{};           // stem number (mod 10) of each pillar
    std::array<uint8_t, 4> BranchOf{};         // branch number (mod 12) of each pillar
    std::array<uint8_t, 2> VoidBranches{};     // the day pillar's two void branches
    std::array<uint8_t, 5> TombGroupCounts{};  // groups of the hidden stems of 辰 戌 丑 未
    int16_t BoneWeight = 0;                    // bone weight of the chart

    friend bool operator==(const ChartResults&, const ChartResults&) = default;
};

// Pillar places in Pillars, Stems, Branches...
namespace PillarPos {
enum : int { Year = 0, Month = 1, Day = 2, Hour = 3 };
}

// Role places in RoleElements and RoleGroups.
namespace RolePos {
enum : int { Useful = 0, Favourable = 1, Unfavourable = 2, Enemy = 3, Idle = 4 };
}

}  // namespace qorvel
