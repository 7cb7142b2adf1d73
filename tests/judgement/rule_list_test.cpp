#include <gtest/gtest.h>

#include <vector>

#include "common/context_fixture.h"
#include "judgement/rule_list.h"

namespace qorvel {

namespace {

using judgement::ChartFacts;
using judgement::Rule;
using judgement::RuleClass;
using judgement::RuleRun;
using judgement::RuleSite;

// 甲子 丙寅 甲午 戊辰: the year and day stems are 甲, the month stem 丙, the hour stem 戊.
struct RuleListTest : ::testing::Test {
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    TextResource bank{"[1]\n一号。\n[end]\n[2]\n二号。\n[end]\n[3]\n三号。\n[end]\n"};
    ChartFacts facts{chart.Context()};
    RuleRun run{facts, chart.Explain, bank};

    static Rule::Condition AtPillar(int pillar) {
        return [pillar](const ChartFacts&, const RuleSite& at) { return at.pillar == pillar; };
    }
};

TEST_F(RuleListTest, APassTestsEveryRuleAtOnePillarBeforeTheNext) {
    // A meets only the month, B already the year: B's sentence comes first,
    // each once.
    const std::vector<Rule> pass{
        {"1", RuleClass::Neutral, AtPillar(judgement::M)},
        {"2", RuleClass::Neutral, [](const ChartFacts&, const RuleSite& at) { return at.pillar != judgement::D; }},
    };
    run.RunPillarPass(pass);
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(chart.Explain.NeutralLines().size(), 2u);
}

TEST_F(RuleListTest, AnUnmarkedRuleAddsAtEveryPillarThatMeetsIt) {
    const std::vector<Rule> pass{{"1", RuleClass::Good,
                                  [](const ChartFacts& f, const RuleSite& at) { return f.Stem(at.pillar) == 1; },
                                  {}, false}};
    run.RunPillarPass(pass);
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"1", "1"}));  // 甲 at the year and the day
    EXPECT_EQ(chart.Explain.GoodLines().size(), 2u);
}

TEST_F(RuleListTest, ACountingPassIsDoneBeforeTheRulesThatReadItsCounts) {
    int jia = 0;
    const std::vector<Rule> counting{{"count", RuleClass::Neutral,
                                      [&jia](const ChartFacts& f, const RuleSite& at) {
                                          jia += f.Stem(at.pillar) == 1 ? 1 : 0;
                                          return false;
                                      },
                                      {}, false}};
    const std::vector<Rule> rules{{"3", RuleClass::Bad, [&jia](const ChartFacts&, const RuleSite&) { return jia == 2; }}};
    run.RunPillarPass(counting);
    run.RunList(rules);
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"3"}));
    EXPECT_EQ(chart.Explain.BadLines().size(), 1u);
}

TEST_F(RuleListTest, AStemPairPassLooksAtYearMonthThenMonthHourOnly) {
    std::vector<std::pair<int, int>> seen;
    const std::vector<Rule> pass{{"1", RuleClass::Neutral,
                                  [&seen](const ChartFacts&, const RuleSite& at) {
                                      seen.emplace_back(at.first, at.second);
                                      return false;
                                  },
                                  {}, false}};
    run.RunStemPairPass(pass);
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{judgement::Y, judgement::M}, {judgement::M, judgement::H}}));
}

TEST_F(RuleListTest, ComposedSentencesAndEmptyOnesAddNothingToTheTrace) {
    const std::vector<Rule> rules{
        {"1", RuleClass::Neutral, {}, [](const ChartFacts& f, const RuleSite&, const RuleRun&) {
             return std::string(f.Male() ? "男命。" : "女命。");
         }},
        {"2", RuleClass::Neutral, {}, [](const ChartFacts&, const RuleSite&, const RuleRun&) { return std::string(); }},
        {"3", RuleClass::Neutral},
    };
    run.RunList(rules);
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(chart.Explain.NeutralLines().size(), 2u);
}

TEST(RuleBank, RulesAndBankMustHoldTheSameNumbers) {
    const std::vector<Rule> rules{{"1", RuleClass::Neutral}, {"5b", RuleClass::Good}, {"6", RuleClass::Bad}};
    const TextResource complete{"[1]\n一。\n[end]\n[5b]  \n五乙。\n[end]\n[6]\n六。\n[end]\n"};
    EXPECT_TRUE(judgement::CheckRuleBank(rules, complete, "T").empty());

    const TextResource missing{"[1]\n一。\n[end]\n[6]\n六。\n[end]\n[7]\n七。\n[end]\n[6]\n又六。\n[end]\n"};
    EXPECT_EQ(judgement::CheckRuleBank(rules, missing, "T"),
              (std::vector<std::string>{"T: no section [5b]", "T: section [7] has no rule", "T: section [6] twice"}));

    const TextResource blank{"[1]\n  \n[end]\n[5b]\n五乙。\n[end]\n[6]\n六。\n[end]\n"};
    EXPECT_EQ(judgement::CheckRuleBank(rules, blank, "T"), (std::vector<std::string>{"T: section [1] is empty"}));
}

}  // namespace

}  // namespace qorvel
