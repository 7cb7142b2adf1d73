#pragma once
// MImagePlus: the drawing facade of the antialiased chart pictures, with the
// operations and behaviour of the original GDI+ facade over a drawing backend
// (QPainter on a QImage, or the recording backend of the tests):
// - every attach opens a drawing on a picture with the default tools (black
//   pen 1.0, flat caps, miter joins, solid; white fill; Filled on; "宋体" 12 pt
//   regular; black text; antialiased shapes and text); settings made before
//   an attach are lost;
// - the rectangle-like shapes take left, top, right and bottom, right and
//   bottom inclusive: WorkRect := (l, t, r - l + 1, b - t + 1); each draws its
//   outline first, then fills when Filled;
// - colours are TColor values 0x00BBGGRR drawn opaque (the top byte ignored);
// - text is placed and measured by TextMetrics at the facade's real em.
// A facade made while no QGuiApplication exists is not ready and draws
// nothing; the drawers then write the not-ready notice instead.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "drawing/draw_backend.h"
#include "drawing/picture_target.h"

namespace qorvel {

using TColor = std::uint32_t;  // 0x00BBGGRR

// A colour given as RGB hex (0xRRGGBB), as a TColor.
constexpr TColor ColorFromRgbHex(std::uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

struct TRectF {
    float X = 0, Y = 0, Width = 0, Height = 0;
    friend bool operator==(const TRectF&, const TRectF&) = default;
};

struct PointF {
    float X = 0, Y = 0;
};

// An integer rectangle of the class library (left, top, right, bottom).
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};

class MImagePlus {
public:
    // Ready when a QGuiApplication exists now.
    MImagePlus();
    ~MImagePlus();
    MImagePlus(const MImagePlus&) = delete;
    MImagePlus& operator=(const MImagePlus&) = delete;

    bool IsReady() const { return Ready; }

    // Ends its drawing when it goes (unless a later attach has replaced it).
    class Attachment {
    public:
        Attachment(Attachment&& other) noexcept;
        Attachment& operator=(Attachment&&) = delete;
        ~Attachment();
        // Leaves the drawing open; DetachDC (or the next attach) ends it.
        void Release() { plus_ = nullptr; }

    private:
        friend class MImagePlus;
        Attachment(MImagePlus* plus, std::uint64_t serial) : plus_(plus), serial_(serial) {}
        MImagePlus* plus_;
        std::uint64_t serial_;
    };

    // Opens a drawing on the picture (or joins the one open on it) with the
    // default tools, ending this facade's previous drawing first.
    [[nodiscard]] Attachment AttachDC(PictureTarget& target);
    // Ends the drawing: the tools go, and the picture is complete once no
    // one else draws on it. Drawing operations then do nothing.
    void DetachDC();
    bool Attached() const { return drawing_.has_value(); }

    // GDI+ text rendering hints: 1 and 2 draw text aliased, the others
    // (0 system default, 3, 4, 5) antialiased.
    void SetTextRenderingHint(int hint);

    void SetFilled(bool filled) { Filled = filled; }
    void SetFillColor(TColor colour);
    void SetPenColor(TColor colour);
    void SetPenWidth(float width);
    // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot; 5 keeps the custom pattern.
    void SetPenDashStyle(int style);
    // A custom pattern in pen widths (dash, gap, ...); the pen draws it until SetPenDashStyle(0).
    void SetPenDashArray(const float* dashes, int count);
    // Keeps at most 255 GBK bytes of the name, cut on a character boundary.
    void SetFontName(std::string_view name);
    void SetFontSize(float points);
    void SetBold(bool bold);
    void SetTextColor(TColor colour);

    void DrawLine(float x1, float y1, float x2, float y2);
    // A cardinal spline through the points (callers pass tension 1.0).
    void DrawCurve(const PointF* points, int count, float tension);
    void Rectangle(float left, float top, float right, float bottom);
    void Rectangle(const TRect& r);
    // Outline with the pen, then the hatch in the fore colour over the current
    // fill colour, whatever Filled says. Styles 0..5: horizontal, vertical,
    // forward diagonal, backward diagonal, cross, diagonal cross (any other
    // draws horizontal lines).
    void HatchRectangle(float left, float top, float right, float bottom, int hatchStyle, TColor foreColour);
    void Ellipse(float left, float top, float right, float bottom);
    void Ellipse(const TRect& r);
    // From angle a1 to a2, both counter-clockwise from 3 o'clock, in degrees.
    void Pie(float left, float top, float right, float bottom, float a1, float a2);
    void Polygon(const PointF* points, int count);

    // (x, y) is the top-left of the text; nothing wraps or clips.
    void TextOut(float x, float y, std::string_view text);
    // The bounding box of the text goes into WorkRect at (0, 0).
    float TextWidth(std::string_view text);
    float TextHeight(std::string_view text);

    // The font and text colour now in use.
    const DrawFont& Font() const { return font_; }
    float FontSize() const { return fontSize_; }

    TRectF WorkRect;
    bool Filled = true;

private:
    bool Drawing() const { return Ready && drawing_.has_value(); }
    void CreateTools();
    void ShapeHints();
    void SetWorkRect(float left, float top, float right, float bottom);
    QRectF Work() const;
    TextBox Measure(std::string_view text);

    bool Ready = false;
    std::optional<PictureDrawing> drawing_;
    std::uint64_t serial_ = 0;  // of the current attach
    bool textAntialiased_ = true;
    DrawPen pen_;
    int dashStyle_ = 0;
    std::vector<double> customDashes_;
    DrawBrush fill_;
    float fontSize_ = 12;
    DrawFont font_;
    Rgb textColour_ = clBlack;
};

}  // namespace qorvel
