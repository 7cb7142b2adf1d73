#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_details.h"
#include "common/context_fixture.h"
#include "judgement/rule_list.h"
#include "platform/memory_rich_text.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"
#include "topics/office_fame_section.h"

namespace qorvel {
namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

std::vector<std::string> TraceOf(ContextFixture& chart) {
    std::vector<std::string> trace;
    chart.Explain.Clear();
    topics::RunOfficeFameRules(chart.Context(), chart.Explain, &trace);
    return trace;
}

int Times(const std::vector<std::string>& trace, const std::string& rule) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), rule));
}

bool Holds(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string& line) { return line.find(text) != std::string::npos; });
}

// Sets the ten god of stem p and keeps the stem counts (Y, M, H) in step.
void SetStem(ContextFixture& chart, int p, int tenGod) {
    chart.Results.Stems[static_cast<size_t>(p)].TenGod = static_cast<int16_t>(tenGod);
    chart.Results.Stems[static_cast<size_t>(p)].Group = static_cast<int16_t>(tenGod / 2);
    chart.Results.StemTenGodCounts.fill(0);
    chart.Results.StemGroupCounts.fill(0);
    for (size_t q : {0u, 1u, 3u}) {
        const int g = chart.Results.Stems[q].TenGod;
        chart.Results.StemTenGodCounts[static_cast<size_t>(g)]++;
        chart.Results.StemGroupCounts[static_cast<size_t>(g / 2)]++;
    }
}

// A day of 甲 with neither metal stem nor metal branch: no 七杀, no 正官.
ContextFixture NoOfficer() { return ContextFixture{P("甲子"), P("丙寅"), P("甲午"), P("丙寅")}; }

TEST(OfficeFameSection, RulesAndBankHoldTheSameNumbersAndTheOwnSentencesAreWellFormed) {
    const TextResource& bank = TextResource::Named("GONGMING");
    EXPECT_EQ(judgement::CheckRuleBank(topics::OfficeFameRules(), bank, "GONGMING"), std::vector<std::string>{});
    EXPECT_TRUE(CheckAllTextUses().empty());

    const judgement::BankIndex index(bank);
    const std::set<int> own(topics::OfficeFameOwnSentences().begin(), topics::OfficeFameOwnSentences().end());
    EXPECT_EQ(own, (std::set<int>{6,   20,  21,  25,  29,  33,  34,  35,  37,  39,  41,  42,  45,  51,  59,  60,  66,
                                  70,  71,  72,  74,  75,  77,  85,  86,  91,  96,  105, 106, 108, 113, 115, 118, 121,
                                  122, 125, 126, 129, 130, 131, 135, 136, 138, 146, 147, 149, 151, 152, 155, 156, 160,
                                  161, 167, 169, 171, 172, 173, 176, 180, 182, 194, 195, 196, 203, 204, 206}));
    for (int n : own) {
        const std::string text = index.Text(std::to_string(n));
        SCOPED_TRACE(n);
        ASSERT_FALSE(text.empty());
        EXPECT_TRUE(text.ends_with("。"));
        EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '%' || c == ',' ||
                   c == '(' || c == '.';
        }));
        for (const char* mark : {"待补", "待定", "占位", "……"}) EXPECT_EQ(text.find(mark), std::string::npos);
        // Ten to forty characters of three bytes each.
        EXPECT_GE(text.size(), 30u);
        EXPECT_LE(text.size(), 120u);
    }
    // Every sentence of the section, quoted or ours, is said once.
    std::map<std::string, std::string> seen;
    for (const std::string& key : judgement::BankKeys(bank)) {
        const std::string text = index.Text(key.substr(1, key.size() - 2));
        const auto [at, fresh] = seen.emplace(text, key);
        EXPECT_TRUE(fresh) << key << " repeats " << at->second;
    }
}

TEST(OfficeFameSection, TheSectionClearsTheCollectorAndWritesItsHeading) {
    ContextFixture chart = NoOfficer();
    chart.Explain.AddGood("先前之句。");
    MemoryRichText pane;
    std::string text;
    SectionOutput out{text, chart.Explain, &pane};
    topics::WriteOfficeFameSection(chart.Context(), out);
    EXPECT_FALSE(Holds(chart.Explain.GoodLines(), "先前之句"));
    ASSERT_GE(pane.LineCount(), 1);
    EXPECT_EQ(pane.Line(0), "功名官运：(测官运、学业、名气、一生事业成就等)");
}

