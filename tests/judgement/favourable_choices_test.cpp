/*
 * Tests the favourable-choices section writer by building a chart with the year and day pillars,
 * the useful element and the favourable element set, running the writer, and searching the text it
 * produces. Each advice sentence must name the useful element before the favourable one, and
 * repeat an element that fills both roles. The partner sentence depends on the year branch and the
 * nobleman clause on the day stem. A run with a rich-text pane also checks the line count, the
 * optional line prefix, and the green bold heading.
 */
#include "judgement/favourable_choices.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/context_fixture.h"
#include "platform/memory_rich_text.h"

namespace qorvel {

namespace {

// A chart with the year and day pillars given and the useful and favourable elements set.
struct ChoicesChart : ContextFixture {
    // The month and hour pillars are fixed, so within a case only the year pillar, the day pillar
    // and the two role elements vary.
    ChoicesChart(const char* year, const char* day, int useful, int favourable)
        : ContextFixture(P(year), P("丙寅"), P(day), P("甲子")) {
        Results.RoleElements[RolePos::Useful] = static_cast<uint8_t>(useful);
        Results.RoleElements[RolePos::Favourable] = static_cast<uint8_t>(favourable);
    }
    // The writer sends the section into the fixture's Text through Output(), so Body reads Text
    // once the writer returns.
    std::string Body() {
        SectionOutput out = Output();
        judgement::WriteFavourableChoices(Context(), out);
        return Text;
    }
};

// Splits on CRLF and keeps only pieces that end in one, so text after the last CRLF is dropped.
// For example, "a\r\n\r\n" gives {"a", ""}, which is how the section's closing blank line shows up
// as its own element.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    // The condition assigns end, and start skips the two bytes of the separator.
    for (size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(FavourableChoices, AdviceNamesTheUsefulThenTheFavourableElement) {
    const std::string body = ChoicesChart("甲子", "甲子", 2, 4).Body();  // 火 then 金
    EXPECT_TRUE(Has(body, "求医等朝向南方、西方为吉利。\r\n"));
    EXPECT_TRUE(Has(body, "办事时间选在夏季、秋季可事半功倍。\r\n"));
    EXPECT_TRUE(Has(body, "装潢等宜采用红色、白色。\r\n"));
    EXPECT_TRUE(Has(body, "选择有数字2、7或有4、9比较幸运。\r\n"));
    EXPECT_TRUE(
        Has(body, "居住地宜选择：热带，大陆性区域及煤矿，电厂之地居住，或者凉性区域及多金属，矿产之地居住。\r\n"));
    EXPECT_TRUE(Has(body, "饮食方面宜吃：热性食物，食肉食动物的小肠，心肝，或者凉性食物及肉食动物的肺大肠。\r\n"));
    EXPECT_TRUE(Has(body, "药物方面宜吃：热性之药物，或者凉性之药物。\r\n"));
}

// With both roles on one element, every sentence that pairs the useful and favourable values names
// that element twice.
TEST(FavourableChoices, OneElementInBothRolesIsNamedTwice) {
    const std::string body = ChoicesChart("甲子", "甲子", 0, 0).Body();
    for (const char* part : {"朝向北方、北方为吉利", "选在冬季、冬季", "采用黑色、黑色", "数字1、6或有1、6",
                             "或者寒冷之地", "或者寒性食物", "寒性之药物，或者寒性之药物"})
        EXPECT_TRUE(Has(body, part)) << part;
    EXPECT_TRUE(Has(ChoicesChart("甲子", "甲子", 3, 3).Body(), "中性食物记及肉食动物的肺胃等，或者中性食物记及"));
}

TEST(FavourableChoices, PartnersByTheYearBranch) {
    struct Case {
        const char *year, *partners;
    };
    const Case cases[] = {
        {"甲子", "命主与申、辰年生者三合，与丑年生者六合，"}, {"丙辰", "命主与申、子年生者三合，与酉年生者六合，"},
        {"乙亥", "命主与卯、未年生者三合，与寅年生者六合，"}, {"戊申", "命主与子、辰年生者三合，与巳年生者六合，"},
        {"丙午", "命主与寅、戌年生者三合，与未年生者六合，"}, {"乙丑", "命主与巳、酉年生者三合，与子年生者六合，"},
    };
    // Day 甲子 and elements 0 and 1 are the same in every case, so only the three-harmony and
    // six-harmony partners follow the year.
    for (const Case& c : cases) EXPECT_TRUE(Has(ChoicesChart(c.year, "甲子", 0, 1).Body(), c.partners)) << c.year;
}

TEST(FavourableChoices, NoblemanByTheDayStem) {
    struct Case {
        const char *day, *nobles;
    };
    const Case cases[] = {
        {"甲子", "丑、未"}, {"戊子", "丑、未"}, {"乙丑", "子、申"}, {"己丑", "子、申"}, {"丙子", "亥、酉"},
        {"丁丑", "亥、酉"}, {"庚子", "寅、午"}, {"辛丑", "寅、午"}, {"壬子", "卯、巳"}, {"癸丑", "卯、巳"},
    };
    for (const Case& c : cases) {
        // Element 7 is the eighth line, the partner line, and rfind(prefix, 0) == 0 checks that
        // the line starts with the prefix.
        const std::string line = Lines(ChoicesChart("甲子", c.day, 0, 1).Body())[7];
        EXPECT_EQ(line.rfind(std::string("  朋友上选择") + c.nobles + "年生的人，因为他是你的天乙贵人，", 0), 0u)
            << c.day;
    }
}

TEST(FavourableChoices, EightLinesWithTheirPrefixAndAGreenHeading) {
    for (const bool marks : {true, false}) {
        ChoicesChart chart("甲子", "癸丑", 1, 0);
        chart.Facts.LinePrefix = marks ? "●" : "";
        chart.Settings.bExplainNeutral = chart.Settings.bExplainGood = chart.Settings.bExplainBad = 0;
        MemoryRichText pane;
        // The output is built by hand so the heading goes to a MemoryRichText pane that can be
        // read back, not to Text.
        SectionOutput out{chart.Text, chart.Explain, &pane};
        judgement::WriteFavourableChoices(chart.Context(), out);
        const std::vector<std::string> lines = Lines(chart.Text);
        ASSERT_EQ(lines.size(), 9u);  // seven lines of advice, the partner line, the closing blank line
        for (size_t i = 0; i < 8; ++i) {
            EXPECT_EQ(lines[i].rfind(marks ? "  ●" : "  ", 0), 0u) << lines[i];
            if (!marks) {
                // With no prefix, the three bytes after the two spaces, which is the UTF-8 length
                // of "●", must not be the marker.
                EXPECT_NE(lines[i].substr(2, 3), "●");
            }
        }
        EXPECT_EQ(lines[8], "");
        // Day stem 癸 gives the nobles 卯、巳, as in the day-stem table above, and year 甲子 gives the
        // same partners as the first year case.
        EXPECT_EQ(lines[7], chart.Facts.LinePrefix.empty()
                                ? "  朋友上选择卯、巳年生的人，因为他是你的天乙贵人，是能给你帮助的人，"
                                  "命主与申、辰年生者三合，与丑年生者六合，和这三年生的人相处较融洽。"
                                : "  ●朋友上选择卯、巳年生的人，因为他是你的天乙贵人，是能给你帮助的人，"
                                  "命主与申、辰年生者三合，与丑年生者六合，和这三年生的人相处较融洽。");
        // The heading is the pane's first line and is absent from Text, which holds only the nine
        // lines counted above.
        EXPECT_EQ(pane.Line(0), "有利选择：(指导后天补救、改造命运、趋吉避凶的事项)");
        EXPECT_EQ(pane.Doc().lines[0].runs[0].format.color, clGreen);
        EXPECT_TRUE(pane.Doc().lines[0].runs[0].format.bold);
    }
}

}  // namespace

}  // namespace qorvel
