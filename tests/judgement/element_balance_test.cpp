// The element-balance section over charts stated by their pillars and a few
// facts; the month commander from the minutes since the jie.
#include "judgement/element_balance.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/context_fixture.h"
#include "judgement/classical_patterns.h"
#include "judgement/month_commander.h"
#include "platform/memory_rich_text.h"

namespace qorvel {

namespace {

using judgement::MonthCommanderText;

// Cases give the time since the jie in minutes, built from these day and hour sizes.
constexpr int kDay = 1440;
constexpr int kHour = 60;

// Branch numbers (亥 = 0).
enum : int { kZi = 1, kYin = 3, kShen = 9 };

TEST(MonthCommander, StemDaysAndHours) {
    struct Case {
        int month;
        int minutes;
        const char* commander;  // stem and element
        const char* ending;
    };
    // Boundaries from the 寅 table 戊7丙7甲16: 戊 below day 7, 丙 through 13 days 23 hours, 甲 from day
    // 14. In 申 (己7戊3壬3庚17), 12 days falls in 壬 and 31 days past the end still gives 庚. The printed
    // days stay raw (30, not 29), and negative minutes print as 0日0时.
    const Case cases[] = {
        {kYin, 10 * kDay + 5 * kHour + 17, "丙火", "，生日离节入10日5时）\r\n"},
        {kYin, 6 * kDay + 23 * kHour + 59, "戊土", "，生日离节入6日23时）\r\n"},
        {kYin, 13 * kDay + 23 * kHour, "丙火", "，生日离节入13日23时）\r\n"},
        {kYin, 14 * kDay, "甲木", "，生日离节入14日0时）\r\n"},
        {kYin, 30 * kDay + 2 * kHour, "甲木", "，生日离节入30日2时）\r\n"},  // counted as day 29
        {kShen, 0, "己土", "，生日离节入0日0时）\r\n"},
        {kShen, 12 * kDay, "壬水", "，生日离节入12日0时）\r\n"},
        {kShen, 31 * kDay, "庚金", "，生日离节入31日0时）\r\n"},  // the last of four entries
        {kZi, 9 * kDay + 23 * kHour, "壬水", "，生日离节入9日23时）\r\n"},
        {kZi, 10 * kDay, "癸水", "，生日离节入10日0时）\r\n"},
        {kZi, -3, "壬水", "，生日离节入0日0时）\r\n"},  // a birth cannot stand before its jie
    };
    for (const Case& c : cases) {
        const std::string text = MonthCommanderText(c.month, c.minutes);
        SCOPED_TRACE(text);
        // rfind(..., 0) == 0 is a prefix test on the opening text up to the "（".
        EXPECT_EQ(text.rfind(std::string("\r\n  月建司令之气采用") + c.commander + "（", 0), 0u);
        ASSERT_GE(text.size(), std::string(c.ending).size());
        EXPECT_EQ(text.substr(text.size() - std::string(c.ending).size()), c.ending);
    }
    // The full strings pin the middle part, the month's table of stems and day counts, for 寅 and
    // 申.
    EXPECT_EQ(MonthCommanderText(kYin, 10 * kDay + 5 * kHour),
              "\r\n  月建司令之气采用丙火（寅月-戊7丙7甲16，生日离节入10日5时）\r\n");
    EXPECT_EQ(MonthCommanderText(kShen, 0), "\r\n  月建司令之气采用己土（申月-己7戊3壬3庚17，生日离节入0日0时）\r\n");
    // Thirty days counts as 29 when the commander is chosen.
    EXPECT_EQ(judgement::CommanderDays(30 * kDay), 29);
}

// The section takes whole minutes between the jie and the birth, rounded, so a
// difference of Julian days a hair short of a whole hour still counts it.
TEST(MonthCommander, SectionCountsWholeMinutesOfTheJulianDays) {
    ContextFixture chart(P("甲子"), P("丙寅"), P("甲子"), P("甲子"));
    const double jie = 2451580.5 + 11.0 / 24 + 1.0 / 86400;  // a jie on a whole minute, plus the calendar's second
    // 13 days 23 hours and 14 days lie on either side of the 寅 month's change from 丙 to 甲, so a
    // difference cut down instead of rounded would put 14 days in the 丙 text.
    for (const int minutes : {10 * kDay + 5 * kHour, 13 * kDay + 23 * kHour, 14 * kDay}) {
        chart.Facts.PrevJieJD = jie;
        chart.Facts.BirthJD = jie + minutes / 1440.0;
        const std::string body = judgement::ElementBalanceBody(chart.Context());
        EXPECT_NE(body.find(MonthCommanderText(kYin, minutes)), std::string::npos) << minutes;
    }
}

TEST(ElementBalance, PercentText) {
    // The part is taken per mille of the whole to one decimal: 93 of 249 is 37.349, shown as
    // "37.3"; 5 of 1000 keeps its leading zero. A zero whole gives "0.0" whatever the part.
    EXPECT_EQ(judgement::PercentText(452, 1000), "45.2");
    EXPECT_EQ(judgement::PercentText(93, 249), "37.3");
    EXPECT_EQ(judgement::PercentText(5, 1000), "0.5");
    EXPECT_EQ(judgement::PercentText(1000, 1000), "100.0");
    EXPECT_EQ(judgement::PercentText(0, 0), "0.0");
    EXPECT_EQ(judgement::PercentText(7, 0), "0.0");
}

// One case of the section: the chart's pillars, facts set on top, and the
// fragments its composed text holds and does not hold.
struct SectionCase {
    const char* what;
    const char *year, *month, *day, *hour;
    // Runs after the fixture is built and before the body is composed, so it overrides the default
    // results and settings for that case.
    std::function<void(ContextFixture&)> set;
    std::vector<std::string> holds, lacks;
};

// Replaces both score arrays; passing the chart's current GroupScores changes the element scores
// alone.
void SetScores(ContextFixture& c, std::array<int16_t, 5> elements, std::array<int16_t, 5> groups) {
    c.Results.ElementScores = elements;
    c.Results.GroupScores = groups;
}

TEST(ElementBalance, SectionCases) {
    // The 子 month case must show the winter remedy and lack the summer one, 午 the reverse, and 卯
    // neither.
    const std::string winter = "   生于寒冷冬季，八字可适当借火调候。";
    const std::string summer = "   生于炎热夏季，八字可适当借水调候。";
    const auto none = [](ContextFixture&) {};
    const SectionCase cases[] = {
        {"子 month: winter remedy",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         none,
         {"  甲木生于子月，水旺、木相、金休、土囚、火死。" + winter + "\r\n  调候用神：丁、庚、丙。"},
         {summer}},
        {"午 month: summer remedy",
         "甲子",
         "庚午",
         "甲子",
         "甲子",
         none,
         {"  甲木生于午月，火旺、土相、木休、水囚、金死。" + summer + "\r\n  调候用神：癸、丁、庚。"},
         {winter}},
        {"卯 month: no remedy",
         "甲子",
         "丁卯",
         "甲子",
         "甲子",
         none,
         {"  甲木生于卯月，木旺、火相、水休、金囚、土死。\r\n  调候用神：庚、丙、丁、戊、己。"},
         {winter, summer}},
        {"the classical useful gods and the pillars of the useful and favourable elements",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             c.Results.RoleElements = {0, 1, 3, 4, 2};
         },
         {"  穷通宝鉴喜用：丁火、庚金、丙火。\r\n  四柱八字喜用：子-子-子-子，甲-甲-甲。\r\n\r\n"},
         {}},
        {"no pillar carries the useful element",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             // Against the case above only the order of RoleElements changes, and the expected
             // line turns to 无用神, so that line depends on the role order alone.
             c.Results.RoleElements = {4, 2, 0, 1, 3};
         },
         {"  四柱八字喜用：无用神，丙。"},
         {}},
        {"neither useful nor favourable element",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             c.Results.RoleElements = {4, 3, 0, 1, 2};
         },
         {"  四柱八字喜用：无用神，无喜神。"},
         {}},
        {"an empty month pattern list",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             // All four month-pattern slots empty and no special pattern: the
             // not-in-a-regular-pattern line is followed directly by the ten-god table, with no 变格
             // marker.
             c.Results.MonthPatternList = {-1, -1, -1, -1};
             c.Results.SpecialPattern = -1;
         },
         {"\r\n\r\n※此命局未入正格。\r\n  比肩 "},
         {"（变格）"}},
        {"two month patterns",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             // Filled slots are named in slot order and joined by "、"; the -1 slots add nothing.
             c.Results.MonthPatternList = {8, 2, -1, -1};
             c.Results.SpecialPattern = -1;
         },
         {"※此命局入偏印格、食神格。\r\n"},
         {}},
        {"a special pattern with biange off: first strength form, the pattern still named",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             c.Results.StrengthClass = 0;
             c.Results.SpecialPattern = 0;
             c.Results.MonthPatternList = {0, -1, -1, -1};
             // With biange 0 the strength line keeps the ordinary 从旺 wording for class 0, while
             // the pattern line still names the special pattern.
             c.Settings.biange = 0;
         },
         {"日元极旺，以从旺看，喜用", "※此命局入建禄格。入曲直格（变格）。\r\n"},
         {"以变格论命"}},
        {"a special pattern with biange on",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             // biange keeps the fixture's setting here, and the text must read the chart by the
             // special pattern.
             c.Results.StrengthClass = 0;
             c.Results.SpecialPattern = 0;
             c.Results.MonthPatternList = {-1, -1, -1, -1};
         },
         {"日元极旺，命局入曲直格(以变格论命)，喜用", "※此命局未入正格。入曲直格（变格）。\r\n"},
         {"以从旺看"}},
        {"从弱 without a special pattern",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             c.Results.StrengthClass = 6;
             c.Results.SpecialPattern = -1;
         },
         {"日元极弱，以从弱看，喜用"},
         {}},
        {"a middle class with the last special pattern",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             c.Results.StrengthClass = 3;
             // A middle strength class with a special pattern names that pattern both in the
             // strength line and in the pattern line.
             c.Results.SpecialPattern = 16;
         },
         {"※日主综合得分：", "。 日元平和，命局入戊癸化火格(以变格论命)，喜用", "入戊癸化火格（变格）。"},
         {}},
        {"roles by element and by this section's group names",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             c.Results.StrengthClass = 2;
             c.Results.SpecialPattern = -1;
             c.Results.RoleElements = {0, 1, 2, 4, 3};
             // Elements and groups are set independently; the strength line names the elements and
             // puts the group names of this section in brackets.
             c.Results.RoleGroups = {4, 0, 1, 3, 2};
         },
         {"日元偏弱，喜用水，木(印枭、比劫)。忌仇火，金(食伤、官杀)。\r\n  甲木生于子月"},
         {}},
        {"shares of one decimal followed by the percent sign and the bracket",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             // Both arrays sum to 1000, so each share is the score divided by ten: 452 gives 45.2%
             // and the first group's 400 gives 40.0%.
             SetScores(c, {452, 548, 0, 0, 0}, {400, 300, 200, 48, 52});
             c.Results.YinTotal = 452;
             c.Results.YangTotal = 548;
         },
         {"  己生助力量:452(45.2%)  克泄耗力量:548(54.8%)。  阴气:452(45.2%)  阳气:548(54.8%)。\r\n\r\n※",
          "合计力量(400,40.0%)\r\n"},
         {}},
        {"zero divisors show 0.0",
         "甲子",
         "丙子",
         "甲子",
         "甲子",
         [](ContextFixture& c) {
             // All totals zero: every share must show 0.0, never nan or inf, and scores print
             // zero-padded as 000.
             SetScores(c, {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0});
             c.Results.TenGodScores.fill(0);
             c.Results.YinTotal = 0;
             c.Results.YangTotal = 0;
         },
         {"  己生助力量:0(0.0%)  克泄耗力量:0(0.0%)。  阴气:0(0.0%)  阳气:0(0.0%)。",
          "  比肩 3位相(000,0.0%)，劫财 0位相(000,0.0%)，合计力量(000,0.0%)\r\n"},
         {"nan", "inf", "100.0"}},
    };
    for (const SectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        ContextFixture chart(P(c.year), P(c.month), P(c.day), P(c.hour));
        c.set(chart);
        const std::string body = judgement::ElementBalanceBody(chart.Context());
        // Each fragment failure prints the fragment and the whole body, since the cases share one
        // loop.
        for (const std::string& s : c.holds) EXPECT_NE(body.find(s), std::string::npos) << s << "\nin\n" << body;
        for (const std::string& s : c.lacks) EXPECT_EQ(body.find(s), std::string::npos) << s << "\nin\n" << body;
    }
}

