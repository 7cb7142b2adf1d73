// The career and wealth section's blocks over stated facts: the element
// texts, the output strength, the month cases and the occupation hints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/context_fixture.h"
#include "platform/memory_rich_text.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"
#include "topics/career_wealth_section.h"
#include "topics/occupation_rules.h"

namespace qorvel {
namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

// One stem's ten god and favour class.
struct StemFact {
    int tenGod;
    int favourClass;
};

// The year, month and hour stems as stated, with the stem counts that follow
// from them; the day stem keeps -1 and class 2.
void SetStems(ContextFixture& chart, StemFact year, StemFact month, StemFact hour) {
    auto& r = chart.Results;
    r.StemTenGodCounts = {};
    r.StemGroupCounts = {};
    // The counts are indexed by the ten god and by half of it, so each stated ten god must lie
    // between 0 and 9.
    for (const auto& [p, s] : {std::pair{Y, year}, std::pair{M, month}, std::pair{H, hour}}) {
        auto& stem = r.Stems[static_cast<size_t>(p)];
        stem.TenGod = static_cast<int16_t>(s.tenGod);
        stem.Group = static_cast<int16_t>(s.tenGod / 2);
        stem.FavourClass = static_cast<uint8_t>(s.favourClass);
        ++r.StemTenGodCounts[static_cast<size_t>(s.tenGod)];
        ++r.StemGroupCounts[static_cast<size_t>(s.tenGod / 2)];
    }
    // The day stem is reset after the loop, so it counts in neither table.
    r.Stems[D].TenGod = -1;
    r.Stems[D].Group = -1;
    r.Stems[D].FavourClass = 2;
}

// The same four pillars back each test; each test changes only the results it needs.
ContextFixture Chart() { return ContextFixture{P("庚午"), P("壬午"), P("甲子"), P("丙寅")}; }

// Writes the section through the chart's own output and returns the trace, whose blocks field
// lists the rule names that fired, in order.
topics::CareerWealthTrace RunSection(ContextFixture& chart) {
    topics::CareerWealthTrace trace;
    SectionOutput out = chart.Output();
    topics::WriteCareerWealthSection(chart.Context(), out, &trace);
    return trace;
}

// Returns how often a rule name occurs, so a test can tell a rule that fired twice from one that
// fired once.
long Count(const std::vector<std::string>& trace, const std::string& rule) {
    return std::count(trace.begin(), trace.end(), rule);
}

// The rules of one block that fired, in order.
std::vector<std::string> Block(const std::vector<std::string>& trace, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& n : trace)
        if (n.rfind(prefix, 0) == 0) out.push_back(n);
    return out;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& sentence) {
    // Lines are compared by their ending, so a sentence still matches when the line carries text
    // in front of it.
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.size() >= sentence.size() && l.ends_with(sentence); });
}

TEST(CareerWealthSection, TheRulesAndTheirBanksHoldTheSameNumbers) {
    EXPECT_EQ(judgement::CheckRuleBank(topics::CareerWealthRules(), TextResource::Named("CAREER"), "CAREER"),
              std::vector<std::string>{});
    EXPECT_EQ(topics::OccupationRules().size(), 48u);
    EXPECT_EQ(judgement::CheckRuleBank(topics::OccupationRules(), TextResource::Named("OCCUPATION"), "OCCUPATION"),
              std::vector<std::string>{});
    // Every declared text use must be present and well formed in the built-in resources.
    EXPECT_EQ(CheckAllTextUses(), std::vector<std::string>{});
}

