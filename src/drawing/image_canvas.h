#pragma once
// A picture held as a Qt image (the main window's pictures): drawn with the
// painter backend, always at 96 dpi.
#include <QImage>

#include "drawing/picture_target.h"

namespace qorvel {

class ImageCanvas final : public PictureTarget {
public:
    ImageCanvas() = default;
    // A white picture of this size.
    ImageCanvas(int width, int height);

    int Width() const override { return Image.width(); }
    int Height() const override { return Image.height(); }

    QImage Image;

protected:
    std::unique_ptr<DrawBackend> OpenBackend() override;
    void ResizeTo(int width, int height) override;
};

}  // namespace qorvel
