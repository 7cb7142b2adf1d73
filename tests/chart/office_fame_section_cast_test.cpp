// The office and fame section on whole casts: one cast against its golden
// file, and a firing census of its rules over a sweep of random births.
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
#include "topics/office_fame_section.h"

namespace qorvel {
namespace {

class OfficeFameCastTest : public CastFixture {
protected:
    static std::string OfficeFameOnly() {
        return OnlyPosition(SectionPos::OfficeFame) +
               "bPreSymbol=1\r\nbExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n";
    }
};

// 丙辰 丁酉 戊寅 庚申: rules 1 (day), 4, 8 (weak wealth), 98 and 201 (正印 on the
// month stem, no 七杀 stem) neutral; 45, 90 (驿马 on day and hour), 141 (weak
// wealth under the month's 正印), 183 (the void 酉 and 申 in their metal month)
// and 228 favourable; 129, 131 and 203 (庚申: 食神 over 食神, three of the group,
// a weak day master) unfavourable.
TEST_F(OfficeFameCastTest, TheSectionMatchesItsGoldenFile) {
    Settings(OfficeFameOnly());
    ASSERT_TRUE(Cast(Birth(1976, 9, 23, 16, 40)));
    const std::vector<std::string> dump = SectionDump();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/section_office_fame.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : dump) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    EXPECT_EQ(dump, want);

    const std::string all = Dump();
    const size_t heading = all.find("功名官运：(测官运、学业、名气、一生事业成就等)");
    const size_t tip = all.find("※" + LoadStr(text_id::TipOfficeAndFame) + "※");
    ASSERT_NE(heading, std::string::npos);
    ASSERT_NE(tip, std::string::npos);
    EXPECT_LT(heading, tip);
}

TEST_F(OfficeFameCastTest, CensusOfRandomCasts) {
    judgement::FiringCensus census(topics::OfficeFameRules());
    std::mt19937 random(32);
    std::uniform_int_distribution<int> year(1920, 2020), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    std::vector<std::string> trace;
    constexpr int kCasts = 3000;
    for (int i = 0; i < kCasts; ++i) {
        ASSERT_TRUE(Cast(Birth(year(random), month(random), day(random), hour(random), minute(random), i % 2 == 0)));
        const EngineContext context(*engine);
        engine->Explain.Clear();
        topics::RunOfficeFameRules(context.Get(), engine->Explain, &trace);
        census.Count(trace);
        // Rules 4 and 8 speak in every chart, rule 123 at most once.
        ASSERT_EQ(std::count(trace.begin(), trace.end(), "4"), 2);
        ASSERT_EQ(std::count(trace.begin(), trace.end(), "8"), 1);
        ASSERT_LE(std::count(trace.begin(), trace.end(), "123"), 1);
    }
    std::ofstream(std::string(QORVEL_BUILD_DIR) + "/office_fame_census.txt") << census.Report();
    EXPECT_TRUE(census.Strays().empty());
    // The rules that stay silent in this sweep are rare by their nature: a
    // fixed day pillar with a fixed month or hour (84, 112), the four
    // branches in one set or order (13 with its season), every pillar alike (31,
    // 104, 107), a pillar that the polarity of stem and main qi seldom allows
    // (28, 51, 63, 116), three 比肩 stems with a meeting (30), 杀 strong yet
    // wanted (16), or 89's five conditions at once; a 甲 stem as 伤官 (a 癸 day)
    // beside a whole fire frame (164); four stems of one element, which the
    // month and hour stems seldom allow, with their branches (214, 215, 216).
    // Rules 69 and 109 cannot fire at all: 将星 and 亡神 both come from the
    // day branch's trine and never share a branch; 金神 is flagged only on the
    // day pillar, whose stem has no ten god, so no 七杀 stem carries it. Any
    // other rule that stops firing is mistyped.
    const std::vector<std::string> rare{"13",  "16",  "28",  "30",  "31",  "51",  "63",  "69",  "84", "89",
                                        "104", "107", "109", "112", "116", "164", "214", "215", "216"};
    for (const std::string& rule : census.NeverFired())
        EXPECT_NE(std::find(rare.begin(), rare.end(), rule), rare.end()) << "rule " << rule << " never fired";
    EXPECT_EQ(census.Fired("69"), 0);
    EXPECT_EQ(census.Fired("109"), 0);
}

}  // namespace
}  // namespace qorvel
