#pragma once
// The flow chart 流年盘 on the aliased canvas: the natal chart on the left,
// the pillars of the flow moment on the right, the dotted divider between
// them and, below both, the six-row period grid whose row rectangles the
// flow model hit-tests.
#include "drawing/picture_canvas.h"
#include "drawing/picture_target.h"
#include "pictures/flow_chart_texts.h"
#include "pictures/luck_flow_model.h"

namespace qorvel {

// Sizes the picture to 43 "国" heights at the facts' font size (its width
// kept), clears it white and draws the whole chart; the grid stores its row
// rectangles in flow.FlowRows.
void DrawFlowChart(PictureTarget& target, const FlowChartFacts& facts, LuckFlowModel& flow);

// The six grid rows from top at size fontSize + 1.
void DrawFlowGrid(PictureCanvas& canvas, int top, int fontSize, LuckFlowModel& flow);

// The two lines of a cell centred in the rectangle (right and bottom excluded).
void DrawFlowCell(PictureCanvas& canvas, const FlowRect& cell, const FlowCell& data);

// A filled blue triangle pointing left or right; the pen is black and the
// brush white afterwards.
void DrawFlowArrow(PictureCanvas& canvas, const FlowRect& cell, bool right);

}  // namespace qorvel
