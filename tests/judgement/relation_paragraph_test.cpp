/*
 * Tests how the relations between a chart's four pillars are both worded and coded. RelationsText
 * writes one paragraph: stem combinations, then branch clashes, harms, punishments and
 * combinations, each named by its pair and pillars, then any three-branch frame, meeting or
 * four-tomb sentence. ChartOfPillars stores per-branch codes in eight relation slots, and those
 * codes must agree with the paragraph. WriteRelations is expected to append that paragraph to the
 * composed text and leave the explanation untouched.
 */
#include <gtest/gtest.h>

#include "chartdata/relation_kinds.h"
#include "common/context_fixture.h"
#include "common/forces_fixture.h"
#include "judgement/relation_paragraph.h"

namespace qorvel {

namespace {

using Codes = std::array<int16_t, 8>;
// Marks an empty relation slot; a branch with no relation of a kind holds -1 there.
constexpr int16_t N = -1;

TEST(Relations, ParagraphOfJiaZiJiChouJiaWuJiWei) {
    const std::array<int16_t, 4> pillars{static_cast<int16_t>(P("甲子")), static_cast<int16_t>(P("己丑")),
                                         static_cast<int16_t>(P("甲午")), static_cast<int16_t>(P("己未"))};
    // Pairs are listed in pillar order (year-month, year-day, year-hour, month-day, month-hour,
    // day-hour), with only the relating ones named; the paragraph ends in two CRLFs.
    EXPECT_EQ(qorvel::judgement::RelationsText(pillars),
              "※天干有甲己年月中正之合，甲己年时中正之合，己甲月日中正之合，甲己日时中正之合。"
              "地支有子丑年月六合，子午年日相冲，子未年时相害，丑午月日相害，丑未月时相冲，午未日时六合。\r\n\r\n");
}

TEST(Relations, ChartWithoutRelations) {
    // 甲子 乙巳 丙戌 丁巳: no stem pair combines, no branch pair or triple
    // relates (two 巳 are no self-punishment).
    const std::array<int16_t, 4> pillars{static_cast<int16_t>(P("甲子")), static_cast<int16_t>(P("乙巳")),
                                         static_cast<int16_t>(P("丙戌")), static_cast<int16_t>(P("丁巳"))};
    // With nothing on either side, each half falls back to its own "无" sentence.
    EXPECT_EQ(qorvel::judgement::RelationsText(pillars), "※天干无合。地支无刑冲害合。\r\n\r\n");
    const ChartResults r = ChartOfPillars(pillars[0], pillars[1], pillars[2], pillars[3]);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r.Stems[i].Combination, -1);
        EXPECT_EQ(r.Branches[i].Relations, (Codes{N, N, N, N, N, N, N, N}));
    }
}

TEST(Relations, FourTombs) {
    // 乙丑 甲辰 乙未 丙戌: the clashes 丑未 and 辰戌, the punishment 丑未戌, and
    // the four tombs.
    const ChartResults r = ChartOfPillars(P("乙丑"), P("甲辰"), P("乙未"), P("丙戌"));
    // When 辰, 戌, 丑 and 未 are all present, every one of the four branches carries code 3 in the
    // directional slot.
    for (const BranchRecord& b : r.Branches) EXPECT_EQ(b.Relations[BranchRelation::Directional], 3);
    EXPECT_EQ(r.Branches[0].Relations[BranchRelation::ThreePunishment], 2);
    // The month's 辰 is outside the 丑未戌 triple, so its three-punishment slot stays empty.
    EXPECT_EQ(r.Branches[1].Relations[BranchRelation::ThreePunishment], N);
    EXPECT_EQ(r.Branches[0].Relations[BranchRelation::Clash], 2);
    // Each clash pair carries its own code: the year's 丑 gets 2 and the month's 辰 gets 5.
    EXPECT_EQ(r.Branches[1].Relations[BranchRelation::Clash], 5);
    EXPECT_EQ(qorvel::judgement::RelationsText(r.Pillars),
              "※天干无合。地支有丑未年日相冲，辰戌月时相冲，丑未戌年日时恃势之刑，辰戌丑未四库全。\r\n\r\n");
}

TEST(Relations, SelfPunishmentAndRepeatedClashes) {
    const ChartResults r = ChartOfPillars(P("甲子"), P("甲午"), P("甲午"), P("甲子"));
    EXPECT_EQ(r.Branches[1].Relations[BranchRelation::Punishment], 7);
    EXPECT_EQ(r.Branches[2].Relations[BranchRelation::Punishment], 7);
    // Two 子 make no self-punishment, while two 午 give code 7 on both.
    EXPECT_EQ(r.Branches[0].Relations[BranchRelation::Punishment], N);  // 子子: nothing
    EXPECT_EQ(r.Branches[0].Relations[BranchRelation::Clash], 1);
    // A repeated clash is listed once per pillar pair, and the branch names follow pillar order,
    // so the month-hour pair reads 午子.
    EXPECT_EQ(qorvel::judgement::RelationsText(r.Pillars),
              "※天干无合。地支有子午年月相冲，子午年日相冲，午午月日自刑，午子月时相冲，午子日时相冲。\r\n\r\n");
}

