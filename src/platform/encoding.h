#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// GBK <-> UTF-8 at file boundaries (glibc iconv, code page GBK/CP936).
// Characters with no GBK form become '?'; invalid GBK bytes become U+FFFD.
std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// True when every character of the UTF-8 text has a GBK form.
bool HasGbkForm(std::string_view utf8);

// Width of a UTF-8 text in GBK bytes: ASCII counts 1, every other character 2
// (a character without a GBK form is written as '?' and counts 1).
int GbkWidth(std::string_view utf8);

// Cuts a UTF-8 text to at most maxBytes GBK bytes, never inside a character.
std::string TruncGbk(std::string_view utf8, int maxBytes);

// Pads with spaces to width GBK bytes (left-aligned, or right-aligned when
// alignRight). A longer text is returned unchanged.
std::string PadGbk(std::string_view utf8, int width, bool alignRight = false);

// Splits a UTF-8 text into its characters (each a UTF-8 sequence).
std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view text);
int Utf8Length(std::string_view utf8);  // number of characters

}  // namespace qorvel
