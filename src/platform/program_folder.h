#pragma once
#include <string>

namespace qorvel {

// The program folder, ending in "/". Resolution:
//  1. the environment variable QORVEL_HOME when set; a folder without dat/
//     (new or empty) is created and seeded from the data template;
//  2. the executable's folder when it holds a writable dat/;
//  3. $XDG_DATA_HOME/qorvel (default ~/.local/share/qorvel), created on first
//     use and seeded from the installed data template (missing files only)
//     at every start.
// Seeding never overwrites a file, and puts each file there whole or not at
// all. A seeding cut short (a full disk) leaves a mark in the folder, and the
// next start finishes it, for QORVEL_HOME as well.
// The result is computed once and kept for the run.
const std::string& ProgramFolder();

// Whether this run's seeding of the program folder, if it seeded, was
// finished; false with a Chinese message naming the file and the reason.
bool ProgramFolderSeeded(std::string* error);

// Forgets the kept result (tests change QORVEL_HOME between cases).
void ResetProgramFolder();

// The data template folder (resources/program of the source tree, or the
// installed copy beside the executable); ends in "/".
std::string TemplateFolder();

// Copies every file of the template that the target lacks; never overwrites.
// Returns false when a folder or file could not be made, with a Chinese
// message; the folder then keeps its seeding mark.
bool SeedFromTemplate(const std::string& templateDir, const std::string& target, std::string* error = nullptr);

}  // namespace qorvel
