/*
 * Checks the inner and outer eighteen-pattern lists built from a chart's results: which pattern
 * keys a chart yields, how the two list builders fill a caller's vector, and how the combined text
 * lands in the element-balance section. Each test builds a ContextFixture from four pillars and
 * sets FetalOrigin on its Results. It then calls PatternKeysOf, InnerEighteenPatterns,
 * OuterEighteenPatterns or ClassicalPatternText on those Results. Keys led by "O" match entries of
 * the outer list one for one, and the texts are read from the kPatternBank resource under sections
 * such as "[O19]".
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "chartdata/stem_branch.h"
#include "common/context_fixture.h"
#include "judgement/classical_patterns.h"
#include "judgement/element_balance.h"
#include "texts/text_resource.h"

namespace qorvel {
namespace {

using judgement::ClassicalPatternText;
using judgement::InnerEighteenPatterns;
using judgement::OuterEighteenPatterns;
using judgement::PatternKeysOf;

bool Has(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// rfind(head, 0) only tries position 0, so this is a prefix test that returns 0 on a match;
// "[合禄格]：..." counts for head "[合禄格]" and also for "[合禄格]：".
int CountStarting(const std::vector<std::string>& list, const std::string& head) {
    return static_cast<int>(
        std::count_if(list.begin(), list.end(), [&](const std::string& e) { return e.rfind(head, 0) == 0; }));
}

// One row of the pattern table: four pillar names, the fetal origin as a pillar number, and the
// keys the chart must and must not yield; an empty present or absent list checks nothing on that
// side.
struct PatternCase {
    const char* what;
    const char* y;
    const char* m;
    const char* d;
    const char* h;
    int fetal;  // the fetal origin's pillar number
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

// I14 六阴朝阳格, I16 拱禄格, I17 拱贵格, O13 五行俱足格, O14 支辰一字, O15 天元一气,
// O16 凤凰池, O18 弃命从杀格, O19 弃命从财格.
TEST(ClassicalPatterns, WhichChartsFitWhichPatterns) {
    // Rows come in contrasting pairs: the 丁巳/丁未 and 甲寅/甲子 rows check I16 and I17 each against the
    // other, the two 辛 rows differ only in 戊子 versus 庚子, and the two O13 rows differ only in the
    // fetal origin, so that alone decides O13 there.
    const std::vector<PatternCase> cases{
        {"four equal pillars", "甲子", "甲子", "甲子", "甲子", 1, {"O14", "O15", "O16"}, {}},
        {"equal branches only", "甲子", "丙子", "戊子", "庚子", 1, {"O14"}, {"O15", "O16"}},
        {"day 丁巳, hour 丁未", "甲子", "丙寅", "丁巳", "丁未", 1, {"I16"}, {"I17"}},
        {"day 甲寅, hour 甲子", "乙丑", "丙寅", "甲寅", "甲子", 1, {"I17"}, {"I16"}},
        {"辛 day with a 戊子 pillar", "戊子", "甲寅", "辛卯", "甲午", 1, {"I14"}, {}},
        {"辛 day with 庚子, no 戊子", "庚子", "甲寅", "辛卯", "甲午", 1, {}, {"I14"}},
        {"nayin 金 火 木 土, fetal 水", "甲子", "丙寅", "戊辰", "庚午", P("丙子"), {"O13"}, {}},
        {"nayin 金 火 木 土, fetal 金", "甲子", "丙寅", "戊辰", "庚午", P("甲子"), {}, {"O13"}},
        {"丙 day under a rootless metal frame", "癸巳", "辛酉", "丙申", "己丑", 1, {"O19"}, {"O18"}},
    };
    for (const PatternCase& c : cases) {
        ContextFixture chart{P(c.y), P(c.m), P(c.d), P(c.h)};
        chart.Results.FetalOrigin = static_cast<uint8_t>(c.fetal);
        // The nayin elements are written from the row's own pillars before the keys are read, so
        // the O13 rows see the elements their labels name.
        for (size_t i = 0; i < 4; ++i)  // as the cast sets them
            chart.Results.NayinElements[i] = static_cast<uint8_t>(NayinElement(chart.Results.Pillars[i]));
        const auto keys = PatternKeysOf(chart.Results);
        // The row label and the key go into each failure message, so one failing row and key can
        // be told apart inside the single loop.
        for (const auto& k : c.present) EXPECT_TRUE(Has(keys, k)) << c.what << ": " << k;
        for (const auto& k : c.absent) EXPECT_FALSE(Has(keys, k)) << c.what << ": " << k;
    }
}

TEST(ClassicalPatterns, FourEqualPillarsGiveTheThreeSamenessTextsInTheOuterList) {
    ContextFixture chart{P("甲子"), P("甲子"), P("甲子"), P("甲子")};
    chart.Results.FetalOrigin = 1;
    // The list starts with a "stale" entry so the check below can show the outer builder replaces
    // the caller's contents instead of appending to them.
    std::vector<std::string> list{"stale"};
    OuterEighteenPatterns(chart.Results, list);
    // Each sameness text must appear exactly once, so a duplicated entry fails just as a missing
    // one does.
    for (const char* text : {"[支辰一字]：此取年月日时支辰不杂为贵。", "[天元一气]：此取年月日时天干不杂为贵。",
                             "[凤凰池]：干支皆同，为贵。"})
        EXPECT_EQ(std::count(list.begin(), list.end(), text), 1) << text;
    EXPECT_EQ(CountStarting(list, "stale"), 0);
}

TEST(ClassicalPatterns, ListsAreEmptiedFirstAndTwoPartTextsAreOneEntry) {
    // 戊 day with a 申 hour: 合禄格, a text of two parts.
    ContextFixture chart{P("甲子"), P("丙寅"), P("戊辰"), P("庚申")};
    chart.Results.FetalOrigin = 1;
    std::vector<std::string> list;
    InnerEighteenPatterns(chart.Results, list);
    // Asserted first so that the find_if below is known to hit and entry can be dereferenced.
    ASSERT_EQ(CountStarting(list, "[合禄格]："), 1);
    const auto entry =
        std::find_if(list.begin(), list.end(), [](const auto& e) { return e.rfind("[合禄格]", 0) == 0; });
    EXPECT_NE(entry->find("。\r\n又有合禄格，六癸日为主"), std::string::npos);
    // find and rfind agreeing means the "\r\n" joining the two parts is the only line break, so
    // the two-part text stays one entry of the list.
    EXPECT_EQ(entry->find("\r\n"), entry->rfind("\r\n"));

    // The vector still holds the inner entries; no 合禄格 line remains afterwards, so the outer
    // builder empties it before filling.
    OuterEighteenPatterns(chart.Results, list);
    EXPECT_EQ(CountStarting(list, "[合禄格]"), 0);
    const auto keys = PatternKeysOf(chart.Results);
    // One outer entry per key starting with "O", even where a text has two parts.
    EXPECT_EQ(list.size(), static_cast<size_t>(std::count_if(keys.begin(), keys.end(),
                                                             [](const std::string& k) { return k[0] == 'O'; })));
}

TEST(ClassicalPatterns, TheCallersTextHasBothHeadingsOnlyWhenItsListHoldsEntries) {
    ContextFixture withBoth{P("甲子"), P("丙寅"), P("丁巳"), P("丁未")};
    withBoth.Results.FetalOrigin = 1;
    std::vector<std::string> inner, outer;
    InnerEighteenPatterns(withBoth.Results, inner);
    OuterEighteenPatterns(withBoth.Results, outer);
    ASSERT_FALSE(inner.empty());
    // Expected text: a heading, each entry followed by "\r\n", then a blank line; the outer block
    // is added only when outer holds entries.
    std::string expected = "【内十八格】\r\n";
    for (const auto& e : inner) expected += e + "\r\n";
    expected += "\r\n";
    if (!outer.empty()) {
        expected += "【外十八格】\r\n";
        for (const auto& e : outer) expected += e + "\r\n";
        expected += "\r\n";
    }
    EXPECT_EQ(ClassicalPatternText(withBoth.Results), expected);

    ContextFixture none{P("甲子"), P("丙寅"), P("戊午"), P("甲寅")};
    none.Results.FetalOrigin = 1;
    // With no keys at all the text is the empty string, not bare headings.
    EXPECT_TRUE(PatternKeysOf(none.Results).empty());
    EXPECT_EQ(ClassicalPatternText(none.Results), "");
}

TEST(ClassicalPatterns, TheElementBalanceSectionEndsWithThePatternText) {
    ContextFixture chart{P("甲子"), P("甲子"), P("甲子"), P("甲子")};
    chart.Results.FetalOrigin = 1;
    const std::string body = judgement::ElementBalanceBody(chart.Context());
    const std::string patterns = ClassicalPatternText(chart.Results);
    ASSERT_FALSE(patterns.empty());
    EXPECT_NE(patterns.find("【外十八格】\r\n"), std::string::npos);
    ASSERT_GE(body.size(), patterns.size());
    // The pattern text must be the very end of the body; the size assert above keeps substr in
    // range.
    EXPECT_EQ(body.substr(body.size() - patterns.size()), patterns);
}

TEST(ClassicalPatterns, TheFollowWealthEntryIsOursAndComesOnce) {
    ContextFixture chart{P("癸巳"), P("辛酉"), P("丙申"), P("己丑")};
    chart.Results.FetalOrigin = 1;
    std::vector<std::string> list;
    OuterEighteenPatterns(chart.Results, list);
    EXPECT_EQ(CountStarting(list, "[弃命从财格]："), 1);
    // This chart does not yield O18, so its entry may be absent, but it must never come twice.
    EXPECT_LE(CountStarting(list, "[弃命从杀格]："), 1);

    const auto text = TextResource::Named(judgement::kPatternBank).Section("[O19]");
    ASSERT_TRUE(text.has_value());
    // The O19 section must be a single line.
    ASSERT_EQ(text->size(), 1u);
    const std::string& own = text->front();
    EXPECT_EQ(own.rfind("[弃命从财格]：", 0), 0u);
    // The text must start with its bracketed heading, end with a full stop, and hold no
    // placeholder marks or ASCII letters.
    EXPECT_GE(own.size(), std::string("。").size());
    EXPECT_EQ(own.substr(own.size() - std::string("。").size()), "。");
    for (const char* mark : {"TODO", "FIXME", "待补", "%", "XXX", "..."}) EXPECT_EQ(own.find(mark), std::string::npos);
    EXPECT_TRUE(
        std::none_of(own.begin(), own.end(), [](char ch) { return std::isalpha(static_cast<unsigned char>(ch)); }));
    const TextResource& bank = TextResource::Named(judgement::kPatternBank);
    for (int i = 1; i <= 19; ++i)
        for (const char* list : {"I", "O"}) {
            const std::string key = "[" + std::string(list) + std::to_string(i) + "]";
            if (key == "[O19]") continue;
            const auto other = bank.Section(key);
            ASSERT_TRUE(other.has_value()) << key;
            for (const auto& line : *other) EXPECT_NE(line, own) << key;
        }
}

}  // namespace
}  // namespace qorvel
