/*
 * Tests the marriage section writer: its rule bank, its fixed passages, its heading, its rule
 * traces and sentences, its day-branch table, the spouse home and age helpers, and how favourable
 * sentences are filtered. Trace runs the writer on a fixture and returns the ids it records, which
 * are rule numbers, lettered variants such as "6b", and passage names. Has, Contains and TableRows
 * inspect those ids or the explain collector's lines. Most cases build a chart from its pillars
 * and then overwrite single computed results to force a condition or its near miss.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "judgement/chart_facts.h"
#include "platform/memory_rich_text.h"
#include "texts/text_completeness.h"
#include "topics/marriage_section.h"

namespace qorvel {
namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

// The output comes from the fixture, so the sentences land in chart.Explain, where the tests read
// them after the call.
std::vector<std::string> Trace(ContextFixture& chart) {
    std::vector<std::string> trace;
    SectionOutput out = chart.Output();
    topics::WriteMarriageSection(chart.Context(), out, &trace);
    return trace;
}

bool Has(const std::vector<std::string>& trace, const std::string& rule) {
    return std::find(trace.begin(), trace.end(), rule) != trace.end();
}

// Matches by substring, since the collector can add its own marks around each sentence.
bool Contains(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The rules of the day-branch table (38 .. 91) in a trace.
std::vector<std::string> TableRows(const std::vector<std::string>& trace) {
    // Only ids made entirely of digits are kept. Lettered ids such as "6b" would otherwise read as
    // 6 under stoi, and names like "passage1" would throw.
    std::vector<std::string> rows;
    for (const std::string& n : trace)
        if (n.find_first_not_of("0123456789") == std::string::npos && std::stoi(n) >= 38 && std::stoi(n) <= 91)
            rows.push_back(n);
    return rows;
}

// Makes every position of the chart hold a group other than the spouse star's.
void NoSpouseStar(ContextFixture& chart, int spouseGroup) {
    for (int p : judgement::kPillars) {
        chart.Results.Stems[static_cast<size_t>(p)].Group = static_cast<int16_t>((spouseGroup + 1) % 5);
        chart.Results.Branches[static_cast<size_t>(p)].Group = static_cast<int16_t>((spouseGroup + 1) % 5);
    }
}

TEST(MarriageSection, TheRulesAndTheirBankHoldTheSameNumbers) {
    // Each check returns a list of mismatches, so an empty vector means the rules, their bank and
    // the text uses agree.
    EXPECT_EQ(judgement::CheckRuleBank(topics::MarriageRules(), TextResource::Named("HUNYIN"), "HUNYIN"),
              std::vector<std::string>{});
    EXPECT_EQ(CheckAllTextUses(), std::vector<std::string>{});
}

TEST(MarriageSection, Passages) {
    // The argument is a branch number: 1 is the 子 the charts use as year branch, and 0 is 亥, as
    // the next comment says.
    EXPECT_EQ(topics::PartnerYearsText(1),
              "命主与申、辰年生者三合，与丑年生者六合，也就是属相为猴、龙、牛的人婚配较为有利；与未年生者相害，"
              "与午年生者相冲，和此二年生者婚配不利，也就是属相为羊的人较不利，与属马的人相冲，除此以外不必顾虑。");
    // 亥 (0): the triple 亥 卯 未, six-combination 寅, harm 申, clash 巳.
    EXPECT_EQ(topics::PartnerYearsText(0).substr(0, std::string("命主与卯、未年生者三合，与寅年生者六合，").size()),
              "命主与卯、未年生者三合，与寅年生者六合，");
    EXPECT_NE(topics::PartnerYearsText(0).find("与申年生者相害，与巳年生者相冲"), std::string::npos);

    EXPECT_EQ(topics::SpouseDirectionText(3, 1), "【配偶方向】选在自己住宅的东北方或西南方为佳。");
    EXPECT_EQ(topics::SpouseDirectionText(1, 12), "【配偶方向】选在自己住宅的西北方或东南方为佳。");
    EXPECT_EQ(topics::SpouseDirectionText(1, 1), "【配偶方向】选在自己住宅的北方或南方为佳。");
    EXPECT_EQ(topics::SpouseDirectionText(1, 4), "【配偶方向】选在自己住宅的东方或西方为佳。");

    // An rfind starting at 0 tests a prefix; the number chooses the day branch's ten god, with 0
    // for 比肩, 1 for 比劫 and 6 for 偏官.
    EXPECT_EQ(topics::SpouseCharacterText(1).rfind("日支为比劫配偶之人为人热情坦直，", 0), 0u);
    EXPECT_EQ(topics::SpouseCharacterText(6).rfind("日支为偏官配偶之人为人严利威严，", 0), 0u);
    EXPECT_EQ(topics::SpouseCharacterText(0).rfind("日支为比肩配偶之人为人性情刚毅", 0), 0u);
}

TEST(MarriageSection, HeadingAndPassagesOpenTheSection) {
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    chart.Facts.LunarDate.Day = 1;
    // A sentence left over from before the call must be gone afterwards, so the writer clears the
    // collector before it writes.
    chart.Explain.AddBad("先前之句。");
    MemoryRichText pane;
    SectionOutput out{chart.Text, chart.Explain, &pane};
    std::vector<std::string> trace;
    topics::WriteMarriageSection(chart.Context(), out, &trace);
    // Only the heading reaches the pane; everything else goes to the explain collector.
    ASSERT_EQ(pane.LineCount(), 1);
    EXPECT_EQ(pane.Line(0), "婚姻择偶：(测婚姻、恋爱、看夫妻状况)");
    EXPECT_FALSE(Contains(chart.Explain.BadLines(), "先前之句。"));
    ASSERT_GE(trace.size(), 5u);
    // The order is fixed: two passages, then the age list, then the third passage, all before any
    // rule.
    EXPECT_EQ((std::vector<std::string>(trace.begin(), trace.begin() + 5)),
              (std::vector<std::string>{"passage1", "passage2", "ages", "passage3", "1"}));
    const auto& neutral = chart.Explain.NeutralLines();
    EXPECT_NE(neutral[0].find("命主与申、辰年生者三合"), std::string::npos);
    // This is the direction text SpouseDirectionText(3, 1) gives above.
    EXPECT_NE(neutral[1].find("东北方或西南方"), std::string::npos);
    EXPECT_NE(neutral[2].find("计算了八字、大运、流年构成的本命婚姻、行运态势"), std::string::npos);
    // 午 under a 甲 day: 丁, 伤官.
    EXPECT_NE(neutral[3].find("日支为伤官配偶之人"), std::string::npos);
}

// Unlike the male-rule cases, fires only requires an id to appear, not to appear exactly once.
struct TraceCase {
    const char* name;
    int year, month, day, hour;
    bool male;
    std::function<void(ContextFixture&)> set;
    std::vector<std::string> fires;
    std::vector<std::string> silent;
};

TEST(MarriageSection, RuleTraces) {
    const std::vector<TraceCase> cases{
        {"rule 30 divides whole numbers",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         true,
         [](ContextFixture& c) {
             // Three against two stays silent while four against two fires. This fits whole-number
             // division, where 3 / 2 is 1 and 4 / 2 is 2.
             c.Results.GroupCounts[0] = 3;
             c.Results.GroupCounts[3] = 2;
         },
         {},
         {"30"}},
        {"rule 30 at two to one",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         true,
         [](ContextFixture& c) {
             c.Results.GroupCounts[0] = 4;
             c.Results.GroupCounts[3] = 2;
         },
         {"30"},
         {}},
        {"rule 99: 甲 over 庚 and 子 against 午", P("甲子"), P("庚午"), P("丙寅"), P("戊子"), true, {}, {"99"}, {}},
        {"rule 99 wants the stems four or six apart", P("甲子"), P("丙午"), P("丙寅"), P("戊子"), true, {}, {}, {"99"}},
        {"rule 97: month and day branches clash", P("甲子"), P("庚午"), P("丙子"), P("戊子"), true, {}, {"97"}, {}},
        {"rules 115, 137 and 166 on a clashed day branch",
         P("甲子"),
         P("庚午"),
         P("丙子"),
         P("戊子"),
         false,
         {},
         {"115", "137", "166"},
         {"166b"}},
        {"rule 114 knows no tomb for 土", P("甲辰"), P("丁丑"), P("甲戌"), P("辛未"), true, {}, {}, {"114"}},
        {"rule 114 for 水 of a 丙 day", P("甲辰"), P("丁卯"), P("丙寅"), P("辛卯"), false, {}, {"114"}, {}},
        {"rule 6 on 丙子 with an unfavourable day branch",
         P("甲子"),
         P("丙寅"),
         P("丙子"),
         P("戊子"),
         true,
         [](ContextFixture& c) { c.Results.Branches[D].FavourClass = 1; },
         {"6", "151"},
         {}},
        {"rule 6 sees 癸亥, pillar number 0",
         P("甲子"),
         P("丙寅"),
         P("癸亥"),
         P("戊子"),
         true,
         [](ContextFixture& c) { c.Results.Branches[D].FavourClass = 1; },
         {"6"},
         {}},
        {"rule 6 not on an unlisted day",
         P("甲子"),
         P("丙寅"),
         P("甲子"),
         P("戊子"),
         true,
         [](ContextFixture& c) { c.Results.Branches[D].FavourClass = 1; },
         {},
         {"6"}},
        {"rules 12 and 13: 癸亥 counts as yin",
         P("乙丑"),
         P("丁巳"),
         P("癸亥"),
         P("辛酉"),
         false,
         {},
         {"13", "93"},
         {}},
        {"rule 12 for an all-yang male", P("甲子"), P("丙寅"), P("戊辰"), P("庚午"), true, {}, {"12"}, {"13"}},
        {"rule 11: the first 驿马 pillar holding wealth",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         true,
         [](ContextFixture& c) {
             c.Results.StarFlags[Y][SpiritStar::YiMa] = 1;  // 子 holds 癸: 正印 of 甲, no wealth
             c.Results.StarFlags[M][SpiritStar::YiMa] = 1;  // 寅 holds 戊: 偏财
             c.Results.StarFlags[H][SpiritStar::YiMa] = 1;  // 辰 holds 戊 too
         },
         {"11"},
         {}},
        {"the revived 将星 sentence",
         P("甲子"),
         P("丙寅"),
         P("戊子"),
         P("戊午"),
         true,
         [](ContextFixture& c) {
             c.Results.StarFlags[D][SpiritStar::JiangXing] = 1;
             c.Results.Branches[D].FavourClass = 0;
         },
         {"6b"},
         {}},
        {"no 将星 sentence for a female chart",
         P("甲子"),
         P("丙寅"),
         P("戊子"),
         P("戊午"),
         false,
         [](ContextFixture& c) {
             c.Results.StarFlags[D][SpiritStar::JiangXing] = 1;
             c.Results.Branches[D].FavourClass = 0;
         },
         {},
         {"6b"}},
        {"no 将星 sentence without the star",
         P("甲子"),
         P("丙寅"),
         P("戊子"),
         P("戊午"),
         true,
         [](ContextFixture& c) { c.Results.Branches[D].FavourClass = 0; },
         {},
         {"6b"}},
        {"the void day branch never reaches its sentence",
         P("甲子"),
         P("丙寅"),
         P("甲午"),
         P("戊辰"),
         true,
         [](ContextFixture& c) { c.Results.StarFlags[D][SpiritStar::KongWang] = 1; },
         {"138", "143"},
         {"172b"}},
        {"rule 176 takes its short text",
         P("甲子"),
         P("丙寅"),
         P("甲子"),
         P("戊辰"),
         true,
         [](ContextFixture& c) { c.Results.Branches[D].TenGod = 8; },
         {"176", "163"},
         {}},
        {"rule 178: a male 桃花 on a clashed branch with a 劫财 stem",
         P("乙酉"),
         P("庚午"),
         P("甲子"),
         P("丙寅"),
         true,
         [](ContextFixture& c) { c.Results.StarFlags[D][SpiritStar::TaoHua] = 1; },
         {"178"},
         {}},
        {"rule 178 is silent for a male without 劫财",
         P("丙子"),
         P("庚午"),
         P("甲子"),
         P("丙寅"),
         true,
         [](ContextFixture& c) { c.Results.StarFlags[D][SpiritStar::TaoHua] = 1; },
         {},
         {"178"}},
    };
    // There is no SCOPED_TRACE here, so the case name is streamed into each failure message
    // instead.
    for (const TraceCase& tc : cases) {
        ContextFixture chart{tc.year, tc.month, tc.day, tc.hour, tc.male};
        if (tc.set) tc.set(chart);
        const std::vector<std::string> trace = Trace(chart);
        for (const std::string& rule : tc.fires) EXPECT_TRUE(Has(trace, rule)) << tc.name << ": " << rule;
        for (const std::string& rule : tc.silent) EXPECT_FALSE(Has(trace, rule)) << tc.name << ": " << rule;
        // Choices and first matches speak once at most.
        for (const char* once : {"1", "2", "3", "4", "11", "103", "126", "168", "178"})
            EXPECT_LE(std::count(trace.begin(), trace.end(), once), 1) << tc.name << ": " << once;
    }
}

TEST(MarriageSection, RuleSentences) {
    // Rule 1 reads the unwanted test only: an idle day-branch group is "为喜".
    ContextFixture idle{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    // For r from 0 to 3 the slots get the four other groups; with day group 2 that is 3, 4, 0, 1.
    // Slot 4 is then overwritten with the day's own group.
    const int dayGroup = idle.Results.Branches[D].Group;
    for (size_t r = 0; r < 5; ++r) idle.Results.RoleGroups[r] = static_cast<uint8_t>((dayGroup + 1 + r % 4) % 5);
    idle.Results.RoleGroups[4] = static_cast<uint8_t>(dayGroup);  // idle
    Trace(idle);
    EXPECT_TRUE(Contains(idle.Explain.NeutralLines(), "日支对命主而言为喜主配偶多有帮助或关系密切。"));

    // Rule 6 keeps the blank at the end of its sentence.
    ContextFixture crossed{P("甲子"), P("丙寅"), P("丙子"), P("戊子")};
    crossed.Results.Branches[D].FavourClass = 1;
    Trace(crossed);
    EXPECT_TRUE(Contains(crossed.Explain.BadLines(), "恐有再婚之像。 "));

    // Rule 97's "90%" reaches the collector as plain text.
    ContextFixture clash{P("甲子"), P("庚午"), P("丙子"), P("戊子")};
    Trace(clash);
    EXPECT_TRUE(Contains(clash.Explain.BadLines(), "离婚的比例极高，在90%以上。"));

    // Rule 126 adds exactly one of its three sentences, by the day branch's class.
    const std::vector<std::string> texts{"日支为喜用，性生活比较和谐。", "日支为仇忌，性生活不和谐。",
                                         "日支为闲神，性生活很一般。"};
    // Comparing Contains with k == cls checks both things: the chosen sentence is present and the
    // other two are absent.
    for (int cls = 0; cls < 3; ++cls) {
        ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
        chart.Results.Branches[D].FavourClass = static_cast<int16_t>(cls);
        const auto trace = Trace(chart);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "126"), 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Contains(chart.Explain.NeutralLines(), texts[static_cast<size_t>(k)]), k == cls) << cls;
    }
}

TEST(MarriageSection, DayBranchTable) {
    // 甲寅 day: 比肩; month 壬申: 七杀, of group 官星: rule 41 alone.
    ContextFixture peer{P("甲子"), P("壬申"), P("甲寅"), P("丙寅")};
    // Only rule 41 appears, so the day-branch table adds no row for any other pillar here.
    EXPECT_EQ(TableRows(Trace(peer)), std::vector<std::string>{"41"});
    // 甲辰 day: 偏财; year 丙辰: 偏财; month 丙子: 正印, of group 印星: rule 64, then 65.
    ContextFixture wealth{P("丙辰"), P("丙子"), P("甲辰"), P("丙寅")};
    // The year branch 丙辰 matches the day's 偏财 and adds rule 65 after the month row 64.
    EXPECT_EQ(TableRows(Trace(wealth)), (std::vector<std::string>{"64", "65"}));
    // Every day ten god and month group gives exactly one month row.
    for (int tg = 0; tg < 10; ++tg)
        for (int g = 0; g < 5; ++g) {
            ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
            chart.Results.Branches[D].TenGod = static_cast<int16_t>(tg);
            chart.Results.Branches[M].Group = static_cast<int16_t>(g);
            // The year branch is pinned in every chart, so the single row counted across these 50
            // combinations comes from the month.
            chart.Results.Branches[Y].Group = 0;
            chart.Results.Branches[Y].TenGod = 0;
            const auto rows = TableRows(Trace(chart));
            ASSERT_EQ(rows.size(), 1u) << tg << " " << g;
        }
}

TEST(MarriageSection, SpouseHomeAndAge) {
    // The spouse star (财星 of a male chart) only on a clashed year branch: far.
    ContextFixture far{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    // The spouse group is 2 for this male chart. After the call, the year branch is the only place
    // that holds it, with a non-negative clash value.
    NoSpouseStar(far, 2);
    far.Results.Branches[Y].Group = 2;
    far.Results.Branches[Y].Relations[BranchRelation::Clash] = 7;
    Trace(far);
    // A distance of 2 goes with the far sentence; the near case below expects 0.
    EXPECT_EQ(topics::SpouseHomeDistance(judgement::ChartFacts(far.Context())), 2);
    EXPECT_TRUE(Contains(far.Explain.NeutralLines(), "配偶家距离自己远。"));

    // On a five-combined month stem: near.
    ContextFixture near{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    NoSpouseStar(near, 2);
    near.Results.Stems[M].Group = 2;
    near.Results.Stems[M].Combination = 1;
    Trace(near);
    EXPECT_EQ(topics::SpouseHomeDistance(judgement::ChartFacts(near.Context())), 0);
    EXPECT_TRUE(Contains(near.Explain.NeutralLines(), "配偶家距离自己近。"));

    // No spouse star anywhere: no passage, while rules 142 and 149 speak.
    ContextFixture none{P("甲子"), P("丙寅"), P("甲午"), P("戊辰"), false};
    // For this female chart the spouse group is 3, and its count is zeroed as well so that no
    // spouse star is found anywhere.
    NoSpouseStar(none, 3);
    none.Results.GroupCounts[3] = 0;
    const auto trace = Trace(none);
    EXPECT_FALSE(Has(trace, "167"));
    EXPECT_TRUE(Has(trace, "142"));
    EXPECT_TRUE(Has(trace, "149"));

    // 财星, 食伤 and 印星 the three strongest: a younger spouse, though b = 1.
    ContextFixture younger{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    younger.Results.GroupRanking = {3, 0, 2, 1, 4};
    Trace(younger);
    EXPECT_TRUE(Contains(younger.Explain.NeutralLines(), "配偶年龄比自己小几岁。"));
    // ChartFacts is rebuilt from Context() after each change, so the new ranking is read and each
    // choice is computed directly, without another Trace.
    younger.Results.GroupRanking = {1, 0, 3, 2, 4};
    EXPECT_EQ(topics::SpouseAgeChoice(judgement::ChartFacts(younger.Context())), 2);
    younger.Results.GroupRanking = {1, 4, 3, 2, 0};
    EXPECT_EQ(topics::SpouseAgeChoice(judgement::ChartFacts(younger.Context())), 3);
}

TEST(MarriageSection, SwitchedOffFavourableSentencesVanishInOrder) {
    // SetSettings must follow the change to Settings, because the collector reads its own copy.
    // The useful group 2 makes sure there are favourable sentences to drop.
    const auto run = [](bool good) {
        ContextFixture chart{P("甲子"), P("丙寅"), P("甲辰"), P("丙寅")};
        chart.Results.RoleGroups[RolePos::Useful] = 2;
        chart.Settings.bExplainGood = good ? 1 : 0;
        chart.Explain.SetSettings(chart.Settings);
        Trace(chart);
        return chart.Explain;
    };
    const MExplainFilter on = run(true);
    const MExplainFilter off = run(false);
    EXPECT_FALSE(on.GoodLines().empty());
    EXPECT_TRUE(off.GoodLines().empty());
    EXPECT_EQ(on.NeutralLines(), off.NeutralLines());
    EXPECT_EQ(on.BadLines(), off.BadLines());
    // With favourable sentences off, the composed text carries no ★, and the neutral and bad lines
    // stay the same in both content and order.
    EXPECT_EQ(off.GetText().find("★"), std::string::npos);
}

}  // namespace
}  // namespace qorvel
