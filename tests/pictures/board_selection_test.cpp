// The selection logic of the chart board: which item a click hits, the flags,
// the relation lists of a selected item and the points the marks join.
#include <gtest/gtest.h>

#include <string>

#include "pictures/board_selection.h"

namespace qorvel::board {

namespace {

using Rect = TClickVorn_Data::Rect;

// Pillar numbers: 1 = 甲子, 60 would be 癸亥 (0).
TClickVorn_Data WithPillars(int y, int m, int d, int h) {
    TClickVorn_Data data;
    data.PillarNumbers = {int16_t(y), int16_t(m), int16_t(d), int16_t(h)};
    return data;
}

TEST(BoardRelations, PillarsGiveTheListsOfTheirRelations) {
    struct Case {
        const char* chart;
        std::array<int, 4> pillars;
        std::array<const char*, 8> lists;
    };
    const Case cases[] = {
        // 子午 clash; 子卯午酉 is a four-branch set that consumes the other three.
        {"甲子 丁卯 庚午 癸酉", {1, 4, 7, 10}, {"2*", "", "", "", "1_2_3_*", "", "", ""}},
        // 申子辰 frame marks 水: no half frame 子申 or 子辰.
        {"甲子 壬申 丙寅 壬辰", {1, 9, 3, 29}, {"", "", "", "1_3_*", "", "", "", ""}},
        // 子丑 six combination, 子申 half frame.
        {"甲子 壬申 丙寅 乙丑", {1, 9, 3, 2}, {"", "3*", "", "", "", "", "1*", ""}},
        // 甲己 stem combination, 子丑 six combination, 子未 harm, 亥子丑 meeting.
        {"甲子 己未 乙亥 丁丑", {1, 56, 12, 14}, {"", "3*", "1*", "", "2_3_*", "", "", "1*"}},
        // From 寅: 寅申 clash, 寅巳 harm, 寅巳申 punishment, 寅午 half frame.
        {"丙寅 己巳 壬申 甲午", {3, 6, 9, 31}, {"2*", "", "1*", "", "", "1_2_*", "3*", ""}},
    };
    for (const Case& c : cases) {
        TClickVorn_Data data = WithPillars(c.pillars[0], c.pillars[1], c.pillars[2], c.pillars[3]);
        CollectItemRelations(data, c.pillars[0], 0);
        for (size_t l = 0; l < 8; ++l) EXPECT_EQ(data.RelationLists[l], c.lists[l]) << c.chart << " list " << l;
    }
}

TEST(BoardRelations, LuckAndYearItemsCompareWithTheirOwnPillars) {
    TClickVorn_Data data = WithPillars(3, 3, 3, 3);            // 丙寅 four times
    for (size_t i = 0; i < 10; ++i) data.LuckNumbers[i] = 45;  // 戊申: clashes 寅
    data.LuckNumbers[2] = 7;                                   // 庚午
    for (size_t k = 0; k < 100; ++k) data.YearNumbers[k] = 1;  // 甲子
    // A year of column 2 clashes the luck pillar 庚午 of its column (index 6), nothing else.
    const int year = TClickVorn_Data::kFirstYearItem + 23;
    CollectItemRelations(data, data.YearNumbers[23], year);
    EXPECT_EQ(data.RelationLists[kClashList], "6*");
    EXPECT_EQ(data.RelationTextLength(), 2);
    // A luck pillar compares with the four pillars only: 申 clashes each 寅.
    CollectItemRelations(data, 45, 5);
    EXPECT_EQ(data.RelationLists[kClashList], "0*1*2*3*");
    // Lists are refilled, not appended to: the year again.
    CollectItemRelations(data, 1, year);
    EXPECT_EQ(data.RelationLists[kClashList], "6*");
}

TEST(BoardRelations, BranchGroupsByProductAndSum) {
    // Branch numbers mod 12, 亥 = 0 (counted as 12).
    EXPECT_EQ(BranchGroupCode({0, 4, 8}), 1);     // 亥 卯 未
    EXPECT_EQ(BranchGroupCode({0, 1, 2}), 10);    // 亥 子 丑
    EXPECT_EQ(BranchGroupCode({9, 10, 11}), 14);  // 申 酉 戌
    EXPECT_EQ(BranchGroupCode({2, 8, 11}), 21);   // 丑 未 戌
    EXPECT_EQ(BranchGroupCode({1, 4, 7, 10}), 100);
    EXPECT_EQ(BranchGroupCode({2, 5, 8, 11}), 100);
    EXPECT_EQ(BranchGroupCode({4, 0}), 1);  // 卯亥
    EXPECT_EQ(BranchGroupCode({1, 4}), -1);
    EXPECT_EQ(BranchGroupCode({1, 1, 1}), -1);
}

TEST(BoardSelection, HitTestTakesTheFirstItemWithHalfOpenSides) {
    TClickVorn_Data data;
    data.PillarRects[1] = {10, 10, 20, 30};
    data.LuckRects[0] = {15, 15, 40, 40};  // overlaps pillar 1
    data.YearRects[99] = {100, 200, 140, 220};
    EXPECT_EQ(HitTestBoard(data, 10, 10), 1);
    EXPECT_EQ(HitTestBoard(data, 19, 29), 1);
    EXPECT_EQ(HitTestBoard(data, 20, 20), 4);  // right side of the pillar is outside it
    EXPECT_EQ(HitTestBoard(data, 139, 219), 113);
    EXPECT_EQ(HitTestBoard(data, 140, 210), -1);
    EXPECT_EQ(HitTestBoard(data, 120, 220), -1);
    EXPECT_EQ(HitTestBoard(data, 50, 50), -1);
}

TEST(BoardSelection, ItemRectsAndFlagsByIndex) {
    TClickVorn_Data data;
    data.PillarRects[3] = {1, 2, 3, 4};
    data.LuckRects[9] = {5, 6, 7, 8};
    data.YearRects[0] = {9, 10, 11, 12};
    Rect r{-7, -7, -7, -7};
    for (const int outside : {-1, 114, 1000}) {
        GetBoardItemRect(data, outside, &r);
        EXPECT_EQ(r, (Rect{-7, -7, -7, -7})) << outside;
    }
    GetBoardItemRect(data, 3, &r);
    EXPECT_EQ(r, (Rect{1, 2, 3, 4}));
    GetBoardItemRect(data, 13, &r);
    EXPECT_EQ(r, (Rect{5, 6, 7, 8}));
    GetBoardItemRect(data, 14, &r);
    EXPECT_EQ(r, (Rect{9, 10, 11, 12}));

    data.PillarSelected.fill(1);
    data.LuckSelected.fill(1);
    data.YearSelected.fill(1);
    ClearOtherBoardSelections(data, 20);
    for (int i = 0; i < TClickVorn_Data::kItemCount; ++i) EXPECT_EQ(SelectionFlag(data, i), i == 20 ? 1 : 0) << i;
}

TEST(BoardSelection, ListsReadBackAsItemsAndPoints) {
    using Items = std::vector<std::vector<int>>;
    EXPECT_EQ(RelationItems("2*13*"), (Items{{2}, {13}}));
    EXPECT_EQ(RelationItems("1_2_*0_3_5_*"), (Items{{1, 2}, {0, 3, 5}}));
    EXPECT_EQ(RelationItems("x*"), (Items{{0}}));
    EXPECT_TRUE(RelationItems("").empty());
    // Stem above branch below index 14, stem left of branch for the years;
    // every division truncates.
    const Rect pillar{10, 20, 37, 75};  // 27 wide, 55 high
    EXPECT_EQ(RelationPoint(pillar, 3, true), (Point{23, 33}));
    EXPECT_EQ(RelationPoint(pillar, 13, false), (Point{23, 59}));
    const Rect year{10, 20, 47, 38};  // 37 wide, 18 high
    EXPECT_EQ(RelationPoint(year, 14, true), (Point{19, 29}));
    EXPECT_EQ(RelationPoint(year, 14, false), (Point{37, 29}));
    EXPECT_EQ(SelectionCentre(pillar), (Point{23, 47}));
}

TEST(BoardSelection, SelectedYearAgeAndSmallLuck) {
    TClickVorn_Data data;
    EXPECT_EQ(SelectedYearAge(data, 1, 5), -1);
    data.SelectedIndex = 13;
    EXPECT_EQ(SelectedYearAge(data, 1, 5), -1);
    data.SelectedIndex = 14 + 37;
    data.SelectionOn = 0;  // clicked off: still answers
    EXPECT_EQ(SelectedYearAge(data, 1, 5), 42);
    EXPECT_EQ(SelectedYearAge(data, 6, 5), -1);
    EXPECT_EQ(SmallLuckPillar(59, 1, 3), 2);
    EXPECT_EQ(SmallLuckPillar(2, -1, 5), 57);
}

}  // namespace

}  // namespace qorvel::board
