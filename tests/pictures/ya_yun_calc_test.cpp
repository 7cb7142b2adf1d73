// The palace-passing luck model: modes and columns by age, the three bases,
// the spirit slots and the ten gods; and the explanation text against the legend.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "chartdata/stem_branch.h"
#include "pictures/ya_yun_calc.h"
#include "pictures/ya_yun_explanation.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace {

// 庚午 辛巳 戊辰 甲子; 胎元 甲戌, 命宫 乙亥, 身宫 庚午; luck from 5, forward.
ChartResults Chart() {
    ChartResults r;
    r.Pillars = {7, 18, 5, 1};
    r.FetalOrigin = 11;
    r.LifePalace = 12;
    r.BodyPalace = 7;
    r.StartAge = 5;
    r.Direction = 1;
    r.PillarYear = 1990;
    r.VoidBranches = {11, 0};
    return r;
}

bool IsClear(const YaYunColumn& c) { return c.Pillar == 0 && c.StemTenGod == 0 && c.Spirits[0].Class == 0; }

TEST(YaYunCalc, ModesColumnsAndBasesByAge) {
    struct Case {
        int age;
        int mode;
        int luckColumn;       // pillar of the eighth drawn column, -1 for none
        int annualPillar;     // -1 for none
        int computedColumns;  // columns filled
    };
    const std::vector<Case> cases = {
        {0, 0, -1, -1, 7},
        {3, 1, (1 + 3) % 60, (7 + 3 - 1) % 60, 9},        // small luck: hour pillar + age
        {20, 2, 18 + (20 - 5) / 10 + 1, 7 + 20 - 1, 10},  // luck: month pillar + 2
        {150, 2, (18 + (150 - 5) / 10 + 1) % 60, (7 + 150 - 1) % 60, 10},
    };
    const ChartResults chart = Chart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        const YaYunBlock b = ComputeYaYun(chart, c.age);
        EXPECT_EQ(b.Age, c.age);
        EXPECT_EQ(b.Mode, c.mode);
        int filled = 0;
        for (const YaYunColumn& col : b.Columns) filled += IsClear(col) ? 0 : 1;
        EXPECT_EQ(filled, c.computedColumns);
        for (int k = 0; k <= yayun::Body; ++k) EXPECT_FALSE(IsClear(b.Columns[size_t(k)])) << k;
        if (c.mode == 0) {
            // One spirit line: the luck and annual slots stay clear.
            for (const YaYunColumn& col : b.Columns)
                for (size_t s = 2; s < 6; ++s) EXPECT_EQ(col.Spirits[s].Class, 0);
            continue;
        }
        EXPECT_EQ(LuckColumnOf(b), c.mode == 1 ? yayun::SmallLuck : yayun::Luck);
        EXPECT_EQ(b.Columns[size_t(LuckColumnOf(b))].Pillar, c.luckColumn);
        if (c.mode == 1) {
            EXPECT_TRUE(IsClear(b.Columns[yayun::Luck]));
        }
        EXPECT_EQ(b.Columns[yayun::Annual].Pillar, c.annualPillar);
        // The luck base is the branch of the eighth column: that branch is 太岁 against it.
        EXPECT_EQ(b.Columns[size_t(LuckColumnOf(b))].Spirits[3].Spirit, 0);
    }
}

TEST(YaYunCalc, NatalBaseIsTheDayStemsLodgingBranch) {
    // A 戊 day lodges in 戌: the 戌 branch of 胎元 is 太岁, the 亥 of 命宫 青龙.
    const YaYunBlock b = ComputeYaYun(Chart(), 0);
    EXPECT_EQ(b.Columns[yayun::Fetal].Spirits[1].Spirit, 0);
    EXPECT_EQ(b.Columns[yayun::Life].Spirits[1].Spirit, 1);
    // 午 is eight places on from 戌: 白虎, bad (class 0); the 庚 stem lodges in 申: 贵神.
    const SpiritSlot& yearBranch = b.Columns[yayun::Year].Spirits[1];
    EXPECT_EQ(yearBranch.Spirit, 8);
    EXPECT_EQ(yearBranch.Value, -2);
    EXPECT_EQ(yearBranch.Element, 4);
    EXPECT_EQ(yearBranch.Class, 0);
    EXPECT_EQ(b.Columns[yayun::Year].Spirits[0].Spirit, 10);  // 申 is ten on from 戌: 吊客
    EXPECT_EQ(b.Columns[yayun::Day].StemTenGod, 0);
    EXPECT_EQ(b.Columns[yayun::Year].StemTenGod, TenGodOf(5, 7));
    EXPECT_EQ(b.Columns[yayun::Year].BranchTenGod, TenGodOf(5, 4));  // 午's main stem 丁
}

TEST(YaYunCalc, AnnualBranchIsAlwaysTaiSuiAgainstTheAnnualBase) {
    const ChartResults chart = Chart();
    for (int age = 1; age <= 150; ++age) {
        const YaYunBlock b = ComputeYaYun(chart, age);
        const YaYunColumn& annual = b.Columns[yayun::Annual];
        EXPECT_EQ(annual.Spirits[5].Spirit, 0) << age;
        EXPECT_EQ(annual.Spirits[5].Value, 0) << age;
        EXPECT_EQ(annual.Spirits[5].Class, 1) << age;
        // Its stem takes the spirit of its lodging branch.
        const int lodging = StemLodgingBranches[size_t(annual.Pillar % 10)];
        EXPECT_EQ(annual.Spirits[4].Spirit, (lodging - annual.Pillar % 12 + 24) % 12) << age;
    }
}

