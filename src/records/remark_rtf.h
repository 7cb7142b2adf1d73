#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// Comment files: the case's comment as rich text (RTF, Chinese as GBK).
// Plain text has its lines joined by "\r\n", as a rich edit gives them.

// The bytes of the comment file of a plain text.
std::string RemarkFileBytes(std::string_view text);

// Writes the plain text as the comment file (through a temporary file and a
// rename). False when the file cannot be written.
bool WriteRemarkFile(const std::string& path, std::string_view text);

// The plain text of a comment file; false when it cannot be read.
bool ReadRemarkText(const std::string& path, std::string& text);

}  // namespace qorvel