// Each line of the table holds one group's two ten gods, their counts with the
// hidden stems, their seasons, scores and shares, then the group total.
TEST(ElementBalance, TenGodTablePairsEachGroupWithItsTotal) {
    ContextFixture chart(P("甲子"), P("丙子"), P("甲子"), P("甲子"));
    // Shares are taken of the element total 1000 (five times 200), so 10 shows 1.0%; group totals
    // are the pair sums, 10 + 20 = 30, and scores print padded to three digits.
    chart.Results.TenGodScores = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    SetScores(chart, {200, 200, 200, 200, 200}, {30, 70, 110, 150, 190});
    // With no month pattern the table starts right after the fixed 未入正格 line, which gives the tail
    // a known start.
    chart.Results.MonthPatternList = {-1, -1, -1, -1};
    chart.Results.SpecialPattern = -1;
    const std::string body = judgement::ElementBalanceBody(chart.Context());
    const std::string table =
        "※此命局未入正格。\r\n"
        "  比肩 3位相(010,1.0%)，劫财 0位相(020,2.0%)，合计力量(030,3.0%)\r\n"
        "  食神 1位死(030,3.0%)，伤官 0位死(040,4.0%)，合计力量(070,7.0%)\r\n"
        "  偏财 0位囚(050,5.0%)，正财 0位囚(060,6.0%)，合计力量(110,11.0%)\r\n"
        "  七杀 0位休(070,7.0%)，正官 0位休(080,8.0%)，合计力量(150,15.0%)\r\n"
        "  偏印 0位旺(090,9.0%)，正印 4位旺(100,10.0%)，合计力量(190,19.0%)\r\n"
        "\r\n";
    // The classical pattern lists follow the table.
    const std::string tail = table + judgement::ClassicalPatternText(chart.Results);
    ASSERT_GE(body.size(), tail.size());
    EXPECT_EQ(body.substr(body.size() - tail.size()), tail);
}

