#pragma once
#include <string>

namespace qorvel {

// The closing text of the chart text, dat/EndInfo.txt: GBK, lines ending in CR LF.

// The file of the program folder.
std::string EndInfoPath();

// The file's lines joined by "\n" (no line end after the last); false when the
// file is missing or unreadable, with `text` empty.
bool ReadEndInfo(const std::string& path, std::string& text);

// Writes the lines of `text` ("\n" or "\r\n" between them), each ending in
// CR LF, replacing the file through a temporary file. A character GBK cannot
// hold is refused before anything is written. False with the reason.
bool WriteEndInfo(const std::string& path, const std::string& text, std::string* error);

}  // namespace qorvel
