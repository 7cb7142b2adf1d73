// The string-table texts of the ten-god placement, bone-weight and
// life-palace sections: all present, not blank, in the house style, and
// shaped as their readers join them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

// An inclusive span of string ids, first through last, with a label that goes into failure
// messages.
struct Range {
    int first, last;
    const char* what;
};

// Eight spans; their sizes must add up to the 265 texts counted in the first test, and the label
// span holds a single id.
const Range kRanges[] = {
    {text_id::PeerInYearPillar, text_id::DirectSealInHourPillar, "ten god in a pillar"},
    {text_id::PeerOverPeer, text_id::DirectSealOverDirectSeal, "stem ten god over branch ten god"},
    {text_id::MenBoneVerdict21, text_id::MenBoneVerdict71, "men's bone-weight verse"},
    {text_id::WomenBoneVerdict21, text_id::WomenBoneVerdict71, "women's bone-weight verdict"},
    {text_id::BoneVerdictLabel, text_id::BoneVerdictLabel, "verdict label"},
    {text_id::LifePalaceHai, text_id::LifePalaceXu, "palace branch"},
    {text_id::PalaceHouseZiChou, text_id::PalaceHouseWei, "palace house"},
    {text_id::PalaceCanopyVoidRest, text_id::PalaceHorseRest, "palace rule sentence"},
};

// Unicode code points of a UTF-8 text.
std::vector<char32_t> CodePoints(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte alone sets the sequence length: below 0x80 one byte, below 0xE0 two, below
        // 0xF0 three, else four; a Chinese character's lead byte 0xE4 gives 3.
        const int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask keeps only the payload bits of the lead byte: for n = 3 it is 0xFF >> 4 = 0x0F.
        char32_t cp = n == 1 ? c : c & (0xFF >> (n + 1));
        // The bound stops at the string's end, so a cut-off sequence yields a code point built
        // from the bytes that are present.
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(cp);
        // Advancing by the full length, even past a cut-off end, makes i reach or pass size() and
        // ends the loop.
        i += static_cast<size_t>(n);
    }
    return out;
}

// Only the basic CJK ideograph block counts, so full-width punctuation such as '，' or '。' fails
// and a verse line must be characters alone.
bool IsHanzi(char32_t c) { return c >= 0x4E00 && c <= 0x9FFF; }

std::vector<std::string> VerseLines(const std::string& verse) {
    // Splits only on the CRLF pair, so a lone "\n" stays inside a line, and a trailing "\r\n"
    // leaves an empty last line that would make a men's verse count five lines instead of four.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = verse.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(verse.substr(start, at - start));
    lines.push_back(verse.substr(start));
    return lines;
}

TEST(PersonalSectionTexts, AllPresentAndInTheHouseStyle) {
    int count = 0;
    for (const Range& r : kRanges) {
        for (int id = r.first; id <= r.last; ++id) {
            ++count;
            const std::string text = LoadStr(id);
            ASSERT_FALSE(text.empty()) << r.what << " " << id;
            // Only the men's bone-weight verses may hold line breaks; the women's verdicts are
            // one-line prose.
            const bool verse = id >= text_id::MenBoneVerdict21 && id <= text_id::MenBoneVerdict71;
            for (const char32_t c : CodePoints(text)) {
                // Plain Chinese: no ASCII but the verse's line breaks, no marks the program adds.
                const bool lineBreak = verse && (c == '\r' || c == '\n');
                // Any code point below 0x80 fails here, so spaces, digits and ASCII punctuation
                // are all rejected outside the verse's CR and LF.
                EXPECT_TRUE(c >= 0x80 || lineBreak) << r.what << " " << id << ": " << text;
                EXPECT_TRUE(c != U'●' && c != U'★' && c != U'☆' && c != U'※') << id;
            }
            const std::vector<char32_t> cps = CodePoints(text);
            // The label must end in a full-width colon and prose in a full-width full stop; verses
            // are exempt from the ending check.
            if (id == text_id::BoneVerdictLabel) {
                EXPECT_EQ(cps.back(), U'：') << id;
            } else if (!verse) {
                EXPECT_EQ(cps.back(), U'。') << r.what << " " << id << ": " << text;
            }
        }
    }
    EXPECT_EQ(count, 265);
}

TEST(PersonalSectionTexts, EachPairingTextBeginsWithItsPair) {
    for (int s = 0; s < 10; ++s)
        for (int b = 0; b < 10; ++b) {
            const std::string name = std::string(kTenGodNames[static_cast<size_t>(s)]) + "坐" +
                                     std::string(kTenGodNames[static_cast<size_t>(b)]);
            // Pairing texts are laid out stem-major: stem god s and branch god b sit at
            // PeerOverPeer + 10·s + b, so s = 2, b = 3 is offset 23.
            const std::string text = LoadStr(text_id::PeerOverPeer + 10 * s + b);
            // rfind with position 0 only matches at the start, so this is a prefix check for the
            // pair name and a full-width comma.
            EXPECT_EQ(text.rfind(name + "，", 0), 0u) << text;
        }
}

TEST(PersonalSectionTexts, EachMensVerseIsFourLinesOfSevenCharacters) {
    for (int id = text_id::MenBoneVerdict21; id <= text_id::MenBoneVerdict71; ++id) {
        const std::vector<std::string> lines = VerseLines(LoadStr(id));
        ASSERT_EQ(lines.size(), 4u) << id;
        for (const std::string& line : lines) {
            const std::vector<char32_t> cps = CodePoints(line);
            EXPECT_EQ(cps.size(), 7u) << id << ": " << line;
            for (const char32_t c : cps) EXPECT_TRUE(IsHanzi(c)) << id << ": " << line;
        }
    }
}

TEST(PersonalSectionTexts, WomensVerdictsAndTheRestAreProseOnOneLine) {
    for (const Range& r : kRanges) {
        // The men's range is recognised by its first id and skipped, since its verses are the only
        // texts allowed line breaks.
        if (r.first == text_id::MenBoneVerdict21) continue;
        for (int id = r.first; id <= r.last; ++id)
            EXPECT_EQ(LoadStr(id).find_first_of("\r\n"), std::string::npos) << r.what << " " << id;
    }
}

TEST(PersonalSectionTexts, EachPalaceTextNamesItsBranch) {
    for (int p = 0; p < 12; ++p) {
        // Palace texts follow kBranchNames order from LifePalaceHai, so offset p must name
        // kBranchNames[p].
        const std::string text = LoadStr(text_id::LifePalaceHai + p);
        EXPECT_EQ(text.rfind("命宫在" + std::string(kBranchNames[static_cast<size_t>(p)]) + "，为天", 0), 0u) << text;
    }
}

}  // namespace

}  // namespace qorvel
