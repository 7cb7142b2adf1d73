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
    // The same, made only when first needed: when drawn on, resized or
    // asked for by Materialize. Until then Image is null and the size is the
    // one given.
    enum DeferredTag { kDeferred };
    ImageCanvas(int width, int height, DeferredTag);

    int Width() const override { return deferred_ ? width_ : Image.width(); }
    int Height() const override { return deferred_ ? height_ : Image.height(); }
    // Makes the deferred white picture now (nothing when it exists).
    void Materialize();

    QImage Image;

protected:
    std::unique_ptr<DrawBackend> OpenBackend() override;
    void ResizeTo(int width, int height) override;

private:
    bool deferred_ = false;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace qorvel
