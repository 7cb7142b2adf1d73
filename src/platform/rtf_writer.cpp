/*
 * Writes a RichDocument as RTF. A first pass collects every run's font name and colour into
 * tables; the header then lists every font under \fcharset134 and \ansicpg936. Each line writes
 * \pard and \fi when its first indent changes, and each run writes a control word only for a
 * format field that differs from the last one written. AppendRtfText escapes the text and tracks
 * whether a control word needs a delimiting space.
 */
#include "platform/rtf_writer.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/encoding.h"

namespace qorvel {

namespace {

// Appends text as RTF: ASCII as it stands (specials escaped), characters
// with a GBK form as \'hh bytes, the rest as \uN? (surrogate pairs above the
// basic plane). needSpace tells that the last thing written was a control
// word that a letter, digit, blank or '-' would run into.
void AppendRtfText(std::string& out, const std::string& utf8, bool& needSpace) {
    // Writes the delimiting space only before a character that could extend a control word: after
    // \b, text "1" must be written "\b 1".
    auto literal = [&](char c) {
        bool isDelimited =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '-';
        if (needSpace && isDelimited) out += ' ';
        needSpace = false;
        out += c;
    };
    auto word = [&](const std::string& w) {
        out += w;
        needSpace = true;
    };
    for (char32_t cp : Utf8ToU32(utf8)) {
        if (cp < 0x80) {
            char c = char(cp);
            if (c == '\\' || c == '{' || c == '}') {
                out += '\\';
                out += c;
                needSpace = false;
            } else if (c == '\t') {
                word("\\tab");
            } else if (cp < 0x20 || cp == 0x7F) {
                // Other control characters have no place in a line.
            } else {
                literal(c);
            }
            continue;
        }
        // Characters from U+0080 up that GBK can encode are written as \'hh bytes.
        std::string ch = U32ToUtf8(std::u32string(1, cp));
        if (HasGbkForm(ch)) {
            char buf[8];
            for (unsigned char b : Utf8ToGbk(ch)) {
                std::snprintf(buf, sizeof buf, "\\'%02x", b);
                out += buf;
            }
            needSpace = false;
            continue;
        }
        auto unicode = [&](unsigned unit) {
            int n = unit > 0x7FFF ? int(unit) - 0x10000 : int(unit);
            out += "\\u" + std::to_string(n);
            needSpace = false;
            out += '?';
        };
        // Above U+FFFF the high and then the low surrogate are written: U+1F600 gives 0xD83D and
        // 0xDE00.
        if (cp > 0xFFFF) {
            unsigned v = unsigned(cp) - 0x10000;
            unicode(0xD800 + (v >> 10));
            unicode(0xDC00 + (v & 0x3FF));
        } else {
            unicode(unsigned(cp));
        }
    }
}

// Named fonts get entries after f0, also one named like f0, so that a run's
// explicit font reads back as explicit.
int IndexOf(std::vector<std::string>& list, const std::string& s) {
    // The search starts at 1, so a run font named like f0 still gets its own index and an explicit
    // \f.
    for (size_t i = 1; i < list.size(); ++i)
        if (list[i] == s) return int(i);
    list.push_back(s);
    return int(list.size() - 1);
}

// The \cf index written is this index plus one, because the table opens with the empty auto entry.
int IndexOf(std::vector<Rgb>& list, Rgb c) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == c) return int(i);
    list.push_back(c);
    return int(list.size() - 1);
}

// Rounds to whole half points: 10.3 pt gives 21.
int HalfPoints(double size) { return int(std::lround(size * 2)); }

}  // namespace

std::string WriteRtf(const RichDocument& document) {
    const std::string defaultFont =
        document.defaultFormat.fontName.empty() ? kRtfDefaultFont : document.defaultFormat.fontName;
    std::vector<std::string> fonts{defaultFont};
    std::vector<Rgb> colors;
    auto FontIndex = [&](const CharFormat& f) { return f.fontName.empty() ? 0 : IndexOf(fonts, f.fontName); };
    for (const auto& line : document.lines)
        for (const auto& run : line.runs) {
            FontIndex(run.format);
            IndexOf(colors, run.format.color);
        }

    std::string out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052{\\fonttbl";
    for (size_t i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset134 ";
        bool needSpace = false;
        AppendRtfText(out, fonts[i], needSpace);
        out += ";}";
    }
    out += "}\r\n{\\colortbl ;";
    for (Rgb c : colors)
        out += "\\red" + std::to_string(c.r) + "\\green" + std::to_string(c.g) + "\\blue" + std::to_string(c.b) + ";";
    out += "}\r\n\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs" + std::to_string(HalfPoints(document.defaultFormat.size));

    // The state as the reader will see it; only changes are written.
    int font = 0, half = HalfPoints(document.defaultFormat.size), color = -1, indent = 0;
    bool bold = false, italic = false, underline = false;
    bool needSpace = true;
    auto word = [&](const std::string& w) {
        out += w;
        needSpace = true;
    };
    for (const auto& line : document.lines) {
        // \pard also resets the indent to 0, so \fi is written only for a nonzero indent.
        if (line.firstIndent != indent) {
            indent = line.firstIndent;
            word("\\pard");
            if (indent != 0) word("\\fi" + std::to_string(indent * kTwipsPerPixel));
        }
        for (const auto& run : line.runs) {
            const CharFormat& f = run.format;
            if (int i = FontIndex(f); i != font) word("\\f" + std::to_string(font = i));
            if (int h = HalfPoints(f.size); h != half) word("\\fs" + std::to_string(half = h));
            if (int c = IndexOf(colors, f.color) + 1; c != color) word("\\cf" + std::to_string(color = c));
            if (f.bold != bold) word((bold = f.bold) ? "\\b" : "\\b0");
            if (f.italic != italic) word((italic = f.italic) ? "\\i" : "\\i0");
            if (f.underline != underline) word((underline = f.underline) ? "\\ul" : "\\ulnone");
            AppendRtfText(out, run.text, needSpace);
        }
        // Every line, the last included, ends with \par, and the line end after it delimits the
        // word.
        out += "\\par\r\n";
        needSpace = false;
    }
    out += "}\r\n";
    return out;
}

}  // namespace qorvel