TEST(CareerWealthSection, HeadingFirstThenTheUsefulAndFavourableElementTexts) {
    struct Case {
        int useful, favourable, first, second;
    };
    // Each case sets the useful and favourable elements and the text ids expected for them; 3 and
    // 3 shows the same text can be written twice.
    for (const Case c : {Case{0, 1, text_id::CareerElementWater, text_id::CareerElementWood},
                         Case{3, 3, text_id::CareerElementEarth, text_id::CareerElementEarth},
                         Case{4, 0, text_id::CareerElementMetal, text_id::CareerElementWater}}) {
        ContextFixture chart = Chart();
        chart.Results.RoleElements[RolePos::Useful] = static_cast<uint8_t>(c.useful);
        chart.Results.RoleElements[RolePos::Favourable] = static_cast<uint8_t>(c.favourable);
        // A sentence added before the section runs; it must be gone afterwards.
        chart.Explain.AddBad("先前之句。");
        MemoryRichText pane;
        // The heading goes to the in-memory pane, so its first line can be read back.
        SectionOutput out{chart.Text, chart.Explain, &pane};
        topics::CareerWealthTrace trace;
        topics::WriteCareerWealthSection(chart.Context(), out, &trace);
        EXPECT_EQ(pane.Line(0), "职业财运：(测适合职业、财运等)");
        const auto& neutral = chart.Explain.NeutralLines();
        ASSERT_GE(neutral.size(), 2u);
        // The first two neutral lines are the useful element's text and then the favourable
        // element's, in that order.
        EXPECT_TRUE(neutral[0].ends_with(LoadStr(c.first))) << c.useful;
        EXPECT_TRUE(neutral[1].ends_with(LoadStr(c.second))) << c.favourable;
        EXPECT_FALSE(HasLine(chart.Explain.BadLines(), "先前之句。"));  // the section clears the collector
        // Never empty: the two element texts and hint 12 always speak.
        EXPECT_EQ(Count(trace.blocks, "1"), 2);
        EXPECT_EQ(Count(trace.blocks, "6.12"), 1);
    }
}

TEST(CareerWealthSection, TheOutputStrengthPicksOnePiece) {
    struct Case {
        int strength;
        const char* rule;
        const char* sentence;
    };
    // Four strengths around two thresholds: 90 gives 4.1, 89 and 40 give 4.2, and 39 gives 4.3.
    // The boundaries lie between 89 and 90 and between 39 and 40.
    for (const Case c : {Case{90, "4.1", "食伤为财之原神，今食伤健旺，财源宽广且较好，钱财不断。"},
                         Case{89, "4.2", "食伤为财之原神，今食伤不旺，财源不广或不好，大财难求。"},
                         Case{40, "4.2", "食伤为财之原神，今食伤不旺，财源不广或不好，大财难求。"},
                         Case{39, "4.3", "食伤为财之原神，今食伤弱，钱财不变，赚钱门路少，得小财而已。"}}) {
        ContextFixture chart = Chart();
        chart.Results.GroupScores[1] = static_cast<int16_t>(c.strength);
        const auto trace = RunSection(chart);
        // Exactly one piece of block 4 fires, together with its sentence.
        EXPECT_EQ(Block(trace.blocks, "4."), std::vector<std::string>{c.rule}) << c.strength;
        EXPECT_TRUE(HasLine(chart.Explain.NeutralLines(), c.sentence)) << c.strength;
    }
}

TEST(CareerWealthSection, TheWealthStarWantedOrUnwanted) {
    struct Case {
        int useful, favourable, unfavourable, enemy;
        std::vector<std::string> want;
    };
    // With group 2 as useful or favourable the block gives 2.1, as unfavourable or enemy it gives
    // 2.2, and with group 2 in none of the first four roles it gives nothing.
    for (const Case& c : {Case{2, 1, 0, 3, {"2.1"}}, Case{1, 2, 0, 3, {"2.1"}}, Case{0, 1, 2, 3, {"2.2"}},
                          Case{0, 1, 3, 2, {"2.2"}}, Case{0, 1, 3, 4, {}}}) {
        ContextFixture chart = Chart();
        // The five role groups are written whole, in the order of the Case fields, with 4 in the
        // fifth place.
        chart.Results.RoleGroups = {static_cast<uint8_t>(c.useful), static_cast<uint8_t>(c.favourable),
                                    static_cast<uint8_t>(c.unfavourable), static_cast<uint8_t>(c.enemy), 4};
        EXPECT_EQ(Block(RunSection(chart).blocks, "2."), c.want);
    }
}

