// The family and children section's rules on charts whose facts each case
// states, checked through the trace of rule numbers; the composed opening
// sentences; and the completeness of its texts.
#include "judgement/family_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

using Trace = std::vector<std::string>;
using Change = std::function<void(ContextFixture&)>;

// Ten god numbers in the order the tests rely on, so that halving one gives its group in the next
// list: kSeal 9 gives 4, gSeals, and kHurting 3 gives 1, gOutput.
enum : int { kPeer, kRob, kEating, kHurting, kIndWealth, kDirWealth, kSeven, kOfficer, kOwl, kSeal };
// Group numbers in RoleGroups, GroupScores and GroupCounts; the tests' comments name gOutput as
// 食伤, gSeals as 印 and gPower as 官杀.
enum : int { gPeers, gOutput, gWealth, gPower, gSeals };
// Branch numbers with 亥 at 0 and 子 at 1, matching the way the pillar numbers put 癸亥 at 0 and 甲子 at
// 1.
enum : int { bHai, bZi, bChou, bYin, bMao, bChen, bSi, bWu, bWei, bShen, bYou, bXu };

// Counts occurrences, so a rule that speaks twice in one run gives 2; CheckCases compares against
// this exact count.
int Times(const Trace& trace, const std::string& number) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), number));
}
// Position of the first occurrence, or the trace size when the number is absent, so comparing two
// positions only means something after both counts have been checked.
size_t At(const Trace& trace, const std::string& number) {
    return static_cast<size_t>(std::find(trace.begin(), trace.end(), number) - trace.begin());
}

// The hexagram test value goes straight to WriteFamilySection; most tests leave it at 0, and only
// the first-child test varies it.
Trace RunFamily(ContextFixture& chart, int hexagramTest = 0) {
    Trace trace;
    SectionOutput out = chart.Output();
    judgement::WriteFamilySection(chart.Context(), hexagramTest, out, &trace);
    return trace;
}

// Zeroes every star flag on every pillar, so a case starts with no stars and holds exactly the
// ones it sets.
void ClearStars(ContextFixture& c) {
    for (auto& pillar : c.Results.StarFlags) pillar.fill(0);
}
// Flags one star at pillar p; the star index is a SpiritStar value such as HuaGai or YiMa.
void SetStar(ContextFixture& c, int p, int star) {
    c.Results.StarFlags[static_cast<size_t>(p)][static_cast<size_t>(star)] = 1;
}
void SetStem(ContextFixture& c, int p, int tenGod) {
    c.Results.Stems[static_cast<size_t>(p)].TenGod = static_cast<int16_t>(tenGod);
    c.Results.Stems[static_cast<size_t>(p)].Group = static_cast<int16_t>(tenGod / 2);
}
// Overwrites only the branch numbers; pillars, stems and relations keep the values computed for
// the named chart, so rules reading BranchOf see the case's branches.
void SetBranches(ContextFixture& c, std::array<int, 4> branches) {
    for (size_t i = 0; i < 4; ++i) c.Results.BranchOf[i] = static_cast<uint8_t>(branches[i]);
}
// Puts group numbers into two role places: SetRoles(c, gOutput, gSeals) makes 食伤 unfavourable and
// 印 the enemy.
void SetRoles(ContextFixture& c, int unfavourable, int enemy) {
    c.Results.RoleGroups[RolePos::Unfavourable] = static_cast<uint8_t>(unfavourable);
    c.Results.RoleGroups[RolePos::Enemy] = static_cast<uint8_t>(enemy);
}

// Builds the fixture from pillar names and clears the stars it computed, so star rules speak only
// for stars a case sets.
ContextFixture Chart(const char* y, const char* m, const char* d, const char* h, bool male = true) {
    ContextFixture c(P(y), P(m), P(d), P(h), male);
    ClearStars(c);
    return c;
}

// 甲子 丙寅 甲午 戊辰: a plain chart the cases change.
ContextFixture Plain(bool male = true) { return Chart("甲子", "丙寅", "甲午", "戊辰", male); }

