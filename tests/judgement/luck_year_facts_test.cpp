#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context_fixture.h"
#include "judgement/luck_year_facts.h"
#include "platform/num_util.h"

namespace qorvel {
namespace {

// The pillar year that gives the annual pillar `annual` at `age`.
int PillarYearFor(int age, int annual) { return 1900 + FloorMod(annual - age - 6896 - 1900, 60); }

LuckYearFacts FactsAt(const ContextFixture& chart, int age) {
    LuckYearFacts f{};
    f.Age = static_cast<int16_t>(age);
    judgement::BuildLuckYearFacts(chart.Context(), f);
    return f;
}

// The annual branch record of a chart in the year whose pillar is `annual`.
BranchRecord YearBranchAgainst(ContextFixture& chart, int annual) {
    chart.Results.PillarYear = static_cast<int16_t>(PillarYearFor(30, annual));
    return FactsAt(chart, 30).Branches[1];
}

TEST(LuckYearFacts, PillarsOfAnAge) {
    // 甲子 丙寅 甲午 戊辰, a man: a yang year, so the luck runs forward.
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰"), true};
    chart.Results.PillarYear = 1984;  // the pillar year of 甲子
    struct Case {
        int start, age, luck;
    };
    const std::vector<Case> cases{
        {5, 1, P("丁卯")},    // before the start by 4: the first luck pillar
        {5, 5, P("丁卯")},    // the start itself
        {5, 15, P("戊辰")},   // the second decade
        {15, 6, P("丁卯")},   // nine years before the start
        {15, 5, P("丙寅")},   // ten years before: the month pillar
        {15, 1, P("丙寅")},   // fourteen before
        {3, 150, P("辛巳")},  // (147 / 10 + 1) = 15 steps on
    };
    for (const Case& c : cases) {
        chart.Results.StartAge = static_cast<uint8_t>(c.start);
        EXPECT_EQ(FactsAt(chart, c.age).LuckPillar, c.luck) << "start " << c.start << " age " << c.age;
    }
    const LuckYearFacts first = FactsAt(chart, 1);
    EXPECT_EQ(first.AnnualPillar, P("甲子"));
    EXPECT_EQ(first.SmallLuckPillar, P("己巳"));  // hour + 1

    // A woman of the same chart runs backward: the small luck of age 1 is hour − 1.
    ContextFixture woman{P("甲子"), P("丙寅"), P("甲午"), P("戊辰"), false};
    woman.Results.PillarYear = 1984;
    woman.Results.StartAge = 5;
    EXPECT_EQ(FactsAt(woman, 1).SmallLuckPillar, P("丁卯"));
    EXPECT_EQ(FactsAt(woman, 5).LuckPillar, P("乙丑"));

    for (int age = 120; age <= 150; ++age) {
        const LuckYearFacts f = FactsAt(woman, age);
        for (int p : {f.LuckPillar, f.AnnualPillar, f.SmallLuckPillar}) {
            EXPECT_GE(p, 0) << age;
            EXPECT_LT(p, 60) << age;
        }
    }
}

TEST(LuckYearFacts, RelationsWithTheNatalBranches) {
    struct Case {
        const char* what;
        std::array<const char*, 4> natal;
        const char* annual;
        int slot, code;
    };
    namespace BR = BranchRelation;
    const std::vector<Case> cases{
        // 午 against 寅 and 戌: the later natal branch decides the half slot.
        {"午 with 戌 then 寅", {"甲戌", "乙丑", "丙寅", "丁丑"}, "庚午", BR::HalfCombination, 20},
        {"午 with 寅 then 戌", {"甲寅", "乙丑", "丙戌", "丁丑"}, "庚午", BR::HalfCombination, 25},
        {"午 with 寅 and 戌: the frame", {"甲寅", "乙丑", "丙戌", "丁丑"}, "庚午", BR::ThreeHarmony, 2},
        {"a repeated 辰", {"甲辰", "乙丑", "丙寅", "丁丑"}, "壬辰", BR::Punishment, 5},
        {"a repeated 午", {"甲午", "乙丑", "丙寅", "丁丑"}, "庚午", BR::Punishment, 7},
        {"a repeated 酉", {"乙酉", "乙丑", "丙寅", "丁丑"}, "癸酉", BR::Punishment, 10},
        {"a repeated 亥", {"乙亥", "乙丑", "丙寅", "丁丑"}, "癸亥", BR::Punishment, 0},
        {"a repeated 子", {"甲子", "乙丑", "丙寅", "丁丑"}, "壬子", BR::Punishment, -1},
        {"子 against 卯", {"乙卯", "乙丑", "丙寅", "丁丑"}, "壬子", BR::Punishment, 1},
        {"辰 戌 丑 with 未", {"甲辰", "丙戌", "丁丑", "甲子"}, "辛未", BR::Directional, 3},
        {"戌 丑 子 with 未: no storehouses", {"甲子", "丙戌", "丁丑", "甲子"}, "辛未", BR::Directional, -1},
        {"丑 戌 with 未: the three punishment", {"甲子", "丙戌", "丁丑", "甲子"}, "辛未", BR::ThreePunishment, 2},
        {"寅 against 申", {"甲子", "壬申", "丁丑", "甲子"}, "丙寅", BR::Clash, 3},
        {"亥 with 寅", {"甲子", "丙寅", "丁丑", "甲子"}, "癸亥", BR::SixCombination, 0},
        {"卯 with 辰", {"甲子", "丙辰", "丁丑", "甲子"}, "乙卯", BR::Harm, 4},
    };
    for (const Case& c : cases) {
        ContextFixture chart{P(c.natal[0]), P(c.natal[1]), P(c.natal[2]), P(c.natal[3])};
        const BranchRecord b = YearBranchAgainst(chart, P(c.annual));
        EXPECT_EQ(b.Relations[static_cast<size_t>(c.slot)], c.code) << c.what;
        EXPECT_EQ(b.HasPunishment != 0, b.Relations[BR::Punishment] != -1 || b.Relations[BR::ThreePunishment] > 0)
            << c.what;
    }
}

TEST(LuckYearFacts, RecordsCountsAndStars) {
    // 乙 day: the blade of 乙 is 辰 with yangren on, 寅 with it off.
    ContextFixture chart{P("甲子"), P("丙寅"), P("乙丑"), P("戊寅")};
    chart.Settings.yangren = 1;
    EXPECT_EQ(YearBranchAgainst(chart, P("壬辰")).HasCombination, 1);  // 辰 with 子: a half frame
    chart.Results.PillarYear = static_cast<int16_t>(PillarYearFor(30, P("壬辰")));
    EXPECT_EQ(FactsAt(chart, 30).StarRows[1][SpiritStar::YangRen], 1);
    chart.Settings.yangren = 0;
    EXPECT_EQ(FactsAt(chart, 30).StarRows[1][SpiritStar::YangRen], 0);
    chart.Results.PillarYear = static_cast<int16_t>(PillarYearFor(30, P("丙寅")));
    EXPECT_EQ(FactsAt(chart, 30).StarRows[1][SpiritStar::YangRen], 1);

    // 壬辰 against a 乙 day in a 寅 month: 正印 stem, 正财 main qi; hidden 乙 戊 癸.
    chart.Results.PillarYear = static_cast<int16_t>(PillarYearFor(30, P("壬辰")));
    const LuckYearFacts f = FactsAt(chart, 30);
    EXPECT_EQ(f.Stems[1].TenGod, 9);  // 壬 is 正印 to 乙
    EXPECT_EQ(f.Stems[1].Season, 2);  // 水 generates the month's 木: 休
    EXPECT_EQ(f.Branches[1].TenGod, 5);
    EXPECT_EQ(f.Branches[1].HiddenTenGods, (std::array<int16_t, 3>{0, 5, 8}));
    EXPECT_EQ(f.Branches[1].Element, 0);
    EXPECT_EQ(f.Branches[1].IsVoid, 0);
    int stems = 0, hidden = 0;
    for (int k = 0; k < 10; ++k) {
        stems += f.StemTenGodCounts[static_cast<size_t>(k)];
        hidden += f.HiddenTenGodCounts[static_cast<size_t>(k)];
    }
    EXPECT_EQ(stems, 2);
    EXPECT_EQ(hidden, 3 + HiddenStemCount(PillarBranch(f.LuckPillar)));

    // Slots the record never fills stay 0 over a whole life.
    for (int age = 1; age <= 150; ++age) {
        const LuckYearFacts g = FactsAt(chart, age);
        for (const auto& row : g.StarRows)
            for (int slot :
                 {5, 6, 8, 10, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 32, 33, 34})
                EXPECT_EQ(row[static_cast<size_t>(slot)], 0) << age << " slot " << slot;
    }
}

TEST(LuckYearFacts, AReusedRecordGivesTheSameFactsAsAFreshOne) {
    ContextFixture chart{P("甲子"), P("丙寅"), P("甲午"), P("戊辰")};
    chart.Results.PillarYear = 1984;
    chart.Results.StartAge = 4;
    LuckYearFacts reused{};
    for (int age : {30, 31, 47, 2}) {
        reused.Age = static_cast<int16_t>(age);
        judgement::BuildLuckYearFacts(chart.Context(), reused);
        EXPECT_EQ(reused, FactsAt(chart, age)) << age;
    }
}

}  // namespace
}  // namespace qorvel
