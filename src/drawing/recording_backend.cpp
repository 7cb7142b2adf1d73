/*
 * Records drawing instead of performing it: the backend appends each primitive it receives, as a
 * RecordedCall, to the Calls list of the RecordingTarget that opened it. OpenBackend creates one
 * backend per drawing. Its constructor appends a Begin call with the target's size and its
 * destructor appends an End call, so each drawing is framed in the list. Shapes go through Shape,
 * which copies the pen or the brush and stamps the current shape hint, while text takes the text
 * hint. RecordedCall::Line turns a call back into one comparable text line, and MeasureText sizes
 * text with TextMetrics at a fixed narrow advance.
 */
#include "drawing/recording_backend.h"

#include <QImage>
#include <cmath>
#include <cstdio>

#include "drawing/text_metrics.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

// Formats with three decimals, then strips trailing zeros and a bare point: 2.5 prints "2.500" and
// becomes "2.5", and 3.0 becomes "3". A small negative value such as -0.0004 prints "-0.000",
// strips to "-0" and is returned as "0", so the sign of a rounded zero never shows in a line.
std::string Number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3f", v);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// Writes red, green and blue as two upper-case hex digits each; for example r 255, g 0, b 16 gives
// "FF0010".
std::string Hex(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

// Without dashes this gives, for example, "pen 000000 1 solid". With dashes 4 and 2 it gives "pen
// 000000 1 dash 4,2": the first dash length follows a space and the rest follow commas.
std::string PenText(const DrawPen& pen) {
    std::string s = "pen " + Hex(pen.Colour) + " " + Number(pen.Width);
    if (pen.Dashes.empty()) return s + " solid";
    s += " dash";
    for (size_t i = 0; i < pen.Dashes.size(); ++i) s += (i ? "," : " ") + Number(pen.Dashes[i]);
    return s;
}

// Any style other than Solid is written as a hatch, with its hatch number, its foreground colour
// and its background colour.
std::string BrushText(const DrawBrush& brush) {
    if (brush.Style == DrawBrush::Kind::Solid) return "solid " + Hex(brush.Colour);
    return "hatch " + std::to_string(brush.Hatch) + " " + Hex(brush.Colour) + " on " + Hex(brush.Back);
}

// Fills only the name and the numbers; pen, brush, font, text and the antialiasing flag keep their
// defaults until the caller sets them.
RecordedCall Call(const char* op, std::vector<double> coords = {}) {
    RecordedCall c;
    c.Op = op;
    c.Coords = std::move(coords);
    return c;
}

class RecordingBackend final : public DrawBackend {
public:
    // Begin is recorded with the size the target has at opening; Line prints it as, for example,
    // "Begin 600x400".
    explicit RecordingBackend(RecordingTarget& target) : target_(target) {
        Add(Call("Begin", {double(target.Width()), double(target.Height())}));
    }
    // End is appended only when the backend is destroyed, so a test that reads Calls while the
    // backend is still alive sees no End yet.
    ~RecordingBackend() override { Add(Call("End")); }

    // The hints are stored and stamped onto each later call; any call recorded before SetHints
    // carries false.
    void SetHints(bool shapes, bool text) override {
        shapes_ = shapes;
        text_ = text;
    }
    void DrawLine(QPointF a, QPointF b, const DrawPen& pen) override {
        Shape("DrawLine", {a.x(), a.y(), b.x(), b.y()}, &pen, nullptr);
    }
    void DrawBeziers(const std::vector<QPointF>& points, const DrawPen& pen) override {
        Shape("DrawBeziers", Flat(points), &pen, nullptr);
    }
    void DrawRectangle(const QRectF& r, const DrawPen& pen) override { Shape("DrawRectangle", Box(r), &pen, nullptr); }
    void FillRectangle(const QRectF& r, const DrawBrush& brush) override {
        Shape("FillRectangle", Box(r), nullptr, &brush);
    }
    void DrawEllipse(const QRectF& r, const DrawPen& pen) override { Shape("DrawEllipse", Box(r), &pen, nullptr); }
    void FillEllipse(const QRectF& r, const DrawBrush& brush) override {
        Shape("FillEllipse", Box(r), nullptr, &brush);
    }
    void DrawPie(const QRectF& r, double start, double sweep, const DrawPen& pen) override {
        Shape("DrawPie", Arc(r, start, sweep), &pen, nullptr);
    }
    void FillPie(const QRectF& r, double start, double sweep, const DrawBrush& brush) override {
        Shape("FillPie", Arc(r, start, sweep), nullptr, &brush);
    }
    void DrawPolygon(const std::vector<QPointF>& points, const DrawPen& pen) override {
        Shape("DrawPolygon", Flat(points), &pen, nullptr);
    }
    void FillPolygon(const std::vector<QPointF>& points, const DrawBrush& brush) override {
        Shape("FillPolygon", Flat(points), nullptr, &brush);
    }
    // Records only the top-left corner, the text, the font and the colour; Antialiased takes the
    // text hint here, not the shape hint.
    void DrawText(QPointF topLeft, const std::string& text, const DrawFont& font, Rgb colour) override {
        RecordedCall c = Call("DrawText", {topLeft.x(), topLeft.y()});
        c.Text = text;
        c.Font = font;
        c.TextColour = colour;
        c.Antialiased = text_;
        Add(std::move(c));
    }
    // Every character outside the wide ranges advances font.Em × kNarrowAdvance and every wide one
    // advances one em, with one em of height per line. At em 16, "ab国" measures 8 + 8 + 16 = 32
    // wide by 16 high.
    TextBox MeasureText(const std::string& text, const DrawFont& font, bool countTrailingSpaces) override {
        const auto narrow = [&](char32_t) { return font.Em * RecordingTarget::kNarrowAdvance; };
        const TextMetrics::Size s =
            TextMetrics::Measure(Utf8ToU32(text), font.Em, narrow,
                                 countTrailingSpaces ? TextMetrics::Trailing::Count : TextMetrics::Trailing::Ignore);
        return {s.Width, s.Height};
    }
    // Records the destination box followed by the image's pixel width and height; the pixels
    // themselves and any antialiasing flag are not recorded.
    void DrawImage(const QRectF& r, const QImage& image) override {
        std::vector<double> coords = Box(r);
        coords.push_back(image.width());
        coords.push_back(image.height());
        Add(Call("DrawImage", std::move(coords)));
    }

private:
    static std::vector<double> Box(const QRectF& r) { return {r.x(), r.y(), r.width(), r.height()}; }
    // The box is followed by the start and sweep angles, unchanged, as the caller passed them.
    static std::vector<double> Arc(const QRectF& r, double start, double sweep) {
        return {r.x(), r.y(), r.width(), r.height(), start, sweep};
    }
    // Interleaves the points as x0, y0, x1, y1 and so on, so a polygon of n points yields 2n
    // numbers.
    static std::vector<double> Flat(const std::vector<QPointF>& points) {
        std::vector<double> v;
        for (const QPointF& p : points) {
            v.push_back(p.x());
            v.push_back(p.y());
        }
        return v;
    }
    // At every call site here exactly one of pen and brush is non-null, and the other field keeps
    // its default. Line later chooses which one to print by the "Fill" prefix of the name.
    void Shape(const char* op, std::vector<double> coords, const DrawPen* pen, const DrawBrush* brush) {
        RecordedCall c = Call(op, std::move(coords));
        if (pen) c.Pen = *pen;
        if (brush) c.Brush = *brush;
        c.Antialiased = shapes_;
        Add(std::move(c));
    }
    void Add(RecordedCall c) { target_.Calls.push_back(std::move(c)); }

    RecordingTarget& target_;
    bool shapes_ = false, text_ = false;
};

}  // namespace

