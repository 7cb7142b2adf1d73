/*
 * Draws three pictures into a QImage with QPainter: the 河图 and 洛书 diagrams, and a combined chart
 * that adds the eight trigrams. Each picture first clears the image, either with ClearHeLuo or
 * with a filled title band. It then opens a HeLuoPainter, which holds the painter and the geometry
 * from HeLuoGeometryOf: the centre, a 5-pixel margin and the size of one character in a 10-point
 * Song font. Positions are polar: HeLuoPoint turns a radius and an angle into pixels, and each of
 * the four directions owns a 45-degree sector from SectorStart, over which its dots are spread.
 */
#include "drawing/he_luo.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <QString>
#include <array>
#include <cmath>

namespace qorvel {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kDotRadius = 3;
// 3780 dots per metre is about 96 per inch. It is set on both the drawing image and the measuring
// probe, so a point size gives the same pixel size in each.
constexpr int kDotsPerMeter96 = 3780;

struct Step {
    int dx, dy;
};
// Right, up, left, down on the screen.
constexpr std::array<Step, 4> kSteps{{{1, 0}, {0, -1}, {-1, 0}, {0, 1}}};

// Index 0 is blank so that the numeral for n sits at index n.
const char* const kNumerals[] = {"", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};

QFont SongFont(int points) {
    QFont font(QStringLiteral("宋体"));
    font.setPointSize(points);
    return font;
}

// The start of the sector of direction k (1..4).
double SectorStart(int k) {
    // Each sector spans 45 degrees centred on its direction: k = 1 gives 337.5 (centred on 0, the
    // right), k = 2 gives 67.5 (up), k = 3 gives 157.5 and k = 4 gives 247.5.
    double g = 90.0 * (k - 1) - 22.5;
    return g < 0 ? g + 360.0 : g;
}

class HeLuoPainter {
public:
    // The painter stays open on the image for the object's whole life; centreShift moves the
    // centre down, by 20 pixels in the combined picture.
    explicit HeLuoPainter(QImage& image, int centreShift = 0) : painter_(&image), g_(HeLuoGeometryOf(image)) {
        g_.cy += centreShift;
        painter_.setFont(SongFont(10));
    }

    const HeLuoGeometry& Geo() const { return g_; }
    void Pen(QRgb color) { painter_.setPen(QColor::fromRgb(color)); }

    // The dot is filled with the background colour and outlined with the current pen, so it hides
    // any line running under it.
    void Dot(QPoint p) {
        painter_.setBrush(QColor::fromRgb(kHeLuoBackground));
        painter_.drawEllipse(QRect(p.x() - kDotRadius, p.y() - kDotRadius, 2 * kDotRadius, 2 * kDotRadius));
    }
    void DotAt(double r, double a) { Dot(HeLuoPoint(g_, r, a)); }
    void Circle(QPoint c, int r) {
        painter_.setBrush(Qt::NoBrush);
        painter_.drawEllipse(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r));
    }
    void Line(QPoint a, QPoint b) { painter_.drawLine(a, b); }
    // The arc of radius r over the 45-degree sector starting at angle g.
    void SectorArc(int r, double g) {
        painter_.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise: g = 337.5 gives 5400,
        // with a span of 720.
        painter_.drawArc(QRect(g_.cx - r, g_.cy - r, 2 * r, 2 * r), static_cast<int>(std::lround(g * 16)), 45 * 16);
    }
    // Text with the top-left of its cell at (x, y).
    void Text(int x, int y, const char* text, QRgb color) {
        // drawText places text on the baseline, hence the added ascent; save and restore keep the
        // caller's pen.
        painter_.save();
        painter_.setPen(QColor::fromRgb(color));
        const QFontMetrics metrics(painter_.font());
        painter_.drawText(x, y + metrics.ascent(), QString::fromUtf8(text));
        painter_.restore();
    }
    // n dots on radius r spread over the sector from g; a single dot at its middle.
    void SectorDots(int n, double r, double g) {
        // For n > 1, the first and last dots sit on the sector's edges: n = 4 puts them at g, g +
        // 15, g + 30 and g + 45.
        if (n == 1) {
            DotAt(r, g + 22.5);
            return;
        }
        for (int j = 0; j < n; ++j) DotAt(r, g + j * 45.0 / (n - 1));
    }
    QPainter& Raw() { return painter_; }

private:
    QPainter painter_;
    HeLuoGeometry g_;
};

// The label offsets of the directions up, left and down (k = 2, 3, 4).
QPoint LabelShift(const HeLuoGeometry& g, int k, int downY) {
    // Up moves the label one character left and two text heights up; left moves it two characters
    // left; down moves it one character left and downY lower; right needs no shift.
    switch (k) {
        case 2: return {-g.tw, -2 * g.th};
        case 3: return {-2 * g.tw, 0};
        case 4: return {-g.tw, downY};
        default: return {0, 0};
    }
}

