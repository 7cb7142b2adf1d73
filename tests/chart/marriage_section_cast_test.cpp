// The marriage section on whole casts: one male and one female chart against
// their golden files (heading line with its format, then the collector's
// text and the tip), and a firing census of the rules over random casts.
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
#include "topics/male_marriage_rules.h"
#include "topics/marriage_ages.h"
#include "topics/marriage_section.h"

namespace qorvel {
namespace {

class MarriageSectionCastTest : public CastFixture {
protected:
    static std::string MarriageOnly() {
        return OnlyPosition(SectionPos::Marriage) +
               "bPreSymbol=1\r\nbExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n";
    }

    void ExpectGolden(const std::string& name) {
        const std::vector<std::string> dump = SectionDump();
        const std::string path = std::string(QORVEL_TEST_DATA) + "/" + name;
        if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
            std::ofstream out(path, std::ios::binary);
            for (const std::string& line : dump) out << line << '\n';
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "missing " << path;
        std::vector<std::string> want;
        for (std::string line; std::getline(file, line);) want.push_back(line);
        ASSERT_EQ(dump.size(), want.size());
        for (size_t i = 0; i < dump.size(); ++i) EXPECT_EQ(dump[i], want[i]) << "line " << i + 1;
    }
};

TEST_F(MarriageSectionCastTest, MaleSectionMatchesItsGoldenFile) {
    Settings(MarriageOnly());
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0, true)));
    ExpectGolden("section_marriage_male.txt");
    const std::string all = Dump();
    const size_t heading = all.find("婚姻择偶：(测婚姻、恋爱、看夫妻状况)");
    const size_t tip = all.find("※" + LoadStr(text_id::TipMarriage) + "※");
    ASSERT_NE(heading, std::string::npos);
    ASSERT_NE(tip, std::string::npos);
    EXPECT_LT(heading, all.find("命主与"));
    EXPECT_LT(all.find("命主与"), tip);
}

TEST_F(MarriageSectionCastTest, FemaleSectionMatchesItsGoldenFile) {
    Settings(MarriageOnly());
    ASSERT_TRUE(Cast(Birth(1988, 7, 15, 9, 30, false)));
    ExpectGolden("section_marriage_female.txt");
}

TEST_F(MarriageSectionCastTest, MarriageAgesOfTwoCasts) {
    Settings(MarriageOnly());
    const auto ages = [this](const TMlInfo& birth) {
        EXPECT_TRUE(Cast(birth));
        const EngineContext context(*engine);
        return topics::PredictMarriageAges(context.Get());
    };
    const std::string head = "计算了八字、大运、流年构成的本命婚姻、行运态势，这几个年龄最有可能结婚：";
    // 己卯 丙子 戊午 戊午: age 25 is 癸卯 (戊癸 combine, 癸 the wife star, 卯 the peach blossom of 午 and
    // 戊's 沐浴); age 32 is 庚戌 (卯戌 combine).
    EXPECT_EQ(ages(Birth(2000, 1, 1, 12, 0, true)),
              head +
                  "\r\n　　25岁(日干合流年。流年见妻星。桃花年。沐浴年。流年是喜用神。)"
                  "\r\n　　32岁(年支与流年相合。日干合大运。大运是喜用神。流年是喜用神。)"
                  "\r\n　　34岁(日干合大运。流年见妻星。大运是喜用神。流年是喜用神。)"
                  "\r\n　　35岁(日干合流年。日干合大运。流年见妻星。大运是喜用神。流年是喜用神。)"
                  "\r\n　　44岁(年支与流年相合。流年见妻星。大运是喜用神。流年是喜用神。)");
    EXPECT_EQ(ages(Birth(1988, 7, 15, 9, 30, false)),
              head +
                  "\r\n　　19岁(日干合流年。流年见夫星。年支遇流年相冲。大运是喜用神。流年是喜用神。)"
                  "\r\n　　27岁(日支合流年。日干合大运。大运是喜用神。流年是喜用神。)"
                  "\r\n　　29岁(日干合流年。日干合大运。流年见夫星。大运是喜用神。流年是喜用神。)"
                  "\r\n　　30岁(年支与流年相合。日干合大运。流年见夫星。大运是喜用神。流年是喜用神。)"
                  "\r\n　　39岁(日干合流年。日支合流年。流年见夫星。大运是喜用神。流年是喜用神。)");
}

