// The character section's rules on charts whose facts each case states,
// checked through the trace of rule numbers; and the completeness of its texts.
#include "judgement/character_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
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

// Element indices as this test uses them in ElementCounts, NayinElements and ElementSentence. For
// example, ElementSentence(kWater, 6) is expected to open with "日元属水".
enum : int { kWater = 0, kWood = 1, kFire = 2, kEarth = 3, kMetal = 4 };
// Branch indices as written into BranchOf, counting from 亥 as 0. So 子 is 1 and 卯 is 4; the 己卯 day
// case writes bMao, which is 4.
enum : int { bHai, bZi, bChou, bYin, bMao, bChen, bSi, bWu, bWei, bShen, bYou, bXu };

// Counts every occurrence of one rule number in the trace. A rule that fires for several pillars
// counts once for each; the rule 127 case expects 2.
int Times(const Trace& trace, const std::string& number) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), number));
}

// Runs the section on the chart's context with a fresh trace. Each case reads back the rule
// numbers, and the sentence lists the fixture's Explain holds afterwards.
Trace RunCharacter(ContextFixture& chart) {
    Trace trace;
    SectionOutput out = chart.Output();
    judgement::WriteCharacterSection(chart.Context(), out, &trace);
    return trace;
}

// Raises one spirit-star flag on pillar p. Chart clears every flag first, so only the stars a case
// sets are present.
void SetStar(ContextFixture& c, int p, int star) {
    c.Results.StarFlags[static_cast<size_t>(p)][static_cast<size_t>(star)] = 1;
}
// Sets the stem's ten god, its group (tenGod / 2) and its favour class. Ten gods therefore pair
// into five groups: ten god 9 falls in group 4, and 6 and 7 both fall in group 3.
void SetStem(ContextFixture& c, int p, int tenGod, int favourClass = 2) {
    auto& stem = c.Results.Stems[static_cast<size_t>(p)];
    stem.TenGod = static_cast<int16_t>(tenGod);
    stem.Group = static_cast<int16_t>(tenGod / 2);
    stem.FavourClass = static_cast<uint8_t>(favourClass);
}
// The branch counterpart of SetStem, with the same group rule and the same default favour class of
// 2.
void SetBranchTG(ContextFixture& c, int p, int tenGod, int favourClass = 2) {
    auto& branch = c.Results.Branches[static_cast<size_t>(p)];
    branch.TenGod = static_cast<int16_t>(tenGod);
    branch.Group = static_cast<int16_t>(tenGod / 2);
    branch.FavourClass = static_cast<uint8_t>(favourClass);
}
// RoleGroups holds the group numbers of the useful, favourable, unfavourable and enemy roles in
// that order, plus a trailing 0. A stem whose group matches one of these entries takes that role.
void SetRoles(ContextFixture& c, int useful, int favourable, int unfavourable, int enemy) {
    c.Results.RoleGroups = {static_cast<uint8_t>(useful), static_cast<uint8_t>(favourable),
                            static_cast<uint8_t>(unfavourable), static_cast<uint8_t>(enemy), 0};
}

// A chart with no spirit star, no relation and no counted ten god, so that
// each case states the facts its rules read.
ContextFixture Chart(const char* y, const char* m, const char* d, const char* h, bool male = true) {
    ContextFixture c(P(y), P(m), P(d), P(h), male);
    // Clear all spirit-star flags, so a case that wants a star must set it.
    for (auto& pillar : c.Results.StarFlags) pillar.fill(0);
    // Relations hold -1 where there is none; the rule 133 case adds a clash by setting that entry
    // to 1.
    for (auto& branch : c.Results.Branches) branch.Relations.fill(-1);
    c.Results.RelationCounts.fill(0);
    c.Results.TenGodCounts.fill(0);
    c.Results.StemTenGodCounts.fill(0);
    c.Results.GroupCounts.fill(0);
    c.Results.StemGroupCounts.fill(0);
    c.Results.ElementCounts.fill(0);
    // Level and class 3 are the middle grade. In the rule 195 cases, class 3 (平和) does not fire,
    // while 4 and 6 do.
    c.Results.StrengthLevel = 3;
    c.Results.StrengthClass = 3;
    // -1 ends the month-pattern list. The 96b cases show that a pattern after the first -1 is not
    // read.
    c.Results.MonthPatternList = {-1, -1, -1, -1};
    c.Facts.Wonders = ThreeWonders::None;
    return c;
}
// 甲子 丙寅 甲午 戊辰: a plain chart the cases change.
ContextFixture Plain(bool male = true) { return Chart("甲子", "丙寅", "甲午", "戊辰", male); }

