// The career and wealth section on whole casts: the section alone as a golden
// file (heading, sentences, tip), and a firing census of its blocks and of the
// occupation rules over random births.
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
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "topics/career_wealth_section.h"
#include "topics/occupation_rules.h"

namespace qorvel {
namespace {

class CareerWealthCastTest : public CastFixture {
protected:
    static std::string CareerOnly() {
        return OnlyPosition(SectionPos::CareerWealth) +
               "bPreSymbol=1\r\nbExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n";
    }
};

TEST_F(CareerWealthCastTest, TheSectionMatchesItsGoldenFile) {
    Settings(CareerOnly());
    ASSERT_TRUE(Cast(Birth(1975, 3, 18, 14, 20)));
    const std::vector<std::string> dump = SectionDump();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/section_career_wealth.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : dump) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    for (size_t i = 0; i < want.size() && i < dump.size(); ++i) EXPECT_EQ(dump[i], want[i]) << "line " << i;
    EXPECT_EQ(dump.size(), want.size());

    // The heading first, the tip after the sentences.
    const std::string all = Dump();
    const size_t heading = all.find("职业财运：(测适合职业、财运等)");
    const size_t tip = all.find("※" + LoadStr(text_id::TipCareerAndWealth) + "※");
    ASSERT_NE(heading, std::string::npos);
    ASSERT_NE(tip, std::string::npos);
    EXPECT_LT(heading, all.find("偏财信息："));
    EXPECT_LT(all.find("偏财信息："), tip);
}

TEST_F(CareerWealthCastTest, TheEngineMembersForward) {
    Settings(CareerOnly());
    ASSERT_TRUE(Cast(Birth(1975, 3, 18, 14, 20)));
    engine->Explain.Clear();
    engine->Explain.AddNeutral("前句。");
    engine->OccupationRules();  // adds, never clears
    EXPECT_TRUE(engine->Explain.NeutralLines().front().ends_with("前句。"));
    EXPECT_GT(engine->Explain.NeutralLines().size(), 1u);
    engine->WriteCareerWealthSection();  // clears first
    EXPECT_TRUE(engine->Explain.NeutralLines().front().ends_with(LoadStr(
        text_id::CareerElementWood - 1 +
        (engine->Results.RoleElements[RolePos::Useful] == 0 ? 5 : engine->Results.RoleElements[RolePos::Useful]))));
}

TEST_F(CareerWealthCastTest, CensusOfRandomCasts) {
    judgement::FiringCensus blocks(topics::CareerWealthRules());
    judgement::FiringCensus occupations(topics::OccupationRules());
    std::mt19937 random(31);
    std::uniform_int_distribution<int> year(1920, 2020), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    constexpr int kCasts = 3000;
    for (int i = 0; i < kCasts; ++i) {
        ASSERT_TRUE(Cast(Birth(year(random), month(random), day(random), hour(random), minute(random), i % 2 == 0)));
        const EngineContext context(*engine);
        std::string text;
        SectionOutput out{text, engine->Explain, nullptr};
        topics::CareerWealthTrace trace;
        topics::WriteCareerWealthSection(context.Get(), out, &trace);
        blocks.Count(trace.blocks);
        occupations.Count(trace.occupations);
        // Never empty: the two element texts, the presence lines, one
        // strength piece, one month opening and hint 12.
        ASSERT_EQ(std::count(trace.blocks.begin(), trace.blocks.end(), "1"), 2);
        ASSERT_EQ(std::count(trace.blocks.begin(), trace.blocks.end(), "6.12"), 1);
        for (const std::string& n : trace.blocks) ASSERT_LE(std::count(trace.blocks.begin(), trace.blocks.end(), n), 2);
        for (const std::string& n : trace.occupations)
            ASSERT_EQ(std::count(trace.occupations.begin(), trace.occupations.end(), n), 1) << n;
        if (i % 2 == 0) {
            ASSERT_EQ(std::count(trace.occupations.begin(), trace.occupations.end(), "15"), 0);
        }
    }
    std::ofstream(std::string(QORVEL_BUILD_DIR) + "/career_wealth_census.txt") << blocks.Report() << "\n"
                                                                               << occupations.Report();
    EXPECT_TRUE(blocks.Strays().empty());
    EXPECT_TRUE(occupations.Strays().empty());
    // Two sub-rules never fire in this sweep, rare by the roles rather than
    // mistyped: an unwanted 七杀 stem under a 劫财 month, and an unwanted 比肩
    // stem under a 正财 month (the month's own god makes the opposite role
    // likely). The second fires in the driver's golden reading (己卯 丙子 戊午
    // 戊午); the neighbours 5.4.1 and 5.8.4 fire only once or twice here.
    EXPECT_EQ(blocks.NeverFired(), (std::vector<std::string>{"5.1.5", "5.5.1"}));
    EXPECT_EQ(occupations.NeverFired(), (std::vector<std::string>{}));
}

}  // namespace
}  // namespace qorvel
