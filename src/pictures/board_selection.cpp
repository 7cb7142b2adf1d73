/*
 * Turns clicks on the chart board into item indexes and works out how the selected item's pillar
 * relates to the rest of the chart. Items are numbered through three ranges of TClickVorn_Data:
 * pillars, then luck pillars, then years. GetBoardItemRect, SelectionFlag and ItemNumber each map
 * an index into the matching array. CollectItemRelations writes the eight relation lists as
 * '*'-terminated text, and RelationItems parses them back into index groups for RelationPoint to
 * place the line ends. BranchGroupCode recognises groups of branches from the product and sum of
 * their numbers.
 */
#include "pictures/board_selection.h"

#include <cstdlib>

#include "platform/num_util.h"

namespace qorvel::board {

namespace {

using Rect = TClickVorn_Data::Rect;

// Stem s combines with stem (s + 5) mod 10.
constexpr std::array<int, 10> kStemPartner{5, 6, 7, 8, 9, 0, 1, 2, 3, 4};
// Each pair sums to 3 mod 12, e.g. 0 and 3, or 4 and 11.
constexpr std::array<int, 12> kSixCombinationPartner{3, 2, 1, 0, 11, 10, 9, 8, 7, 6, 5, 4};
// Each pair sums to 9 mod 12, e.g. 0 and 9, or 10 and 11.
constexpr std::array<int, 12> kHarmPartner{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 11, 10};

// Code of the four-branch rows; CollectItemRelations tests for it by value in its triple step.
constexpr int kFourBranchSet = 100;

// Each product and sum of branch numbers (亥 as 12) is met by exactly one group.
struct GroupRow {
    int Size, Product, Sum, Code;
};
// Worked row: 申 子 辰 are 9, 1 and 5, giving product 45 and sum 15, so code 0. Size keeps a pair
// from matching a row of another size that has the same product and sum.
constexpr std::array<GroupRow, 20> kGroups{{
    {4, 280, 22, kFourBranchSet},  // 子 卯 午 酉
    {4, 880, 26, kFourBranchSet},  // 丑 辰 未 戌
    {3, 45, 15, 0},                // 申 子 辰
    {3, 384, 24, 1},               // 亥 卯 未
    {3, 231, 21, 2},               // 寅 午 戌
    {3, 120, 18, 4},               // 巳 酉 丑
    {3, 24, 15, 10},               // 亥 子 丑
    {3, 60, 12, 11},               // 寅 卯 辰
    {3, 336, 21, 12},              // 巳 午 未
    {3, 990, 30, 14},              // 申 酉 戌
    {3, 176, 21, 21},              // 丑 未 戌
    {3, 162, 18, 22},              // 寅 巳 申
    {2, 21, 10, 2},                // 寅午
    {2, 77, 18, 2},                // 午戌
    {2, 9, 10, 0},                 // 子申
    {2, 5, 6, 0},                  // 子辰
    {2, 48, 16, 1},                // 卯亥
    {2, 32, 12, 1},                // 卯未
    {2, 60, 16, 4},                // 巳酉
    {2, 20, 12, 4},                // 丑酉
}};

// Maps a number to 1..12 so that 亥 counts as 12 and never zeroes the product: 24 gives 12, 13
// gives 1.
int Branch12(int number) {
    const int b = FloorMod(number, 12);
    return b == 0 ? 12 : b;
}

struct Entry {
    int Number;  // -1 once consumed
    int Index;
};

// Writes one group: a lone index as "k*", several as "a_b_*". These are the forms RelationItems
// reads back.
void Append(std::string& list, std::initializer_list<int> indexes) {
    if (indexes.size() == 1) {
        list += std::to_string(*indexes.begin()) + "*";
        return;
    }
    for (const int k : indexes) list += std::to_string(k) + "_";
    list += "*";
}

}  // namespace

// Rectangles are half-open, so a point on a shared edge belongs to the right or lower item. Where
// rectangles overlap, the first hit in index order wins.
int HitTestBoard(const TClickVorn_Data& data, int x, int y) {
    for (int i = 0; i < TClickVorn_Data::kItemCount; ++i) {
        Rect r;
        GetBoardItemRect(data, i, &r);
        if (r.Left <= x && x < r.Right && r.Top <= y && y < r.Bottom) return i;
    }
    return -1;
}

void GetBoardItemRect(const TClickVorn_Data& data, int index, Rect* out) {
    if (!out || index < 0 || index >= TClickVorn_Data::kItemCount) return;
    // Below kFirstLuckItem come the pillars, then the luck pillars, then the years; each range is
    // offset back to 0 within its own array.
    if (index < TClickVorn_Data::kFirstLuckItem)
        *out = data.PillarRects[static_cast<size_t>(index)];
    else if (index < TClickVorn_Data::kFirstYearItem)
        *out = data.LuckRects[static_cast<size_t>(index - TClickVorn_Data::kFirstLuckItem)];
    else
        *out = data.YearRects[static_cast<size_t>(index - TClickVorn_Data::kFirstYearItem)];
}

uint8_t& SelectionFlag(TClickVorn_Data& data, int index) {
    // at() throws std::out_of_range past an array's end; a negative index converts to a huge
    // size_t and throws as well.
    if (index < TClickVorn_Data::kFirstLuckItem) return data.PillarSelected.at(static_cast<size_t>(index));
    if (index < TClickVorn_Data::kFirstYearItem)
        return data.LuckSelected.at(static_cast<size_t>(index - TClickVorn_Data::kFirstLuckItem));
    return data.YearSelected.at(static_cast<size_t>(index - TClickVorn_Data::kFirstYearItem));
}

void ClearOtherBoardSelections(TClickVorn_Data& data, int index) {
    for (int i = 0; i < TClickVorn_Data::kItemCount; ++i)
        if (i != index) SelectionFlag(data, i) = 0;
}

int ItemNumber(const TClickVorn_Data& data, int index) {
    if (index < TClickVorn_Data::kFirstLuckItem) return data.PillarNumbers.at(static_cast<size_t>(index));
    if (index < TClickVorn_Data::kFirstYearItem)
        return data.LuckNumbers.at(static_cast<size_t>(index - TClickVorn_Data::kFirstLuckItem));
    return data.YearNumbers.at(static_cast<size_t>(index - TClickVorn_Data::kFirstYearItem));
}

// Example: {3, 7} gives product 21 and sum 10, the 寅午 row, so code 2. Any order of the branches
// gives the same code.
int BranchGroupCode(const std::vector<int>& branches) {
    int product = 1, sum = 0;
    for (const int b : branches) {
        const int beta = Branch12(b);
        product *= beta;
        sum += beta;
    }
    for (const GroupRow& g : kGroups)
        if (g.Size == int(branches.size()) && g.Product == product && g.Sum == sum) return g.Code;
    return -1;
}

void CollectItemRelations(TClickVorn_Data& data, int n, int index) {
    std::vector<Entry> entries;
    entries.reserve(6);
    // Entries start as the four pillars, so a pillar item meets the other three once its own entry
    // is removed below.
    for (int k = 0; k < TClickVorn_Data::kPillarItems; ++k)
        entries.push_back({data.PillarNumbers[static_cast<size_t>(k)], k});
    if (index >= TClickVorn_Data::kFirstLuckItem && index < TClickVorn_Data::kFirstYearItem) {
        entries.push_back({data.LuckNumbers[static_cast<size_t>(index - TClickVorn_Data::kFirstLuckItem)], index});
    } else if (index >= TClickVorn_Data::kFirstYearItem && index < TClickVorn_Data::kItemCount) {
        // Years run ten to a luck column: year offset 23 lies under luck column 2, and that
        // column's pillar joins the comparison.
        const int d = (index - TClickVorn_Data::kFirstYearItem) / 10;
        entries.push_back({data.LuckNumbers[static_cast<size_t>(d)], d + TClickVorn_Data::kFirstLuckItem});
        entries.push_back({data.YearNumbers[static_cast<size_t>(index - TClickVorn_Data::kFirstYearItem)], index});
    }
    // The item's own entry takes part in nothing.
    std::erase_if(entries, [index](const Entry& e) { return e.Index == index; });

    auto& lists = data.RelationLists;
    // s is the item's stem index and b its branch index; every comparison below is against these.
    const int s = FloorMod(n, 10), b = FloorMod(n, 12);

    // Each of the four pair lists tests one entry at a time against the item's branch or stem
    // alone.
    for (const int l : {kClashList, kSixCombinationList, kHarmList, kStemCombinationList})
        lists[static_cast<size_t>(l)].clear();
    for (const Entry& e : entries) {
        const int mb = FloorMod(e.Number, 12);
        // A clash is two branches six apart, e.g. b = 1 and mb = 7.
        if (FloorMod(b - mb + 12, 12) == 6) Append(lists[kClashList], {e.Index});
        if (mb == kSixCombinationPartner[static_cast<size_t>(b)]) Append(lists[kSixCombinationList], {e.Index});
        if (mb == kHarmPartner[static_cast<size_t>(b)]) Append(lists[kHarmList], {e.Index});
        if (FloorMod(e.Number, 10) == kStemPartner[static_cast<size_t>(s)])
            Append(lists[kStemCombinationList], {e.Index});
    }

    const size_t count = entries.size();
    lists[kMeetingList].clear();
    // Four-branch sets pair the item's branch with three entries. Entries used here are marked -1,
    // so no later triple, pair or half frame reuses them.
    for (size_t i1 = 0; i1 < count; ++i1)
        for (size_t i2 = i1 + 1; i2 < count; ++i2)
            for (size_t i3 = i2 + 1; i3 < count; ++i3) {
                Entry &e1 = entries[i1], &e2 = entries[i2], &e3 = entries[i3];
                if (e1.Number < 0 || e2.Number < 0 || e3.Number < 0) continue;
                if (BranchGroupCode({b, e1.Number, e2.Number, e3.Number}) != kFourBranchSet) continue;
                Append(lists[kMeetingList], {e1.Index, e2.Index, e3.Index});
                e1.Number = e2.Number = e3.Number = -1;
            }

    lists[kFrameList].clear();
    lists[kPunishmentList].clear();
    std::array<bool, 5> elementMarked{};
    // Three-branch groups pair the item's branch with two entries. This step does not consume
    // entries, so one entry may appear in several groups.
    for (size_t i1 = 0; i1 < count; ++i1)
        for (size_t i2 = i1 + 1; i2 < count; ++i2) {
            const Entry &e1 = entries[i1], &e2 = entries[i2];
            if (e1.Number < 0 || e2.Number < 0) continue;
            const int code = BranchGroupCode({b, e1.Number, e2.Number});
            if (code < 0) continue;
            // Codes 0..4 are frames and also index elementMarked; 10..14 are meetings; 21 and 22
            // are punishments.
            if (code < 10) {
                Append(lists[kFrameList], {e1.Index, e2.Index});
                elementMarked[static_cast<size_t>(code)] = true;
            } else if (code < 20) {
                Append(lists[kMeetingList], {e1.Index, e2.Index});
            } else {
                Append(lists[kPunishmentList], {e1.Index, e2.Index});
            }
        }

    lists[kHalfFrameList].clear();
    // A half frame is one entry with the item's branch. It is skipped when that element already
    // formed a full frame with the item above.
    for (Entry& e : entries) {
        if (e.Number < 0) continue;
        const int code = BranchGroupCode({b, e.Number});
        if (code < 0 || elementMarked[static_cast<size_t>(code)]) continue;
        Append(lists[kHalfFrameList], {e.Index});
        e.Number = -1;
    }
}

// Example: "1_2_*0*" parses as {1, 2} then {0}. The '_' before '*' ends the inner loop without
// adding an index, while a segment like "*" alone gives an empty item.
std::vector<std::vector<int>> RelationItems(const std::string& list) {
    std::vector<std::vector<int>> items;
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find('*', start);
        if (end == std::string::npos) end = list.size();
        std::vector<int> indexes;
        size_t p = start;
        while (p < end) {
            size_t q = list.find('_', p);
            if (q == std::string::npos || q > end) q = end;
            indexes.push_back(std::atoi(list.substr(p, q - p).c_str()));
            p = q + 1;
        }
        items.push_back(std::move(indexes));
        start = end + 1;
    }
    return items;
}

