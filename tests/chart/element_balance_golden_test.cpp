// The element-balance section of whole casts, with only its switch on: the
// heading, the three count lines and the composed text with its tip, line by
// line with their formats.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cast_fixture.h"

namespace qorvel {

namespace {

class ElementBalanceGoldenTest : public CastFixture {
protected:
    // The dumped lines from the section's heading to its tip, inclusive.
    std::vector<std::string> SectionLines() const {
        std::vector<std::string> all, section;
        std::istringstream in(Dump());
        for (std::string line; std::getline(in, line);) all.push_back(line);
        bool inside = false;
        for (const std::string& line : all) {
            if (line.find("|命局生克制化：") != std::string::npos) inside = true;
            if (!inside) continue;
            section.push_back(line);
            if (line.find("|※提示：") != std::string::npos) break;
        }
        return section;
    }

    void CompareWithGolden(const std::string& name) const {
        const std::vector<std::string> got = SectionLines();
        ASSERT_GT(got.size(), 4u);
        const std::string path = std::string(QORVEL_TEST_DATA) + "/" + name;
        if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
            std::ofstream out(path, std::ios::binary);
            for (const std::string& line : got) out << line << '\n';
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file) << "missing " << path;
        std::vector<std::string> want;
        for (std::string line; std::getline(file, line);) want.push_back(line);
        for (size_t i = 0; i < want.size() && i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i;
        EXPECT_EQ(got.size(), want.size());
    }
};

constexpr const char* kOnlyElementBalance = "jp1=00100000\r\njp2=000000000\r\njp3=00000000000\r\n";

// 己卯 丙子 戊午 戊午: a 子 month (the winter remedy), no month pattern, no
// pillar of the favourable element.
TEST_F(ElementBalanceGoldenTest, Male2000InAZiMonth) {
    Settings(kOnlyElementBalance);
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    CompareWithGolden("element_balance_male_2000.txt");
}

// 戊辰 己未 乙丑 丁丑: a 未 month (the summer remedy), two month patterns and
// the special pattern 从财格 taken as the chart's pattern.
TEST_F(ElementBalanceGoldenTest, Female1988InAWeiMonthWithASpecialPattern) {
    Settings(kOnlyElementBalance);
    ASSERT_TRUE(Cast(Birth(1988, 7, 9, 2, 30, false)));
    CompareWithGolden("element_balance_female_1988.txt");

    // The engine's own member gives the two useful-god lines of the section.
    std::string useful;
    engine->ClassicUsefulText(useful);
    const size_t lineEnd = useful.find("\r\n");
    ASSERT_NE(lineEnd, std::string::npos);
    bool found = false;
    for (int i = 0; i < pane.LineCount(); ++i)
        if (pane.Line(i) == useful.substr(0, lineEnd) && pane.Line(i + 1) == useful.substr(lineEnd + 2)) found = true;
    EXPECT_TRUE(found) << useful;
}

}  // namespace

}  // namespace qorvel
