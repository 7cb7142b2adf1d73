#include "drawing/image_canvas.h"

#include "drawing/painter_backend.h"
#include "drawing/text_metrics.h"

namespace qorvel {

ImageCanvas::ImageCanvas(int width, int height) { ResizeTo(width, height); }

std::unique_ptr<DrawBackend> ImageCanvas::OpenBackend() { return std::make_unique<PainterBackend>(Image); }

void ImageCanvas::ResizeTo(int width, int height) {
    Image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    if (Image.isNull()) return;
    Image.setDotsPerMeterX(TextMetrics::kDotsPerMetre);
    Image.setDotsPerMeterY(TextMetrics::kDotsPerMetre);
    Image.fill(Qt::white);
}

}  // namespace qorvel
