// The INI reader and writer: any bytes as a file, then writes, deletions and erasures taken from the input.
// Every value must read as an integer, a float or a bool without fault, a plain write must read back at once,
// and what a successful save puts on disk must read back as the object that saved it held it.
//
// Input: the file's bytes, then optionally the line "--writes--" and one operation per line, fields
// separated by a tab: "section<TAB>key<TAB>value" writes, "section<TAB>key" deletes a key, "section" erases a
// section.
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel::fuzz {

namespace {

constexpr std::string_view kWritesMark = "\n--writes--\n";

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return parts;
        from = at + 1;
    }
}

// The reader's blanks (ini_file.h: space, tab and NUL), and the CR of a line end.
bool HasOuterBlank(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\0'; };
    return !s.empty() && (blank(s.front()) || blank(s.back()));
}

// A write whose names and value the file can hold as they are, so that it must read back unchanged: one
// line, no blanks around, a section name without ']' and a key that neither starts a comment or a section
// nor holds '='.
bool IsPlainWrite(std::string_view section, std::string_view key, std::string_view value) {
    const auto oneLine = [](std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; };
    return oneLine(section) && oneLine(key) && oneLine(value) && !HasOuterBlank(section) && !HasOuterBlank(key) &&
           !HasOuterBlank(value) && section.find(']') == std::string_view::npos && !key.empty() &&
           key.find('=') == std::string_view::npos && key.front() != ';' && key.front() != '[' &&
           IsWellFormedUtf8(section) && IsWellFormedUtf8(key) && IsWellFormedUtf8(value);
}

// Reads every value of every section in every way a setting is read.
void ReadEveryValue(const IniFile& ini) {
    for (const std::string& section : ini.ReadSections()) {
        for (const std::string& key : ini.ReadSection(section)) {
            ini.ReadString(section, key, "d");
            ini.ReadInteger(section, key, 7);
            ini.ReadBool(section, key, true);
            ini.ReadFloat(section, key, 0.5);
        }
    }
}

void CheckSameContent(const IniFile& a, const IniFile& b) {
    Check(a.ReadSections() == b.ReadSections(), "the saved file reads back with other sections");
    for (const std::string& section : a.ReadSections()) {
        Check(a.ReadSectionValues(section) == b.ReadSectionValues(section),
              "the saved file reads back with other keys or values");
        Check(a.ReadSectionLines(section) == b.ReadSectionLines(section), "the saved file reads back with other lines");
    }
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qorvel;
    using namespace qorvel::fuzz;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t mark = input.find(kWritesMark);
    const std::string_view file = input.substr(0, mark);
    const std::string_view writes = mark == std::string_view::npos ? "" : input.substr(mark + kWritesMark.size());

    const std::string path = ScratchFolder() + "fuzz.ini";
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(file.data(), static_cast<std::streamsize>(file.size()));
    }
    IniFile ini(path, false);
    Check(ini.loaded(), "the INI file was not read");
    ReadEveryValue(ini);

    if (!writes.empty()) {
        for (const std::string_view line : Split(writes, '\n')) {
            const std::vector<std::string_view> f = Split(line, '\t');
            if (f.size() >= 3) {
                if (ini.WriteString(f[0], f[1], f[2]) && IsPlainWrite(f[0], f[1], f[2]))
                    Check(ini.ReadString(f[0], f[1]) == f[2], "a written value does not read back");
            } else if (f.size() == 2) {
                ini.DeleteKey(f[0], f[1]);
            } else {
                ini.EraseSection(f[0]);
            }
        }
    }

    if (!ini.UpdateFile()) {
        Check(!ini.lastError().empty(), "a failed save without a message");
        return 0;
    }
    IniFile again(path, false);
    Check(again.loaded(), "the saved INI file was not read");
    CheckSameContent(ini, again);
    return 0;
}
