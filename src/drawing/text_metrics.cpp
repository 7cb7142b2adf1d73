/*
 * Measures text by one fixed rule: a text is split into lines at line feeds, and each line's width
 * is the sum of per-character advances. Characters in the wide ranges advance one em, and every
 * other character advances by an amount the caller supplies. The text's height is one em per line.
 * Measure drives Lines and LineWidth, and CanvasEm turns a point size into whole pixels at 96 dpi.
 */
#include "drawing/text_metrics.h"

#include <algorithm>
#include <cmath>

namespace qorvel {

namespace {

// Both the ASCII space and the ideographic space count as trailing spaces when trailing spaces are
// ignored.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\u3000'; }

}  // namespace

// Rounds half up to whole pixels: 12 pt gives exactly 16, 10 pt gives 13.33 and floor(13.83) = 13,
// and 11 pt gives 14.67, which rounds to 15.
double TextMetrics::CanvasEm(int points) { return std::floor(points * kDpi / 72 + 0.5); }

bool TextMetrics::IsWide(char32_t c) {
    // East Asian Width W and F.
    struct Range {
        char32_t first, last;
    };
    static constexpr Range kWide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x2E80, 0x303E},   {0x3041, 0x33FF},
        {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
        {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
        {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    // The ranges are inclusive and scanned in turn; the first match returns.
    for (const Range& r : kWide)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

double TextMetrics::LineWidth(std::u32string_view line, double em, const NarrowAdvance& narrow, Trailing trailing) {
    // Only in Ignore mode are trailing spaces dropped, so a line made only of spaces then measures
    // 0.
    if (trailing == Trailing::Ignore)
        while (!line.empty() && IsSpace(line.back())) line.remove_suffix(1);
    double width = 0;
    for (char32_t c : line)
        if (c >= U' ') width += IsWide(c) ? em : narrow(c);  // control characters take no room
    return width;
}

// Always returns at least one line. "a\n" gives "a" and "", and "a\r\nb" gives "a" and "b". The
// views point into text, so text must outlive them.
std::vector<std::u32string_view> TextMetrics::Lines(std::u32string_view text) {
    std::vector<std::u32string_view> lines;
    while (true) {
        const size_t end = text.find(U'\n');
        std::u32string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == U'\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::u32string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

TextMetrics::Size TextMetrics::Measure(std::u32string_view text, double em, const NarrowAdvance& narrow,
                                       Trailing trailing) {
    // Only a truly empty text measures 0 by 0; "\n" gives two empty lines, so it measures 0 wide
    // and two ems high.
    if (text.empty()) return {};
    Size size;
    for (std::u32string_view line : Lines(text)) {
        size.Width = std::max(size.Width, LineWidth(line, em, narrow, trailing));
        size.Height += em;
    }
    return size;
}

}  // namespace qorvel
