#pragma once
// A picture the drawing code paints: the engine's opaque DiagramCanvas made
// concrete. A drawing opens it (PictureDrawing); the facade and the canvas
// that draw on it at the same time share that one drawing, which ends, and
// asks whoever shows the picture to repaint, when its last user goes.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "chart/drawing_port.h"
#include "drawing/draw_backend.h"

namespace qorvel {

class PictureTarget : public DiagramCanvas {
public:
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // A new, white picture of this size; refused while a drawing is open.
    bool Resize(int width, int height, std::string* error);
    bool DrawingOpen() const { return !open_.expired(); }

    // Called when a drawing of the picture has ended (a panel repaints).
    std::function<void()> Changed;
    // The face a canvas on this picture starts with; a drawing that names its
    // own face keeps it.
    std::string FontName = "宋体";

    // The box a picture plots its data in, as its last drawing placed it, so
    // that the text under the mouse reads the same places; empty before a
    // drawing that plots data, and after a resize.
    struct Box {
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    std::optional<Box> PlotBox;

protected:
    virtual std::unique_ptr<DrawBackend> OpenBackend() = 0;
    virtual void ResizeTo(int width, int height) = 0;

private:
    friend class PictureDrawing;
    std::weak_ptr<DrawBackend> open_;
};

// One drawing on a picture: opens it, or joins the drawing already open.
class PictureDrawing {
public:
    explicit PictureDrawing(PictureTarget& target);
    PictureDrawing(PictureDrawing&&) noexcept = default;
    PictureDrawing& operator=(PictureDrawing&&) noexcept = default;

    DrawBackend& Backend() { return *backend_; }
    PictureTarget& Target() const { return *target_; }

private:
    PictureTarget* target_;
    std::shared_ptr<DrawBackend> backend_;
};

}  // namespace qorvel
