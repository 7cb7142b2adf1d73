#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// GBK <-> UTF-8 at file boundaries (glibc iconv, code page GBK/CP936).
//
// Every UTF-8 sequence is checked: a stray continuation byte, a lead byte
// without all its continuation bytes, an overlong form, a surrogate or a value
// above U+10FFFF is an invalid byte. Each invalid byte stands for one
// replacement character (U+FFFD) and never takes the bytes after it with it:
// "\xE4ab" is a replacement, 'a' and 'b'.
//
// Utf8ToGbk writes '?' for a character with no GBK form and for an invalid
// byte; GbkToUtf8 gives U+FFFD for each invalid GBK byte. A writer of a GBK
// file uses Utf8ToGbkStrict instead, so that nothing becomes '?' unseen.
std::string Utf8ToGbk(std::string_view utf8);
std::string GbkToUtf8(std::string_view gbk);

// True when every character of the UTF-8 text has a GBK form. Otherwise false,
// with the first character that has none in *badChar (U+FFFD for an invalid
// byte) when badChar is given.
bool HasGbkForm(std::string_view utf8, std::string* badChar = nullptr);

// The message that refuses a text for a GBK file because of badChar, e.g.
// "字符“😀”（U+1F600）无法以GBK编码保存，请删去或换用其他字符。"
std::string GbkRefusalMessage(std::string_view badChar);

// The GBK bytes of a text for a GBK file. False, with gbk untouched and
// GbkRefusalMessage in *error, when a character has no GBK form.
bool Utf8ToGbkStrict(std::string_view utf8, std::string& gbk, std::string* error = nullptr);

// True when the bytes are well-formed UTF-8 throughout.
bool IsValidUtf8(std::string_view bytes);

// The text of a file the user imports: UTF-8 when the bytes are valid UTF-8
// (a leading byte order mark is dropped), else GBK.
std::string ImportedTextToUtf8(std::string_view bytes);

// Width of a UTF-8 text in GBK bytes, the bytes Utf8ToGbk writes: ASCII counts
// 1, another character with a GBK form its bytes (2; the euro sign 1), and a
// character without one or an invalid byte 1 (its '?').
int GbkWidth(std::string_view utf8);

// Cuts a UTF-8 text to at most maxBytes GBK bytes, never inside a character
// (an invalid byte is kept as it is and counts 1).
std::string TruncGbk(std::string_view utf8, int maxBytes);

// Pads with spaces to width GBK bytes (left-aligned, or right-aligned when
// alignRight). A longer text is returned unchanged.
std::string PadGbk(std::string_view utf8, int width, bool alignRight = false);

// A UTF-8 text as code points (U+FFFD for each invalid byte) and back (a
// surrogate or a value above U+10FFFF is written as U+FFFD).
std::u32string Utf8ToU32(std::string_view utf8);
std::string U32ToUtf8(std::u32string_view text);
int Utf8Length(std::string_view utf8);  // number of characters, an invalid byte counting one

}  // namespace qorvel
