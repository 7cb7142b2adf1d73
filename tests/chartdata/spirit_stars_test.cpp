// The spirit-star rules in their text form (the chart details) and their flag
// form (any pillar against the chart).
#include "chartdata/spirit_stars.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "chartdata/spirit_star_tables.h"
#include "common/forces_fixture.h"

namespace qorvel {

namespace {

using namespace SpiritStar;
using stars::StarChart;
using stars::StarCounts;

// Builds a StarChart from the year, month and day pillars with the hour fixed at 甲子, so each case
// only varies the first three pillars; male and yangren are passed to StarChartOf unchanged.
StarChart Chart(std::string_view year, std::string_view month, std::string_view day, bool male = true,
                int yangren = 0) {
    const std::array<int16_t, 4> pillars{static_cast<int16_t>(P(year)), static_cast<int16_t>(P(month)),
                                         static_cast<int16_t>(P(day)), static_cast<int16_t>(P("甲子"))};
    return stars::StarChartOf(pillars, male, yangren);
}

// Bit k set when the text form names the star for p at index k.
unsigned TextIndexes(const StarChart& chart, int p, int star) {
    // TextIndexes asks the text form once per pillar index k from 0 to 3, each time with fresh
    // counts, and sets bit k when the star's count is non-zero; for example, a result of 0b1110
    // means the star is named at month, day and hour but not at the year.
    unsigned mask = 0;
    for (int k = 0; k < 4; ++k) {
        StarCounts counts{};
        stars::PillarSpiritStars(chart, p, k, counts);
        if (counts[static_cast<size_t>(star)] != 0) mask |= 1u << k;
    }
    return mask;
}

// Asks the flag form for pillar p with an empty role table and reports only whether the star is
// flagged; the roles it writes are ignored here.
bool Flagged(const StarChart& chart, int p, int star) {
    StarCounts flags{}, roles{};
    stars::PillarStarFlags(chart, {}, p, flags, roles);
    return flags[static_cast<size_t>(star)] != 0;
}

// Each case checks both forms of one star. A text mask of kNone alongside a flag of true marks a
// star that only the flag form knows, such as 魁罡, 天赦, 四废 and 孤鸾.
TEST(SpiritStars, RulesAndTheIndexLimitsOfTheTextForm) {
    // Indexes of the text form: bit 0 year, 1 month, 2 day, 3 hour.
    constexpr unsigned kAll = 0b1111, kNone = 0, kNotYear = 0b1110, kNotDay = 0b1011, kNotMonth = 0b1101,
                       kDayHour = 0b1100;
    struct Case {
        const char* what;
        StarChart chart;
        const char* pillar;
        int star;
        unsigned text;
        bool flag;
    };
    // The 甲 day, 乙 day and 酉 day charts are reused across many cases; youDay has its day and year
    // in different trines, which is what the trine cases depend on.
    const StarChart jiaDay = Chart("甲子", "丙寅", "甲子");
    const StarChart yiDay = Chart("甲子", "丙寅", "乙丑");
    const StarChart youDay = Chart("甲子", "丙寅", "己酉");  // day trine 巳酉丑, year trine 申子辰
    const Case cases[] = {
        {"红艳 甲 day, 午", jiaDay, "庚午", HongYan, kAll, true},
        {"红艳 甲 day, 申", jiaDay, "壬申", HongYan, kAll, true},
        {"红艳 乙 day, 午", yiDay, "庚午", HongYan, kAll, true},
        {"红艳 乙 day, 申", yiDay, "壬申", HongYan, kAll, true},
        {"天德 卯 month names the branch 申", Chart("甲子", "丁卯", "甲子"), "庚申", TianDe, kAll, true},
        {"天德 寅 month names the stem 丁", jiaDay, "丁卯", TianDe, kAll, true},
        {"天德 寅 month: another stem", jiaDay, "丙寅", TianDe, kNone, false},
        {"空亡 of a 癸亥 day: 子", Chart("甲子", "丙寅", "癸亥"), "甲子", KongWang, kAll, true},
        {"空亡 of a 癸亥 day: 丑", Chart("甲子", "丙寅", "癸亥"), "乙丑", KongWang, kAll, true},
        {"空亡 of a 癸亥 day: not 戌", Chart("甲子", "丙寅", "癸亥"), "甲戌", KongWang, kNone, false},
        {"天乙 甲 day: 丑", jiaDay, "乙丑", TianYi, kAll, true},
        {"文昌 甲 day: 巳", jiaDay, "己巳", WenChang, kAll, true},
        {"金舆 two after 禄 寅", jiaDay, "戊辰", JinYu, kAll, true},
        {"学堂 is a whole pillar", jiaDay, "己亥", XueTang, kAll, true},
        {"学堂 not on another 亥", jiaDay, "丁亥", XueTang, kNone, false},
        {"词馆 甲 day: 庚寅", jiaDay, "庚寅", CiGuan, kAll, true},
        {"天罗 of a fire day", Chart("甲子", "丙寅", "丙寅"), "甲戌", TianLuo, kAll, true},
        {"天医 one before the month", jiaDay, "乙丑", TianYiDoctor, kAll, true},
        {"将星 from the year branch only", youDay, "甲子", JiangXing, kNotYear, false},
        {"灾煞 from the year trine at the day", youDay, "庚午", ZaiSha, kNotYear, false},
        {"桃花 from the day trine, not at the day", youDay, "庚午", TaoHua, kNotDay, true},
        {"勾煞 yang year, man: Y + 3", youDay, "丁卯", GouSha, kNotYear, true},
        {"勾煞 yang year, woman: Y + 9", Chart("甲子", "丙寅", "己酉", false), "癸酉", GouSha, kNotYear, true},
        {"绞煞 yang year, man: Y + 9", youDay, "癸酉", JiaoSha, kNotYear, true},
        {"大耗 yang year, man: Y + 7", youDay, "辛未", DaHao, kNotYear, true},
        {"童子 by the spring month", jiaDay, "丙寅", TongZi, kDayHour, true},
        {"童子 by the metal nayin of 甲子", jiaDay, "丁卯", TongZi, kDayHour, true},
        {"破碎 of a 酉 day: 巳", youDay, "乙巳", PoSui, kNotDay, true},
        {"隔角 two after the day branch", youDay, "乙亥", GeJiao, kNotDay, true},
        {"月德合 of a 寅 month: 丁", jiaDay, "丁卯", YueDeHe, kNotMonth, true},
        {"月官符 six after the month", jiaDay, "庚申", YueGuanFu, kNotMonth, true},
        {"月飞廉 eight after the month", jiaDay, "甲戌", YueFeiLian, kNotMonth, true},
        {"魁罡 in the flag form only", jiaDay, "戊戌", KuiGang, kNone, true},
        {"天赦 of spring", jiaDay, "戊寅", TianShe, kNone, true},
        {"四废 of spring", jiaDay, "庚申", SiFei, kNone, true},
        {"孤鸾", jiaDay, "丙午", GuLuan, kNone, true},
        {"三奇 is a mark of the whole chart", jiaDay, "甲子", SanQi, kNone, false},
    };
    // The description is streamed on failure, so a failing row can be told apart from the others
    // that share the same star.
    for (const Case& c : cases) {
        EXPECT_EQ(TextIndexes(c.chart, P(c.pillar), c.star), c.text) << c.what;
        EXPECT_EQ(Flagged(c.chart, P(c.pillar), c.star), c.flag) << c.what;
    }
}

TEST(SpiritStars, TextFormOrderAndTheTwoTrines) {
    // Day 己酉 (trine 巳酉丑: 酉 is 将星), year 甲子 (trine 申子辰: 酉 is 桃花).
    const StarChart chart = Chart("甲子", "丙寅", "己酉");
    // Every name is followed by a space. Index 0 lacks 年桃花 and 绞煞, and index 2 lacks 将星, matching
    // the group rules noted on each line.
    const char* const want[4] = {
        "文昌 将星 天喜 天厨 ",              // year: no year-branch group, no 绞煞
        "文昌 将星 年桃花 绞煞 天喜 天厨 ",  // the year trine's 桃花 is written 年桃花
        "文昌 年桃花 绞煞 天喜 天厨 ",       // day: no day-branch group
        "文昌 将星 年桃花 绞煞 天喜 天厨 ",
    };
    for (int k = 0; k < 4; ++k) {
        StarCounts counts{};
        EXPECT_EQ(stars::PillarSpiritStars(chart, P("癸酉"), k, counts), want[k]) << k;
        // 年桃花 is counted under the TaoHua slot, so the count is 1 at every index where it is
        // written and 0 at the year.
        EXPECT_EQ(counts[TaoHua], k == 0 ? 0 : 1) << k;
    }
    // Day 丙辰 shares the year's trine: its 桃花 is named once, as the day's.
    StarCounts counts{};
    // Index 1 is the month. With day 丙辰 in the same 申子辰 trine as the year 甲子, both trines give 桃花
    // at 酉.
    const std::string text = stars::PillarSpiritStars(Chart("甲子", "丙寅", "丙辰"), P("癸酉"), 1, counts);
    EXPECT_NE(text.find("桃花 "), std::string::npos) << text;
    EXPECT_EQ(text.find("年桃花"), std::string::npos) << text;
    // When find and rfind agree, 桃花 appears exactly once, so the shared star is not written twice.
    EXPECT_EQ(text.find("桃花"), text.rfind("桃花")) << text;
    EXPECT_EQ(counts[TaoHua], 1);
}

TEST(SpiritStars, YangRenSettingChangesOnlyTheYinStems) {
    for (int stem = 0; stem < 10; ++stem) {
        // In this numbering 0 is 癸 and 1 is 甲, so even numbers are the yin stems. The check says
        // the two settings disagree exactly on those five stems.
        const bool yin = stem % 2 == 0;  // 癸 乙 丁 己 辛
        EXPECT_EQ(stars::YangRenBranch(stem, 0) != stars::YangRenBranch(stem, 1), yin) << stem;
    }
    // The stem number of a pillar is its number modulo 10, so this yields 乙. Setting 0 gives 寅 and
    // setting 1 gives 辰.
    EXPECT_EQ(stars::YangRenBranch(P("乙丑") % 10, 0), stars::BranchNo("寅"));
    EXPECT_EQ(stars::YangRenBranch(P("乙丑") % 10, 1), stars::BranchNo("辰"));
    // The text form follows the setting.
    EXPECT_EQ(TextIndexes(Chart("甲子", "丙寅", "乙丑", true, 1), P("戊辰"), YangRen), 0b1111u);
    EXPECT_EQ(TextIndexes(Chart("甲子", "丙寅", "乙丑", true, 0), P("戊辰"), YangRen), 0u);
}

TEST(SpiritStars, RolesOfTheCarryingElement) {
    // No roles yet (all 0 = 水): every element gives role 0.
    for (int v = 0; v < 60; ++v)
        for (int kind = 0; kind < 3; ++kind) EXPECT_EQ(stars::ElementRoleOf({}, v, kind), 0) << v << " " << kind;
    // 用 火, 喜 木, 忌 金, 仇 水, 闲 土.
    const std::array<uint8_t, 5> roles{2, 1, 4, 0, 3};
    // Kind 0 reads the pillar's stem: 甲 is 木, found at role 1. Kind 2 reads its branch: 申 is 金,
    // found at role 2.
    EXPECT_EQ(stars::ElementRoleOf(roles, P("甲申"), 0), 1);  // the stem 甲
    EXPECT_EQ(stars::ElementRoleOf(roles, P("甲申"), 2), 2);  // the branch 申
    // Kind 1 takes the value as a branch number: 子 is 水, found at role 3.
    EXPECT_EQ(stars::ElementRoleOf(roles, stars::BranchNo("子"), 1), 3);

    struct Case {
        const char* what;
        StarChart chart;
        const char* pillar;
        int star, role;
    };
    const StarChart jiaDay = Chart("甲子", "丙寅", "甲子");
    const Case cases[] = {
        {"天德 named as a stem: 丁 火", jiaDay, "丁卯", TianDe, 0},
        {"天德 named as a branch: 申 金", Chart("甲子", "丁卯", "甲子"), "壬申", TianDe, 2},
        {"月德: the stem 丙 火", jiaDay, "丙子", YueDe, 0},
        {"学堂: the pillar's branch 亥 水", jiaDay, "己亥", XueTang, 3},
        {"魁罡: the pillar's branch 戌 土", jiaDay, "戊戌", KuiGang, 4},
        {"天乙: the branch 丑 土", jiaDay, "乙丑", TianYi, 4},
    };
    // The role table is passed in this time, so the second output holds the role of the element
    // that carries each flagged star, as given in each case's description.
    for (const Case& c : cases) {
        StarCounts flags{}, found{};
        stars::PillarStarFlags(c.chart, roles, P(c.pillar), flags, found);
        EXPECT_EQ(flags[static_cast<size_t>(c.star)], 1) << c.what;
        EXPECT_EQ(found[static_cast<size_t>(c.star)], c.role) << c.what;
    }
}

// The flag form finds every star of the text form, at any pillar index,
// except the trine-group stars that only the year branch's trine gives.
TEST(SpiritStars, FlagFormCoversTheTextForm) {
    // The charts mix sexes, both 羊刃 settings and different year, month and day trines, so the
    // coverage loop sees many group stars.
    const StarChart charts[] = {
        Chart("甲子", "丙寅", "己酉"),        Chart("己卯", "丙子", "戊午"),
        Chart("癸亥", "甲子", "癸亥", false), Chart("庚辰", "辛巳", "戊戌", true, 1),
        Chart("丙午", "庚子", "甲辰", false),
    };
    for (const StarChart& chart : charts)
        for (int k = 0; k < 4; ++k)
            for (int p = 0; p < 60; ++p) {
                StarCounts text{}, flags{}, roles{};
                stars::PillarSpiritStars(chart, p, k, text);
                stars::PillarStarFlags(chart, {}, p, flags, roles);
                // GroupStar gives the one star that the year branch's trine assigns to pillar p;
                // this is the only star allowed to appear in the text form without a flag.
                const int fromYearTrine = stars::GroupStar(chart.YearBranch, p);
                for (int star = 0; star < Count; ++star) {
                    // Stars absent from the text, and stars the flag form also finds, need no
                    // check.
                    if (text[static_cast<size_t>(star)] == 0 || flags[static_cast<size_t>(star)] != 0) continue;
                    EXPECT_EQ(star, fromYearTrine) << "pillar " << p << " index " << k << " star " << star;
                }
            }
}

}  // namespace

}  // namespace qorvel
