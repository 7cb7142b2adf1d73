/*
 * Checks the conversions between UTF-8 and GBK, the helpers that measure, cut and pad text in GBK
 * columns, and FloorMod. The lenient conversions never stop on bad input: each invalid byte
 * becomes one replacement, U+FFFD in UTF-8 or '?' in GBK. HasGbkForm and Utf8ToGbkStrict refuse
 * text GBK cannot hold instead, and name the first character at fault. ImportedTextToUtf8 chooses
 * between the two encodings by trying UTF-8 first. Width is counted in GBK bytes, so a Chinese
 * character takes two columns and a single-byte form takes one.
 */
#include <gtest/gtest.h>

#include "platform/encoding.h"
#include "platform/num_util.h"

namespace qorvel {

TEST(Encoding, ChineseRoundTripThroughGbk) {
    const std::string text = "甲子年 乙丑月 命理abc";
    std::string gbk = Utf8ToGbk(text);
    // 8 Chinese characters of two bytes each, 2 spaces and 3 letters: 16 + 2 + 3 = 21 bytes.
    EXPECT_EQ(gbk.size(), 8u * 2 + 2 + 3);
    EXPECT_EQ(static_cast<unsigned char>(gbk[0]), 0xBCu);  // 甲 = BC D7
    EXPECT_EQ(static_cast<unsigned char>(gbk[1]), 0xD7u);
    EXPECT_EQ(GbkToUtf8(gbk), text);
}

TEST(Encoding, CharacterWithoutGbkFormBecomesQuestionMark) {
    const std::string text = "命😀理";
    EXPECT_FALSE(HasGbkForm(text));
    // The emoji turns into '?' on the way to GBK and stays '?' on the way back, so this round trip
    // loses it.
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk(text)), "命?理");
    // 命 and 理 take two columns each and the '?' takes one: 2 + 1 + 2 = 5.
    EXPECT_EQ(GbkWidth(text), 5);
}

TEST(Encoding, WidthsPaddingAndTruncation) {
    struct Case {
        const char* in;
        int max;
        const char* cut;
    };
    const Case cases[] = {
        {"甲乙丙", 5, "甲乙"}, {"甲乙丙", 6, "甲乙丙"}, {"a甲b", 2, "a"}, {"a甲b", 3, "a甲"},
        {"", 4, ""},           {"甲", 0, ""},
    };
    // A wide character is never split. With max 5, 甲乙 fills 4 columns and 丙 would reach 6, so 丙 is
    // dropped. With max 2, 甲 after 'a' would need columns 2 and 3.
    for (const auto& c : cases) EXPECT_EQ(TruncGbk(c.in, c.max), c.cut) << c.in << " " << c.max;
    EXPECT_EQ(GbkWidth("乾造 己卯"), 9);
    EXPECT_EQ(PadGbk("己卯", 6), "己卯  ");
    EXPECT_EQ(PadGbk("己卯", 6, true), "  己卯");
    // Text already wider than the width comes back unchanged, not cut.
    EXPECT_EQ(PadGbk("己卯丙子", 6), "己卯丙子");
}

TEST(Encoding, InvalidGbkBytesDoNotStopDecoding) {
    std::string bad =
        "a\xFF"
        "b";
    // 0xFF opens no GBK character, so it yields one U+FFFD (EF BF BD) and decoding goes on with
    // 'b'.
    EXPECT_EQ(GbkToUtf8(bad),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(GbkToUtf8(std::string("\xBC", 1)), "\xEF\xBF\xBD");  // a lead byte at the end
}

// Each invalid byte is one replacement and never takes the bytes after it.
TEST(Encoding, InvalidUtf8BytesEachBecomeOneReplacement) {
    constexpr char32_t R = 0xFFFD;
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string chars;  // Utf8ToU32
        std::string gbk;       // Utf8ToGbk
        int width;             // GbkWidth
    };
    const Case cases[] = {
        {"stray lead byte before a line break",
         "\xE4"
         "ab\r\n",
         {R, 'a', 'b', '\r', '\n'},
         "?ab\r\n",
         5},
        {"stray lead byte before letters",
         "\xE4"
         "abc",
         {R, 'a', 'b', 'c'},
         "?abc",
         4},
        {"lead byte at the end", "a\xE4", {'a', R}, "a?", 2},
        {"three-byte form cut short",
         "\xE4\xB8"
         "a",
         {R, R, 'a'},
         "??a",
         3},
        {"cut short at the end", "\xE4\xB8", {R, R}, "??", 2},
        {"stray continuation byte",
         "\x80"
         "a",
         {R, 'a'},
         "?a",
         2},
        {"continuation byte after a whole character", "\xE4\xB8\xAD\xAD", {U'中', R}, "\xD6\xD0?", 3},
        {"overlong two-byte slash", "\xC0\xAF", {R, R}, "??", 2},
        {"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}, "???", 3},
        {"overlong four-byte form", "\xF0\x80\x80\xAF", {R, R, R, R}, "????", 4},
        {"surrogate",
         "\xED\xA0\x80"
         "x",
         {R, R, R, 'x'},
         "???x",
         4},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, "????", 4},
        {"lead byte beyond F4", "\xF5\x80", {R, R}, "??", 2},
        {"FF",
         "\xFF"
         "\xFE",
         {R, R},
         "??",
         2},
        {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}, "?", 1},
        {"last before surrogates", "\xED\x9F\xBF", {0xD7FF}, "?", 1},
        {"emoji", "\xF0\x9F\x98\x80", {0x1F600}, "?", 1},
        {"Chinese and the euro sign", "命\xE2\x82\xAC", {U'命', 0x20AC}, "\xC3\xFC\x80", 3},
        {"NUL is a character", std::string("a\0b", 3), {'a', 0, 'b'}, std::string("a\0b", 3), 3},
    };
    // Each case is checked against five functions at once, so they must agree on where every
    // character starts and ends. In each case the width equals the byte length of the GBK form,
    // e.g. 命 (2 bytes) plus the euro sign (1 byte) gives 3.
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToU32(c.bytes), c.chars) << c.name;
        EXPECT_EQ(Utf8ToGbk(c.bytes), c.gbk) << c.name;
        EXPECT_EQ(GbkWidth(c.bytes), c.width) << c.name;
        EXPECT_EQ(Utf8Length(c.bytes), static_cast<int>(c.chars.size())) << c.name;
        // A case is valid exactly when it expects no U+FFFD. The emoji, U+10FFFF and U+D7FF are
        // valid yet still become '?' in GBK, so UTF-8 validity and GBK coverage are separate
        // questions.
        const bool valid = c.chars.find(R) == std::u32string::npos;
        EXPECT_EQ(IsValidUtf8(c.bytes), valid) << c.name;
        // Decoding and then re-encoding gives back the input bytes only for valid input. The
        // result is still valid UTF-8 in every case, because each bad byte comes back as the three
        // bytes of U+FFFD.
        EXPECT_EQ(U32ToUtf8(Utf8ToU32(c.bytes)) == c.bytes, valid) << c.name;
        EXPECT_TRUE(IsValidUtf8(U32ToUtf8(Utf8ToU32(c.bytes)))) << c.name;
    }
    // Cutting keeps an invalid byte as it stands, one unit wide.
    EXPECT_EQ(TruncGbk("\xE4"
                       "abc",
                       2),
              "\xE4"
              "a");
    // Code points that UTF-8 cannot carry are written as replacements.
    EXPECT_EQ(U32ToUtf8(std::u32string{0xD800, 'a', 0x110000}),
              "\xEF\xBF\xBD"
              "a\xEF\xBF\xBD");
}

