// Writes resources/program/dat/解释语言.rtf from functions.tsv and opening.txt.
// Usage: generate_script_help <repository root>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "script_help_document.h"

namespace {

// Reads the whole file in binary mode, so the bytes reach the parser unchanged, CR included. It
// returns false only when the file cannot be opened.
bool ReadAll(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 marks wrong usage; every read, parse or write failure below exits with 1.
    if (argc != 2) {
        std::cerr << "usage: generate_script_help <repository root>\n";
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::string tsv, opening, rtf, error;
    if (!ReadAll(root / "tools/script_help/functions.tsv", tsv) ||
        !ReadAll(root / "tools/script_help/opening.txt", opening)) {
        std::cerr << "cannot read the help sources under " << root << "\n";
        return 1;
    }
    // On failure HelpRtf leaves rtf untouched and puts its message in error, which is printed as
    // is.
    if (!qorvel::scripthelp::HelpRtf(tsv, opening, rtf, &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    const std::filesystem::path out = root / "resources/program/dat" / "解释语言.rtf";
    std::ofstream file(out, std::ios::binary);
    file << rtf;
    // A file that could not be opened also fails here, because the insertion and the flush both
    // fail on that stream.
    if (!file.flush()) {
        std::cerr << "cannot write " << out << "\n";
        return 1;
    }
    std::cout << "wrote " << out << "\n";
    return 0;
}
