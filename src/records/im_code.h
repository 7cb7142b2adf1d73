#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// Latin letters for GBK text: for each Chinese character the upper-case
// initial of its pinyin syllable, or the whole syllable with an upper-case
// first letter. Works on GBK bytes with the compiled-in tables of
// records/pinyin_tables.h. Holds no state beyond its two character classes;
// make one where it is needed.
class ImCode {
public:
    // The flags of ToPinyin.
    enum Flags : int {
        kWholeSyllable = 1,  // the whole syllable instead of the initial
        kMarkUnknown = 2,    // a character without a reading gives "?"
        kKeepSingle = 4,     // every single-byte character goes in unchanged
    };

    // One token per character of the GBK text, each followed by one blank:
    // a single-byte character gives itself (only ASCII letters and digits
    // without kKeepSingle, else nothing); a double-byte one its initial or
    // syllable, the digits of an enumerated number (row A2), the ASCII form of
    // a full-width character (row A3) or the Latin form of a Greek letter (row
    // A6). A code without a reading gives nothing, or "?" with kMarkUnknown.
    // Negative flags give an empty text.
    std::string ToPinyin(std::string_view gbk, int flags) const;

    bool IsLetter(unsigned char c) const { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
    bool IsDigit(unsigned char c) const { return c >= '0' && c <= '9'; }
};

}  // namespace qorvel
