#pragma once
// In-memory rich-text pane: records lines and their runs with formats. Used by
// tests, by headless runs and as the model that is saved to and read from RTF.
#include <string>
#include <string_view>
#include <vector>

#include "platform/rich_text_sink.h"

namespace qorvel {

class MemoryRichText : public RichTextSink {
public:
    MemoryRichText() = default;

    void Clear() override;
    void SetDefaultFormat(const CharFormat& format) override;
    CharFormat DefaultFormat() const override { return doc_.defaultFormat; }
    void SetFirstIndent(int pixels) override { firstIndent_ = pixels; }
    int FirstIndent() const { return firstIndent_; }

    void SetSelFormat(const CharFormat& format) override { sel_ = format; }
    CharFormat SelFormat() const override { return sel_; }

    void AddLines(std::string_view text) override;
    int LineCount() const override { return int(doc_.lines.size()); }
    std::string Line(int index) const override;
    void ReplaceLine(int index, std::string_view text) override;

    void SetSelStart(int position) override;
    int SelStart() const override { return selStart_; }
    void SetSelLength(int length) override;
    int SelLength() const override { return selLength_; }

    RichDocument Document() const override { return doc_; }
    void SetDocument(const RichDocument& document) override;

    // Direct read access for tests.
    const RichDocument& Doc() const { return doc_; }
    // Length of the whole text in caret units (UTF-16 units, line break 1).
    int TextLength() const;

private:
    RichLine MakeLine(std::string text) const;
    // The length counted over every line (after a change other than adding lines).
    int CountTextLength() const;

    RichDocument doc_;
    CharFormat sel_;
    int firstIndent_ = 0;
    int selStart_ = 0;
    int selLength_ = 0;
    int textLength_ = 0;  // kept with every change, so adding lines does not recount the pane
};

// Splits a text at "\r\n", "\r" or "\n"; a trailing line end gives a final
// empty piece, and an empty text gives one empty piece.
std::vector<std::string> SplitTextLines(std::string_view text);

// Calls f(line) for each line of text, split as SplitTextLines splits it.
template <class F>
void ForEachTextLine(std::string_view text, F&& f) {
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') continue;
        f(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    f(text.substr(start));
}

// Number of UTF-16 code units of a UTF-8 text.
int Utf16Length(std::string_view utf8);

// Merges neighbouring runs of equal format and drops empty runs (an empty
// line keeps one empty run).
void NormalizeLine(RichLine& line);

// Compact text form for golden-file tests, one entry per run:
//   "<line>|<size>|<style>|#rrggbb|<text>"
// style is a combination of B, I, U or "-"; a run in another font adds
// "@<font>" after the style. A line with a first indent is preceded by
// "<line>|indent <n>".
std::string DumpRichDocument(const RichDocument& document);

}  // namespace qorvel
