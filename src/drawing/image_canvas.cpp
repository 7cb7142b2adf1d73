#include "drawing/image_canvas.h"

namespace qorvel {

ImageCanvas::ImageCanvas(int width, int height) : Image(width, height, QImage::Format_ARGB32_Premultiplied) {
    Image.fill(Qt::white);
}

}  // namespace qorvel
