/*
 * Implements the drawing backend as a QPainter on a QImage. The constructor sets the image's dots
 * per metre and begins painting, and each drawing call does nothing while the painter is inactive.
 * Pens, brushes and colours are converted to Qt ones on every call, and shapes are built as
 * QPainterPath, then stroked or filled. Text is placed glyph by glyph at the advances TextMetrics
 * lays out, and it needs a QGuiApplication. Without one, MeasureText gives TextMetrics half an em
 * for each character it asks about.
 */
#include "drawing/painter_backend.h"

#include <QColor>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include "drawing/font_setup.h"
#include "drawing/text_metrics.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

QColor ToQColor(Rgb c) { return QColor(c.r, c.g, c.b); }

// The pen uses flat caps and miter joins, and its dash list comes from DrawPen.
QPen ToQPen(const DrawPen& tool) {
    QPen pen(ToQColor(tool.Colour), tool.Width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (!tool.Dashes.empty()) {
        QList<qreal> pattern(tool.Dashes.begin(), tool.Dashes.end());
        // Qt reads the list as dash–gap pairs. {3} becomes {3, 3}, and {1, 2, 3} becomes {1, 2, 3,
        // 1, 2, 3}.
        if (pattern.size() % 2 != 0) pattern += pattern;  // an odd pattern repeats with dashes and gaps swapped
        pen.setDashPattern(pattern);
    }
    return pen;
}

// Codes 1 to 5 pick these patterns; 0 and any other value give horizontal lines.
Qt::BrushStyle HatchPattern(int hatch) {
    switch (hatch) {
        case 1: return Qt::VerPattern;
        case 2: return Qt::FDiagPattern;
        case 3: return Qt::BDiagPattern;
        case 4: return Qt::CrossPattern;
        case 5: return Qt::DiagCrossPattern;
        default: return Qt::HorPattern;
    }
}

// The path runs from the centre to the arc's start, along the arc and back to the centre. start
// and sweep are degrees, counter-clockwise from three o'clock, as arcTo takes them.
QPainterPath PiePath(const QRectF& r, double start, double sweep) {
    QPainterPath path;
    path.moveTo(r.center());
    path.arcTo(r, start, sweep);
    path.closeSubpath();
    return path;
}

// The font of a character among the picture fonts: the first that has it.
const QRawFont* FontOf(const std::vector<QRawFont>& fonts, char32_t c) {
    for (const QRawFont& f : fonts)
        if (f.supportsCharacter(static_cast<uint>(c))) return &f;
    // A character that no font supports falls to the first font. The result is null only when the
    // list is empty.
    return fonts.empty() ? nullptr : &fonts.front();
}

quint32 GlyphOf(const QRawFont& font, char32_t c) {
    const QString s = QString::fromUcs4(&c, 1);
    quint32 glyph = 0;
    int count = 1;
    font.glyphIndexesForChars(s.constData(), static_cast<int>(s.size()), &glyph, &count);
    return glyph;
}

// Design metrics are unhinted, so an advance scales exactly with the em. The result is 0 if Qt
// returns no advance.
double DesignAdvance(const QRawFont& font, quint32 glyph) {
    const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics);
    return advances.isEmpty() ? 0 : advances.front().x();
}

}  // namespace

// The resolution is set before painting begins. With a null image the painter never becomes
// active, and every drawing method then returns at once.
PainterBackend::PainterBackend(QImage& image) {
    if (image.isNull()) return;
    image.setDotsPerMeterX(TextMetrics::kDotsPerMetre);
    image.setDotsPerMeterY(TextMetrics::kDotsPerMetre);
    painter_.begin(&image);
}

// The painter is ended only if it was begun; the image is complete after this.
PainterBackend::~PainterBackend() {
    if (painter_.isActive()) painter_.end();
}

void PainterBackend::SetHints(bool shapes, bool text) {
    if (!painter_.isActive()) return;
    painter_.setRenderHint(QPainter::Antialiasing, shapes);
    painter_.setRenderHint(QPainter::TextAntialiasing, text);
}

void PainterBackend::Stroke(const QPainterPath& path, const DrawPen& pen) {
    if (!painter_.isActive()) return;
    painter_.strokePath(path, ToQPen(pen));
}

void PainterBackend::Fill(const QPainterPath& path, const DrawBrush& brush) {
    if (!painter_.isActive()) return;
    // The back colour is filled first and the pattern lines in Colour go over it, so the gaps
    // between the lines show Back.
    if (brush.Style == DrawBrush::Kind::Hatch) {
        painter_.fillPath(path, ToQColor(brush.Back));
        painter_.fillPath(path, QBrush(ToQColor(brush.Colour), HatchPattern(brush.Hatch)));
    } else {
        painter_.fillPath(path, ToQColor(brush.Colour));
    }
}

void PainterBackend::DrawLine(QPointF a, QPointF b, const DrawPen& pen) {
    if (!painter_.isActive()) return;
    painter_.setPen(ToQPen(pen));
    painter_.drawLine(a, b);
}

void PainterBackend::DrawBeziers(const std::vector<QPointF>& points, const DrawPen& pen) {
    // A path needs a start point plus three points for each segment: four points give one curve
    // and seven give two. Points after the last full triple are dropped.
    if (points.size() < 4) return;
    QPainterPath path(points[0]);
    for (size_t i = 1; i + 2 < points.size(); i += 3) path.cubicTo(points[i], points[i + 1], points[i + 2]);
    Stroke(path, pen);
}

void PainterBackend::DrawRectangle(const QRectF& r, const DrawPen& pen) {
    if (!painter_.isActive()) return;
    painter_.setPen(ToQPen(pen));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(r);
}

