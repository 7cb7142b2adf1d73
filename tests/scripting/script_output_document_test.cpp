#include <gtest/gtest.h>

#include "scripting/script_output_document.h"

namespace qorvel {
namespace {

// The text of a document's lines with red runs in [brackets].
std::string Marked(const RichDocument& doc) {
    std::string out;
    for (const RichLine& line : doc.lines) {
        for (const TextRun& run : line.runs) out += run.format.color == clRed ? "[" + run.text + "]" : run.text;
        out += "|";
    }
    return out;
}

TEST(ScriptOutputDocument, HeadersAreRedUpToTheirClosingMark) {
    CharFormat base;
    base.size = 8;
    const std::string a = "***----------------------a.lua------------------***";
    const std::string odd = "***----------------------x-***y.lua------------------***";
    EXPECT_EQ(Marked(ScriptOutputDocument(a + "\r\n甲\r\n\r\n\r\n" + odd + "\r\n乙\r\n\r\n\r\n", base)),
              "[" + a + "]|甲|||[***----------------------x-***]y.lua------------------***|乙|||");
    const RichDocument doc = ScriptOutputDocument("解释程序被手工中断了！", base);
    ASSERT_EQ(doc.lines.size(), 1u);
    EXPECT_EQ(doc.lines[0].runs[0].format, base);
}

// A script may end its lines with CR LF, a lone LF or a lone CR, in any mix:
// each is one break, as a pane shows it, and no line keeps a line end.
TEST(ScriptOutputDocument, EveryKindOfLineEndBreaksTheLineOnce) {
    const struct {
        const char* text;
        const char* lines;
    } cases[] = {
        {"1\n2\n3", "1|2|3|"},
        {"甲\r乙", "甲|乙|"},
        {"a\r\nb\nc\rd", "a|b|c|d|"},
        {"a\n\r\nb", "a||b|"},  // LF, then CR LF: an empty line between
        {"a\r\r\nb", "a||b|"},  // a lone CR, then CR LF
        {"a\n\rb", "a||b|"},    // LF CR is two breaks
        {"a\n\n\n", "a|||"},    // the last line end opens no line
        {"\r", "|"},
        {"\r\n\r\n", "||"},
        {"***-\n-***\rx", "[***-]|[-***]|x|"},  // a header span across a break
    };
    for (const auto& c : cases) {
        const RichDocument doc = ScriptOutputDocument(c.text, CharFormat{});
        EXPECT_EQ(Marked(doc), c.lines) << c.text;
        for (const RichLine& line : doc.lines)
            for (const TextRun& run : line.runs) EXPECT_EQ(run.text.find_first_of("\r\n"), std::string::npos);
    }
}

}  // namespace
}  // namespace qorvel
