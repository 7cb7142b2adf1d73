/*
 * Tests the life-palace judgement on charts that vary only the year pillar, the day pillar, the
 * palace branch and the blade rule. The month pillar is always 丙寅 and the hour pillar 甲子.
 * WriteLifePalaceMeaning is run with a trace vector that collects the numbers of the rules that
 * fire, and the tests compare those traces. They also check the flags from LifePalaceFlags, the
 * house and branch text ids, and the body text and blue heading that are written.
 */
#include "judgement/life_palace_meaning.h"

#include <gtest/gtest.h>

#include "common/context_fixture.h"
#include "platform/memory_rich_text.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"

namespace qorvel {

namespace {

// Returns the index 0..11 of name in kBranchNames by linear search, or -1 when the name is not a
// branch.
int Branch(std::string_view name) {
    for (int i = 0; i < 12; ++i)
        if (kBranchNames[static_cast<size_t>(i)] == name) return i;
    return -1;
}

// A chart with the year and day pillars given, the life palace on a branch
// (pillar number b has branch b) and the blade rule.
struct PalaceChart : ContextFixture {
    // yangren defaults to 0. The tests pass 1 to select the other blade rule, under which the
    // blade of 己 becomes 未.
    PalaceChart(const char* year, const char* day, std::string_view palace, int yangren = 0)
        : ContextFixture(P(year), P("丙寅"), P(day), P("甲子")) {
        // The palace is set directly in Results after the fixture is built, so it is chosen by the
        // test rather than derived from the pillars.
        Results.LifePalace = static_cast<uint8_t>(Branch(palace));
        Settings.yangren = static_cast<uint8_t>(yangren);
    }
};

// The chart is taken by value, so each call builds its own output. The trace receives the numbers
// of the rules that fired, as strings, in the order they fired.
std::vector<std::string> Trace(PalaceChart chart) {
    SectionOutput out = chart.Output();
    std::vector<std::string> trace;
    judgement::WriteLifePalaceMeaning(chart.Context(), out, &trace);
    return trace;
}

// An empty expected trace means no rule fires even though some stars are present. For example, 华盖
// and 空亡 alone do not trigger rule 1, which also needs 孤辰 or 寡宿.
TEST(LifePalaceMeaning, Rules) {
    using V = std::vector<std::string>;
    struct Case {
        PalaceChart chart;
        V trace;
        const char* why;
    };
    const Case cases[] = {
        {PalaceChart("乙巳", "丙申", "辰"), V{"1"}, "华盖 of the day branch, 空亡 of 丙申, 寡宿 of 巳"},
        {PalaceChart("甲子", "甲午", "辰"), V{}, "华盖 and 空亡 without 孤辰 or 寡宿"},
        {PalaceChart("乙巳", "甲子", "辰"), V{}, "华盖 and 寡宿 without 空亡"},
        {PalaceChart("乙亥", "癸未", "巳"), V{"3"}, "驿马 of both the year and the day branch: once"},
        {PalaceChart("甲子", "丙午", "午"), V{"2"}, "羊刃 of 丙"},
        {PalaceChart("乙亥", "己未", "巳"), V{"2", "3"}, "羊刃 of 己 and 驿马"},
        {PalaceChart("乙亥", "己未", "巳", 1), V{"3"}, "with the tomb rule the blade of 己 is 未"},
        {PalaceChart("乙亥", "己未", "未", 1), V{"2"}, "华盖 twice, no 空亡"},
    };
    for (const Case& c : cases) EXPECT_EQ(Trace(c.chart), c.trace) << c.why;
}

// One day pillar for each of the ten stems. Each chart is traced under blade rule 0 and blade rule
// 1, and the test counts the palace branches where the two traces differ.
TEST(LifePalaceMeaning, TheBladeRuleChangesOnlyForYinDayStems) {
    for (const char* day : {"甲子", "乙丑", "丙寅", "丁卯", "戊辰", "己巳", "庚午", "辛未", "壬申", "癸酉"}) {
        int differing = 0;
        for (const std::string_view palace : kBranchNames)
            if (Trace(PalaceChart("甲子", day, palace, 0)) != Trace(PalaceChart("甲子", day, palace, 1))) ++differing;
        // A yin stem's two blade branches each carry the blade under one rule only.
        EXPECT_EQ(differing, IsYangStem(PillarStem(P(day))) ? 0 : 2) << day;
    }
}

// isVoid, lonely and widowed are yes/no flags. canopy and horse are counts, because the year
// branch and the day branch can each contribute one. For example, a 甲子 year and a 甲子 day with
// palace 寅 give horse 2.
TEST(LifePalaceMeaning, Flags) {
    struct Case {
        const char *year, *day, *palace;
        bool isVoid, lonely, widowed;
        int canopy, horse;
    };
    const Case cases[] = {
        {"甲子", "癸亥", "子", true, false, false, 0, 0},   // 癸亥 counts as the 60th pillar: 子 丑 are void
        {"甲子", "癸亥", "丑", true, false, false, 0, 0},   //
        {"甲子", "癸亥", "戌", false, false, true, 0, 0},   // 寡宿 of 子
        {"甲子", "甲子", "戌", true, false, true, 0, 0},    // 甲子 voids 戌 亥
        {"甲子", "甲子", "寅", false, true, false, 0, 2},   // 孤辰 of 子; 驿马 of 子 twice
        {"丙戌", "庚辰", "亥", false, true, false, 0, 0},   // 孤辰 of 戌 is 亥
        {"丙戌", "庚辰", "未", false, false, true, 0, 0},   // 寡宿 of 戌 is 未
        {"丙戌", "壬午", "戌", false, false, false, 2, 0},  // 华盖 of 戌 and of 午
    };
    for (const Case& c : cases) {
        const PalaceChart chart(c.year, c.day, c.palace);
        const judgement::PalaceFlags f = judgement::LifePalaceFlags(chart.Context());
        EXPECT_EQ(f.branch, Branch(c.palace));
        EXPECT_EQ(f.isVoid, c.isVoid) << c.day << c.palace;
        EXPECT_EQ(f.lonely, c.lonely) << c.year << c.palace;
        EXPECT_EQ(f.widowed, c.widowed) << c.year << c.palace;
        EXPECT_EQ(f.canopy, c.canopy) << c.year << c.day << c.palace;
        EXPECT_EQ(f.horse, c.horse) << c.year << c.day << c.palace;
    }
}

// Each house text covers a pair of branches, except 午 and 未, which each have a text of their own.
TEST(LifePalaceMeaning, HouseOfEachPalaceBranch) {
    const std::pair<const char*, int> houses[] = {
        {"子", text_id::PalaceHouseZiChou},  {"丑", text_id::PalaceHouseZiChou},  {"寅", text_id::PalaceHouseYinHai},
        {"亥", text_id::PalaceHouseYinHai},  {"卯", text_id::PalaceHouseMaoXu},   {"戌", text_id::PalaceHouseMaoXu},
        {"辰", text_id::PalaceHouseChenYou}, {"酉", text_id::PalaceHouseChenYou}, {"巳", text_id::PalaceHouseSiShen},
        {"申", text_id::PalaceHouseSiShen},  {"午", text_id::PalaceHouseWu},      {"未", text_id::PalaceHouseWei},
    };
    for (const auto& [branch, id] : houses) EXPECT_EQ(judgement::PalaceHouseTextId(Branch(branch)), id) << branch;
    EXPECT_EQ(judgement::PalaceBranchTextId(Branch("亥")), 8230);
    EXPECT_EQ(judgement::PalaceBranchTextId(Branch("戌")), 8241);
}

// Runs twice, with and without the ● line prefix. All explain settings are switched off, so only
// the body goes to chart.Text and the heading goes to the pane.
TEST(LifePalaceMeaning, BodyAndHeading) {
    for (const bool marks : {true, false}) {
        PalaceChart chart("乙巳", "丙申", "辰");
        chart.Facts.LinePrefix = marks ? "●" : "";
        chart.Settings.bExplainNeutral = chart.Settings.bExplainGood = chart.Settings.bExplainBad = 0;
        MemoryRichText pane;
        SectionOutput out{chart.Text, chart.Explain, &pane};
        judgement::WriteLifePalaceMeaning(chart.Context(), out);
        // Every body line is indented by two spaces plus the prefix. There are three lines, each
        // ending in "\r\n", and one blank line closes the block.
        const std::string l = marks ? "  ●" : "  ";
        EXPECT_EQ(chart.Text, l + LoadStr(text_id::LifePalaceChen) + "\r\n" + l + LoadStr(text_id::PalaceHouseChenYou) +
                                  "\r\n" + l + "命宫带有华盖和空亡，并且有孤辰寡宿，" +
                                  LoadStr(text_id::PalaceCanopyVoidRest) + "\r\n\r\n");
        EXPECT_TRUE(chart.Explain.NeutralLines().empty());  // the engine's collector is left alone
        // The heading is written only to the pane, in blue, and never appears in chart.Text.
        EXPECT_EQ(pane.Line(0), "命宫寓意：");
        EXPECT_EQ(pane.Doc().lines[0].runs[0].format.color, clBlue);
    }
}

}  // namespace

}  // namespace qorvel
