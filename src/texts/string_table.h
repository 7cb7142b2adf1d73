#pragma once
// The program's string table: short texts by number, compiled in from
// resources/strings/*.txt (UTF-8). Each file holds lines "id<TAB>Name<TAB>text"
// where Name is a PascalCase identifier; code names the id through the
// generated header "texts/string_ids.h" (text_id::Name). Lines starting with
// '#' and blank lines are ignored. In the text, "\r", "\n", "\t" and "\\"
// stand for a carriage return, line feed, tab and backslash (a line break
// inside a text is written "\r\n").
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

class StringTable {
public:
    // The compiled-in table, parsed once on first use.
    static const StringTable& Instance();

    // Adds the entries of one file's text; faults (a malformed line, an id or a
    // name seen before) are recorded with the file name and line number, and
    // such a line adds nothing.
    void AddFile(std::string_view fileText, std::string_view fileName);

    // The text of an id; an id the table lacks gives an empty text.
    std::string Text(int id) const;
    bool Has(int id) const { return texts_.count(id) != 0; }
    const std::map<int, std::string>& Entries() const { return texts_; }
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    std::map<int, std::string> texts_;
    std::map<std::string, int, std::less<>> names_;
    std::vector<std::string> faults_;
};

// The text of a string-table id; empty when the table lacks it.
std::string LoadStr(int id);

}  // namespace qorvel
