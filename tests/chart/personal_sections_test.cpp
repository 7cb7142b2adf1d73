// The four composed personal sections on a whole cast: ten-god placement,
// bone weight, life palace and favourable choices, each switched on alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cast_fixture.h"
#include "judgement/closing_block.h"

namespace qorvel {

namespace {

class PersonalSectionsTest : public CastFixture {
protected:
    // 乙亥 己丑 己未 乙亥, male, lunar 乙亥 twelfth month, day 4: the year and
    // the hour pillar pair 七杀 over 正财, the month pillar is 比肩 twice; the
    // palace 巳 is the horse of both the year and the day branch and the blade
    // of the day stem.
    static TMlInfo Chart() { return Birth(1996, 1, 23, 21, 30); }
};

TEST_F(PersonalSectionsTest, EachSectionMatchesItsGoldenFile) {
    struct Case {
        int position;
        const char* file;
    };
    const Case cases[] = {
        {SectionPos::TenGodPlacement, "section_ten_god_placement.txt"},
        {SectionPos::BoneWeight, "section_bone_weight.txt"},
        {SectionPos::LifePalace, "section_life_palace.txt"},
        {SectionPos::FavourableChoices, "section_favourable_choices.txt"},
    };
    for (const Case& c : cases) {
        Settings(OnlyPosition(c.position) + "bPreSymbol=1\r\n");
        ASSERT_TRUE(Cast(Chart()));
        const std::vector<std::string> dump = SectionDump();
        const std::string path = std::string(QORVEL_TEST_DATA) + "/" + c.file;
        if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
            std::ofstream out(path, std::ios::binary);
            for (const std::string& line : dump) out << line << '\n';
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "missing " << path;
        std::vector<std::string> want;
        for (std::string line; std::getline(file, line);) want.push_back(line);
        EXPECT_EQ(dump, want) << c.file;
    }
}

TEST_F(PersonalSectionsTest, TheLinesShowWithEveryDisplaySwitchOff) {
    for (const int position :
         {SectionPos::TenGodPlacement, SectionPos::BoneWeight, SectionPos::LifePalace, SectionPos::FavourableChoices}) {
        Settings(OnlyPosition(position) + "bExplainNeutral=1\r\nbExplainGood=1\r\nbExplainBad=1\r\n");
        ASSERT_TRUE(Cast(Chart()));
        const std::vector<std::string> on = SectionDump();
        Settings(OnlyPosition(position) + "bExplainNeutral=0\r\nbExplainGood=0\r\nbExplainBad=0\r\n");
        ASSERT_TRUE(Cast(Chart()));
        EXPECT_EQ(SectionDump(), on) << position;
        EXPECT_GT(on.size(), 4u) << position;  // heading, body lines and tip
    }
}

TEST_F(PersonalSectionsTest, TheBoneWeightIsKeptWithTheChartWhenItsSectionRuns) {
    // 乙亥 year 0.9两, 丑 month (entry 12) 0.5两, lunar day 4 1.5两, 亥 hour 0.6两.
    Settings(OnlyPosition(SectionPos::BoneWeight));
    ASSERT_TRUE(Cast(Chart()));
    ASSERT_EQ(engine->Results.Pillars, (std::array<int16_t, 4>{12, 26, 56, 12}));
    ASSERT_EQ(engine->LunarDate.Day, 4);
    EXPECT_EQ(engine->Results.BoneWeight, 35);
    ChartResults copy;
    engine->GetRecordBlocks(nullptr, &copy, nullptr, nullptr, nullptr);
    EXPECT_EQ(copy.BoneWeight, 35);
    Settings(OnlyPosition(SectionPos::TenGodPlacement));
    ASSERT_TRUE(Cast(Chart()));
    EXPECT_EQ(engine->Results.BoneWeight, 0);  // only the section sets it
}

TEST_F(PersonalSectionsTest, TheEngineAnswersTheTenGodPresence) {
    Settings(OnlyPosition(SectionPos::TenGodPlacement));
    ASSERT_TRUE(Cast(Chart()));  // 比肩 in the month and day stems and in 丑 and 未
    TShenStruct peer;
    engine->GetTenGodPresence(0, peer);
    EXPECT_EQ(peer.StemCount, 2);
    EXPECT_EQ(peer.HiddenCount, 2);
    EXPECT_EQ(peer.InTomb, 1);
}

}  // namespace

}  // namespace qorvel