// One expected count of one rule number after `change` is applied to a fresh Plain chart. `what`
// only labels a failure.
struct Case {
    const char* what;
    const char* rule;
    int times;  // sentences of that rule expected
    Change change;
    bool male = true;
};

// Each case starts from its own Plain chart, so no case's changes reach the next.
void ExpectCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        ContextFixture chart = Plain(c.male);
        c.change(chart);
        const Trace trace = RunCharacter(chart);
        EXPECT_EQ(Times(trace, c.rule), c.times) << c.what << " (rule " << c.rule << ")";
    }
}

// Month and hour stems get ten gods whose groups are checked against the useful and unfavourable
// roles. Two stems with the same useful ten god give only "5"; "6" needs a second, different
// useful ten god, such as 9 and 8, both in group 4.
TEST(CharacterSection, MarkedTenGodTextsOfRulesFiveAndSix) {
    struct Marked {
        const char* what;
        int month, hour, useful, unfavourable;
        Trace want;
    };
    for (const Marked& c : {
             Marked{"same useful ten god in month and hour stems", 9, 9, 4, 2, {"5"}},
             Marked{"two useful ten gods", 9, 8, 4, 2, {"5", "6"}},
             Marked{"unfavourable month, useful hour", 4, 9, 4, 2, {"5b", "6"}},
             Marked{"same unfavourable ten god twice", 4, 4, 4, 2, {"5b"}},
             Marked{"neither role", 0, 0, 4, 2, {}},
         }) {
        ContextFixture chart = Plain();
        // Favourable is group 1 and enemy group 3 throughout, so only `useful` and `unfavourable`
        // vary between cases.
        SetRoles(chart, c.useful, 1, c.unfavourable, 3);
        SetStem(chart, M, c.month);
        SetStem(chart, H, c.hour);
        // Keep just the marked rule numbers in trace order, so the comparison also checks that "5"
        // or "5b" comes before "6".
        Trace marked;
        for (const std::string& n : RunCharacter(chart))
            if (n == "5" || n == "5b" || n == "6") marked.push_back(n);
        EXPECT_EQ(marked, c.want) << c.what;
    }
}

// Rule 12 must appear once as one sentence, with no 12b or 12c. The sentence is "日元属" plus the
// element, the grade word and a piece from the bank.
TEST(CharacterSection, RuleTwelveComposesOneSentenceByGradeAndElement) {
    ContextFixture chart = Chart("甲子", "丙寅", "丙午", "戊辰");  // a 火 day master
    chart.Results.StrengthLevel = 3;
    const Trace trace = RunCharacter(chart);
    EXPECT_EQ(Times(trace, "12"), 1);
    EXPECT_EQ(Times(trace, "12b") + Times(trace, "12c"), 0);
    // Level 3 reads as "旺相" and picks the "[12火旺相]" piece. The next checks show level 6 reading
    // "太过" and level 0 reading "不及".
    const std::string want =
        "日元属火，旺相，" + TextResource::Named(judgement::kCharacterPiecesBank).Section("[12火旺相]")->front();
    EXPECT_EQ(judgement::ElementSentence(kFire, 3), want);
    // The composed sentence must land once among the good lines, not only in the trace.
    const auto& good = chart.Explain.GoodLines();
    EXPECT_EQ(std::count_if(good.begin(), good.end(),
                            [&](const std::string& line) { return line.find(want) != std::string::npos; }),
              1);
    EXPECT_EQ(judgement::ElementSentence(kWater, 6), "日元属水，太过，则是非好动，飘荡贪淫。");
    EXPECT_EQ(judgement::ElementSentence(kMetal, 0).rfind("日元属金，不及，", 0), 0u);
}

