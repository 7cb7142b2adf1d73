/*
 * Checks the RTF reader and writer against each other, against one exact expected byte string and
 * against a sample RichEdit file. Most checks compare DumpRichDocument output. That output has one
 * line per paragraph indent or run, in the form line|size|style[@font]|#colour|text. Text with no
 * \fs reads as size 12, and the default font is left unnamed. The reader is also fed malformed,
 * truncated, deeply nested and non-RTF input, which must give text or a refusal instead of a
 * crash.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/encoding.h"
#include "platform/memory_rich_text.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace qorvel {

namespace {

CharFormat Fmt(double size, Rgb color, bool bold = false, std::string font = {}) {
    CharFormat f;
    f.size = size;
    f.color = color;
    f.bold = bold;
    f.fontName = std::move(font);
    return f;
}

// A read failure is reported with the reader's error text, but the function still returns whatever
// the reader filled, so a later comparison can show what went wrong.
RichDocument Read(std::string_view rtf) {
    RichDocument doc;
    std::string error;
    EXPECT_TRUE(ReadRtf(rtf, doc, &error)) << error;
    return doc;
}

std::string ReadDump(std::string_view rtf) { return DumpRichDocument(Read(rtf)); }

TEST(RtfTest, RoundTripKeepsColoursBoldSizesChineseAndCharactersBeyondGbk) {
    MemoryRichText pane;
    pane.SetDefaultAttributes(10, clBlack, false);
    pane.AddLines("出生公历：1984年2月4日\r\n");  // ends with an empty line
    const Rgb colors[] = {clRed,  clBlue,  clGreen, clMaroon,  clNavy,      clPurple,
                          clTeal, clOlive, clGray,  clFuchsia, Rgb{1, 2, 3}};
    // Bold is on only for red and teal, so the round trip must carry bold being turned off again,
    // not just on.
    for (Rgb c : colors) {
        pane.SetSelColor(c);
        pane.SetSelBold(c == clRed || c == clTeal);
        pane.AddLines("甲子 乙丑");
    }
    // The next line mixes a named font with characters outside GBK (an emoji and a
    // supplementary-plane ideograph). It also holds the RTF specials tab, brace and backslash,
    // which the writer must escape.
    pane.SetSelFormat(Fmt(10.5, clBlack, false, "黑体"));
    pane.AddLines("笑😀与𠀀\t{反斜杠\\}-1 end");
    pane.SetSelFormat(Fmt(22, clBlack));
    pane.AddLines("");
    pane.SetFirstIndent(30);
    CharFormat iu = Fmt(8, clWhite);
    iu.italic = iu.underline = true;
    pane.SetSelFormat(iu);
    pane.AddLines("斜体下划线 Ab12 -3");

    RichDocument original = pane.Document();
    std::string rtf = WriteRtf(original);
    for (unsigned char c : rtf) ASSERT_LT(c, 0x80) << "RTF must be 7-bit";
    RichDocument back = Read(rtf);
    EXPECT_EQ(DumpRichDocument(back), DumpRichDocument(original));
    // The dump does not show every field, so the lines are also compared whole.
    EXPECT_EQ(back.lines, original.lines);
}

TEST(RtfTest, WriterUsesGbkBytesAndUnicodeEscapes) {
    RichDocument doc;
    doc.defaultFormat = Fmt(9, clBlack);
    RichLine l1;
    l1.runs = {{"甲a", Fmt(9, clBlack)}, {"😀", Fmt(12, clRed, true)}};
    RichLine l2;
    l2.runs = {{"", Fmt(12, clRed, true)}};
    doc.lines = {l1, l2};
    EXPECT_EQ(WriteRtf(doc),
              "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
              "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}}\r\n"
              "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
              "\\viewkind4\\uc1\\pard\\lang2052\\f0\\fs18\\cf1\\'bc\\'d7a"
              "\\fs24\\cf2\\b\\u-10179?\\u-8704?\\par\r\n"
              "\\par\r\n"
              "}\r\n");
    EXPECT_EQ(Read(WriteRtf(doc)).lines, doc.lines);  // the empty last line survives
}

TEST(RtfTest, ReadsTheWayWindowsRichEditsWriteChinese) {
    std::ifstream in(std::string(QORVEL_TEST_DATA) + "/richedit_chinese.rtf", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream ss;
    ss << in.rdbuf();
    // The file's indent appears as an "indent 24" entry ahead of the runs of paragraph 2, and the
    // last paragraph reads as an empty run.
    EXPECT_EQ(ReadDump(ss.str()),
              "0|9|-|#000000|八字排盘结果\n"
              "1|12|B|#ff0000|甲子\t乙丑\n"
              "1|9|-|#000000| 丙寅\n"
              "2|indent 24\n"
              "2|9|-|#0000ff|乾造：\n"
              "2|9|-@Arial|#0000ff|Year 1984\n"
              "2|9|-|#0000ff|（仅供参考）\n"
              "3|10|-@黑体|#008000|【大运】\n"
              "3|9|-|#000000|😀丁卯\n"
              "4|9|-|#000000|一柱论命\n"
              "5|9|-|#000000|\n");
}

TEST(RtfTest, ReaderHandlesGroupsDestinationsAndEscapes) {
    struct Case {
        const char* name;
        const char* rtf;
        const char* dump;
    };
    const Case cases[] = {
        {"group restores format", R"({\rtf1\ansi\deff0{\colortbl;\red255\green0\blue0;}a{\b\cf1 b}c})",
         "0|12|-|#000000|a\n0|12|B|#ff0000|b\n0|12|-|#000000|c\n"},
        {"plain resets, pard resets indent", R"({\rtf1\fi300\b\fs40 x\par\pard\plain y})",
         "0|indent 20\n0|20|B|#000000|x\n1|12|-|#000000|y\n"},
        {"skipped destinations",
         R"({\rtf1{\stylesheet{\s0 Normal;}}{\info{\title T}{\author A}}{\*\unknown zz}{\pict\wmetafile8 0a0b}{\header H}ok})",
         "0|12|-|#000000|ok\n"},
        {"field keeps its result", R"({\rtf1{\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}}})",
         "0|12|-|#000000|link\n"},
        {"uc2 skips a two-byte fallback", R"({\rtf1\ansi\ansicpg936\uc2\u20013\'d6\'d0\u25991\'ce\'c4 ok})",
         "0|12|-|#000000|中文 ok\n"},
        {"uc0 and a skipped control word fallback", R"({\rtf1{\uc0\u945 a}\u946\'3fb})", "0|12|-|#000000|αaβb\n"},
        {"lone surrogate becomes a replacement character", R"({\rtf1\u-8704?x})", "0|12|-|#000000|\xEF\xBF\xBDx\n"},
        {"escaped specials and symbols", R"({\rtf1 a\{b\}c\\d\~e\-f\emdash\ldblquote q\rdblquote\bullet\tab z})",
         "0|12|-|#000000|a{b}c\\d\u00A0ef\u2014\u201Cq\u201D\u2022\tz\n"},
        {"line breaks in the source are ignored, backslash-newline is a paragraph", "{\\rtf1 ab\r\ncd\\\r\nef}",
         "0|12|-|#000000|abcd\n1|12|-|#000000|ef\n"},
        {"binary data skipped", "{\\rtf1 a{\\*\\blipuid x}\\bin2 {}b}", "0|12|-|#000000|ab\n"},
        {"raw GBK bytes and an invalid pair", "{\\rtf1\\ansi\\ansicpg936 \xBC\xD7\\'ff\\'ff}",
         "0|12|-|#000000|甲\xEF\xBF\xBD\xEF\xBF\xBD\n"},
        {"trail bytes in the ASCII range written plainly",
         R"({\rtf1\ansi\ansicpg936 \'81@\'81\\\'81\{x\'b0\'a1A\'b0\'a1\\par})", "0|12|-|#000000|丂乗亄x啊A啊\\par\n"},
        {"Big5 font",
         R"({\rtf1\ansi\ansicpg936{\fonttbl{\f0\fnil\fcharset134 SimSun;}{\f1\fnil\fcharset136 MingLiU;}}\f1\'a5\'d2\f0\'bc\'d7})",
         "0|12|-@MingLiU|#000000|甲\n0|12|-|#000000|甲\n"},
        {"Western code page", R"({\rtf1\ansi\ansicpg1252 caf\'e9})", "0|12|-|#000000|caf\u00e9\n"},
        {"colour 0 and a missing entry read as black; auto entry",
         R"({\rtf1{\colortbl;\red0\green0\blue255;}\cf1 a\cf0 b\cf9 c})", "0|12|-|#0000ff|a\n0|12|-|#000000|bc\n"},
        {"underline kinds", R"({\rtf1\uldb a\ulnone b\ul c\ul0 d})",
         "0|12|U|#000000|a\n0|12|-|#000000|b\n0|12|U|#000000|c\n0|12|-|#000000|d\n"},
        {"truncated input", R"({\rtf1 abc{\b def)", "0|12|-|#000000|abc\n0|12|B|#000000|def\n"},
        {"text after the document group ignored", R"({\rtf1 a\par}junk)", "0|12|-|#000000|a\n"},
        {"empty document", R"({\rtf1})", ""},
        {"font table without inner groups",
         R"({\rtf1\deff0{\fonttbl\f0\fswiss Helvetica;\f1\fmodern Courier New;}\f1 x})",
         "0|12|-@Courier New|#000000|x\n"},
    };
    // Each case's name is printed beside a failing comparison.
    for (const auto& c : cases) EXPECT_EQ(ReadDump(c.rtf), c.dump) << c.name;
}

// A plain letter is a trail byte only right after a lead byte still open, also
// deep into a long stretch of such text.
TEST(RtfTest, PlainTrailBytesFollowOnlyAnOpenLeadByte) {
    std::string rtf = "{\\rtf1\\ansi\\ansicpg936 ";
    std::string gbk;
    for (int i = 0; i < 5000; ++i) {
        rtf += "\\'b0a";  // lead byte escaped, trail byte plain
        gbk +=
            "\xB0"
            "a";
    }
    rtf += "\\'b0\\'b0a\\'b0\\'a1\\'b0b}";  // a whole pair, then 'a' is a letter
    gbk +=
        "\xB0\xB0"
        "a\xB0\xA1\xB0"
        "b";
    RichDocument doc = Read(rtf);
    ASSERT_EQ(doc.lines.size(), 1u);
    ASSERT_EQ(doc.lines[0].runs.size(), 1u);
    EXPECT_EQ(doc.lines[0].text(), GbkToUtf8(gbk));
    // 5000 characters come from the loop and four from the tail: the B0 B0 pair, the letter a, the
    // B0 A1 pair and the B0 b pair.
    EXPECT_EQ(Utf8Length(doc.lines[0].text()), 5000 + 4);
}

TEST(RtfTest, RejectsWhatIsNotRtf) {
    RichDocument doc;
    std::string error;
    EXPECT_FALSE(ReadRtf("plain text", doc, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadRtf("", doc));
    // Line breaks and spaces before {\rtf still count as RTF for the sniffing check.
    EXPECT_TRUE(LooksLikeRtf("\r\n {\\rtf1}"));
}

TEST(RtfTest, DeepNestingDoesNotExhaustMemory) {
    std::string rtf = "{\\rtf1 a";
    // One letter inside 100000 nested groups must still come out as plain text on the single line.
    rtf += std::string(100000, '{') + "b" + std::string(100000, '}') + "c}";
    RichDocument doc = Read(rtf);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines[0].text(), "abc");
}

}  // namespace

}  // namespace qorvel
