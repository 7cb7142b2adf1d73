// The ancestry section's rules on charts whose facts each case states,
// checked through the trace of rule numbers; its frame on a chart that meets
// no rule; and the completeness of its texts.
#include "judgement/ancestry_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "judgement/section_frame.h"
#include "platform/memory_rich_text.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

using Trace = std::vector<std::string>;
using Change = std::function<void(ContextFixture&)>;

// Ten gods are numbered in pairs so that tenGod / 2 gives the group index used by SetStem and
// SetBranch: kHurting 3 gives gOutput 1, and kSeal 9 gives gSeals 4.
enum : int { kPeer, kRob, kEating, kHurting, kIndWealth, kDirWealth, kSeven, kOfficer, kOwl, kSeal };
enum : int { gPeers, gOutput, gWealth, gPower, gSeals };

// Counts every occurrence of a rule number in the trace, so a rule that fires twice gives 2; the
// looped-rule test depends on this.
int Times(const Trace& trace, const std::string& number) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), number));
}

// The trace collects the number of each rule that fires. Sentences go to the fixture's Text and
// Explain, which the test can read afterwards.
Trace RunAncestry(ContextFixture& chart, RichTextSink* pane = nullptr) {
    Trace trace;
    SectionOutput out{chart.Text, chart.Explain, pane};
    judgement::WriteAncestrySection(chart.Context(), out, &trace);
    return trace;
}

// A ten god of -1 means none and also sets the group to -1. The favour class follows the cases
// below: 0 is favourable, 1 is unfavourable, and the default 2 is neither.
void SetStem(ContextFixture& c, int p, int tenGod, int favourClass = 2) {
    auto& s = c.Results.Stems[static_cast<size_t>(p)];
    s.TenGod = static_cast<int16_t>(tenGod);
    s.Group = static_cast<int16_t>(tenGod < 0 ? -1 : tenGod / 2);
    s.FavourClass = static_cast<uint8_t>(favourClass);
}
// The branch counterpart of SetStem, with the same -1 and favour-class rules.
void SetBranch(ContextFixture& c, int p, int tenGod, int favourClass = 2) {
    auto& b = c.Results.Branches[static_cast<size_t>(p)];
    b.TenGod = static_cast<int16_t>(tenGod);
    b.Group = static_cast<int16_t>(tenGod < 0 ? -1 : tenGod / 2);
    b.FavourClass = static_cast<uint8_t>(favourClass);
}
// Sets a single spirit-star flag on pillar p and leaves the other flags unchanged.
void SetStar(ContextFixture& c, int p, int star) {
    c.Results.StarFlags[static_cast<size_t>(p)][static_cast<size_t>(star)] = 1;
}

// 甲子 丙寅 戊辰 庚午 with every fact a rule reads made neutral: no ten god,
// no relation, no star, no count, middling scores and strength. It meets no rule.
ContextFixture Quiet(bool male = true) {
    ContextFixture c(P("甲子"), P("丙寅"), P("戊辰"), P("庚午"), male);
    ChartResults& r = c.Results;
    // Each pillar is made neutral: no ten god, no combination, and middling phase and season
    // values. A case then sets only the facts its rule reads.
    for (int p : {Y, M, D, H}) {
        SetStem(c, p, -1);
        SetBranch(c, p, -1);
        r.Stems[static_cast<size_t>(p)].Combination = -1;
        r.Stems[static_cast<size_t>(p)].Phase = 1;
        r.Stems[static_cast<size_t>(p)].Season = 2;
        r.Branches[static_cast<size_t>(p)].Season = 2;
        // A relation value of -1 means none. The cases mark a relation by setting it to 1 or 3.
        r.Branches[static_cast<size_t>(p)].Relations.fill(-1);
        r.Branches[static_cast<size_t>(p)].HiddenTenGods = {-1, -1, -1};
        r.StarFlags[static_cast<size_t>(p)].fill(0);
    }
    // All counts stay zero even after a case sets stems. The stem-count test still sees rule 76
    // fire, so the section counts stems itself rather than reading these arrays.
    r.StemTenGodCounts.fill(0);
    r.StemGroupCounts.fill(0);
    r.MainQiTenGodCounts.fill(0);
    r.MainQiGroupCounts.fill(0);
    r.TenGodCounts.fill(0);
    r.GroupCounts.fill(0);
    r.GroupScores.fill(50);
    r.StrengthLevel = 3;
    r.StrengthClass = 3;
    // Each group takes one RolePos slot. Cases overwrite only the Useful, Favourable or Enemy slot
    // they need.
    r.RoleGroups = {gPower, gWealth, gPeers, gSeals, gOutput};
    r.RoleElements = {4, 3, 1, 2, 0};
    r.FetalOrigin = static_cast<uint8_t>(P("甲子"));
    return c;
}

