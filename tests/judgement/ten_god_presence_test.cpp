#include "judgement/ten_god_presence.h"

#include <gtest/gtest.h>

#include "common/forces_fixture.h"

namespace qorvel {

namespace {

TEST(TenGodPresence, CountsTombAndWording) {
    struct Case {
        const char *year, *month, *day, *hour;
        int g;
        int stems, hidden, tomb;
        const char* info;
    };
    const Case cases[] = {
        // The day stem is 比肩 to itself; present in stems only, in a month of another element.
        {"甲子", "丙寅", "庚午", "戊寅", 0, 1, 0, 0, "比肩信息：天干 1透，失时无力。地支不藏。"},
        // 偏财 戊 held in 辰 and 寅 only: in a tomb, weak in a 寅 month.
        {"甲辰", "丙寅", "甲子", "甲子", 4, 0, 2, 1, "偏财信息：天干不透。地支 2藏，失时无力。暗藏入库。"},
        // 正印 癸 of a 甲 day in a 子 month: strong; held in three branches (not in 亥, which holds 壬 甲).
        {"癸亥", "甲子", "甲子", "甲子", 9, 1, 3, 0, "正印信息：天干 1透，得时而旺。地支 3藏，得时而旺。"},
        // 正财 己 held in 丑 (己 癸 辛) and 午 (丁 己), one branch a tomb; 午's 丁 produces 土.
        {"乙丑", "壬午", "甲子", "甲子", 5, 0, 2, 1, "正财信息：天干不透。地支 2藏，得时而旺。暗藏入库。"},
        // 七杀 庚 in a 申 month (main qi 庚): strong in stem and branch.
        {"庚申", "甲申", "甲子", "甲子", 6, 1, 2, 0, "七杀信息：天干 1透，得时而旺。地支 2藏，得时而旺。"},
    };
    for (const Case& c : cases) {
        const ChartResults chart = ChartOfPillars(P(c.year), P(c.month), P(c.day), P(c.hour));
        TShenStruct s;
        judgement::GetTenGodPresence(chart, c.g, s);
        EXPECT_EQ(s.StemCount, c.stems) << c.info;
        EXPECT_EQ(s.HiddenCount, c.hidden) << c.info;
        EXPECT_EQ(s.InTomb, c.tomb) << c.info;
        EXPECT_EQ(s.Info, c.info);
    }
}

TEST(TenGodPresence, TheMonthSupportsItsOwnElementAndTheOneItProduces) {
    struct Case {
        const char* day;
        const char* monthBranch;
        int g;
        bool strong;
    };
    // 正印 of 甲 is 癸, of element 水.
    const Case cases[] = {
        {"甲", "子", 9, true},   // main qi 癸: the element itself
        {"甲", "申", 9, true},   // main qi 庚: 金 produces 水
        {"甲", "午", 9, false},  // main qi 丁
        {"甲", "辰", 9, false},  // main qi 戊: 土 controls 水
        {"甲", "寅", 0, true},   // 比肩 of 甲 in a 寅 month
        {"甲", "亥", 0, true},   // main qi 壬 produces 木
        {"丙", "巳", 3, true},   // 伤官 of 丙 is 土; 巳's main qi 丙 (火) produces it
        {"丙", "亥", 3, false},  // main qi 壬: 水 does not support 土
    };
    for (const Case& c : cases) {
        int stem = 0, branch = 0;
        for (int i = 0; i < 10; ++i)
            if (kStemNames[static_cast<size_t>(i)] == c.day) stem = i;
        for (int i = 0; i < 12; ++i)
            if (kBranchNames[static_cast<size_t>(i)] == c.monthBranch) branch = i;
        EXPECT_EQ(judgement::TenGodInSeason(stem, branch, c.g), c.strong) << c.day << c.monthBranch << c.g;
    }
}

TEST(TenGodPresence, AFreshRecordIsClearAndTheQueryOnlyAdds) {
    const TShenStruct fresh;
    EXPECT_EQ(fresh, TShenStruct{});
    EXPECT_EQ(fresh.StemCount + fresh.HiddenCount + fresh.InTomb, 0);
    EXPECT_TRUE(fresh.Info.empty());

    const ChartResults chart = ChartOfPillars(P("甲辰"), P("丙寅"), P("甲子"), P("甲子"));
    TShenStruct s;
    judgement::GetTenGodPresence(chart, 4, s);
    judgement::GetTenGodPresence(chart, 4, s);
    EXPECT_EQ(s.HiddenCount, 4);
    // Each answer words the counts as they stand after it.
    EXPECT_EQ(s.Info,
              "偏财信息：天干不透。地支 2藏，失时无力。暗藏入库。偏财信息：天干不透。地支 4藏，失时无力。暗藏入库。");
}

}  // namespace

}  // namespace qorvel
