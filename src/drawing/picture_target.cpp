#include "drawing/picture_target.h"

namespace qorvel {

bool PictureTarget::Resize(int width, int height, std::string* error) {
    if (DrawingOpen()) {
        if (error) *error = "a drawing is open on the picture";
        return false;
    }
    if (width < 0 || height < 0) {
        if (error) *error = "negative picture size";
        return false;
    }
    PlotBox.reset();
    ResizeTo(width, height);
    return true;
}

PictureDrawing::PictureDrawing(PictureTarget& target) : target_(&target), backend_(target.open_.lock()) {
    if (backend_) return;
    // The drawing ends with its last user: the backend goes first (the
    // painter ends), then the picture's watcher hears of it.
    PictureTarget* t = &target;
    backend_ = std::shared_ptr<DrawBackend>(target.OpenBackend().release(), [t](DrawBackend* b) {
        delete b;
        if (t->Changed) t->Changed();
    });
    target.open_ = backend_;
}

}  // namespace qorvel
