#pragma once
// The primitives the facade and the canvas draw through. Two backends: the
// painter backend over QPainter on a QImage, and the recording backend, which
// logs every primitive and measures text by fixed advances. Neither the
// facade, the canvas nor the pictures know which one they use.
#include <cstdint>
#include <string>
#include <vector>

#include <QPointF>
#include <QRectF>

#include "platform/rich_text_sink.h"

class QImage;

namespace qorvel {

struct DrawPen {
    Rgb Colour = clBlack;
    double Width = 1;
    std::vector<double> Dashes;  // dash and gap lengths in pen widths; empty: solid
    friend bool operator==(const DrawPen&, const DrawPen&) = default;
};

struct DrawBrush {
    enum class Kind { Solid, Hatch };
    Kind Style = Kind::Solid;
    Rgb Colour = clWhite;  // the colour of a solid brush; the lines of a hatch
    int Hatch = 0;       // hatch style 0..5: horizontal, vertical, forward and backward diagonal, cross, diagonal cross
    Rgb Back = clWhite;  // behind the hatch lines
    friend bool operator==(const DrawBrush&, const DrawBrush&) = default;
};

struct DrawFont {
    std::string Face = "宋体";  // UTF-8
    double Em = 16;             // pixels
    bool Bold = false;
    friend bool operator==(const DrawFont&, const DrawFont&) = default;
};

// Where text measures: its box, by TextMetrics.
struct TextBox {
    double Width = 0, Height = 0;
};

class DrawBackend {
public:
    virtual ~DrawBackend() = default;

    // Antialiasing of shapes and of text for the primitives that follow.
    virtual void SetHints(bool shapes, bool text) = 0;

    virtual void DrawLine(QPointF a, QPointF b, const DrawPen& pen) = 0;
    // A path of cubic Bézier segments: the start point, then three points a segment.
    virtual void DrawBeziers(const std::vector<QPointF>& points, const DrawPen& pen) = 0;
    virtual void DrawRectangle(const QRectF& r, const DrawPen& pen) = 0;
    virtual void FillRectangle(const QRectF& r, const DrawBrush& brush) = 0;
    virtual void DrawEllipse(const QRectF& r, const DrawPen& pen) = 0;
    virtual void FillEllipse(const QRectF& r, const DrawBrush& brush) = 0;
    // The pie of the ellipse in r from start over sweep degrees, both counted
    // counter-clockwise from 3 o'clock as seen on the picture.
    virtual void DrawPie(const QRectF& r, double start, double sweep, const DrawPen& pen) = 0;
    virtual void FillPie(const QRectF& r, double start, double sweep, const DrawBrush& brush) = 0;
    virtual void DrawPolygon(const std::vector<QPointF>& points, const DrawPen& pen) = 0;
    // Filled with the alternate (odd-even) rule.
    virtual void FillPolygon(const std::vector<QPointF>& points, const DrawBrush& brush) = 0;
    // The text (UTF-8, lines split at "\n") with (x, y) the top-left of its first line.
    virtual void DrawText(QPointF topLeft, const std::string& text, const DrawFont& font, Rgb colour) = 0;
    virtual TextBox MeasureText(const std::string& text, const DrawFont& font, bool countTrailingSpaces) = 0;
    // The picture stretched over r.
    virtual void DrawImage(const QRectF& r, const QImage& image) = 0;
};

}  // namespace qorvel