// Each case expects one rule to appear a given number of times, where 0 means the rule must not
// fire.
struct FactCase {
    const char* what;
    Change change;
    const char* rule;
    int times;
};

// Every case starts from a fresh Quiet chart, so one case's changes cannot reach the next.
void CheckCases(const std::vector<FactCase>& cases, bool male = true) {
    for (const FactCase& c : cases) {
        ContextFixture chart = Quiet(male);
        c.change(chart);
        EXPECT_EQ(Times(RunAncestry(chart), c.rule), c.times) << c.what << " (rule " << c.rule << ")";
    }
}

// With no rule met, the pane holds only the heading. The section text is then the tip on its own,
// with "\r\n" in front.
TEST(AncestrySection, AChartMeetingNoRuleGivesTheHeadingAnEmptyLineAndTheTip) {
    ContextFixture chart = Quiet();
    MemoryRichText pane;
    EXPECT_EQ(RunAncestry(chart, &pane), Trace{});
    ASSERT_EQ(pane.LineCount(), 1);
    EXPECT_EQ(pane.Line(0), "祖业遗产：(测祖父辈、遗产、家境等)");
    const std::string tip = judgement::TipText(LoadStr(text_id::TipAncestry), "\r\n\r\n");
    EXPECT_EQ(judgement::SectionText(true, chart.Explain, chart.Text, "", tip), "\r\n" + tip);
}

// Each change fires several rules at once, and each of those rules must appear exactly once.
TEST(AncestrySection, RulesWithTheSameConditionAddBothSentences) {
    struct Case {
        Change change;
        Trace rules;
    };
    const std::vector<Case> cases{
        {[](ContextFixture& c) { SetStem(c, Y, kHurting, 1); }, {"8", "33", "60", "88"}},
        {[](ContextFixture& c) { SetStem(c, Y, kDirWealth, 0); }, {"9", "28"}},
        {[](ContextFixture& c) { c.Results.BranchOf[M] = static_cast<uint8_t>(7); }, {"43", "72"}},
    };
    for (const Case& c : cases) {
        ContextFixture chart = Quiet();
        c.change(chart);
        const Trace trace = RunAncestry(chart);
        for (const std::string& rule : c.rules) EXPECT_EQ(Times(trace, rule), 1) << rule;
    }
}