TEST(CharacterSection, OpeningBodyAndBirthSignRules) {
    // Writes all four branches by pillar index, replacing the Plain chart's own.
    const auto branches = [](std::array<int, 4> b) {
        return [b](ContextFixture& c) {
            for (size_t i = 0; i < 4; ++i) c.Results.BranchOf[i] = static_cast<uint8_t>(b[i]);
        };
    };
    // Sets one element's count. Three is the least that fires rules 16 to 19; the two-water case
    // gives none.
    const auto elements = [](int e, int n) { return [e, n](ContextFixture& c) { c.Results.ElementCounts[e] = n; }; };
    ExpectCases({
        {"three 丑", "13", 1, branches({bChou, bChou, bZi, bChou})},
        {"two 寅 and a 丑", "13", 1, branches({bYin, bChou, bZi, bYin})},
        {"two 戌 only", "13", 0, branches({bXu, bZi, bXu, bWu})},
        {"three 卯", "14", 1, branches({bMao, bMao, bMao, bWu})},
        {"two 卯 two 辰", "14", 0, branches({bMao, bChen, bMao, bChen})},
        {"巳 午 午", "15", 1, branches({bSi, bWu, bZi, bWu})},
        {"three water", "16", 1, elements(kWater, 3)},
        {"two water", "16", 0, elements(kWater, 2)},
        {"three wood", "17", 1, elements(kWood, 3)},
        {"three fire", "18", 1, elements(kFire, 3)},
        {"three metal", "19", 1, elements(kMetal, 3)},
        {"偏财 七杀 偏印 stems", "20", 1,
         [](ContextFixture& c) {
             // Ten gods 4, 6 and 8 (偏财, 七杀, 偏印) on year, month and hour stems fire rule 20.
             SetStem(c, Y, 4);
             SetStem(c, M, 6);
             SetStem(c, H, 8);
         }},
        {"a 伤官 stem spoils rule 20", "20", 0,
         [](ContextFixture& c) {
             SetStem(c, Y, 4);
             // Replacing the month's 七杀 with 伤官 (3) is enough to stop rule 20.
             SetStem(c, M, 3);
             SetStem(c, H, 8);
         }},
        {"the chart meets the three wonders", "10", 1,
         [](ContextFixture& c) { c.Facts.Wonders = ThreeWonders::Earth; }},
        {"a 三奇 star flag alone is no wonder", "10", 0, [](ContextFixture& c) { SetStar(c, Y, SpiritStar::SanQi); }},
        {"female 伤官 strong", "7", 1,
         [](ContextFixture& c) {
             // 伤官 in month and hour with strength level 4 fires rule 7 for a woman. The male case
             // below, with 伤官 only in the month, does not fire it.
             SetStem(c, M, 3);
             SetStem(c, H, 3);
             c.Results.StrengthLevel = 4;
         },
         false},
        {"male 伤官 strong", "7", 0,
         [](ContextFixture& c) {
             SetStem(c, M, 3);
             c.Results.StrengthLevel = 4;
         }},
    });
}

// Zero yin and zero yang totals are still read as balance. Rule 4 fires once, and its "[4和]" piece
// appears among the neutral lines.
TEST(CharacterSection, YinAndYangBothZeroCountAsBalanced) {
    ContextFixture chart = Plain();
    chart.Results.YinTotal = 0;
    chart.Results.YangTotal = 0;
    EXPECT_EQ(Times(RunCharacter(chart), "4"), 1);
    const auto balanced = TextResource::Named(judgement::kCharacterPiecesBank).Section("[4和]");
    ASSERT_TRUE(balanced);
    const auto& neutral = chart.Explain.NeutralLines();
    EXPECT_TRUE(std::any_of(neutral.begin(), neutral.end(),
                            [&](const std::string& l) { return l.find(balanced->front()) != std::string::npos; }));
}

TEST(CharacterSection, FirstSeriesEdgeCases) {
    ExpectCases({
        {"伤官 year over wealth month", "42", 1,
         [](ContextFixture& c) {
             // A 伤官 year stem over a wealth (5) month stem fires rule 42. The reverse, wealth
             // month under a 伤官 hour, does not.
             SetStem(c, Y, 3);
             SetStem(c, M, 5);
         }},
        {"wealth month under a 伤官 hour: the other direction", "42", 0,
         [](ContextFixture& c) {
             SetStem(c, M, 4);
             SetStem(c, H, 3);
         }},
        {"many officers, unfavourable", "63", 1,
         [](ContextFixture& c) {
             // Three 正官 (ten god 7) with roles putting group 3 in the unfavourable place fire rule
             // 63. The next two cases show that useful officers, or a count of only two, give
             // nothing.
             c.Results.TenGodCounts[7] = 3;
             SetRoles(c, 4, 0, 3, 2);
         }},
        {"many officers, useful", "63", 0,
         [](ContextFixture& c) {
             c.Results.TenGodCounts[7] = 3;
             SetRoles(c, 3, 4, 2, 1);
         }},
        {"unfavourable officers, only two", "63", 0,
         [](ContextFixture& c) {
             c.Results.TenGodCounts[6] = 2;
             SetRoles(c, 4, 0, 3, 2);
         }},
        {"all four pillars in the 甲子 xun", "60", 1,
         [](ContextFixture& c) {
             // Pillar numbers run from 甲子 as 1, so 己卯 is 16 and 癸亥 is 0. Numbers 1, 3, 5 and 10
             // all lie in the 甲子 decade.
             c.Results.Pillars = {1, 3, 5, 10};
         }},
        {"癸亥 in the 甲寅 xun", "60", 1,
         [](ContextFixture& c) {
             // 51 through 59 plus 0 (癸亥) share the 甲寅 decade, so 0 is read as the sixtieth pillar
             // rather than as the first.
             c.Results.Pillars = {51, 55, 0, 59};
         }},
        {"癸亥 against the 甲子 xun", "60", 0,
         [](ContextFixture& c) {
             // Here 0 (癸亥) sits beside 1, 3 and 5 of the 甲子 decade, so the four pillars do not
             // share one decade.
             c.Results.Pillars = {1, 3, 5, 0};
         }},
        {"偏财格 after another pattern", "96b", 1,
         [](ContextFixture& c) {
             // Pattern 4 stands for 偏财格 in these cases. It fires 96b when it follows another
             // pattern before the -1 end mark.
             c.Results.MonthPatternList = {1, 4, -1, -1};
         }},
        {"偏财格 after the end mark", "96b", 0,
         [](ContextFixture& c) {
             c.Results.MonthPatternList = {1, -1, 4, -1};
         }},
        {"寅 申 巳 亥", "97", 1,
         [](ContextFixture& c) {
             // All four of 寅, 申, 巳 and 亥 are needed. With a second 巳 in place of 亥, the next case
             // gives nothing.
             c.Results.BranchOf = {bYin, bShen, bSi, bHai};
         }},
        {"寅 申 巳 巳", "97", 0,
         [](ContextFixture& c) {
             c.Results.BranchOf = {bYin, bShen, bSi, bSi};
         }},
    });
}

