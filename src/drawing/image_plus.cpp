/*
 * Implements the MImagePlus facade. AttachDC opens a PictureDrawing on a target, resets the tools
 * and hands back an Attachment whose serial lets only the latest attach end the drawing. The
 * setters change only the stored pen, fill, font and text colour. Each drawing call passes those
 * to the backend, together with the WorkRect it derives from inclusive edges. Drawing and
 * measuring do nothing unless the facade is both ready and attached, and every drawing call
 * reapplies the antialias hints first.
 */
#include "drawing/image_plus.h"

#include <algorithm>

#include <QGuiApplication>

#include "drawing/text_metrics.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

// Masks off the top byte so that flag bits never reach the colour: 0x020000FF is read as
// 0x000000FF.
Rgb RgbOf(TColor colour) { return RgbFromColorRef(colour & 0x00FFFFFFu); }

// The dash patterns of the platform's dash styles 1..4, in pen widths.
std::vector<double> DashPattern(int style) {
    // Empty for 0 and any out-of-range style; SetPenDashStyle never passes 5 here.
    switch (style) {
        case 1: return {3, 1};
        case 2: return {1, 1};
        case 3: return {3, 1, 1, 1};
        case 4: return {3, 1, 1, 1, 1, 1};
        default: return {};
    }
}

}  // namespace

// Readiness is fixed at construction: a facade built before the QGuiApplication, or under a plain
// QCoreApplication, stays not ready even after one appears.
MImagePlus::MImagePlus() : Ready(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {}

MImagePlus::~MImagePlus() = default;

// The moved-from attachment loses its facade pointer, so only the new owner can end the drawing.
MImagePlus::Attachment::Attachment(Attachment&& other) noexcept : plus_(other.plus_), serial_(other.serial_) {
    other.plus_ = nullptr;
}

MImagePlus::Attachment::~Attachment() {
    // The serial check stops a stale attachment from ending a later drawing: after attaches 1 and
    // 2, dropping attachment 1 leaves drawing 2 open.
    if (plus_ && plus_->serial_ == serial_) plus_->DetachDC();
}

MImagePlus::Attachment MImagePlus::AttachDC(PictureTarget& target) {
    // The serial advances even when the facade is not ready, so older attachments become stale
    // either way.
    DetachDC();
    ++serial_;
    if (Ready) {
        drawing_.emplace(target);
        // CreateTools leaves WorkRect as it was.
        CreateTools();
        ShapeHints();
    }
    return Attachment(this, serial_);
}

void MImagePlus::DetachDC() { drawing_.reset(); }

void MImagePlus::CreateTools() {
    Filled = true;
    pen_ = DrawPen{};
    dashStyle_ = 0;
    customDashes_.clear();
    fill_ = DrawBrush{};
    fontSize_ = 12;
    // The em comes from TextMetrics exactly as SetFontSize(12) would set it, so fontSize_ and
    // font_.Em agree.
    font_ = DrawFont{"宋体", TextMetrics::FacadeEm(12), false};
    textColour_ = clBlack;
    textAntialiased_ = true;
}

void MImagePlus::ShapeHints() {
    // Shapes are always antialiased; only text follows the rendering hint.
    if (drawing_) drawing_->Backend().SetHints(true, textAntialiased_);
}

void MImagePlus::SetTextRenderingHint(int hint) {
    // Ignored when not attached, and the next attach restores antialiased text anyway; the choice
    // takes effect on the next draw.
    if (!Drawing()) return;
    textAntialiased_ = hint != 1 && hint != 2;
}

void MImagePlus::SetFillColor(TColor colour) { fill_.Colour = RgbOf(colour); }

void MImagePlus::SetPenColor(TColor colour) { pen_.Colour = RgbOf(colour); }

void MImagePlus::SetPenWidth(float width) { pen_.Width = width; }

void MImagePlus::SetPenDashStyle(int style) {
    // Out-of-range styles leave the pen unchanged; style 5 copies the current custom pattern,
    // which is empty until SetPenDashArray succeeds.
    if (style < 0 || style > 5) return;
    dashStyle_ = style;
    pen_.Dashes = style == 5 ? customDashes_ : DashPattern(style);
}

void MImagePlus::SetPenDashArray(const float* dashes, int count) {
    if (dashes == nullptr || count <= 0) return;
    std::vector<double> pattern(dashes, dashes + count);
    // The whole pattern is checked before anything is stored, so a rejected array keeps the old
    // pattern and style.
    for (double d : pattern)
        if (!(d > 0)) return;  // the platform refuses a pattern with an empty or negative part
    customDashes_ = std::move(pattern);
    // Storing the pattern first and then selecting style 5 makes the pen use it at once.
    SetPenDashStyle(5);
}

void MImagePlus::SetFontName(std::string_view name) { font_.Face = TruncGbk(name, 255); }

void MImagePlus::SetFontSize(float points) {
    fontSize_ = points;
    font_.Em = TextMetrics::FacadeEm(points);
}

void MImagePlus::SetBold(bool bold) { font_.Bold = bold; }

void MImagePlus::SetTextColor(TColor colour) { textColour_ = RgbOf(colour); }

void MImagePlus::SetWorkRect(float left, float top, float right, float bottom) {
    // Right and bottom are inclusive: (10, 20, 19, 29) gives a 10 x 10 rectangle at (10, 20).
    WorkRect = {left, top, right - left + 1, bottom - top + 1};
}

QRectF MImagePlus::Work() const { return QRectF(WorkRect.X, WorkRect.Y, WorkRect.Width, WorkRect.Height); }

void MImagePlus::DrawLine(float x1, float y1, float x2, float y2) {
    if (!Drawing()) return;
    ShapeHints();
    drawing_->Backend().DrawLine(QPointF(x1, y1), QPointF(x2, y2), pen_);
}

void MImagePlus::DrawCurve(const PointF* points, int count, float tension) {
    if (!Drawing() || points == nullptr || count < 2) return;
    // The cardinal spline as cubic Bézier segments: from P[i] to P[i+1] with
    // controls c1 = P[i] + (T/3)(P[i+1] - P[i-1]) and c2 = P[i+1] - (T/3)(P[i+2] - P[i]),
    // the end points doubled (P[-1] = P[0], P[n] = P[n-1]).
    const auto at = [&](int i) {
        // Clamping doubles the end points: at(-1) is the first point and at(count) the last.
        const PointF& p = points[std::clamp(i, 0, count - 1)];
        return QPointF(p.X, p.Y);
    };
    const double k = tension / 3.0;
    // Each segment adds two controls and an end point, so n points give 1 + 3(n - 1) entries; two
    // points give 4 entries, one Bézier.
    std::vector<QPointF> beziers{at(0)};
    for (int i = 0; i + 1 < count; ++i) {
        beziers.push_back(at(i) + k * (at(i + 1) - at(i - 1)));
        beziers.push_back(at(i + 1) - k * (at(i + 2) - at(i)));
        beziers.push_back(at(i + 1));
    }
    ShapeHints();
    drawing_->Backend().DrawBeziers(beziers, pen_);
}

void MImagePlus::Rectangle(float left, float top, float right, float bottom) {
    if (!Drawing()) return;
    SetWorkRect(left, top, right, bottom);
    ShapeHints();
    drawing_->Backend().DrawRectangle(Work(), pen_);
    if (Filled) drawing_->Backend().FillRectangle(Work(), fill_);
}

void MImagePlus::Rectangle(const TRect& r) { Rectangle(float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)); }

