#pragma once
// The recording backend, the test tool of every picture: a picture that
// records the primitives drawn on it, with their real coordinates, pen, brush,
// font and text, and measures text by TextMetrics with fixed advances (a CJK
// character one em, any other half an em), so that a test can work out the
// expected places from a picture's own formulas.
#include <string>
#include <vector>

#include "drawing/picture_target.h"

namespace qorvel {

struct RecordedCall {
    std::string Op;              // the primitive: "DrawLine", "FillPie", "DrawText", ...
    std::vector<double> Coords;  // its numbers in the order of the primitive's arguments
    std::string Text;            // DrawText: the text
    DrawPen Pen;                 // the Draw… shapes
    DrawBrush Brush;             // the Fill… shapes
    DrawFont Font;               // DrawText
    Rgb TextColour;              // DrawText
    bool Antialiased = false;    // shapes antialiased (text: text antialiased)

    // One line: the primitive, its numbers (at most three decimals), then its
    // pen, brush or font and colour, and the antialiasing.
    std::string Line() const;
};

class RecordingTarget final : public PictureTarget {
public:
    RecordingTarget(int width, int height) : width_(width), height_(height) {}

    int Width() const override { return width_; }
    int Height() const override { return height_; }

    // Every primitive drawn so far, each drawing framed by "Begin WxH" and "End".
    std::vector<RecordedCall> Calls;
    // The calls of one primitive.
    std::vector<RecordedCall> CallsOf(const std::string& op) const;
    // The lines of all calls.
    std::vector<std::string> Lines() const;

    // The advance of a non-CJK character, in ems.
    static constexpr double kNarrowAdvance = 0.5;

protected:
    std::unique_ptr<DrawBackend> OpenBackend() override;
    void ResizeTo(int width, int height) override {
        width_ = width;
        height_ = height;
    }

private:
    int width_, height_;
};

}  // namespace qorvel
