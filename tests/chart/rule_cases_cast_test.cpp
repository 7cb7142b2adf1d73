// Rules of the character, family and female marriage lists on whole casts:
// for each, a birth whose chart must give the rule and one whose chart must
// not, with the facts the condition reads checked on the cast.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "cast_fixture.h"
#include "chart/engine_context.h"
#include "judgement/character_section.h"
#include "judgement/family_section.h"
#include "topics/female_marriage_rules.h"

namespace qorvel {
namespace {

enum class List { Character, Family, FemaleMarriage };

class RuleCasesCast : public CastFixture {
protected:
    // The numbers of the rules that held; the engine's collector, with the
    // settings of the cast, is left with their sentences.
    std::vector<std::string> Trace(List list) {
        const EngineContext context(*engine);
        MExplainFilter& explain = engine->Explain;
        explain.Clear();
        std::vector<std::string> trace;
        std::string text;
        SectionOutput out{text, explain};
        switch (list) {
            case List::Character: judgement::WriteCharacterSection(context.Get(), out, &trace); break;
            case List::Family: judgement::WriteFamilySection(context.Get(), 0, out, &trace); break;
            case List::FemaleMarriage: topics::RunFemaleMarriageRules(context.Get(), explain, &trace); break;
        }
        return trace;
    }
    static bool Holds(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
};

TEST_F(RuleCasesCast, EachRuleOnABirthThatGivesItAndOneThatDoesNot) {
    const struct {
        const char* name;
        int y, m, d, h, mi;
        bool male;
        List list;
        const char* rule;
        bool fires;
    } cases[] = {
        // Character 21: a seal among the stems; 偏财 (ten god 4) not among the
        // stems and main qi, yet hidden. 甲申 庚午 乙巳 壬午: 壬 is 乙's 正印, 己
        // (its 偏财) hides in both 午 and is nowhere else.
        {"character 21: 偏财 hidden only", 1944, 6, 10, 11, 48, true, List::Character, "21", true},
        // 丙戌 丙申 乙丑 癸未: 癸 is a seal, but 丑 and 未 hold 己 as main qi
        // (正印 壬, absent above, hides in 申: the test of the wrong ten god held).
        {"character 21: 偏财 in the main qi", 1946, 8, 19, 13, 14, true, List::Character, "21", false},
        // Family 22: the day branch of the wealth group, the hour stem 劫财 and unfavourable.
        {"family 22: 劫财 hour unfavourable", 1969, 7, 12, 14, 38, true, List::Family, "22", true},
        {"family 22: 劫财 hour favourable", 1952, 2, 23, 8, 4, true, List::Family, "22", false},
        // Female marriage 181: no 正官, some 七杀 and the officer group above 200.
        // 己酉 丁丑 乙巳 辛巳: 辛 and 酉 are 乙's 七杀, no 庚 or 申; the group
        // scores 205 while 七杀 alone scores 143.
        {"female marriage 181: officers at 205", 1970, 1, 25, 9, 8, false, List::FemaleMarriage, "181", true},
        {"female marriage 181: officers at 92", 1972, 4, 11, 19, 31, false, List::FemaleMarriage, "181", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Cast(Birth(c.y, c.m, c.d, c.h, c.mi, c.male)));
        const std::vector<std::string> trace = Trace(c.list);
        EXPECT_EQ(std::count(trace.begin(), trace.end(), c.rule), c.fires ? 1 : 0);
    }
}

// The facts the comments above state, read off the casts.
TEST_F(RuleCasesCast, TheFactsOfTheBirthsAreAsStated) {
    const ChartResults& r = engine->Results;
    ASSERT_TRUE(Cast(Birth(1944, 6, 10, 11, 48)));
    EXPECT_EQ(r.Pillars, (std::array<int16_t, 4>{21, 7, 42, 19}));  // 甲申 庚午 乙巳 壬午
    EXPECT_EQ(r.StemGroupCounts[4], 1);
    EXPECT_EQ(r.TenGodCounts[4], 0);
    EXPECT_EQ(r.TenGodCountsHidden[4], 2);

    ASSERT_TRUE(Cast(Birth(1946, 8, 19, 13, 14)));
    EXPECT_EQ(r.Pillars, (std::array<int16_t, 4>{23, 33, 2, 20}));  // 丙戌 丙申 乙丑 癸未
    EXPECT_EQ(r.StemGroupCounts[4], 1);
    EXPECT_EQ(r.TenGodCounts[4], 2);
    EXPECT_EQ(r.TenGodCounts[9], 0);
    EXPECT_GT(r.TenGodCountsHidden[9], 0);

    // Family 22: a day branch of the wealth group under a 劫财 hour stem,
    // unfavourable in the first birth and favourable in the second.
    const struct {
        TMlInfo birth;
        int favourClass;
    } robHours[] = {{Birth(1969, 7, 12, 14, 38), 1}, {Birth(1952, 2, 23, 8, 4), 0}};
    for (const auto& h : robHours) {
        ASSERT_TRUE(Cast(h.birth));
        EXPECT_EQ(r.Branches[PillarPos::Day].Group, 2);
        EXPECT_EQ(r.Stems[PillarPos::Hour].TenGod, 1);
        EXPECT_EQ(r.Stems[PillarPos::Hour].FavourClass, h.favourClass);
    }

    ASSERT_TRUE(Cast(Birth(1970, 1, 25, 9, 8, false)));
    EXPECT_EQ(r.Pillars, (std::array<int16_t, 4>{46, 14, 42, 18}));  // 己酉 丁丑 乙巳 辛巳
    EXPECT_EQ(r.TenGodCounts[7], 0);
    EXPECT_EQ(r.TenGodCounts[6], 2);
    EXPECT_EQ(r.GroupScores[3], 205);
    EXPECT_EQ(r.TenGodScores[6], 143);
    EXPECT_NE(r.Branches[2].TenGod, 6);

    ASSERT_TRUE(Cast(Birth(1972, 4, 11, 19, 31, false)));
    EXPECT_EQ(r.TenGodCounts[7], 0);
    EXPECT_GT(r.TenGodCounts[6], 0);
    EXPECT_EQ(r.GroupScores[3], 92);
}

// Family 22 is neutral: its sentence goes with the neutral ones, unmarked by
// the unfavourable star, and the unfavourable switch does not hide it.
TEST_F(RuleCasesCast, FamilyTwentyTwoIsNeutral) {
    Settings("bPreSymbol=1\r\nbExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=0\r\n");
    ASSERT_TRUE(Cast(Birth(1969, 7, 12, 14, 38)));
    const std::vector<std::string> trace = Trace(List::Family);
    ASSERT_EQ(std::count(trace.begin(), trace.end(), "22"), 1);
    const MExplainFilter& explain = engine->Explain;
    const std::string sentence = "日值财，时为劫，父兴子败。";
    EXPECT_TRUE(Holds(explain.NeutralLines(), sentence));
    EXPECT_FALSE(Holds(explain.BadLines(), sentence));
    EXPECT_NE(explain.GetText().find(sentence), std::string::npos);
    EXPECT_EQ(explain.GetText().find("☆" + sentence), std::string::npos);
}

}  // namespace
}  // namespace qorvel
