// The ancestry section on a whole cast, switched on alone with every display
// switch on: its heading, sentences and tip as a golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "cast_fixture.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

class AncestrySectionCastTest : public CastFixture {
protected:
    static std::string AncestryOnly() {
        return OnlyPosition(SectionPos::Ancestry) +
               "bPreSymbol=1\r\nbExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n";
    }
};

TEST_F(AncestrySectionCastTest, TheSectionMatchesItsGoldenFile) {
    Settings(AncestryOnly());
    ASSERT_TRUE(Cast(Birth(1988, 7, 15, 9, 30, false)));
    const std::vector<std::string> dump = SectionDump();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/section_ancestry.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : dump) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    EXPECT_EQ(dump, want);

    // The heading first, the driver's fixed tip last.
    const std::string all = Dump();
    const size_t heading = all.find("祖业遗产：(测祖父辈、遗产、家境等)");
    const size_t tip = all.find("※" + LoadStr(text_id::TipAncestry) + "※");
    ASSERT_NE(heading, std::string::npos);
    ASSERT_NE(tip, std::string::npos);
    EXPECT_LT(heading, tip);
}

}  // namespace

}  // namespace qorvel