// Each pair below checks a rule and its blocking rule in both directions.
TEST(AncestrySection, RuleSixWaitsOnRuleFiveAndRuleThirteenOnRuleTwelve) {
    // Wealth, 正官 and 正印 in year and month: rule 6 unless 伤官 and 劫财 are there too.
    const Change noble = [](ContextFixture& c) {
        SetStem(c, Y, kOfficer);
        SetBranch(c, Y, kSeal);
        SetStem(c, M, kDirWealth);
    };
    // This change overwrites the 正印 year branch that noble set with 劫财, so 正印 moves to the hour
    // stem. The order of the calls matters here.
    const Change nobleButPoor = [&](ContextFixture& c) {
        noble(c);
        SetBranch(c, M, kHurting);
        SetBranch(c, Y, kRob);
        SetStem(c, H, kSeal);
    };
    // A year branch of 偏印 with 印 useful; of 伤官 with 食伤 useful.
    const Change owlSeat = [](ContextFixture& c) {
        SetBranch(c, Y, kOwl);
        c.Results.RoleGroups[RolePos::Useful] = gSeals;
    };
    const Change hurtingSeat = [](ContextFixture& c) {
        SetBranch(c, Y, kHurting);
        c.Results.RoleGroups[RolePos::Useful] = gOutput;
    };
    // Each fact is checked twice, once for the rule it should fire and once for the rule it must
    // block.
    CheckCases({
        {"noble", noble, "6", 1},
        {"noble", noble, "5", 0},
        {"noble but poor", nobleButPoor, "5", 1},
        {"noble but poor", nobleButPoor, "6", 0},
        {"偏印 seat", owlSeat, "12", 1},
        {"偏印 seat", owlSeat, "13", 0},
        {"伤官 seat", hurtingSeat, "13", 1},
        {"伤官 seat", hurtingSeat, "12", 0},
    });
}

// Each setter is applied to all four pillars, so a looped rule can match up to four times. A count
// of 1 shows it adds its sentence only at the first match.
TEST(AncestrySection, LoopedRulesAddOnceAtTheFirstMatch) {
    // The inner lambda captures set by value, so it remains valid after everywhere returns.
    const auto everywhere = [](std::function<void(ContextFixture&, int)> set) {
        return [=](ContextFixture& c) {
            for (int p : {Y, M, D, H}) set(c, p);
        };
    };
    CheckCases({
        {"七杀 with the blade, branch unfavourable", everywhere([](ContextFixture& c, int p) {
             SetStem(c, p, kSeven);
             // The branch has no ten god but is marked unfavourable, which is the branch condition
             // this rule reads.
             SetBranch(c, p, -1, 1);
             SetStar(c, p, SpiritStar::YangRen);
         }),
         "45", 1},
        {"偏印 with the blade, unfavourable", everywhere([](ContextFixture& c, int p) {
             SetStem(c, p, kOwl, 1);
             SetStar(c, p, SpiritStar::YangRen);
         }),
         "57", 1},
        {"clashed 正印, unfavourable", everywhere([](ContextFixture& c, int p) {
             SetStem(c, p, kSeal, 1);
             c.Results.Branches[static_cast<size_t>(p)].Relations[BranchRelation::Clash] = 1;
         }),
         "58", 1},
        {"clashed 禄, branch favourable", everywhere([](ContextFixture& c, int p) {
             SetStar(c, p, SpiritStar::LuShen);
             SetBranch(c, p, -1, 0);
             c.Results.Branches[static_cast<size_t>(p)].Relations[BranchRelation::Clash] = 1;
         }),
         "59", 1},
        {"unbound horses", everywhere([](ContextFixture& c, int p) { SetStar(c, p, SpiritStar::YiMa); }), "69", 1},
        {"void horses", everywhere([](ContextFixture& c, int p) {
             SetStar(c, p, SpiritStar::YiMa);
             SetStar(c, p, SpiritStar::KongWang);
         }),
         "70", 1},
        {"食神 and 偏印 in both stem pairs",
         [](ContextFixture& c) {
             SetStem(c, Y, kEating);
             SetStem(c, M, kOwl);
             SetStem(c, H, kEating);
             // The hour stem's group is forced to gWealth, which does not match kEating / 2. The
             // same stem therefore counts as 食神 and as wealth.
             c.Results.Stems[H].Group = gWealth;
             c.Results.RoleGroups[RolePos::Favourable] = gOutput;
         },
         "71", 1},
        {"clashing pillars year-month and day-hour",
         [](ContextFixture& c) {
             // The year and day pillars match, and so do the month and hour pillars, so the
             // year-month pair and the day-hour pair clash alike. Rule 100 must still fire only
             // once.
             c.Results.Pillars = {static_cast<int16_t>(P("甲子")), static_cast<int16_t>(P("庚午")),
                                  static_cast<int16_t>(P("甲子")), static_cast<int16_t>(P("庚午"))};
         },
         "100", 1},
    });
}

