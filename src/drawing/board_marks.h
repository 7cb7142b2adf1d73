#pragma once
// The marks of a selected item over the chart board: the small-luck pillar
// beside a selected year, the relation lines with their circles, the legend
// of the eight relations and the box of a selected year.
#include <string>

#include "chartdata/click_vorn_data.h"
#include "drawing/chart_board.h"
#include "drawing/image_plus.h"
#include "drawing/picture_target.h"
#include "pictures/board_model.h"

namespace qorvel {

// What the marks read: the selection, the chart, the picture and the text of
// the selected year's box (empty: no box).
struct SelectionMarkInput {
    const TClickVorn_Data& Click;
    const BoardFacts& Facts;
    const PictureTarget& Target;
    std::string YearText;
};

// The marks for DrawChartBoard; the input must outlive the drawing.
BoardMarks SelectionMarksOf(const SelectionMarkInput& input);

// The small-luck pillar of year k (0..99) beside its rectangle, 9 pt bold.
void DrawSmallLuckMark(MImagePlus& plus, const BoardFacts& facts, int k, const TClickVorn_Data::Rect& rect);

// The lines and circles of the eight lists, from the centre of the selected
// rectangle; circles filled with the background colour.
void DrawRelationLines(MImagePlus& plus, const TClickVorn_Data& click, uint32_t backColour);

// The legend at the top right; its box into *box (left, top, right, bottom).
void DrawRelationLegend(MImagePlus& plus, const TClickVorn_Data& click, const board::Measures& m, int pictureWidth,
                        TClickVorn_Data::Rect* box);

// The box of the selected year from (1, top) to right, one line of text high.
void DrawSelectedYearInfo(MImagePlus& plus, int left, int top, int right, int bottom, int fontSize,
                          const std::string& text, uint32_t backColour);

}  // namespace qorvel