TEST(ElementBalance, CountLines) {
    ContextFixture chart(P("己卯"), P("丙子"), P("戊午"), P("戊午"));
    // The element scores sum to 249, so 93 gives 37.3% and 60 gives 24.1%; the existing
    // GroupScores are passed back unchanged.
    SetScores(chart, {60, 45, 51, 93, 0}, chart.Results.GroupScores);
    const judgement::ElementCountLines lines = judgement::CountLinesOf(chart.Results);
    // Counts with hidden stems differ from those without only for 土, 5 against 3, so the hidden
    // stems of this chart add two 土.
    EXPECT_EQ(lines.withHidden, "※五行个数(计入藏干)： 1旺水 1相木 3死火 5囚土 0休金");
    EXPECT_EQ(lines.stemsAndBranches, "  五行个数(不计藏干)： 1旺水 1相木 3死火 3囚土 0休金");
    EXPECT_EQ(lines.forces, "  五行力量：水60(24.1%)  木45(18.1%)  火51(20.5%)  土93(37.3%)  金0(0.0%)  ");
}

TEST(ElementBalance, HeadingAndCountLinesGoIntoThePane) {
    ContextFixture chart(P("己卯"), P("丙子"), P("戊午"), P("戊午"));
    MemoryRichText pane;
    // Default attributes are plain black at size 12, so bold, size 10 and the red or green colour
    // checked below must come from the section itself.
    pane.SetDefaultAttributes(12, clBlack, false);
    // Text is seeded with leftover content; after the call it equals the body, so the section
    // replaces the text rather than appending.
    chart.Text = "left over";
    SectionOutput out{chart.Text, chart.Explain, &pane};
    judgement::WriteElementBalance(chart.Context(), out);
    ASSERT_EQ(pane.LineCount(), 4);
    EXPECT_EQ(pane.Line(0), "命局生克制化：");
    const auto format = [&](int line) { return pane.Doc().lines[static_cast<size_t>(line)].runs[0].format; };
    for (int line = 0; line < 4; ++line) {
        EXPECT_TRUE(format(line).bold) << line;
        EXPECT_EQ(format(line).size, 10) << line;
        // The heading and the first count line are red, the two lines after them green.
        EXPECT_EQ(format(line).color, line < 2 ? clRed : clGreen) << line;
    }
    EXPECT_EQ(chart.Text, judgement::ElementBalanceBody(chart.Context()));

    // Without a pane the body is composed all the same.
    chart.Text.clear();
    // The same output with no pane: only the text is written, and it still equals the body.
    SectionOutput bare{chart.Text, chart.Explain};
    judgement::WriteElementBalance(chart.Context(), bare);
    EXPECT_EQ(chart.Text, judgement::ElementBalanceBody(chart.Context()));
}

}  // namespace

}  // namespace qorvel