TEST(OfficeFameSection, RuleOneSpeaksOnlyForTheFirstPillarHoldingTheOfficerElement) {
    ContextFixture none = NoOfficer();
    EXPECT_EQ(Times(TraceOf(none), "1"), 0);
    // 庚 in the year and 辛 in the hour: only the year sentence.
    ContextFixture both{P("庚子"), P("丙寅"), P("甲午"), P("辛未")};
    EXPECT_EQ(Times(TraceOf(both), "1"), 1);
    EXPECT_TRUE(Holds(both.Explain.NeutralLines(), "年柱有官星"));
    EXPECT_FALSE(Holds(both.Explain.NeutralLines(), "官星现时柱"));
}

TEST(OfficeFameSection, RuleFourGivesBothPresenceLinesAndRuleEightOnePieceByWealth) {
    ContextFixture chart = NoOfficer();
    const auto trace = TraceOf(chart);
    EXPECT_EQ(Times(trace, "4"), 2);
    EXPECT_TRUE(Holds(chart.Explain.NeutralLines(), "七杀信息：天干不透。地支不藏。"));
    EXPECT_TRUE(Holds(chart.Explain.NeutralLines(), "正官信息：天干不透。地支不藏。"));

    const struct {
        int score;
        const char* piece;
    } cases[] = {{90, "财为官之原神，今财星健旺，利于升迁，仕途较顺利。"},
                 {89, "今财星不旺，升迁较慢。"},
                 {30, "今财星不旺，升迁较慢。"},
                 {29, "今财星弱，高级职位难求。"}};
    for (const auto& c : cases) {
        chart.Results.GroupScores[2] = static_cast<int16_t>(c.score);
        EXPECT_EQ(Times(TraceOf(chart), "8"), 1) << c.score;
        EXPECT_TRUE(Holds(chart.Explain.NeutralLines(), c.piece)) << c.score;
    }
}

TEST(OfficeFameSection, RuleTenNeedsTheFourTombsInTheirOrder) {
    ContextFixture inOrder{P("甲辰"), P("甲戌"), P("乙丑"), P("癸未")};
    EXPECT_EQ(Times(TraceOf(inOrder), "10"), 1);
    ContextFixture swapped{P("甲戌"), P("甲辰"), P("乙丑"), P("癸未")};
    EXPECT_EQ(Times(TraceOf(swapped), "10"), 0);
}

TEST(OfficeFameSection, BlockEFindsThePairOnceAndRuleFifteenWantsNoOwl) {
    ContextFixture chart = NoOfficer();
    chart.Results.StrengthLevel = 3;
    chart.Results.StarFlags = {};
    for (auto& b : chart.Results.Branches) b.Relations.fill(-1);
    // Only (M, H) is a 七杀–食神 pair, the blade on the hour.
    SetStem(chart, Y, 0);
    SetStem(chart, M, 6);
    SetStem(chart, H, 2);
    chart.Results.StarFlags[H][SpiritStar::YangRen] = 1;
    EXPECT_EQ(Times(TraceOf(chart), "15"), 1);
    // Both pairs qualify: still once.
    SetStem(chart, Y, 2);
    chart.Results.StarFlags[Y][SpiritStar::YangRen] = 1;
    EXPECT_EQ(Times(TraceOf(chart), "15"), 1);
    // A clash on the blade's branch, or a 偏印 among the stems: nothing.
    chart.Results.StarFlags[Y][SpiritStar::YangRen] = 0;
    chart.Results.Branches[H].Relations[BranchRelation::Clash] = 3;
    EXPECT_EQ(Times(TraceOf(chart), "15"), 0);
    chart.Results.Branches[H].Relations[BranchRelation::Clash] = -1;
    SetStem(chart, Y, 8);
    EXPECT_EQ(Times(TraceOf(chart), "15"), 0);
}

TEST(OfficeFameSection, TheFourCardinalBranchesFireRuleSeventySevenAndInSeasonRuleThirteen) {
    ContextFixture chart{P("甲子"), P("丁卯"), P("庚午"), P("癸酉")};
    chart.Results.Stems[D].Season = 0;
    auto trace = TraceOf(chart);
    EXPECT_EQ(Times(trace, "77"), 1);
    EXPECT_EQ(Times(trace, "13"), 1);
    chart.Results.Stems[D].Season = 2;
    trace = TraceOf(chart);
    EXPECT_EQ(Times(trace, "77"), 1);
    EXPECT_EQ(Times(trace, "13"), 0);
    ContextFixture other = NoOfficer();
    EXPECT_EQ(Times(TraceOf(other), "77"), 0);
}

