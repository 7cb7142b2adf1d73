/*
 * Parses RTF text into a RichDocument in one pass over the bytes. Run keeps a stack of GroupState
 * copies, one per open brace, and sends each control word, control symbol and plain byte to the
 * destination of the innermost group: text, font table, colour table or skipped. Bytes from \'hh
 * and from unescaped characters of 0x80 and up collect in a pending buffer tagged with their code
 * page and group. They are decoded to UTF-8 only when something else arrives, so a double-byte
 * character split across escapes decodes as one. Emitted text merges into runs of equal format,
 * each paragraph mark turns the open runs into a line, and Finish hands the lines to the document.
 */
#include "platform/rtf_reader.h"

#include <iconv.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/encoding.h"
#include "platform/memory_rich_text.h"
#include "platform/rtf_writer.h"

namespace qorvel {

namespace {

// ---- code pages -------------------------------------------------------------

const char* IconvName(int codePage) {
    // Maps a code page number to an iconv encoding name; any number not listed falls back to
    // CP1252.
    switch (codePage) {
        case 936: return "GBK";
        case 950: return "BIG5";
        case 932: return "CP932";
        case 949: return "CP949";
        case 874: return "CP874";
        case 1250: return "CP1250";
        case 1251: return "CP1251";
        case 1253: return "CP1253";
        case 1254: return "CP1254";
        case 1255: return "CP1255";
        case 1256: return "CP1256";
        case 1257: return "CP1257";
        case 1258: return "CP1258";
        case 1361: return "JOHAB";
        case 10000: return "MACINTOSH";
        default: return "CP1252";
    }
}

// Code page of a font's \fcharset; 0 means "the document's \ansicpg".
int CodePageOfCharset(int charset) {
    // Font entries start at charset 1 (see FontEntry), which takes the default branch here, so
    // unnamed charsets decode in the \ansicpg code page.
    switch (charset) {
        case 0: return 1252;
        case 77: return 10000;
        case 128: return 932;
        case 129: return 949;
        case 130: return 1361;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        default: return 0;  // 1 (default), 2 (symbol) and unknown ones
    }
}

// Owns one iconv descriptor from a code page to UTF-8; copying is deleted so the descriptor is
// closed only once.
class Iconv {
public:
    // iconv_open returns (iconv_t)-1 for an encoding the library lacks; Decode then takes its
    // byte-by-byte fallback.
    explicit Iconv(int codePage) : cd_(iconv_open("UTF-8", IconvName(codePage))) {}
    ~Iconv() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Bytes to UTF-8; a byte sequence without a character becomes U+FFFD.
    std::string Decode(std::string_view bytes) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) {
            // Without a converter, ASCII bytes pass through and each byte from 0x80 up becomes its
            // own U+FFFD.
            for (unsigned char b : bytes) out += b < 0x80 ? std::string(1, char(b)) : "\xEF\xBF\xBD";
            return out;
        }
        // Resets the conversion state so that nothing from an earlier call carries over.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(bytes.data());
        size_t left = bytes.size();
        // Converts through a 256-byte buffer; E2BIG only means the buffer is full, so the loop
        // appends it and carries on with the remaining input.
        while (left > 0) {
            char buf[256];
            char* dst = buf;
            size_t room = sizeof buf;
            size_t r = iconv(cd_, &src, &left, &dst, &room);
            out.append(buf, dst);
            // On an invalid or cut-off sequence one byte becomes U+FFFD and is skipped, the state
            // is reset and conversion resumes; a lone lead byte at the end thus yields a single
            // U+FFFD.
            if (r == size_t(-1) && errno != E2BIG) {  // invalid or cut-off sequence
                out += "\xEF\xBF\xBD";
                ++src;
                --left;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

// Code page 936 goes through GbkToUtf8; every other page uses one converter per code page and
// thread, made on first use and kept, since the descriptor carries state between calls.
std::string DecodeBytes(std::string_view bytes, int codePage) {
    if (codePage == 936) return GbkToUtf8(bytes);
    thread_local std::map<int, std::unique_ptr<Iconv>> converters;
    auto& c = converters[codePage];
    if (!c) c = std::make_unique<Iconv>(codePage);
    return c->Decode(bytes);
}

std::string Utf8Of(char32_t cp) { return U32ToUtf8(std::u32string(1, cp)); }

// ---- parser -------------------------------------------------------------------

enum class Dest { Text, Skip, FontTable, ColorTable };

// Format and destination of one RTF group; a nested group starts as a copy of its parent, so
// popping it restores the parent's state.
struct GroupState {
    Dest dest = Dest::Text;
    int font = -1;  // -1: the default font
    // Size in half points as \fs gives it: 24 is 12 pt.
    int halfPoints = 24;
    int color = 0;  // colour-table index, 0 = auto
    bool bold = false, italic = false, underline = false;
    int uc = 1;
    int firstIndent = 0;  // twips
};

struct FontEntry {
    std::string name;
    int charset = 1;
};

// Destinations whose content is never shown; such a word marks its group, and every group nested
// in it, as Dest::Skip. std::less<> lets Apply look up a string_view directly.
const std::set<std::string, std::less<>>& SkippedDestinations() {
    static const std::set<std::string, std::less<>> words{"author",
                                                          "buptim",
                                                          "colorschememapping",
                                                          "comment",
                                                          "creatim",
                                                          "datastore",
                                                          "doccomm",
                                                          "fldinst",
                                                          "filetbl",
                                                          "footer",
                                                          "footerf",
                                                          "footerl",
                                                          "footerr",
                                                          "footnote",
                                                          "generator",
                                                          "header",
                                                          "headerf",
                                                          "headerl",
                                                          "headerr",
                                                          "info",
                                                          "keywords",
                                                          "latentstyles",
                                                          "listoverridetable",
                                                          "listtable",
                                                          "mmathPr",
                                                          "nonshppict",
                                                          "object",
                                                          "operator",
                                                          "pgdsctbl",
                                                          "pict",
                                                          "pn",
                                                          "printim",
                                                          "revtbl",
                                                          "revtim",
                                                          "rsidtbl",
                                                          "stylesheet",
                                                          "subject",
                                                          "template",
                                                          "themedata",
                                                          "title",
                                                          "userprops",
                                                          "xmlnstbl"};
    return words;
}

// Run fills member tables and lists that nothing resets, so one parser serves one input, and the
// viewed text must outlive it.
class RtfParser {
public:
    explicit RtfParser(std::string_view in) : in_(in) {}

    // Braces push or pop group state, a backslash hands over to ControlWord, and any other byte
    // becomes text, a pending code-page byte or nothing.
    void Run(RichDocument& doc) {
        std::vector<GroupState> stack;
        int overflow = 0;
        // Groups deeper than kMaxDepth are only counted in overflow, which bounds the stack; their
        // closing braces are taken off the count before any real group is popped, and their
        // content uses the deepest real group's state.
        constexpr size_t kMaxDepth = 2000;
        size_t i = 0;
        while (i < in_.size()) {
            unsigned char c = in_[i];
            if (c == '{') {
                ++i;
                FlushBytes();
                skip_ = 0;
                if (stack.size() >= kMaxDepth) {
                    ++overflow;
                } else {
                    stack.push_back(stack.empty() ? GroupState{} : stack.back());
                }
                continue;
            }
            if (c == '}') {
                ++i;
                FlushBytes();
                skip_ = 0;
                if (overflow > 0) {
                    --overflow;
                    continue;
                }
                // A font entry whose name lacks a closing ';' is finished when its group closes.
                if (!stack.empty() && stack.back().dest == Dest::FontTable) EndFontName();
                if (!stack.empty()) stack.pop_back();
                // Anything after the outermost group's closing brace is ignored.
                if (stack.empty()) break;  // the document group is closed
                continue;
            }
            if (stack.empty()) {  // bytes before the document group
                ++i;
                continue;
            }
            GroupState& g = stack.back();
            if (c == '\\') {
                i = ControlWord(i + 1, g);
                continue;
            }
            ++i;
            if (c == '\r' || c == '\n') continue;
            if (skip_ > 0) {
                --skip_;
                continue;
            }
            if (c == '\t') {
                FlushBytes();
                Emit(g, "\t");
            } else if (c < 0x20) {
                // Other control bytes are dropped.
                continue;
            } else if (c >= 0x80) {
                // Unescaped bytes from 0x80 up are treated as code-page bytes, just like \'hh.
                AddByte(g, char(c));
            } else if (AwaitsTrailByte(g, c)) {
                // A printable ASCII byte right after an unpaired lead byte is that character's
                // trail, so it joins the pending bytes instead of becoming text.
                AddByte(g, char(c));
            } else {
                FlushBytes();
                PlainChar(g, char(c));
            }
        }
        FlushBytes();
        Finish(doc);
    }

private:
    // Handles the control word or symbol after a backslash; returns the next
    // position.
    size_t ControlWord(size_t i, GroupState& g) {
        // A backslash at the very end of the input is ignored.
        if (i >= in_.size()) return i;
        char c = in_[i];
        if (!std::isalpha(static_cast<unsigned char>(c))) return ControlSymbol(i, g);
        size_t start = i;
        while (i < in_.size() && std::isalpha(static_cast<unsigned char>(in_[i])) && i - start < 32) ++i;
        std::string_view word = in_.substr(start, i - start);
        std::optional<long> param;
        size_t p = i;
        // A '-' with no digits after it is left unconsumed and read next as text.
        bool negative = p < in_.size() && in_[p] == '-';
        if (negative) ++p;
        size_t digits = p;
        while (p < in_.size() && std::isdigit(static_cast<unsigned char>(in_[p])) && p - digits < 10) ++p;
        if (p > digits) {
            param = std::stol(std::string(in_.substr(digits, p - digits)));
            if (negative) *param = -*param;
            i = p;
        }
        // One space after a control word is its delimiter, not text.
        if (i < in_.size() && in_[i] == ' ') ++i;

        if (word == "bin") {  // binary data: skipped whatever the destination
            // \binN skips N raw bytes, clamped to the input's end; a missing or negative N skips
            // none.
            long n = std::max(0L, param.value_or(0));
            return std::min(in_.size(), i + size_t(n));
        }
        if (skip_ > 0 && word != "u") {
            --skip_;
            return i;
        }
        if (word != "u") FlushBytes();
        Apply(word, param, g);
        return i;
    }

    size_t ControlSymbol(size_t i, GroupState& g) {
        char c = in_[i++];
        if (c == '\'') {
            unsigned value = 0;
            int n = 0;
            // Reads at most two hex digits: \'b0 gives 11 * 16 + 0 = 176; a \' without hex digits
            // adds nothing.
            while (n < 2 && i < in_.size() && std::isxdigit(static_cast<unsigned char>(in_[i]))) {
                char h = in_[i++];
                value = value * 16 +
                        unsigned(std::isdigit(static_cast<unsigned char>(h)) ? h - '0' : (h | 0x20) - 'a' + 10);
                ++n;
            }
            if (skip_ > 0) {
                --skip_;
                return i;
            }
            if (n > 0) AddByte(g, char(value));
            return i;
        }
        if (skip_ > 0) {
            --skip_;
            return i;
        }
        // \\, \{ and \} all lie in 0x40..0x7E, so after an unpaired lead byte they are its trail
        // byte, not text.
        if ((c == '\\' || c == '{' || c == '}') && AwaitsTrailByte(g, static_cast<unsigned char>(c))) {
            AddByte(g, c);
            return i;
        }
        FlushBytes();
        switch (c) {
            case '\\':
            case '{':
            case '}': PlainChar(g, c); break;
            case '~': Emit(g, "\u00A0"); break;
            case '_': Emit(g, "\u2011"); break;
            // \* sends the rest of the group to Dest::Skip; only \fonttbl and \colortbl, tested in
            // Apply before the skip check, can still change it.
            case '*': g.dest = Dest::Skip; break;
            // A backslash before a raw line end acts as \par.
            case '\r':
            case '\n':
                if (g.dest == Dest::Text) EndParagraph(g);
                break;
            default: break;  // \- \| \: and the like show nothing
        }
        return i;
    }

    // v is the parameter with 1 for a missing one, so \b turns bold on and \b0 turns it off.
    void Apply(std::string_view w, std::optional<long> param, GroupState& g) {
        const long v = param.value_or(1);
        auto is = [&](const char* s) { return w == s; };
        // Destination words come before the skip check, so they take effect even in a group marked
        // by \*.
        if (is("fonttbl")) {
            g.dest = Dest::FontTable;
            return;
        }
        if (is("colortbl")) {
            g.dest = Dest::ColorTable;
            colors_.clear();
            return;
        }
        if (SkippedDestinations().count(w)) {
            g.dest = Dest::Skip;
            return;
        }
        // In a skipped group no other word has any effect.
        if (g.dest == Dest::Skip) return;

        if (g.dest == Dest::FontTable) {
            // In the font table \fN starts an entry, first ending the previous entry's name; text
            // up to the next ';' becomes the new entry's name.
            if (is("f")) {
                EndFontName();
                fontEntry_ = int(param.value_or(0));
                fonts_[fontEntry_] = FontEntry{};
            } else if (is("fcharset") && fontEntry_ >= 0) {
                fonts_[fontEntry_].charset = int(param.value_or(1));
            } else if (is("u")) {
                Unicode(g, param.value_or(0));
            }
            return;
        }
        if (g.dest == Dest::ColorTable) {
            // Components are clamped to 0..255 and become one table entry at the next ';'.
            int value = int(std::clamp(param.value_or(0), 0L, 255L));
            if (is("red"))
                color_.r = std::uint8_t(value), colorSet_ = true;
            else if (is("green"))
                color_.g = std::uint8_t(value), colorSet_ = true;
            else if (is("blue"))
                color_.b = std::uint8_t(value), colorSet_ = true;
            return;
        }

        // \line, \page and \row also end the line, as the document holds only paragraphs.
        if (is("par") || is("line") || is("page") || is("row"))
            EndParagraph(g);
        else if (is("tab") || is("cell"))
            Emit(g, "\t");
        else if (is("u"))
            Unicode(g, param.value_or(0));
        else if (is("uc"))
            g.uc = int(std::clamp(param.value_or(1), 0L, 16L));
        else if (is("plain")) {
            g.font = -1;
            g.halfPoints = 24;
            g.color = 0;
            g.bold = g.italic = g.underline = false;
        } else if (is("pard"))
            g.firstIndent = 0;
        else if (is("fi"))
            g.firstIndent = int(param.value_or(0));
        else if (is("f"))
            g.font = int(param.value_or(0));
        else if (is("fs"))
            g.halfPoints = int(std::clamp(param.value_or(24), 1L, 3276L));
        else if (is("cf"))
            g.color = int(param.value_or(0));
        else if (is("b"))
            g.bold = v != 0;
        else if (is("i"))
            g.italic = v != 0;
        else if (is("ul"))
            g.underline = v != 0;
        else if (is("ulnone"))
            g.underline = false;
        else if (w.size() > 2 && w.substr(0, 2) == "ul" && w != "ulc")
            g.underline = v != 0;
        else if (is("deff"))
            defaultFont_ = int(param.value_or(0));
        else if (is("ansicpg"))
            ansiCodePage_ = int(param.value_or(1252));
        else if (is("emdash"))
            Emit(g, "\u2014");
        else if (is("endash"))
            Emit(g, "\u2013");
        else if (is("lquote"))
            Emit(g, "\u2018");
        else if (is("rquote"))
            Emit(g, "\u2019");
        else if (is("ldblquote"))
            Emit(g, "\u201C");
        else if (is("rdblquote"))
            Emit(g, "\u201D");
        else if (is("bullet"))
            Emit(g, "\u2022");
        else if (is("emspace") || is("enspace") || is("qmspace"))
            Emit(g, " ");
    }

    void Unicode(GroupState& g, long n) {
        FlushBytes();
        unsigned unit = unsigned(n < 0 ? n + 0x10000 : n) & 0xFFFF;
        skip_ = g.uc;
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            high_ = unit;
            return;
        }
        char32_t cp = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF)
            cp = high_ ? 0x10000 + ((high_ - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD;
        high_ = 0;
        Emit(g, Utf8Of(cp));
    }

    // Charsets that CodePageOfCharset maps to 0 take the document's \ansicpg.
    int CodePageOf(int charset) const {
        int cp = CodePageOfCharset(charset);
        return cp ? cp : ansiCodePage_;
    }

    // Code page of the bytes of a group: its font's, or the font entry's in the
    // font table.
    int CodePageFor(const GroupState& g) const {
        // Inside the font table the bytes belong to the entry being named; with no entry, charset
        // 1 gives the document code page.
        if (g.dest == Dest::FontTable) {
            auto it = fonts_.find(fontEntry_);
            return CodePageOf(fontEntry_ >= 0 && it != fonts_.end() ? it->second.charset : 1);
        }
        // A group with no \f uses the \deff font, and a font missing from the table uses the
        // document code page.
        auto it = fonts_.find(g.font < 0 ? defaultFont_ : g.font);
        return CodePageOf(it == fonts_.end() ? 1 : it->second.charset);
    }

    static bool IsDoubleByteCodePage(int cp) { return cp == 936 || cp == 950 || cp == 932 || cp == 949 || cp == 1361; }

    static bool IsLeadByte(int cp, unsigned char b) {
        // Lead bytes are 0x81..0x9F and 0xE0..0xFC for 932, and 0x81..0xFE for the other
        // double-byte pages.
        if (cp == 932) return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        return b >= 0x81 && b <= 0xFE;
    }

    // Some writers escape only the bytes from 0x80 up, so the trail byte of a
    // double-byte character can follow its lead byte's \'hh as a plain
    // character (or as \\, \{, \}). True when c is such a trail byte: the
    // pending bytes end in a lead byte without its trail.
    bool AwaitsTrailByte(const GroupState& g, unsigned char c) const {
        if (!openLead_ || c < 0x40 || c > 0x7E) return false;
        return CodePageFor(g) == bytesCodePage_;
    }

    // Skipped and colour-table groups drop the byte. A change of code page flushes first, so each
    // decode has one code page, and the text is emitted with the group state of the latest byte.
    // openLead_ alternates: in 936, bytes 0xB0 0xA1 give true then false, so the second is taken
    // as a trail even though it also lies in the lead range.
    void AddByte(GroupState& g, char b) {
        if (g.dest == Dest::Skip || g.dest == Dest::ColorTable) return;
        int cp = CodePageFor(g);
        if (!bytes_.empty() && cp != bytesCodePage_) FlushBytes();
        bytes_ += b;
        bytesCodePage_ = cp;
        bytesState_ = g;
        // Whether the pending bytes end in a lead byte still waiting for its
        // trail, kept as each byte arrives so that no byte is looked at twice.
        openLead_ = !openLead_ && IsDoubleByteCodePage(cp) && IsLeadByte(cp, static_cast<unsigned char>(b));
    }

    // Decodes all pending bytes at once and emits them in the state of the group they came from.
    void FlushBytes() {
        if (bytes_.empty()) return;
        std::string text = DecodeBytes(bytes_, bytesCodePage_);
        bytes_.clear();
        openLead_ = false;
        Emit(bytesState_, text);
    }

    void PlainChar(GroupState& g, char c) {
        // A ';' ends a font name or a colour entry in those tables; anywhere else it is text.
        if (g.dest == Dest::FontTable && c == ';') {
            EndFontName();
            return;
        }
        if (g.dest == Dest::ColorTable && c == ';') {
            // Each ';' appends one entry, so the leading ';' of a table makes entry 0 empty, and
            // an empty entry reads as black.
            colors_.push_back(colorSet_ ? std::optional<Rgb>(color_) : std::nullopt);
            color_ = Rgb{};
            colorSet_ = false;
            return;
        }
        Emit(g, std::string(1, c));
    }

    // Pending name bytes are decoded before the name is trimmed and the entry is closed.
    void EndFontName() {
        FlushBytes();
        if (fontEntry_ < 0) return;
        std::string& name = fonts_[fontEntry_].name;
        name = TrimName(name);
        fontEntry_ = -1;
    }

    // Trims spaces only, at both ends; a name of spaces alone becomes empty.
    static std::string TrimName(const std::string& s) {
        size_t b = s.find_first_not_of(' ');
        if (b == std::string::npos) return std::string();
        return s.substr(b, s.find_last_not_of(' ') - b + 1);
    }

    // Decoded text goes to the font entry's name in the font table, to runs in text groups, and
    // nowhere in other groups.
    void Emit(const GroupState& g, const std::string& text) {
        if (text.empty()) return;
        std::string clean;  // control characters other than tab have no place in a line
        for (char c : text)
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F)
                clean += c;
            else if (c == '\t' && g.dest == Dest::Text)
                clean += c;
        if (clean.empty()) return;
        if (g.dest == Dest::FontTable) {
            if (fontEntry_ >= 0) fonts_[fontEntry_].name += clean;
            return;
        }
        if (g.dest != Dest::Text) return;
        // Text in the format of the run before it joins that run, so the runs
        // are as many as the changes of format, not as the characters.
        CharFormat format = FormatOf(g);
        if (!runs_.empty() && runs_.back().format == format)
            runs_.back().text += clean;
        else
            runs_.push_back(TextRun{std::move(clean), std::move(format)});
        // Remembers the indent of the last text so that a final paragraph without \par keeps it.
        openIndent_ = g.firstIndent;
    }

    // Half points become points (21 gives 10.5); a colour index out of the table or on an empty
    // entry stays black; only a font other than \deff gets a name.
    CharFormat FormatOf(const GroupState& g) const {
        CharFormat f;
        f.size = g.halfPoints / 2.0;
        if (g.color >= 0 && g.color < int(colors_.size()) && colors_[size_t(g.color)])
            f.color = *colors_[size_t(g.color)];
        f.bold = g.bold;
        f.italic = g.italic;
        f.underline = g.underline;
        int font = g.font < 0 ? defaultFont_ : g.font;
        if (font != defaultFont_) {
            auto it = fonts_.find(font);
            if (it != fonts_.end()) f.fontName = it->second.name;
        }
        return f;
    }

    // Twips become pixels by division by kTwipsPerPixel, rounded to the nearest.
    void EndParagraph(const GroupState& g) {
        RichLine line;
        line.runs = std::move(runs_);
        runs_.clear();
        if (line.runs.empty()) line.runs.push_back(TextRun{std::string(), FormatOf(g)});
        line.firstIndent = int(std::lround(double(g.firstIndent) / kTwipsPerPixel));
        NormalizeLine(line);
        lines_.push_back(std::move(line));
    }

    // A document that ends with \par has no open runs here, so no trailing empty line is added.
    void Finish(RichDocument& doc) {
        if (!runs_.empty()) {  // text after the last paragraph mark
            GroupState open;
            open.firstIndent = openIndent_;
            EndParagraph(open);
        }
        doc.lines = std::move(lines_);
        // The default format is fixed at 12 pt with CharFormat's other defaults, whatever the RTF
        // declares.
        doc.defaultFormat = CharFormat{};
        doc.defaultFormat.size = 12;
    }

    std::string_view in_;
    int skip_ = 0;       // fallback characters still to skip after \u
    unsigned high_ = 0;  // pending high surrogate
    int ansiCodePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, FontEntry> fonts_;
    int fontEntry_ = -1;
    // Indexed by \cf number; nullopt where an entry had no component.
    std::vector<std::optional<Rgb>> colors_;
    Rgb color_;
    bool colorSet_ = false;
    std::string bytes_;
    int bytesCodePage_ = 0;
    bool openLead_ = false;  // bytes_ ends in a lead byte without its trail
    GroupState bytesState_;  // the group the pending bytes belong to
    int openIndent_ = 0;     // first indent of the open paragraph, twips
    std::vector<TextRun> runs_;
    std::vector<RichLine> lines_;
};

}  // namespace

// Skips only spaces, tabs and line ends, so a byte order mark before "{\rtf" fails the check.
bool LooksLikeRtf(std::string_view data) {
    size_t i = 0;
    while (i < data.size() && (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n')) ++i;
    return data.substr(i, 5) == "{\\rtf";
}

// Only the opening "{\rtf" is checked; malformed content never fails and yields whatever could be
// parsed. On failure the document is left untouched.
bool ReadRtf(std::string_view rtf, RichDocument& document, std::string* error) {
    if (!LooksLikeRtf(rtf)) {
        if (error) *error = "not an RTF text";
        return false;
    }
    document = RichDocument{};
    RtfParser(rtf).Run(document);
    return true;
}

}  // namespace qorvel