// Odd numbers get 天 and even ones 地: 3 gives 三天, and 6 gives 六地.
std::string NumberLabel(int n) { return std::string(kNumerals[n]) + (n % 2 == 1 ? "天" : "地"); }

}  // namespace

HeLuoGeometry HeLuoGeometryOf(const QImage& image) {
    HeLuoGeometry g;
    g.w = image.width() - 10;
    g.h = image.height() - 10;
    g.cx = image.width() / 2;
    g.cy = image.height() / 2;
    // The font is measured on a 1 × 1 probe with the same resolution as NewHeLuoImage, so tw and
    // th match the later drawing without needing the target image.
    QImage probe(1, 1, QImage::Format_RGB32);
    probe.setDotsPerMeterX(kDotsPerMeter96);
    probe.setDotsPerMeterY(kDotsPerMeter96);
    const QFontMetrics metrics(SongFont(10), &probe);
    g.tw = metrics.horizontalAdvance(QStringLiteral("字"));
    g.th = metrics.height();
    return g;
}

QPoint HeLuoPoint(const HeLuoGeometry& g, double r, double a) {
    // The sine is subtracted because screen y grows downward: r = 50 and a = 90 give (cx, cy −
    // 50).
    const double rad = a * kPi / 180.0;
    return {static_cast<int>(std::lround(g.cx + r * std::cos(rad))),
            static_cast<int>(std::lround(g.cy - r * std::sin(rad)))};
}

QImage NewHeLuoImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter96);
    image.setDotsPerMeterY(kDotsPerMeter96);
    image.fill(Qt::white);
    return image;
}

void ClearHeLuo(QImage& image, const std::string& title) {
    QPainter painter(&image);
    painter.setBrush(QColor::fromRgb(kHeLuoBackground));
    painter.setPen(Qt::black);
    // The rectangle is one pixel smaller than the image so the frame's right and bottom lines fall
    // on its last pixel column and row.
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.setFont(SongFont(14));
    painter.setPen(Qt::blue);
    painter.drawText(6, 6 + QFontMetrics(painter.font()).ascent(), QString::fromStdString(title));
}

void DrawHeTu(QImage& image) {
    ClearHeLuo(image, "河图");
    HeLuoPainter p(image);
    const HeLuoGeometry& g = p.Geo();
    const QPoint centre(g.cx, g.cy);
    p.Pen(0xFF000000);
    p.Raw().setBrush(Qt::NoBrush);
    p.Raw().drawEllipse(QRect(5, 5, g.w, g.h));
    p.Circle(centre, 50);
    p.Pen(kHeLuoRed);
    p.Dot(centre);
    p.Pen(0xFF000000);
    for (int i = 0; i < 10; ++i) p.DotAt(50, 36.0 * i);
    p.Text(g.cx - 49, g.cy - 5, "十地", 0xFF000000);
    p.Text(g.cx + 23, g.cy - 5, "十地", 0xFF000000);
    p.Text(g.cx - 18, g.cy - 18, "五  天", 0xFF000000);

    // Inner counts for right, up, left and down; each outer count is the inner count plus 5. For
    // example, the right shows 4 dots on radius 140 and 9 on radius 200.
    constexpr int kInner[] = {4, 2, 3, 1};
    for (int k = 1; k <= 4; ++k) {
        const auto [dx, dy] = kSteps[k - 1];
        const int n = kInner[k - 1];
        const double sector = SectorStart(k);
        p.Pen(kHeLuoRed);
        p.Line({g.cx + 6 * dx, g.cy + 6 * dy}, {g.cx + 21 * dx, g.cy + 21 * dy});
        p.Dot({g.cx + 18 * dx, g.cy + 18 * dy});

        // Odd counts are red and even ones black: the right's 4 is black, and its 9 is red.
        const QRgb innerColor = n % 2 == 1 ? kHeLuoRed : 0xFF000000;
        const QRgb outerColor = (n + 5) % 2 == 1 ? kHeLuoRed : 0xFF000000;
        p.Pen(innerColor);
        // The down direction, k = 4, gets no inner arc but does get its outer arc.
        if (k < 4) p.SectorArc(140, sector);
        p.Pen(outerColor);
        p.SectorArc(200, sector);

        const QPoint inner = QPoint(g.cx + 110 * dx, g.cy + 110 * dy) + LabelShift(g, k, 0);
        p.Text(inner.x(), inner.y(), NumberLabel(n).c_str(), 0xFF000000);
        p.Pen(innerColor);
        p.SectorDots(n, 140, sector);

        const QPoint outer = QPoint(g.cx + 170 * dx, g.cy + 170 * dy) + LabelShift(g, k, g.th);
        p.Text(outer.x(), outer.y(), NumberLabel(n + 5).c_str(), 0xFF000000);
        p.Pen(outerColor);
        p.SectorDots(n + 5, 200, sector);
    }
}

