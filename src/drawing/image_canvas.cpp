/*
 * Holds the picture as a white premultiplied ARGB QImage at TextMetrics' resolution; a deferred
 * canvas keeps only its size until OpenBackend or Materialize builds the image.
 */
#include "drawing/image_canvas.h"

#include "drawing/painter_backend.h"
#include "drawing/text_metrics.h"

namespace qorvel {

ImageCanvas::ImageCanvas(int width, int height) { ResizeTo(width, height); }

ImageCanvas::ImageCanvas(int width, int height, DeferredTag) : deferred_(true), width_(width), height_(height) {}

void ImageCanvas::Materialize() {
    if (deferred_) ResizeTo(width_, height_);
}

std::unique_ptr<DrawBackend> ImageCanvas::OpenBackend() {
    Materialize();
    return std::make_unique<PainterBackend>(Image);
}

void ImageCanvas::ResizeTo(int width, int height) {
    deferred_ = false;
    Image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
    // A null image, as from a zero or failing size, stays null and unscaled, with deferred_
    // already off.
    if (Image.isNull()) return;
    Image.setDotsPerMeterX(TextMetrics::kDotsPerMetre);
    Image.setDotsPerMeterY(TextMetrics::kDotsPerMetre);
    Image.fill(Qt::white);
}

}  // namespace qorvel
