#pragma once
// The chart board 八字命盘 in styles 0..5: the header, the pillars with their
// ten gods, hidden stems and phases, the luck start, the ten luck pillars, the
// annual grid of a hundred years, the years before the first luck pillar, the
// palaces and the spirit-star lines. Every drawing writes the click
// rectangles of the 114 items.
#include <functional>
#include <string>

#include "chartdata/click_vorn_data.h"
#include "drawing/image_plus.h"
#include "drawing/picture_target.h"
#include "pictures/board_model.h"

namespace qorvel {

// What the selection adds over the board, when an item is selected: the
// small-luck mark beside a selected year of the grid (k 0..99 with its
// rectangle) and, at the end, the relation marks. Either may be empty.
struct BoardMarks {
    std::function<void(MImagePlus&, int k, const TClickVorn_Data::Rect&)> SmallLuckMark;
    std::function<void(MImagePlus&, const board::Measures&)> RelationMarks;
};

struct BoardDrawing {
    const BoardFacts& Facts;
    TClickVorn_Data& Click;
    int Style = 0;
    const BoardMarks* Marks = nullptr;
};

// Sizes the picture for the board: rows of the "国" height of the font at
// fontSize (bold), and the height its panel gets in *panelHeight (may be
// null). The facade must not be drawing on the target: it measures with a
// drawing of its own and resizes after that drawing has ended. False, with
// the not-ready notice on the picture, when the facade is not ready, or when
// the picture refused the new size (message in *error).
bool FitBoardPicture(MImagePlus& plus, PictureTarget& target, const BoardFacts& facts, int fontSize,
                     const std::string& fontName, int* panelHeight, std::string* error);

// Draws the whole board on the target, to which the facade is attached; the
// picture has its size (FitBoardPicture).
void DrawChartBoard(MImagePlus& plus, PictureTarget& target, const BoardDrawing& board);

// The rows of the years before the first luck pillar from y, in the facade's
// current font; the y below them, or 0 when the luck starts before age 2.
int DrawPreLuckRows(MImagePlus& plus, PictureTarget& target, const BoardFacts& facts, int y);

}  // namespace qorvel
