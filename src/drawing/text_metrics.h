#pragma once
// The one rule by which the pictures size, measure and place text, so that a
// layout measured in "国" or "字" comes out as on the system the pictures were
// designed for (宋体 at 96 dpi, whose line is exactly one em):
// - size at 96 dpi: the facade's em is points x 96 / 72 as a real number, the
//   canvas's em the same rounded half up to whole pixels;
// - height: one em per line (never the font's own, taller, line height);
// - width: the sum of the advances, a CJK character advancing exactly one em;
//   the facade leaves trailing spaces out (its typographic measurement), the
//   canvas counts them (as the class library's text extent does);
// - placement: TextOut(x, y) puts the baseline at y + 0.88 em, so a CJK glyph
//   fills the em box [y, y + 1 em] that the layout reserves.
// The painter backend takes the advance of other characters from the font,
// the recording backend takes half an em.
#include <functional>
#include <string_view>
#include <vector>

namespace qorvel {

// The least size, in points, that a negative interface font step shrinks a
// text to, in a window or in a picture: smaller CJK glyphs cannot be read.
inline constexpr int kLeastTextPoints = 8;

class TextMetrics {
public:
    static constexpr double kDpi = 96;
    static constexpr double kBaseline = 0.88;   // ems from the top of the text to its baseline
    static constexpr int kDotsPerMetre = 3780;  // 96 dpi for QImage

    static double FacadeEm(double points) { return points * kDpi / 72; }
    static double CanvasEm(int points);

    // True for a character that advances one em (East Asian wide and full-width).
    static bool IsWide(char32_t c);

    enum class Trailing { Ignore, Count };
    using NarrowAdvance = std::function<double(char32_t)>;

    // Width of one line: wide characters advance one em, the others as given.
    static double LineWidth(std::u32string_view line, double em, const NarrowAdvance& narrow, Trailing trailing);

    // The lines of a text (split at "\n"; a "\r" before it is dropped).
    static std::vector<std::u32string_view> Lines(std::u32string_view text);

    struct Size {
        double Width = 0, Height = 0;
    };
    // The bounding box of a text: the widest line by one em per line; an
    // empty text measures 0 by 0.
    static Size Measure(std::u32string_view text, double em, const NarrowAdvance& narrow, Trailing trailing);
};

}  // namespace qorvel
