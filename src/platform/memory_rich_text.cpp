/*
 * Keeps a rich-text pane in memory as lines of formatted runs, and tracks the caret length of the
 * whole text in textLength_, in UTF-16 units with 1 for each line break. AddLines adds to that
 * count line by line. ReplaceLine and SetDocument recount it over every line and then clamp the
 * selection to the new length. DumpRichDocument turns a document into a line-per-run text that
 * tests can compare.
 */
#include "platform/memory_rich_text.h"

#include <algorithm>
#include <cstdio>

namespace qorvel {

std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    ForEachTextLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Each byte that is not a continuation byte counts one unit, and a four-byte lead byte counts one
// more; e.g. "a€😀" (1+3+4 bytes) gives 1+1+2 = 4.
int Utf16Length(std::string_view utf8) {
    int n = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++n;  // lead byte or ASCII
        if (c >= 0xF0) ++n;           // four-byte form: a surrogate pair
    }
    return n;
}

void NormalizeLine(RichLine& line) {
    std::vector<TextRun> merged;
    for (auto& run : line.runs) {
        if (run.text.empty()) continue;
        if (!merged.empty() && merged.back().format == run.format)
            merged.back().text += run.text;
        else
            merged.push_back(std::move(run));
    }
    // Reached only when every run was empty, so no run was moved, and front() still holds the
    // first run's format.
    if (merged.empty()) {
        CharFormat f = line.runs.empty() ? CharFormat{} : line.runs.front().format;
        merged.push_back(TextRun{std::string(), f});
    }
    line.runs = std::move(merged);
}

void MemoryRichText::Clear() {
    doc_.lines.clear();
    selStart_ = selLength_ = 0;
    textLength_ = 0;
}

void MemoryRichText::SetDefaultFormat(const CharFormat& format) {
    doc_.defaultFormat = format;
    sel_ = format;
}

RichLine MemoryRichText::MakeLine(std::string text) const {
    RichLine line;
    line.firstIndent = firstIndent_;
    line.runs.push_back(TextRun{std::move(text), sel_});
    return line;
}

void MemoryRichText::AddLines(std::string_view text) {
    ForEachTextLine(text, [&](std::string_view piece) {
        // Each line after the first adds 1 for its break; e.g. AddLines("ab\ncd") on an empty pane
        // adds 0+2, then 1+2, for 5.
        textLength_ += (doc_.lines.empty() ? 0 : 1) + Utf16Length(piece);
        doc_.lines.push_back(MakeLine(std::string(piece)));
    });
    // The caret goes to the end of the text, with nothing selected.
    selStart_ = TextLength();
    selLength_ = 0;
}

std::string MemoryRichText::Line(int index) const {
    if (index < 0 || index >= LineCount()) return std::string();
    return doc_.lines[size_t(index)].text();
}

void MemoryRichText::ReplaceLine(int index, std::string_view text) {
    if (index < 0 || index >= LineCount()) return;
    auto pieces = SplitTextLines(text);
    // A text with line breaks becomes several lines, and each of them takes the replaced line's
    // indent, not the current firstIndent_.
    int indent = doc_.lines[size_t(index)].firstIndent;
    std::vector<RichLine> lines;
    for (auto& piece : pieces) {
        RichLine line = MakeLine(std::move(piece));
        line.firstIndent = indent;
        lines.push_back(std::move(line));
    }
    auto at = doc_.lines.erase(doc_.lines.begin() + index);
    doc_.lines.insert(at, lines.begin(), lines.end());
    // The number of lines may have changed, so the length is counted again, and SetSelStart clamps
    // both the start and the length to it.
    textLength_ = CountTextLength();
    SetSelStart(selStart_);
}

int MemoryRichText::TextLength() const { return textLength_; }

int MemoryRichText::CountTextLength() const {
    if (doc_.lines.empty()) return 0;
    // Counts one break between each pair of neighbouring lines.
    int n = int(doc_.lines.size()) - 1;
    for (const auto& line : doc_.lines)
        for (const auto& run : line.runs) n += Utf16Length(run.text);
    return n;
}

void MemoryRichText::SetSelStart(int position) {
    selStart_ = std::clamp(position, 0, TextLength());
    // The length is clamped again because the start may have moved closer to the end.
    SetSelLength(selLength_);
}

void MemoryRichText::SetSelLength(int length) { selLength_ = std::clamp(length, 0, TextLength() - selStart_); }

void MemoryRichText::SetDocument(const RichDocument& document) {
    doc_ = document;
    for (auto& line : doc_.lines) NormalizeLine(line);
    textLength_ = CountTextLength();
    // The selection format goes back to the new document's default.
    sel_ = doc_.defaultFormat;
    selStart_ = selLength_ = 0;
}

namespace {

std::string SizeText(double size) {
    char buf[32];
    // %g drops trailing zeros, so 10.0 gives "10" and 10.5 gives "10.5".
    std::snprintf(buf, sizeof buf, "%g", size);
    return buf;
}

std::string StyleText(const CharFormat& f) {
    std::string s;
    if (f.bold) s += 'B';
    if (f.italic) s += 'I';
    if (f.underline) s += 'U';
    // Bold and italic give "BI"; a plain run gives "-", followed by "@" and the font name when it
    // has one.
    if (s.empty()) s = "-";
    if (!f.fontName.empty()) s += "@" + f.fontName;
    return s;
}

std::string ColorText(Rgb c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

}  // namespace

std::string DumpRichDocument(const RichDocument& document) {
    std::string out;
    for (size_t i = 0; i < document.lines.size(); ++i) {
        const RichLine& line = document.lines[i];
        std::string no = std::to_string(i);
        // An indent entry is written only for a non-zero indent.
        if (line.firstIndent != 0) out += no + "|indent " + std::to_string(line.firstIndent) + "\n";
        for (const auto& run : line.runs)
            out += no + "|" + SizeText(run.format.size) + "|" + StyleText(run.format) + "|" +
                   ColorText(run.format.color) + "|" + run.text + "\n";
    }
    return out;
}

}  // namespace qorvel
