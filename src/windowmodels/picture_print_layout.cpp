/*
 * Computes a chart picture's printed rectangle from the page and image sizes alone.
 */
#include "windowmodels/picture_print_layout.h"

#include <algorithm>

namespace qorvel {

PicturePrintRect PicturePrintPlacement(int pageWidth, int pageHeight, int imageWidth, int imageHeight, bool tallChart) {
    PicturePrintRect rect;
    if (imageWidth <= 0 || pageWidth <= 0) return rect;
    double ratio = static_cast<double>(imageHeight) / imageWidth;
    // Page 1000×1400 with a tall 800×1200 image: the ratio 1.5 is capped to 1.35, giving width
    // 960, height 1296, left 20 and top 35.
    if (tallChart) ratio = std::min(ratio, 1.35);
    const double width = pageWidth * 0.96;
    rect.width = static_cast<int>(width);
    rect.height = static_cast<int>(width * ratio);
    rect.left = static_cast<int>(pageWidth * 0.02);
    rect.top = pageHeight / (tallChart ? 40 : 10);
    return rect;
}

}  // namespace qorvel
