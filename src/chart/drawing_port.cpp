/*
 * Keeps one process-wide set of drawing hooks and sends the engine's facade calls through it.
 * SetImagePlusHooks replaces the whole set at once. Each wrapper here checks its hook before
 * calling it, so a missing hook makes the call do nothing, return false or yield a null facade.
 */
#include "chart/drawing_port.h"

namespace qorvel {

namespace {
ImagePlusHooks gImagePlusHooks;
}

void SetImagePlusHooks(ImagePlusHooks hooks) { gImagePlusHooks = hooks; }

const ImagePlusHooks& InstalledImagePlusHooks() { return gImagePlusHooks; }

ImagePlusPtr CreateImagePlus() {
    const ImagePlusHooks& h = gImagePlusHooks;
    // Without a create hook the pointer is null but still carries the destroy hook; unique_ptr
    // does not call its deleter on a null pointer.
    if (!h.create) return ImagePlusPtr(nullptr, ImagePlusDeleter{h.destroy});
    return ImagePlusPtr(h.create(), ImagePlusDeleter{h.destroy});
}

bool ImagePlusIsReady(const MImagePlus& plus) { return gImagePlusHooks.isReady && gImagePlusHooks.isReady(plus); }

void SetTextRenderingHint(MImagePlus& plus, int hint) {
    if (gImagePlusHooks.setTextRenderingHint) gImagePlusHooks.setTextRenderingHint(plus, hint);
}

void WriteNotReadyNotice(DiagramCanvas& canvas) {
    if (gImagePlusHooks.writeNotReadyNotice) gImagePlusHooks.writeNotReadyNotice(canvas);
}

ImagePlusAttachment::ImagePlusAttachment(MImagePlus& plus, DiagramCanvas& canvas) : plus_(plus) {
    // Attaches only when both hooks exist, so a drawing is never opened without a way to end it;
    // otherwise detach_ stays null and the destructor does nothing.
    if (gImagePlusHooks.attach && gImagePlusHooks.detach) {
        gImagePlusHooks.attach(plus_, canvas);
        // The detach hook is kept here, so a later SetImagePlusHooks does not change which hook
        // ends this drawing.
        detach_ = gImagePlusHooks.detach;
    }
}

ImagePlusAttachment::~ImagePlusAttachment() {
    if (detach_) detach_(plus_);
}

}  // namespace qorvel