// The day stem keeps the ten god -1, so only the Y, M and H stems can count. Two 偏印 stems meet
// rule 76, while two 正印 stems stop rule 93.
TEST(AncestrySection, CountsOfStemsLookAtTheYearMonthAndHourStems) {
    // The day stem's ten god is -1: three 偏印 stems counted as Y, M, H.
    CheckCases({
        {"偏印 on the year alone", [](ContextFixture& c) { SetStem(c, Y, kOwl); }, "76", 0},
        {"偏印 on year and hour",
         [](ContextFixture& c) {
             SetStem(c, Y, kOwl);
             SetStem(c, H, kOwl);
         },
         "76", 1},
        {"one 正印 stem", [](ContextFixture& c) { SetStem(c, M, kSeal); }, "93", 1},
        {"two 正印 stems",
         [](ContextFixture& c) {
             SetStem(c, M, kSeal);
             SetStem(c, H, kSeal);
         },
         "93", 0},
        {"比肩 stem with the 子卯 punishment",
         [](ContextFixture& c) {
             SetStem(c, H, kPeer);
             // The punishment is set on the day branch only, while the 比肩 sits on the hour stem.
             c.Results.Branches[D].Relations[BranchRelation::Punishment] = 1;
         },
         "78", 1},
        {"比肩 stem, no punishment", [](ContextFixture& c) { SetStem(c, H, kPeer); }, "78", 0},
    });
}

// The expected counts record the present behaviour: a month clash of 3 meets rule 79, but a
// three-punishment of 3 does not.
TEST(AncestrySection, RulesSeventyNineAndNinetyAsTheyStand) {
    const Change sealFacingWealth = [](ContextFixture& c) {
        SetStem(c, M, kSeal);
        SetStem(c, Y, kDirWealth);
        SetBranch(c, H, kDirWealth);
    };
    CheckCases({
        {"month clashed",
         [&](ContextFixture& c) {
             sealFacingWealth(c);
             c.Results.Branches[M].Relations[BranchRelation::Clash] = 3;
         },
         "79", 1},
        {"month punished only",
         [&](ContextFixture& c) {
             sealFacingWealth(c);
             c.Results.Branches[M].Relations[BranchRelation::ThreePunishment] = 3;
         },
         "79", 0},
        {"偏财 over the horse, year branch combined",
         [](ContextFixture& c) {
             SetStem(c, Y, kIndWealth);
             SetStar(c, Y, SpiritStar::YiMa);
             c.Results.Branches[Y].Relations[BranchRelation::SixCombination] = 1;
         },
         "90", 1},
    });
}

TEST(AncestrySection, WithoutUnfavourableSentencesOnlyTheOthersShow) {
    // An unfavourable 伤官 year stem (rules 8, 33, 60, 88) and a favourable
    // 正官 year branch (rules 38, 83).
    ContextFixture chart = Quiet();
    SetStem(chart, Y, kHurting, 1);
    SetBranch(chart, Y, kOfficer, 0);
    RunAncestry(chart);
    // This assertion guards the comparison below, because with no bad lines at all the switch
    // would have nothing to remove.
    ASSERT_FALSE(chart.Explain.BadLines().empty());
    const auto neutral = chart.Explain.NeutralLines();
    const auto good = chart.Explain.GoodLines();

    // SetSettings passes the changed flag to the filter, and the second run then writes through
    // that filter.
    chart.Settings.bExplainBad = 0;
    chart.Explain.SetSettings(chart.Settings);
    RunAncestry(chart);
    EXPECT_TRUE(chart.Explain.BadLines().empty());
    EXPECT_EQ(chart.Explain.NeutralLines(), neutral);
    EXPECT_EQ(chart.Explain.GoodLines(), good);
    EXPECT_FALSE(good.empty());
    EXPECT_FALSE(neutral.empty());
}