TEST_F(MarriageSectionCastTest, CensusOfRandomCasts) {
    Settings(MarriageOnly());
    judgement::FiringCensus census(topics::MarriageRules());
    judgement::FiringCensus maleCensus(topics::MaleMarriageRuleList());
    std::vector<std::string> maleTrace;
    std::mt19937 random(30);
    std::uniform_int_distribution<int> year(1920, 2020), month(1, 12), day(1, 28), hour(0, 23), minute(0, 59);
    std::vector<std::string> trace;
    constexpr int kCasts = 3000;
    for (int i = 0; i < kCasts; ++i) {
        const bool male = i % 2 == 0;
        ASSERT_TRUE(Cast(Birth(year(random), month(random), day(random), hour(random), minute(random), male)));
        const EngineContext context(*engine);
        SectionOutput out{engine->WorkText, engine->Explain, nullptr};
        topics::WriteMarriageSection(context.Get(), out, &trace);
        // The marriage ages stand after the second passage when they name an age.
        if (trace.size() > 2 && trace[2] == "ages") trace.erase(trace.begin() + 2);
        ASSERT_EQ((std::vector<std::string>(trace.begin(), trace.begin() + 3)),
                  (std::vector<std::string>{"passage1", "passage2", "passage3"}));
        trace.erase(trace.begin(), trace.begin() + 3);
        maleTrace.clear();
        for (auto it = trace.begin(); it != trace.end();) {
            if (it->front() != 'm') {
                ++it;
                continue;
            }
            maleTrace.push_back(it->substr(1));
            it = trace.erase(it);
        }
        if (male) maleCensus.Count(maleTrace);
        if (!male) {
            ASSERT_TRUE(maleTrace.empty());
        }
        census.Count(trace);
        for (const char* always : {"1", "2", "3", "4", "126", "168"})
            ASSERT_EQ(std::count(trace.begin(), trace.end(), always), 1) << always;
        if (!male) {
            ASSERT_EQ(std::count(trace.begin(), trace.end(), "6b"), 0);
        }
    }
    std::ofstream(std::string(QORVEL_BUILD_DIR) + "/marriage_census.txt") << census.Report();
    EXPECT_TRUE(census.Strays().empty());
    // Dead by the chart's own facts: 166b (HasCombination stays 0 for the
    // chart's branches), 172b (the day branch is never void) and 138 (the
    // day pillar's 空亡 lies in its own decade, which never holds its
    // branch). 118 is rare by its nature: metal and water both at 200 or more
    // leave the other three elements almost nothing (the best of this sweep
    // is 198 and 198 of 462).
    EXPECT_EQ(census.NeverFired(), (std::vector<std::string>{"118", "138", "166b", "172b"}));
    std::ofstream(std::string(QORVEL_BUILD_DIR) + "/male_marriage_census.txt") << maleCensus.Report();
    EXPECT_TRUE(maleCensus.Strays().empty());
    // Dead by the chart's own facts: 33 and 161b (the day branch is never
    // void, nor has the day pillar its own 空亡) and 139b (HasCombination
    // stays 0, so at most four positions count). Rare by their nature: 62
    // (no officer strength at all with exactly one combined branch), 115 (four
    // equal branches) and 160 (no wealth star, and a 羊刃 on the month or hour
    // branch that clashes the day branch).
    EXPECT_EQ(maleCensus.NeverFired(), (std::vector<std::string>{"33", "62", "115", "139b", "160", "161b"}));
}

}  // namespace
}  // namespace qorvel
