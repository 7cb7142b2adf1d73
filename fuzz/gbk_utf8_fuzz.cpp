// The GBK/UTF-8 converters and the GBK width helpers on any bytes, read both as UTF-8 and as GBK.
#include <string>

#include "fuzz_support.h"
#include "platform/encoding.h"

namespace qorvel::fuzz {

namespace {

// The ASCII bytes of a text other than '?', in order: what no conversion may lose or add, whatever the
// bytes around them (a converter writes '?' for a character it cannot hold).
std::string PlainAscii(std::string_view text) {
    std::string out;
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x80 && c != '?') out += c;
    return out;
}

void AsUtf8(std::string_view utf8) {
    const std::string gbk = Utf8ToGbk(utf8);
    const std::string back = GbkToUtf8(gbk);
    Check(IsWellFormedUtf8(back), "GbkToUtf8 gave invalid UTF-8");
    Check(PlainAscii(back) == PlainAscii(utf8), "a UTF-8 round trip through GBK lost or added ASCII");
    Check(GbkWidth(utf8) == static_cast<int>(gbk.size()), "GbkWidth is not the size of the GBK text");
    if (IsWellFormedUtf8(utf8)) {
        Check(U32ToUtf8(Utf8ToU32(utf8)) == utf8, "UTF-32 round trip changed valid UTF-8");
        Check(Utf8Length(utf8) == static_cast<int>(Utf8ToU32(utf8).size()), "Utf8Length differs from UTF-32");
        if (HasGbkForm(utf8)) Check(back == utf8, "a text with a GBK form did not survive GBK");
    }
    for (const int limit : {0, 1, 2, 3, 7, 20}) {
        const std::string cut = TruncGbk(utf8, limit);
        Check(utf8.substr(0, cut.size()) == cut, "TruncGbk is not a prefix");
        Check(GbkWidth(cut) <= limit, "TruncGbk is wider than its limit");
        const std::string padded = PadGbk(utf8, limit, limit % 2 == 1);
        Check(GbkWidth(padded) >= limit, "PadGbk is narrower than its width");
    }
}

// True when every character of part occurs in whole in the same order.
bool IsSubsequence(std::string_view part, std::string_view whole) {
    size_t at = 0;
    for (const char c : part) {
        at = whole.find(c, at);
        if (at == std::string_view::npos) return false;
        ++at;
    }
    return true;
}

void AsGbk(std::string_view gbk) {
    const std::string utf8 = GbkToUtf8(gbk);
    Check(IsWellFormedUtf8(utf8), "GbkToUtf8 gave invalid UTF-8");
    // A GBK trail byte may be an ASCII letter, so ASCII can only be taken away, never added.
    Check(IsSubsequence(PlainAscii(utf8), PlainAscii(gbk)), "GbkToUtf8 added ASCII");
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    qorvel::fuzz::AsUtf8(bytes);
    qorvel::fuzz::AsGbk(bytes);
    return 0;
}
