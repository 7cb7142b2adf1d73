#pragma once
// The He Tu and Luo Shu number diagrams, painted with QPainter straight onto a
// QImage (the window's 600 x 600 picture). Angles are degrees counted
// counter-clockwise from the right; points are rounded to whole pixels.
#include <QImage>
#include <QPoint>
#include <QRgb>
#include <string>

namespace qorvel {

inline constexpr QRgb kHeLuoBackground = 0xFFE2EBB3;  // RGB 226, 235, 179
inline constexpr QRgb kHeLuoRed = 0xFFFF0000;

// The fixed measures of a picture: w and h are its size less 10, (cx, cy) its
// centre, tw and th the size of "字" in 宋体 size 10.
struct HeLuoGeometry {
    int w = 0, h = 0, cx = 0, cy = 0, tw = 0, th = 0;
};
HeLuoGeometry HeLuoGeometryOf(const QImage& image);

// The point at radius r and angle a (degrees) about the centre.
QPoint HeLuoPoint(const HeLuoGeometry& g, double r, double a);

// Clears the picture to the background and writes the title in blue.
void ClearHeLuo(QImage& image, const std::string& title);

// Each clears the picture, writes its title and paints the diagram.
void DrawHeTu(QImage& image);
void DrawLuoShu(QImage& image);

// The combined picture "河洛合图": the Luo Shu numbers inside the He Tu rings,
// the eight trigrams around them and a title band (drawn by the picture tool).
void DrawHeLuoCombined(QImage& image);

// A picture of the window's size at 96 dpi, ready for the two drawers.
QImage NewHeLuoImage(int width = 600, int height = 600);

}  // namespace qorvel
