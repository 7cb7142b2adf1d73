/*
 * Tests the ten-god placement section for a 甲 day: one line per pillar naming the ten god of each
 * stem and branch followed by its text, then each distinct stem-over-branch pairing once, a blank
 * line, and a blue bold heading in the pane. The text ids follow fixed arithmetic, which is
 * checked first; the expected text is rebuilt from the same ids so the wording itself is not fixed
 * here.
 */
#include "judgement/ten_god_placement.h"

#include <gtest/gtest.h>

#include "common/context_fixture.h"
#include "platform/memory_rich_text.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

std::string InPillar(int g, int p) { return LoadStr(judgement::TenGodInPillarTextId(g, p)); }
std::string Pair(int s, int b) { return LoadStr(judgement::TenGodPairTextId(s, b)); }

// Counts matches that do not overlap, resuming the search just past each one.
int Occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Placement ids are 5101 + 4 × god + pillar, so (5, 2) gives 5101 + 20 + 2 = 5123; pairing ids are
// 8500 + 10 × stem god + branch god, so (6, 5) gives 8565.
TEST(TenGodPlacement, TextIds) {
    EXPECT_EQ(judgement::TenGodInPillarTextId(0, 0), 5101);
    EXPECT_EQ(judgement::TenGodInPillarTextId(5, 2), 5123);
    EXPECT_EQ(judgement::TenGodInPillarTextId(9, 3), 5140);
    EXPECT_EQ(judgement::TenGodPairTextId(0, 0), 8500);
    EXPECT_EQ(judgement::TenGodPairTextId(6, 5), 8565);
    EXPECT_EQ(judgement::TenGodPairTextId(9, 9), 8599);
}

// 甲寅 丙寅 甲子 丙寅: the year is 比肩 in stem and branch; the month and the
// hour share the pairing 食神 over 比肩; the day branch 子 holds 癸, 正印.
TEST(TenGodPlacement, OneLinePerPillarThenEachPairingOnce) {
    // Runs with and without a line prefix, which follows the two-space indent on every line;
    // explanations are off so no filter sentences come between the lines.
    for (const bool marks : {true, false}) {
        ContextFixture chart(P("甲寅"), P("丙寅"), P("甲子"), P("丙寅"));
        chart.Facts.LinePrefix = marks ? "●" : "";
        chart.Settings.bExplainNeutral = chart.Settings.bExplainGood = chart.Settings.bExplainBad = 0;
        MemoryRichText pane;
        pane.SetDefaultAttributes(12, clBlack, false);
        SectionOutput out{chart.Text, chart.Explain, &pane};
        judgement::WriteTenGodPlacement(chart.Context(), out);

        // The year line merges into one clause because its stem and branch are both 比肩, the day
        // line names only the branch, and since the month and hour pillars share 食神 over 比肩,
        // Pair(2, 0) appears once.
        const std::string l = marks ? "  ●" : "  ";
        const std::string want = l + "年干和年支都是比肩，" + InPillar(0, 0) + "\r\n" +                            //
                                 l + "月干为食神，" + InPillar(2, 1) + "月支为比肩，" + InPillar(0, 1) + "\r\n" +  //
                                 l + "日支为正印，" + InPillar(9, 2) + "\r\n" +                                    //
                                 l + "时干为食神，" + InPillar(2, 3) + "时支为比肩，" + InPillar(0, 3) + "\r\n" +  //
                                 l + Pair(0, 0) + "\r\n" + l + Pair(2, 0) + "\r\n" + "\r\n";
        EXPECT_EQ(chart.Text, want);
        EXPECT_EQ(Occurrences(chart.Text, Pair(2, 0)), 1);
        ASSERT_EQ(pane.LineCount(), 1);
        EXPECT_EQ(pane.Line(0), "十神定位论断：");
        EXPECT_EQ(pane.Doc().lines[0].runs[0].format.color, clBlue);
        EXPECT_TRUE(pane.Doc().lines[0].runs[0].format.bold);
        // The heading is 10 points, two below the pane's 12.
        EXPECT_EQ(pane.Doc().lines[0].runs[0].format.size, 10);
    }
}

TEST(TenGodPlacement, TheDayLineNamesTheDayBranchOnly) {
    struct Case {
        const char *day, *line;
        int g;
    };
    // The day stem gets no clause even where it equals the branch's main qi.
    const Case cases[] = {{"甲寅", "日支为比肩，", 0}, {"庚午", "日支为正官，", 7}, {"癸亥", "日支为劫财，", 1}};
    for (const Case& c : cases) {
        ContextFixture chart(P("甲子"), P("丙寅"), P(c.day), P("甲子"));
        SectionOutput out = chart.Output();
        judgement::WriteTenGodPlacement(chart.Context(), out);
        // Skips two line ends to reach the third line, which is the day line.
        const size_t third = chart.Text.find("\r\n", chart.Text.find("\r\n") + 2) + 2;
        EXPECT_EQ(chart.Text.substr(third, chart.Text.find("\r\n", third) - third),
                  std::string("  ") + c.line + InPillar(c.g, 2))
            << c.day;
        EXPECT_EQ(chart.Text.find("日干"), std::string::npos);
    }
}

// For a 甲 day: 庚 over 午 (main qi 丁) is 七杀 over 伤官, giving Pair(6, 3); 戊 over 寅 is 偏财 over 比肩,
// giving Pair(4, 0); 乙 over 亥 (main qi 壬) is 劫财 over 偏印, giving Pair(1, 8).
TEST(TenGodPlacement, PairingsFollowTheYearMonthAndHourRecords) {
    // Year, month and hour pillars all different: three pairings in pillar order.
    ContextFixture chart(P("庚午"), P("戊寅"), P("甲子"), P("乙亥"));
    SectionOutput out = chart.Output();
    judgement::WriteTenGodPlacement(chart.Context(), out);
    const std::string tail = "  " + Pair(6, 3) + "\r\n  " + Pair(4, 0) + "\r\n  " + Pair(1, 8) + "\r\n\r\n";
    ASSERT_GE(chart.Text.size(), tail.size());
    EXPECT_EQ(chart.Text.substr(chart.Text.size() - tail.size()), tail);
}

}  // namespace

}  // namespace qorvel
