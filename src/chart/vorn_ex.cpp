/*
 * Builds and tears down the engine. The constructor keeps the text sink and canvas and creates
 * ImagePlus; the destructor empties the sink and releases ImagePlus; SetDisplayMetrics stores
 * board height and font size.
 */
#include "chart/vorn_ex.h"

#include "platform/rich_text_sink.h"

namespace qorvel {

CVornEx::CVornEx(qorvel::RichTextSink* outEdit, qorvel::DiagramCanvas* diagramImage)
    : OutEdit(outEdit), DiagramImage(diagramImage), ImagePlus(CreateImagePlus()) {}

// A null sink is skipped. The sink is emptied before ImagePlus is released.
CVornEx::~CVornEx() {
    WorkText.clear();
    if (OutEdit) OutEdit->Clear();
    ImagePlus.reset();
}

void CVornEx::SetDisplayMetrics(int boardImageHeight, int fontSize) {
    FontSize = fontSize;
    PictureState.BoardHeight = boardImageHeight;
}

}  // namespace qorvel
