// The family and children section on a whole cast, switched on alone with
// every display switch on: its heading, sentences, twins line and tip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "cast_fixture.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

class FamilySectionCastTest : public CastFixture {
protected:
    static std::string FamilyOnly() {
        return OnlyPosition(SectionPos::Family) +
               "bPreSymbol=1\r\nbExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n";
    }
};

TEST_F(FamilySectionCastTest, TheSectionMatchesItsGoldenFile) {
    Settings(FamilyOnly());
    ASSERT_TRUE(Cast(Birth(1988, 7, 15, 9, 30, false)));
    const std::vector<std::string> dump = SectionDump();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/section_family.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : dump) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    EXPECT_EQ(dump, want);

    // The heading, the opening sentences, then the twins line and the tip last.
    const std::string all = Dump();
    const size_t heading = all.find("家庭子女：(测父母、兄弟姐妹、子女、家庭关系等)");
    const size_t first = all.find("头胎生");
    const size_t twins = all.find(LoadStr(text_id::TwinsLine));
    const size_t tip = all.find("※" + LoadStr(text_id::TipFamily) + "※");
    ASSERT_NE(heading, std::string::npos);
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(twins, std::string::npos);
    ASSERT_NE(tip, std::string::npos);
    EXPECT_LT(heading, first);
    EXPECT_LT(first, twins);
    EXPECT_LT(twins, tip);
}

}  // namespace

}  // namespace qorvel
