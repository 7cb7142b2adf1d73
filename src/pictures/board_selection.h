#pragma once
// The selection on the chart board without Qt: which item a click hits, the
// selection flags, and the relations of the selected item with the chart (the
// eight relation lists of TClickVorn_Data), read back by the marks.
#include <array>
#include <string>
#include <vector>

#include "chartdata/click_vorn_data.h"

namespace qorvel::board {

// The relation lists, by their place in TClickVorn_Data::RelationLists.
enum RelationList : int {
    kClashList = 0,        // 六冲, "%d*"
    kSixCombinationList,   // 六合, "%d*"
    kHarmList,             // 六害, "%d*"
    kFrameList,            // 三合, "%d_%d_*"
    kMeetingList,          // 三会 and the four-branch sets, "%d_%d_*" or "%d_%d_%d_*"
    kPunishmentList,       // 三刑, "%d_%d_*"
    kHalfFrameList,        // 半合, "%d*"
    kStemCombinationList,  // 五合, "%d*"
};

// The lists in drawing order, and the colour (RGB hex) and name of each list.
inline constexpr std::array<int, 8> kRelationDrawOrder{7, 0, 1, 2, 3, 4, 6, 5};
inline constexpr std::array<uint32_t, 8> kRelationColours{0xFF0000, 0x00A000, 0x800000, 0xFFC000,
                                                          0x92009F, 0x000000, 0xDD00DD, 0x00A000};
// The legend's names, in the legend's order, and the list each one stands for.
inline constexpr std::array<const char*, 8> kLegendNames{"五合", "六冲", "六合", "六害",
                                                         "三合", "三会", "半合", "三刑"};
inline constexpr std::array<int, 8> kLegendLists{7, 0, 1, 2, 3, 4, 6, 5};

// The item whose rectangle holds (x, y), left <= x < right and top <= y <
// bottom, visiting the pillars, the luck pillars and the years in index
// order; -1 for none.
int HitTestBoard(const TClickVorn_Data& data, int x, int y);

// The rectangle of item index into *out; out untouched outside 0..113.
void GetBoardItemRect(const TClickVorn_Data& data, int index, TClickVorn_Data::Rect* out);

// The selection flag of an item (0..113).
uint8_t& SelectionFlag(TClickVorn_Data& data, int index);

// Clears every selection flag but that of index.
void ClearOtherBoardSelections(TClickVorn_Data& data, int index);

// The pillar number of item index (0..113), 0 = 癸亥.
int ItemNumber(const TClickVorn_Data& data, int index);

// The code of a group of branches (numbers mod 12, 0 = 亥) by the product and
// the sum of their numbers with 亥 as 12: 0, 1, 2, 4 the frames of 水 木 火
// 金 (three branches, or two for a half frame), 10..14 the seasonal
// meetings, 21 and 22 the punishments, 100 the four-branch sets; -1 none.
int BranchGroupCode(const std::vector<int>& branches);

// Fills the eight lists for item index of pillar number n (see
// TClickVorn_Data::RelationLists): a pillar against the other pillars, a luck
// pillar against the four pillars, a year against the four pillars and the
// luck pillar of its column.
void CollectItemRelations(TClickVorn_Data& data, int n, int index);

// The item indexes of one list, item by item ("%d*", "%d_%d_*", ...); an
// unreadable index reads as 0.
std::vector<std::vector<int>> RelationItems(const std::string& list);

// The point a line of a relation ends at: the stem point (list 7) or the
// branch point of an item's rectangle, stem above branch for the pillars and
// luck pillars, stem left of branch for the years.
struct Point {
    int X = 0, Y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};
Point RelationPoint(const TClickVorn_Data::Rect& r, int index, bool stem);
// The centre of the selected rectangle.
Point SelectionCentre(const TClickVorn_Data::Rect& r);

// The small-luck pillar of age a: (hour pillar + direction * a + 600) mod 60.
int SmallLuckPillar(int hourPillar, int direction, int age);

// The age of the selected year: -1 in style 6 or for an index below 14,
// else index - 14 + the luck start age.
int SelectedYearAge(const TClickVorn_Data& data, int style, int luckStartAge);

}  // namespace qorvel::board
