#pragma once
// Bounds for text that comes from outside (a script, a file) before it
// reaches a widget: a box or a label lays out every character it is given,
// so a text of a million characters freezes the window and makes a box
// taller or wider than the screen.
#include <cstddef>
#include <string>
#include <string_view>

namespace qorvel {

// The mark that ends a text that was cut.
inline constexpr std::string_view kCutMark = "…";

// The length of the longest prefix of a GBK text of at most maxBytes bytes
// that does not split a double-byte character.
size_t GbkPrefixLength(std::string_view gbk, size_t maxBytes);

// The limits of a text shown in a box. Rows are counted as a label of
// rowColumns columns would wrap the text (a CJK character two columns wide),
// so that the box stays within the screen's height as well as its width.
struct BoxTextLimits {
    size_t maxChars = 600;    // characters (code points) kept
    size_t maxRows = 20;      // rows kept, wrapped rows included
    size_t rowColumns = 100;  // columns of a row
    size_t runChars = 60;     // longest run without a place to wrap (a blank or a CJK character)
};

// A UTF-8 text as a box may show it: at most maxChars characters and
// maxRows rows, then kCutMark; a run of runChars characters with no place
// to wrap gets one (a zero-width space), so that a word-wrapped label can
// keep it within its width. Invalid UTF-8 bytes count as one character each
// and pass unchanged. *cut tells whether anything was left out.
std::string BoxText(std::string_view utf8, const BoxTextLimits& limits = {}, bool* cut = nullptr);

}  // namespace qorvel