void MImagePlus::HatchRectangle(float left, float top, float right, float bottom, int hatchStyle, TColor foreColour) {
    if (!Drawing()) return;
    SetWorkRect(left, top, right, bottom);
    // Built on the spot, so fill_ keeps its own kind and colour for later shapes.
    DrawBrush hatch{DrawBrush::Kind::Hatch, RgbOf(foreColour), hatchStyle, fill_.Colour};
    ShapeHints();
    drawing_->Backend().DrawRectangle(Work(), pen_);
    drawing_->Backend().FillRectangle(Work(), hatch);
}

void MImagePlus::Ellipse(float left, float top, float right, float bottom) {
    if (!Drawing()) return;
    SetWorkRect(left, top, right, bottom);
    ShapeHints();
    drawing_->Backend().DrawEllipse(Work(), pen_);
    if (Filled) drawing_->Backend().FillEllipse(Work(), fill_);
}

void MImagePlus::Ellipse(const TRect& r) { Ellipse(float(r.Left), float(r.Top), float(r.Right), float(r.Bottom)); }

void MImagePlus::Pie(float left, float top, float right, float bottom, float a1, float a2) {
    if (!Drawing()) return;
    SetWorkRect(left, top, right, bottom);
    ShapeHints();
    // Computed in double: a1 = 30 and a2 = 120 give a 90-degree sweep, while a2 below a1 gives a
    // negative one.
    const double sweep = double(a2) - double(a1);
    drawing_->Backend().DrawPie(Work(), a1, sweep, pen_);
    if (Filled) drawing_->Backend().FillPie(Work(), a1, sweep, fill_);
}

void MImagePlus::Polygon(const PointF* points, int count) {
    // Two points are accepted; fewer draw nothing.
    if (!Drawing() || points == nullptr || count < 2) return;
    std::vector<QPointF> p;
    p.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) p.emplace_back(points[i].X, points[i].Y);
    ShapeHints();
    drawing_->Backend().DrawPolygon(p, pen_);
    if (Filled) drawing_->Backend().FillPolygon(p, fill_);
}

void MImagePlus::TextOut(float x, float y, std::string_view text) {
    if (!Drawing() || text.empty()) return;
    ShapeHints();
    drawing_->Backend().DrawText(QPointF(x, y), std::string(text), font_, textColour_);
}

TextBox MImagePlus::Measure(std::string_view text) {
    // Unattached, this returns an empty box and leaves WorkRect alone.
    if (!Drawing()) return {};
    const TextBox box = drawing_->Backend().MeasureText(std::string(text), font_, false);
    // Recording the box at the origin is a side effect, so TextWidth and TextHeight also overwrite
    // WorkRect.
    WorkRect = {0, 0, float(box.Width), float(box.Height)};
    return box;
}

// Each call measures anew, so asking for both the width and the height measures the text twice.
float MImagePlus::TextWidth(std::string_view text) { return float(Measure(text).Width); }

float MImagePlus::TextHeight(std::string_view text) { return float(Measure(text).Height); }

}  // namespace qorvel