TEST(CharacterSection, SecondSeriesEdgeCases) {
    // ElementRanking lists elements from weakest to strongest: in {1, 3, 4, 0, 2}, fire (2) is
    // last and strongest, and water (0) is second. Rule 110 fires for these two at the top in
    // either order, only at level 2 or below.
    const auto ranking = [](std::array<uint8_t, 5> r, int level) {
        return [r, level](ContextFixture& c) {
            c.Results.ElementRanking = r;
            c.Results.StrengthLevel = static_cast<uint8_t>(level);
        };
    };
    // 七杀 in the month and 伤官 in the hour, with a 羊刃 star on the given pillar. Rule 113 fires only
    // when the blade sits on one of those two pillars.
    const auto hurtingSeven = [](int blade) {
        return [blade](ContextFixture& c) {
            SetStem(c, M, 6);
            SetStem(c, H, 3);
            SetStar(c, blade, SpiritStar::YangRen);
        };
    };
    // Makes the day 己卯, with 6 as its stem code and 卯 as its branch. Rule 142 fires with branch
    // favour class 1 and not with class 0.
    const auto jiMao = [](int cls) {
        return [cls](ContextFixture& c) {
            c.Results.Pillars[D] = 16;  // 己卯
            c.Results.StemOf[D] = 6;
            c.Results.BranchOf[D] = bMao;
            c.Results.Branches[D].FavourClass = static_cast<uint8_t>(cls);
        };
    };
    ExpectCases({
        {"weak, 火 strongest and 水 second", "110", 1, ranking({1, 3, 4, 0, 2}, 2)},
        {"weak, 水 strongest and 火 second", "110", 1, ranking({1, 3, 4, 2, 0}, 1)},
        {"strong, 水 and 火 strongest", "110", 0, ranking({1, 3, 4, 2, 0}, 3)},
        {"weak, 水 strongest and 金 second", "110", 0, ranking({1, 3, 2, 4, 0}, 2)},
        {"blade on the 七杀 pillar", "113", 1, hurtingSeven(M)},
        {"blade on the 伤官 pillar", "113", 1, hurtingSeven(H)},
        {"blade off the pair", "113", 0, hurtingSeven(Y)},
        {"favourable 己卯 day", "142", 0, jiMao(0)},
        {"unfavourable 己卯 day", "142", 1, jiMao(1)},
    });
    // Rule 127 once for every matching pillar.
    ContextFixture woman = Plain(false);
    // Peer ten gods 0 and 1 (group 0) on year and hour. Each stem has favour class 1 and each
    // branch keeps the default 2, so the count of 2 checks one sentence per matching pillar.
    SetStem(woman, Y, 0, 1);
    SetBranchTG(woman, Y, 1);
    SetStem(woman, H, 1, 1);
    SetBranchTG(woman, H, 0);
    EXPECT_EQ(Times(RunCharacter(woman), "127"), 2);
}

