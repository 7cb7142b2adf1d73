/*
 * Checks that BoxText passes short text through unchanged and shortens long text by character and
 * row limits, reporting any cut through its flag, and that GbkPrefixLength returns a byte prefix
 * that never ends inside a double-byte character.
 */
#include "platform/bounded_text.h"

#include <gtest/gtest.h>

#include <string>

namespace qorvel {
namespace {

std::string Repeat(const std::string& s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) out += s;
    return out;
}

TEST(BoxText, KeepsShortTextsAndBoundsLongOnes) {
    const std::string zwsp = "\u200B";
    struct Case {
        const char* what;
        std::string in;
        BoxTextLimits limits;
        std::string out;
        bool cut;
    };
    // Going by these cases, the four limits bound characters, rows, columns per row and the length
    // of an unbroken run; a too-long run gets zero-width spaces instead of a cut.
    const Case cases[]{
        {"short", "请先排一个正确的盘", {}, "请先排一个正确的盘", false},
        {"line ends kept", "甲\r\n乙\n丙", {}, "甲\r\n乙\n丙", false},
        {"characters", Repeat("错", 10), {4, 20, 100, 60}, "错错错错…", true},
        {"rows of line ends", "一\n二\n三\n四", {100, 2, 100, 60}, "一\n二…", true},
        // A row of 100 columns holds 50 CJK characters; the third row is not kept.
        {"wrapped rows", Repeat("长", 120), {600, 2, 100, 60}, Repeat("长", 100) + "…", true},
        {"run without a place to wrap", Repeat("x", 7), {600, 20, 100, 3}, "xxx" + zwsp + "xxx" + zwsp + "x", false},
        {"blanks and CJK break runs", "xx xx长xx", {600, 20, 100, 2}, "xx xx长xx", false},
        {"a cut after a line end drops it", "甲\n\n乙", {2, 20, 100, 60}, "甲…", true},
        {"stray bytes pass",
         std::string("a\xff\xfe"
                     "b"),
         {},
         std::string("a\xff\xfe"
                     "b"),
         false},
    };
    for (const Case& c : cases) {
        // The flag starts opposite to the expected value, so a BoxText that never writes it fails.
        bool cut = !c.cut;
        EXPECT_EQ(BoxText(c.in, c.limits, &cut), c.out) << c.what;
        EXPECT_EQ(cut, c.cut) << c.what;
    }
    // A million characters cost no more than the limits.
    const std::string huge = Repeat("错", 1000000);
    // With default limits the bound allows 600 three-byte characters plus the three-byte ellipsis.
    EXPECT_LE(BoxText(huge).size(), 600u * 3 + 3);
}

TEST(GbkPrefixLength, NeverSplitsADoubleByteCharacter) {
    const std::string gbk =
        "a\xb4\xed\xb4\xed"
        "b";  // a错错b
    EXPECT_EQ(GbkPrefixLength(gbk, 100), gbk.size());
    EXPECT_EQ(GbkPrefixLength(gbk, 0), 0u);
    // A limit of 2 would end inside the first double-byte character, so only the leading byte
    // fits; 3 and 4 both stop after that character, 5 after the second.
    EXPECT_EQ(GbkPrefixLength(gbk, 2), 1u);
    EXPECT_EQ(GbkPrefixLength(gbk, 3), 3u);
    EXPECT_EQ(GbkPrefixLength(gbk, 4), 3u);
    EXPECT_EQ(GbkPrefixLength(gbk, 5), 5u);
}

}  // namespace
}  // namespace qorvel