TEST(OfficeFameSection, NoWealthAndNoOfficerGivesBothSentences) {
    ContextFixture chart = NoOfficer();
    chart.Results.GroupCounts[2] = 0;
    chart.Results.GroupCounts[3] = 0;
    const auto trace = TraceOf(chart);
    EXPECT_EQ(Times(trace, "81"), 1);
    EXPECT_EQ(Times(trace, "119"), 1);
    EXPECT_TRUE(Holds(chart.Explain.NeutralLines(), "柱无官星，又无财，难得官位。"));
    EXPECT_TRUE(Holds(chart.Explain.BadLines(), "柱中无财无官，难得官位。"));
    chart.Results.GroupCounts[2] = 1;
    EXPECT_EQ(Times(TraceOf(chart), "81"), 0);
}

TEST(OfficeFameSection, BlockYStopsAtTheFirstWindowWithThreeKillings) {
    ContextFixture chart = NoOfficer();
    chart.Results.RoleGroups[RolePos::Unfavourable] = 3;
    SetStem(chart, M, 6);
    chart.Results.Branches[M].TenGod = 6;
    chart.Results.Branches[D].TenGod = 6;
    EXPECT_EQ(Times(TraceOf(chart), "87"), 1);
    // (D, H) holds three as well: still one sentence.
    SetStem(chart, H, 6);
    chart.Results.Branches[H].TenGod = 6;
    EXPECT_EQ(Times(TraceOf(chart), "87"), 1);
    // Wanted officers: none.
    chart.Results.RoleGroups[RolePos::Unfavourable] = 0;
    chart.Results.RoleGroups[RolePos::Enemy] = 0;
    EXPECT_EQ(Times(TraceOf(chart), "87"), 0);
}

TEST(OfficeFameSection, RuleSeventyNineNeedsExactlyOneOfficerStem) {
    ContextFixture chart = NoOfficer();
    chart.Results.TenGodCounts.fill(0);
    chart.Results.TenGodCounts[7] = 1;
    SetStem(chart, M, 7);
    EXPECT_EQ(Times(TraceOf(chart), "79"), 1);
    // The one 正官 only in a branch.
    SetStem(chart, M, 4);
    chart.Results.Branches[M].TenGod = 7;
    EXPECT_EQ(Times(TraceOf(chart), "79"), 0);
    // Two 正官 stems.
    SetStem(chart, M, 7);
    SetStem(chart, H, 7);
    EXPECT_EQ(Times(TraceOf(chart), "79"), 0);
}

TEST(OfficeFameSection, RuleHundredAndOneLooksForTheBladeOnlyInYearAndMonth) {
    ContextFixture chart = NoOfficer();
    chart.Results.StarFlags = {};
    chart.Results.TenGodCounts[6] = 0;
    SetStem(chart, Y, 7);
    SetStem(chart, M, 9);
    chart.Results.StarFlags[D][SpiritStar::YangRen] = 1;
    chart.Results.StarFlags[H][SpiritStar::YangRen] = 1;
    EXPECT_EQ(Times(TraceOf(chart), "101"), 1);
    chart.Results.StarFlags[M][SpiritStar::YangRen] = 1;
    EXPECT_EQ(Times(TraceOf(chart), "101"), 0);
}

TEST(OfficeFameSection, RuleHundredTwentyThreeChoosesOneSentenceWhenOfficerAndKillingStand) {
    const struct {
        int killComb, officerComb;
        const char* sentence;
        bool neutral;
    } cases[] = {{1, 1, "官杀混杂,合杀为贵。", true},
                 {-1, 1, "官杀混杂,合去官星，难为官贵。", false},
                 {-1, -1, "官杀混杂无官贵。", false}};
    for (const auto& c : cases) {
        ContextFixture chart = NoOfficer();
        SetStem(chart, Y, 7);
        SetStem(chart, M, 6);
        chart.Results.Stems[Y].Combination = static_cast<int16_t>(c.officerComb);
        chart.Results.Stems[M].Combination = static_cast<int16_t>(c.killComb);
        EXPECT_EQ(Times(TraceOf(chart), "123"), 1) << c.sentence;
        EXPECT_TRUE(Holds(c.neutral ? chart.Explain.NeutralLines() : chart.Explain.BadLines(), c.sentence));
    }
    ContextFixture onlyOfficer = NoOfficer();
    SetStem(onlyOfficer, Y, 7);
    EXPECT_EQ(Times(TraceOf(onlyOfficer), "123"), 0);
}

