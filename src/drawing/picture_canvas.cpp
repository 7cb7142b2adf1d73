/*
 * Turns the canvas's Pen, Brush and Font settings into the backend's DrawPen, DrawBrush and
 * DrawFont on each call. Everything is drawn through the PictureDrawing the canvas opened or
 * joined. Each drawing call first turns antialiasing off for both shapes and text. Integer right
 * and bottom edges become widths of right − left.
 */
#include "drawing/picture_canvas.h"

#include <algorithm>
#include <cmath>

#include "drawing/text_metrics.h"

namespace qorvel {

struct PictureCanvas::Tools {
    // The pen width is at least 1, a dotted pen draws 1 pixel on and 2 off, and the brush is
    // always the solid kind.
    static DrawPen PenOf(const CanvasPen& pen) {
        DrawPen tool{pen.Color, double(std::max(1, pen.Width)), {}};
        if (pen.Style == PenStyle::Dot) tool.Dashes = {1, 2};
        return tool;
    }
    static DrawBrush BrushOf(const CanvasBrush& brush) { return DrawBrush{DrawBrush::Kind::Solid, brush.Color}; }
    static DrawFont FontOf(const CanvasFont& font) {
        return DrawFont{font.Name, TextMetrics::CanvasEm(font.Size), font.Bold};
    }
};

// The font face starts from the target's FontName.
PictureCanvas::PictureCanvas(PictureTarget& target) : drawing_(target) { Font.Name = target.FontName; }

void PictureCanvas::Aliased() { drawing_.Backend().SetHints(false, false); }

void PictureCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void PictureCanvas::LineTo(int x, int y) {
    // A line of zero length draws nothing but still moves the pen position.
    if ((x != penX_ || y != penY_) && HasPen()) {
        // Aliased with flat caps, the painter leaves the end pixel out.
        Aliased();
        drawing_.Backend().DrawLine(QPointF(penX_, penY_), QPointF(x, y), Tools::PenOf(Pen));
    }
    MoveTo(x, y);
}

void PictureCanvas::Rectangle(int left, int top, int right, int bottom) {
    // A rectangle that is empty or inverted draws nothing.
    if (right <= left || bottom <= top) return;
    Aliased();
    if (Brush.Style == BrushStyle::Solid) {
        // Without a pen the filled inside is one pixel smaller on the right and at the bottom.
        const int inset = HasPen() ? 0 : 1;
        drawing_.Backend().FillRectangle(QRectF(left, top, right - left - inset, bottom - top - inset),
                                         Tools::BrushOf(Brush));
    }
    if (HasPen())
        drawing_.Backend().DrawRectangle(QRectF(left, top, right - left - 1, bottom - top - 1), Tools::PenOf(Pen));
}

void PictureCanvas::FillRect(int left, int top, int right, int bottom) {
    // A clear brush fills nothing.
    if (right <= left || bottom <= top || Brush.Style != BrushStyle::Solid) return;
    Aliased();
    drawing_.Backend().FillRectangle(QRectF(left, top, right - left, bottom - top), Tools::BrushOf(Brush));
}

void PictureCanvas::Polygon(const std::vector<Point>& points) {
    if (points.size() < 2) return;
    std::vector<QPointF> p;
    for (const Point& q : points) p.emplace_back(q.X, q.Y);
    Aliased();
    if (Brush.Style == BrushStyle::Solid) drawing_.Backend().FillPolygon(p, Tools::BrushOf(Brush));
    if (HasPen()) drawing_.Backend().DrawPolygon(p, Tools::PenOf(Pen));
}

void PictureCanvas::TextOut(int x, int y, std::string_view text) {
    if (text.empty()) return;
    Aliased();
    const DrawFont font = Tools::FontOf(Font);
    if (Brush.Style == BrushStyle::Solid) {
        // With a solid brush, the text's measured cell, rounded to whole pixels, is filled before
        // the text is drawn.
        const TextBox box = drawing_.Backend().MeasureText(std::string(text), font, true);
        drawing_.Backend().FillRectangle(QRectF(x, y, std::lround(box.Width), std::lround(box.Height)),
                                         Tools::BrushOf(Brush));
    }
    drawing_.Backend().DrawText(QPointF(x, y), std::string(text), font, Font.Color);
}

int PictureCanvas::TextWidth(std::string_view text) {
    // Rounded to the nearest pixel, halves away from zero: 12.5 gives 13.
    return int(std::lround(drawing_.Backend().MeasureText(std::string(text), Tools::FontOf(Font), true).Width));
}

int PictureCanvas::TextHeight(std::string_view text) {
    return int(std::lround(drawing_.Backend().MeasureText(std::string(text), Tools::FontOf(Font), true).Height));
}

void PictureCanvas::StretchDraw(int left, int top, int right, int bottom, const QImage& picture) {
    // A picture over an empty or inverted rectangle is not drawn.
    if (right <= left || bottom <= top) return;
    Aliased();
    drawing_.Backend().DrawImage(QRectF(left, top, right - left, bottom - top), picture);
}

}  // namespace qorvel
