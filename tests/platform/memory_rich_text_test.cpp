/*
 * Tests MemoryRichText, a rich text pane kept in memory as lines of runs, each run with a
 * CharFormat. A "selection format" is set with the SetSel calls, and AddLines and ReplaceLine
 * apply it to the text they add. DumpRichDocument writes each line as
 * "line|size|style|#rrggbb|text", which makes format changes visible as text. Caret positions
 * count UTF-16 units and one per line break.
 */
#include "platform/memory_rich_text.h"

#include <gtest/gtest.h>

namespace qorvel {

namespace {

TEST(MemoryRichTextTest, AddedLinesTakeTheSelectionFormatSetBeforeThem) {
    MemoryRichText pane;
    // SetDefaultAttributes sets both the default format and the current selection format.
    pane.SetDefaultAttributes(12, clBlack, false);
    pane.AddLines("出生公历：1990年\r\n农历");
    pane.SetSelColor(clGreen);
    pane.SetSelBold(true);
    pane.SetSelSize(pane.DefaultSize() - 2);
    pane.AddLines("职业财运：(测适合职业、财运等)");
    pane.SetSelSize(pane.DefaultSize() - 2);  // colour and bold stay
    pane.AddLines("body\r\n");
    // The closing "\r\n" makes an empty fifth line, and that line also takes the green, bold,
    // size-10 format.
    EXPECT_EQ(DumpRichDocument(pane.Doc()),
              "0|12|-|#000000|出生公历：1990年\n"
              "1|12|-|#000000|农历\n"
              "2|10|B|#008000|职业财运：(测适合职业、财运等)\n"
              "3|10|B|#008000|body\n"
              "4|10|B|#008000|\n");
    EXPECT_EQ(pane.LineCount(), 5);
    // Text joins the lines with CRLF, so the empty last line shows as a trailing "\r\n".
    EXPECT_EQ(pane.Text(), "出生公历：1990年\r\n农历\r\n职业财运：(测适合职业、财运等)\r\nbody\r\n");
}

TEST(MemoryRichTextTest, SplitsEveryKindOfLineEnd) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a\r\n", {"a", ""}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"\r\n\r\n", {"", "", ""}},
        {"a\n\rb", {"a", "", "b"}},
    };
    // CRLF, lone LF and lone CR each end a line. "\n\r" is two breaks with an empty line between
    // them, and empty text is one empty line.
    for (const auto& c : cases) EXPECT_EQ(SplitTextLines(c.text), c.lines) << c.text;
}

TEST(MemoryRichTextTest, ClearKeepsFormatsButEmptiesLines) {
    MemoryRichText pane;
    pane.SetSelColor(clRed);
    pane.AddLines("x");
    pane.Clear();
    EXPECT_EQ(pane.LineCount(), 0);
    EXPECT_EQ(pane.Text(), "");
    // Clear drops the lines but keeps the selection format. SetDefaultAttributes then resets the
    // selection colour to the new default.
    EXPECT_EQ(pane.SelFormat().color, clRed);
    pane.SetDefaultAttributes(9, clBlack, false);
    EXPECT_EQ(pane.SelFormat().color, clBlack);
    EXPECT_EQ(pane.DefaultSize(), 9);
}

TEST(MemoryRichTextTest, ReplaceLineUsesSelectionFormatAndKeepsIndent) {
    MemoryRichText pane;
    pane.SetFirstIndent(20);
    pane.AddLines("one\r\ntwo\r\nthree");
    pane.SetSelColor(clBlue);
    pane.ReplaceLine(1, "二");
    pane.ReplaceLine(7, "ignored");
    pane.ReplaceLine(-1, "ignored");
    // Indexes outside 0..LineCount-1 are ignored.
    EXPECT_EQ(pane.Text(), "one\r\n二\r\nthree");
    EXPECT_EQ(pane.Doc().lines[1].runs[0].format.color, clBlue);
    EXPECT_EQ(pane.Doc().lines[0].runs[0].format.color, clBlack);
    // The replaced line takes the selection colour but keeps its own first indent.
    EXPECT_EQ(pane.Doc().lines[1].firstIndent, 20);
    pane.ReplaceLine(0, "a\r\nb");
    // Replacement text with a line break becomes two lines. Line on an index past the end returns
    // an empty string.
    EXPECT_EQ(pane.Text(), "a\r\nb\r\n二\r\nthree");
    EXPECT_EQ(pane.Line(9), "");
}

TEST(MemoryRichTextTest, CaretCountsUtf16UnitsAndLineBreaks) {
    MemoryRichText pane;
    pane.AddLines("ab\r\n甲😀");  // 2 + 1 + 1 + 2
    // "ab" 2 + line break 1 + 甲 1 + emoji 2 (a surrogate pair) = 6.
    EXPECT_EQ(pane.TextLength(), 6);
    EXPECT_EQ(pane.SelStart(), 6);  // adding leaves the caret at the end
    pane.SetSelStart(0);
    pane.SetSelLength(0);
    EXPECT_EQ(pane.SelStart(), 0);
    EXPECT_EQ(pane.SelLength(), 0);
    pane.SetSelStart(4);
    pane.SetSelLength(100);
    // The length is clamped to the text: 6 − 4 = 2.
    EXPECT_EQ(pane.SelLength(), 2);
    pane.SetSelStart(-3);
    // A negative start is clamped to 0.
    EXPECT_EQ(pane.SelStart(), 0);
}

TEST(MemoryRichTextTest, DumpShowsStylesFontsAndIndent) {
    RichDocument doc;
    RichLine line;
    line.firstIndent = 15;
    CharFormat f;
    f.size = 10.5;
    f.italic = true;
    f.underline = true;
    f.fontName = "宋体";
    f.color = clFuchsia;
    line.runs = {{"甲", f}, {"", CharFormat{}}};
    doc.lines.push_back(line);
    EXPECT_EQ(DumpRichDocument(doc), "0|indent 15\n0|10.5|IU@宋体|#ff00ff|甲\n0|10|-|#000000|\n");
    NormalizeLine(doc.lines[0]);
    // NormalizeLine drops the empty run.
    EXPECT_EQ(doc.lines[0].runs.size(), 1u);
}

TEST(MemoryRichTextTest, ColorRefConversion) {
    EXPECT_EQ(RgbFromColorRef(0xFF0000), clBlue);
    // The two forms hold red and blue in opposite byte order, so ColorRef 0xFF0000 is blue and
    // maroon becomes 0x000080.
    EXPECT_EQ(ColorRefFromRgb(clMaroon), 0x000080u);
}

}  // namespace

}  // namespace qorvel
