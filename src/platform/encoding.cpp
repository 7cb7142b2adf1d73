/*
 * Converts text between UTF-8 and GBK and measures UTF-8 text in GBK bytes. Every function walks
 * UTF-8 through ForEachChar, which splits it into well-formed sequences (checked by SequenceAt
 * against kLeadRanges) and single invalid bytes. A non-ASCII character reaches GBK through a
 * thread-local iconv descriptor, one character per call, so a character with no GBK form is found
 * and replaced on its own. GbkWidthOf keeps basic-plane widths in one table shared by all threads.
 * GbkToUtf8 walks the GBK bytes itself and hands each candidate pair to the other descriptor.
 */
#include "platform/encoding.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <vector>

namespace qorvel {

namespace {

// One iconv conversion descriptor per direction and thread.
class Converter {
public:
    // iconv_open returns (iconv_t)-1 on failure; that value is kept, so convert then answers false
    // for every input and the destructor closes nothing.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    // Copying is deleted so that exactly one object owns and closes the descriptor.
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one unit; returns false when the input has no form in the target.
    bool convert(std::string_view in, std::string& out) {
        out.clear();
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        // Resets the descriptor's shift state, so nothing left over from an earlier failed call
        // affects this one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        // Sized for one character: output longer than 16 bytes makes iconv fail, and convert
        // returns false.
        char buf[16];
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1)) return false;
        out.assign(buf, dst);
        return srcLeft == 0;
    }

private:
    iconv_t cd_;
};

// Thread-local, so each thread opens its own descriptor on first use and the conversion state is
// never shared between threads.
Converter& ToGbk() {
    thread_local Converter c("GBK", "UTF-8");
    return c;
}
Converter& FromGbk() {
    thread_local Converter c("UTF-8", "GBK");
    return c;
}

