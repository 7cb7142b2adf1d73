#pragma once
// The old-paper picture stretched under the chart board in style 0 (and under
// the palace pictures) when the old background is chosen.
#include <QImage>

namespace qorvel {

// The compiled-in picture; loaded once.
const QImage& OldPaperPicture();

}  // namespace qorvel