TEST(OfficeFameSection, RuleSeventyWantsThreeWondersAndAFrame) {
    ContextFixture framed{P("甲申"), P("戊子"), P("庚辰"), P("丁丑")};
    framed.Facts.Wonders = WondersOf(framed.Results.Pillars);
    ASSERT_NE(framed.Facts.Wonders, ThreeWonders::None);
    EXPECT_EQ(Times(TraceOf(framed), "70"), 1);
    ContextFixture open{P("甲寅"), P("戊子"), P("庚辰"), P("丁丑")};
    open.Facts.Wonders = WondersOf(open.Results.Pillars);
    ASSERT_NE(open.Facts.Wonders, ThreeWonders::None);
    EXPECT_EQ(Times(TraceOf(open), "70"), 0);
}

// The meeting's element less the day master's is often negative: a water
// meeting is the officer of a 丙 day.
TEST(OfficeFameSection, RuleThirtyTakesTheRemainderOfANegativeDifference) {
    ContextFixture chart{P("丙子"), P("丙子"), P("丙子"), P("丙子")};
    SetStem(chart, Y, 0);
    SetStem(chart, M, 0);
    SetStem(chart, H, 0);
    for (auto& b : chart.Results.Branches) b.Relations[BranchRelation::Directional] = 0;
    EXPECT_EQ(Times(TraceOf(chart), "30"), 1);
    for (auto& b : chart.Results.Branches) b.Relations[BranchRelation::Directional] = 2;
    EXPECT_EQ(Times(TraceOf(chart), "30"), 0);
}

// Rules 133 to 230 on charts cast from four pillars: each row names the rule
// and how often the trace must hold it.
TEST(OfficeFameSection, StudyRenownAndLawsuitRulesOnStatedPillars) {
    const struct {
        const char* name;
        int y, m, d, h;
        const char* rule;
        int times;
    } cases[] = {
        {"one decade", P("甲子"), P("丙寅"), P("甲子"), P("丁卯"), "153", 1},
        {"month in the next decade", P("甲子"), P("甲戌"), P("甲子"), P("丁卯"), "153", 0},
        {"癸亥 counted as the sixtieth", P("甲寅"), P("乙卯"), P("癸亥"), P("壬戌"), "153", 1},
        {"癸亥 day, 癸丑 hour", P("甲子"), P("丙寅"), P("癸亥"), P("癸丑"), "174", 1},
        {"癸亥 day, 甲寅 hour", P("甲子"), P("丙寅"), P("癸亥"), P("甲寅"), "174", 0},
        {"七杀–正印 pair: 135", P("庚午"), P("癸未"), P("甲子"), P("丙寅"), "135", 1},
        {"七杀–正印 pair: 177", P("庚午"), P("癸未"), P("甲子"), P("丙寅"), "177", 1},
        {"七杀–正印 pair: 180", P("庚午"), P("癸未"), P("甲子"), P("丙寅"), "180", 1},
        {"食神 before 七杀", P("丙寅"), P("庚寅"), P("甲子"), P("丙寅"), "157", 1},
        {"七杀 before 食神", P("庚寅"), P("丙戌"), P("甲子"), P("丙寅"), "157", 0},
        {"正官 month, 偏财 hour: 187", P("甲子"), P("癸巳"), P("丙寅"), P("庚辰"), "187", 1},
        {"正官 month, 偏财 hour on 食神: 188", P("甲子"), P("癸巳"), P("丙寅"), P("庚辰"), "188", 1},
        {"no 正官 month: no 187", P("甲子"), P("乙巳"), P("丙寅"), P("庚辰"), "187", 0},
        {"no 正官 month: no 188", P("甲子"), P("乙巳"), P("丙寅"), P("庚辰"), "188", 0},
        {"four 木 stems with 申 and 亥", P("甲申"), P("甲子"), P("乙亥"), P("乙酉"), "213", 1},
        {"four 木 stems in a 子 month", P("甲申"), P("甲子"), P("乙亥"), P("乙酉"), "217", 0},
        {"four 水 stems in a 子 month", P("壬申"), P("壬子"), P("癸亥"), P("癸丑"), "217", 1},
        {"four 水 stems in a 午 month", P("壬申"), P("壬午"), P("癸亥"), P("癸丑"), "217", 0},
        {"four 水 stems: no 213", P("壬申"), P("壬子"), P("癸亥"), P("癸丑"), "213", 0},
        {"four 火 stems, 丑 day and 寅 hour", P("丙子"), P("丙申"), P("丁丑"), P("丙寅"), "214", 1},
        {"four 火 stems, 丑 and 寅 not on day and hour", P("丙寅"), P("丁丑"), P("丁卯"), P("丙午"), "214", 0},
        {"four 金 stems with 辰 and 戌", P("庚辰"), P("庚戌"), P("辛酉"), P("辛巳"), "216", 1},
        {"four 金 stems with 辰 only", P("庚辰"), P("庚辰"), P("辛酉"), P("辛巳"), "216", 0},
        {"four 土 stems, 丑 twice", P("戊子"), P("戊午"), P("己丑"), P("己丑"), "215", 1},
        {"four 土 stems, 丑 once", P("戊子"), P("戊午"), P("己丑"), P("己巳"), "215", 0},
        {"甲 finds 亥, 辛 finds 子", P("甲戌"), P("甲戌"), P("甲子"), P("辛亥"), "226", 1},
        {"甲 without 亥", P("甲戌"), P("甲戌"), P("甲子"), P("辛未"), "226", 0},
        {"丙午 only in the year", P("丙午"), P("庚子"), P("壬子"), P("庚子"), "207", 0},
        {"丙午 in the month", P("甲子"), P("丙午"), P("壬子"), P("庚子"), "207", 1},
        {"丁未 in the hour of a 癸 day", P("甲子"), P("丙寅"), P("癸酉"), P("丁未"), "207", 1},
        {"甲寅 year, 辛丑 day", P("甲寅"), P("丙寅"), P("辛丑"), P("戊子"), "222", 1},
        {"辰 twice", P("甲辰"), P("戊辰"), P("甲子"), P("丙寅"), "220", 1},
    };
    for (const auto& c : cases) {
        ContextFixture chart{c.y, c.m, c.d, c.h};
        EXPECT_EQ(Times(TraceOf(chart), c.rule), c.times) << c.name;
    }
    ContextFixture one{P("甲子"), P("丙寅"), P("甲子"), P("丁卯")};
    TraceOf(one);
    EXPECT_TRUE(Holds(one.Explain.GoodLines(), "年月日时在一旬，金榜题名显威。"));
    ContextFixture wise{P("甲子"), P("丙寅"), P("癸亥"), P("癸丑")};
    TraceOf(wise);
    EXPECT_TRUE(Holds(wise.Explain.GoodLines(), "癸日癸时兼亥丑，魁名及第入翰林。"));
    // The three sentences of one condition are three different texts.
    ContextFixture pair{P("庚午"), P("癸未"), P("甲子"), P("丙寅")};
    TraceOf(pair);
    const judgement::BankIndex index(TextResource::Named("GONGMING"));
    for (const char* rule : {"135", "177", "180"})
        EXPECT_TRUE(Holds(pair.Explain.GoodLines(), index.Text(rule))) << rule;
}

