#pragma once
// Script files are GBK, but a desktop editor may have saved one as UTF-8.
// Short GBK texts can be valid UTF-8 by chance ("时支" is CA B1 D6 A7, two
// two-byte UTF-8 sequences, and every text of two-byte sequences is valid
// GBK too), so a file counts as UTF-8 only when it starts with a byte order
// mark, or is valid UTF-8 and holds a sequence of three or more bytes (every
// Chinese character in UTF-8 is one).
#include <string>
#include <string_view>

namespace qorvel {

// True when the bytes of a script file are to be read as UTF-8.
bool ScriptFileIsUtf8(std::string_view bytes);

// The GBK source text of a script file's bytes (a UTF-8 file converted, its byte order mark dropped).
std::string ScriptFileGbk(std::string_view bytes);

// The UTF-8 text of a script file's bytes, for the editor.
std::string ScriptFileUtf8(std::string_view bytes);

}  // namespace qorvel