// The well-formed UTF-8 sequences by their first byte: the sequence length and
// the range of the second byte (which excludes overlong forms, surrogates and
// values above U+10FFFF); every further byte is 80..BF.
struct LeadRange {
    unsigned char first, last;
    size_t length;
    unsigned char secondLow, secondHigh;
};
// Searched in order; a lead byte in no range (80..C1, F5..FF) is invalid.
constexpr LeadRange kLeadRanges[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF}, {0xED, 0xED, 3, 0x80, 0x9F},
    {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF}, {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

// Length of the well-formed sequence at s[i], or 0 when the byte there is
// invalid.
size_t SequenceAt(std::string_view s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return 1;
    for (const LeadRange& r : kLeadRanges) {
        if (b < r.first || b > r.last) continue;
        // A lead byte too close to the end for its sequence is invalid on its own; this check also
        // keeps the reads of s[i + k] inside the text.
        if (s.size() - i < r.length) return 0;
        const auto second = static_cast<unsigned char>(s[i + 1]);
        // Example: ED A0 80 (a surrogate) fails here, since ED allows only 80..9F as its second
        // byte; ED, A0 and 80 then each count as one invalid byte.
        if (second < r.secondLow || second > r.secondHigh) return 0;
        for (size_t k = 2; k < r.length; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
        return r.length;
    }
    return 0;
}

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// Calls f(sequence, valid) for each character; an invalid byte comes alone
// with valid false.
template <class F>
void ForEachChar(std::string_view s, F f) {
    // An invalid byte advances by one, so the walk always moves forward and takes at most s.size()
    // steps.
    size_t i = 0;
    while (i < s.size()) {
        const size_t n = SequenceAt(s, i);
        f(s.substr(i, n ? n : 1), n != 0);
        i += n ? n : 1;
    }
}

// GBK bytes of one well-formed character; false when it has none.
bool GbkOfChar(std::string_view ch, std::string& out) {
    // A well-formed single byte is ASCII, which GBK keeps byte for byte, so no iconv call is
    // needed.
    if (ch.size() == 1) {
        out.assign(ch);
        return true;
    }
    // An empty conversion also counts as having no GBK form.
    return ToGbk().convert(ch, out) && !out.empty();
}

// GBK bytes of one character or invalid byte, "?" when there are none.
std::string GbkOf(std::string_view ch, bool valid) {
    std::string out;
    if (valid && GbkOfChar(ch, out)) return out;
    return "?";
}

// Code point of a well-formed sequence.
char32_t CodePointOf(std::string_view ch) {
    // Relies on ch being a sequence that SequenceAt accepted: its size picks the form and the
    // lead's marker bits are masked off. Example: E4 B8 AD gives (4 << 12) | (0x38 << 6) | 0x2D =
    // U+4E2D.
    auto byte = [&](size_t k) { return char32_t(static_cast<unsigned char>(ch[k])); };
    switch (ch.size()) {
        case 1: return byte(0);
        case 2: return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
        case 3: return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
        default:
            return ((byte(0) & 0x07) << 18) | ((byte(1) & 0x3F) << 12) | ((byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
    }
}

// GBK width of one character or invalid byte, as GbkOf(ch, valid).size().
// Widths of the basic plane are kept once converted (0: not yet known), so
// the columns of a chart cost one conversion per distinct character; any
// thread may fill a slot, and every thread finds the same value there.
int GbkWidthOf(std::string_view ch, bool valid) {
    if (!valid || ch.size() == 1) return 1;
    static std::array<std::atomic<uint8_t>, 0x10000> known{};
    const char32_t cp = CodePointOf(ch);
    // Code points above the basic plane are converted again on every call.
    if (cp >= known.size()) return static_cast<int>(GbkOf(ch, true).size());
    std::atomic<uint8_t>& slot = known[cp];
    uint8_t w = slot.load(std::memory_order_relaxed);
    // GbkOf never yields an empty string, so a stored width is at least 1 and 0 can mark an empty
    // slot; two threads racing here store the same width, so relaxed ordering is enough.
    if (w == 0) {
        w = static_cast<uint8_t>(GbkOf(ch, true).size());
        slot.store(w, std::memory_order_relaxed);
    }
    return w;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    ForEachChar(utf8, [&](std::string_view ch, bool valid) { out += GbkOf(ch, valid); });
    return out;
}

std::string GbkToUtf8(std::string_view gbk) {
    std::string out;
    // A GBK pair can become three UTF-8 bytes, hence the half again.
    out.reserve(gbk.size() * 3 / 2);
    std::string one;
    size_t i = 0;
    while (i < gbk.size()) {
        unsigned char b = static_cast<unsigned char>(gbk[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        if (b == 0x80) {  // the euro sign of CP936
            out += "\xE2\x82\xAC";
            ++i;
            continue;
        }
        // 0xFF is never tried as a lead byte. When a pair fails, only its first byte is replaced,
        // so the byte after it is read again as ASCII or as a new lead.
        if (i + 1 < gbk.size() && b != 0xFF && FromGbk().convert(gbk.substr(i, 2), one)) {
            out += one;
            i += 2;
        } else {
            out += kReplacement;
            ++i;
        }
    }
    return out;
}

bool HasGbkForm(std::string_view utf8, std::string* badChar) {
    std::string bad;
    std::string out;
    ForEachChar(utf8, [&](std::string_view ch, bool valid) {
        // Once bad is set, the lambda returns at once, so the first offending character is kept
        // even though the walk runs on to the end.
        if (!bad.empty()) return;
        if (!valid)
            bad = kReplacement;
        else if (!GbkOfChar(ch, out))
            bad = ch;
    });
    if (bad.empty()) return true;
    if (badChar) *badChar = bad;
    return false;
}

std::string GbkRefusalMessage(std::string_view badChar) {
    const std::u32string cps = Utf8ToU32(badChar);
    char code[16];
    // The first code point of badChar names it; an empty badChar gives U+0000.
    std::snprintf(code, sizeof code, "U+%04X", cps.empty() ? 0u : unsigned(cps.front()));
    return "字符“" + std::string(badChar) + "”（" + code + "）无法以GBK编码保存，请删去或换用其他字符。";
}

bool Utf8ToGbkStrict(std::string_view utf8, std::string& gbk, std::string* error) {
    // Bytes collect in a local string, so gbk is assigned only after the whole text has converted.
    std::string out;
    out.reserve(utf8.size());
    std::string one;
    std::string bad;
    ForEachChar(utf8, [&](std::string_view ch, bool valid) {
        if (!bad.empty()) return;
        if (!valid)
            bad = kReplacement;
        else if (GbkOfChar(ch, one))
            out += one;
        else
            bad = ch;
    });
    if (!bad.empty()) {
        if (error) *error = GbkRefusalMessage(bad);
        return false;
    }
    gbk = std::move(out);
    return true;
}

bool IsValidUtf8(std::string_view bytes) {
    bool valid = true;
    ForEachChar(bytes, [&](std::string_view, bool ok) { valid = valid && ok; });
    return valid;
}

std::string ImportedTextToUtf8(std::string_view bytes) {
    // Any invalid sequence sends the whole file through GbkToUtf8; ASCII-only bytes are valid
    // UTF-8 and come back unchanged either way.
    if (!IsValidUtf8(bytes)) return GbkToUtf8(bytes);
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) bytes.remove_prefix(kByteOrderMark.size());
    return std::string(bytes);
}

int GbkWidth(std::string_view utf8) {
    int w = 0;
    ForEachChar(utf8, [&](std::string_view ch, bool valid) { w += GbkWidthOf(ch, valid); });
    return w;
}

// Stops at the first character that does not fit, even when a later, narrower one would: with
// maxBytes 3, "ab" followed by a character of width 2 gives "ab". The kept text is the original
// UTF-8, and a zero or negative maxBytes gives an empty text.
std::string TruncGbk(std::string_view utf8, int maxBytes) {
    std::string out;
    int w = 0;
    bool full = false;
    ForEachChar(utf8, [&](std::string_view ch, bool valid) {
        if (full) return;
        const int cw = GbkWidthOf(ch, valid);
        if (w + cw > maxBytes) {
            full = true;
            return;
        }
        w += cw;
        out += ch;
    });
    return out;
}

std::string PadGbk(std::string_view utf8, int width, bool alignRight) {
    int w = GbkWidth(utf8);
    // A width already reached needs no padding, which also keeps width - w positive below.
    if (w >= width) return std::string(utf8);
    std::string pad(static_cast<size_t>(width - w), ' ');
    return alignRight ? pad + std::string(utf8) : std::string(utf8) + pad;
}

std::u32string Utf8ToU32(std::string_view s) {
    std::u32string out;
    ForEachChar(s, [&](std::string_view ch, bool valid) {
        if (!valid) {
            out += char32_t{0xFFFD};
            return;
        }
        out += CodePointOf(ch);
    });
    return out;
}

std::string U32ToUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        // Example: U+1F600 takes the four-byte form F0, 80|1F = 9F, 80|18 = 98, 80.
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

int Utf8Length(std::string_view utf8) {
    int n = 0;
    ForEachChar(utf8, [&](std::string_view, bool) { ++n; });
    return n;
}

}  // namespace qorvel
