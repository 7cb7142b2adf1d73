/*
 * Tests two readings against synthetic text banks whose lines or sections name their own number or
 * key, so the output shows exactly which piece was read. The day-hour reading turns a day and hour
 * pillar into two line numbers and writes those lines indented, with its heading going only to the
 * rich-text pane. The climate reading builds a key from the day stem and month branch, chooses one
 * of two banks by day stem, and writes that section's body, or a bare line break when the key is
 * absent.
 */
#include <gtest/gtest.h>

#include "common/context_fixture.h"
#include "judgement/climate_reading.h"
#include "judgement/day_hour_reading.h"
#include "platform/memory_rich_text.h"

namespace qorvel {

namespace {

// A SANMING of 840 lines, each naming its own number.
TextResource NumberedLines() {
    std::string text;
    // 840 lines, each written as 第n行 and ended by CRLF, so every line the reading copies shows its
    // own number.
    for (int n = 1; n <= 840; ++n) text += "第" + std::to_string(n) + "行\r\n";
    return TextResource(text);
}

// A climate bank whose sections name their own key, for day stems first..last.
TextResource KeyedSections(int first, int last) {
    std::string text;
    for (int s = first; s <= last; ++s)
        for (int m = 0; m < 12; ++m) {
            // The key joins s and m as decimal numbers with no separator, so s = 5, m = 11 gives
            // "[511]"; each body is 键 followed by its key.
            const std::string key = "[" + std::to_string(s) + std::to_string(m) + "]";
            text += key + "\r\n" + "键" + key + "\r\n" + "[end]\r\n";
        }
    return TextResource(text);
}

TEST(DayHourReading, LineNumbers) {
    struct Case {
        const char *day, *hour;
        int a, b;
    };
    const Case cases[] = {
        {"甲子", "甲子", 1, 2},     {"甲戌", "甲子", 1, 7},     {"乙丑", "丙子", 85, 86},
        {"癸亥", "癸亥", 834, 840}, {"癸酉", "壬戌", 827, 832}, {"庚辰", "丙子", 505, 508},
    };
    for (const Case& c : cases) {
        const judgement::SanMingLines n = judgement::SanMingLineNumbers(P(c.day), P(c.hour));
        EXPECT_EQ(n.stemLine, c.a) << c.day << c.hour;
        EXPECT_EQ(n.pillarLine, c.b) << c.day << c.hour;
    }
}

TEST(DayHourReading, BodyAndHeading) {
    const TextResource bank = NumberedLines();
    for (const bool marks : {true, false}) {
        ContextFixture chart(P("甲子"), P("丙寅"), P("癸亥"), P("癸亥"));
        chart.Facts.LinePrefix = marks ? "●" : "";
        MemoryRichText pane;
        pane.SetDefaultAttributes(12, clBlack, false);
        qorvel::SectionOutput out{chart.Text, chart.Explain, &pane};
        judgement::WriteDayHourReading(chart.Context(), out, bank);
        const std::string p = marks ? "●" : "";
        EXPECT_EQ(chart.Text, "  " + p + "第834行\r\n  " + p + "第840行\r\n\r\n");
        ASSERT_EQ(pane.LineCount(), 1);
        EXPECT_EQ(pane.Line(0), "三命通会论断：");
        // The heading goes to the pane in blue and never into chart.Text.
        EXPECT_EQ(pane.Doc().lines[0].runs[0].format.color, clBlue);
    }
}

TEST(ClimateReading, KeysAndBanks) {
    EXPECT_EQ(judgement::ClimateKey(P("癸亥"), P("癸亥")), "[00]");
    EXPECT_EQ(judgement::ClimateKey(P("乙丑"), P("壬申")), "[29]");
    EXPECT_EQ(judgement::ClimateKey(P("戊戌"), P("甲戌")), "[511]");
    EXPECT_FALSE(judgement::ClimateInSecondBank(P("癸亥")));
    EXPECT_FALSE(judgement::ClimateInSecondBank(P("戊戌")));
    EXPECT_TRUE(judgement::ClimateInSecondBank(P("己亥")));
    EXPECT_TRUE(judgement::ClimateInSecondBank(P("壬子")));
}

TEST(ClimateReading, ReadsTheSectionOfItsBank) {
    // The first bank holds stem indices 0..5 and the second 6..9, matching ClimateInSecondBank
    // above.
    const TextResource first = KeyedSections(0, 5), second = KeyedSections(6, 9);
    struct Case {
        const char *month, *day, *body;
    };
    const Case cases[] = {
        {"癸亥", "癸亥", "键[00]\r\n\r\n"},  // 癸 (s = 0) in the first bank
        {"甲戌", "戊戌", "键[511]\r\n\r\n"},
        {"丙寅", "己巳", "键[63]\r\n\r\n"},  // 己 (s = 6) in the second bank
    };
    for (const Case& c : cases) {
        ContextFixture chart(P("甲子"), P(c.month), P(c.day), P("甲子"));
        qorvel::SectionOutput out = chart.Output();
        judgement::WriteClimateReading(chart.Context(), out, first, second);
        EXPECT_EQ(chart.Text, c.body) << c.day << c.month;
    }
}

TEST(ClimateReading, AKeyNotFoundGivesALineBreakAlone) {
    // The only section is [99], which no pillar pair here produces, so the lookup finds nothing.
    const TextResource empty(std::string("[99]\r\n别处\r\n[end]\r\n"));
    ContextFixture chart(P("甲子"), P("丙寅"), P("甲子"), P("甲子"));
    MemoryRichText pane;
    qorvel::SectionOutput out{chart.Text, chart.Explain, &pane};
    judgement::WriteClimateReading(chart.Context(), out, empty, empty);
    // Even with no section found, the heading still reaches the pane and the text gets a single
    // line break.
    EXPECT_EQ(chart.Text, "\r\n");
    EXPECT_EQ(pane.Line(0), "穷通宝鉴-调侯用神参考：");
}

}  // namespace

}  // namespace qorvel