// Rule 223 counts a chart as strong by its grade, whatever its degree.
TEST(OfficeFameSection, RuleTwoHundredTwentyThreeJudgesStrengthByGrade) {
    const struct {
        int grade, degree, hurt, wealth;
        bool fires;
    } cases[] = {
        {4, 4, 0, 0, true},  {5, 5, 0, 29, true},  {6, 0, 0, 0, true},   // 从旺 at the top grade
        {6, 5, 0, 10, true}, {3, 3, 0, 0, false},  {1, 6, 0, 0, false},  // 从弱 at a low grade
        {0, 1, 0, 0, false}, {4, 4, 12, 0, false}, {5, 5, 0, 30, false},
    };
    for (const auto& c : cases) {
        ContextFixture chart = NoOfficer();
        chart.Results.StrengthLevel = static_cast<uint8_t>(c.grade);
        chart.Results.StrengthClass = static_cast<uint8_t>(c.degree);
        chart.Results.TenGodScores[3] = static_cast<int16_t>(c.hurt);
        chart.Results.GroupScores[2] = static_cast<int16_t>(c.wealth);
        EXPECT_EQ(Times(TraceOf(chart), "223"), c.fires ? 1 : 0)
            << "grade " << c.grade << " degree " << c.degree << " hurt " << c.hurt << " wealth " << c.wealth;
    }
}

