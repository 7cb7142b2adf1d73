#pragma once
// Whole text files that the user reads in or takes away.
#include <string>
#include <string_view>

namespace qorvel {

// Reads a text file the user imports: as UTF-8 when its bytes are valid UTF-8
// (a leading byte order mark dropped), else as GBK. False, with a message in
// error, when the file cannot be read.
bool ReadImportedTextFile(const std::string& path, std::string& utf8, std::string* error = nullptr);

// Writes a UTF-8 text as a GBK file (through a temporary file and a rename).
// A text with a character that GBK cannot hold is refused before anything is
// written: false, with the refusal in error, and the file as it was.
bool WriteGbkTextFile(const std::string& path, std::string_view utf8, std::string* error = nullptr);

}  // namespace qorvel
