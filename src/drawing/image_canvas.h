#pragma once
// The engine's diagram picture as a Qt image.
#include <QImage>

#include "chart/drawing_port.h"

namespace qorvel {

class ImageCanvas final : public DiagramCanvas {
public:
    ImageCanvas() = default;
    ImageCanvas(int width, int height);

    QImage Image;
};

}  // namespace qorvel
