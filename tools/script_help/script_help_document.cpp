/*
 * Turns the tab-separated help table and the opening text into one RTF help page. HelpRtf drives
 * the path: ParseHelpTable splits and validates the rows into HelpEntry values, DocumentOrder
 * moves each entry ahead of earlier entries that mention it, HelpDocument lays out the opening
 * lines and the entry lines with their character formats, and WriteRtf renders the result.
 * SplitLines and SplitTabs do the splitting for both inputs. No state is shared between calls.
 */
#include "script_help_document.h"

#include <algorithm>

#include "platform/rtf_writer.h"

namespace qorvel::scripthelp {

namespace {

constexpr double kTextSize = 10.5;
constexpr size_t kFields = 6;

// Splits on LF and drops a trailing CR, so CRLF input works too. Looping while start <= size keeps
// a last line that has no newline. For "a\nb\n" the loop yields "a", "b", "", and the trailing
// empty line is then popped. Empty input leaves no lines at all.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Keeps every field, empty ones included, so N tabs always give N+1 fields. "a\t" gives "a" and
// "".
std::vector<std::string> SplitTabs(std::string_view line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        fields.emplace_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields;
}

// The error pointer may be null, in which case only false is returned.
bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

std::string EntryText(const HelpEntry& e) {
    return e.heading + "\n" + e.purpose + "\n" + e.arguments + "\n" + e.result + "\n" + e.example;
}

void AddLine(RichDocument& doc, std::string text, const CharFormat& format) {
    doc.lines.push_back(RichLine{{TextRun{std::move(text), format}}, 0});
}

}  // namespace

bool ParseHelpTable(std::string_view tsv, std::vector<HelpEntry>& entries, std::string* error) {
    entries.clear();
    const std::vector<std::string_view> lines = SplitLines(tsv);
    if (lines.empty()) return Fail(error, "the help table is empty");
    // Index 0 is the header and is skipped, so a table with only a header parses to zero entries.
    // The row label uses i + 1 because that is the line's one-based number in the file.
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string row = "help table line " + std::to_string(i + 1);
        std::vector<std::string> f = SplitTabs(lines[i]);
        if (f.size() != kFields) return Fail(error, row + ": expected 6 fields");
        for (const std::string& field : f)
            if (field.empty()) return Fail(error, row + ": empty field");
        HelpEntry e{f[0], f[1], f[2], f[3], f[4], f[5]};
        // rfind at position 0 is a starts-with test. back() is safe because the empty-field check
        // above has already passed.
        if (e.heading.rfind(e.name + "(", 0) != 0 || e.heading.back() != ')')
            return Fail(error, row + ": the heading must read name(arguments)");
        entries.push_back(std::move(e));
    }
    return true;
}

std::vector<HelpEntry> DocumentOrder(std::vector<HelpEntry> entries) {
    // Each move puts an entry before every earlier entry that names it, so at
    // most one pass per entry is needed.
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::string key = entries[i].name + "(";
        for (size_t j = 0; j < i; ++j) {
            if (EntryText(entries[j]).find(key) == std::string::npos) continue;
            // Rotating [j, i+1) puts entry i at position j and shifts j..i-1 down by one. Example:
            // with 算四柱 before 四柱, and the text of 算四柱 containing "四柱(", entry 1 moves to position
            // 0.
            std::rotate(entries.begin() + static_cast<std::ptrdiff_t>(j),
                        entries.begin() + static_cast<std::ptrdiff_t>(i),
                        entries.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            break;
        }
    }
    return entries;
}

RichDocument HelpDocument(const std::vector<std::string>& openingLines, const std::vector<HelpEntry>& entries) {
    RichDocument doc;
    doc.defaultFormat.size = kTextSize;
    CharFormat body;
    body.size = kTextSize;
    // Each format copies the previous one, so headings are bold as well as blue.
    CharFormat title = body;
    title.bold = true;
    CharFormat heading = title;
    heading.color = clBlue;
    for (const std::string& line : openingLines) {
        // The "# " marker (two bytes) is removed from the title text.
        if (line.rfind("# ", 0) == 0)
            AddLine(doc, line.substr(2), title);
        else
            AddLine(doc, line, body);
    }
    // One empty line separates the opening from the first entry.
    AddLine(doc, "", body);
    for (const HelpEntry& e : entries) {
        AddLine(doc, e.heading, heading);
        AddLine(doc, "功能：" + e.purpose, body);
        AddLine(doc, "参数：" + e.arguments, body);
        AddLine(doc, "返回：" + e.result, body);
        AddLine(doc, "示例：" + e.example, body);
        AddLine(doc, "", body);
    }
    return doc;
}

bool HelpRtf(std::string_view tsv, std::string_view opening, std::string& rtf, std::string* error) {
    std::vector<HelpEntry> entries;
    if (!ParseHelpTable(tsv, entries, error)) return false;
    std::vector<std::string> openingLines;
    for (std::string_view line : SplitLines(opening)) openingLines.emplace_back(line);
    // Entries are moved into DocumentOrder, which works on its own copy and returns the reordered
    // list.
    rtf = WriteRtf(HelpDocument(openingLines, DocumentOrder(std::move(entries))));
    return true;
}

}  // namespace qorvel::scripthelp
