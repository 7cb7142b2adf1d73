#pragma once
// The condition block and the label tables of the extended search: the
// relations between a candidate and the reference chart, the branch relations
// inside one chart and the spirit stars a condition may ask for.
#include <array>
#include <cstdint>
#include <string_view>

#include "chartdata/chart_tables.h"

namespace qorvel {

// Relations of a candidate to the reference chart, by code.
inline constexpr int kSearchRelationCount = 11;
inline constexpr std::array<std::string_view, kSearchRelationCount> kSearchRelationLabels{
    "日支相冲",     "日支六合",     "日支相害",     "年支相冲",     "年支六合", "年支相害",
    "日柱天克地冲", "日柱天合地合", "年柱天克地冲", "年柱天合地合", "天乙贵人"};
// One byte per relation: 1 ticked, any other value not ticked.
using RelationFlags = std::array<uint8_t, kSearchRelationCount>;

// A relation among a chart's own branches, marked by the sum and the product
// of the branch numbers (子 1 … 戌 11, 亥 12) of two, three or four branches.
struct BranchRelationRow {
    std::string_view label;
    int branches;
    int sum;
    int product;
};
inline constexpr int kBranchRelationCount = 25;
inline constexpr std::array<BranchRelationRow, kBranchRelationCount> kBranchRelationRows{{
    {"子午冲", 2, 8, 7},          {"丑未冲", 2, 10, 16},         {"寅申冲", 2, 12, 27},
    {"卯酉冲", 2, 14, 40},        {"辰戌冲", 2, 16, 55},         {"巳亥冲", 2, 18, 72},
    {"子丑合", 2, 3, 2},          {"寅亥合", 2, 15, 36},         {"卯戌合", 2, 15, 44},
    {"辰酉合", 2, 15, 50},        {"巳申合", 2, 15, 54},         {"午未合", 2, 15, 56},
    {"申子辰三合水", 3, 15, 45},  {"亥卯未三合木", 3, 24, 384},  {"寅午戌三合火", 3, 21, 231},
    {"巳酉丑三合金", 3, 18, 120}, {"亥子丑三会水", 3, 15, 24},   {"寅卯辰三会木", 3, 12, 60},
    {"巳午未三会火", 3, 21, 336}, {"申酉戌三会金", 3, 30, 990},  {"辰戌丑未四库", 4, 26, 880},
    {"子午卯酉四旺", 4, 22, 280}, {"寅申巳亥四生", 4, 30, 1944}, {"丑戌未三刑", 3, 21, 176},
    {"寅巳申三刑", 3, 18, 162},
}};

// The spirit stars a condition may ask for: the first stars of the star
// numbering, shown by their names.
inline constexpr int kSearchStarCount = 35;
constexpr std::string_view SearchStarLabel(int code) { return kSpiritStarNames[static_cast<size_t>(code)]; }

// The conditions on a candidate chart alone. A group is in use when any of its
// values is set; a candidate matches when at least one group is in use and
// every group in use holds.
struct SearchConditions {
    uint8_t sex = 0;                        // 0 not used, 1 male, 2 female
    std::array<uint8_t, 5> lackElement{};   // 缺水 … 缺金: 1 ticked
    uint8_t dayElement = 0;                 // 0 not used, 1..5 the day stem's element 水..金
    uint8_t allElements = 0;                // 1: 五行齐备
    uint8_t strongest = 0;                  // 0 not used, 1..5 the strongest element 水..金
    uint8_t weakest = 0;                    // 0 not used, 1..5 the weakest element 水..金
    std::array<uint8_t, 10> stemCount{};    // by stem (0 = 癸): least number of pillars, 0 not used
    std::array<uint8_t, 12> branchCount{};  // by branch (0 = 亥): the same
    std::array<uint8_t, kBranchRelationCount> branchRelation{};  // 1 ticked
    std::array<uint8_t, kSearchStarCount> star{};                // 1 ticked
    // Year, month, day, hour: 0 not used; 1..12 the branch k mod 12; 13..22 the
    // stem (k - 12) mod 10; 23..82 the pillar (k - 22) mod 60.
    std::array<uint8_t, 4> fixedPillar{};
    friend bool operator==(const SearchConditions&, const SearchConditions&) = default;
};

// The codes of kBranchRelationRows found among four branches (0 = 亥): every
// pair of pillars against the two-branch rows, every triple against the
// three-branch rows and the four together against the four-branch rows.
std::array<bool, kBranchRelationCount> BranchRelationsOf(const std::array<int, 4>& branches);

}  // namespace qorvel
