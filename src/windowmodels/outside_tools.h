#pragma once
// The Qt-free side of the outside tools: the list of attached tools in
// dat/external.ini, the tool folders under external/ and the judge text.
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

// The rows of the tools listed in dat/external.ini, in the order of its
// sections (the menu's order). A section's `index` defaults to 0; a section
// whose index is no row of OutsideToolTable is skipped. `active` is not read.
std::vector<int> AttachedToolRows(const std::string& programFolder);

// True when the tool of `row` is attached: its section has the key `active`.
bool IsToolAttached(const std::string& programFolder, int row);

// Records an attached tool: `active` = 1 and `index` = row in its section.
bool RecordAttachedTool(const std::string& programFolder, int row, std::string* error);

// The row of the tool named `baseName` (Latin letter case ignored), or -1.
int FindOutsideToolRow(std::string_view baseName);

// The base name of a chosen tool file: its name without folder, less its last
// four characters (the extension ".qvl").
std::string ToolBaseName(const std::string& path);

// program folder + "external/" + the table's spelling of the tool's name.
std::string ToolFolderOf(const std::string& programFolder, int row);

// Deletes every entry of a tool folder (no recursion) except the tool's
// program file (named like the tool, letter case ignored) and the files
// ending ".ndt" (letter case ignored). Failures are ignored.
void ClearToolFolder(const std::string& folder, std::string_view toolName);

// Copies a tool program into its folder as `name`, through a temporary file and
// a rename (a running old copy does not stop it), with mode 0755 on the copy.
bool CopyToolProgram(const std::string& source, const std::string& folder, std::string_view name, std::string* error);

// Removes carriage returns, line feeds, blanks, backslashes and double quotes,
// on whole characters.
void CleanJudgeText(std::string& text);

// The judge text of a remark: cleaned, then its first 722 characters.
std::string JudgeTextOf(std::string_view remark);

}  // namespace qorvel
