/*
 * Rewrites the ToUnicode maps of an uncompressed PDF so that text copied from the file names the
 * characters the document shows instead of look-alike code points. MapPdfTextToDocumentInFile
 * reads the file, ShownTextChoice and DocumentFonts build the choice from the document's text and
 * fonts, and MapPdfText locates each ToUnicode stream. RewriteCMap parses it through Tokenize and
 * ReadMappings and writes it back as bfchar sections. Every stream that changes becomes an Edit,
 * and Shifted then moves the offsets in the cross-reference table. A form outside what the code
 * parses makes MapPdfText return false with the bytes untouched.
 */
#include "mainwindow/pdf_text_map.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QFile>
#include <QFontDatabase>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>

#include "drawing/font_setup.h"

namespace qorvel {

namespace {

// The radicals of the CJK Radicals Supplement that the program's CJK fonts
// (Noto Sans and Serif CJK) draw with an ideograph's glyph, and that ideograph.
// The Kangxi radicals need no table: each is compatible with its ideograph.
constexpr std::pair<char32_t, char32_t> kSupplementRadicals[] = {
    {0x2E82, 0x4E5B}, {0x2E83, 0x4E5A}, {0x2E85, 0x4EBB}, {0x2E89, 0x5202}, {0x2E8B, 0x353E}, {0x2E8E, 0x5140},
    {0x2E8F, 0x5C23}, {0x2E90, 0x5C22}, {0x2E92, 0x5DF3}, {0x2E93, 0x5E7A}, {0x2E94, 0x5F51}, {0x2E95, 0x5F50},
    {0x2E96, 0x5FC4}, {0x2E98, 0x624C}, {0x2E99, 0x6535}, {0x2E9B, 0x65E1}, {0x2E9E, 0x6B7A}, {0x2E9F, 0x6BCD},
    {0x2EA0, 0x6C11}, {0x2EA1, 0x6C35}, {0x2EA3, 0x706C}, {0x2EA4, 0x722B}, {0x2EA6, 0x4E2C}, {0x2EA8, 0x72AD},
    {0x2EAB, 0x7F52}, {0x2EAD, 0x793B}, {0x2EAF, 0x7CF9}, {0x2EB0, 0x7E9F}, {0x2EB1, 0x7F53}, {0x2EB2, 0x7F52},
    {0x2EB3, 0x34C1}, {0x2EB9, 0x8002}, {0x2EBA, 0x8080}, {0x2EBE, 0x8279}, {0x2EC1, 0x864E}, {0x2EC2, 0x8864},
    {0x2EC3, 0x8980}, {0x2EC5, 0x89C1}, {0x2EC6, 0x89D2}, {0x2EC8, 0x8BA0}, {0x2EC9, 0x8D1D}, {0x2ECB, 0x8F66},
    {0x2ECC, 0x8FB6}, {0x2ED0, 0x9485}, {0x2ED1, 0x9577}, {0x2ED2, 0x9578}, {0x2ED3, 0x957F}, {0x2ED4, 0x95E8},
    {0x2ED6, 0x961D}, {0x2ED8, 0x9752}, {0x2ED9, 0x97E6}, {0x2EDA, 0x9875}, {0x2EDB, 0x98CE}, {0x2EDC, 0x98DE},
    {0x2EDD, 0x98DF}, {0x2EDF, 0x98E0}, {0x2EE0, 0x9963}, {0x2EE2, 0x9A6C}, {0x2EE3, 0x9AA8}, {0x2EE4, 0x9B3C},
    {0x2EE5, 0x9C7C}, {0x2EE6, 0x9E1F}, {0x2EE7, 0x5364}, {0x2EE8, 0x9EA6}, {0x2EE9, 0x9EC4}, {0x2EEA, 0x9EFE},
    {0x2EEB, 0x6589}, {0x2EEC, 0x9F50}, {0x2EEE, 0x9F7F}, {0x2EEF, 0x7ADC}, {0x2EF0, 0x9F99}, {0x2EF1, 0x9F9C},
    {0x2EF2, 0x4E80}, {0x2EF3, 0x9F9F},
};

// The PDF white-space characters, NUL among them; hex strings, tokens and numbers all skip them.
bool IsPdfSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

// Returns -1 for a non-hex character, which HexBytes treats as a failure.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A hex string's bytes; false when it holds anything but hex digits.
bool HexBytes(const QByteArray& hex, std::vector<unsigned char>& out) {
    // The output is cleared first, so bytes from an earlier call never carry over.
    out.clear();
    QByteArray digits;
    // White space inside a hex string is allowed and dropped.
    for (char c : hex)
        if (!IsPdfSpace(c)) digits += c;
    // An odd count of digits takes a final 0, so "<ABC>" reads as the bytes AB C0.
    if (digits.size() % 2) digits += '0';
    for (int i = 0; i < digits.size(); i += 2) {
        const int hi = HexValue(digits[i]), lo = HexValue(digits[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

// Two uppercase digits per byte, high nibble first: {0x4E, 0x5B} gives "4E5B".
QByteArray HexOf(const std::vector<unsigned char>& bytes) {
    static const char* digits = "0123456789ABCDEF";
    QByteArray out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// A CMap's tokens: hex strings (without their brackets), "[" and "]", and words.
struct Token {
    enum Kind { Hex, Open, Close, Word } kind;
    QByteArray text;
};

// Appends to `tokens`; the only failure is a '<' with no '>' after it.
bool Tokenize(const QByteArray& body, std::vector<Token>& tokens) {
    int i = 0;
    while (i < body.size()) {
        const char c = body[i];
        if (IsPdfSpace(c)) {
            ++i;
        } else if (c == '<') {
            // The hex text runs up to the next '>', so "<0041>" gives the token text "0041".
            const int end = body.indexOf('>', i + 1);
            if (end < 0) return false;
            tokens.push_back({Token::Hex, body.mid(i + 1, end - i - 1)});
            i = end + 1;
        } else if (c == '[' || c == ']') {
            tokens.push_back({c == '[' ? Token::Open : Token::Close, {}});
            ++i;
        } else {
            // A word runs until white space or a '<', '[' or ']', so "3 beginbfchar" yields two
            // words.
            int end = i;
            while (end < body.size() && !IsPdfSpace(body[end]) && body[end] != '<' && body[end] != '[' &&
                   body[end] != ']')
                ++end;
            tokens.push_back({Token::Word, body.mid(i, end - i)});
            i = end;
        }
    }
    return true;
}

// One mapping of a ToUnicode CMap: a character code (as its bytes) and its text
// (UTF-16 big-endian bytes).
struct Mapping {
    std::vector<unsigned char> code;
    std::vector<unsigned char> text;
};

// The code `steps` after `code`, carried over its bytes.
std::vector<unsigned char> AddTo(std::vector<unsigned char> bytes, unsigned steps) {
    // Adds from the last byte, which holds the lowest digit, carrying upward. Example: {0x01,
    // 0xFF} plus 1 sets the last byte to 0x00 and carries 1, giving {0x02, 0x00}. A carry past the
    // first byte is dropped, so the width never changes.
    for (size_t i = bytes.size(); i-- > 0 && steps;) {
        const unsigned sum = bytes[i] + (steps & 0xFF);
        bytes[i] = static_cast<unsigned char>(sum & 0xFF);
        steps = (steps >> 8) + (sum >> 8);
    }
    return bytes;
}

// Reads the bytes big-endian: {0x01, 0x02} gives 258.
unsigned CodeValue(const std::vector<unsigned char>& bytes) {
    unsigned v = 0;
    for (unsigned char b : bytes) v = (v << 8) | b;
    return v;
}

// The mappings of the bfchar and bfrange sections in `body`; false when
// something else than those sections and their counts is found.
bool ReadMappings(const QByteArray& body, std::vector<Mapping>& mappings) {
    // Mappings are appended; parsing starts from a fresh token list.
    std::vector<Token> tokens;
    if (!Tokenize(body, tokens)) return false;
    size_t i = 0;
    // True only when a token exists at `at`, is a hex string, and decodes.
    auto hexAt = [&](size_t at, std::vector<unsigned char>& out) {
        return at < tokens.size() && tokens[at].kind == Token::Hex && HexBytes(tokens[at].text, out);
    };
    while (i < tokens.size()) {
        const Token& t = tokens[i];
        // At the top level, only section keywords and counts may appear.
        if (t.kind != Token::Word) return false;
        if (t.text == "beginbfchar") {
            ++i;
            // Pairs of code and text are read until endbfchar; an odd token ends the loop through
            // hexAt's failure.
            while (i < tokens.size() && !(tokens[i].kind == Token::Word && tokens[i].text == "endbfchar")) {
                Mapping m;
                if (!hexAt(i, m.code) || !hexAt(i + 1, m.text)) return false;
                mappings.push_back(std::move(m));
                i += 2;
            }
            // A section without its end keyword fails.
            if (i == tokens.size()) return false;
            ++i;
        } else if (t.text == "beginbfrange") {
            ++i;
            while (i < tokens.size() && !(tokens[i].kind == Token::Word && tokens[i].text == "endbfrange")) {
                std::vector<unsigned char> first, last;
                // Both ends of a range must have the same byte width, since the codes are counted
                // across those bytes.
                if (!hexAt(i, first) || !hexAt(i + 1, last) || first.size() != last.size()) return false;
                const unsigned from = CodeValue(first), to = CodeValue(last);
                // A range runs backward or spans more than 65536 codes makes the map unreadable.
                if (to < from || to - from > 0xFFFF) return false;
                i += 2;
                // Array form: one text for each code of the range, in order.
                if (i < tokens.size() && tokens[i].kind == Token::Open) {
                    ++i;
                    for (unsigned n = 0; n <= to - from; ++n, ++i) {
                        Mapping m;
                        m.code = AddTo(first, n);
                        if (!hexAt(i, m.text)) return false;
                        mappings.push_back(std::move(m));
                    }
                    // The array must hold exactly one entry per code and close right after.
                    if (i >= tokens.size() || tokens[i].kind != Token::Close) return false;
                    ++i;
                } else {
                    // Otherwise one starting text grows with the code: <0010> <0012> <0041> maps
                    // 0010, 0011 and 0012 to 0041, 0042 and 0043.
                    std::vector<unsigned char> text;
                    if (!hexAt(i, text) || text.empty()) return false;
                    ++i;
                    for (unsigned n = 0; n <= to - from; ++n) mappings.push_back({AddTo(first, n), AddTo(text, n)});
                }
            }
            if (i == tokens.size()) return false;
            ++i;
        } else {
            // The count before a section.
            for (char c : t.text)
                if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            ++i;
        }
    }
    return true;
}

// The text of a mapping as one code point; 0 when it is more or less than one.
char32_t SingleCodePoint(const std::vector<unsigned char>& utf16) {
    // Two bytes form a code point of the Basic Multilingual Plane.
    if (utf16.size() == 2) return char32_t(utf16[0] << 8 | utf16[1]);
    // Four bytes count only as a valid surrogate pair: D840 DC00 gives 0x10000 + (0x40 << 10) + 0
    // = 0x20000.
    if (utf16.size() == 4) {
        const char32_t hi = char32_t(utf16[0] << 8 | utf16[1]), lo = char32_t(utf16[2] << 8 | utf16[3]);
        if (hi >= 0xD800 && hi < 0xDC00 && lo >= 0xDC00 && lo < 0xE000)
            return 0x10000 + ((hi - 0xD800) << 10) + (lo - 0xDC00);
    }
    // 0 for any other length or an unpaired surrogate; RewriteCMap then leaves that mapping alone.
    return 0;
}

// The reverse of SingleCodePoint: 0x20000 becomes D840 DC00, and a code point below 0x10000
// becomes two bytes.
std::vector<unsigned char> Utf16Of(char32_t c) {
    if (c < 0x10000) return {static_cast<unsigned char>(c >> 8), static_cast<unsigned char>(c & 0xFF)};
    const char32_t v = c - 0x10000, hi = 0xD800 + (v >> 10), lo = 0xDC00 + (v & 0x3FF);
    return {static_cast<unsigned char>(hi >> 8), static_cast<unsigned char>(hi & 0xFF),
            static_cast<unsigned char>(lo >> 8), static_cast<unsigned char>(lo & 0xFF)};
}

// The ToUnicode CMap with the texts chosen; `changed` tells whether any changed.
QByteArray RewriteCMap(const QByteArray& cmap, const PdfTextChoice& choose, bool& changed, bool& understood) {
    // Both flags start false, so every early return reports correctly.
    changed = false;
    understood = false;
    // The earlier of the two section keywords, or the map's size when neither is present.
    const int firstSection =
        std::min(cmap.indexOf("beginbfchar") < 0 ? int(cmap.size()) : cmap.indexOf("beginbfchar"),
                 cmap.indexOf("beginbfrange") < 0 ? int(cmap.size()) : cmap.indexOf("beginbfrange"));
    const int end = cmap.indexOf("endcmap");
    // With no sections, the map counts as understood only when endcmap closes it.
    if (firstSection >= cmap.size()) {
        understood = end >= 0;  // a map without mappings
        return cmap;
    }
    // This also covers a missing endcmap, since that makes `end` equal -1.
    if (end < firstSection) return cmap;
    // The section's count stands on the line before its keyword.
    int start = firstSection;
    while (start > 0 && cmap[start - 1] != '\n') --start;
    std::vector<Mapping> mappings;
    // On a parse failure `understood` stays false, and MapPdfText abandons the whole file.
    if (!ReadMappings(cmap.mid(start, end - start), mappings)) return cmap;
    understood = true;
    for (Mapping& m : mappings) {
        const char32_t named = SingleCodePoint(m.text);
        if (!named) continue;
        const char32_t chosen = choose(named);
        // A choice of 0, of the same code point, or of one beyond U+10FFFF keeps the old text.
        if (!chosen || chosen == named || chosen > 0x10FFFF) continue;
        m.text = Utf16Of(chosen);
        changed = true;
    }
    // An unchanged map is returned byte for byte, so its stream is not rewritten.
    if (!changed) return cmap;
    // The text before the first section stays. Every mapping, with ranges expanded, is then
    // written as bfchar sections of at most 100 entries; 250 mappings give sections of 100, 100
    // and 50. The text from endcmap on follows.
    QByteArray out = cmap.left(start);
    for (size_t at = 0; at < mappings.size(); at += 100) {
        const size_t n = std::min<size_t>(100, mappings.size() - at);
        out += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t k = at; k < at + n; ++k)
            out += '<' + HexOf(mappings[k].code) + "> <" + HexOf(mappings[k].text) + ">\n";
        out += "endbfchar\n";
    }
    out += cmap.mid(end);
    return out;
}

// A replaced stretch of the file.
struct Edit {
    // Edits never overlap: each covers one object's dictionary and stream data.
    int from, to;  // [from, to) of the old bytes
    QByteArray with;
};

// The new position of old offset `pos`: the size changes of edits ending at or before it are
// added. An edit of [100, 150) replaced by 80 bytes moves 200 to 230.
int Shifted(int pos, const std::vector<Edit>& edits) {
    int shift = 0;
    for (const Edit& e : edits)
        if (e.to <= pos) shift += int(e.with.size()) - (e.to - e.from);
    return pos + shift;
}

// Skips white space, then reads at most 18 digits so the value fits a long long, and leaves `at`
// after them. A sign is not read, and false means no digit was found.
bool ReadNumber(const QByteArray& data, int& at, long long& value) {
    while (at < data.size() && IsPdfSpace(data[at])) ++at;
    const int begin = at;
    value = 0;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at])) && at - begin < 18)
        value = value * 10 + (data[at++] - '0');
    return at > begin;
}

}  // namespace

// Kangxi radicals fold to their ideograph through NFKC compatibility normalization; supplement
// radicals take the table; anything else gives 0.
char32_t IdeographOfRadical(char32_t radical) {
    if (radical >= 0x2F00 && radical <= 0x2FDF) {
        const QString folded = QString::fromUcs4(&radical, 1).normalized(QString::NormalizationForm_KC);
        const QList<uint> points = folded.toUcs4();
        // When folding changes nothing or yields several code points, the result is 0.
        return points.size() == 1 && points[0] != radical ? char32_t(points[0]) : 0;
    }
    if (radical >= 0x2E80 && radical <= 0x2EFF) {
        for (const auto& [r, ideograph] : kSupplementRadicals)
            if (r == radical) return ideograph;
    }
    return 0;
}

// Either every ToUnicode map is rewritten and the offsets are fixed, or `pdf` stays as it was: it
// is assigned only at the end.
bool MapPdfText(QByteArray& pdf, const PdfTextChoice& choose) {
    if (!pdf.startsWith("%PDF-")) return false;

    // The ToUnicode streams, by the objects the fonts name.
    std::set<long long> objects;
    // Each "/ToUnicode N G" reference names an object; the set keeps a map that fonts share only
    // once. A reference not followed by two numbers is passed over.
    for (int at = pdf.indexOf("/ToUnicode"); at >= 0; at = pdf.indexOf("/ToUnicode", at + 1)) {
        int p = at + int(sizeof("/ToUnicode")) - 1;
        long long number = 0, generation = 0;
        if (ReadNumber(pdf, p, number) && ReadNumber(pdf, p, generation)) objects.insert(number);
    }
    std::vector<Edit> edits;
    for (long long number : objects) {
        // The object is looked up at the start of a line with generation 0; the first match
        // counts, and a missing object fails.
        const QByteArray head = '\n' + QByteArray::number(number) + " 0 obj";
        const int objectAt = pdf.indexOf(head);
        if (objectAt < 0) return false;
        int p = objectAt + int(head.size());
        while (p < pdf.size() && IsPdfSpace(pdf[p])) ++p;
        if (!pdf.mid(p, 2).startsWith("<<")) return false;
        const int dictAt = p;
        // The first ">>" closes the dictionary, so the stream's dictionary must not nest another.
        const int dictEnd = pdf.indexOf(">>", dictAt);
        if (dictEnd < 0) return false;
        const QByteArray dict = pdf.mid(dictAt + 2, dictEnd - dictAt - 2);
        // Only the plain form this writer makes: a direct length, no filter.
        if (dict.contains("/Filter") || dict.contains("/DecodeParms")) return false;
        int lengthAt = dict.indexOf("/Length");
        if (lengthAt < 0) return false;
        lengthAt += int(sizeof("/Length")) - 1;
        long long length = 0, more = 0;
        if (!ReadNumber(dict, lengthAt, length)) return false;
        int after = lengthAt;
        if (ReadNumber(dict, after, more)) return false;  // "N 0 R": an indirect length
        p = dictEnd + 2;
        while (p < pdf.size() && IsPdfSpace(pdf[p])) ++p;
        if (!pdf.mid(p, 6).startsWith("stream")) return false;
        p += 6;
        // The stream keyword must be followed by LF or CR LF before the data.
        if (p < pdf.size() && pdf[p] == '\r') ++p;
        if (p >= pdf.size() || pdf[p] != '\n') return false;
        const int dataAt = p + 1;
        if (dataAt + length > pdf.size()) return false;
        const QByteArray cmap = pdf.mid(dataAt, int(length));
        // The Length is checked by finding endstream within 32 bytes after the data.
        if (!pdf.mid(dataAt + int(length), 32).contains("endstream")) return false;
        bool changed = false, understood = false;
        // A map that cannot be read stops the whole rewrite rather than leaving a partial one.
        const QByteArray mapped = RewriteCMap(cmap, choose, changed, understood);
        if (!understood) return false;
        if (!changed) continue;
        // The new dictionary holds only /Length. The edit spans from the old dictionary to the end
        // of the old data, so the endstream that follows stays.
        QByteArray replacement =
            "<< /Length " + QByteArray::number(qsizetype(mapped.size())) + " >>\nstream\n" + mapped;
        edits.push_back({dictAt, dataAt + int(length), replacement});
    }
    if (edits.empty()) return true;
    // The edits are sorted by file position, since the set ordered them by object number, and the
    // copy below walks forward.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.from < b.from; });

    // The cross-reference table that the last startxref names.
    // One table only: a file updated in increments (a trailer with /Prev) is left alone.
    const int startxrefAt = pdf.lastIndexOf("startxref");
    if (startxrefAt < 0) return false;
    int p = startxrefAt + int(sizeof("startxref")) - 1;
    long long xrefAt = 0;
    // The offset must lie before startxref and point at an "xref" keyword, so a cross-reference
    // stream is not handled.
    if (!ReadNumber(pdf, p, xrefAt) || xrefAt >= startxrefAt || !pdf.mid(int(xrefAt), 4).startsWith("xref"))
        return false;
    // The end of the old offset number; everything after it is copied unchanged.
    const int numberEnd = p;
    if (pdf.mid(int(xrefAt), startxrefAt - int(xrefAt)).contains("/Prev")) return false;
    // Its entries: "oooooooooo ggggg n" lines of 20 bytes, in subsections.
    std::vector<std::pair<int, int>> entries;  // offset of the entry, object offset it holds
    // Subsections follow as "first count" lines; the loop stops where two numbers no longer read,
    // at the trailer keyword.
    p = int(xrefAt) + 4;
    for (;;) {
        int q = p;
        long long first = 0, count = 0;
        if (!ReadNumber(pdf, q, first) || !ReadNumber(pdf, q, count)) break;
        while (q < pdf.size() && (pdf[q] == ' ' || pdf[q] == '\r')) ++q;
        if (q >= pdf.size() || pdf[q] != '\n') return false;
        ++q;
        for (long long k = 0; k < count; ++k, q += 20) {
            // Each entry is 20 bytes, with spaces at columns 10 and 16 and the kind at column 17.
            if (q + 20 > pdf.size() || pdf[q + 10] != ' ' || pdf[q + 16] != ' ') return false;
            const char kind = pdf[q + 17];
            if (kind == 'n') {
                int r = q;
                long long offset = 0;
                // An in-use entry's offset must be exactly 10 digits, so the same width can be
                // written back.
                if (!ReadNumber(pdf, r, offset) || r != q + 10) return false;
                // The entry's own position is kept with the object's offset; free entries are left
                // as they are.
                entries.emplace_back(q, int(offset));
            } else if (kind != 'f') {
                return false;
            }
        }
        p = q;
    }
    // All edits lie before the table, so the table itself only moves and can be patched in place.
    for (const Edit& e : edits)
        if (e.to > xrefAt) return false;

    QByteArray out;
    out.reserve(pdf.size() + 4096);
    int copied = 0;
    for (const Edit& e : edits) {
        out += pdf.mid(copied, e.from - copied);
        out += e.with;
        copied = e.to;
    }
    // Copies the remainder up to startxref, with the cross-reference table and the trailer.
    out += pdf.mid(copied, startxrefAt - copied);
    // Each offset is rewritten in place at the entry's new position, zero-padded to 10 digits:
    // 1234 becomes 0000001234, so the table's length stays the same.
    for (const auto& [entryAt, offset] : entries) {
        char number[16];
        std::snprintf(number, sizeof number, "%010d", Shifted(offset, edits));
        out.replace(Shifted(entryAt, edits), 10, number);
    }
    // startxref is written again, pointing to where the table now starts.
    out += "startxref\n" + QByteArray::number(Shifted(int(xrefAt), edits));
    out += pdf.mid(numberEnd);
    pdf = out;
    return true;
}

// The returned choice keeps a shown character, maps any other character to the first shown one
// that draws with the same glyph in some font, then tries radical folding, and otherwise keeps the
// character. Shared pointers let the tables live as long as the copies of the function.
PdfTextChoice ShownTextChoice(const QString& shown, const std::vector<QRawFont>& fonts) {
    // The shown characters in order of first appearance, and by font the
    // first of them drawn with each glyph.
    auto points = std::make_shared<std::set<char32_t>>();
    std::vector<char32_t> order;
    // Order of first appearance matters: emplace below keeps the first shown character for each
    // glyph.
    for (uint c : shown.toUcs4())
        if (points->insert(c).second) order.push_back(c);
    auto glyphs = std::make_shared<std::vector<std::pair<QRawFont, std::map<quint32, char32_t>>>>();
    for (const QRawFont& font : fonts) {
        if (!font.isValid()) continue;
        std::map<quint32, char32_t> first;
        for (char32_t c : order) {
            const QList<quint32> g = font.glyphIndexesForString(QString::fromUcs4(&c, 1));
            // Only a single glyph counts, and glyph 0, the missing-glyph index, never does.
            if (g.size() == 1 && g[0]) first.emplace(g[0], c);
        }
        glyphs->emplace_back(font, std::move(first));
    }
    return [points, glyphs](char32_t named) -> char32_t {
        if (points->count(named)) return named;
        // The fonts are tried in order, and the first one whose glyph matches a shown character
        // decides.
        for (const auto& [font, first] : *glyphs) {
            const QList<quint32> g = font.glyphIndexesForString(QString::fromUcs4(&named, 1));
            if (g.size() != 1 || !g[0]) continue;
            if (const auto it = first.find(g[0]); it != first.end()) return it->second;
        }
        if (const char32_t ideograph = IdeographOfRadical(named)) return ideograph;
        return named;
    };
}

// The fonts are collected from the default font, each text fragment's font, and the serif and sans
// CJK families in regular and bold. They are deduplicated by font key, and only valid raw fonts
// for the Simplified Chinese writing system are kept.
std::vector<QRawFont> DocumentFonts(const QTextDocument& document) {
    std::vector<QFont> faces{document.defaultFont()};
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) faces.push_back(it.fragment().charFormat().font());
    for (const char* family : {kSerifCjkFamily, kSansCjkFamily})
        for (bool bold : {false, true}) {
            QFont font(QString::fromUtf8(family));
            font.setBold(bold);
            faces.push_back(font);
        }
    std::vector<QRawFont> fonts;
    std::set<QString> seen;
    for (QFont face : faces) {
        face.setPixelSize(16);  // glyph numbers do not depend on the size
        // The size is fixed first, so faces that differ only in size share a key and are loaded
        // once.
        if (!seen.insert(face.key()).second) continue;
        QRawFont raw = QRawFont::fromFont(face, QFontDatabase::SimplifiedChinese);
        if (raw.isValid()) fonts.push_back(raw);
    }
    return fonts;
}

// The document's plain text supplies the shown characters that the choice keeps.
bool MapPdfTextToDocument(QByteArray& pdf, const QTextDocument& document) {
    return MapPdfText(pdf, ShownTextChoice(document.toPlainText(), DocumentFonts(document)));
}

// Reads the whole file and writes it back only when the bytes changed. QSaveFile's commit replaces
// the file in one step, and a failed write leaves it as it was.
bool MapPdfTextToDocumentInFile(const QString& path, const QTextDocument& document) {
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray pdf = in.readAll();
    in.close();
    const QByteArray before = pdf;
    if (!MapPdfTextToDocument(pdf, document)) return false;
    // A file that needed no change counts as success without being written.
    if (pdf == before) return true;
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(pdf);
    return out.commit();
}

}  // namespace qorvel
