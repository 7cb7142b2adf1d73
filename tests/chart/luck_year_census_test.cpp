// The luck-year rules over real casts: a firing census of a sweep of random
// births, the rules each sex never gets, and the rules' place in the luck
// section's year paragraphs.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cast_fixture.h"
#include "chart/engine_context.h"
#include "common/forces_fixture.h"
#include "judgement/firing_census.h"
#include "topics/luck_year_judgements.h"

namespace qorvel {
namespace {

using LuckYearCast = CastFixture;

bool Holds(const std::vector<std::string>& trace, const std::string& rule) {
    return std::find(trace.begin(), trace.end(), rule) != trace.end();
}

TEST_F(LuckYearCast, CensusOfRandomCasts) {
    judgement::FiringCensus census(topics::LuckYearRules());
    std::mt19937 random(25);
    std::uniform_int_distribution<int> year(1920, 2020), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    std::vector<std::string> trace;
    std::string text;
    constexpr int kCasts = 2000;
    for (int i = 0; i < kCasts; ++i) {
        const bool male = i % 2 == 0;
        ASSERT_TRUE(Cast(Birth(year(random), month(random), day(random), hour(random), minute(random), male)));
        const EngineContext context(*engine);
        for (int age = 16; age <= 100; ++age) {
            engine->Explain.Clear();
            topics::LuckYearJudgements(context.Get(), age, engine->Explain, text, &trace);
            census.Count(trace);
            ASSERT_EQ(std::count(trace.begin(), trace.end(), "47"), 1);
            for (const char* rule :
                 male ? std::vector<const char*>{"8", "9", "10", "53"} : std::vector<const char*>{"19", "54"})
                ASSERT_FALSE(Holds(trace, rule)) << rule << (male ? " in a male chart" : " in a female chart");
        }
    }
    std::ofstream(std::string(QORVEL_BUILD_DIR) + "/luck_year_census.txt") << census.Report();
    EXPECT_TRUE(census.Strays().empty());
    // Every rule fires in this sweep, the rarest (64: 正官 in all four
    // pillars, 4: a strong day master and strong killings with no output)
    // some ten to forty times; a rule that stops firing is mistyped.
    EXPECT_EQ(census.NeverFired(), (std::vector<std::string>{}));
}

TEST_F(LuckYearCast, TheYearParagraphsFromSixteenOnCarryTheRules) {
    ASSERT_TRUE(Cast(Birth(1999, 5, 20, 10, 30)));
    std::string all;
    for (int i = 0; i < pane.LineCount(); ++i) all += pane.Line(i) + "\n";
    const auto paragraph = [&all](int age) {
        const size_t from = all.find("【" + std::to_string(age) + "岁流年");
        const size_t to = all.find("【" + std::to_string(age + 1) + "岁流年");
        return from == std::string::npos ? std::string() : all.substr(from, to - from);
    };
    // Rule 47 speaks in every judged year.
    EXPECT_EQ(paragraph(15).find("岁支是"), std::string::npos);
    EXPECT_NE(paragraph(16).find("岁支是"), std::string::npos);
    EXPECT_NE(paragraph(40).find("岁支是"), std::string::npos);

    // The engine's members forward: the facts of an age, and the rules into Explain with an empty text.
    LuckYearFacts facts{};
    facts.Age = 16;
    engine->BuildLuckYearFacts(facts);
    EXPECT_EQ(facts.AnnualPillar, P("甲午"));  // 1999 is age 1
    engine->Explain.Clear();
    engine->Explain.AddNeutral("前句。");
    std::string text = "旧";
    engine->LuckYearJudgements(16, text);
    EXPECT_TRUE(text.empty());
    EXPECT_GE(engine->Explain.NeutralLines().size(), 2u);
    EXPECT_NE(engine->Explain.NeutralLines().front().find("前句。"), std::string::npos);
}

}  // namespace
}  // namespace qorvel