// Rule 198 reads the chart's kind of 三奇: 乙 丙 丁 (地下) with a void pillar in
// season.
TEST(OfficeFameSection, RuleHundredNinetyEightWantsTheEarthWondersAndAVoidInSeason) {
    const struct {
        const char* name;
        int y, m, d, h;
        int season;
        bool fires;
    } cases[] = {
        {"乙 丙 丁, void in 旺", P("甲子"), P("乙丑"), P("丙寅"), P("丁卯"), 0, true},
        {"乙 丙 丁, void in 相", P("甲子"), P("乙丑"), P("丙寅"), P("丁卯"), 1, true},
        {"乙 丙 丁, void at rest", P("甲子"), P("乙丑"), P("丙寅"), P("丁卯"), 2, false},
        {"甲 戊 庚", P("壬子"), P("甲子"), P("戊寅"), P("庚申"), 0, false},
    };
    for (const auto& c : cases) {
        ContextFixture chart{c.y, c.m, c.d, c.h};
        chart.Facts.Wonders = WondersOf(chart.Results.Pillars);
        chart.Results.StarFlags = {};
        chart.Results.StarFlags[Y][SpiritStar::KongWang] = 1;
        chart.Results.Branches[Y].Season = static_cast<uint8_t>(c.season);
        EXPECT_EQ(Times(TraceOf(chart), "198"), c.fires ? 1 : 0) << c.name;
    }
}

