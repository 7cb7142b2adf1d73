#pragma once
#include <string>

namespace qorvel {

// True when path names a regular file (symbolic links followed) whose content
// is a program Linux can start: an ELF binary or a script beginning with "#!".
// The permission bits are not looked at.
bool IsExecutableFile(const std::string& path);

}  // namespace qorvel
