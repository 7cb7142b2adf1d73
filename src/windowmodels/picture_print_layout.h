#pragma once
// Where a chart picture goes on a printed page.

namespace qorvel {

struct PicturePrintRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The picture across 96 % of the page width from 2 % in, at its own ratio of
// height to width; a board or flow chart (tallChart) at a ratio of at most
// 1.35 and a top of page height / 40, the other pictures at page height / 10.
// Sizes in printer units; a picture without width gives an empty rectangle.
PicturePrintRect PicturePrintPlacement(int pageWidth, int pageHeight, int imageWidth, int imageHeight, bool tallChart);

}  // namespace qorvel
