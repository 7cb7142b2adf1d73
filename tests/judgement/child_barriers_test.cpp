// The child barriers a chart meets by its hour branch, and the report's form.
#include "judgement/child_barriers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "chartdata/chart_tables.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {
namespace {

using Pillars = std::array<int16_t, 4>;

int16_t P(std::string_view name) {
    for (int p = 0; p < 60; ++p)
        if (PillarName(p) == name) return static_cast<int16_t>(p);
    ADD_FAILURE() << "no pillar " << name;
    return 0;
}

// A pillar whose branch is the named one.
int16_t WithBranch(std::string_view branch) {
    for (int p = 0; p < 60; ++p)
        if (BranchName(p) == branch) return static_cast<int16_t>(p);
    ADD_FAILURE() << "no branch " << branch;
    return 0;
}

bool Meets(const Pillars& chart, std::string_view barrier) {
    for (int n : ChildBarriersMet(chart))
        if (ChildBarrierName(n) == barrier) return true;
    return false;
}

TEST(ChildBarriersTest, AllIntroductionAndAdviceTextsArePresent) {
    EXPECT_EQ(CheckTextUses(kChildBarrierTextUses), std::vector<std::string>{});
    EXPECT_EQ(ChildBarrierName(1), "短命关");
    EXPECT_EQ(ChildBarrierName(23), "百日关");
    EXPECT_EQ(ChildBarrierName(31), "取命关");
    EXPECT_EQ(ChildBarrierName(32), "");
}

TEST(ChildBarriersTest, YearBranchRulesCountFromTheYearBranch) {
    // A 辰 hour in a 子 year: 子 + 4 is 辰 (五鬼关); 短命关 of a 子 year wants 巳.
    const Pillars chen = {P("甲子"), P("丙寅"), P("甲子"), P("戊辰")};
    EXPECT_TRUE(Meets(chen, "五鬼关"));
    EXPECT_FALSE(Meets(chen, "短命关"));
    const Pillars si = {P("甲子"), P("丙寅"), P("甲子"), P("己巳")};
    EXPECT_TRUE(Meets(si, "短命关"));
    EXPECT_FALSE(Meets(si, "五鬼关"));
    // 天狗关: two branches before the year branch (丑 year: 亥 hour).
    EXPECT_TRUE(Meets({P("乙丑"), P("丙寅"), P("甲子"), P("乙亥")}, "天狗关"));
    // 天吊关 of a 丑 year is met by 子 and by 卯.
    EXPECT_TRUE(Meets({P("乙丑"), P("丙寅"), P("甲子"), P("甲子")}, "天吊关"));
    EXPECT_TRUE(Meets({P("乙丑"), P("丙寅"), P("甲子"), P("丁卯")}, "天吊关"));
    EXPECT_FALSE(Meets({P("乙丑"), P("丙寅"), P("甲子"), P("庚午")}, "天吊关"));
}

TEST(ChildBarriersTest, HundredDaysBarrierInAZiMonthIsMetByTheFourStartingBranches) {
    for (int h = 0; h < 12; ++h) {
        const std::string branch(BranchName(h));
        const bool expected = branch == "亥" || branch == "寅" || branch == "巳" || branch == "申";
        const Pillars chart = {P("甲子"), P("丙子"), P("甲子"), WithBranch(branch)};
        EXPECT_EQ(Meets(chart, "百日关"), expected) << branch;
    }
}

TEST(ChildBarriersTest, SeasonAndDayStemCellsAreMetByAnyOfTheirBranches) {
    // 将军箭 in spring: 酉, 戌 or 辰.
    for (const char* hour : {"酉", "戌", "辰"})
        EXPECT_TRUE(Meets({P("甲子"), P("丁卯"), P("甲子"), WithBranch(hour)}, "将军箭")) << hour;
    EXPECT_FALSE(Meets({P("甲子"), P("丁卯"), P("甲子"), WithBranch("子")}, "将军箭"));
    // 鸡飞关 of a 庚 day: 卯, 未 or 亥; of a 甲 day: 酉 or 丑.
    for (const char* hour : {"卯", "未", "亥"})
        EXPECT_TRUE(Meets({P("甲子"), P("丙子"), P("庚午"), WithBranch(hour)}, "鸡飞关")) << hour;
    EXPECT_FALSE(Meets({P("甲子"), P("丙子"), P("甲子"), WithBranch("卯")}, "鸡飞关"));
    EXPECT_TRUE(Meets({P("甲子"), P("丙子"), P("甲子"), WithBranch("丑")}, "鸡飞关"));
}

TEST(ChildBarriersTest, ReportListsTheMetBarriersInTheirFixedOrder) {
    const Pillars chart = {P("甲子"), P("丙子"), P("甲子"), P("戊辰")};
    const std::vector<int> met = ChildBarriersMet(chart);
    ASSERT_FALSE(met.empty());
    EXPECT_TRUE(std::is_sorted(met.begin(), met.end()));
    const std::string text = ChildBarriersReport(chart);
    const std::string intro = TextResource::Named(kChildBarrierTexts).Section("[0]")->front();
    std::string expected = intro + "\r\n\r\n※犯有以下关煞：\r\n\r\n";
    for (int n : met)
        expected += "◆" + std::string(ChildBarrierName(n)) + "（" +
                    TextResource::Named(kChildBarrierTexts).Section("[" + std::to_string(n) + "]")->front() + "）\r\n";
    EXPECT_EQ(text, expected);
}

TEST(ChildBarriersTest, AChartMeetingNoBarrierGetsTheIntroductionAlone) {
    // A 寅 hour of a 甲 day in a 未 month of a 子 year: no table names 寅 there.
    const Pillars chart = {P("甲子"), P("辛未"), P("甲子"), P("丙寅")};
    EXPECT_TRUE(ChildBarriersMet(chart).empty());
    const std::string intro = TextResource::Named(kChildBarrierTexts).Section("[0]")->front();
    EXPECT_EQ(ChildBarriersReport(chart), intro + "\r\n\r\n※犯有以下关煞：\r\n\r\n");
}

}  // namespace
}  // namespace qorvel::judgement
