#include "platform/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace qorvel {

namespace {

// One iconv conversion descriptor per direction and thread.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts one unit; returns false when the input has no form in the target.
    bool convert(std::string_view in, std::string& out) {
        out.clear();
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return false;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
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

Converter& ToGbk() {
    thread_local Converter c("GBK", "UTF-8");
    return c;
}
Converter& FromGbk() {
    thread_local Converter c("UTF-8", "GBK");
    return c;
}

// Length of the UTF-8 sequence that starts with byte b (1 for a stray byte).
size_t SeqLen(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 1;
}

template <class F>
void ForEachChar(std::string_view s, F f) {
    size_t i = 0;
    while (i < s.size()) {
        size_t n = SeqLen(static_cast<unsigned char>(s[i]));
        if (i + n > s.size()) n = s.size() - i;
        f(s.substr(i, n));
        i += n;
    }
}

// GBK bytes of one UTF-8 character, or "?" when it has none.
std::string GbkOf(std::string_view ch) {
    if (ch.size() == 1 && static_cast<unsigned char>(ch[0]) < 0x80) return std::string(ch);
    std::string out;
    if (ToGbk().convert(ch, out) && !out.empty()) return out;
    return "?";
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    ForEachChar(utf8, [&](std::string_view ch) { out += GbkOf(ch); });
    return out;
}

std::string GbkToUtf8(std::string_view gbk) {
    std::string out;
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
        if (i + 1 < gbk.size() && b != 0xFF && FromGbk().convert(gbk.substr(i, 2), one)) {
            out += one;
            i += 2;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

bool HasGbkForm(std::string_view utf8) {
    bool ok = true;
    ForEachChar(utf8, [&](std::string_view ch) {
        if (ch.size() == 1) return;
        std::string out;
        if (!ToGbk().convert(ch, out) || out.empty()) ok = false;
    });
    return ok;
}

int GbkWidth(std::string_view utf8) {
    int w = 0;
    ForEachChar(utf8, [&](std::string_view ch) { w += static_cast<int>(GbkOf(ch).size()); });
    return w;
}

std::string TruncGbk(std::string_view utf8, int maxBytes) {
    std::string out;
    int w = 0;
    bool full = false;
    ForEachChar(utf8, [&](std::string_view ch) {
        if (full) return;
        int cw = static_cast<int>(GbkOf(ch).size());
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
    if (w >= width) return std::string(utf8);
    std::string pad(static_cast<size_t>(width - w), ' ');
    return alignRight ? pad + std::string(utf8) : std::string(utf8) + pad;
}

std::u32string Utf8ToU32(std::string_view s) {
    std::u32string out;
    ForEachChar(s, [&](std::string_view ch) {
        unsigned char b0 = static_cast<unsigned char>(ch[0]);
        char32_t c = 0xFFFD;
        switch (ch.size()) {
            case 1: c = b0 < 0x80 ? b0 : 0xFFFD; break;
            case 2: c = ((b0 & 0x1F) << 6) | (ch[1] & 0x3F); break;
            case 3: c = ((b0 & 0x0F) << 12) | ((ch[1] & 0x3F) << 6) | (ch[2] & 0x3F); break;
            case 4: c = ((b0 & 0x07) << 18) | ((ch[1] & 0x3F) << 12) | ((ch[2] & 0x3F) << 6) | (ch[3] & 0x3F); break;
        }
        out += c;
    });
    return out;
}

std::string U32ToUtf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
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
    ForEachChar(utf8, [&](std::string_view) { ++n; });
    return n;
}

}  // namespace qorvel