TEST(CharacterSection, RuleOneThirtyThreeBySexAndOneThirtyThreeBAfterIt) {
    for (bool male : {true, false}) {
        // 魁罡 on the day and a clash on the day branch. 133b must come after 133 in the trace, and
        // the sex picks the "[133男]" or "[133女]" piece.
        ContextFixture chart = Plain(male);
        SetStar(chart, D, SpiritStar::KuiGang);
        chart.Results.Branches[D].Relations[BranchRelation::Clash] = 1;
        const Trace trace = RunCharacter(chart);
        const auto at = std::find(trace.begin(), trace.end(), "133");
        ASSERT_NE(at, trace.end());
        EXPECT_NE(std::find(at, trace.end(), "133b"), trace.end());
        const std::string key = male ? "[133男]" : "[133女]";
        const std::string want = TextResource::Named(judgement::kCharacterPiecesBank).Section(key)->front();
        const auto& neutral = chart.Explain.NeutralLines();
        EXPECT_TRUE(std::any_of(neutral.begin(), neutral.end(), [&](const std::string& l) {
            return l.find(want) != std::string::npos;
        })) << key;
    }
}

TEST(CharacterSection, RulesOneFiftyFiveAndOneNinetyWriteTheSentenceInBothForms) {
    // A 戌 year branch carrying 华盖 fires rules 155 and 190 once each.
    ContextFixture chart = Plain();
    chart.Results.BranchOf[Y] = bXu;
    SetStar(chart, Y, SpiritStar::HuaGai);
    const Trace trace = RunCharacter(chart);
    EXPECT_EQ(Times(trace, "155"), 1);
    EXPECT_EQ(Times(trace, "190"), 1);
    // The expected second form is the bank's rule 155 sentence with "，" inserted before its first
    // "必懂". Each form must appear in exactly one neutral line.
    std::string first = TextResource::Named(judgement::kCharacterBank).Section("[155]")->front();
    const size_t at = first.find("必懂");
    ASSERT_NE(at, std::string::npos);
    const std::string second = std::string(first).insert(at, "，");
    int firstSeen = 0, secondSeen = 0;
    for (const std::string& line : chart.Explain.NeutralLines()) {
        firstSeen += line.find(first) != std::string::npos ? 1 : 0;
        secondSeen += line.find(second) != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(firstSeen, 1);
    EXPECT_EQ(secondSeen, 1);
}

TEST(CharacterSection, LastSeriesEdgeCases) {
    // TenGodCounts[7] is the 正官 count and RelationCounts[1] the clash count. Rule 177 wants
    // exactly one 正官 and no clash.
    const auto officer = [](int officers, int clashes) {
        return [officers, clashes](ContextFixture& c) {
            c.Results.TenGodCounts[7] = static_cast<uint8_t>(officers);
            c.Results.RelationCounts[1] = static_cast<uint8_t>(clashes);
        };
    };
    // Sets the four pillars' nayin elements and the day's stem code. Rule 185 needs as many earth
    // as fire nayin, and a day coded 7 (庚); the case coded 1 fails.
    const auto nayin = [](std::array<uint8_t, 4> n, int dayStem) {
        return [n, dayStem](ContextFixture& c) {
            c.Results.NayinElements = n;
            c.Results.StemOf[D] = static_cast<uint8_t>(dayStem);
        };
    };
    // GroupRanking runs weakest to strongest. Its last three entries, in any order, choose 192,
    // 192b or 192c: {0, 1, 2, 3, 4} ends 2, 3, 4 (财星, 官杀, 印枭).
    const auto groups = [](std::array<uint8_t, 5> r) { return [r](ContextFixture& c) { c.Results.GroupRanking = r; }; };
    // Sets group 3's score to 120 and varies only the strength class. Classes 4 and 6 fire rule
    // 195; class 3 does not.
    const auto degree = [](int cls) {
        return [cls](ContextFixture& c) {
            c.Results.GroupScores[3] = 120;
            c.Results.StrengthClass = static_cast<uint8_t>(cls);
        };
    };
    // Year 子 and the rest 午, then the first n of month, day and hour become 戌. Rule 206 needs n of
    // 2; 1 gives nothing.
    const auto xuBranches = [](int n) {
        return [n](ContextFixture& c) {
            c.Results.BranchOf = {bZi, bWu, bWu, bWu};
            for (int i = 1; i <= n; ++i) c.Results.BranchOf[static_cast<size_t>(i)] = bXu;
        };
    };
    ExpectCases({
        {"one 正官, no clash", "177", 1, officer(1, 0)},
        {"two 正官", "177", 0, officer(2, 0)},
        {"one 正官 and a clash", "177", 0, officer(1, 1)},
        {"equal 土 and 火 nayin, 庚 day", "185", 1, nayin({kEarth, kFire, kWater, kWood}, 7)},
        {"more 火 than 土 nayin", "185", 0, nayin({kEarth, kFire, kFire, kWood}, 7)},
        {"equal nayin, no 庚", "185", 0, nayin({kEarth, kFire, kWater, kWood}, 1)},
        {"官杀 印枭 财星 strongest", "192", 1, groups({0, 1, 2, 3, 4})},
        {"食伤 财星 官杀 strongest", "192b", 1, groups({0, 4, 1, 2, 3})},
        {"比劫 食伤 印枭 strongest", "192c", 1, groups({2, 3, 0, 1, 4})},
        {"从弱 counts above 平和", "195", 1, degree(6)},
        {"偏旺", "195", 1, degree(4)},
        {"平和", "195", 0, degree(3)},
        {"子 year, two 戌", "206", 1, xuBranches(2)},
        {"子 year, one 戌", "206", 0, xuBranches(1)},
    });
}

TEST(CharacterSection, DayAndHourVoidReadsTheDayBranchByTheYearDecade) {
    // Year 甲子 (void 戌 亥); day 甲戌 has 戌 among them.
    const auto chart = [](bool hourVoid, const char* day) {
        ContextFixture c = Chart("甲子", "丙寅", day, "戊辰");
        if (hourVoid) SetStar(c, H, SpiritStar::KongWang);
        return c;
    };
    struct VoidCase {
        bool hourVoid;
        const char* day;
        int times;
    };
    for (const VoidCase v : {VoidCase{true, "甲戌", 1}, VoidCase{true, "甲午", 0}, VoidCase{false, "甲戌", 0}}) {
        ContextFixture c = chart(v.hourVoid, v.day);
        EXPECT_EQ(Times(RunCharacter(c), "198"), v.times) << v.day << " " << v.hourVoid;
    }
}

TEST(CharacterSection, NeutralSwitchOffHidesTheNeutralRulesOnly) {
    // Rule 5 fires as a good sentence: month ten god 9 is in group 4, the useful role here.
    ContextFixture chart = Plain();
    SetRoles(chart, 4, 0, 2, 3);
    SetStem(chart, M, 9);  // rule 5, favourable
    chart.Settings.bExplainNeutral = 0;
    // Explain is handed the changed settings. The filtering checked below happens there, while the
    // trace still lists rules 1, 2, 3, 4 and 11.
    chart.Explain.SetSettings(chart.Settings);
    const Trace trace = RunCharacter(chart);
    for (const char* n : {"1", "2", "3", "4", "11"}) EXPECT_EQ(Times(trace, n), 1) << n;
    EXPECT_TRUE(chart.Explain.NeutralLines().empty());
    EXPECT_FALSE(chart.Explain.GoodLines().empty());
    // The joined text lacks the neutral day-master text but keeps the good useful-seal text.
    const std::string text = chart.Explain.GetText();
    EXPECT_EQ(text.find(LoadStr(text_id::CharacterDayMasterJia)), std::string::npos);
    EXPECT_NE(text.find(LoadStr(text_id::CharacterUsefulSeal)), std::string::npos);
}

TEST(CharacterSectionTexts, EveryRuleAndPieceHasItsText) {
    const TextResource& bank = TextResource::Named(judgement::kCharacterBank);
    // CheckRuleBank returns one message per fault, so an empty list means the rules and the bank
    // agree.
    EXPECT_EQ(judgement::CheckRuleBank(judgement::CharacterRules(), bank, judgement::kCharacterBank),
              std::vector<std::string>{});
    // Numbers 1, 2, 3, 5 and 6 are added by hand. stoi reads "96b" as 96, so a suffixed rule also
    // counts toward its base number.
    std::set<int> numbers{1, 2, 3, 5, 6};
    for (const judgement::Rule& rule : judgement::CharacterRules()) numbers.insert(std::stoi(std::string(rule.number)));
    for (int n = 1; n <= 206; ++n) EXPECT_TRUE(numbers.count(n)) << "rule " << n;

    const TextResource& pieces = TextResource::Named(judgement::kCharacterPiecesBank);
    const std::vector<std::string> keys = judgement::CharacterPieceKeys();
    // Exactly 38 piece keys. Each must have a section whose first line is not empty.
    EXPECT_EQ(keys.size(), 38u);
    std::vector<std::string> bracketed;
    for (const std::string& key : keys) {
        bracketed.push_back("[" + key + "]");
        const auto lines = pieces.Section("[" + key + "]");
        ASSERT_TRUE(lines && !lines->empty() && !lines->front().empty()) << key;
    }
    // The bank's keys must equal the bracketed list exactly, in the same order, with no extra
    // sections.
    EXPECT_EQ(judgement::BankKeys(pieces), bracketed);

    // Each id starts a block of ten consecutive strings, one per stem or ten god, and none may be
    // empty.
    for (int id : {text_id::CharacterDayMasterJia, text_id::CharacterUsefulPeer, text_id::CharacterHarmfulPeer})
        for (int i = 0; i < 10; ++i) EXPECT_FALSE(LoadStr(id + i).empty()) << id + i;
    for (int i = 0; i < 12; ++i) EXPECT_FALSE(LoadStr(text_id::CharacterPhaseGrowth + i).empty()) << i;
    // Each ten-god text opens with its name followed by "心性。优点：".
    for (int g = 0; g < 10; ++g)
        EXPECT_EQ(LoadStr(text_id::CharacterTenGodPeer + g).rfind(std::string(kTenGodNames[g]) + "心性。优点：", 0), 0u)
            << g;
}

TEST(CharacterSectionTexts, VersesAreEightLinesOfSevenCharacters) {
    for (int stem = 0; stem < 10; ++stem) {
        const std::string verse = judgement::DayStemVerse(stem);
        std::vector<std::string> lines;
        // Split on "\r\n". A trailing break would add an empty ninth line and fail the count.
        for (size_t from = 0;;) {
            const size_t at = verse.find("\r\n", from);
            lines.push_back(verse.substr(from, at == std::string::npos ? std::string::npos : at - from));
            if (at == std::string::npos) break;
            from = at + 2;
        }
        ASSERT_EQ(lines.size(), 8u) << stem;
        // Seven three-byte UTF-8 characters per line make 21 bytes.
        for (const std::string& line : lines) EXPECT_EQ(line.size(), 7u * 3u) << stem << " " << line;
    }
}

TEST(CharacterSectionTexts, QuotedSentencesStandVerbatim) {
    const TextResource& bank = TextResource::Named(judgement::kCharacterBank);
    const std::vector<std::pair<const char*, const char*>> quoted{
        {"9", "戊土有印，体格魁梧。"},
        {"13", "寅丑或戌亥多者，主一脚大一脚小。"},
        {"14", "三四卯、辰字者，主使左手"},
        {"21", "母明父暗，多是偷生。"},
        {"30", "食神太多者（三个以上）皆嗜淫。"},
        {"34", "用神有力，女命漂亮，男命英俊。"},
        {"41", "枭杀格，人高马大，眉粗压眼。"},
        {"42", "伤官生财，男命英俊，女命漂亮。"},
        {"43", "食神生财，人缘佳。"},
        {"44", "正官佩印，五官端正。"},
        {"46", "乙庚合，与人投合。"},
        {"47", "甲逢己而生旺，定怀中正之心。"},
        {"48", "甲木生于春月，性温心慈。"},
        {"51", "金多威武刚烈。"},
        {"52", "木盛有恻隐之心。"},
        {"53", "水多聪明，有技巧。"},
        {"54", "四柱平和，不争妒。"},
        {"55", "火旺性急雄辩。"},
        {"56", "财旺身弱，良显中正之士。"},
        {"57", "财官印食，定显慈祥之德。"},
        {"58", "一官骑马，聪明风雅之人。"},
        {"59", "官旺马旺，待人接物慷慨。"},
        {"60", "年月日时在一旬，乐而忘忧。"},
        {"61", "日干坐贵，一世清高。"},
        {"67", "偏印坐墓，做事虎头蛇尾。"},
        {"76", "有食神无偏印者：一生无多大灾难。"},
        {"77", "四柱食神四位，日弱，贫命体弱。"},
        {"78", "月支食神：身体肥胖人和气。"},
        {"83", "干支皆偏财，幼年多为养子。"},
        {"87", "食神与文昌同宫，雄辩滔滔。"},
        {"88", "丁火伤官，性傲有谋。"},
        {"90", "马落空亡，操心落魄之人。"},
        {"91", "正印多主智，丰身自在，心慈。"},
        {"94", "生遇将星且为喜用，权谋之深。"},
        {"95", "平生敬神信佛，定是柱中逢戌亥。"},
        {"96", "柱中合多者，虽疏也亲。"},
        {"96b", "偏财清高，多慷慨(偏财格)。"},
        {"97", "寅申巳亥全，神清貌俊，好争斗。"},
        {"99", "女人日坐伤官为忌，好骂夫。"},
        {"100", "阴阳差错，外交冷落。"},
        {"101", "伤官见官，诡计多狡。"},
        {"105", "柱中多刑，为人不义。"},
        {"106", "财星太重，为人孤刻。"},
        {"107", "日居墓库，多忧少乐。"},
        {"108", "日坐七杀为忌，妻不贤。"},
        {"109", "财多身弱，为人怕妻，偏听内语。"},
        {"110", "日弱水火相战，多招是非。"},
        {"111", "正印带食神，语言吞吐。"},
        {"113", "男逢伤官七杀羊刃，骨肉亲友伤情。"},
        {"114", "水多木少身又弱，漂泊五湖四海。"},
        {"115", "天干透印为喜用，主人聪明。"},
        {"116", "柱中戊己土重重，内心玲珑无发达。"},
        {"117", "伤官无财有刃，行奸弄巧。"},
        {"118", "驿马无缰，东西南北之客。"},
        {"119", "驿马被冲，走遍红尘之客。"},
        {"120", "六害多逢，忘恩负义。"},
        {"121", "合多过于有情，志无远大。"},
        {"122", "子卯相刑，门户全无礼德。"},
        {"123", "劫财羊刃两头居，外面光滑内面虚。"},
        {"124", "柱无官星，喜自由，不服管。"},
        {"125", "柱见枭神为忌，为人不义。"},
        {"126", "壬水遇戊土，性躁如虎，偏争好斗。"},
        {"127", "女逢比劫为忌，姐妹难合，好争妒。"},
        {"131", "女命桃花带杀为忌，多淫私奔。"},
        {"132", "华盖逢空为忌，多刻薄。"},
        {"133b", "魁罡遇冲，肆无忌惮之人。"},
        {"134", "桃花带合，风流儒雅之人。"},
        {"135", "印星与天德同宫，素食善心。"},
        {"136", "二德无破，男多忠孝，女多贤良。"},
        {"138", "亡神带杀为忌，逢杀为寇。"},
        {"139", "印绶刑冲，心乱身忙。"},
        {"140", "财星被合日干衰，外春风内奸诈。"},
        {"141", "日主太弱，少乐多忧。"},
        {"142", "土临卯位，中年多灰心。"},
        {"143", "印旺身强，好饮酒。"},
        {"145", "食神好胜不凡，带杀做事精细。"},
        {"147", "食神为喜用，逢枭神，不贫则夭。"},
        {"149", "岁月官杀混杂，小人之辈。"},
        {"150", "一位魁罡居日上，多冲定是小人身。"},
        {"151", "四柱纯阳，性刚而暴。"},
        {"151b", "四柱纯阴，性柔。"},
        {"152", "癸从戊合，多是无情之合。"},
        {"153", "枭多伤重，好说是非之辈。"},
        {"154", "日遇死绝之地，愚蠢而顽。"},
        {"159", "喜欢玄学、神秘类的事物。"},
        {"170", "子午卯酉多的人敏感，第六感强。"},
        {"171", "伤官多而旺的人，易与玄学有缘。"},
        {"176", "正财在日支者，主勤俭。"},
        {"179", "食神与偏印同柱者，孤寂。"},
        {"180", "伤官多，手艺自视不凡，睥睨他人。"},
        {"188", "八字无财无印为养子或养女。"},
        {"189", "年柱干支皆偏财，多为养子或养女。"},
        {"195", "官旺身强喇叭嘴，高声说话让人惊。"},
        {"198", "日柱、时柱均空亡，一生瞎话多。"},
        {"199", "命局官杀混杂，说话冲撞人。"},
        {"201", "土多有制而无泄，看着有嘴说不出。"},
        {"202", "八字合多虽逢印，肚里有话闷在心。"},
        {"203", "四柱阴多，少言少语不爱说话。"},
        {"204", "日座死绝之地，不会说话。"},
        {"206", "地支俩见杀为养子。"},
    };
    for (const auto& [number, sentence] : quoted) {
        const auto lines = bank.Section("[" + std::string(number) + "]");
        // Each quoted rule's section must be a single line equal to its sentence byte for byte.
        ASSERT_TRUE(lines && lines->size() == 1) << number;
        EXPECT_EQ(lines->front(), sentence) << number;
    }
    const TextResource& pieces = TextResource::Named(judgement::kCharacterPiecesBank);
    // Spot checks on four piece sections, each compared on its first line only.
    EXPECT_EQ(pieces.Section("[11戊己]")->front(), "戊己日生者，头大额广。");
    EXPECT_EQ(pieces.Section("[12火太过]")->front(), "则声焦面赤，摇膝好动。");
    EXPECT_EQ(pieces.Section("[12土太过]")->front(), "则执一古扑，愚拙不明。");
    EXPECT_EQ(pieces.Section("[12金太过]")->front(), "则好勇无谋，贪欲不仁。");
}

}  // namespace

}  // namespace qorvel
