// The quick-judgement section on charts whose facts each case states, checked
// through the trace of rule numbers, and the ancestral-grave sentences worked
// out by hand.
#include "topics/quick_judgements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "common/forces_fixture.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"
#include "topics/ancestral_graves.h"

namespace qorvel {
namespace {

using Trace = std::vector<std::string>;
using Change = std::function<void(ContextFixture&)>;

// Matches whole entries only, so a silent name such as "B" is not satisfied by a longer name that
// merely begins with it; order and repeats in the trace do not matter.
bool Holds(const Trace& trace, const std::string& rule) {
    return std::find(trace.begin(), trace.end(), rule) != trace.end();
}

// Every flag of every pillar's StarFlags is zeroed after the fixture is built, so no star the
// fixture derived can make a rule fire; each case's rules then rest on the pillars, the sex and
// any stated change.
ContextFixture Chart(const char* y, const char* m, const char* d, const char* h, bool male = true) {
    ContextFixture c(P(y), P(m), P(d), P(h), male);
    for (auto& pillar : c.Results.StarFlags) pillar.fill(0);
    return c;
}

// The trace receives rule names in the order WriteQuickJudgements reaches them, which the grave
// and life-palace checks rely on; the sentences themselves are read back from the fixture's
// Explain lines.
Trace RunQuick(ContextFixture& chart) {
    Trace trace;
    SectionOutput out = chart.Output();
    topics::WriteQuickJudgements(chart.Context(), out, &trace);
    return trace;
}

// Searches the neutral, good and bad lines alike, so a hit says the words were written but not
// which of the three lists holds them.
bool Collected(const ContextFixture& c, const std::string& words) {
    for (const auto* lines : {&c.Explain.NeutralLines(), &c.Explain.GoodLines(), &c.Explain.BadLines()})
        for (const std::string& line : *lines)
            if (line.find(words) != std::string::npos) return true;
    return false;
}

// The pillar and strength rules are checked as one list against the shared bank; an empty result
// means the bank check reported nothing, and the key count pins the bank's size exactly.
TEST(QuickJudgements, TheRulesAndTheirBanksHoldTheSameTexts) {
    std::vector<judgement::Rule> all(topics::QuickPillarRules().begin(), topics::QuickPillarRules().end());
    all.insert(all.end(), topics::QuickStrengthRules().begin(), topics::QuickStrengthRules().end());
    const TextResource& bank = TextResource::Named(topics::kQuickBank);
    EXPECT_EQ(judgement::CheckRuleBank(all, bank, topics::kQuickBank), std::vector<std::string>{});
    // 166 table sentences, the ten verses and the revived life-palace sentence.
    EXPECT_EQ(judgement::BankKeys(bank).size(), 177u);
    // Runs the program-wide text-use check, which must also come back empty.
    EXPECT_EQ(CheckAllTextUses(), std::vector<std::string>{});
}

// An empty change leaves the fixture as built; every name in fire must be traced and no name in
// silent may be.
struct TraceCase {
    const char* name;
    std::array<const char*, 4> pillars;
    bool male;
    Change change;
    std::vector<std::string> fire;
    std::vector<std::string> silent;
};

TEST(QuickJudgements, RuleTracesOfStatedCharts) {
    const Change none;
    const std::vector<TraceCase> cases{
        {"three 寅 branches", {"甲寅", "丙寅", "庚寅", "丁亥"}, true, none, {"D12", "D26"}, {"D20"}},
        {"a 巳亥 clash", {"乙巳", "戊寅", "甲子", "乙亥"}, true, none, {"C1", "E2"}, {"C2"}},
        {"four 甲子 pillars have no verse", {"甲子", "甲子", "甲子", "甲子"}, true, none, {"A1"}, {"G10", "D1"}},
        {"four 庚辰 pillars have their verse", {"庚辰", "庚辰", "庚辰", "庚辰"}, true, none, {"A1", "G10"}, {}},
        {"seven 正官 give the seventh saying",
         {"甲子", "丙寅", "甲午", "戊辰"},
         true,
         [](ContextFixture& c) { c.Results.TenGodCounts[7] = 7; },
         {"F7"},
         {}},
        {"no day and hour pair adds nothing from block B", {"甲子", "丙寅", "甲午", "戊辰"}, true, none, {}, {"B"}},
        {"子 day and 午 hour", {"甲子", "丙寅", "甲子", "庚午"}, true, none, {"A2", "B"}, {}},
        {"a female chart has no A2", {"甲子", "丙寅", "甲子", "庚午"}, false, none, {"B"}, {"A2"}},
        {"four pillars whose stems control their branches",
         {"甲戌", "丙申", "戊子", "庚寅"},
         true,
         none,
         {},
         {"E4", "E5"}},
        {"three such pillars", {"甲戌", "丙申", "戊子", "甲子"}, true, none, {"E4"}, {"E5"}},
        {"three pillars whose branches control their stems",
         {"甲申", "丙子", "庚午", "甲子"},
         true,
         none,
         {"E5"},
         {"E4"}},
        {"month stem below the hour stem", {"丙寅", "甲子", "丁卯", "庚午"}, true, none, {"G15"}, {"G16"}},
        {"day and hour 天克地冲 across the wrap", {"丙寅", "丙寅", "甲子", "庚午"}, true, none, {"G16"}, {"G15"}},
        {"three 丑 for a man", {"乙丑", "丁丑", "己丑", "甲子"}, true, none, {"D11"}, {}},
        {"three 丑 for a woman", {"乙丑", "丁丑", "己丑", "甲子"}, false, none, {}, {"D11"}},
        {"three 午 for a man", {"甲午", "庚午", "丙午", "甲子"}, true, none, {"D13"}, {}},
        {"three 午 for a woman", {"甲午", "庚午", "丙午", "甲子"}, false, none, {}, {"D13"}},
        {"three 酉 for a woman", {"乙酉", "乙酉", "癸酉", "甲子"}, false, none, {"D15"}, {}},
        {"three 酉 for a man", {"乙酉", "乙酉", "癸酉", "甲子"}, true, none, {}, {"D15"}},
        {"two 正财 for a man",
         {"甲子", "丙寅", "甲午", "戊辰"},
         true,
         [](ContextFixture& c) { c.Results.TenGodCounts[5] = 2; },
         {"F5"},
         {}},
        {"two 正财 and a 偏财 for a woman",
         {"甲子", "丙寅", "甲午", "戊辰"},
         false,
         [](ContextFixture& c) {
             // The contrast among the F5 cases: index 5 at 2 fires F5 for a man, index 5 at 1
             // fires it for a woman, but index 5 at 2 with index 4 at 1 fires neither F5 nor F4
             // for her.
             c.Results.TenGodCounts[5] = 2;
             c.Results.TenGodCounts[4] = 1;
         },
         {},
         {"F5", "F4"}},
        {"丁 day in a 午 month without water", {"丙午", "甲午", "丁巳", "丙午"}, true, none, {"G5"}, {}},
        {"a follow pattern (follow patterns allowed)",
         {"甲子", "丙寅", "甲午", "戊辰"},
         true,
         [](ContextFixture& c) { c.Results.StrengthClass = 6; },
         {"G17"},
         {}},
        {"one 正财 for a woman",
         {"甲子", "丙寅", "甲午", "戊辰"},
         false,
         [](ContextFixture& c) { c.Results.TenGodCounts[5] = 1; },
         {"F5"},
         {}},
    };
    // Each case starts from a fresh chart, so a change made by one case cannot leak into the next.
    for (const TraceCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        ContextFixture c = Chart(tc.pillars[0], tc.pillars[1], tc.pillars[2], tc.pillars[3], tc.male);
        // The change runs after Chart and before the judgements, so it overrides whatever the
        // fixture computed for that field.
        if (tc.change) tc.change(c);
        const Trace trace = RunQuick(c);
        // Streaming the rule name makes a failure report which expected rule was missing or
        // present.
        for (const std::string& rule : tc.fire) EXPECT_TRUE(Holds(trace, rule)) << rule;
        for (const std::string& rule : tc.silent) EXPECT_FALSE(Holds(trace, rule)) << rule;
        // The four grave sentences always stand between the pillar and the strength rules.
        const auto grave = std::find(trace.begin(), trace.end(), "grave.0");
        // ASSERT here returns from the whole test, so a trace without "grave.0" ends every
        // remaining case, not just this one.
        ASSERT_NE(grave, trace.end());
        EXPECT_EQ(*(grave + 1), "grave.1");
        EXPECT_EQ(*(grave + 2), "grave.2");
        EXPECT_EQ(*(grave + 3), "grave.3");
        // Everything after the four grave entries must begin with 'I', i.e. only strength rules
        // may follow the grave block.
        EXPECT_TRUE(std::none_of(grave + 4, trace.end(), [](const std::string& n) { return n[0] != 'I'; }));
    }
}

// Each chart runs once and is then searched for the exact sentence its rule should have chosen.
TEST(QuickJudgements, TheChosenSentencesAreTheRightOnes) {
    ContextFixture geng = Chart("庚辰", "庚辰", "庚辰", "庚辰");
    RunQuick(geng);
    EXPECT_TRUE(Collected(geng, "金龙变化春三月，四柱全逢掌大权；不入朝廷为宰相，也须名利镇边疆。【庚辰】。"));
    EXPECT_TRUE(Collected(geng, "天干一字连，孤刑祸连连。"));

    ContextFixture officers = Chart("甲子", "丙寅", "甲午", "戊辰");
    officers.Results.TenGodCounts[7] = 7;
    RunQuick(officers);
    EXPECT_TRUE(Collected(officers, "七官从势反为福贵。"));

    ContextFixture pair = Chart("甲子", "丙寅", "甲子", "庚午");
    RunQuick(pair);
    EXPECT_TRUE(Collected(pair, "子日午时寿必亡。"));
    // Block B adds its one sentence once.
    EXPECT_EQ(std::count_if(pair.Explain.BadLines().begin(), pair.Explain.BadLines().end(),
                            [](const std::string& s) { return s.find("日午时") != std::string::npos; }),
              1);

    ContextFixture tigers = Chart("甲寅", "丙寅", "庚寅", "丁亥");
    RunQuick(tigers);
    EXPECT_TRUE(Collected(tigers, "三寅独孤守。"));
    EXPECT_TRUE(Collected(tigers, "人骑三个虎，若不当官定受苦。"));

    ContextFixture clash = Chart("乙巳", "戊寅", "甲子", "乙亥");
    RunQuick(clash);
    EXPECT_TRUE(Collected(clash, "巳冲亥劳碌一生。"));
}

// The fixed chart has a 戌 year and a 卯 day; only the life palace changes, once clashing the year,
// once punishing the day, once doing neither.
TEST(QuickJudgements, TheLifePalaceSentenceOfPunishmentOrClash) {
    struct Case {
        const char* name;
        const char* palace;
        bool fires;
    };
    // Year 戌, day 卯.
    for (const Case& tc : std::vector<Case>{{"the year branch clashes 辰", "壬辰", true},
                                            {"the day branch and 子 punish each other", "丙子", true},
                                            {"neither with 寅", "丙寅", false}}) {
        SCOPED_TRACE(tc.name);
        ContextFixture c = Chart("甲戌", "丙寅", "丁卯", "戊申");
        // LifePalace is overwritten after Chart, so the pillar index from P replaces the fixture's
        // own palace.
        c.Results.LifePalace = static_cast<uint8_t>(P(tc.palace));
        const Trace trace = RunQuick(c);
        // Comparing with fires checks both directions: I12a is traced when expected and absent
        // when not.
        EXPECT_EQ(Holds(trace, "I12a"), tc.fires);
        if (tc.fires) {
            // Between I12 and I13 in the running order.
            const auto at = std::find(trace.begin(), trace.end(), "I12a");
            // From I12a to the end no I12 may appear, so any I12 must come earlier in the trace.
            EXPECT_TRUE(std::none_of(at, trace.end(), [](const std::string& n) { return n == "I12"; }));
            EXPECT_TRUE(Collected(c, "命宫与日支或年支如犯刑冲，贫贱、体弱、短寿。"));
        }
    }
}

TEST(AncestralGraves, TheGraveStemsOfAYear) {
    using topics::Grave;
    // The year is given as a stem number and a branch number, both 1 here, and each grave asks for
    // a different stem from that one year.
    const int jia = 1, zi = 1;
    EXPECT_EQ(topics::AncestralGraveStem(jia, zi, Grave::Father), 1);       // 甲
    EXPECT_EQ(topics::AncestralGraveStem(jia, zi, Grave::Mother), 0);       // 癸
    EXPECT_EQ(topics::AncestralGraveStem(jia, zi, Grave::Grandfather), 5);  // 戊
    EXPECT_EQ(topics::AncestralGraveStem(jia, zi, Grave::Grandmother), 2);  // 乙
    // rfind(prefix, 0) == 0 is a starts-with test, so only each sentence's opening verdict and
    // direction are checked here.
    const auto s = topics::AncestralGraveSentences(ChartOfPillars(P("甲子"), P("丙寅"), P("丙午"), P("戊戌")));
    EXPECT_EQ(s[0].rfind("父亲坟：吉利，有利本人。坟方位:正东方。", 0), 0u);
    EXPECT_EQ(s[1].rfind("母亲坟：吉利，有利本人。坟方位:北方。", 0), 0u);
    EXPECT_EQ(s[2].rfind("祖父坟：不吉利，不利本人。坟方位:西南方。", 0), 0u);
    EXPECT_EQ(s[3].rfind("祖母坟：不吉利，不利本人。坟方位:东北方。", 0), 0u);
}

// Whole strings are compared, so any change in a piece's wording, order or punctuation fails this
// test.
TEST(AncestralGraves, TheSentencesOfTwoChartsInFull) {
    // Worked out by hand: the grave stems, their ten gods to the day stem, the
    // control between the grave stem's element and each pillar's stem and
    // branch, the month stem's ten god, 文昌, and the father's stars.
    EXPECT_EQ(topics::AncestralGraveSentences(ChartOfPillars(P("甲子"), P("丙寅"), P("丙午"), P("戊戌"))),
              (std::array<std::string, 4>{
                  "父亲坟：吉利，有利本人。坟方位:正东方。对兄弟姐妹有利。对夫妻关系有利。对子女成长不利。"
                  "文昌星者主后人文章秀士显达",
                  "母亲坟：吉利，有利本人。坟方位:北方。保兄弟姐妹平安。对夫妻关系不利。对子女成长不利。",
                  "祖父坟：不吉利，不利本人。坟方位:西南方。保兄弟姐妹平安。对夫妻关系有利。对子女成长有利。",
                  "祖母坟：不吉利，不利本人。坟方位:东北方。对兄弟姐妹有利。对夫妻关系有利。对子女成长不利。"
                  "伤官者坟山被毁或有泉水浸泡。文昌星者主后人文章秀士显达",
              }));
    // A second chart whose father's sentence carries three star pieces, checked in full as well.
    EXPECT_EQ(topics::AncestralGraveSentences(ChartOfPillars(P("辛亥"), P("壬辰"), P("甲戌"), P("乙亥"))),
              (std::array<std::string, 4>{
                  "父亲坟：吉利，有利本人。坟方位:正西方。对兄弟姐妹有利。保夫妻平安。保子女平安。"
                  "伤官者坟山被毁或有泉水浸泡。天医星者后人必有医术高明者。"
                  "天德星者其坟地气龙脉甚佳，后代倍出名人。",
                  "母亲坟：吉利，有利本人。坟方位:西北方。保兄弟姐妹平安。保夫妻平安。对子女成长有利。",
                  "祖父坟：不吉利，不利本人。坟方位:东北方。保兄弟姐妹平安。保夫妻平安。对子女成长有利。",
                  "祖母坟：吉利，有利本人。坟方位:正东方。保兄弟姐妹平安。保夫妻平安。对子女成长有利。",
              }));
}

// Single sentences are asked for one grave at a time; each check only needs its piece to appear
// somewhere in the sentence.
TEST(AncestralGraves, PiecesByTheMonthAndTheDay) {
    // 甲 (wood) controls the 戊 month stem and is fed by the 子 month branch.
    EXPECT_NE(topics::AncestralGraveSentence(ChartOfPillars(P("甲子"), P("戊子"), P("丙寅"), P("戊戌")),
                                             topics::Grave::Father)
                  .find("保兄弟姐妹平安。"),
              std::string::npos);
    // A 亥 year with a 戌 day branch: 天医 (the year branch less one wraps to 戌).
    EXPECT_NE(topics::AncestralGraveSentence(ChartOfPillars(P("乙亥"), P("戊寅"), P("丙戌"), P("戊戌")),
                                             topics::Grave::Father)
                  .find("天医星者后人必有医术高明者。"),
              std::string::npos);
}

// Every one of the 60 year pillars is paired with every one of the 60 day pillars, 3600 charts,
// with month and hour held fixed.
TEST(AncestralGraves, TheDescendantStarsSpeakOnlyInTheFathersSentence) {
    const std::vector<std::string> stars{"驿马星者", "华盖星有", "将星者", "天医星者", "天德星者", "月德星者"};
    std::vector<int> fatherHits(stars.size(), 0);
    for (int year = 0; year < 60; ++year)
        for (int day = 0; day < 60; ++day) {
            const auto s = topics::AncestralGraveSentences(ChartOfPillars(year, P("丙寅"), day, P("戊戌")));
            // Graves 1 to 3 are mother, grandfather and grandmother; an ASSERT here stops the
            // whole sweep on the first star found outside the father's sentence.
            for (size_t k = 1; k < 4; ++k)
                for (const std::string& star : stars)
                    ASSERT_EQ(s[k].find(star), std::string::npos) << star << " in grave " << k;
            // The bool from the comparison adds 0 or 1, counting the charts whose father's
            // sentence names each star.
            for (size_t i = 0; i < stars.size(); ++i) fatherHits[i] += s[0].find(stars[i]) != std::string::npos;
            // Every chart keeps the fixed order, with the father's sentence first and the
            // grandmother's last.
            EXPECT_EQ(s[0].rfind("父亲坟：", 0), 0u);
            EXPECT_EQ(s[3].rfind("祖母坟：", 0), 0u);
        }
    // Each star must appear in at least one father's sentence, so a star that can never be written
    // fails.
    for (size_t i = 0; i < stars.size(); ++i) EXPECT_GT(fatherHits[i], 0) << stars[i];
}

}  // namespace
}  // namespace qorvel
