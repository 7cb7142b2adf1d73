#pragma once
// PictureCanvas: the class library's image canvas, which the pictures use
// beside the facade (backgrounds, the not-ready notice, the old-paper picture,
// the luck curve's hover metrics, the flow chart and the palace-passing
// picture). Aliased, with the class library's rules: rectangles and fills
// leave out their right and bottom edges, LineTo leaves out its end pixel,
// font sizes are whole points and the em whole pixels, and TextOut paints the
// text's cell with the brush when the brush is solid. It draws through the
// picture's open drawing (shared with the facade) or opens its own.
#include <QImage>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/picture_target.h"
#include "platform/rich_text_sink.h"

namespace qorvel {

class PictureCanvas {
public:
    explicit PictureCanvas(PictureTarget& target);

    enum class PenStyle { Solid, Dot, Clear };
    enum class BrushStyle { Solid, Clear };
    struct CanvasPen {
        Rgb Color = clBlack;
        int Width = 1;
        PenStyle Style = PenStyle::Solid;
    };
    struct CanvasBrush {
        Rgb Color = clWhite;
        BrushStyle Style = BrushStyle::Solid;
    };
    struct CanvasFont {
        std::string Name = "宋体";
        int Size = 12;  // points
        Rgb Color = clBlack;
        bool Bold = false;
    };
    CanvasPen Pen;
    CanvasBrush Brush;
    CanvasFont Font;

    int Width() const { return drawing_.Target().Width(); }
    int Height() const { return drawing_.Target().Height(); }

    void MoveTo(int x, int y);
    // A line from the pen position to (x, y) without its end pixel; the pen
    // position moves there.
    void LineTo(int x, int y);
    // Outline with the pen, inside filled with the brush; right and bottom excluded.
    void Rectangle(int left, int top, int right, int bottom);
    // The brush over the rectangle, right and bottom excluded; no outline.
    void FillRect(int left, int top, int right, int bottom);
    // Filled with the brush (alternate rule) and outlined with the pen.
    struct Point {
        int X = 0, Y = 0;
    };
    void Polygon(const std::vector<Point>& points);
    // (x, y) is the top-left of the text's cell.
    void TextOut(int x, int y, std::string_view text);
    // Whole pixels; the width counts trailing spaces.
    int TextWidth(std::string_view text);
    int TextHeight(std::string_view text);
    // The picture stretched over the rectangle, right and bottom excluded.
    void StretchDraw(int left, int top, int right, int bottom, const QImage& picture);

private:
    struct Tools;
    void Aliased();
    bool HasPen() const { return Pen.Style != PenStyle::Clear; }

    PictureDrawing drawing_;
    int penX_ = 0, penY_ = 0;
};

}  // namespace qorvel