void PainterBackend::FillRectangle(const QRectF& r, const DrawBrush& brush) {
    if (!painter_.isActive()) return;
    if (brush.Style == DrawBrush::Kind::Hatch) {
        painter_.fillRect(r, ToQColor(brush.Back));
        // The hatch lines are whole pixels: drawn aliased (antialiased
        // pattern fills are many times slower and look the same).
        const bool antialiased = painter_.testRenderHint(QPainter::Antialiasing);
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.fillRect(r, QBrush(ToQColor(brush.Colour), HatchPattern(brush.Hatch)));
        painter_.setRenderHint(QPainter::Antialiasing, antialiased);
    } else {
        painter_.fillRect(r, ToQColor(brush.Colour));
    }
}

void PainterBackend::DrawEllipse(const QRectF& r, const DrawPen& pen) {
    if (!painter_.isActive()) return;
    painter_.setPen(ToQPen(pen));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawEllipse(r);
}

void PainterBackend::FillEllipse(const QRectF& r, const DrawBrush& brush) {
    QPainterPath path;
    path.addEllipse(r);
    Fill(path, brush);
}

void PainterBackend::DrawPie(const QRectF& r, double start, double sweep, const DrawPen& pen) {
    Stroke(PiePath(r, start, sweep), pen);
}

void PainterBackend::FillPie(const QRectF& r, double start, double sweep, const DrawBrush& brush) {
    Fill(PiePath(r, start, sweep), brush);
}

// Two points outline as a line out and back.
void PainterBackend::DrawPolygon(const std::vector<QPointF>& points, const DrawPen& pen) {
    if (points.size() < 2) return;
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    path.closeSubpath();
    Stroke(path, pen);
}

void PainterBackend::FillPolygon(const std::vector<QPointF>& points, const DrawBrush& brush) {
    if (points.size() < 3) return;
    QPainterPath path;
    // With odd-even filling, the parts of a self-crossing polygon alternate between inside and
    // outside.
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(QPolygonF(QList<QPointF>(points.begin(), points.end())));
    path.closeSubpath();
    Fill(path, brush);
}

bool PainterBackend::TextPossible() const {
    // Text needs the font database of a running application.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

// Draws the lines TextMetrics splits the text into, each one em below the last. Each line's
// baseline sits kBaseline em below the line's top.
void PainterBackend::DrawText(QPointF topLeft, const std::string& text, const DrawFont& font, Rgb colour) {
    if (!painter_.isActive() || !TextPossible() || text.empty()) return;
    const std::vector<QRawFont>& fonts = PictureFonts(QString::fromStdString(font.Face), font.Bold, font.Em);
    if (fonts.empty()) return;
    painter_.setPen(ToQColor(colour));
    const std::u32string u = Utf8ToU32(text);
    double y = topLeft.y();
    for (std::u32string_view line : TextMetrics::Lines(u)) {
        const double baseline = y + TextMetrics::kBaseline * font.Em;
        double x = topLeft.x();
        // Each character at the place the metrics give it, in runs of one font.
        const QRawFont* runFont = nullptr;
        QList<quint32> glyphs;
        QList<QPointF> positions;
        // Draws the glyphs gathered for runFont as one run at their absolute positions (origin 0,
        // 0), then empties the lists. It runs when the font changes and at the end of each line.
        const auto flush = [&] {
            if (glyphs.isEmpty()) return;
            QGlyphRun run;
            run.setRawFont(*runFont);
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            painter_.drawGlyphRun(QPointF(0, 0), run);
            glyphs.clear();
            positions.clear();
        };
        for (char32_t c : line) {
            if (c < U' ') continue;  // a control character has no glyph and no advance
            const QRawFont* f = FontOf(fonts, c);
            if (f != runFont) {
                flush();
                runFont = f;
            }
            const quint32 glyph = GlyphOf(*f, c);
            glyphs.push_back(glyph);
            positions.push_back(QPointF(x, baseline));
            // A wide character advances exactly one em. Any other advances by its font's design
            // advance, the same width MeasureText's narrow measure gives, so drawn text fills the
            // measured box.
            x += TextMetrics::IsWide(c) ? font.Em : DesignAdvance(*f, glyph);
        }
        flush();
        y += font.Em;
    }
}

// countTrailingSpaces decides whether trailing spaces add to the width.
TextBox PainterBackend::MeasureText(const std::string& text, const DrawFont& font, bool countTrailingSpaces) {
    const auto trailing = countTrailingSpaces ? TextMetrics::Trailing::Count : TextMetrics::Trailing::Ignore;
    const std::u32string u = Utf8ToU32(text);
    if (!TextPossible()) {
        const auto half = [&](char32_t) { return font.Em / 2; };
        const TextMetrics::Size s = TextMetrics::Measure(u, font.Em, half, trailing);
        return {s.Width, s.Height};
    }
    const std::vector<QRawFont>& fonts = PictureFonts(QString::fromStdString(font.Face), font.Bold, font.Em);
    const auto narrow = [&](char32_t c) {
        const QRawFont* f = FontOf(fonts, c);
        // With no picture fonts found, a character measures half an em.
        return f ? DesignAdvance(*f, GlyphOf(*f, c)) : font.Em / 2;
    };
    const TextMetrics::Size s = TextMetrics::Measure(u, font.Em, narrow, trailing);
    return {s.Width, s.Height};
}

void PainterBackend::DrawImage(const QRectF& r, const QImage& image) {
    if (!painter_.isActive() || image.isNull()) return;
    painter_.drawImage(r, image);
}

}  // namespace qorvel
