#include "pictures/extra_rows.h"

#include <gtest/gtest.h>

namespace qorvel {

namespace {

// The chart of 2000-01-01 12:00, a man: 己卯 丙子 戊午 戊午, day stem 戊.
PictureChartFacts Chart2000() {
    PictureChartFacts c;
    c.Pillars = {16, 13, 55, 55};
    c.IsMale = true;
    // Ten gods against 戊 of the main stems 壬 癸 己 甲 乙 戊 丙 丁 己 庚 辛 戊 (亥 first).
    c.BranchMainTenGod = {4, 5, 1, 6, 7, 0, 8, 9, 1, 2, 3, 0};
    c.PillarOwnPhase = {6, 10, 4, 4};  // 己 at 卯 病, 丙 at 子 胎, 戊 at 午 帝旺
    c.TenGodShortNames = {"比", "劫", "食", "伤", "才", "财", "杀", "官", "枭", "印"};
    return c;
}

TEST(ExtraRowsTest, NoSwitchGivesNoRows) {
    PictureChartFacts c = Chart2000();
    EXPECT_EQ(ExtraPillarRowsText(c), "");
    EXPECT_EQ(ExtraLuckRowsText(c), "");
}

TEST(ExtraRowsTest, EachPillarRow) {
    PictureChartFacts c = Chart2000();
    c.ZhuMoreZhi = true;
    c.ZhuMoreDi = true;
    c.ZhuMoreKong = true;
    EXPECT_EQ(ExtraPillarRowsText(c),
              "支亲  官          财          印          印          \r\n"
              "自坐  病          胎          帝旺        帝旺        \r\n"
              "空亡  申酉        申酉        子丑        子丑        \r\n");
}

TEST(ExtraRowsTest, VoidRowAloneAndTheLastDecade) {
    PictureChartFacts c = Chart2000();
    c.ZhuMoreKong = true;
    c.Pillars = {1, 0, 60, 59};  // 甲子, 癸亥 (0 and 60 alike), 壬戌
    EXPECT_EQ(ExtraPillarRowsText(c), "空亡  戌亥        子丑        子丑        子丑        \r\n");
}

TEST(ExtraRowsTest, LuckRowFollowsTheLuckDirection) {
    PictureChartFacts c = Chart2000();
    c.ZhuMoreZhi = true;
    // A man of an even (yin) year runs backward: 乙亥 甲戌 癸酉 ... 丙寅.
    EXPECT_EQ(ExtraLuckRowsText(c), "支亲 才    比    伤    食    劫    印    枭    比    官    杀    ");
    // A woman of the same year runs forward: 丁丑 戊寅 ... 丙戌.
    c.IsMale = false;
    EXPECT_EQ(ExtraLuckRowsText(c), "支亲 劫    杀    官    比    枭    印    劫    食    伤    比    ");
}

TEST(ExtraRowsTest, LuckRowNeedsThePillarSwitch) {
    PictureChartFacts c = Chart2000();
    c.ZhuMoreDi = true;
    c.ZhuMoreKong = true;
    EXPECT_EQ(ExtraLuckRowsText(c), "");
}

}  // namespace

}  // namespace qorvel