// One hand-worked chart per form of condition the blocks use that the tests
// above leave out, each beside a near miss; stars, favour classes, patterns,
// roles and scores are stated where the pillars alone do not give them. Day
// master 甲 unless named: 丙 食神, 丁 伤官, 戊己 wealth, 庚 七杀, 辛 正官, 壬 偏印, 癸 正印.
TEST(OfficeFameSection, ConditionFormsOnHandWorkedCharts) {
    using Facts = std::function<void(ContextFixture&)>;
    const auto stars = [](std::vector<std::pair<int, int>> placed, Facts more = nullptr) {
        return [placed, more](ContextFixture& c) {
            c.Results.StarFlags = {};
            for (const auto& [p, star] : placed)
                c.Results.StarFlags[static_cast<size_t>(p)][static_cast<size_t>(star)] = 1;
            if (more) more(c);
        };
    };
    const auto roles = [](std::array<uint8_t, 5> groups) {
        return [groups](ContextFixture& c) { c.Results.RoleGroups = groups; };
    };
    const auto stemClass = [](int p, int cls) {
        return [p, cls](ContextFixture& c) {
            c.Results.Stems[static_cast<size_t>(p)].FavourClass = static_cast<uint8_t>(cls);
        };
    };
    const auto branchClass = [](int p, int cls) {
        return [p, cls](ContextFixture& c) {
            c.Results.Branches[static_cast<size_t>(p)].FavourClass = static_cast<uint8_t>(cls);
        };
    };
    const auto killingAndSeal = [](int killing) {
        return [killing](ContextFixture& c) {
            c.Results.TenGodScores[6] = static_cast<int16_t>(killing);
            c.Results.TenGodScores[9] = 40;
            c.Results.RoleGroups = {3, 4, 1, 2, 0};
        };
    };
    const auto grade = [](int level) {
        return [level](ContextFixture& c) { c.Results.StrengthLevel = static_cast<uint8_t>(level); };
    };
    const auto patterns = [](std::array<int16_t, 4> list) {
        return [list](ContextFixture& c) {
            c.Results.MonthPatternList = list;
            c.Results.RoleGroups = {4, 0, 1, 3, 2};
        };
    };
    const auto seasons = [](int year, int hour) {
        return [year, hour](ContextFixture& c) {
            c.Results.StarFlags = {};
            c.Results.StarFlags[Y][SpiritStar::HuaGai] = 1;
            c.Results.StarFlags[H][SpiritStar::HuaGai] = 1;
            c.Results.Branches[Y].Season = static_cast<uint8_t>(year);
            c.Results.Branches[H].Season = static_cast<uint8_t>(hour);
        };
    };
    const auto fireScore = [](int score) {
        return [score](ContextFixture& c) {
            c.Results.ElementScores[2] = static_cast<int16_t>(score);
            c.Results.RoleElements = {2, 1, 4, 0, 3};
        };
    };
    const auto outputOverOfficers = [](int officers) {
        return [officers](ContextFixture& c) {
            c.Results.GroupScores[1] = 150;
            c.Results.GroupScores[3] = static_cast<int16_t>(officers);
        };
    };
    const struct {
        const char* name;
        std::vector<const char*> pillars;  // year, month, day, hour
        Facts facts;
        const char* rule;
        int times;
    } cases[] = {
        // A role group.
        {"2: officers useful", {"甲子", "丙寅", "甲午", "丙寅"}, roles({3, 4, 1, 2, 0}), "2", 1},
        {"2: officers unfavourable", {"甲子", "丙寅", "甲午", "丙寅"}, roles({4, 0, 3, 2, 1}), "2", 0},
        // A stem's stored growth phase in a pillar pass: 辛 at 酉 临官, at 巳 死.
        {"11: 辛酉", {"辛酉", "丙寅", "甲午", "丙寅"}, nullptr, "11", 1},
        {"11: 辛巳", {"辛巳", "丙寅", "甲午", "丙寅"}, nullptr, "11", 0},
        // Ten-god scores in a stem pair: 庚 (七杀) beside 癸 (正印), officers wanted.
        {"16: 七杀 at 90", {"庚子", "癸未", "甲午", "丙寅"}, killingAndSeal(90), "16", 1},
        {"16: 七杀 at 89", {"庚子", "癸未", "甲午", "丙寅"}, killingAndSeal(89), "16", 0},
        // A stem's favour class: 辛 (正官) on the year.
        {"20: favourable 辛 year", {"辛未", "丙寅", "甲午", "丙寅"}, stemClass(Y, 0), "20", 1},
        {"20: unfavourable 辛 year", {"辛未", "丙寅", "甲午", "丙寅"}, stemClass(Y, 1), "20", 0},
        // A group counted among the stems: one officer stem, then two.
        {"22: 辛 month alone", {"甲子", "辛未", "甲午", "丙寅"}, stemClass(M, 0), "22", 1},
        {"22: 庚 year as well", {"庚子", "辛未", "甲午", "丙寅"}, stemClass(M, 0), "22", 0},
        // A void stem without rescue: 庚辰 year with no clash, frame, half or six on 辰.
        {"24: 辰 unrescued", {"庚辰", "丁丑", "甲寅", "丁卯"}, stars({{Y, SpiritStar::KongWang}}), "24", 1},
        {"24: 辰 clashed by 戌", {"庚辰", "丁丑", "甲寅", "丙戌"}, stars({{Y, SpiritStar::KongWang}}), "24", 0},
        // A three-punishment with group counts and the grade: 寅 巳 申, peers 甲 乙 over 寅 卯.
        {"29: strong", {"甲寅", "己巳", "甲申", "乙卯"}, grade(4), "29", 1},
        {"29: balanced", {"甲寅", "己巳", "甲申", "乙卯"}, grade(3), "29", 0},
        // Main-qi group counts: 癸 (正印) year, 庚 (七杀) month, 亥 holds 壬 (偏印).
        {"34: a seal in 亥", {"癸亥", "庚午", "甲子", "丙寅"}, nullptr, "34", 1},
        {"34: no seal branch", {"癸巳", "庚午", "甲午", "丙寅"}, nullptr, "34", 0},
        // The month patterns: 偏印 before the end mark, seals wanted, a 戊 stem.
        {"46: 偏印 pattern", {"戊辰", "壬申", "甲午", "丙寅"}, patterns({8, -1, -1, -1}), "46", 1},
        {"46: 正印 pattern", {"戊辰", "壬申", "甲午", "丙寅"}, patterns({9, -1, -1, -1}), "46", 0},
        // A star on the pillar of a stem, with the branch's favour: 华盖 on the 癸 (正印) year.
        {"62: favourable 未",
         {"癸未", "丙寅", "甲午", "丙寅"},
         stars({{Y, SpiritStar::HuaGai}}, branchClass(Y, 0)),
         "62",
         1},
        {"62: unfavourable 未",
         {"癸未", "丙寅", "甲午", "丙寅"},
         stars({{Y, SpiritStar::HuaGai}}, branchClass(Y, 1)),
         "62",
         0},
        // A star of the day alone, and a star of the year alone.
        {"68: 拱禄 on the day", {"甲子", "丙寅", "甲午", "丙寅"}, stars({{D, SpiritStar::GongLu}}), "68", 1},
        {"68: 拱禄 on the hour", {"甲子", "丙寅", "甲午", "丙寅"}, stars({{H, SpiritStar::GongLu}}), "68", 0},
        {"71: 德秀 with a 丁 (伤官)", {"甲子", "丁卯", "甲午", "丙寅"}, stars({{Y, SpiritStar::DeXiu}}), "71", 1},
        {"71: 丁 without 德秀", {"甲子", "丁卯", "甲午", "丙寅"}, stars({}), "71", 0},
        // The hour's groups against the roles: 庚 (官杀) over 午 (伤官), nobles on month and day.
        {"80: officers unfavourable",
         {"甲子", "丙寅", "甲午", "庚午"},
         stars({{M, SpiritStar::TianYi}, {D, SpiritStar::TianYi}}, roles({0, 4, 3, 2, 1})),
         "80",
         1},
        {"80: officers and output wanted",
         {"甲子", "丙寅", "甲午", "庚午"},
         stars({{M, SpiritStar::TianYi}, {D, SpiritStar::TianYi}}, roles({3, 1, 0, 2, 4})),
         "80",
         0},
        // A frame's element: 申 子 辰 make water; 申 子 without 辰 only a half.
        {"94: 申子辰", {"甲申", "丙子", "甲辰", "丙寅"}, nullptr, "94", 1},
        {"94: 申子 only", {"甲申", "丙子", "甲午", "丙寅"}, nullptr, "94", 0},
        // A stem's season against the month: 丙 in a 寅 month is 相, in a 申 month 囚.
        {"103: 丙寅 month with 驿马", {"甲子", "丙寅", "甲午", "丙寅"}, stars({{M, SpiritStar::YiMa}}), "103", 1},
        {"103: 丙申 month with 驿马", {"甲子", "丙申", "甲午", "丙寅"}, stars({{M, SpiritStar::YiMa}}), "103", 0},
        // Named pillars counted: 庚辰 and 戊戌 are 魁罡 pillars.
        {"105: 庚辰 and 戊戌", {"庚辰", "丙寅", "戊戌", "丙辰"}, nullptr, "105", 1},
        {"105: 庚辰 alone", {"庚辰", "丙寅", "戊午", "丙辰"}, nullptr, "105", 0},
        // A star counted with the branch's season.
        {"106: two 华盖 in season", {"甲子", "丙寅", "甲午", "丙寅"}, seasons(0, 1), "106", 1},
        {"106: one 华盖 at rest", {"甲子", "丙寅", "甲午", "丙寅"}, seasons(0, 2), "106", 0},
        // A product and a sum of the branches (亥 as 12): 寅 巳 申 亥 give 1944 and 30.
        {"110: 寅巳申亥", {"甲寅", "己巳", "甲申", "乙亥"}, nullptr, "110", 1},
        {"110: 寅巳申寅", {"甲寅", "己巳", "甲申", "丙寅"}, nullptr, "110", 0},
        // The pillar's own bonds: 丙 (食神) over 子 (正印), 子 six-combined with the 丑 hour.
        {"114: 丙子 with 丑", {"甲子", "丙子", "甲午", "乙丑"}, nullptr, "114", 1},
        {"114: 丙子 without a bond", {"甲子", "丙子", "甲午", "丙寅"}, nullptr, "114", 0},
        // Harm as a trouble of the pillar: 辛未 harmed by the 子 day.
        {"124: 未 harmed by 子", {"辛未", "丙寅", "甲子", "丙寅"}, nullptr, "124", 1},
        {"124: 未 beside 午", {"辛未", "丙寅", "甲午", "丙寅"}, nullptr, "124", 0},
        // Both stems of a pair carry one combination code: a 乙 day's 丙 (伤官) and 辛 (七杀).
        {"134: 丙 and 辛 neighbours", {"甲子", "丙寅", "乙丑", "辛巳"}, nullptr, "134", 1},
        {"134: 丙 and 辛 apart", {"丙寅", "庚寅", "乙丑", "辛巳"}, nullptr, "134", 0},
        // An element score with the role elements: fire at 150, useful.
        {"143: fire at 150", {"甲子", "丙寅", "甲午", "丙寅"}, fireScore(150), "143", 1},
        {"143: fire at 149", {"甲子", "丙寅", "甲午", "丙寅"}, fireScore(149), "143", 0},
        {"195: 魁罡 day 庚辰 clashed by 戌",
         {"甲子", "丙寅", "庚辰", "丙戌"},
         stars({{D, SpiritStar::KuiGang}}),
         "195",
         1},
        {"195: 魁罡 day 庚辰 beside 子", {"甲子", "丙寅", "庚辰", "丙子"}, stars({{D, SpiritStar::KuiGang}}), "195", 0},
        // A difference of group scores: output over officers by more than 100.
        {"197: by 101", {"庚午", "丙寅", "甲午", "丙寅"}, outputOverOfficers(49), "197", 1},
        {"197: by 100", {"庚午", "丙寅", "甲午", "丙寅"}, outputOverOfficers(50), "197", 0},
    };
    for (const auto& c : cases) {
        ContextFixture chart{P(c.pillars[0]), P(c.pillars[1]), P(c.pillars[2]), P(c.pillars[3])};
        if (c.facts) c.facts(chart);
        EXPECT_EQ(Times(TraceOf(chart), c.rule), c.times) << c.name;
    }
}

}  // namespace
}  // namespace qorvel
