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

}  // namespace
}  // namespace qorvel
