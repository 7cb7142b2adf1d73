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

// Why `what` could not be created or written, by the system error number
// (“…”不是文件夹, 磁盘已满，…): the middle of the messages above.
std::string FolderWriteReason(const std::string& what, int code);

// What the program does with its folder before the main window opens: finds
// it, seeded from the data template when it is new or its last seeding was
// cut short (ProgramFolder), and checks that it can hold the data. False with
// a Chinese message when the seeding could not be finished or the folder
// cannot be used.
bool PrepareProgramFolder(std::string* error);

}  // namespace qorvel
