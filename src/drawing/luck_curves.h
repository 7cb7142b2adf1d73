#pragma once
// The upper picture of the fortune-curve window: the lifetime luck curves of
// a chart (大运, 流年, 小运 and 实际运势) over a hundred years from the luck start,
// with the years before it, and the hover text over that picture.
#include <string>

#include "drawing/image_plus.h"
#include "drawing/picture_target.h"
#include "pictures/luck_curve_hover.h"

namespace qorvel {

// Draws the curves on the target, to which the facade is attached. The
// picture's fonts are 宋体 at fontSize + 1; the scale's numbers stand clear of
// the age dots on the box's left edge.
void DrawLuckCurves(MImagePlus& plus, PictureTarget& target, const LuckCurveFacts& facts, int fontSize);

// The size the picture needs at that font: 3000 × 400 while the age dots of
// neighbouring years stand apart there, else as wide as keeps them apart (a
// large font, or a late luck start that shows many years before it).
struct LuckCurveSize {
    int Width = 0, Height = 0;
};
LuckCurveSize LuckCurvePictureSize(const LuckCurveFacts& facts, int fontSize);

// The hover text at (x, y) of a luck-curve picture: over the box the curves
// were last drawn in on the target (at their font), or, before a drawing, the
// box measured with the picture canvas's 宋体 9.
std::string LuckCurveHover(const PictureTarget& target, const LuckCurveFacts& facts, int x, int y);

}  // namespace qorvel
