#pragma once
#include <string>

namespace qorvel {

// True when the file at `path` (UTF-8) is a program this system can run by
// itself: an ELF binary, or a script whose first line starts with "#!".
// False for anything else, and for a file that cannot be read.
bool IsExecutableFile(const std::string& path);

}  // namespace qorvel