TEST(CareerWealthSection, TheMonthCaseScansTheStemsOnce) {
    struct Case {
        const char* name;
        int monthGod;
        StemFact year, month, hour;
        // -1 keeps the count that SetStems derived; any other value replaces the count of that ten
        // god.
        std::array<int, 10> stemCounts;  // overrides of StemTenGodCounts where >= 0
        std::vector<std::string> want;
    };
    // Keeps every count as SetStems derived it.
    constexpr std::array<int, 10> kAsStated{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    const std::vector<Case> cases{
        // 劫财 of class 1 at the year and the hour: the sentence once.
        {"比肩 with two bad 劫财", 0, {1, 1}, {3, 2}, {1, 1}, kAsStated, {"5.0.0", "5.0.1"}},
        // 食神 of class 0 needs no 偏印 among the stems.
        {"比肩 with 食神 and 偏印", 0, {2, 0}, {8, 2}, {5, 0}, kAsStated, {"5.0.0", "5.0.3"}},
        {"比肩 with 食神", 0, {2, 0}, {3, 2}, {5, 0}, kAsStated, {"5.0.0", "5.0.2", "5.0.3"}},
        // The hour's 比肩 comes after the year's 正财 (any class).
        {"劫财", 1, {5, 1}, {3, 2}, {0, 1}, kAsStated, {"5.1.0", "5.1.3", "5.1.1"}},
        // The count-only rule holds at the year stem, before the hour's 偏印.
        {"正印 counts",
         9,
         {0, 1},
         {4, 2},
         {8, 1},
         {-1, -1, -1, 1, -1, 1, -1, -1, -1, -1},
         {"5.9.0", "5.9.2", "5.9.3", "5.9.5"}},
        // 正官 of any class, with no 伤官 among the stems.
        {"正印 and 正官", 9, {7, 1}, {4, 2}, {4, 2}, kAsStated, {"5.9.0", "5.9.4"}},
        // Case 7's second scan comes after the first, whatever the pillars.
        {"正官", 7, {8, 0}, {0, 0}, {4, 2}, kAsStated, {"5.7.0", "5.7.1", "5.7.7"}},
        {"正官 with wealth and seal", 7, {8, 0}, {9, 2}, {4, 0}, kAsStated, {"5.7.0", "5.7.4", "5.7.6", "5.7.7"}},
        {"偏财 with officer and seal", 4, {7, 2}, {9, 2}, {4, 2}, kAsStated, {"5.4.0", "5.4.4"}},
        // The count-only rule at the year stem, 七杀 (any class) at the month's.
        {"正财 with one each", 5, {2, 2}, {6, 2}, {9, 2}, kAsStated, {"5.5.0", "5.5.3", "5.5.2"}},
        {"七杀 with output", 6, {3, 0}, {2, 0}, {6, 1}, kAsStated, {"5.6.0", "5.6.1"}},
        {"伤官 with 食神 not bad", 3, {2, 2}, {2, 1}, {6, 1}, kAsStated, {"5.3.0", "5.3.2", "5.3.3"}},
    };
    for (const Case& c : cases) {
        ContextFixture chart = Chart();
        SetStems(chart, c.year, c.month, c.hour);
        for (size_t g = 0; g < 10; ++g)
            if (c.stemCounts[g] >= 0) chart.Results.StemTenGodCounts[g] = static_cast<uint8_t>(c.stemCounts[g]);
        // The month branch's ten god selects the case, so each wanted name starts with
        // "5.<monthGod>.".
        chart.Results.Branches[M].TenGod = static_cast<int16_t>(c.monthGod);
        // Comparing the whole block checks both which rules fired and their order.
        EXPECT_EQ(Block(RunSection(chart).blocks, "5."), c.want) << c.name;
    }
    // Two class-1 劫财 stems are both present here, yet the sentence must reach the bad lines only
    // once.
    ContextFixture chart = Chart();
    SetStems(chart, {1, 1}, {3, 2}, {1, 1});
    chart.Results.Branches[M].TenGod = 0;
    RunSection(chart);
    const auto& bad = chart.Explain.BadLines();
    EXPECT_EQ(std::count_if(bad.begin(), bad.end(),
                            [](const std::string& l) { return l.ends_with("月支比肩，见劫财为忌，易因亲友而损财。"); }),
              1);
}

TEST(CareerWealthSection, HintTwelveFollowsTheOfficerOfTheDayStem) {
    struct Case {
        const char* day;
        const char* opening;
    };
    // Two days for each of some stems, and one for the rest: the officer element named in hint 12
    // follows the day stem, not the other pillars.
    for (const Case c : {Case{"甲子", "金为正官，"}, Case{"乙丑", "金为正官，"}, Case{"戊辰", "木为正官，"},
                         Case{"己巳", "木为正官，"}, Case{"壬申", "土为正官，"}, Case{"丙午", "水为正官，"},
                         Case{"庚戌", "火为正官，"}}) {
        ContextFixture chart{P("庚午"), P("壬午"), P(c.day), P("丙寅")};
        RunSection(chart);
        const auto& neutral = chart.Explain.NeutralLines();
        // Exactly one neutral line must name an officer element, and it must be the one expected
        // for this day.
        const long n = std::count_if(neutral.begin(), neutral.end(), [&](const std::string& l) {
            return l.find("为正官，") != std::string::npos && l.find(c.opening) != std::string::npos;
        });
        EXPECT_EQ(n, 1) << c.day;
    }
}

TEST(CareerWealthSection, TheOccupationHints) {
    struct Case {
        const char* name;
        int grade;
        std::array<int16_t, 5> strengths;
        StemFact year, month, hour;
        std::vector<std::string> want;
    };
    // Each case sets the strength level, the five group scores and three stems, and lists the
    // hints expected before hint 12.
    const std::vector<Case> cases{
        // A weak day master with little peer and seal: rows 8 and 11 together.
        {"weak without help", 1, {30, 20, 100, 100, 30}, {0, 2}, {0, 2}, {0, 2}, {"6.8", "6.11"}},
        {"weakest, helped", 0, {40, 20, 100, 100, 30}, {0, 2}, {0, 2}, {0, 2}, {"6.11"}},
        {"strong without support", 5, {100, 0, 30, 30, 100}, {0, 2}, {1, 2}, {0, 2}, {"6.8"}},
        // Both pairs hold 七杀 and 正印: 杀印相生 once.
        {"杀印 twice", 3, {50, 50, 50, 50, 50}, {6, 2}, {9, 2}, {6, 2}, {"6.2"}},
        // (Y, M) gives 财官, (M, H) 杀印: in the order of the pairs.
        {"财官 then 杀印", 3, {50, 50, 50, 50, 50}, {5, 2}, {6, 2}, {9, 2}, {"6.4", "6.2"}},
        {"官印双清", 3, {50, 50, 50, 50, 50}, {7, 2}, {9, 2}, {0, 2}, {"6.3"}},
        {"食伤生财", 3, {50, 50, 50, 50, 50}, {0, 2}, {2, 2}, {4, 2}, {"6.5"}},
        // Output shown in a strong chart with no 偏印 among the stems.
        {"食伤泄秀", 4, {50, 50, 50, 50, 50}, {3, 2}, {0, 2}, {0, 2}, {"6.1"}},
        {"食伤泄秀 with 偏印", 4, {50, 50, 50, 50, 50}, {3, 2}, {8, 2}, {0, 2}, {}},
    };
    for (const Case& c : cases) {
        ContextFixture chart = Chart();
        SetStems(chart, c.year, c.month, c.hour);
        // The strength level and scores come from the case, while the ten-god counts, star flags,
        // role elements and branch groups are fixed, so only the stated facts vary between cases.
        chart.Results.StrengthLevel = static_cast<uint8_t>(c.grade);
        chart.Results.GroupScores = c.strengths;
        chart.Results.TenGodCounts = {};
        chart.Results.StarFlags = {};
        chart.Results.RoleElements = {3, 3, 1, 2, 4};
        for (auto& b : chart.Results.Branches) b.Group = 2;
        std::vector<std::string> hints = Block(RunSection(chart).blocks, "6.");
        // Hint 12 must be the last rule of block 6, or dropping it here would drop a wanted hint
        // instead.
        hints.pop_back();  // hint 12, always there
        EXPECT_EQ(hints, c.want) << c.name;
    }
}

}  // namespace
}  // namespace qorvel
