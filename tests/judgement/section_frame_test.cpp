/*
 * Tests the section frame: the heading a section writes into a rich-text pane, the titles of the
 * numbered positions, how a section's body, fixed line and tip are joined, that the tip and fixed
 * texts exist in the string table, and the closing block built from an optional file. The
 * closing-block tests share a fixture holding a fresh temporary directory, the file path in it and
 * the expected closing line, and each test writes the file itself before calling.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/temp_dir.h"
#include "judgement/closing_block.h"
#include "judgement/section_frame.h"
#include "judgement/section_tip.h"
#include "platform/encoding.h"
#include "platform/memory_rich_text.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

// The %s in the format is filled with position 12's title, which reads 祖业遗产 here.
TEST(SectionFrame, HeadingIsBoldInItsColourTwoPointsBelowTheDefault) {
    struct Case {
        double defaultSize;
        double headingSize;
    };
    // The heading is two points below the pane's default but never under 1: a default of 12 gives
    // 10, while defaults of 3, 2 and 1 all give 1.
    for (const Case c : {Case{12, 10}, Case{3, 1}, Case{2, 1}, Case{1, 1}}) {
        MemoryRichText pane;
        pane.SetDefaultAttributes(c.defaultSize, clBlack, false);
        judgement::WriteHeading(&pane, judgement::FormatHeading("%s：(测祖父辈、遗产、家境等)", 12), clGreen);
        ASSERT_EQ(pane.LineCount(), 1);
        EXPECT_EQ(pane.Line(0), "祖业遗产：(测祖父辈、遗产、家境等)");
        const CharFormat f = pane.Doc().lines[0].runs[0].format;
        EXPECT_EQ(f.color, clGreen);
        EXPECT_TRUE(f.bold);
        EXPECT_EQ(f.size, c.headingSize) << c.defaultSize;
    }
    judgement::WriteHeading(nullptr, "无处可写", clBlue);  // no pane: nothing happens
}

// Positions 0 to 17 have named titles, 18 to 27 are numbered 一 to 十, and anything past that gives
// an empty title.
TEST(SectionFrame, TitlesOfThePositions) {
    EXPECT_EQ(judgement::SectionTitle(0), "终身卦");
    EXPECT_EQ(judgement::SectionTitle(4), "穷通宝鉴-调侯");
    EXPECT_EQ(judgement::SectionTitle(17), "未交大运前的运势");
    EXPECT_EQ(judgement::SectionTitle(18), "一");
    EXPECT_EQ(judgement::SectionTitle(27), "十");
    EXPECT_EQ(judgement::SectionTitle(28), "");
}

// With neutral, good and bad explanations all switched off, the sentences added to the filter
// never reach the text, so a collected section with an empty body is just a line end and then the
// tip, which TipText wraps in ※ and ends with the given line end.
TEST(SectionFrame, ACollectedSectionWithEverySentenceOffShowsAnEmptyLineAndItsTip) {
    ChartSettings off;
    off.bExplainNeutral = off.bExplainGood = off.bExplainBad = 0;
    MExplainFilter explain;
    explain.SetSettings(off);
    explain.AddNeutral("看不见。");
    explain.AddBad("也看不见。");
    const std::string tip = judgement::TipText("提示：示例。", "\r\n");
    EXPECT_EQ(judgement::SectionText(true, explain, "", "", tip), "\r\n※提示：示例。※\r\n");
    // The family section's fixed line stands before its tip.
    EXPECT_EQ(judgement::SectionText(false, explain, "正文\r\n", "▲一行", tip), "正文\r\n▲一行\r\n※提示：示例。※\r\n");
    // An empty tip gives an empty string rather than a bare ※※ line.
    EXPECT_EQ(judgement::TipText("", "\r\n"), "");
}

// Every id from TipElementBalance through TipClosingAdvice must start with 提示：; TipLifePalace and
// TipAncestry are checked on their own.
TEST(DriverTexts, TipsAndFixedTextsAreThere) {
    for (int id = text_id::TipElementBalance; id <= text_id::TipClosingAdvice; ++id)
        EXPECT_EQ(LoadStr(id).rfind("提示：", 0), 0u) << id;
    for (int id : {text_id::TipLifePalace, text_id::TipAncestry}) EXPECT_EQ(LoadStr(id).rfind("提示：", 0), 0u) << id;
    EXPECT_EQ(LoadStr(text_id::TwinsLine).rfind("▲", 0), 0u);
    EXPECT_FALSE(LoadStr(text_id::ClosingRemark).empty());
}

struct ClosingBlockTest : ::testing::Test {
    TempDir dir;
    std::string path = dir.path() + "EndInfo.txt";
    std::string closing = LoadStr(text_id::ClosingRemark) + "\r\n";
};

// The closing line alone comes back both when endinfo is set but no file exists and when a file
// exists but endinfo is 0.
TEST_F(ClosingBlockTest, OffOrMissingGivesTheClosingLineAlone) {
    ChartSettings s;
    s.endinfo = 1;
    EXPECT_EQ(judgement::ClosingBlockText(s, path), closing);  // no file
    std::ofstream(path, std::ios::binary) << Utf8ToGbk("本店地址\r\n");
    s.endinfo = 0;
    EXPECT_EQ(judgement::ClosingBlockText(s, path), closing);
}

// The file is written as GBK and expected back as UTF-8, so it is decoded on reading; markup, "?",
// "%s" and the blank line pass through untouched, and a line end is added after the last line.
TEST_F(ClosingBlockTest, TheFilesLinesStandAsTheyAre) {
    std::ofstream(path, std::ios::binary) << Utf8ToGbk("<b>粗体?</b>\r\n百分之%s\r\n\r\n联系：张先生");
    ChartSettings s;
    s.endinfo = 1;
    EXPECT_EQ(judgement::ClosingBlockText(s, path), closing + "<b>粗体?</b>\r\n百分之%s\r\n\r\n联系：张先生\r\n");
}

}  // namespace

}  // namespace qorvel
