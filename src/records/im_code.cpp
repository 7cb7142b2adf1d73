#include "records/im_code.h"

#include <array>
#include <cstdint>

#include "records/pinyin_tables.h"

namespace qorvel {

namespace {

// Row A2: the enumerated numbers. Each run of positions gives 1, 2, ... from
// its first trail byte; every other position of the row gives nothing.
struct NumberRun {
    unsigned char first, last;
};
constexpr std::array<NumberRun, 6> kNumberRuns = {{
    {0xA1, 0xAA},  // small Roman numerals i .. x
    {0xB1, 0xC4},  // 1. .. 20.
    {0xC5, 0xD8},  // (1) .. (20)
    {0xD9, 0xE2},  // circled 1 .. 10
    {0xE5, 0xEE},  // parenthesised 一 .. 十
    {0xF1, 0xFC},  // Roman numerals I .. XII
}};

std::string EnumeratedNumber(unsigned char trail) {
    for (const NumberRun& run : kNumberRuns)
        if (trail >= run.first && trail <= run.last) return std::to_string(trail - run.first + 1);
    return {};
}

// Row A6: the Greek capitals A1..B8 and small letters C1..D8, in alphabet order.
constexpr std::array<const char*, 24> kGreek = {"A", "B", "G", "D", "E", "Z", "E", "TH", "I",  "K",  "L",  "M",
                                                "N", "X", "O", "P", "R", "S", "T", "U",  "PH", "KH", "PS", "O"};

std::string GreekLetter(unsigned char trail) {
    if (trail >= 0xA1 && trail <= 0xB8) return kGreek[trail - 0xA1];
    if (trail >= 0xC1 && trail <= 0xD8) return kGreek[trail - 0xC1];
    return {};
}

// The syllable number of a code; 0 for none, also for bytes outside the table
// (lead or trail FF, trail below 40).
int SyllableOf(unsigned char lead, unsigned char trail) {
    if (lead < pinyin::kFirstLead || lead > pinyin::kLastLead) return 0;
    if (trail < pinyin::kFirstTrail || trail > pinyin::kLastTrail) return 0;
    return pinyin::kCodeSyllables[(lead - pinyin::kFirstLead) * pinyin::kTrailCount + (trail - pinyin::kFirstTrail)];
}

}  // namespace

std::string ImCode::ToPinyin(std::string_view gbk, int flags) const {
    std::string out;
    if (flags < 0) return out;
    const bool whole = flags & kWholeSyllable;
    const char* unknown = (flags & kMarkUnknown) ? "?" : "";
    const bool keepSingle = flags & kKeepSingle;

    const size_t n = gbk.size();
    for (size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(gbk[i]);
        const bool single = b <= 0x80 || i + 1 >= n || static_cast<unsigned char>(gbk[i + 1]) < 0x40;
        if (single) {
            if (keepSingle || IsLetter(b) || IsDigit(b)) out += static_cast<char>(b);
            out += ' ';
            continue;
        }
        const auto trail = static_cast<unsigned char>(gbk[++i]);
        switch (b) {
            case 0xA2: out += trail <= 0xA0 ? unknown : EnumeratedNumber(trail); break;
            case 0xA3:
                // Full-width ASCII; a trail byte outside A1..FE has no ASCII form.
                if (trail < 0xA1 || trail > 0xFE) {
                    out += unknown;
                } else {
                    const auto c = static_cast<unsigned char>(trail - 0x80);
                    if (keepSingle || IsLetter(c) || IsDigit(c)) out += static_cast<char>(c);
                }
                break;
            case 0xA6: out += GreekLetter(trail); break;
            default: {
                const int number = SyllableOf(b, trail);
                const char* syllable = number > 0 ? pinyin::kSyllables[number - 1] : "";
                if (syllable[0] == '\0') {
                    out += unknown;
                    break;
                }
                out += static_cast<char>(syllable[0] - 'a' + 'A');
                if (whole) out += syllable + 1;
            }
        }
        out += ' ';
    }
    return out;
}

}  // namespace qorvel
