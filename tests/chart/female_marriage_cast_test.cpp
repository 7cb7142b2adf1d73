// The female rules of the marriage section on whole casts: one woman's chart
// against its golden file (rule number, class and sentence of every rule that
// holds, in order) and a firing census over random female casts.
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
#include "topics/female_marriage_rules.h"

namespace qorvel {
namespace {

class FemaleMarriageCastTest : public CastFixture {
protected:
    // The numbers of the rules that held, on one line, then the collector's
    // sentences class by class ("N", "F", "U"), each in the order added.
    std::vector<std::string> RuleLines() {
        const EngineContext context(*engine);
        MExplainFilter explain;
        std::vector<std::string> trace;
        topics::RunFemaleMarriageRules(context.Get(), explain, &trace);
        std::string rules = "rules:";
        for (const std::string& rule : trace) rules += " " + rule;
        std::vector<std::string> lines{rules};
        for (const std::string& s : explain.NeutralLines()) lines.push_back("N\t" + s);
        for (const std::string& s : explain.GoodLines()) lines.push_back("F\t" + s);
        for (const std::string& s : explain.BadLines()) lines.push_back("U\t" + s);
        return lines;
    }
};

TEST_F(FemaleMarriageCastTest, RulesOfOneCastMatchTheGoldenFile) {
    Settings("bExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n");
    ASSERT_TRUE(Cast(Birth(1988, 7, 15, 9, 30, false)));
    const std::vector<std::string> lines = RuleLines();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/female_marriage_rules.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], want[i]) << "line " << i + 1;
}

TEST_F(FemaleMarriageCastTest, CensusOfRandomFemaleCasts) {
    judgement::FiringCensus census(topics::FemaleMarriageRuleList());
    std::mt19937 random(35);
    std::uniform_int_distribution<int> year(1920, 2020), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    std::vector<std::string> trace;
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(Cast(Birth(year(random), month(random), day(random), hour(random), minute(random), false)));
        const EngineContext context(*engine);
        MExplainFilter explain;
        topics::RunFemaleMarriageRules(context.Get(), explain, &trace);
        census.Count(trace);
        ASSERT_LE(std::count(trace.begin(), trace.end(), "13"), 1);
        ASSERT_LE(std::count(trace.begin(), trace.end(), "145"), 1);
    }
    std::ofstream(std::string(QORVEL_BUILD_DIR) + "/female_marriage_census.txt") << census.Report();
    EXPECT_TRUE(census.Strays().empty());
    // Dead by the chart's own facts: 31 (the day branch is never void), 50
    // (the 羊刃 branch's main qi is never the day master's 伤官) and 73 (从旺
    // and 从弱 come only with the follow-pattern option, off in a plain cast).
    // 203 is rare rather than dead: 正官 then 七杀 in adjacent stems and in
    // adjacent branches, with a clashed day branch.
    EXPECT_EQ(census.NeverFired(), (std::vector<std::string>{"31", "50", "73", "203"}));
}

}  // namespace
}  // namespace qorvel