// For Begin this reads Coords[0] and Coords[1], which the constructor always supplies. A shape
// line reads, for example, "DrawLine 0 0 10 5 | pen 000000 1 solid | aa".
std::string RecordedCall::Line() const {
    std::string s = Op;
    if (Op == "Begin") return s + " " + Number(Coords[0]) + "x" + Number(Coords[1]);
    for (double v : Coords) s += " " + Number(v);
    if (Op == "End") return s;
    if (Op == "DrawImage") return s;
    if (Op == "DrawText")
        return s + " \"" + Text + "\" | " + Font.Face + " " + Number(Font.Em) + (Font.Bold ? " bold " : " regular ") +
               Hex(TextColour) + (Antialiased ? " | aa" : " | aliased");
    s += " | ";
    // rfind at position 0 is a prefix test: FillRectangle, FillEllipse, FillPie and FillPolygon
    // print their brush, and every other shape prints its pen.
    s += Op.rfind("Fill", 0) == 0 ? BrushText(Brush) : PenText(Pen);
    return s + (Antialiased ? " | aa" : " | aliased");
}

// Returns copies of the matching calls in recorded order; a name that never occurs gives an empty
// list.
std::vector<RecordedCall> RecordingTarget::CallsOf(const std::string& op) const {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : Calls)
        if (c.Op == op) out.push_back(c);
    return out;
}

std::vector<std::string> RecordingTarget::Lines() const {
    std::vector<std::string> out;
    out.reserve(Calls.size());
    for (const RecordedCall& c : Calls) out.push_back(c.Line());
    return out;
}

// The backend keeps a reference to this target, so the target must outlive every backend it opens.
std::unique_ptr<DrawBackend> RecordingTarget::OpenBackend() { return std::make_unique<RecordingBackend>(*this); }

}  // namespace qorvel