TEST(Encoding, GbkFileWritersRefuseWhatGbkCannotHold) {
    struct Case {
        std::string text;
        const char* bad;  // empty when the text is storable
    };
    const Case cases[] = {
        {"北京市 Haidian 1€", ""},
        {"北京😀", "😀"},
        {"한국", "한"},
        {"a\xE4"
         "b",
         "\xEF\xBF\xBD"},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::string bad = "unchanged";
        const bool storable = *c.bad == '\0';
        // The out parameter is written only on refusal, which is why it must still read
        // "unchanged" for storable text. An invalid byte is reported as U+FFFD in UTF-8, not as
        // the raw byte.
        EXPECT_EQ(HasGbkForm(c.text, &bad), storable) << c.text;
        EXPECT_EQ(bad, storable ? "unchanged" : c.bad) << c.text;
        std::string gbk = "unchanged", error;
        // On refusal the strict converter leaves its output untouched and puts GbkRefusalMessage
        // of the offending character into the error. On success its output equals the lenient
        // Utf8ToGbk result.
        EXPECT_EQ(Utf8ToGbkStrict(c.text, gbk, &error), storable) << c.text;
        EXPECT_EQ(gbk, storable ? Utf8ToGbk(c.text) : "unchanged") << c.text;
        EXPECT_EQ(error, storable ? "" : GbkRefusalMessage(c.bad)) << c.text;
    }
    EXPECT_EQ(GbkRefusalMessage("😀"), "字符“😀”（U+1F600）无法以GBK编码保存，请删去或换用其他字符。");
}

TEST(Encoding, ImportedTextIsUtf8WhenValidElseGbk) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"UTF-8", "命理 abc", "命理 abc"},
        {"UTF-8 with a byte order mark", "\xEF\xBB\xBF命理", "命理"},
        {"GBK", Utf8ToGbk("甲子年 命理"), "甲子年 命理"},
        {"GBK that starts like UTF-8", Utf8ToGbk("涓"), "涓"},
        {"ASCII", "abc\r\n", "abc\r\n"},
        {"GBK with a damaged byte", "\xBC\xD7\xFF", "甲\xEF\xBF\xBD"},
    };
    // Bytes that form valid UTF-8 are taken as they are, with a leading byte order mark dropped.
    // Anything else is decoded as GBK, so the damaged case keeps 甲 and turns 0xFF into U+FFFD.
    for (const Case& c : cases) EXPECT_EQ(ImportedTextToUtf8(c.bytes), c.text) << c.name;
}

TEST(NumUtil, FloorModIsNonNegative) {
    // Unlike %, which gives -1 for -1 % 12, FloorMod folds negatives into [0, m): -1 becomes 11
    // and -12 becomes 0. The long long form gives 59 for -61 mod 60 in the same way.
    EXPECT_EQ(FloorMod(-1, 12), 11);
    EXPECT_EQ(FloorMod(-12, 12), 0);
    EXPECT_EQ(FloorMod(13, 12), 1);
    EXPECT_EQ(FloorMod(-61LL, 60LL), 59LL);
}

}  // namespace qorvel
