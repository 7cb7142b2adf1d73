// The engine's side of a click on the chart board: the selection, the
// relations of the selected item and the age of a selected year.
#include "chart/vorn_ex.h"
#include "pictures/board_selection.h"

namespace qorvel {

// Ignored on the minimal board and for clicks that hit no item. The hit item's flag is toggled,
// and switching it on clears every other selection. Index and rectangle are recorded even when
// switched off. Relations are then collected and the board is redrawn in its current style.
void CVornEx::ClickChartBoard(int x, int y) {
    if (PictureState.BoardStyle == static_cast<int16_t>(ChartBoardStyle::Minimal)) return;
    const int i = HitTestBoard(x, y);
    if (i < 0) return;
    uint8_t& flag = board::SelectionFlag(ClickData, i);
    flag = flag ? 0 : 1;
    if (flag) ClearOtherBoardSelections(i);
    ClickData.SelectionOn = flag;
    ClickData.SelectedIndex = i;
    GetBoardItemRect(i, ClickData.SelectedRect);
    CollectItemRelations(board::ItemNumber(ClickData, i), i);
    DrawChartBoard(PictureState.BoardImage, PictureState.BoardStyle);
}

int CVornEx::HitTestBoard(int x, int y) const { return board::HitTestBoard(ClickData, x, y); }

void CVornEx::GetBoardItemRect(int index, TClickVorn_Data::Rect& out) const {
    board::GetBoardItemRect(ClickData, index, &out);
}

void CVornEx::ClearOtherBoardSelections(int index) { board::ClearOtherBoardSelections(ClickData, index); }

void CVornEx::CollectItemRelations(int number, int index) { board::CollectItemRelations(ClickData, number, index); }

int CVornEx::SelectedYearAge() const {
    return board::SelectedYearAge(ClickData, PictureState.BoardStyle, Results.StartAge);
}

// Empty when the age is below 1, reaches StartAge plus kYearItems, or exceeds
// LuckYearTable::kAges. The last bound keeps age minus 1 inside CombinedScores; for example, age 1
// reads index 0. The score is truncated to an int.
std::string CVornEx::SelectedYearInfoText() const {
    const int age = SelectedYearAge();
    if (age < 1 || age >= Results.StartAge + TClickVorn_Data::kYearItems || age > LuckYearTable::kAges) return {};
    StrengthShares natal;
    NatalElementShares(natal);
    return YearStrengthChangeText(age, natal, false) +
           "，运势:" + std::to_string(int(LuckTable.CombinedScores[static_cast<size_t>(age - 1)])) + "分";
}

}  // namespace qorvel