void DrawLuoShu(QImage& image) {
    ClearHeLuo(image, "洛书");
    HeLuoPainter p(image);
    const HeLuoGeometry& g = p.Geo();
    const QPoint centre(g.cx, g.cy);
    // The ring around each element character has a radius of one character width plus 10, halved:
    // a width of 13 gives 11.
    const int smallRadius = (g.tw + 10) / 2;
    p.Pen(0xFF000000);
    p.Circle(centre, g.w / 2);
    p.Circle(centre, 90);
    p.Pen(kHeLuoRed);
    p.Circle(centre, smallRadius);
    p.Text(g.cx - g.tw / 2, g.cy - g.th / 2, "土", kHeLuoRed);
    p.Text(g.cx - 22, g.cy + 30, "五   黄", 0xFF000000);

    struct Cardinal {
        const char* element;
        const char* star;
        int n;
    };
    constexpr Cardinal kCardinals[] = {{"金", "七赤", 7}, {"火", "九紫", 9}, {"木", "三碧", 3}, {"水", "一白", 1}};
    for (int k = 1; k <= 4; ++k) {
        const auto [dx, dy] = kSteps[k - 1];
        const Cardinal& c = kCardinals[k - 1];
        const double sector = SectorStart(k);
        p.Pen(kHeLuoRed);
        // Each spoke starts one character width or height out, past the central 土, runs 35 pixels
        // further and ends in a dot one pixel beyond.
        p.Line({g.cx + dx * g.tw, g.cy + dy * g.th}, {g.cx + dx * (g.tw + 35), g.cy + dy * (g.th + 35)});
        p.Dot({g.cx + dx * (g.tw + 36), g.cy + dy * (g.th + 36)});
        const QPoint ring(g.cx + 130 * dx, g.cy + 130 * dy);
        p.Circle(ring, smallRadius);
        p.Text(ring.x() - g.tw / 2, ring.y() - g.th / 2, c.element, kHeLuoRed);
        if (k < 4) p.SectorArc(200, sector);
        const QPoint label = QPoint(g.cx + 170 * dx, g.cy + 170 * dy) + LabelShift(g, k, 0);
        p.Text(label.x(), label.y(), c.star, kHeLuoRed);
        p.SectorDots(c.n, 200, sector);
    }

    struct Corner {
        const char* star;
        int n;
        QPoint shift;
    };
    const Corner kCorners[] = {
        {"二黑", 2, {0, 0}}, {"四绿", 4, {-3 * g.tw - 2, -28}}, {"八白", 8, {-2 * g.tw, 6}}, {"六白", 6, {4, 6}}};
    p.Pen(0xFF000000);
    for (int k = 1; k <= 4; ++k) {
        const Corner& c = kCorners[k - 1];
        const double b = 90.0 * k - 45.0;
        const QPoint label = HeLuoPoint(g, 175, b + 5) + c.shift;
        p.Text(label.x(), label.y(), c.star, 0xFF000000);
        // Counts above 2 are drawn as two rows of n / 2 dots, 10 degrees apart, stepping inward
        // from radius 210 by 15; a count of 2 is one row of two dots.
        const int m = c.n / 2;
        const int rows = c.n == 2 ? 1 : 2;
        // The joining line between the rows runs centre to centre: drawn first, the dots cover its ends.
        if (c.n > 2) p.Line(HeLuoPoint(g, 225 - 15 * m, b), HeLuoPoint(g, 225 - 15 * m, b + 10));
        for (int row = 0; row < rows; ++row) {
            const double a = b + 10.0 * row;
            const int dots = c.n == 2 ? 2 : m;
            for (int i = 0; i < dots; ++i) {
                // Each link runs from 6 to 12 pixels inside its dot, toward the next one: after
                // the dot at 210 comes a link from 204 to 198, then the dot at 195.
                if (c.n > 2 && i + 1 < dots)
                    p.Line(HeLuoPoint(g, 210 - 15 * i - 6, a), HeLuoPoint(g, 210 - 15 * i - 12, a));
                p.DotAt(210 - 15 * i, a);
            }
        }
    }
}

