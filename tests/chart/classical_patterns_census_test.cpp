// The classical pattern lists and the character and family extra rules over
// real casts: a firing census of a sweep of random births, and the engine's
// members that forward to them.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cast_fixture.h"
#include "chart/engine_context.h"
#include "judgement/chart_facts.h"
#include "judgement/classical_patterns.h"
#include "judgement/extra_rules.h"
#include "judgement/firing_census.h"
#include "texts/text_resource.h"

namespace qorvel {
namespace {

using PatternCast = CastFixture;

// The pattern keys "I1" .. "I19", "O1" .. "O19" as a list the census can count.
const std::vector<judgement::Rule>& PatternKeys() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const char* list : {"I", "O"})
            for (int i = 1; i <= 19; ++i) n.push_back(list + std::to_string(i));
        return n;
    }();
    static const std::vector<judgement::Rule> rules = [] {
        std::vector<judgement::Rule> r;
        for (const std::string& n : names) r.push_back(judgement::Rule{n});
        return r;
    }();
    return rules;
}

TEST_F(PatternCast, CensusOfRandomCasts) {
    judgement::FiringCensus patterns(PatternKeys());
    judgement::FiringCensus character(judgement::CharacterExtraRules());
    judgement::FiringCensus family(judgement::FamilyExtraRules());
    std::mt19937 random(39);
    std::uniform_int_distribution<int> year(1920, 2020), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    constexpr int kCasts = 1500;
    for (int i = 0; i < kCasts; ++i) {
        ASSERT_TRUE(Cast(Birth(year(random), month(random), day(random), hour(random), minute(random), i % 2 == 0)));
        patterns.Count(judgement::PatternKeysOf(engine->Results));
        const EngineContext context(*engine);
        const judgement::ChartFacts facts(context.Get());
        for (auto* census : {&character, &family}) {
            engine->Explain.Clear();
            judgement::RuleRun run(facts, engine->Explain, TextResource::Named(judgement::kExtraRuleBank));
            judgement::RunExtraRules(
                run, census == &character ? judgement::CharacterExtraRules() : judgement::FamilyExtraRules());
            census->Count(run.Trace());
        }
    }
    std::ofstream(std::string(QORVEL_BUILD_DIR) + "/classical_patterns_census.txt")
        << patterns.Report() << character.Report() << family.Report();
    EXPECT_TRUE(patterns.Strays().empty());
    EXPECT_EQ(character.NeverFired(), (std::vector<std::string>{}));
    // B17 wants a void day branch, which a chart never has; B10 wants a
    // favourable 正官 on the year stem over the 将星 of the day's frame, about
    // one chart in three hundred.
    EXPECT_EQ(family.NeverFired(), (std::vector<std::string>{"B10", "B17"}));
    // Rare by their nature: 稼穑格 (a 戊 or 己 day with all four tombs),
    // 日德秀气格 (three 乙 stems on four given days with a metal frame),
    // 两干不杂格 (stems like 甲乙甲乙) and 凤凰池 (four equal pillars, which
    // no real year and month give).
    EXPECT_EQ(patterns.NeverFired(), (std::vector<std::string>{"O7", "O9", "O12", "O16"}));
}

TEST_F(PatternCast, TheEngineMembersForward) {
    ASSERT_TRUE(Cast(Birth(1999, 5, 20, 10, 30)));
    std::vector<std::string> list{"旧"};
    engine->InnerEighteenPatterns(list);
    std::vector<std::string> expected;
    judgement::InnerEighteenPatterns(engine->Results, expected);
    EXPECT_EQ(list, expected);
    engine->OuterEighteenPatterns(list);
    judgement::OuterEighteenPatterns(engine->Results, expected);
    EXPECT_EQ(list, expected);

    engine->Explain.Clear();
    engine->Explain.AddNeutral("前句。");
    engine->CharacterExtraRules();
    engine->FamilyExtraRules();
    const std::string text = engine->Explain.GetText();
    EXPECT_NE(text.find("前句。"), std::string::npos);  // the members never clear the collector
}

}  // namespace
}  // namespace qorvel
