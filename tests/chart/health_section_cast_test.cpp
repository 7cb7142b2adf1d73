// The health section on a whole cast, switched on alone with every display
// switch on: its heading, sentences, critical ages and tip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cast_fixture.h"
#include "judgement/closing_block.h"
#include "judgement/health_section.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

class HealthSectionCastTest : public CastFixture {
protected:
    static std::string HealthOnly() {
        return OnlyPosition(SectionPos::Health) + "bPreSymbol=1\r\nbExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n";
    }
};

TEST_F(HealthSectionCastTest, TheSectionMatchesItsGoldenFile) {
    Settings(HealthOnly());
    ASSERT_TRUE(Cast(Birth(1988, 7, 15, 9, 30, false)));
    const std::vector<std::string> dump = SectionDump();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/section_health.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : dump) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    EXPECT_EQ(dump, want);

    // The heading first, the engine's critical ages in the last sentence, the tip last.
    const std::string all = Dump();
    EXPECT_NE(all.find("体质健康：(测身体素质、易患疾病、肢体损伤等)"), std::string::npos);
    ASSERT_FALSE(engine->CriticalAges.empty());
    const std::string ages = judgement::CriticalAgeSentence(engine->CriticalAges);
    const std::string tip = "※" + LoadStr(text_id::TipHealth) + "※";
    ASSERT_NE(all.find(ages), std::string::npos);
    ASSERT_NE(all.find(tip), std::string::npos);
    EXPECT_LT(all.find(ages), all.find(tip));
}

}  // namespace

}  // namespace qorvel
