#pragma once
#include <string>

namespace qorvel {

// Whether the program can keep its data in `folder` (the program folder) and
// its dat/: each is a folder, the user may write in it, and the disk takes a
// new file (a small file is written and removed in dat/). False with a
// Chinese message that names the folder and the reason (not a folder, no
// permission, a read-only or full disk).
bool CheckProgramFolder(const std::string& folder, std::string* error);

// The message for a folder that failed with a system error number `code`
// while `what` was created or written.
std::string ProgramFolderProblem(const std::string& folder, const std::string& what, int code);

}  // namespace qorvel