// Integer steps: with h = 10 the branch point lands at Top + 3 * 2 = Top + 6, not Top + 7, because
// h / 4 is taken first.
Point RelationPoint(const Rect& r, int index, bool stem) {
    const int w = r.Right - r.Left, h = r.Bottom - r.Top;
    if (index < TClickVorn_Data::kFirstYearItem)
        return stem ? Point{r.Left + w / 2, r.Top + h / 4} : Point{r.Left + w / 2, r.Top + 3 * (h / 4)};
    return stem ? Point{r.Left + w / 4, r.Top + h / 2} : Point{r.Left + 3 * (w / 4), r.Top + h / 2};
}

Point SelectionCentre(const Rect& r) { return {r.Left + (r.Right - r.Left) / 2, r.Top + (r.Bottom - r.Top) / 2}; }

// Example: hour pillar 5, direction -1, age 7 gives 598 mod 60 = 58.
int SmallLuckPillar(int hourPillar, int direction, int age) { return FloorMod(hourPillar + direction * age + 600, 60); }

int SelectedYearAge(const TClickVorn_Data& data, int style, int luckStartAge) {
    if (style == 6 || data.SelectedIndex < TClickVorn_Data::kFirstYearItem) return -1;
    // Example: with the first year item at 14, SelectedIndex 20 and luck start age 3 give 20 - 14
    // + 3 = 9.
    return data.SelectedIndex - TClickVorn_Data::kFirstYearItem + luckStartAge;
}

}  // namespace qorvel::board