TEST(YaYunCalc, TenGodIndexAgreesWithTheChartRule) {
    for (int d = 0; d < 10; ++d)
        for (int s = 0; s < 10; ++s) EXPECT_EQ(TenGodIndex(d, s), TenGodOf(d, s)) << d << " " << s;
}

TEST(YaYunCalc, SpiritClassesFollowTheirValues) {
    for (int spirit = 0; spirit < 12; ++spirit) {
        SpiritSlot stem, branch;
        PlaceSpirits(0, spirit, stem, branch);  // branch `spirit` counted from 亥
        EXPECT_EQ(branch.Spirit, spirit);
        const int v = TwelveSpirits[size_t(spirit)].Value;
        EXPECT_EQ(branch.Class, v < 0 ? 0 : (v == 0 ? 1 : 2)) << spirit;
    }
}

// ---- the explanation ---------------------------------------------------------------

std::vector<std::string> Split(const std::string& s, const std::string& sep) {
    std::vector<std::string> out;
    size_t at = 0;
    for (size_t next; (next = s.find(sep, at)) != std::string::npos; at = next + sep.size())
        out.push_back(s.substr(at, next - at));
    out.push_back(s.substr(at));
    return out;
}

struct Legend {
    std::vector<std::string> names;
    std::vector<std::string> readings;                   // 吉 平 小凶 大凶
    std::map<std::string, std::set<std::string>> kinds;  // kind of star → spirits
};

Legend ParseLegend() {
    Legend l;
    for (std::string_view line : kYaYunLegend) {
        const std::vector<std::string> head = Split(std::string(line), "：");
        const std::vector<std::string> parts = Split(head.at(1), "、");
        l.names.push_back(head[0]);
        l.readings.push_back(parts.at(0));
        for (size_t i = 2; i < parts.size(); ++i) l.kinds[parts[i]].insert(head[0]);
    }
    return l;
}

TEST(YaYunExplanation, FollowsTheLegendInOrder) {
    EXPECT_TRUE(CheckAllTextUses().empty());
    const std::vector<std::string>& lines = YaYunExplanationLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("盲派断流年，以串宫压运为主要手段", 0), 0u);

    const Legend legend = ParseLegend();
    const std::vector<std::string> headings = {"第二篇：十二神解释。", "第三篇.十神的定位和归类", "十二神的定位："};
    std::vector<size_t> headingAt, rulerAt;
    std::vector<std::string> explained;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        for (const char* mark : {"TODO", "FIXME", "待补", "XXX", "……"})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
        if (line.find_first_not_of('=') == std::string::npos && line.size() >= 10) rulerAt.push_back(i);
        for (const std::string& h : headings)
            if (line == h) headingAt.push_back(i);
        if (line.rfind("解释：", 0) == 0) explained.push_back(line);
    }
    ASSERT_EQ(headingAt.size(), 3u);
    ASSERT_EQ(rulerAt.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(headingAt[i], rulerAt[i] + 1);
    EXPECT_EQ(lines[headingAt[0]], headings[0]);

    // Twelve explanations in table order, each naming the legend's reading.
    ASSERT_EQ(explained.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const std::string want = "解释：" + legend.names[i] + "属" + legend.readings[i] + "，";
        EXPECT_EQ(explained[i].rfind(want, 0), 0u) << explained[i];
    }

    // The kind lists: each names exactly the legend's spirits of that kind (财运星 = 发财星).
    auto checkKinds = [&](size_t from, size_t to, const std::vector<std::string>& order) {
        ASSERT_EQ(to - from, order.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const std::string& line = lines[from + i];
            const std::vector<std::string> head = Split(line, "：");
            ASSERT_EQ(head.size(), 2u) << line;
            EXPECT_EQ(head[0], order[i]);
            std::string list = head[1];
            ASSERT_EQ(list.substr(list.size() - 3), "。") << line;
            list.resize(list.size() - 3);
            const std::vector<std::string> named = Split(list, "、");
            const std::string kind = order[i] == "财运星" ? "发财星" : order[i];
            EXPECT_EQ(std::set<std::string>(named.begin(), named.end()), legend.kinds.at(kind)) << line;
            EXPECT_EQ(named.size(), legend.kinds.at(kind).size()) << line;
        }
    };
    checkKinds(headingAt[1] + 1, rulerAt[2],
               {"破财星", "贵人星", "小人星", "官灾星", "血光星", "事业星", "财运星", "驿马星", "婚姻星", "文凭星",
                "寿元星", "子女星", "疾病星", "死人星"});
    checkKinds(headingAt[2] + 1, lines.size(),
               {"命硬星", "文凭星", "疾病星", "血光星", "官灾星", "破财星", "发财星", "事业星", "婚姻星"});

    // Each spirit's paragraph: a verse of four seven-character lines before its explanation.
    size_t spirit = 0;
    for (size_t i = headingAt[0] + 1; i < rulerAt[1]; ++i) {
        if (lines[i].rfind("解释：", 0) != 0) continue;
        ASSERT_GE(i, headingAt[0] + 5);
        EXPECT_EQ(lines[i - 4].rfind(legend.names[spirit], 0), 0u) << lines[i - 4];
        for (size_t v = i - 4; v < i; ++v) EXPECT_EQ(lines[v].size(), 8u * 3) << lines[v];  // 7 characters and a mark
        ++spirit;
    }
    EXPECT_EQ(spirit, 12u);
}

}  // namespace

}  // namespace qorvel
