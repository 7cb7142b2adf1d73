#pragma once
// The rich-text pane as the chart and script code see it: a list of lines,
// each made of runs of plain UTF-8 text with a character format. Text always
// goes in as plain text plus a format, never as markup.
//
// Model (the way a rich edit behaves when text is added after its selection
// attributes were set):
// - AddLines(text) appends the text at the end; a text holding line ends
//   ("\r\n", "\r" or "\n") becomes several lines, and a trailing line end
//   gives a final empty line. Every added line takes the current selection
//   attributes. Afterwards the caret stands at the end with nothing selected.
// - SetDefaultFormat sets the pane's default format and makes it the
//   current selection format too (as in a freshly cleared pane).
// - SetFirstIndent applies to the lines added after it.
// - Caret positions and selection lengths count UTF-16 code units, and each
//   line break counts 1, as in the native rich edits.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorvel {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

// The named colours of the Windows class library, by their RGB values.
inline constexpr Rgb clBlack{0x00, 0x00, 0x00};
inline constexpr Rgb clMaroon{0x80, 0x00, 0x00};
inline constexpr Rgb clGreen{0x00, 0x80, 0x00};
inline constexpr Rgb clOlive{0x80, 0x80, 0x00};
inline constexpr Rgb clNavy{0x00, 0x00, 0x80};
inline constexpr Rgb clPurple{0x80, 0x00, 0x80};
inline constexpr Rgb clTeal{0x00, 0x80, 0x80};
inline constexpr Rgb clGray{0x80, 0x80, 0x80};
inline constexpr Rgb clSilver{0xC0, 0xC0, 0xC0};
inline constexpr Rgb clRed{0xFF, 0x00, 0x00};
inline constexpr Rgb clLime{0x00, 0xFF, 0x00};
inline constexpr Rgb clYellow{0xFF, 0xFF, 0x00};
inline constexpr Rgb clBlue{0x00, 0x00, 0xFF};
inline constexpr Rgb clFuchsia{0xFF, 0x00, 0xFF};
inline constexpr Rgb clAqua{0x00, 0xFF, 0xFF};
inline constexpr Rgb clWhite{0xFF, 0xFF, 0xFF};

// A Windows colour value as stored in settings (0x00BBGGRR) and back.
constexpr Rgb RgbFromColorRef(std::uint32_t bgr) {
    return Rgb{std::uint8_t(bgr & 0xFF), std::uint8_t((bgr >> 8) & 0xFF), std::uint8_t((bgr >> 16) & 0xFF)};
}
constexpr std::uint32_t ColorRefFromRgb(Rgb c) {
    return std::uint32_t(c.r) | (std::uint32_t(c.g) << 8) | (std::uint32_t(c.b) << 16);
}

struct CharFormat {
    double size = 10;  // points; halves occur in rich text (10.5)
    Rgb color = clBlack;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::string fontName;  // empty: the pane's own font
    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

struct TextRun {
    std::string text;  // UTF-8, no line ends
    CharFormat format;
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// One line (paragraph). An empty line holds one run with empty text, so its
// format is kept.
struct RichLine {
    std::vector<TextRun> runs;
    int firstIndent = 0;  // pixels
    // A part of a long written line that a pane shows as a paragraph of its
    // own: copied and saved joined to the line before it, with no break.
    bool continues = false;
    std::string text() const {
        std::string s;
        for (const auto& r : runs) s += r.text;
        return s;
    }
    friend bool operator==(const RichLine&, const RichLine&) = default;
};

struct RichDocument {
    std::vector<RichLine> lines;
    CharFormat defaultFormat;
    friend bool operator==(const RichDocument&, const RichDocument&) = default;
};

class RichTextSink {
public:
    virtual ~RichTextSink() = default;

    virtual void Clear() = 0;

    virtual void SetDefaultFormat(const CharFormat& format) = 0;
    virtual CharFormat DefaultFormat() const = 0;
    virtual void SetFirstIndent(int pixels) = 0;

    virtual void SetSelFormat(const CharFormat& format) = 0;
    virtual CharFormat SelFormat() const = 0;

    virtual void AddLines(std::string_view text) = 0;
    virtual int LineCount() const = 0;
    virtual std::string Line(int index) const = 0;  // empty when out of range
    // Replaces the text of one line (index out of range: nothing happens); the
    // new text takes the current selection attributes.
    virtual void ReplaceLine(int index, std::string_view text) = 0;

    virtual void SetSelStart(int position) = 0;  // clamped to the text
    virtual int SelStart() const = 0;
    virtual void SetSelLength(int length) = 0;  // clamped to the text
    virtual int SelLength() const = 0;

    // The whole content with formats (for saving), and replacing it (loading).
    virtual RichDocument Document() const = 0;
    virtual void SetDocument(const RichDocument& document) = 0;

    // Conveniences over the operations above.
    void SetDefaultAttributes(double size, Rgb color, bool bold) {
        CharFormat f = DefaultFormat();
        f.size = size;
        f.color = color;
        f.bold = bold;
        f.italic = false;
        f.underline = false;
        SetDefaultFormat(f);
    }
    int DefaultSize() const { return int(DefaultFormat().size); }
    void SetSelColor(Rgb color) {
        CharFormat f = SelFormat();
        f.color = color;
        SetSelFormat(f);
    }
    void SetSelBold(bool bold) {
        CharFormat f = SelFormat();
        f.bold = bold;
        SetSelFormat(f);
    }
    void SetSelSize(double size) {
        CharFormat f = SelFormat();
        f.size = size;
        SetSelFormat(f);
    }
    // All lines joined with "\r\n".
    std::string Text() const {
        std::string s;
        for (int i = 0, n = LineCount(); i < n; ++i) {
            if (i) s += "\r\n";
            s += Line(i);
        }
        return s;
    }
};

}  // namespace qorvel
