#include "platform/bounded_text.h"

#include <algorithm>

namespace qorvel {

namespace {

// The length of the UTF-8 sequence that starts at s[i] (1 for a stray byte).
size_t SequenceLength(std::string_view s, size_t i) {
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    return n;
}

// The code point of a valid sequence of length n at s[i].
char32_t CodePoint(std::string_view s, size_t i, size_t n) {
    const auto b = [&](size_t k) { return static_cast<char32_t>(static_cast<unsigned char>(s[i + k])); };
    switch (n) {
        case 2: return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3: return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4: return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) | (b(3) & 0x3F);
        default: return b(0);
    }
}

// A character after which a label may wrap: a blank, or a CJK character or mark.
bool WrapsAfter(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u200B' || c >= U'\u2E80'; }

constexpr std::string_view kZeroWidthSpace = "\u200B";

}  // namespace

size_t GbkPrefixLength(std::string_view gbk, size_t maxBytes) {
    if (gbk.size() <= maxBytes) return gbk.size();
    size_t i = 0;
    while (i < gbk.size()) {
        const size_t w = (static_cast<unsigned char>(gbk[i]) >= 0x81 && i + 1 < gbk.size()) ? 2 : 1;
        if (i + w > maxBytes) break;
        i += w;
    }
    return i;
}

std::string BoxText(std::string_view utf8, const BoxTextLimits& limits, bool* cut) {
    std::string out;
    out.reserve(std::min(utf8.size(), limits.maxChars * 4 + limits.maxChars / 8 + 8));
    size_t chars = 0, rows = 1, column = 0, run = 0;
    size_t i = 0;
    bool over = false;
    while (i < utf8.size()) {
        const size_t n = SequenceLength(utf8, i);
        const char32_t c = CodePoint(utf8, i, n);
        const bool lineEnd = c == U'\n';
        const size_t width = c == U'\r' || c == U'\u200B' ? 0 : c >= U'\u1100' ? 2 : 1;
        const bool newRow = lineEnd || column + width > limits.rowColumns;
        if (chars == limits.maxChars || (newRow && rows == limits.maxRows)) {
            over = true;
            break;
        }
        if (newRow) {
            ++rows;
            column = 0;
        }
        if (!lineEnd && width > 0 && !WrapsAfter(c) && run == limits.runChars) {
            out += kZeroWidthSpace;
            run = 0;
        }
        out.append(utf8.substr(i, n));
        ++chars;
        if (!lineEnd) column += width;
        run = lineEnd || WrapsAfter(c) ? 0 : width > 0 ? run + 1 : run;
        i += n;
    }
    if (over) {
        // The mark follows the last text kept, not an empty line.
        while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
        out += kCutMark;
    }
    if (cut) *cut = over;
    return out;
}

}  // namespace qorvel
