// The birth-date, year-pillar and day-pillar reports of whole casts: the
// pillars and lunar date they read, and the three texts of one chart as a
// golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "cast_fixture.h"
#include "judgement/birth_pillar_reports.h"
#include "texts/string_table.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace {

class BirthPillarReportsCastTest : public CastFixture {
protected:
    std::string Verdict() {
        std::string text = "old";
        EXPECT_TRUE(engine->BirthDateVerdictReport(text));
        return text;
    }
    std::string Character() {
        std::string text = "old";
        engine->JiaziCharacterReport(text);
        return text;
    }
    std::string OnePillar() {
        std::string text = "old";
        engine->OnePillarReading(text);
        return text;
    }
};

std::string SectionText(const char* bank, int key) {
    return judgement::JiaziCharacterText(key, TextResource::Named(bank));
}

// Every line end of a report is CR LF.
bool OnlyCrLf(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
    }
    return true;
}

// 1983-06-01: year 癸亥 (stored 0), so the verdict reads 1100 and the
// character its section [0], the last of the bank. 2000-01-06: day 癸亥, so the
// reading takes 9359 and 9459 and the YIZHU section [0].
TEST_F(BirthPillarReportsCastTest, LastPillarOfTheCycleReadsItsOwnTexts) {
    ASSERT_TRUE(Cast(Birth(1983, 6, 1, 10, 0)));
    ASSERT_EQ(engine->Results.Pillars[0], 0);
    EXPECT_EQ(Verdict().rfind("★癸亥年生:" + LoadStr(1100) + "\r\n\r\n●", 0), 0u);
    const std::string character = Character();
    EXPECT_EQ(character.rfind("癸亥年生人", 0), 0u) << character;
    EXPECT_EQ(character, SectionText("JIAZIDUAN", 0));

    ASSERT_TRUE(Cast(Birth(2000, 1, 6, 12, 0)));
    ASSERT_EQ(engine->Results.Pillars[2], 0);
    const std::string reading = OnePillar();
    const std::string head = "【日柱论命】\r\n\r\n" + LoadStr(9359) + "\r\n\r\n" + LoadStr(9459) + "\r\n";
    EXPECT_EQ(reading.rfind(head, 0), 0u) << reading;
    const auto section = TextResource::Named("YIZHU").Section("[0]", judgement::OnePillarRules());
    ASSERT_TRUE(section && !section->empty());
    EXPECT_NE(reading.find(std::string(59, '-') + "\r\n" + section->front() + "\r\n"), std::string::npos);
    EXPECT_EQ(reading.rfind("\r\n\r\n"), reading.size() - 4);
}

// 己卯 丙子 戊午 戊午, lunar 冬月二十五日: the three reports whole.
TEST_F(BirthPillarReportsCastTest, ThreeReportsOfOneChartMatchTheGoldenFile) {
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    ASSERT_EQ(engine->LunarDate.Month, 11);
    ASSERT_EQ(engine->LunarDate.Day, 25);
    const std::string verdict = Verdict(), character = Character(), reading = OnePillar();
    for (const std::string* text : {&verdict, &character, &reading}) {
        EXPECT_TRUE(OnlyCrLf(*text));
        EXPECT_NE(text->find("\r\n"), std::string::npos);
    }
    std::string got =
        "== 年月日时断命\r\n" + verdict + "\r\n== 六十甲子性格断\r\n" + character + "== 一柱论命\r\n" + reading;
    // Stored with LF line ends.
    std::string stored;
    for (char c : got)
        if (c != '\r') stored += c;

    const std::string path = std::string(QORVEL_TEST_DATA) + "/birth_pillar_reports_2000.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1')
        std::ofstream(path, std::ios::binary) << stored;
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    const std::string want((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, want);
}

}  // namespace

}  // namespace qorvel
