// The He Tu and Luo Shu drawn on an offscreen picture of the window's size,
// checked by pixel samples at the places the diagrams fix.
#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>

#include "drawing/he_luo.h"

namespace qorvel {
namespace {

// Whether a pixel of the given colour lies within the square of half-side d about p.
bool ColorNear(const QImage& image, QPoint p, QRgb color, int d = 1) {
    for (int y = p.y() - d; y <= p.y() + d; ++y)
        for (int x = p.x() - d; x <= p.x() + d; ++x)
            if (image.rect().contains(x, y) && image.pixel(x, y) == color) return true;
    return false;
}

// A dot's centre stays the background while its outline carries the colour.
void ExpectDot(const QImage& image, QPoint p, QRgb color) {
    EXPECT_EQ(image.pixel(p), kHeLuoBackground) << p.x() << "," << p.y();
    EXPECT_TRUE(ColorNear(image, p + QPoint(0, 3), color)) << p.x() << "," << p.y();
    EXPECT_TRUE(ColorNear(image, p + QPoint(3, 0), color)) << p.x() << "," << p.y();
}

void Save(const QImage& image, const char* name) {
    const std::filesystem::path dir = std::filesystem::path(QORVEL_BUILD_DIR) / "shots";
    std::filesystem::create_directories(dir);
    image.save(QString::fromStdString((dir / name).string()));
}

constexpr QRgb kBlack = 0xFF000000;

TEST(HeLuoDrawing, GeometryFollowsThePicture) {
    const HeLuoGeometry g = HeLuoGeometryOf(NewHeLuoImage());
    EXPECT_EQ(g.w, 590);
    EXPECT_EQ(g.h, 590);
    EXPECT_EQ(g.cx, 300);
    EXPECT_EQ(g.cy, 300);
    EXPECT_GT(g.tw, 8);
    EXPECT_GT(g.th, 8);
    EXPECT_EQ(HeLuoPoint(g, 140, 270), QPoint(300, 440));
    EXPECT_EQ(HeLuoPoint(g, 200, 90), QPoint(300, 100));
}

TEST(HeLuoDrawing, HeTuRingsAndColours) {
    QImage image = NewHeLuoImage();
    DrawHeTu(image);
    Save(image, "he_tu.png");
    const HeLuoGeometry g = HeLuoGeometryOf(image);
    EXPECT_EQ(image.pixel(2, 590), kHeLuoBackground);

    // The single dot of 1, red, straight below the centre; no inner arc downwards.
    ExpectDot(image, {300, 440}, kHeLuoRed);
    for (double a : {252.0, 262.0, 280.0, 288.0})
        EXPECT_FALSE(ColorNear(image, HeLuoPoint(g, 140, a), kHeLuoRed) ||
                     ColorNear(image, HeLuoPoint(g, 140, a), kBlack))
            << a;

    // Odd numbers red, even numbers black: inner ring (k = 1..3) and outer ring (k = 1..4),
    // sampled on the arcs between dots.
    struct Ring {
        double radius, angle;
        QRgb color;
    };
    const Ring rings[] = {
        {140, 345, kBlack},    {140, 75, kBlack},    {140, 170, kHeLuoRed},  // 4, 2, 3
        {200, 342, kHeLuoRed}, {200, 70, kHeLuoRed}, {200, 160, kBlack},     // 9, 7, 8
        {200, 250, kBlack},                                                  // 6
    };
    for (const Ring& r : rings) {
        const QPoint p = HeLuoPoint(g, r.radius, r.angle);
        EXPECT_TRUE(ColorNear(image, p, r.color)) << r.radius << " at " << r.angle;
        EXPECT_FALSE(ColorNear(image, p, r.color == kBlack ? kHeLuoRed : kBlack)) << r.radius << " at " << r.angle;
    }
    // Dots of the four and the nine at the sector ends of the right-hand direction.
    ExpectDot(image, HeLuoPoint(g, 140, 337.5), kBlack);
    ExpectDot(image, HeLuoPoint(g, 200, 337.5), kHeLuoRed);
    ExpectDot(image, HeLuoPoint(g, 200, 22.5), kHeLuoRed);
    ExpectDot(image, {300, 300}, kHeLuoRed);
}

TEST(HeLuoDrawing, LuoShuCardinalsRedCornersBlack) {
    QImage image = NewHeLuoImage();
    DrawLuoShu(image);
    Save(image, "luo_shu.png");
    const HeLuoGeometry g = HeLuoGeometryOf(image);

    // 一白: a single red dot straight below the centre; no arc in that sector.
    ExpectDot(image, {300, 500}, kHeLuoRed);
    EXPECT_FALSE(ColorNear(image, HeLuoPoint(g, 200, 255), kHeLuoRed));
    // Cardinal numbers 7, 9, 3 on red arcs with red dots.
    for (double a : {341.0, 75.0, 168.0}) EXPECT_TRUE(ColorNear(image, HeLuoPoint(g, 200, a), kHeLuoRed)) << a;
    ExpectDot(image, HeLuoPoint(g, 200, 337.5), kHeLuoRed);
    ExpectDot(image, HeLuoPoint(g, 200, 67.5), kHeLuoRed);
    // Corner numbers 2, 4, 8, 6: black dots in rows along b and b + 10.
    struct Corner {
        double b;
        bool twoRows;
    };
    for (const Corner c : {Corner{45, false}, Corner{135, true}, Corner{225, true}, Corner{315, true}}) {
        ExpectDot(image, HeLuoPoint(g, 210, c.b), kBlack);
        ExpectDot(image, HeLuoPoint(g, 195, c.b), kBlack);
        const QPoint second = HeLuoPoint(g, 210, c.b + 10);
        if (c.twoRows)
            ExpectDot(image, second, kBlack);
        else
            EXPECT_EQ(image.pixel(second), kHeLuoBackground);
        EXPECT_FALSE(ColorNear(image, HeLuoPoint(g, 210, c.b), kHeLuoRed, 4)) << c.b;
    }
}

}  // namespace
}  // namespace qorvel
