// The health section's rules on charts whose facts each case states, checked
// through the trace of rule numbers; and the completeness of its texts.
#include "judgement/health_section.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "common/context_fixture.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_resource.h"

namespace qorvel {

namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

using Trace = std::vector<std::string>;
using Change = std::function<void(ContextFixture&)>;

// Counts exact matches only, so a suffixed number such as "126甲" is counted apart from any other
// entry.
int Times(const Trace& trace, const std::string& number) {
    return static_cast<int>(std::count(trace.begin(), trace.end(), number));
}

// The writer appends each rule number it fires to the trace in firing order, which the front() and
// back() checks below rely on. The ages go to the closing critical-age rule.
Trace RunHealth(ContextFixture& chart, std::vector<int16_t> ages = {}) {
    Trace trace;
    SectionOutput out = chart.Output();
    judgement::WriteHealthSection(chart.Context(), ages, out, &trace);
    return trace;
}

// No spirit star anywhere, so the star rules speak only where a case sets one.
void ClearStars(ContextFixture& c) {
    // Every pillar's star flags are zeroed, so no star the fixture sets by default can fire a
    // rule.
    for (auto& pillar : c.Results.StarFlags) pillar.fill(0);
}
// Sets flag star on pillar p, where p is one of Y, M, D or H.
void SetStar(ContextFixture& c, int p, int star) {
    c.Results.StarFlags[static_cast<size_t>(p)][static_cast<size_t>(star)] = 1;
}

// Every case chart starts without stars, so a star rule fires only when the case sets one with
// SetStar.
ContextFixture Chart(const char* y, const char* m, const char* d, const char* h, bool male = true) {
    ContextFixture c(P(y), P(m), P(d), P(h), male);
    ClearStars(c);
    return c;
}

// 甲子 丙寅 甲午 戊辰: a plain chart the cases change.
ContextFixture Plain(bool male = true) { return Chart("甲子", "丙寅", "甲午", "戊辰", male); }

// Levels 0 and 1 give 1c, 2 and 4 give 1b, and 5 and 6 give 1a. Whichever it is, it is the first
// entry of the trace.
TEST(HealthSection, RuleOneGivesExactlyOneSentenceByTheStrength) {
    struct Case {
        int level;
        const char* rule;
    };
    for (const Case c : {Case{0, "1c"}, Case{1, "1c"}, Case{2, "1b"}, Case{4, "1b"}, Case{5, "1a"}, Case{6, "1a"}}) {
        ContextFixture chart = Plain();
        chart.Results.StrengthLevel = static_cast<uint8_t>(c.level);
        const Trace trace = RunHealth(chart);
        EXPECT_EQ(Times(trace, "1a") + Times(trace, "1b") + Times(trace, "1c"), 1) << c.level;
        EXPECT_EQ(Times(trace, c.rule), 1) << c.level;
        EXPECT_EQ(trace.front(), c.rule);
    }
}

// The ranking lists elements weakest first. Rule 3 reads the last two: it fires when the fourth
// generates the fifth, as with water and wood, and stays silent when the fourth controls it, as
// with metal and wood.
TEST(HealthSection, RulesTwoAndThreeReadTheRanking) {
    ContextFixture chart = Plain();
    // Water weakest; water generates wood, the strongest: text 7015 and 8150.
    chart.Results.ElementRanking = {Element::Water, Element::Fire, Element::Earth, Element::Metal, Element::Wood};
    Trace trace = RunHealth(chart);
    EXPECT_EQ(Times(trace, "2"), 1);
    EXPECT_EQ(Times(trace, "3"), 0);  // metal controls wood
    const std::string weakWater = "你八字中" + LoadStr(text_id::HealthWeakWater);
    // Searches the neutral explanation lines for the text as a substring.
    const auto has = [&](const std::string& text) {
        for (const std::string& line : chart.Explain.NeutralLines())
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has(weakWater));

    // Clears the first run's explanation lines so the checks below see only the second run's.
    chart.Explain.Clear();
    chart.Results.ElementRanking = {Element::Fire, Element::Earth, Element::Metal, Element::Water, Element::Wood};
    trace = RunHealth(chart);
    EXPECT_EQ(Times(trace, "3"), 1);
    EXPECT_TRUE(has(LoadStr(text_id::HealthStrongWaterWood)));
    EXPECT_TRUE(has("你八字中" + LoadStr(text_id::HealthWeakFire)));
}

// One fact each; the rule speaks exactly `times` times, or stays silent (0).
struct FactCase {
    const char* what;
    // A factory, so every case gets a fresh chart and no change leaks into the next case.
    std::function<ContextFixture()> chart;
    // May be empty, in which case the chart is used as the factory built it.
    Change change;
    const char* rule;
    int times;
};

void CheckCases(const std::vector<FactCase>& cases) {
    for (const FactCase& c : cases) {
        ContextFixture chart = c.chart();
        if (c.change) c.change(chart);
        EXPECT_EQ(Times(RunHealth(chart), c.rule), c.times) << c.what << " (rule " << c.rule << ")";
    }
}

TEST(HealthSection, PassesAddTheirSentenceOnceAndOnlyWhereTheTableSays) {
    const auto plainWoman = [] { return Plain(false); };
    // Puts TianDe on pillar p and makes the useful role group the year stem's group. std::max
    // turns a negative group into 0 before the cast to uint8_t.
    const auto virtueAt = [](int p) {
        return [p](ContextFixture& c) {
            SetStar(c, p, SpiritStar::TianDe);
            c.Results.RoleGroups[RolePos::Useful] = static_cast<uint8_t>(std::max<int>(c.Results.Stems[Y].Group, 0));
        };
    };
    // Both the year and month get ten-god 9, favour class 1 and a YangRen star, so two pillars
    // meet the condition at once.
    const Change sealBladeYM = [](ContextFixture& c) {
        for (int p : {Y, M}) {
            c.Results.Stems[static_cast<size_t>(p)].TenGod = 9;
            c.Results.Branches[static_cast<size_t>(p)].FavourClass = 1;
            SetStar(c, p, SpiritStar::YangRen);
        }
    };
    const Change maoYouTwice = [](ContextFixture& c) {
        c.Results.Branches[Y].Relations[BranchRelation::Clash] = 4;
        c.Results.Branches[H].Relations[BranchRelation::Clash] = 4;
    };
    const Change eatingOwl = [](ContextFixture& c) {
        c.Results.Stems[Y].TenGod = 2;
        c.Results.Stems[M].TenGod = 8;
        c.Results.Stems[H].TenGod = 2;
    };
    // Only the count at group index 2 is zeroed, and every other fact keeps the plain chart's
    // value.
    const Change noWealth = [](ContextFixture& c) { c.Results.GroupCounts[2] = 0; };
    const Change robBladeNoWealth = [](ContextFixture& c) {
        c.Results.GroupCounts[2] = 0;
        c.Results.Stems[M].TenGod = 1;
        SetStar(c, M, SpiritStar::YangRen);
    };
    // Virtue on the day pillar alone fires neither 17 nor 19, while on the year pillar it fires
    // both for a woman. Rule 19 stays silent for a man, as do rules 39 and 50 with the same facts.
    CheckCases({
        {"virtue on the day pillar alone", plainWoman, virtueAt(D), "17", 0},
        {"virtue on the day pillar alone", plainWoman, virtueAt(D), "19", 0},
        {"virtue on a useful year pillar", plainWoman, virtueAt(Y), "17", 1},
        {"virtue on a useful year pillar", plainWoman, virtueAt(Y), "19", 1},
        {"virtue on a useful year pillar, a man", [] { return Plain(); }, virtueAt(Y), "19", 0},
        {"two pillars of seal on a blade", [] { return Plain(); }, sealBladeYM, "22", 1},
        {"卯酉 on two branches, a woman", plainWoman, maoYouTwice, "39", 1},
        {"卯酉 on two branches, a man", [] { return Plain(); }, maoYouTwice, "39", 0},
        {"食神 and 偏印 in both pairs, a woman", plainWoman, eatingOwl, "49", 1},
        {"食神 and 偏印 in both pairs, a woman", plainWoman, eatingOwl, "50", 1},
        {"食神 and 偏印, a man", [] { return Plain(); }, eatingOwl, "50", 0},
        {"no wealth, no blade on 劫财", [] { return Plain(); }, noWealth, "54", 0},
        {"no wealth, 劫财 on a blade", [] { return Plain(); }, robBladeNoWealth, "53", 1},
        {"no wealth, 劫财 on a blade", [] { return Plain(); }, robBladeNoWealth, "54", 1},
    });
}

// The charts fix the characters through their pillars. Rule 55 fires for 亥子巳午 in either order and
// not when 午 is replaced by a second 巳, and rule 31 needs 卯 and 辰 on the day and hour.
TEST(HealthSection, CharacterRulesTestTheCharactersInAnyOrder) {
    const auto chart = [](const char* y, const char* m, const char* d, const char* h) {
        return [=] { return Chart(y, m, d, h); };
    };
    CheckCases({
        {"丙 丁 庚 辛", chart("丙寅", "丁卯", "庚午", "辛巳"), nullptr, "30", 1},
        {"丙 丙 庚 辛", chart("丙寅", "丙申", "庚午", "辛巳"), nullptr, "30", 0},
        {"卯 day, 辰 hour", chart("甲子", "丙子", "丁卯", "甲辰"), nullptr, "31", 1},
        {"卯 year, 辰 month", chart("丁卯", "甲辰", "丙子", "丙申"), nullptr, "31", 0},
        {"亥 子 巳 午", chart("乙亥", "丙子", "己巳", "庚午"), nullptr, "55", 1},
        {"午 巳 子 亥", chart("庚午", "己巳", "丙子", "乙亥"), nullptr, "55", 1},
        {"亥 子 巳 巳", chart("乙亥", "丙子", "己巳", "辛巳"), nullptr, "55", 0},
        {"辰 戌 丑 未", chart("甲辰", "甲戌", "乙丑", "乙未"), nullptr, "60", 1},
        {"未 丑 戌 辰", chart("乙未", "乙丑", "甲戌", "甲辰"), nullptr, "60", 1},
        {"子 and 午 twice over", chart("甲子", "丙午", "甲子", "庚午"), nullptr, "78", 1},
        {"子 and 午: rule 158 repeats rule 78", chart("甲子", "丙午", "甲子", "庚午"), nullptr, "158", 1},
    });
}

// Each woman's rule is checked twice with identical facts, firing once for a woman and never for a
// man.
TEST(HealthSection, TenGodAndWomenRules) {
    const Change officerAndSeven = [](ContextFixture& c) {
        c.Results.Stems[Y].TenGod = 7;
        c.Results.Stems[H].TenGod = 6;
    };
    // A woman's chart meeting rules 67 to 69, 79 and 100 to 105.
    const Change womanFacts = [](ContextFixture& c) {
        SetStar(c, D, SpiritStar::YangRen);
        SetStar(c, H, SpiritStar::YangRen);
        c.Results.Stems[H].TenGod = 8;
        c.Results.ElementScores[Element::Fire] = 10;
        c.Results.PolarityScores[0] = 10;  // 癸
        c.Results.PolarityScores[4] = 10;  // 丁
        c.Results.GroupScores[2] = 10;
        c.Results.Branches[D].Relations[BranchRelation::Harm] = 1;
    };
    // The day 甲子 and hour 庚午 are the same for both sexes, so only the sex differs between the
    // paired cases.
    const auto dayHourClash = [](bool male) { return [male] { return Chart("甲子", "丙寅", "甲子", "庚午", male); }; };
    std::vector<FactCase> cases{
        {"正官 and 七杀 in the stems", [] { return Plain(); }, officerAndSeven, "64", 1},
        {"正官 and 七杀 in the stems", [] { return Plain(); }, officerAndSeven, "87", 1},
    };
    for (const char* rule : {"67", "68", "69", "79", "100", "102", "104", "105"}) {
        cases.push_back({"a woman", dayHourClash(false), womanFacts, rule, 1});
        cases.push_back({"the same facts, a man", dayHourClash(true), womanFacts, rule, 0});
    }
    CheckCases(cases);
}

// A rule's sentence is not merged with one already written, so two rules giving the same sentence
// leave it twice among the bad lines.
TEST(HealthSection, RulesThatRepeatASentenceAddItEachTime) {
    // A 甲子 day with 禄神 on the day pillar: rules 97 and 98 both add the
    // drinking sentence. A 巳 month alone gives rule 92.
    ContextFixture chart = Chart("丙寅", "己巳", "甲子", "丙寅");
    SetStar(chart, D, SpiritStar::LuShen);
    const Trace trace = RunHealth(chart);
    EXPECT_EQ(Times(trace, "97"), 1);
    EXPECT_EQ(Times(trace, "98"), 1);
    EXPECT_EQ(Times(trace, "92"), 1);
    int drinking = 0;
    for (const std::string& line : chart.Explain.BadLines())
        drinking += line.find("八字中的信息显示善饮酒。") != std::string::npos ? 1 : 0;
    EXPECT_EQ(drinking, 2);
}

TEST(HealthSection, RuleEightyOneIgnoresTheHourPillar) {
    // 子卯 between the day (子) and the hour (卯); strong water.
    const auto chart = [](const char* hour) { return [=] { return Chart("丙寅", "庚寅", "壬子", hour); }; };
    // The case labels put the threshold at 150: water at 150 fires rule 81, and at 149 it is
    // silent. A wood stem on the hour does not stop the rule, but one on the year does.
    const Change strongWater = [](ContextFixture& c) {
        c.Results.ElementScores[Element::Water] = 150;
        c.Results.Branches[D].Relations[BranchRelation::Punishment] = 1;
        c.Results.Branches[H].Relations[BranchRelation::Punishment] = 1;
    };
    CheckCases({
        {"木 hour stem", chart("乙卯"), strongWater, "81", 1},
        {"no 木 stem", chart("癸卯"), strongWater, "81", 1},
        {"木 year stem", [] { return Chart("甲寅", "庚寅", "壬子", "癸卯"); }, strongWater, "81", 0},
        {"water 149", chart("乙卯"),
         [&](ContextFixture& c) {
             // The lambda captures strongWater by reference, which stays valid because CheckCases
             // runs before the function returns.
             strongWater(c);
             c.Results.ElementScores[Element::Water] = 149;
         },
         "81", 0},
    });
}

TEST(HealthSection, RuleOneTwentyOneNeedsStrongMetalAndWoodAmongTheCharacters) {
    // Makes all eight stems and branches earth in season 0, then puts metal on the year stem and
    // wood on the month branch with the given seasons. A negative season leaves that element out.
    const auto seasons = [](int metalSeason, int woodSeason) {
        return [=](ContextFixture& c) {
            for (auto& s : c.Results.Stems) {
                s.Element = Element::Earth;
                s.Season = 0;
            }
            for (auto& b : c.Results.Branches) {
                b.Element = Element::Earth;
                b.Season = 0;
            }
            if (metalSeason >= 0) {
                c.Results.Stems[Y].Element = Element::Metal;
                c.Results.Stems[Y].Season = static_cast<uint8_t>(metalSeason);
            }
            if (woodSeason >= 0) {
                c.Results.Branches[M].Element = Element::Wood;
                c.Results.Branches[M].Season = static_cast<uint8_t>(woodSeason);
            }
        };
    };
    const auto plain = [] { return Plain(); };
    // Seasons 0 and 1 count as strong here, and metal in season 2 counts as weak, so only the
    // middle case fires rule 121.
    CheckCases({
        {"all eight strong 土", plain, seasons(-1, -1), "121", 0},
        {"strong 金 and 木, the rest strong 土", plain, seasons(0, 1), "121", 1},
        {"weak 金", plain, seasons(2, 1), "121", 0},
    });
}

TEST(HealthSection, HurtingOfficerStemRules) {
    // Maps a day-stem index to another stem index. The suffix on rule 126 names that stem's
    // character, as in "126甲" for a 癸 day.
    EXPECT_EQ(judgement::HurtingOfficerStem(0), 1);  // 癸: 甲
    EXPECT_EQ(judgement::HurtingOfficerStem(1), 4);  // 甲: 丁
    EXPECT_EQ(judgement::HurtingOfficerStem(3), 6);  // 丙: 己
    EXPECT_EQ(judgement::HurtingOfficerStem(4), 5);  // 丁: 戊
    // Only the day pillar and the sex vary, so rules 126 and 127 depend on the day stem and, for
    // 126, on the sex.
    const auto day = [](const char* pillar, bool male) {
        return [=] { return Chart("甲子", "丙寅", pillar, "戊辰", male); };
    };
    CheckCases({
        {"a 癸 day, a man", day("癸亥", true), nullptr, "126甲", 1},
        {"a 甲 day, a man", day("甲子", true), nullptr, "126丁", 1},
        {"a 甲 day, a woman", day("甲子", false), nullptr, "126丁", 0},
        {"a 丙 day, a woman", day("丙子", false), nullptr, "127", 1},
        {"a 丁 day, a man", day("丁丑", true), nullptr, "127", 1},
        {"a 戊 day", day("戊子", true), nullptr, "127", 0},
    });
}

TEST(HealthSection, ElementRulesOfTheLastSeries) {
    const auto metalDay = [] { return Chart("甲子", "丙寅", "庚午", "戊寅"); };
    // Rule 155金 needs a metal day master with fire at 180 or more, and 179 is silent.
    const auto fire = [](int score) {
        return [=](ContextFixture& c) { c.Results.ElementScores[Element::Fire] = static_cast<int16_t>(score); };
    };
    // Replaces the ranking with five element indexes listed weakest first, so the last entry is
    // the strongest.
    const auto ranking = [](std::array<uint8_t, 5> r) {
        return [=](ContextFixture& c) { c.Results.ElementRanking = r; };
    };
    std::vector<FactCase> cases{
        {"金 day master, fire 180", metalDay, fire(180), "155金", 1},
        {"金 day master, fire 179", metalDay, fire(179), "155金", 0},
        {"wood and earth weakest", metalDay, ranking({1, 3, 0, 2, 4}), "186", 0},
        {"wood and earth among the strongest", metalDay, ranking({0, 2, 1, 4, 3}), "186", 1},
        {"wood and metal among the strongest", metalDay, ranking({0, 2, 1, 3, 4}), "187", 1},
    };
    // 庚 day master (metal, 4): the strongest element by its difference.
    const std::array<std::array<uint8_t, 5>, 5> strongest{
        {{0, 1, 2, 3, 4}, {0, 1, 2, 4, 3}, {0, 1, 3, 4, 2}, {0, 2, 3, 4, 1}, {1, 2, 3, 4, 0}}};
    const std::array<const char*, 5> names{"188金", "188土", "188火", "188木", "188水"};
    const std::array<int, 5> times{0, 0, 1, 0, 1};  // differences 0, 4, 3, 2, 1
    // Ranking i makes names[i] the strongest element. That name fires only where times[i] is 1,
    // for differences 3 and 1, and every other suffix of 188 is silent.
    for (size_t i = 0; i < 5; ++i)
        for (size_t j = 0; j < 5; ++j)
            cases.push_back({"strongest element", metalDay, ranking(strongest[i]), names[j], i == j ? times[i] : 0});
    CheckCases(cases);
}

TEST(HealthSection, RuleOneSeventySixSkipsTheMonthPillar) {
    // 寅 month: 申 clashes it.
    const auto chart = [] { return Chart("庚申", "戊寅", "甲子", "壬申"); };
    // A blade on the month alone is silent. Blades on the year and hour, whose 申 branches clash
    // the 寅 month, fire rule 176 once.
    CheckCases({
        {"blade on the month only", chart, [](ContextFixture& c) { SetStar(c, M, SpiritStar::YangRen); }, "176", 0},
        {"blades on year and hour, both clash the month", chart,
         [](ContextFixture& c) {
             SetStar(c, Y, SpiritStar::YangRen);
             SetStar(c, H, SpiritStar::YangRen);
         },
         "176", 1},
    });
}

TEST(HealthSection, CriticalAgesCloseTheSection) {
    // Ages are joined with 、 and closed with 。, and an empty list gives an empty string.
    EXPECT_EQ(judgement::CriticalAgeSentence(std::vector<int16_t>{1, 19, 37}), "一生中的重要关口年龄：1、19、37。");
    EXPECT_EQ(judgement::CriticalAgeSentence(std::vector<int16_t>{25}), "一生中的重要关口年龄：25。");
    EXPECT_EQ(judgement::CriticalAgeSentence({}), "");
    ContextFixture chart = Plain();
    // With ages given, rule 199 fires last and its sentence is the last bad line. Without ages, it
    // does not fire at all.
    Trace trace = RunHealth(chart, {1, 19, 37});
    EXPECT_EQ(trace.back(), "199");
    ASSERT_FALSE(chart.Explain.BadLines().empty());
    EXPECT_NE(chart.Explain.BadLines().back().find("一生中的重要关口年龄：1、19、37。"), std::string::npos);
    ContextFixture none = Plain();
    EXPECT_EQ(Times(RunHealth(none), "199"), 0);
}

TEST(HealthSectionTexts, EveryRuleHasItsSentence) {
    const TextResource& bank = TextResource::Named(judgement::kHealthBank);
    // CheckRuleBank returns one string per problem it finds, so an empty vector means that every
    // rule has its text in the bank.
    EXPECT_EQ(judgement::CheckRuleBank(judgement::HealthRules(), bank, judgement::kHealthBank),
              std::vector<std::string>{});
    std::set<int> numbers;
    // std::stoi reads only the leading digits, so a suffixed number such as "126甲" counts as 126,
    // and every number from 1 to 199 must appear.
    for (const judgement::Rule& rule : judgement::HealthRules()) numbers.insert(std::stoi(std::string(rule.number)));
    for (int n = 1; n <= 199; ++n) EXPECT_TRUE(numbers.count(n)) << "rule " << n;
    // The weak-element and strong-pair text ids form contiguous ranges, so each id between the
    // bounds must load a non-empty string.
    for (int id = text_id::HealthWeakWood; id <= text_id::HealthWeakWater; ++id)
        EXPECT_FALSE(LoadStr(id).empty()) << id;
    for (int id = text_id::HealthStrongWaterWood; id <= text_id::HealthStrongMetalWater; ++id)
        EXPECT_FALSE(LoadStr(id).empty()) << id;

    // The sentences the rules quote stand word for word.
    const std::vector<std::pair<const char*, const char*>> quoted{
        {"4", "比肩叠叠为喜用，一生少病。"},
        {"6", "土虚木旺之乡，定伤脾胃。"},
        {"7", "木被金伤，筋骨腰肋疼痛。"},
        {"8", "火遭水克，眼目昏暗。"},
        {"9", "日坐长生，身健少病。"},
        {"10", "木命春生，体健聪明。"},
        {"11", "火命夏生，体健聪明。"},
        {"12", "土命夏生，体健聪明。"},
        {"13", "金命秋生，体健聪明。"},
        {"14", "水命冬生，体健聪明。"},
        {"15", "冬生无火，下肢寒冷。"},
        {"16", "金神遇水，贫寒带疾之人。"},
        {"18", "羊刃逢印，终贵有病。"},
        {"20", "枭神重重为忌，多得肺病。"},
        {"22", "正印坐羊刃，身心多伤害。"},
        {"23", "金水枯伤，肾必虚。"},
        {"32", "偏印多，肠胃不好。"},
        {"35", "日弱食伤重，头昏之疾。"},
        {"37", "羊刃重重三四，必防盲聋之疾。"},
        {"38", "伤官重重，防腰脚骨伤残。"},
        {"40", "柱中亥子多者，主疝气。"},
        {"41", "刑多终有伤残。"},
        {"42", "日旺财官盛，折伤之疾。"},
        {"43", "日坐枭或枭重者，因食而疾。"},
        {"44", "金遇旺水，伤筋骨之疾。"},
        {"49", "枭夺食而有病。"},
        {"50", "食神逢枭多产厄。"},
        {"51", "枭逢枭旺，不病则灾。"},
        {"52", "犯羊刃杀者，多目疾。"},
        {"53", "羊刃劫财，疾病破相。"},
        {"55", "亥子加巳午，眼疾。"},
        {"56", "女年犯伤官，产厄带疾。"},
        {"57", "日时犯勾绞为忌，多产厄。"},
        {"59", "三刑失合，破相伤身。"},
        {"60", "辰戌丑未相冲，防聋哑。"},
        {"61", "寅申年月相冲，防聋哑。"},
        {"62", "卯酉冲破，防瘫跛。"},
        {"63", "日犯伤官为忌，防残疾。"},
        {"67", "日坐阳刃，子宫有刀伤之忧。"},
        {"72", "丑刑戌未犯支刑，肢病难痊。"},
        {"92", "皮肤不太好，容易过敏。"},
        {"93", "此命身体比较肥胖。"},
        {"96", "此命多瘦小。"},
        {"97", "八字中的信息显示善饮酒。"},
        {"107", "午旺甲木弱，防患精神病。"},
        {"113", "木旺土弱，伤脾胃。"},
        {"114", "柱中水木两旺，伤脾胃。"},
        {"115", "金多土弱，伤脾胃。"},
        {"116", "水多土寒，脾胃之疾。"},
        {"119", "土寒遇旺木，脾胃之疾。"},
        {"133", "柱中土多火弱，有高血压病。"},
        {"135", "日时庚寅与辛卯，易患肺病。"},
        {"136", "乙酉日时见休囚，防患肺病。"},
        {"137", "丙火极弱生冬月，小肠之疾。"},
        {"138", "庚金弱生冬月，大肠之疾。"},
        {"144", "甲乙柱见庚辛，必伤头。"},
        {"146", "柱中三羊刃，不瞎则聋。"},
        {"148", "一杀三才双火防目瞽。。"},
        {"154", "庚金生冬月必有伤筋骨。"},
        {"183", "伤官夹杀为忌，不跛则瞎。"},
        {"195", "水旺，土少主脾胃有病。"},
    };
    // Each quoted rule must have a section named "[n]" in the bank holding exactly one line equal
    // to the quoted sentence.
    for (const auto& [number, sentence] : quoted) {
        const auto lines = bank.Section(std::string("[") + number + "]");
        ASSERT_TRUE(lines.has_value()) << number;
        ASSERT_EQ(lines->size(), 1u) << number;
        EXPECT_EQ(lines->front(), sentence) << number;
    }
}

}  // namespace

}  // namespace qorvel