void DrawHeLuoCombined(QImage& image) {
    QPainter band(&image);
    // The band painter is ended before HeLuoPainter opens a second painter on the same image,
    // because a QImage takes only one active painter at a time.
    band.fillRect(image.rect(), QColor::fromRgb(kHeLuoBackground));
    band.fillRect(QRect(0, 0, image.width(), 36), QColor(206, 220, 150));
    band.setPen(QColor(0, 0, 160));
    QFont titleFont = SongFont(16);
    titleFont.setBold(true);
    band.setFont(titleFont);
    band.drawText(QRect(0, 0, image.width(), 36), Qt::AlignCenter, QStringLiteral("河洛合图"));
    band.end();

    HeLuoPainter p(image, 20);
    const HeLuoGeometry& g = p.Geo();
    const QPoint centre(g.cx, g.cy);
    p.Pen(0xFF000000);
    p.Circle(centre, 222);
    p.Circle(centre, 120);

    // The He Tu rings: inner numbers 1-4 on radius 140, outer 6-9 on radius 200.
    constexpr int kInner[] = {4, 2, 3, 1};
    for (int k = 1; k <= 4; ++k) {
        const int n = kInner[k - 1];
        const double sector = SectorStart(k);
        const QRgb innerColor = n % 2 == 1 ? kHeLuoRed : 0xFF000000;
        const QRgb outerColor = (n + 5) % 2 == 1 ? kHeLuoRed : 0xFF000000;
        p.Pen(innerColor);
        if (k < 4) p.SectorArc(140, sector);
        p.SectorDots(n, 140, sector);
        p.Pen(outerColor);
        p.SectorArc(200, sector);
        p.SectorDots(n + 5, 200, sector);
    }

    // The Luo Shu numbers in their directions inside the rings: odd (cardinal) red, even (corner) black,
    // each a chain of dots along radius 90 centred on its direction; five red dots in the middle.
    struct LuoNumber {
        int n;
        double angle;
    };
    // Odd numbers sit at the cardinal angles and even ones at the corners, with angles as in
    // HeLuoPoint.
    constexpr LuoNumber kLuo[] = {{9, 90}, {1, 270}, {3, 180}, {7, 0}, {4, 135}, {2, 45}, {8, 225}, {6, 315}};
    for (const LuoNumber& l : kLuo) {
        p.Pen(l.n % 2 == 1 ? kHeLuoRed : 0xFF000000);
        const double step = 7.0;
        // Dots are 7 degrees apart and centred on the angle: 9 dots at 90 degrees run from 62 to
        // 118.
        const double first = l.angle - step * (l.n - 1) / 2.0;
        // The links are drawn first, so the dots drawn after them cover their ends.
        for (int j = 0; j + 1 < l.n; ++j)
            p.Line(HeLuoPoint(g, 90, first + j * step), HeLuoPoint(g, 90, first + (j + 1) * step));
        for (int j = 0; j < l.n; ++j) p.DotAt(90, first + j * step);
    }
    p.Pen(kHeLuoRed);
    p.Dot(centre);
    // The centre dot plus four dots at radius 16 on the diagonals make five red dots.
    for (int i = 0; i < 4; ++i) p.DotAt(16, 45.0 + 90.0 * i);
    p.Pen(0xFF000000);
    for (int i = 0; i < 10; ++i) p.DotAt(40, 36.0 * i);

    // The eight trigrams in their later-heaven places: the name and its three lines, bottom line first.
    struct Trigram {
        const char* name;
        double angle;
        int lines[3];
    };
    // lines[0] is the bottom line; 1 means solid and 0 means broken.
    constexpr Trigram kTrigrams[] = {{"离", 90, {1, 0, 1}},  {"坤", 45, {0, 0, 0}},  {"兑", 0, {1, 1, 0}},
                                     {"乾", 315, {1, 1, 1}}, {"坎", 270, {0, 1, 0}}, {"艮", 225, {0, 0, 1}},
                                     {"震", 180, {1, 0, 0}}, {"巽", 135, {0, 1, 1}}};
    QPainter& raw = p.Raw();
    for (const Trigram& t : kTrigrams) {
        const QPoint at = HeLuoPoint(g, 255, t.angle);
        p.Text(at.x() - g.tw / 2, at.y() - g.th - 12, t.name, 0xFF000000);
        raw.save();
        raw.setPen(QPen(QColor::fromRgb(kHeLuoRed), 3));
        for (int i = 0; i < 3; ++i) {
            const int y = at.y() + 12 - 6 * i;
            if (t.lines[i]) {
                raw.drawLine(at.x() - 12, y, at.x() + 12, y);
            } else {
                // A broken line is two 9-pixel pieces with a 6-pixel gap, while a solid one spans
                // 24 pixels.
                raw.drawLine(at.x() - 12, y, at.x() - 3, y);
                raw.drawLine(at.x() + 3, y, at.x() + 12, y);
            }
        }
        raw.restore();
    }
}

}  // namespace qorvel
