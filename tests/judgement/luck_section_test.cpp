// The luck section: scores and table, year headers, the luck-pillar and year
// texts, and the section's lines by age.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/context_fixture.h"
#include "judgement/luck_section.h"
#include "platform/memory_rich_text.h"

namespace qorvel::judgement {
namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

int CountLines(const MemoryRichText& pane, const std::string& start) {
    int n = 0;
    // rfind(start, 0) can only match at position 0, so this counts the lines that begin with
    // start.
    for (int i = 0; i < pane.LineCount(); ++i) n += pane.Line(i).rfind(start, 0) == 0 ? 1 : 0;
    return n;
}

bool HasLineStarting(const MemoryRichText& pane, const std::string& start) { return CountLines(pane, start) > 0; }

// The luck pillar and the annual pillar 甲寅 score 97, and the minor pillar 庚申 scores 3. The yearly
// rows are indexed by age - 1, so age 5 maps to [4] and age 15 to [14]. The half-decade rows are
// indexed by (age - start) / 5, so ages 5, 10 and 15 map to 0, 1 and 2.
TEST(LuckTable, ScoresByRoleWeights) {
    ContextFixture f(P("甲子"), P("丙寅"), P("丙午"), P("戊子"));
    f.Results.RoleElements = {1, 0, 4, 3, 2};  // 木 useful, 水 favourable, 金 unfavourable
    LuckYearTable t;
    ScoreLuckYear(f.Results, 5, 5, P("甲寅"), P("甲寅"), P("庚申"), t);
    ScoreLuckYear(f.Results, 5, 10, P("甲寅"), P("甲寅"), P("庚申"), t);
    ScoreLuckYear(f.Results, 5, 15, P("庚申"), P("甲寅"), P("庚申"), t);
    EXPECT_EQ(t.HalfDecadeScores[0], 97);
    EXPECT_EQ(t.HalfDecadeScores[1], 97);
    EXPECT_EQ(t.HalfDecadeScores[2], 3);
    EXPECT_EQ(t.AnnualScores[4], 97);
    EXPECT_EQ(t.MinorScores[4], 3);
    EXPECT_EQ(t.CombinedScores[4], 97);  // from the start: annual with the half decade
    // At age 15 the half decade is 庚申 (3) and the annual pillar scores 97. The expected 50 lies
    // halfway between the two scores.
    EXPECT_EQ(t.CombinedScores[14], 50);
    ScoreLuckYear(f.Results, 5, 2, -1, P("甲寅"), P("庚申"), t);
    EXPECT_EQ(t.CombinedScores[1], 50);  // before the start: annual with minor luck
}

// With start age 40, age 130 falls in half decade (130 - 40) / 5 = 18, and age 135 falls in half
// decade 19.
TEST(LuckTable, StartAgePastTheTableWritesOnlyInside) {
    ContextFixture f(P("甲子"), P("丙寅"), P("丙午"), P("戊子"));
    LuckYearTable t;
    FillLuckTable(f.Results, 40, 1, t);  // ages up to 139: the last nine find no entry
    EXPECT_NE(t.AnnualScores[129], 0);
    EXPECT_NE(t.CombinedScores[129], 0);   // age 130, half decade 18
    EXPECT_NE(t.HalfDecadeScores[19], 0);  // age 135 still has a half decade, but no yearly entries
    // The same table is reused. Index 100 was written by the first call, so expecting 0 here
    // requires FillLuckTable to clear entries from earlier fills.
    FillLuckTable(f.Results, 1, 1, t);
    EXPECT_NE(t.CombinedScores[99], 0);
    EXPECT_EQ(t.CombinedScores[100], 0);
}

TEST(LuckTexts, YearHeaderLine) {
    ContextFixture f(P("甲子"), P("丙寅"), P("丙午"), P("戊子"));
    f.Results.RoleElements = {1, 0, 4, 3, 2};
    // The header holds the age, the calendar year with its annual pillar and the minor-luck
    // pillar. It then gives the ten-god role of the year stem, the growth phase, and the element
    // roles of the stem and the branch.
    EXPECT_EQ(YearHeaderLine(f.Results, 2011, 30, P("辛卯"), P("丁丑")),
              "【30岁流年：2011年辛卯 小运丁丑】流年正财主事，运行沐浴之地。天干辛金忌神，地支卯木用神。");
}

// Every string in present must appear in the text and every string in absent must not. luck is -1
// in the cases that pass no luck pillar.
struct YearCase {
    const char* what;
    int age, luck, annual;
    std::vector<std::string> present, absent;
};

TEST(LuckTexts, YearJudgementCases) {
    // 甲子 丙寅 戊午 庚申: day 戊, blade 午, 禄 巳, void 子丑, year branch 子
    ContextFixture f(P("甲子"), P("丙寅"), P("戊午"), P("庚申"));
    // The age-13 and age-25 cases with the same 丙子 year show that 本命年 and 主事之年 appear only at the
    // older age. Peach blossom is likewise absent at 13.
    f.Facts.StartAgeYears = 5;
    const std::vector<YearCase> cases{
        {"same luck and year", 30, P("壬午"), P("壬午"), {"岁运并临"}, {}},
        {"luck and year clash", 30, P("甲子"), P("庚午"), {"大运与流年天克地冲。"}, {}},
        // a clashing branch with a stem that does not control the year stem: 相冲, not 天克地冲
        {"plain clash", 30, -1, P("丙午"), {"午子流年与年相冲", "冲太岁。"}, {"流年与年柱天克地冲"}},
        {"clash in stem and branch", 30, -1, P("戊午"), {"流年与年柱天克地冲", "天克地冲，为人生转折之年"}, {}},
        {"young: void only", 13, -1, P("丁丑"), {"流年神煞：流年逢空亡，竹篮打水运。"}, {"主事之年"}},
        {"young birth year", 13, -1, P("丙子"), {"值太岁。"}, {"本命年", "主事之年"}},
        {"birth year after fifteen", 25, -1, P("丙子"), {"今年值本命年", "值太岁。", "主事之年"}, {}},
        {"young peach blossom", 13, -1, P("癸卯"), {"刑太岁。"}, {"桃花"}},
        {"punishment and peach blossom", 30, -1, P("癸卯"), {"刑太岁。", "流年神煞：桃花会有艳遇"}, {"值太岁。"}},
        {"harm", 30, -1, P("辛未"), {"害太岁。"}, {}},
        {"destruction", 30, -1, P("乙酉"), {"破太岁。"}, {}},
        {"禄 year", 14, -1, P("乙巳"), {"流年神煞：流年行禄地，有进益之喜。"}, {}},
    };
    for (const YearCase& c : cases) {
        const std::string text = YearJudgementText(f.Context(), f.Explain, c.age, c.luck, c.annual);
        for (const std::string& p : c.present) EXPECT_TRUE(Contains(text, p)) << c.what << ": " << text;
        for (const std::string& p : c.absent) EXPECT_FALSE(Contains(text, p)) << c.what << ": " << text;
    }
}

// GroupGrades[2] is zeroed first. Rule 2 is expected for strength classes 4 and 6 but not for 3.
TEST(LuckTexts, LuckPillarRuleTwoHoldsForTheWeakFollowClass) {
    ContextFixture f(P("甲子"), P("丙寅"), P("戊午"), P("庚申"));
    f.Results.GroupGrades[2] = 0;
    for (uint8_t cls : {uint8_t{3}, uint8_t{4}, uint8_t{6}}) {
        f.Results.StrengthClass = cls;
        std::vector<std::string> trace;
        LuckPillarRules(f.Context(), f.Explain, P("壬子"), 60, &trace);  // 壬 is 偏财 of 戊
        const bool two = std::find(trace.begin(), trace.end(), "2") != trace.end();
        EXPECT_EQ(two, cls > 3) << int(cls);
    }
}

TEST(LuckTexts, LuckPillarRulesElevenAndTwelveReadTheFactsOfTheFirstAge) {
    // 甲子 丙寅 戊子 庚申, start 0: a man's fourth luck pillar is 庚午 (the 戊 blade 午 against the day's 子),
    // a woman's first is 乙丑 (正官 of 戊, with 甲 七杀 shown in the year).
    struct Case {
        bool male;
        const char* luck;
        int age;
        int wealth;  // GroupCounts of 财
        const char* rule;
        bool fires;
    };
    const std::vector<Case> cases{
        {true, "庚午", 30, 0, "11", true},   {true, "庚午", 30, 1, "11", false},
        {false, "庚午", 30, 0, "11", false}, {true, "庚午", 20, 0, "11", false},  // 20: the facts' luck is 己巳
        {false, "乙丑", 5, 0, "12", true},   {true, "丁卯", 5, 0, "12", false},
    };
    for (const Case& c : cases) {
        // A fresh fixture is built for each case, so the sex flag and the GroupCounts change do
        // not carry over between cases.
        ContextFixture f(P("甲子"), P("丙寅"), P("戊子"), P("庚申"), c.male);
        f.Results.GroupCounts[2] = static_cast<uint8_t>(c.wealth);
        std::vector<std::string> trace;
        LuckPillarRules(f.Context(), f.Explain, P(c.luck), c.age, &trace);
        EXPECT_EQ(std::find(trace.begin(), trace.end(), c.rule) != trace.end(), c.fires)
            << c.rule << " " << c.luck << " at " << c.age;
    }
}

// CheckRuleBank returns the mismatches between the rule table and the DAYUN text bank, so an empty
// list means they all agree.
TEST(LuckTexts, LuckPillarRulesMatchTheirBank) {
    ContextFixture f(P("甲子"), P("丙寅"), P("戊午"), P("庚申"));
    const auto rules = LuckPillarRuleTable(f.Context(), P("壬子"), 60);
    EXPECT_EQ(CheckRuleBank(rules, TextResource::Named("DAYUN"), "DAYUN"), std::vector<std::string>{});
}

// PillarYear 1984 makes the age-1 header read 1984年甲子. Write puts the start age into both Facts
// and Results, sets a forward direction and fills the pane. The pane accumulates text, so tests
// clear it between writes.
class LuckSectionTest : public ::testing::Test {
protected:
    LuckSectionTest() : f(P("甲子"), P("丙寅"), P("戊午"), P("庚申")) {
        f.Results.PillarYear = 1984;
        pane.SetDefaultFormat(CharFormat{});
    }
    void Write(int start, int currentAge = 0) {
        f.Facts.StartAgeYears = static_cast<int16_t>(start);
        f.Results.StartAge = static_cast<uint8_t>(start);
        f.Results.Direction = 1;
        f.Facts.CurrentAge = currentAge;
        SectionOutput out{f.Text, f.Explain, &pane};
        WriteLuckSection(f.Context(), out, table);
    }
    ContextFixture f;
    MemoryRichText pane;
    LuckYearTable table;
};

TEST_F(LuckSectionTest, PreLuckYearsByStartAge) {
    Write(1);
    EXPECT_FALSE(HasLineStarting(pane, "未交大运前的运势"));
    EXPECT_TRUE(HasLineStarting(pane, "【1岁流年：1984年甲子"));
    pane.Clear();
    // With start 8, the years before the first luck pillar come under their own heading. Age 7
    // maps to 1984 + 6 = 1990.
    Write(8);
    EXPECT_TRUE(HasLineStarting(pane, "未交大运前的运势"));
    EXPECT_TRUE(HasLineStarting(pane, "【7岁流年：1990年"));
    EXPECT_EQ(CountLines(pane, "【"), 107);
}

// With PillarYear 0 the calendar skips year zero: age 1 is shown as -1 and age 2 as 1.
TEST_F(LuckSectionTest, YearZeroIsShownAsMinusOne) {
    f.Results.PillarYear = 0;
    Write(3);
    EXPECT_TRUE(HasLineStarting(pane, "【1岁流年：-1年"));
    EXPECT_TRUE(HasLineStarting(pane, "【2岁流年：1年"));
}

// With current age 30 there are three month-verse blocks. With current age 0 only age 1 gets one.
TEST_F(LuckSectionTest, MonthVersesAroundTheCurrentAgeAndHexagramsFromSixteen) {
    Write(5, 30);
    EXPECT_EQ(CountLines(pane, "[1月"), 3);
    pane.Clear();
    Write(1, 0);
    EXPECT_EQ(CountLines(pane, "[1月"), 1);  // age 1 only
    EXPECT_EQ(CountLines(pane, "[1月甲寅]"), 0);
    EXPECT_EQ(CountLines(pane, "[1月丙寅]"), 1);  // a 甲 year begins with 丙寅
    int firstHexagram = -1;
    // The test finds the first hexagram line, then walks back to the 【 header above it, which must
    // be the header for age 16.
    for (int i = 0; i < pane.LineCount() && firstHexagram < 0; ++i)
        if (Contains(pane.Line(i), "此年占得:")) firstHexagram = i;
    ASSERT_GE(firstHexagram, 0);
    int header = firstHexagram;
    while (header > 0 && pane.Line(header).rfind("【", 0) != 0) --header;
    EXPECT_EQ(pane.Line(header).rfind("【16岁流年", 0), 0u);
}

TEST_F(LuckSectionTest, SkippedLuckPillarLeavesTheOthersAlone) {
    Write(5, 30);
    std::vector<std::string> shown;
    for (int i = 0; i < pane.LineCount(); ++i) shown.push_back(pane.Line(i));
    pane.Clear();
    // Setting this section flag to '0' drops one luck pillar. The output gets shorter, but
    // everything from 第三步大运 on must stay the same.
    f.Settings.SectionFlags[19] = '0';
    Write(5, 30);
    std::vector<std::string> skipped;
    for (int i = 0; i < pane.LineCount(); ++i) skipped.push_back(pane.Line(i));
    EXPECT_LT(skipped.size(), shown.size());
    // Returns the tail of v starting at the first 第三步大运 line, or an empty vector if no such line
    // exists.
    const auto from = [](const std::vector<std::string>& v) {
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i].rfind("第三步大运", 0) == 0) return std::vector<std::string>(v.begin() + i, v.end());
        return std::vector<std::string>{};
    };
    EXPECT_FALSE(from(shown).empty());
    EXPECT_EQ(from(shown), from(skipped));
}

}  // namespace
}  // namespace qorvel::judgement