TEST(Relations, HalfHarmoniesAndAFrame) {
    // 壬申 甲子 丙辰 庚寅: 申子 and 子辰 half harmonies, 申寅 clash, 申子辰 frame.
    const ChartResults r = ChartOfPillars(P("壬申"), P("甲子"), P("丙辰"), P("庚寅"));
    EXPECT_EQ(r.Branches[0].Relations, (Codes{3, N, N, N, 0, 0, N, N}));
    // 子 sits in both 申子 and 子辰, and it takes the half code of the later pair, 5, while 申 keeps 0.
    EXPECT_EQ(r.Branches[1].Relations, (Codes{N, N, N, N, 0, 5, N, N}));  // the later pair 子辰 decides
    EXPECT_EQ(r.Branches[2].Relations, (Codes{N, N, N, N, 0, 5, N, N}));
    EXPECT_EQ(r.Branches[3].Relations, (Codes{3, N, N, N, N, N, N, N}));
    // The half harmonies are listed pair by pair before the three-branch frame sentence.
    EXPECT_EQ(qorvel::judgement::RelationsText(r.Pillars),
              "※天干无合。地支有申子年月半三合水局，申寅年时相冲，子辰月日半三合水局，申子辰年月日三合水局。\r\n\r\n");
}

TEST(Relations, EveryParagraphForm) {
    struct Case {
        const char *y, *m, *d, *h;
        const char* text;
    };
    // Together these cases cover each named stem combination, every half-frame element, the three
    // meetings of the four directions and several punishment forms.
    const Case cases[] = {
        {"甲寅", "丁卯", "戊辰", "庚子",
         "※天干无合。地支有卯辰月日相害，卯子月时无礼之刑，辰子日时半三合水局，寅卯辰年月日三会东方木。\r\n\r\n"},
        {"甲寅", "己巳", "壬申", "丙午",
         "※天干有甲己年月中正之合。地支有寅巳年月相害，寅申年日相冲，寅午年时半三合火局，巳申月日六合，"
         "寅巳申年月日无恩之刑。\r\n\r\n"},
        {"戊子", "癸亥", "乙丑", "庚辰",
         "※天干有戊癸年月无情之合，乙庚日时仁义之合。地支有子丑年日六合，子辰年时半三合水局，"
         "子亥丑年月日三会北方水。\r\n\r\n"},
        {"丙午", "辛未", "丁巳", "壬寅",
         "※天干有丙辛年月威制之合，丁壬日时淫匿之合。地支有午未年月六合，午寅年时半三合火局，巳寅日时相害，"
         "午未巳年月日三会南方火。\r\n\r\n"},
        {"乙亥", "己卯", "辛未", "丁酉",
         "※天干无合。地支有亥卯年月半三合木局，卯未月日半三合木局，卯酉月时相冲，亥卯未年月日三合木局。\r\n\r\n"},
        {"己巳", "癸酉", "辛丑", "丙申",
         "※天干有辛丙日时威制之合。地支有巳酉年月半三合金局，巳申年时六合，酉丑月日半三合金局，"
         "巳酉丑年月日三合金局。\r\n\r\n"},
        {"庚申", "乙酉", "甲戌", "丙子",
         "※天干有庚乙年月仁义之合。地支有申子年时半三合水局，酉戌月日相害，申酉戌年月日三会西方金。\r\n\r\n"},
        {"丙寅", "甲午", "壬戌", "辛亥",
         "※天干有丙辛年时威制之合。地支有寅午年月半三合火局，寅亥年时六合，午戌月日半三合火局，"
         "寅午戌年月日三合火局。\r\n\r\n"},
    };
    for (const Case& c : cases) {
        const std::array<int16_t, 4> pillars{static_cast<int16_t>(P(c.y)), static_cast<int16_t>(P(c.m)),
                                             static_cast<int16_t>(P(c.d)), static_cast<int16_t>(P(c.h))};
        EXPECT_EQ(qorvel::judgement::RelationsText(pillars), c.text) << c.y << c.m << c.d << c.h;
    }
    // The codes of two of them: 寅巳申 and 子卯; 寅卯辰 and 子辰.
    ChartResults r = ChartOfPillars(P("甲寅"), P("己巳"), P("壬申"), P("丙午"));
    // The year's 寅 carries codes for its clash with 申, the 寅巳申 punishment and the half frame with
    // 午, and the hour's 午 shares that half code, 20.
    EXPECT_EQ(r.Branches[0].Relations, (Codes{3, N, 3, N, N, 20, N, 3}));
    EXPECT_EQ(r.Branches[1].Relations, (Codes{N, N, 3, 6, N, N, N, 3}));
    EXPECT_EQ(r.Branches[3].Relations, (Codes{N, N, N, N, N, 20, N, N}));
    r = ChartOfPillars(P("甲寅"), P("丁卯"), P("戊辰"), P("庚子"));
    EXPECT_EQ(r.Branches[1].Relations, (Codes{N, 1, 4, N, N, N, 1, N}));
    EXPECT_EQ(r.Branches[3].Relations, (Codes{N, 1, N, N, N, 5, N, N}));
}

TEST(RelationSection, AppendsToTheComposedTextOnly) {
    ContextFixture chart(P("甲子"), P("乙巳"), P("丙戌"), P("丁巳"));
    chart.Text = "前文";
    qorvel::SectionOutput out = chart.Output();
    qorvel::judgement::WriteRelations(chart.Context(), out);
    // The paragraph is added after the text already there, "前文".
    EXPECT_EQ(chart.Text, "前文※天干无合。地支无刑冲害合。\r\n\r\n");
    // Nothing is written to the explanation collector.
    EXPECT_TRUE(chart.Explain.GetText().empty());
}

}  // namespace

}  // namespace qorvel
