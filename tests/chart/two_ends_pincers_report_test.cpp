// The two-ends-pincers report of a whole cast, as the other-methods list
// shows it: the whole text against its golden file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "cast_fixture.h"
#include "chartdata/chart_tables.h"
#include "judgement/two_ends_pincers.h"

namespace qorvel {

namespace {

// The golden file keeps the report's CR LF line ends as plain LF.
std::string WithLf(std::string text) {
    for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.replace(at, 2, "\n");
    return text;
}

class TwoEndsPincersReportTest : public CastFixture {};

// 己卯 丙子 戊午 戊午: year stem 己 and hour pillar 戊午 read 8600 + 360 + 30 + 3 and 9265.
TEST_F(TwoEndsPincersReportTest, Male2000ReadsYearStemJiAndHourPillarWuWu) {
    ASSERT_TRUE(Cast(Birth(2000, 1, 1, 12, 0)));
    ASSERT_EQ(kPillarNames[static_cast<size_t>(engine->Results.Pillars[0])], "己卯");
    ASSERT_EQ(kPillarNames[static_cast<size_t>(engine->Results.Pillars[3])], "戊午");
    const judgement::TwoEndsPincersIds ids =
        judgement::TwoEndsPincersTextIds(engine->Results.Pillars[0], engine->Results.Pillars[3]);
    EXPECT_EQ(ids.reading, 8993);
    EXPECT_EQ(ids.verdict, 9265);

    std::string text = "前一份报告";
    engine->TwoEndsPincersReport(text);
    const std::string path = std::string(QORVEL_TEST_DATA) + "/two_ends_pincers_male_2000.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        out << WithLf(text);
    }
    std::ifstream file(path, std::ios::binary);
    ASSERT_TRUE(file) << "missing " << path;
    std::ostringstream want;
    want << file.rdbuf();
    EXPECT_EQ(WithLf(text), want.str());
    // Nothing of the earlier text stays, and every line break is CR LF.
    EXPECT_EQ(text.rfind("己年戊午时：", 0), 0u);
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        EXPECT_EQ(text[at - 1], '\r') << at;
}

}  // namespace

}  // namespace qorvel