// The sentence takes the name of the year branch's ten god. A 正财 branch with wealth as the Enemy
// group fires rule 56 and puts the 正财 wording among the bad lines.
TEST(AncestrySection, RuleFiftySixNamesTheYearBranchTenGod) {
    EXPECT_EQ(judgement::YearSeatSentence(kOwl), "年坐偏印而为忌神，主不得余荫或遗产。");
    ContextFixture chart = Quiet();
    SetBranch(chart, Y, kDirWealth);
    chart.Results.RoleGroups[RolePos::Enemy] = gWealth;
    EXPECT_EQ(Times(RunAncestry(chart), "56"), 1);
    const auto bad = chart.Explain.BadLines();
    EXPECT_TRUE(std::any_of(bad.begin(), bad.end(), [](const std::string& line) {
        return line.find("年坐正财而为忌神，主不得余荫或遗产。") != std::string::npos;
    }));
}

TEST(AncestrySection, EveryRuleHasItsSentenceAndQuotedOnesStandAsQuoted) {
    const auto rules = judgement::AncestryRules();
    // Rule numbers must run "1" to "100" in order, with the index as the number minus one.
    ASSERT_EQ(rules.size(), 100u);
    for (size_t i = 0; i < rules.size(); ++i) EXPECT_EQ(rules[i].number, std::to_string(i + 1));
    const TextResource& bank = TextResource::Named(judgement::kAncestryBank);
    // CheckRuleBank lists its problems as strings, so an empty list means the bank and the rules
    // agree.
    EXPECT_EQ(judgement::CheckRuleBank(rules, bank, judgement::kAncestryBank), std::vector<std::string>{});
    ContextFixture chart = Quiet();
    MExplainFilter explain;
    const ChartContext context = chart.Context();
    const judgement::ChartFacts facts(context);
    const judgement::RuleRun run(facts, explain, bank);
    for (const judgement::Rule& rule : rules) {
        // A rule with its own sentence function builds its text from the facts, and any other rule
        // reads the bank section under its number. Any '%', ASCII letter or digit fails the check,
        // so a placeholder left unfilled is caught.
        const std::string text = rule.sentence ? rule.sentence(facts, {}, run) : run.BankText(rule.number);
        EXPECT_FALSE(text.empty()) << rule.number;
        EXPECT_EQ(text.find_first_of("%ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
                  std::string::npos)
            << rule.number;
    }
    // These sentences must stand in the bank exactly as written, each as the only line of its
    // section.
    const std::map<std::string, std::string> quoted{
        {"2", "财食在岁月上，祖业丰隆。"},  {"35", "年月并见伤官，六亲缘薄。"}, {"38", "年上用神，得祖宗之力。"},
        {"40", "财命有气，得祖业。"},       {"41", "身财俱旺，一生乐守家园。"}, {"42", "提纲受冲克，败离祖业。"},
        {"43", "年月相冲，难为祖业。"},     {"47", "枭居年位，破祖离宗。"},     {"49", "月支年同为忌，无祖业。"},
        {"52", "身财俱弱，难守家业。"},     {"53", "日时卯酉相冲，终生迁移。"}, {"54", "日柱冲克年柱，不靠祖业。"},
        {"57", "偏印劫刃为忌，出祖离家。"}, {"59", "禄被冲破，别祖离乡。"},     {"60", "年伤官，父优祖劣。"},
        {"62", "枭印并逢，祖上漂泊。"},     {"63", "枭食并见，祖上寒必彻骨。"}, {"69", "驿马无合，别土离乡。"},
        {"70", "马落空亡，迁居飘流。"},     {"71", "食神逢枭逢财，家破人亡。"}, {"82", "正财在年柱，主祖上吉。"},
        {"83", "年柱正官，享祖先之福。"},
    };
    for (const auto& [number, sentence] : quoted) {
        const auto lines = bank.Section("[" + number + "]");
        ASSERT_TRUE(lines) << number;
        ASSERT_EQ(lines->size(), 1u) << number;
        EXPECT_EQ(lines->front(), sentence) << number;
    }
}

}  // namespace

}  // namespace qorvel
