// The character section on a whole cast, switched on alone: with every
// display switch on (its heading, sentences and tip as a golden file) and
// with every sentence switched off (heading and tip still there).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cast_fixture.h"
#include "judgement/character_section.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

constexpr std::string_view kHeading = "性格特征：(测个人性情、先天禀赋、相貌、喜好等)";

class CharacterSectionCastTest : public CastFixture {
protected:
    static std::string CharacterOnly(bool sentencesOn) {
        const std::string on = sentencesOn ? "1" : "0";
        return OnlyPosition(SectionPos::Character) + "bPreSymbol=1\r\nbExplainNeutral=" + on +
               "\r\nbExplainGood=" + on + "\r\nbExplainBad=" + on + "\r\n";
    }
};

TEST_F(CharacterSectionCastTest, TheSectionMatchesItsGoldenFile) {
    Settings(CharacterOnly(true));
    ASSERT_TRUE(Cast(Birth(1988, 7, 15, 9, 30, false)));
    const std::vector<std::string> dump = SectionDump();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/section_character.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : dump) out << line << '\n';
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::vector<std::string> want;
    for (std::string line; std::getline(file, line);) want.push_back(line);
    EXPECT_EQ(dump, want);

    // The heading, the day stem's verse under its heading, the tip last.
    const std::string all = Dump();
    const std::string verse = judgement::DayStemVerse(engine->Results.StemOf[PillarPos::Day]);
    const std::string firstLine = verse.substr(0, verse.find("\r\n"));
    const std::string tip = "※" + LoadStr(text_id::TipCharacter) + "※";
    ASSERT_NE(all.find(kHeading), std::string::npos);
    // The heading ends its line; the verse's lines stand under its text.
    const size_t heading = all.find(std::string(judgement::kVerseHeading) + "\n");
    ASSERT_NE(heading, std::string::npos);
    const size_t next = all.find('\n', heading) + 1;
    const std::string nextLine = all.substr(next, all.find('\n', next) - next);
    EXPECT_TRUE(nextLine.ends_with("|\u3000\u3000" + firstLine)) << nextLine;
    ASSERT_NE(all.find(tip), std::string::npos);
    EXPECT_LT(all.find(kHeading), all.find(tip));
}

TEST_F(CharacterSectionCastTest, HeadingAndTipStayWhenEverySentenceIsSwitchedOff) {
    Settings(CharacterOnly(false));
    ASSERT_TRUE(Cast(Birth(1988, 7, 15, 9, 30, false)));
    const std::string all = Dump();
    EXPECT_NE(all.find(kHeading), std::string::npos);
    EXPECT_NE(all.find("※" + LoadStr(text_id::TipCharacter) + "※"), std::string::npos);
    EXPECT_EQ(all.find(std::string(judgement::kVerseHeading)), std::string::npos);
    EXPECT_EQ(all.find(LoadStr(text_id::CharacterTenGodPeer + engine->Results.Branches[PillarPos::Month].TenGod)),
              std::string::npos);
}

}  // namespace

}  // namespace qorvel
