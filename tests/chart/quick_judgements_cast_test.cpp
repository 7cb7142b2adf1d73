// The quick-judgement section on real casts: the whole section of one cast
// against its golden file, the engine's row in the reading, and a firing
// census over random births.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "cast_fixture.h"
#include "chart/engine_context.h"
#include "judgement/firing_census.h"
#include "topics/quick_judgements.h"

namespace qorvel {
namespace {

class QuickJudgementsCast : public CastFixture {
protected:
    static std::string QuickOnly() {
        return OnlyPosition(SectionPos::QuickJudgements) +
               "bPreSymbol=1\r\nbExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n";
    }
};

bool Holds(const std::vector<std::string>& trace, const std::string& rule) {
    return std::find(trace.begin(), trace.end(), rule) != trace.end();
}

TEST_F(QuickJudgementsCast, TheSectionMatchesItsGoldenFile) {
    Settings(QuickOnly());
    ASSERT_TRUE(Cast(Birth(1990, 3, 18, 7, 40)));
    const std::vector<std::string> dump = SectionDump();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/section_quick.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : dump) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    EXPECT_EQ(dump, want);

    // The heading first; no tip follows the section.
    ASSERT_FALSE(dump.empty());
    EXPECT_NE(dump.front().find("金口直断：(铁口直断，极灵验)"), std::string::npos);
    EXPECT_EQ(Dump().find("※", Dump().find("金口直断：")), std::string::npos);
}

TEST_F(QuickJudgementsCast, SwitchedOffTheSectionWritesNothing) {
    Settings(OnlyPosition(SectionPos::Health));
    ASSERT_TRUE(Cast(Birth(1990, 3, 18, 7, 40)));
    EXPECT_EQ(Dump().find("金口直断"), std::string::npos);
}

TEST_F(QuickJudgementsCast, CensusOfRandomCasts) {
    std::vector<judgement::Rule> rules(topics::QuickPillarRules().begin(), topics::QuickPillarRules().end());
    rules.insert(rules.end(), topics::QuickStrengthRules().begin(), topics::QuickStrengthRules().end());
    judgement::FiringCensus census(rules);
    std::mt19937 random(33);
    std::uniform_int_distribution<int> year(1920, 2020), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    std::vector<std::string> trace;
    std::string text;
    constexpr int kCasts = 3000;
    for (int i = 0; i < kCasts; ++i) {
        const bool male = i % 2 == 0;
        ASSERT_TRUE(Cast(Birth(year(random), month(random), day(random), hour(random), minute(random), male)));
        const EngineContext context(*engine);
        SectionOutput out{text, engine->Explain, nullptr};
        topics::WriteQuickJudgements(context.Get(), out, &trace);
        std::vector<std::string> ruleTrace;
        for (const std::string& n : trace)
            if (n.rfind("grave.", 0) != 0) ruleTrace.push_back(n);
        census.Count(ruleTrace);
        ASSERT_EQ(
            std::count_if(trace.begin(), trace.end(), [](const std::string& n) { return n.rfind("grave.", 0) == 0; }),
            4);
        for (const char* rule :
             male ? std::vector<const char*>{"D15"} : std::vector<const char*>{"A2", "D11", "D13", "F4"})
            ASSERT_FALSE(Holds(trace, rule)) << rule << (male ? " in a male chart" : " in a female chart");
    }
    std::ofstream(std::string(QORVEL_BUILD_DIR) + "/quick_judgement_census.txt") << census.Report();
    EXPECT_TRUE(census.Strays().empty());
    // Rare by their nature, each shown firing on a stated chart in the topics
    // suite: D8 (two 丙 and two 庚 stems), G5 (a 丁 day in a 午 month with no
    // water at all), G10 (four identical pillars of the verse table) and G17
    // (a follow pattern, which the default settings never rate). Any other
    // rule that stops firing is mistyped.
    EXPECT_EQ(census.NeverFired(), (std::vector<std::string>{"D8", "G5", "G10", "G17"}));
}

}  // namespace
}  // namespace qorvel
