/*
 * Tests the rule engine that turns chart facts into explanation sentences. A Rule carries a bank
 * number, a class, an optional condition, an optional composer, a once flag and an optional choice
 * with its count. A RuleRun tests rules over pillars, stem pairs, a plain list or a first match:
 * it adds bank text or composed text to the explainer and records the numbers it fired in a trace.
 * The same file covers the per-block counters, the choice and served-text logs, the firing census,
 * the checks that keep rules and bank sections matched, and the facts view the topic tables read.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/context_fixture.h"
#include "judgement/firing_census.h"
#include "judgement/rule_list.h"
#include "texts/served_texts.h"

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
    // Sections run from [n] to [end] with "\n" line ends.
    TextResource bank{"[1]\n一号。\n[end]\n[2]\n二号。\n[end]\n[3]\n三号。\n[end]\n"};
    // Members are built in declaration order: facts needs chart, and run needs both facts and
    // bank, so this order must stay.
    ChartFacts facts{chart.Context()};
    RuleRun run{facts, chart.Explain, bank};

    static Rule::Condition AtPillar(int pillar) {
        // The condition holds at only the one given pillar.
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
    // Pillars form the outer loop and rules the inner one; at the year rule 2 fires and then stays
    // quiet because rules add once by default, and at the month rule 1 fires.
    run.RunPillarPass(pass);
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"2", "1"}));
    EXPECT_EQ(chart.Explain.NeutralLines().size(), 2u);
}

TEST_F(RuleListTest, AnUnmarkedRuleAddsAtEveryPillarThatMeetsIt) {
    const std::vector<Rule> pass{{"1",
                                  RuleClass::Good,
                                  [](const ChartFacts& f, const RuleSite& at) { return f.Stem(at.pillar) == 1; },
                                  {},
                                  false}};
    run.RunPillarPass(pass);
    // The fifth field false lifts the once limit, so the rule fires at both pillars with stem 1,
    // 甲.
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"1", "1"}));  // 甲 at the year and the day
    EXPECT_EQ(chart.Explain.GoodLines().size(), 2u);
}

TEST_F(RuleListTest, ACountingPassIsDoneBeforeTheRulesThatReadItsCounts) {
    int jia = 0;
    const std::vector<Rule> counting{{"count",
                                      RuleClass::Neutral,
                                      [&jia](const ChartFacts& f, const RuleSite& at) {
                                          // The counting rule never fires; it only tallies, so its
                                          // pass must run before the list that reads jia.
                                          jia += f.Stem(at.pillar) == 1 ? 1 : 0;
                                          return false;
                                      },
                                      {},
                                      false}};
    const std::vector<Rule> rules{
        {"3", RuleClass::Bad, [&jia](const ChartFacts&, const RuleSite&) { return jia == 2; }}};
    run.RunPillarPass(counting);
    // RunList tests each rule once rather than per pillar, and this condition ignores the site.
    run.RunList(rules);
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"3"}));
    EXPECT_EQ(chart.Explain.BadLines().size(), 1u);
}

TEST_F(RuleListTest, AStemPairPassLooksAtYearMonthThenMonthHourOnly) {
    std::vector<std::pair<int, int>> seen;
    const std::vector<Rule> pass{{"1",
                                  RuleClass::Neutral,
                                  [&seen](const ChartFacts&, const RuleSite& at) {
                                      seen.emplace_back(at.first, at.second);
                                      return false;
                                  },
                                  {},
                                  false}};
    run.RunStemPairPass(pass);
    // The stem-pair pass visits only the pairs (Y, M) and (M, H).
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{judgement::Y, judgement::M}, {judgement::M, judgement::H}}));
}

TEST_F(RuleListTest, ComposedSentencesAndEmptyOnesAddNothingToTheTrace) {
    const std::vector<Rule> rules{
        {"1",
         RuleClass::Neutral,
         {},
         [](const ChartFacts& f, const RuleSite&, const RuleRun&) {
             // A composer's string replaces the bank text; an empty string adds nothing and leaves
             // the trace alone. A rule with neither condition nor composer adds its bank text
             // unconditionally.
             return std::string(f.Male() ? "男命。" : "女命。");
         }},
        {"2", RuleClass::Neutral, {}, [](const ChartFacts&, const RuleSite&, const RuleRun&) { return std::string(); }},
        {"3", RuleClass::Neutral},
    };
    run.RunList(rules);
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(chart.Explain.NeutralLines().size(), 2u);
}

// The forms the topic lists add: a choice, a first match, block counters and
// the firing census.
TEST_F(RuleListTest, AChoiceAddsTheChosenSentenceOrNone) {
    TextResource choiceBank{"[4.1]\n甲。\n[end]\n[4.2]\n乙。\n[end]\n"};
    RuleRun choiceRun{facts, chart.Explain, choiceBank};
    int pick = 0;
    const std::vector<Rule> rules{
        {"4", RuleClass::Neutral, {}, {}, true, [&pick](const ChartFacts&, const RuleSite&) { return pick; }, 2}};
    for (int k : {2, 0, 3, 1}) {
        pick = k;
        choiceRun.RunList(rules);
    }
    EXPECT_EQ(choiceRun.Trace(), (std::vector<std::string>{"4", "4"}));
    const auto& lines = chart.Explain.NeutralLines();  // with the collector's marks before them
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("乙。"), std::string::npos);
    EXPECT_NE(lines[1].find("甲。"), std::string::npos);
    EXPECT_TRUE(judgement::CheckRuleBank(rules, choiceBank, "T").empty());
    // A choice rule needs [4.1] and [4.2], so a plain [4] section counts as a section without a
    // rule.
    EXPECT_EQ(judgement::CheckRuleBank(rules, TextResource{"[4.1]\n甲。\n[end]\n[4]\n丙。\n[end]\n"}, "T"),
              (std::vector<std::string>{"T: no section [4.2]", "T: section [4] has no rule"}));
}

// The trace holds a choice's number only; a choice log hears the sentence
// chosen, and a nested log hears alone while it lives.
TEST_F(RuleListTest, AChoiceLogHearsTheSentencesChosen) {
    TextResource choiceBank{"[4.1]\n甲。\n[end]\n[4.2]\n乙。\n[end]\n"};
    RuleRun choiceRun{facts, chart.Explain, choiceBank};
    int pick = 0;
    const std::vector<Rule> rules{
        {"4", RuleClass::Neutral, {}, {}, true, [&pick](const ChartFacts&, const RuleSite&) { return pick; }, 2}};
    // A log records only runs made while it exists; while the inner log lives it alone hears, so
    // the outer log misses the pick of 1 made then and ends with 2, 1, 2.
    judgement::ChoiceLog log;
    for (int k : {2, 0, 1}) {
        pick = k;
        choiceRun.RunList(rules);
    }
    {
        judgement::ChoiceLog inner;
        choiceRun.RunList(rules);
        ASSERT_EQ(inner.Entries().size(), 1u);
        EXPECT_EQ(inner.Entries()[0].choice, 1);
    }
    pick = 2;
    choiceRun.RunList(rules);
    std::vector<int> heard;
    for (const judgement::ChoiceLog::Entry& e : log.Entries()) {
        EXPECT_EQ(e.number, "4");
        heard.push_back(e.choice);
    }
    EXPECT_EQ(heard, (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(choiceRun.Trace(), (std::vector<std::string>{"4", "4", "4", "4"}));
}

TEST_F(RuleListTest, AFirstMatchStopsAtTheFirstPillarThatMeetsIt) {
    std::vector<int> tested;
    const Rule rule{"1", RuleClass::Neutral, [&tested](const ChartFacts& f, const RuleSite& at) {
                        tested.push_back(at.pillar);
                        return f.Stem(at.pillar) == 1;  // 甲 at the year and the day
                    }};
    // The search stops at the first pillar that meets the rule: over all pillars that is the year,
    // and starting from the month it tests M and then D.
    run.RunFirstMatch(rule, judgement::kPillars);
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"1"}));
    EXPECT_EQ(tested, (std::vector<int>{judgement::Y}));
    run.RunFirstMatch(rule, std::vector<int>{judgement::M, judgement::D, judgement::H});
    EXPECT_EQ(tested, (std::vector<int>{judgement::Y, judgement::M, judgement::D}));
}

TEST_F(RuleListTest, EveryBlockStartsWithZeroCountersAndFreshOnceFlags) {
    const std::vector<Rule> counting{{"count",
                                      RuleClass::Neutral,
                                      [this](const ChartFacts& f, const RuleSite& at) {
                                          // Count returns a modifiable counter; Once(1) is true
                                          // only on its first call in a block, so Count(2) reaches
                                          // exactly 1 per block.
                                          run.Block().Count(0) += f.Stem(at.pillar) == 1 ? 1 : 0;
                                          if (run.Block().Once(1)) ++run.Block().Count(2);
                                          return false;
                                      },
                                      {},
                                      false}};
    const std::vector<Rule> rules{{"2", RuleClass::Bad, [this](const ChartFacts&, const RuleSite&) {
                                       return run.Block().Count(0) == 2 && run.Block().Count(2) == 1;
                                   }}};
    for (int block = 0; block < 2; ++block) {
        // BeginBlock resets the counters and once flags; without it the second block would count 甲
        // up to 4.
        run.BeginBlock();
        run.RunPillarPass(counting);
        run.RunList(rules);
    }
    EXPECT_EQ(run.Trace(), (std::vector<std::string>{"2", "2"}));  // the second block counts from zero again
}

TEST_F(RuleListTest, TheCensusCountsTracesAndListsTheRulesThatNeverFired) {
    const std::vector<Rule> rules{
        {"1", RuleClass::Neutral, {}}, {"2", RuleClass::Neutral, {}}, {"3", RuleClass::Neutral, {}}};
    judgement::FiringCensus census(rules);
    // Each call takes one run's trace; every occurrence counts, so "1" twice in one run gives 2,
    // and "9", which matches no rule, is kept as a stray.
    census.Count({"1", "3", "1"});
    census.Count({"3", "9"});
    EXPECT_EQ(census.Runs(), 2);
    EXPECT_EQ(census.Fired("1"), 2);
    EXPECT_EQ(census.Fired("3"), 2);
    EXPECT_EQ(census.NeverFired(), (std::vector<std::string>{"2"}));
    EXPECT_EQ(census.Strays().at("9"), 1);
    // The report gives the runs line, then every rule in rule order with its count, then the
    // strays.
    EXPECT_EQ(census.Report(), "runs\t2\n1\t2\n2\t0\n3\t2\nstray 9\t1\n");
}

// The shared vocabulary of the topic tables on 甲子 丙寅 甲午 戊辰.
TEST_F(RuleListTest, TheFactsViewSpeaksTheTopicNotation) {
    // Branch index 0 maps to 12 and the others keep their number, so 亥 is 12 in this notation.
    EXPECT_EQ(ChartFacts::Branch12(0), 12);  // 亥
    EXPECT_EQ(ChartFacts::Branch12(1), 1);   // 子
    // 子 1 × 寅 3 × 午 7 × 辰 5, and their sum.
    EXPECT_EQ(facts.BranchProduct(), 105);
    EXPECT_EQ(facts.BranchSum(), 16);
    // Over the month and day only: 寅 3 × 午 7 = 21 and 3 + 7 = 10.
    EXPECT_TRUE(facts.BranchesProductSum(21, 10, {judgement::M, judgement::D}));
    EXPECT_EQ(ChartFacts::El(1), 1);                  // 甲 木
    EXPECT_EQ(facts.Rel(4), 3);                       // 金 is the officer of a 甲 day
    EXPECT_EQ(facts.Rel(0), 4);                       // 水 its seal: (0 - 1) mod 5
    EXPECT_TRUE(facts.StemIs(judgement::M, 2));       // 丙 食神
    EXPECT_TRUE(facts.StemIsGroup(judgement::H, 2));  // 戊 偏财
    EXPECT_TRUE(facts.BranchIs(judgement::Y, 9));     // 子 癸 正印
    // Unrescued looks past a three-meeting; fully unrescued and unbound do not.
    auto& hour = chart.Results.Branches[judgement::H].Relations;
    // Writing into chart.Results changes what facts reports, so the view reads the results live
    // rather than a snapshot.
    hour.fill(-1);
    hour[BranchRelation::Punishment] = 5;
    hour[BranchRelation::Harm] = 4;
    // Going by these results, a directional code of 1 stops the hour counting as fully unrescued
    // or unbound while it still counts as unrescued.
    EXPECT_TRUE(facts.FullyUnrescued(judgement::H));
    hour[BranchRelation::Directional] = 1;
    EXPECT_TRUE(facts.Unrescued(judgement::H));
    EXPECT_FALSE(facts.FullyUnrescued(judgement::H));
    EXPECT_FALSE(facts.Unbound(judgement::H));
    EXPECT_TRUE(facts.HasRelation(judgement::H, BranchRelation::Directional));
}

TEST(RuleBank, RulesAndBankMustHoldTheSameNumbers) {
    const std::vector<Rule> rules{{"1", RuleClass::Neutral}, {"5b", RuleClass::Good}, {"6", RuleClass::Bad}};
    // Rule numbers may hold letters, and spaces after a section header are allowed.
    const TextResource complete{"[1]\n一。\n[end]\n[5b]  \n五乙。\n[end]\n[6]\n六。\n[end]\n"};
    EXPECT_TRUE(judgement::CheckRuleBank(rules, complete, "T").empty());

    const TextResource missing{"[1]\n一。\n[end]\n[6]\n六。\n[end]\n[7]\n七。\n[end]\n[6]\n又六。\n[end]\n"};
    // Missing sections come first, then sections without a rule, then duplicates.
    EXPECT_EQ(judgement::CheckRuleBank(rules, missing, "T"),
              (std::vector<std::string>{"T: no section [5b]", "T: section [7] has no rule", "T: section [6] twice"}));

    const TextResource blank{"[1]\n  \n[end]\n[5b]\n五乙。\n[end]\n[6]\n六。\n[end]\n"};
    // A section holding only spaces counts as empty.
    EXPECT_EQ(judgement::CheckRuleBank(rules, blank, "T"), (std::vector<std::string>{"T: section [1] is empty"}));
}

// The sweep of whole readings tells a fixed wording from a sentence of ours by
// where it came from: the bank text a rule adds is noted as served under its
// bank and number, a sentence a rule composes as composed.
TEST(RuleListServedTest, RulesNoteTheirTextsAndTheSentencesTheyCompose) {
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    const TextResource bank("[1]\n一号。\n[end]\n[2]\n身旺。\n[end]\n", "BANK");
    // Served sources are written as the bank name and the number in brackets, such as BANK:[1].
    const judgement::BankIndex index(bank);
    ChartFacts facts{chart.Context()};
    RuleRun run{facts, chart.Explain, index};
    const std::vector<Rule> rules{
        {"1", RuleClass::Neutral},
        {"3",
         RuleClass::Neutral,
         {},
         [](const ChartFacts&, const RuleSite&, const RuleRun& r) { return "有早婚倾向(" + r.BankText("2") + ")"; }},
    };
    // The log must exist before the run to hear its notes.
    ServedTextLog log;
    run.RunList(rules);
    std::vector<std::string> noted;
    for (const ServedText& t : log.Texts()) noted.push_back((t.composed ? "composed " : "") + t.source + " " + t.text);
    // Rule 1's bank text is noted both as served and as composed. Rule 3's BankText("2") call
    // notes [2] as served before the composed sentence is noted under rule 3's number.
    EXPECT_EQ(noted, (std::vector<std::string>{"BANK:[1] 一号。", "composed BANK:[1] 一号。", "BANK:[2] 身旺。",
                                               "composed BANK:[3] 有早婚倾向(身旺。)"}));
}

}  // namespace

}  // namespace qorvel
