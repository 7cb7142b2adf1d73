// The element score and element value reports over four pillars: the seasonal
// and hidden-stem tables, the balance, the yin-yang value and its climate
// characters.
#include "judgement/element_reports.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "chartdata/chart_tables.h"

namespace qorvel::judgement {
namespace {

using Pillars = std::array<int16_t, 4>;

// Pillar numbers by name (甲子 1 ... 癸亥 0).
int16_t P(std::string_view name) {
    for (int p = 0; p < 60; ++p)
        if (PillarName(p) == name) return static_cast<int16_t>(p);
    ADD_FAILURE() << "no pillar " << name;
    return 0;
}

Pillars Chart(std::string_view y, std::string_view m, std::string_view d, std::string_view h) {
    return {P(y), P(m), P(d), P(h)};
}

TEST(ElementReportsTest, YinYangValueWeighsTheSeasonsElementByOnePointTwo) {
    struct Case {
        Pillars pillars;
        int tenths;
    };
    const Case cases[] = {
        // 子 month, winter: 甲 3 twice (+60), 子 -7 x 1.2 four times (-336), 丙 7 (+70),
        // the day stem 壬 -5 x 1.2 (-60).
        {Chart("甲子", "丙子", "壬子", "甲子"), -266},
        // The same with the day stem 甲: the 壬's -60 becomes +30.
        {Chart("甲子", "丙子", "甲子", "甲子"), -176},
        // 丑 counts as water in a winter month: -6 x 1.2.
        {Chart("乙丑", "丙子", "甲子", "甲子"), 10 - 72 + 70 - 84 + 30 - 84 + 30 - 84},
        // In a summer month 丑 is plain -6, 午 5 x 1.2, 子 plain -7.
        {Chart("乙丑", "甲午", "甲子", "甲子"), 10 - 60 + 30 + 60 + 30 - 70 + 30 - 70},
        // 癸 -7, 亥 -5, 庚 -1 twice, 午 5 x 1.2 twice, 甲 3, 申 -1.
        {Chart("癸亥", "庚午", "庚午", "甲申"), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(YinYangTenths(c.pillars), c.tenths) << PillarName(c.pillars[0]);
}

TEST(ElementReportsTest, YinYangRowsFollowTheirBounds) {
    struct Case {
        int tenths;
        int row;
    };
    const Case cases[] = {{0, 5},  {-1, 5},  {-10, 5},  {-11, 6},  {9, 5},    {10, 4},  {60, 0},
                          {69, 0}, {70, -1}, {356, -1}, {-70, 10}, {-61, 10}, {-60, 9}, {-71, -1}};
    for (const Case& c : cases) EXPECT_EQ(YinYangRow(c.tenths), c.row) << c.tenths;
    EXPECT_EQ(YinYangRowText(0), "丙、巳");
    EXPECT_EQ(YinYangRowText(5), "乙、戊、卯");
    EXPECT_EQ(YinYangRowText(11), "癸、子");
}

TEST(ElementReportsTest, ClimateCharactersComeFromTwoNeighbouringRows) {
    struct Case {
        Pillars pillars;
        const char* line;
        int16_t row;
    };
    const Case cases[] = {
        {Chart("癸亥", "庚午", "庚午", "甲申"), "阴阳值：0.0，乙、戊、卯、己、庚、申为调候用神\r\n", 5},
        {Chart("庚午", "庚午", "辛卯", "辛卯"), "阴阳值：6.0，丙、巳、未为调候用神\r\n", 0},
        {Chart("癸亥", "庚午", "丁丑", "丁丑"), "阴阳值：-7.0，丑、癸、子为调候用神\r\n", 10},
        {Chart("庚午", "庚午", "辛卯", "戊戌"), "阴阳值：7.0，无调候用神\r\n", 77},
    };
    for (const Case& c : cases) {
        ElementReportValues values;
        values.YinYangIndex = 77;  // kept when no row fits
        const std::string text = ElementBalanceReport(c.pillars, "某", values);
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        EXPECT_EQ(values.YinYangIndex, c.row) << c.line;
    }
}

// Four 寅 branches in a 寅 month: 寅 holds 甲 60, 丙 30 and 戊 10.
TEST(ElementReportsTest, HiddenWuOfYinCountsInTheScoresButNotInTheValues) {
    const Pillars chart = Chart("甲寅", "丙寅", "甲寅", "丙寅");
    ElementReportValues values;
    ElementScoreReport(chart, "某", values);
    // 寅 coefficients: 水 0.862 木 1.571 火 1.548 土 0.924 金 0.716.
    EXPECT_NEAR(values.ElementQuantities[Element::Earth], 4 * 10 * 0.924, 1e-3);
    EXPECT_NEAR(values.ElementQuantities[Element::Wood], 2 * 100 * 1.571 + 4 * 60 * 1.571, 1e-3);
    EXPECT_NEAR(values.ElementQuantities[Element::Fire], 2 * 100 * 1.548 + 4 * 30 * 1.548, 1e-3);
    EXPECT_EQ(values.ElementQuantities[Element::Water], 0.0f);
    EXPECT_NEAR(values.Helping, values.ElementQuantities[Element::Wood], 1e-3);  // 甲 day: wood and water help
    EXPECT_NEAR(values.QuantityAverage, values.QuantityTotal * 0.2f, 1e-3);

    const std::string text = ElementBalanceReport(chart, "某", values);
    EXPECT_EQ(values.BalanceValues[Element::Earth], 0.0f);
    // Stem values in a 寅 month: 甲 1.14, 丙 1.2; hidden: 寅's 甲 0.798, 丙 0.36.
    EXPECT_NEAR(values.BalanceValues[Element::Wood], 2 * 1.14 + 4 * 0.798, 1e-4);
    EXPECT_NEAR(values.BalanceValues[Element::Fire], 2 * 1.2 + 4 * 0.36, 1e-4);
    // Same kind (wood 5.472) against other kind (fire 3.84): strong, 火 土 金 wanted.
    EXPECT_NE(text.find("同类比异类数值大，日主强，以火、土、金为喜用（此为平衡用神）\r\n\r\n"), std::string::npos);
    EXPECT_NEAR(values.YinYangValue, 35.6f, 1e-4);
}

TEST(ElementReportsTest, AWeakDayMasterWantsItsOwnElementAndTheOneProducingIt) {
    ElementReportValues values;
    const std::string text = ElementBalanceReport(Chart("庚申", "庚申", "甲申", "庚午"), "某", values);
    EXPECT_LT(values.SameSide, values.OtherSide);
    EXPECT_NE(text.find("同类比异类数值小，日主弱，以木、水为喜用（此为平衡用神）\r\n\r\n"), std::string::npos);
}

TEST(ElementReportsTest, TheNameIsTakenAsItIsNeverAsAFormat) {
    ElementReportValues values;
    const std::string text = ElementScoreReport(Chart("甲子", "丙子", "壬子", "甲子"), "%s%d％", values);
    EXPECT_EQ(text.rfind("命主：%s%d％\r\n\r\n四柱：甲子  丙子  壬子  甲子\r\n\r\n", 0), 0u) << text;
    const std::string balance = ElementBalanceReport(Chart("甲子", "丙子", "壬子", "甲子"), "%n", values);
    EXPECT_EQ(balance.rfind("命主：%n\r\n", 0), 0u);
    EXPECT_NE(balance.find("阴阳原值表：\r\n+7=丙、巳\r\n+6=未\r\n"), std::string::npos);
    EXPECT_NE(balance.find("-6=丑\r\n-7=癸、子\r\n"), std::string::npos);
}

}  // namespace
}  // namespace qorvel::judgement
