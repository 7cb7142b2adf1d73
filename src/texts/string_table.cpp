/*
 * Parses the compiled-in string files into a map from id to unescaped text and answers lookups by
 * id. Each line is checked for an integer id, a PascalCase name and text, separated by tabs. A bad
 * line, a repeated id or a repeated name is recorded as a fault and skipped, so the earlier entry
 * wins. LoadStr reads the single shared table and notes the text it returns in the thread's open
 * ServedTextLog.
 */
#include "texts/string_table.h"

#include <charconv>

#include "texts/embedded_files.h"
#include "texts/served_texts.h"

namespace qorvel {

namespace {

std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A lone backslash at the very end is copied as is.
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        switch (s[++i]) {
            case 'r': out += '\r'; break;
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            // Any other escape keeps both characters, so "a\qb" stays "a\qb".
            default:
                out += '\\';
                out += s[i];
                break;  // kept as written
        }
    }
    return out;
}

// A PascalCase identifier: an ASCII capital, then ASCII letters and digits.
bool IsEntryName(std::string_view s) {
    auto alnum = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); };
    if (s.empty() || s.front() < 'A' || s.front() > 'Z') return false;
    for (char c : s)
        if (!alnum(c)) return false;
    return true;
}

}  // namespace

void StringTable::AddFile(std::string_view fileText, std::string_view fileName) {
    int lineNo = 0;
    size_t pos = 0;
    while (pos < fileText.size()) {
        size_t end = fileText.find('\n', pos);
        if (end == std::string_view::npos) end = fileText.size();
        std::string_view line = fileText.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Drops the carriage return of CRLF endings so they parse like LF files.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;

        auto where = [&] { return std::string(fileName) + ":" + std::to_string(lineNo) + ": "; };
        size_t tab = line.find('\t');
        size_t nameTab = tab == line.npos ? line.npos : line.find('\t', tab + 1);
        int id = 0;
        // The id must fill everything before the first tab: spaces, a plus sign or trailing
        // characters fail the ptr check below.
        auto [ptr, ec] = std::from_chars(line.data(), line.data() + (tab == line.npos ? line.size() : tab), id);
        if (nameTab == line.npos || ec != std::errc() || ptr != line.data() + tab ||
            !IsEntryName(line.substr(tab + 1, nameTab - tab - 1))) {
            faults_.push_back(where() + "expected \"id<TAB>Name<TAB>text\" with a PascalCase Name");
            continue;
        }
        std::string name(line.substr(tab + 1, nameTab - tab - 1));
        // The id is checked before the name is claimed, so a line rejected for its id leaves its
        // name free for a later line.
        if (texts_.count(id)) {
            faults_.push_back(where() + "id " + std::to_string(id) + " given twice");
            continue;
        }
        if (auto [it, added] = names_.emplace(name, id); !added) {
            faults_.push_back(where() + "name " + name + " given twice (first for id " + std::to_string(it->second) +
                              ")");
            continue;
        }
        texts_.emplace(id, Unescape(line.substr(nameTab + 1)));
    }
}

const StringTable& StringTable::Instance() {
    // Built once on first call; the C++ rules for function-local statics make that initialisation
    // happen only once even across threads.
    static const StringTable table = [] {
        StringTable t;
        for (const auto* f = embedded::StringFiles(); f->name; ++f)
            t.AddFile(std::string_view(reinterpret_cast<const char*>(f->data), f->size), f->name);
        return t;
    }();
    return table;
}

std::string StringTable::Text(int id) const {
    auto it = texts_.find(id);
    return it == texts_.end() ? std::string() : it->second;
}

std::string LoadStr(int id) {
    std::string text = StringTable::Instance().Text(id);
    // The source label is built only when a log is open, which avoids string formatting on every
    // ordinary lookup.
    if (ServedTextLog::Open()) ServedTextLog::Note("string " + std::to_string(id), text);
    return text;
}

}  // namespace qorvel
