#pragma once
// The minimal board 极简盘式 (board style 6): the pillars in large characters
// with their ten gods, the luck pillars with their ages and years, the annual
// grid and the years before the first luck pillar, all in black on a plain
// background. It writes no click rectangles.
#include "drawing/image_plus.h"
#include "drawing/picture_target.h"
#include "pictures/board_model.h"

namespace qorvel {

// Draws on the target, to which the facade is attached; the picture has the
// full board's size (FitBoardPicture).
void DrawMinimalBoard(MImagePlus& plus, PictureTarget& target, const BoardFacts& facts);

}  // namespace qorvel