// A substring match, not a whole-line one, so a test can look for a sentence inside a longer line.
bool NeutralHas(const ContextFixture& c, const std::string& text) {
    for (const std::string& line : c.Explain.NeutralLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// One chart per case; the rule speaks exactly `times` times, or stays silent (0).
struct FactCase {
    // Label printed when the expectation fails; the same label may appear on several cases that
    // check different rules.
    const char* what;
    // A factory rather than a fixture, so every case starts from a fresh chart.
    std::function<ContextFixture()> chart;
    Change change;
    const char* rule;
    int times;
};

// For each case: a new chart, then the optional change, then one run of the section and an exact
// count of the rule's number.
void CheckCases(const std::vector<FactCase>& cases) {
    for (const FactCase& c : cases) {
        ContextFixture chart = c.chart();
        if (c.change) c.change(chart);
        EXPECT_EQ(Times(RunFamily(chart), c.rule), c.times) << c.what << " (rule " << c.rule << ")";
    }
}

// The first three trace entries must be rules 1, 2 and 3 in that order, and the first neutral line
// must carry the first-child sentence chosen from sex, hexagram test and strength level: a man
// with test 1 gets a girl at level 3 but a boy at level 4, while a woman with test 0 gets a girl
// at level 3 and a boy at level 6.
TEST(FamilySection, FirstChildByTheSexTheHexagramTestAndTheStrength) {
    struct Case {
        bool male;
        int test, level;
        const char* sentence;
    };
    for (const Case c :
         {Case{true, 1, 3, "头胎生女孩。"}, Case{true, 1, 4, "头胎生男孩。"}, Case{false, 0, 3, "头胎生女孩。"},
          Case{true, 0, 2, "头胎生男孩。"}, Case{false, 1, 1, "头胎生男孩。"}, Case{false, 0, 6, "头胎生男孩。"}}) {
        ContextFixture chart = Plain(c.male);
        chart.Results.StrengthLevel = static_cast<uint8_t>(c.level);
        const Trace trace = RunFamily(chart, c.test);
        ASSERT_GE(trace.size(), 3u);
        EXPECT_EQ((Trace{trace[0], trace[1], trace[2]}), (Trace{"1", "2", "3"}));
        EXPECT_NE(chart.Explain.NeutralLines().front().find(c.sentence), std::string::npos)
            << c.male << " " << c.test << " " << c.level;
    }
}

TEST(FamilySection, ChildrenCountAndRankByTheHourBranch) {
    const std::string note = "，此以古法论断，现在应考虑计划生育的影响。";
    // A man on a 甲 day: the children star is 庚, 临官 at 申 and 死 at 子.
    ContextFixture shen = Chart("甲子", "丙寅", "甲子", "壬申");
    // The hour branch 申 is where the star is 临官 and gives three children; the same chart with a 子
    // hour, where it is 死, gives none.
    RunFamily(shen);
    EXPECT_TRUE(NeutralHas(shen, "观子星落宫，应生三子" + note));
    ContextFixture zi = Chart("甲子", "丙寅", "甲子", "甲子");
    RunFamily(zi);
    EXPECT_TRUE(NeutralHas(zi, "观子星落宫，应无子" + note));
    // A woman's star is the 食神: 丙 for a 甲 day, 长生 at 寅.
    EXPECT_EQ(judgement::ChildrenCountSentence(false, 1, bYin), "观子星落宫，应生四子" + note);

    const std::string tail = "，现代避孕技术先进，应当计入流产的胎儿。";
    // A woman with a 戌 hour and a man with a 亥 hour both get the three, six, nine rank; the direct
    // calls below show the sentence depends only on sex and the hour branch.
    ContextFixture woman = Chart("甲子", "丙寅", "甲子", "甲戌", false);
    RunFamily(woman);
    EXPECT_TRUE(NeutralHas(woman, "兄弟姐妹中排行三、六、九" + tail));
    ContextFixture man = Chart("甲子", "丙寅", "甲子", "乙亥");
    RunFamily(man);
    EXPECT_TRUE(NeutralHas(man, "兄弟姐妹中排行三、六、九" + tail));
    EXPECT_EQ(judgement::SiblingRankSentence(true, bWu), "兄弟姐妹中排行一、四、七" + tail);
    EXPECT_EQ(judgement::SiblingRankSentence(false, bChou), "兄弟姐妹中排行三、六、九" + tail);
}

TEST(FamilySection, PureYangChartWithAClashButNoPunishment) {
    // All four stems yang: rule 248 speaks once, rule 11 not at all, and 291 speaks once because
    // the chart has a clash.
    ContextFixture chart = Chart("甲子", "丙寅", "戊辰", "庚午");
    const Trace trace = RunFamily(chart);
    EXPECT_EQ(Times(trace, "11"), 0);
    EXPECT_EQ(Times(trace, "248"), 1);
    // Rule 291 needs only one of punishment, three-punishment or clash.
    EXPECT_EQ(Times(trace, "291"), 1);
}

TEST(FamilySection, APassAddsItsSentencesInPillarOrder) {
    // 偏财 in the year and 正印 in the month, both growing and unclashed.
    ContextFixture chart = Chart("甲子", "丙寅", "甲午", "戊辰");
    // Year stem 偏财 and month stem 正印 give rules 25 and 24 their subjects; the hour stem is set to
    // 比肩 as well.
    SetStem(chart, Y, kIndWealth);
    SetStem(chart, M, kSeal);
    SetStem(chart, H, kPeer);
    // -1 in every pillar's clash place marks each branch as unclashed, a condition both rules
    // share.
    for (size_t p = 0; p < 4; ++p) chart.Results.Branches[p].Relations[BranchRelation::Clash] = -1;
    const Trace trace = RunFamily(chart);
    ASSERT_EQ(Times(trace, "24"), 1);
    ASSERT_EQ(Times(trace, "25"), 1);
    // Rule 25 stands before rule 24 in the trace although its number is larger, so within this
    // pass the sentences follow the year and month pillars rather than rule numbers.
    EXPECT_LT(At(trace, "25"), At(trace, "24"));
}

TEST(FamilySection, HourStarRulesNeedAnOutputStarPillarWithTheSameStar) {
    // A 食神 stem with the star at pillar p, and, when hour is set, the same star at the hour too.
    const auto outputAt = [](int p, int star, bool hour) {
        return [=](ContextFixture& c) {
            SetStem(c, p, kEating);
            SetStar(c, p, star);
            if (hour) SetStar(c, H, star);
        };
    };
    const auto hourOnly = [](int star) { return [=](ContextFixture& c) { SetStar(c, H, star); }; };
    std::vector<FactCase> cases;
    // Rule number to the star it reads; each rule gets three cases, and only the one with the star
    // on both the output pillar and the hour may fire.
    const std::map<std::string, int> stars{{"163", SpiritStar::HuaGai},
                                           {"164", SpiritStar::TaoHua},
                                           {"165", SpiritStar::YiMa},
                                           {"189", SpiritStar::TianDe}};
    for (const auto& [rule, star] : stars) {
        // The c_str pointers stay valid because the map outlives the call to CheckCases.
        cases.push_back({"hour star alone", [] { return Plain(); }, hourOnly(star), rule.c_str(), 0});
        cases.push_back({"output pillar alone", [] { return Plain(); }, outputAt(Y, star, false), rule.c_str(), 0});
        cases.push_back({"both", [] { return Plain(); }, outputAt(Y, star, true), rule.c_str(), 1});
    }
    CheckCases(cases);
}

TEST(FamilySection, RuleOneFiftyFourByTheHourPillarNumber) {
    // Only the hour pillar number is replaced on the 甲 day chart; 丁酉, 丁亥, 癸卯 and 癸未 fire rule 154
    // once, while 癸巳 and 丁未 leave it silent.
    for (const char* hour : {"丁酉", "丁亥", "癸卯", "癸未", "癸巳", "丁未"}) {
        ContextFixture chart = Plain();
        chart.Results.Pillars[H] = static_cast<int16_t>(P(hour));
        const bool fires = std::string(hour) != "癸巳" && std::string(hour) != "丁未";
        EXPECT_EQ(Times(RunFamily(chart), "154"), fires ? 1 : 0) << hour;
    }
}

TEST(FamilySection, TwinsRulesByTheBranches) {
    struct Case {
        std::array<int, 4> branches;
        Trace rules;
    };
    // Only the twins rules 205, 206 and 207 are kept from the trace, in trace order, so each case
    // states which of them fire and in what order: two 亥 with two 巳 give 205 then 206.
    for (const Case& c : {Case{{bHai, bHai, bSi, bSi}, {"205", "206"}}, Case{{bHai, bHai, bYin, bZi}, {"205"}},
                          Case{{bYin, bShen, bSi, bZi}, {"207"}}, Case{{bYin, bShen, bZi, bWu}, {}},
                          Case{{bSi, bShen, bSi, bYin}, {"206"}}}) {
        ContextFixture chart = Plain();
        SetBranches(chart, c.branches);
        const Trace trace = RunFamily(chart);
        Trace twins;
        for (const std::string& n : trace)
            if (n == "205" || n == "206" || n == "207") twins.push_back(n);
        EXPECT_EQ(twins, c.rules) << c.branches[0] << c.branches[1] << c.branches[2] << c.branches[3];
    }
}

TEST(FamilySection, RulesAndTheirEdgesOnStatedFacts) {
    const auto plain = [] { return Plain(); };
    const auto woman = [] { return Plain(false); };
    // A woman's 伤官 and 偏印 stems with 食伤 unfavourable; 食神 on stem and
    // branch with a strong unfavourable 偏印.
    const Change hurtingAndOwl = [](ContextFixture& c) {
        SetStem(c, Y, kHurting);
        SetStem(c, M, kOwl);
        SetRoles(c, gOutput, gSeals);
    };
    const Change doubleEating = [](ContextFixture& c) {
        SetStem(c, H, kEating);
        // The hour branch gets the 食神 ten god without its group; the 偏印 ten god score of 61 and 印
        // unfavourable complete rule 215's facts.
        c.Results.Branches[H].TenGod = kEating;
        c.Results.TenGodScores[kOwl] = 61;
        SetRoles(c, gSeals, gOutput);
    };
    // Rules 90 and 109: a weak day master, 印 in the month, three 官杀, 印 unfavourable.
    const auto sealScore = [](int score) {
        // Weak level 2, 印 on the month stem, three 官杀 and 印 unfavourable; only the 印 group score
        // varies, so rule 90 fires at 90 while rule 109 needs 91.
        return [score](ContextFixture& c) {
            c.Results.StrengthLevel = 2;
            SetStem(c, M, kSeal);
            c.Results.GroupScores[gSeals] = static_cast<int16_t>(score);
            c.Results.GroupCounts[gPower] = 3;
            SetRoles(c, gSeals, gPower);
        };
    };
    const auto peerScore = [](int score) {
        // 财 useful with a 财 score of 30; a 比劫 score of 110 leaves rule 128 silent and 111 fires
        // it.
        return [score](ContextFixture& c) {
            c.Results.GroupScores[gWealth] = 30;
            c.Results.GroupScores[gPeers] = static_cast<int16_t>(score);
            c.Results.RoleGroups[RolePos::Useful] = gWealth;
        };
    };
    // 七杀 stems in year and hour, both branches punished: one sentence.
    const auto sevens = [](bool punished) {
        return [punished](ContextFixture& c) {
            SetStem(c, Y, kSeven);
            SetStem(c, H, kSeven);
            // Sets the punishment place of every branch, 1 for punished and -1 for none, so rule
            // 180 sees both 七杀 stems punished or neither.
            for (int p : {Y, M, D, H})
                c.Results.Branches[static_cast<size_t>(p)].Relations[BranchRelation::Punishment] =
                    static_cast<int16_t>(punished ? 1 : -1);
        };
    };
    // 华盖 on three pillars is enough for rule 137.
    const Change manyCanopies = [](ContextFixture& c) {
        SetStar(c, Y, SpiritStar::HuaGai);
        SetStar(c, D, SpiritStar::HuaGai);
        SetStar(c, H, SpiritStar::HuaGai);
    };
    // A 伤官 month branch needs the month stem's class 1; a 伤官 month stem does not.
    const auto hurtingMonth = [](bool onStem, int stemClass) {
        // Either the month stem is 伤官 over a 比肩 branch or the reverse; the stem's favour class
        // then decides rule 123 only in the branch case.
        return [=](ContextFixture& c) {
            SetStem(c, M, onStem ? kHurting : kPeer);
            c.Results.Branches[M].TenGod = onStem ? kPeer : kHurting;
            c.Results.Stems[M].FavourClass = static_cast<uint8_t>(stemClass);
        };
    };
    CheckCases({
        {"woman, 伤官 and 偏印", woman, hurtingAndOwl, "214", 1},
        {"man, 伤官 and 偏印", plain, hurtingAndOwl, "214", 0},
        {"woman, 食神 on stem and branch", woman, doubleEating, "215", 1},
        {"man, 食神 on stem and branch", plain, doubleEating, "215", 0},
        {"GS(印) 90", plain, sealScore(90), "90", 1},
        {"GS(印) 90", plain, sealScore(90), "109", 0},
        {"GS(印) 91", plain, sealScore(91), "109", 1},
        {"GS(比劫) 110", plain, peerScore(110), "128", 0},
        {"GS(比劫) 111", plain, peerScore(111), "128", 1},
        {"two punished 七杀 stems", plain, sevens(true), "180", 1},
        {"unpunished 七杀 stems", plain, sevens(false), "180", 0},
        {"three 华盖 pillars", plain, manyCanopies, "137", 1},
        {"伤官 month stem of class 0", plain, hurtingMonth(true, 0), "123", 1},
        {"伤官 month branch of class 0", plain, hurtingMonth(false, 0), "123", 0},
        {"伤官 month branch of class 1", plain, hurtingMonth(false, 1), "123", 1},
    });
}

// One chart meets several conditions at once; each listed rule must speak exactly once.
TEST(FamilySection, RulesWithTheSameConditionAddBothSentences) {
    ContextFixture chart = Plain();
    // 食伤 useful; an unfavourable 伤官 at the hour; 子 day against 午 hour;
    // three 比劫 without officers, 比劫 unfavourable.
    chart.Results.RoleGroups[RolePos::Useful] = gOutput;
    // 比劫 unfavourable and 官杀 the enemy, with 食伤 set useful on the line before.
    SetRoles(chart, gPeers, gPower);
    SetStem(chart, H, kHurting);
    chart.Results.Stems[H].FavourClass = 1;
    // 辰 寅 子 午: the 子 day branch against the 午 hour branch.
    SetBranches(chart, {bChen, bYin, bZi, bWu});
    chart.Results.GroupCounts[gPeers] = 3;
    chart.Results.GroupCounts[gPower] = 0;
    // No 官杀 pillars counted but a small 官杀 score of 5.
    chart.Results.GroupScores[gPower] = 5;
    const Trace trace = RunFamily(chart);
    for (const char* rule : {"148", "198", "209", "222", "231", "244", "127", "141"})
        EXPECT_EQ(Times(trace, rule), 1) << rule;
    // Rule 127's bank sentence; two unfavourable lines must contain it, so it appears once for
    // each rule that speaks it.
    const std::string shared = TextResource::Named(judgement::kFamilyBank).Section("[127]")->front();
    EXPECT_EQ(std::count_if(chart.Explain.BadLines().begin(), chart.Explain.BadLines().end(),
                            [&](const std::string& line) { return line.find(shared) != std::string::npos; }),
              2);
}

TEST(FamilySection, WithoutUnfavourableSentencesOnlyTheOthersShow) {
    // A pure yang chart that yields at least one unfavourable sentence, so switching those off has
    // something to remove.
    ContextFixture chart = Chart("甲子", "丙寅", "戊辰", "庚午");
    RunFamily(chart);
    ASSERT_FALSE(chart.Explain.BadLines().empty());
    const size_t neutral = chart.Explain.NeutralLines().size();
    const size_t good = chart.Explain.GoodLines().size();

    // Switches unfavourable sentences off and passes the changed settings to the collector before
    // the second run on the same fixture.
    chart.Settings.bExplainBad = 0;
    chart.Explain.SetSettings(chart.Settings);
    RunFamily(chart);
    EXPECT_TRUE(chart.Explain.BadLines().empty());
    // After the second run the neutral and good counts equal the first run's while the bad list is
    // empty, so switching off one class changes no other.
    EXPECT_EQ(chart.Explain.NeutralLines().size(), neutral);
    EXPECT_EQ(chart.Explain.GoodLines().size(), good);
    EXPECT_GT(neutral, 0u);
}

TEST(FamilySection, EveryRuleHasItsSentenceAndTheBankMatches) {
    const auto rules = judgement::FamilyRules();
    std::set<int> numbers;
    // Numbers must be unique integers; with 384 of them, the lowest 1 and the highest 384, they
    // cover 1 to 384 without a gap.
    for (const judgement::Rule& rule : rules) EXPECT_TRUE(numbers.insert(std::stoi(std::string(rule.number))).second);
    EXPECT_EQ(numbers.size(), 384u);
    EXPECT_EQ(*numbers.begin(), 1);
    EXPECT_EQ(*numbers.rbegin(), 384);
    // The rules run in number order.
    for (size_t i = 1; i < rules.size(); ++i)
        EXPECT_LT(std::stoi(std::string(rules[i - 1].number)), std::stoi(std::string(rules[i].number)));

    const TextResource& bank = TextResource::Named(judgement::kFamilyBank);
    // CheckRuleBank returns a list of strings; an empty list is what the bank must give for the
    // family rules.
    EXPECT_EQ(judgement::CheckRuleBank(rules, bank, judgement::kFamilyBank), std::vector<std::string>{});
    ContextFixture chart = Plain();
    MExplainFilter explain;
    const ChartContext context = chart.Context();
    const judgement::ChartFacts facts(context);
    const judgement::RuleRun run(facts, explain, bank);
    // A choosing rule is checked through every choice key from 1 to its count; any other rule
    // through its sentence function, called with an empty second argument, or else through its own
    // number in the bank.
    for (const judgement::Rule& rule : rules) {
        std::vector<std::string> texts;
        if (rule.choose) {
            for (int k = 1; k <= rule.choices; ++k) texts.push_back(run.BankText(judgement::ChoiceKey(rule.number, k)));
        } else {
            texts.push_back(rule.sentence ? rule.sentence(facts, {}, run) : run.BankText(rule.number));
        }
        for (const std::string& text : texts) {
            EXPECT_FALSE(text.empty()) << rule.number;
            // No text may hold a percent sign, an ASCII letter or a digit.
            EXPECT_EQ(text.find_first_of("%ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"),
                      std::string::npos)
                << rule.number;
        }
    }
}

TEST(FamilySection, QuotedSentencesStandAsQuoted) {
    // Rule number to the exact sentence its bank section must hold as its only line.
    const std::map<std::string, std::string> quoted{
        {"15", "偏印在年干支，不利长亲。"},
        {"22", "日值财，时为劫，父兴子败。"},
        {"24", "印临生旺之地，母长寿。"},
        {"25", "柱中偏财遇旺地，父亲长寿。"},
        {"33", "偏印坐长生，与生母较无缘。"},
        {"38", "偏印坐胎，出生多离父母。"},
        {"45", "偏财空，而印旺，早岁父亡。"},
        {"46", "比劫重叠，父母寿元难延。"},
        {"47", "女命财星太重，克母克婆。"},
        {"50", "羊刃月逢，克父。"},
        {"54", "日支冲克年支，母不死则离。"},
        {"55", "柱中偏财两见，母必嫁二夫。"},
        {"56", "柱中印两见，父必有二妻。"},
        {"58", "年干得月令之生，父寿长。"},
        {"59", "年支得月令之生，母寿长。"},
        {"60", "年干为用神，父母双全。"},
        {"66", "年柱生日元，得父母之爱。"},
        {"67", "日元生年柱，孝敬父母。"},
        {"69", "年带伤官不利父。"},
        {"70", "柱中财多必克父母。"},
        {"71", "比劫羊刃为忌，克父克妻。"},
        {"73", "父临库地，父先亡。"},
        {"75", "伤官带刃为忌，克父损母。"},
        {"76", "印被冲克，母贤而早亡。"},
        {"77", "柱逢羊刃，克父。"},
        {"78", "财多伤印，少年克母。"},
        {"79", "日时两重犯亡神者，克父母。"},
        {"81", "年食月枭，定克父。"},
        {"82", "年正官，月伤官，祖强父弱。"},
        {"84", "女犯伤官偏印，幼失双亲。"},
        {"85", "官杀混杂克父母。"},
        {"86", "柱中枭食并临，克母。"},
        {"88", "官旺印衰，父母兄弟分散。"},
        {"89", "财重印轻，主双亲多病。"},
        {"91", "比劫如林，兄弟姐妹成群。"},
        {"92", "比劫临贵人，兄弟姐妹富贵。"},
        {"94", "身旺带印，兄弟姐妹必多。"},
        {"109", "日主弱，月柱印旺，兄弟多。"},
        {"113", "身旺财轻，兄弟姐妹多。"},
        {"116", "比肩逢禄，兄弟名高、兴家。"},
        {"119", "月上官星，兄弟必贵。"},
        {"120", "月日相生，兄弟姐妹和睦。"},
        {"121", "月柱临旺地，兄弟姐妹必多。"},
        {"126", "月令逢冲，兄弟姐妹各方。"},
        {"131", "比劫坐桃花，主手足风流潇洒。"},
        {"137", "命逢华盖，兄弟姐妹少。"},
        {"140", "官杀多者，克兄弟姐妹。"},
        {"144", "官星临生旺之乡，子必荣耀。"},
        {"147", "食神独透为用，有子有寿。"},
        {"148", "食神为用，主子女贤孝。"},
        {"150", "七杀有制多儿。"},
        {"153", "正官多见多生女，少生男。"},
        {"154", "时得日贵，晚添贵子。"},
        {"157", "女命逢天月二德，生子必登科。"},
        {"160", "时坐食神，子女秀而身肥。"},
        {"178", "伤官坐贵人：子女贤孝。"},
        {"180", "杀带刑，克子。"},
        {"187", "正财现时柱为喜，子女富有。"},
        {"190", "时遇官星坐旺位，子孙成行。"},
        {"191", "日时禄马长生，妻贤子贵。"},
        {"192", "偏官叠见，多生女，少生男。"},
        {"195", "食多浮多，或寄养外婆之家。"},
        {"196", "官星清而身旺，主多子。"},
        {"197", "印多而子息必少。"},
        {"198", "伤官食神为用，主子女贤孝。"},
        {"200", "男官杀旺，主早得子。"},
        {"201", "伤官逢财有子。"},
        {"202", "食比当权，当生贤孝之子。"},
        {"203", "伤官者，女多儿少。"},
        {"207", "寅申巳亥多者，主双生。"},
        {"209", "时带伤官为忌，子息凶顽。"},
        {"213", "辰戌丑未全，既克夫又不育。"},
        {"214", "女犯伤官偏印，丧子刑夫。"},
        {"216", "日临刑冲破会刃，主克头子。"},
        {"217", "伤官太旺，抱姐妹之子为儿"},
        {"218", "七杀持两头，到老无后。"},
        {"220", "食伤逢冲，于子女不利。"},
        {"221", "伤官立四支，常哭儿。"},
        {"224", "时坐劫财，子女多而败家。"},
        {"228", "时在绝地防无后。"},
        {"229", "满盘七杀无制，无子。"},
        {"230", "日坐偏印，妻多小产。"},
        {"232", "时干克年干，生男孩时不顺。"},
        {"233", "时干克日干，子不尊父命。"},
        {"237", "伤官损子息，无晚福。"},
        {"238", "官逢死绝，难得子。"},
        {"239", "杀带三刑，过房之子。"},
        {"240", "伤官见官，子息凶顽。"},
        {"241", "印绶枭神为忌，难得子息。"},
        {"243", "伤枭两备，有子懦弱。"},
        {"244", "日时相冲，不利子息。"},
        {"245", "亡神、七杀，克子刑夫。"},
        {"246", "伤食入墓，克子女。"},
        {"247", "柱中食多为伤官，主少子。"},
        {"248", "四柱纯阳或纯阴，难有子。"},
        {"249", "辰戌多，主克父。"},
        {"250", "丑未多，主克母。"},
        {"251", "七杀挂两头为忌，到老无后。"},
        {"252", "杀临子位，防子悖逆。"},
        {"253", "满盘七杀无制，无子。"},
        {"256", "财官死绝，招过继之儿。"},
        {"257", "四柱满盘财星，难有子。"},
        {"275", "日时俱空，妻儿不力。"},
        {"276", "月令为禄，弟兄有三。"},
        {"286", "月令伤官，父母不全。"},
        {"287", "年月空亡，父母不全。"},
        {"291", "八字纯阳柱有刑冲母年早丧。"},
        {"292", "八字纯阴柱有刑冲父寿不长。"},
        {"297", "印坐长生，且旺相，母寿长。"},
        {"299", "时支冲年支，克冲父母。"},
        {"304", "财坐长生，且旺相，父寿长。"},
        {"308", "男命日主专禄，无兄无弟。"},
        {"316", "月上伤官无兄弟或有损兄弟。"},
        {"326", "日坐冲生，必克兄或姐。"},
        {"329", "比肩在四柱逢阳刃，克父。"},
        {"338", "食神过多作伤官论，子息少。"},
        {"339", "年柱与时柱俱见伤官，克子。"},
        {"363", "年干比劫，自己非长子。"},
        {"365", "正官在月干，自己不是老大。"},
        {"374", "日时辰戌相冲，中老年克子。"},
        {"377", "女命时逢沐浴，第一胎难养。"},
        {"379", "时带伤官男命克子。"},
        {"383", "女命印枭多，子女难有大发展。"},
    };
    const TextResource& bank = TextResource::Named(judgement::kFamilyBank);
    for (const auto& [number, sentence] : quoted) {
        const auto lines = bank.Section("[" + number + "]");
        // The section must exist and hold exactly one line before that line is compared.
        ASSERT_TRUE(lines) << number;
        ASSERT_EQ(lines->size(), 1u) << number;
        EXPECT_EQ(lines->front(), sentence) << number;
    }
}

// ---- rules 259 to 384 --------------------------------------------------------------

bool BadHas(const ContextFixture& c, const std::string& text) {
    // The unfavourable counterpart of NeutralHas, also a substring match.
    for (const std::string& line : c.Explain.BadLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}
std::string BankLine(const std::string& key) {
    // Dereferences the section without checking, so the key must exist in the family bank; choice
    // keys take the form 272.1.
    return TextResource::Named(judgement::kFamilyBank).Section("[" + key + "]")->front();
}
void ClearRelations(ContextFixture& c) {
    // -1 in every relation place of every branch marks no relation at all, so a case sets exactly
    // the relations it tests.
    for (auto& branch : c.Results.Branches) branch.Relations.fill(-1);
}

TEST(FamilySectionLateRules, TwinsNeedThreeStemsForRule267AndTwoForRule340) {
    struct Case {
        const char *y, *m, *d, *h;
        int r267, r340;
    };
    // Rule 267 needs more matching stems than rule 340: the first chart fires both, putting 甲 on
    // the day leaves only 340, and putting 午 under the day leaves neither.
    for (const Case c : {Case{"丙子", "丁丑", "丙寅", "甲午", 1, 1}, Case{"丙子", "丁丑", "甲寅", "甲午", 0, 1},
                         Case{"丙子", "丁丑", "丙午", "甲午", 0, 0}, Case{"壬子", "癸丑", "壬子", "丙申", 1, 1},
                         Case{"丙子", "乙丑", "甲子", "壬申", 0, 0}}) {
        ContextFixture chart = Chart(c.y, c.m, c.d, c.h);
        const Trace trace = RunFamily(chart);
        EXPECT_EQ(Times(trace, "267"), c.r267) << c.y << c.m << c.d << c.h;
        EXPECT_EQ(Times(trace, "340"), c.r340) << c.y << c.m << c.d << c.h;
    }
}

TEST(FamilySectionLateRules, DingYouOnTheDayOrTheHour) {
    struct Case {
        const char *y, *d, *h;
        int times;
    };
    // 丁酉 on the day or on the hour fires rule 268 once; 丁酉 in the year only does not.
    for (const Case c :
         {Case{"甲子", "丁酉", "甲辰", 1}, Case{"甲子", "甲子", "丁酉", 1}, Case{"丁酉", "甲子", "甲辰", 0}}) {
        ContextFixture chart = Chart(c.y, "丙寅", c.d, c.h);
        EXPECT_EQ(Times(RunFamily(chart), "268"), c.times) << c.y << c.d << c.h;
    }
}

TEST(FamilySectionLateRules, LikenessIsAlwaysOneOfThreeSentences) {
    // v = (官杀 + 印) - (食伤 + 财); only beyond ±30 does one parent win.
    for (const auto& [v, choice] : std::map<int, int>{{31, 1}, {30, 3}, {0, 3}, {-30, 3}, {-31, 2}}) {
        ContextFixture chart = Plain();
        // Groups are 比劫 50, 食伤 40, 财 40, 官杀 80 + v and 印 0, so (官杀 + 印) - (食伤 + 财) is v: for v =
        // 31 that is 111 - 80 = 31, above 30, choice 1; for v = -31 it is 49 - 80, choice 2;
        // anything from -30 to 30 gives choice 3.
        chart.Results.GroupScores = {50, 40, 40, static_cast<int16_t>(80 + v), 0};
        const Trace trace = RunFamily(chart);
        EXPECT_EQ(Times(trace, "272"), 1) << v;
        EXPECT_TRUE(NeutralHas(chart, BankLine("272." + std::to_string(choice)))) << v;
    }
}

TEST(FamilySectionLateRules, PureChartsNeedOnlyOneOfPunishmentThreePunishmentOrClash) {
    const std::vector<std::pair<int, int>> relations{
        {BranchRelation::Punishment, 1}, {BranchRelation::ThreePunishment, 3}, {BranchRelation::Clash, 1}};
    for (const auto& [place, code] : relations) {
        for (bool yang : {true, false}) {
            // A yang chart fires rule 291 and a yin chart rule 292, each needing only one of the
            // three relations on the month branch.
            ContextFixture chart = yang ? Chart("甲子", "丙寅", "戊辰", "庚午") : Chart("乙丑", "丁卯", "己巳", "辛未");
            ClearRelations(chart);
            // All relations are cleared first, so the month branch's single relation is the only
            // one in the chart.
            chart.Results.Branches[M].Relations[static_cast<size_t>(place)] = static_cast<int16_t>(code);
            const Trace trace = RunFamily(chart);
            EXPECT_EQ(Times(trace, "291"), yang ? 1 : 0) << place;
            EXPECT_EQ(Times(trace, "292"), yang ? 0 : 1) << place;
        }
    }
    // With every relation cleared, the pure yang chart leaves rule 291 silent.
    ContextFixture untouched = Chart("甲子", "丙寅", "戊辰", "庚午");
    ClearRelations(untouched);
    EXPECT_EQ(Times(RunFamily(untouched), "291"), 0);
}

TEST(FamilySectionLateRules, RuleTwoEightyThreeReadsTheYearAndHourStemsBesideTheMonth) {
    // Rule 283 needs a 七杀 month stem together with 七杀 on the year or the hour stem; month alone,
    // or year and hour without the month, is not enough.
    CheckCases({
        {"七杀 month alone", [] { return Plain(); }, [](ContextFixture& c) { SetStem(c, M, kSeven); }, "283", 0},
        {"七杀 month and year", [] { return Plain(); },
         [](ContextFixture& c) {
             SetStem(c, M, kSeven);
             SetStem(c, Y, kSeven);
         },
         "283", 1},
        {"七杀 month and hour", [] { return Plain(); },
         [](ContextFixture& c) {
             SetStem(c, M, kSeven);
             SetStem(c, H, kSeven);
         },
         "283", 1},
        {"七杀 year and hour, not the month", [] { return Plain(); },
         [](ContextFixture& c) {
             SetStem(c, Y, kSeven);
             SetStem(c, H, kSeven);
         },
         "283", 0},
    });
}

TEST(FamilySectionLateRules, LoneBrotherPillarsOfTheDayStem) {
    struct Case {
        const char *y, *m, *d;
        const char* sentence;
    };
    // Each day stem has its own pair of pillars in the year or month; the sentence names them,
    // goes to the unfavourable lines through rule 311 and rule 356 also speaks.
    for (const Case c : {Case{"庚申", "丙寅", "甲子", "甲日生人，年或月柱见甲申、庚申无兄弟，有亦离散。"},
                         Case{"甲子", "丙午", "壬子", "壬日生人，年或月柱见癸未、丙午无兄弟，有亦离散。"},
                         Case{"癸未", "甲寅", "癸丑", "癸日生人，年或月柱见丙午、癸未无兄弟，有亦离散。"}}) {
        ContextFixture chart = Chart(c.y, c.m, c.d, "甲子");
        const Trace trace = RunFamily(chart);
        EXPECT_EQ(Times(trace, "311"), 1) << c.d;
        EXPECT_EQ(Times(trace, "356"), 1) << c.d;
        EXPECT_TRUE(BadHas(chart, c.sentence)) << c.d;
        // The neutral choice for rule 311 is the day stem's number, with 0 read as choice 10.
        const int stem = chart.Results.StemOf[D];
        EXPECT_TRUE(NeutralHas(chart, BankLine("311." + std::to_string(stem == 0 ? 10 : stem)))) << c.d;
    }
    // The day stem's pillars on the day or the hour only: neither rule.
    ContextFixture elsewhere = Chart("甲子", "丙寅", "甲申", "庚申");
    const Trace trace = RunFamily(elsewhere);
    EXPECT_EQ(Times(trace, "311"), 0);
    EXPECT_EQ(Times(trace, "356"), 0);
}

TEST(FamilySectionLateRules, RankByTheHourBranchIsAlwaysOneSentence) {
    // The hour branch picks one of three rank sentences: 寅 and 亥 give choice 1, 午 and 酉 choice 2,
    // 戌 and 丑 choice 3, and rule 324 always speaks once.
    for (const auto& [hour, choice] :
         std::map<std::string, int>{{"甲戌", 3}, {"丙寅", 1}, {"庚午", 2}, {"乙亥", 1}, {"癸酉", 2}, {"丁丑", 3}}) {
        ContextFixture chart = Chart("甲子", "丙寅", "甲午", hour.c_str());
        const Trace trace = RunFamily(chart);
        EXPECT_EQ(Times(trace, "324"), 1) << hour;
        EXPECT_TRUE(NeutralHas(chart, BankLine("324." + std::to_string(choice)))) << hour;
    }
}

TEST(FamilySectionLateRules, EdgesOnStatedFacts) {
    const auto plain = [] { return Plain(); };
    const auto woman = [] { return Plain(false); };
    const Change hurtingMonthStem = [](ContextFixture& c) {
        // A 伤官 month stem with the day stem's season set to 1 fires rule 316; rule 317 stays
        // silent.
        SetStem(c, M, kHurting);
        c.Results.Stems[D].Season = 1;
    };
    const Change killingMonth = [](ContextFixture& c) {
        // No 伤官 month stem, season 4 and a 官杀 score of 200 fire rule 317 instead of 316.
        SetStem(c, M, kPeer);
        c.Results.Stems[D].Season = 4;
        c.Results.GroupScores[gPower] = 200;
    };
    // Rules 360 and 373 read the strength class; 319 reads the level.
    const auto hiddenPeersClashed = [](int level, int strengthClass) {
        return [=](ContextFixture& c) {
            // 七杀 stems in year, month and hour, branches 辰 寅 午 戌, and the year branch clashed
            // while holding 官杀, 比劫 and 印 as hidden groups.
            for (int p : {Y, M, H}) SetStem(c, p, kSeven);
            c.Results.StrengthLevel = static_cast<uint8_t>(level);
            c.Results.StrengthClass = static_cast<uint8_t>(strengthClass);
            SetBranches(c, {bChen, bYin, bWu, bXu});
            // A clash entry of 5 on the year branch, paired with its hidden 比劫, is the clash rule
            // 360 needs.
            c.Results.Branches[Y].Relations[BranchRelation::Clash] = 5;
            c.Results.Branches[Y].HiddenGroups = {gPower, gPeers, gSeals};
        };
    };
    const auto bladeAtTheHour = [](int level, int strengthClass) {
        // A 羊刃 at the hour; rule 373 fires only for a woman whose strength class is 6, whatever
        // the level.
        return [=](ContextFixture& c) {
            c.Results.StrengthLevel = static_cast<uint8_t>(level);
            c.Results.StrengthClass = static_cast<uint8_t>(strengthClass);
            SetStar(c, H, SpiritStar::YangRen);
        };
    };
    CheckCases({
        {"伤官 month stem, day in season", plain, hurtingMonthStem, "316", 1},
        {"伤官 month stem, day in season", plain, hurtingMonthStem, "317", 0},
        {"strong officers, no 伤官 month", plain, killingMonth, "317", 1},
        {"strong officers, no 伤官 month", plain, killingMonth, "316", 0},
        {"从旺 with clashed hidden peers", plain, hiddenPeersClashed(6, 0), "360", 1},
        {"平和 with clashed hidden peers", plain, hiddenPeersClashed(2, 3), "360", 0},
        {"level 6, class 0: rule 319 reads the level", plain, hiddenPeersClashed(6, 0), "319", 0},
        {"woman 从弱 with a blade at the hour", woman, bladeAtTheHour(0, 6), "373", 1},
        {"woman 平和 with a blade at the hour", woman, bladeAtTheHour(6, 3), "373", 0},
        {"man 从弱 with a blade at the hour", plain, bladeAtTheHour(0, 6), "373", 0},
    });
}

TEST(FamilySectionLateRules, ClosingRulesGoBySexAndTheSecondOnlyWithoutTheFirst) {
    const auto setUp = [](int outputs, int seals) {
        return [=](ContextFixture& c) {
            // The output and seal counts vary while everything else is fixed; a 财 score of 90 goes
            // with the hour stem.
            c.Results.GroupCounts[gOutput] = static_cast<uint8_t>(outputs);
            c.Results.GroupCounts[gSeals] = static_cast<uint8_t>(seals);
            SetStem(c, H, kEating);
            c.Results.Stems[H].Group = gWealth;  // 财 group and 食神 at once
            c.Results.GroupScores[gWealth] = 90;
        };
    };
    struct Case {
        bool male;
        int outputs, seals;
        Trace fired;
    };
    // A man fires 381 with three outputs and three seals and 382 with no outputs; a woman fires
    // 383 with both and 384 with no seals; each case yields exactly one closing rule.
    for (const Case& c : {Case{true, 3, 3, {"381"}}, Case{true, 0, 3, {"382"}}, Case{false, 3, 3, {"383"}},
                          Case{false, 3, 0, {"384"}}}) {
        ContextFixture chart = Plain(c.male);
        setUp(c.outputs, c.seals)(chart);
        const Trace trace = RunFamily(chart);
        Trace closing;
        // Only the closing rules 381 to 384 are kept, in trace order, so an extra closing rule
        // firing would fail the comparison.
        for (const std::string& n : trace)
            if (n == "381" || n == "382" || n == "383" || n == "384") closing.push_back(n);
        EXPECT_EQ(closing, c.fired) << c.male << c.outputs << c.seals;
    }
}

TEST(FamilySectionLateRules, ReusedSentencesAreTheEarlierRulesTexts) {
    // 比劫 on the year stem combining with the month stem; 伏吟 year branch on 伤官.
    ContextFixture chart = Chart("甲子", "己巳", "甲午", "丙子");
    // 比劫 year stem combining with the month stem, and a 伤官 year branch.
    SetStem(chart, Y, kPeer);
    chart.Results.Stems[Y].Combination = 1;
    chart.Results.Stems[M].Combination = 1;
    chart.Results.Branches[Y].TenGod = kHurting;
    const Trace trace = RunFamily(chart);
    // Rules 269 and 342 speak once each, as do 270 and 344.
    for (const char* rule : {"269", "342", "270", "344"}) EXPECT_EQ(Times(trace, rule), 1) << rule;
    // Rule 269's text shows up once as unfavourable and once as neutral.
    EXPECT_TRUE(BadHas(chart, BankLine("269")));
    EXPECT_TRUE(NeutralHas(chart, BankLine("269")));
    // Rule 270's text stands in exactly two neutral lines, one for rule 270 and one for rule 344.
    EXPECT_EQ(std::count_if(chart.Explain.NeutralLines().begin(), chart.Explain.NeutralLines().end(),
                            [](const std::string& line) { return line.find(BankLine("270")) != std::string::npos; }),
              2);
}

}  // namespace

}  // namespace qorvel
