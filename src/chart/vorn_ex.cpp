#include "chart/vorn_ex.h"

#include "platform/rich_text_sink.h"

namespace qorvel {

namespace {
ImagePlusHooks gImagePlusHooks;
}

void SetImagePlusHooks(ImagePlusHooks hooks) { gImagePlusHooks = hooks; }

CVornEx::CVornEx(qorvel::RichTextSink* outEdit, qorvel::DiagramCanvas* diagramImage)
    : OutEdit(outEdit), DiagramImage(diagramImage) {
    if (gImagePlusHooks.create) ImagePlus = gImagePlusHooks.create();
}

CVornEx::~CVornEx() {
    WorkText.clear();
    if (OutEdit) OutEdit->Clear();
    if (ImagePlus && gImagePlusHooks.destroy) gImagePlusHooks.destroy(ImagePlus);
    ImagePlus = nullptr;
}

void CVornEx::SetDisplayMetrics(int boardImageHeight, int fontSize) {
    FontSize = fontSize;
    PictureState.BoardHeight = boardImageHeight;
}

}  // namespace qorvel
