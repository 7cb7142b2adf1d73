// The three lists of career and wealth sayings over stated facts, as traces
// of row numbers per list, and a census over many cast charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chartdata/forces.h"
#include "chartdata/spirit_stars.h"
#include "common/context_fixture.h"
#include "judgement/chart_facts.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"
#include "topics/career_sayings.h"

namespace qorvel {
namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

// Converts a pillar index to size_t for indexing the std::array members of the results.
constexpr size_t Ix(int p) { return static_cast<size_t>(p); }

// A chart with nothing that the rows test by accident: every star off, every
// relation absent, no stem or branch of a ten god the cases state.
ContextFixture Plain(const char* y = "甲子", const char* m = "丙寅", const char* d = "戊辰", const char* h = "庚申",
                     bool male = true) {
    // The star flags and relations are overwritten after the fixture is built, so whatever the
    // fixture derived from the pillars is discarded.
    ContextFixture c{P(y), P(m), P(d), P(h), male};
    auto& r = c.Results;
    for (auto& flags : r.StarFlags) flags.fill(0);
    for (auto& b : r.Branches) b.Relations.fill(-1);
    return c;
}

// The explanation is cleared before each run, so GetText afterwards holds only this run's
// sentences. The trace lists, per list, the row names that fired, in firing order.
topics::CareerSayingsTrace Sayings(ContextFixture& c) {
    topics::CareerSayingsTrace trace;
    c.Explain.Clear();
    topics::RunCareerSayings(c.Context(), c.Explain, &trace);
    return trace;
}

// Returns how many times a row appears, so a test can tell "once" from "twice" as well as from
// "never".
long Count(const std::vector<std::string>& trace, const std::string& row) {
    return std::count(trace.begin(), trace.end(), row);
}

// The group is the ten god halved: for example 8 gives group 4, and a negative ten god gives group
// -1. The favour class defaults to 2.
void SetStem(ContextFixture& c, int p, int tenGod, int favourClass = 2) {
    auto& s = c.Results.Stems[Ix(p)];
    s.TenGod = static_cast<int16_t>(tenGod);
    s.Group = static_cast<int16_t>(tenGod < 0 ? -1 : tenGod / 2);
    s.FavourClass = static_cast<uint8_t>(favourClass);
}
// Like SetStem, but for a branch.
void SetBranch(ContextFixture& c, int p, int tenGod, int favourClass = 2) {
    auto& b = c.Results.Branches[Ix(p)];
    b.TenGod = static_cast<int16_t>(tenGod);
    b.Group = static_cast<int16_t>(tenGod / 2);
    b.FavourClass = static_cast<uint8_t>(favourClass);
}
// The stem counts follow the year, month and hour stems as set.
void CountStems(ContextFixture& c) {
    auto& r = c.Results;
    r.StemTenGodCounts = {};
    r.StemGroupCounts = {};
    for (int p : {Y, M, H}) {
        const int g = r.Stems[Ix(p)].TenGod;
        if (g < 0) continue;
        ++r.StemTenGodCounts[Ix(g)];
        ++r.StemGroupCounts[Ix(g / 2)];
    }
}

TEST(CareerSayings, TheListsAndTheirBanksHoldTheSameNumbers) {
    EXPECT_EQ(topics::CareerSayingsFirst().size(), 60u);
    EXPECT_EQ(topics::CareerSayingsSecond().size(), 48u);
    EXPECT_EQ(topics::CareerSayingsThird().size(), 40u);
    // Each list is checked against its own text bank, so a row without text, or text without a
    // row, shows up as a problem.
    for (const auto& [rules, bank] : {std::pair{topics::CareerSayingsFirst(), topics::kCareerSayingsFirstBank},
                                      std::pair{topics::CareerSayingsSecond(), topics::kCareerSayingsSecondBank},
                                      std::pair{topics::CareerSayingsThird(), topics::kCareerSayingsThirdBank}})
        EXPECT_EQ(judgement::CheckRuleBank(rules, TextResource::Named(bank), bank), std::vector<std::string>{});
    EXPECT_EQ(CheckAllTextUses(), std::vector<std::string>{});
}

TEST(CareerSayings, APillarScanAddsEachSayingOnceInPillarOrder) {
    // Row 2 holds at the year, row 1 at the hour: one pass, so row 2 first.
    ContextFixture c = Plain();
    // All three stems start at ten god 0 so none keep a value from the fixture. Then the year and
    // hour are changed, and star 3 is set at the hour.
    for (int p : {Y, M, H}) SetStem(c, p, 0);
    SetStem(c, Y, 8, 0);
    SetStem(c, H, 9);
    c.Results.StarFlags[Ix(H)][3] = 1;  // 华盖
    CountStems(c);
    // Both iterators point into the same vector, so comparing them gives the order in which the
    // rows fired.
    const auto first = Sayings(c).first;
    const auto two = std::find(first.begin(), first.end(), "2");
    const auto one = std::find(first.begin(), first.end(), "1");
    ASSERT_NE(two, first.end());
    ASSERT_NE(one, first.end());
    EXPECT_LT(two, one);
}

// One expectation: facts edits the chart, and the count of row in the chosen list must equal
// times.
struct Case {
    const char* name;
    std::function<void(ContextFixture&)> facts;
    int list;  // 1, 2, 3
    const char* row;
    long times;
};

const std::vector<std::string>& ListOf(const topics::CareerSayingsTrace& t, int list) {
    // Any list number other than 1 or 2 reads the third list.
    return list == 1 ? t.first : list == 2 ? t.second : t.third;
}

// Each case starts from a fresh plain chart with every stem and branch at ten god 0 and class 2.
// The case's facts come next, and then the stem counts are recomputed, so they reflect what the
// case set.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& k : cases) {
        ContextFixture c = Plain();
        for (int p : {Y, M, H}) SetStem(c, p, 0);
        for (int p : {Y, M, D, H}) SetBranch(c, p, 0);
        k.facts(c);
        CountStems(c);
        EXPECT_EQ(Count(ListOf(Sayings(c), k.list), k.row), k.times) << k.name;
    }
}

// 劫煞 at the month with a wanted 正官 stem; the hour stem as given.
void RobberyWithOfficer(ContextFixture& c, int hourStem) {
    SetStem(c, M, 7);
    SetStem(c, H, hourStem);
    // Star 12 at the month, with the useful group set to 3, which is 7 / 2, the group of the month
    // stem.
    c.Results.StarFlags[Ix(M)][12] = 1;
    c.Results.RoleGroups[RolePos::Useful] = 3;
}
// 羊刃 and a 劫财 stem, with the stated output and officer strengths.
void BladeAndRob(ContextFixture& c, int output, int officer) {
    // Star 0 at the day and ten god 1 at the year stem. GroupScores 1 and 3 carry the output and
    // officer strengths.
    c.Results.StarFlags[Ix(D)][0] = 1;
    SetStem(c, Y, 1);
    c.Results.GroupScores[1] = static_cast<int16_t>(output);
    c.Results.GroupScores[3] = static_cast<int16_t>(officer);
}
void FoodAndOfficerSeat(ContextFixture& c) {
    SetStem(c, M, 2);
    // TenGodCounts is cleared first, so the single count of ten god 2 is the only one present.
    c.Results.TenGodCounts = {};
    c.Results.TenGodCounts[2] = 1;
    // Ten god 7 on the day branch.
    SetBranch(c, D, 7);
}

TEST(CareerSayings, FirstListTraces) {
    // Row 2 fires once for two qualifying stems. Rows 12 and 13 differ in whether 禄神 at the month
    // alone is enough. Rows 29 and 30 split on output against officer, and an output of 0 silences
    // both.
    RunCases({
        {"2 once for two wanted 偏印 stems",
         [](ContextFixture& c) {
             SetStem(c, Y, 8, 0);
             SetStem(c, H, 8, 0);
         },
         1, "2", 1},
        {"2 not for an unwanted 偏印", [](ContextFixture& c) { SetStem(c, Y, 8, 1); }, 1, "2", 0},
        {"12 with 禄神 at month and hour",
         [](ContextFixture& c) {
             FoodAndOfficerSeat(c);
             c.Results.StarFlags[Ix(M)][4] = c.Results.StarFlags[Ix(H)][4] = 1;
         },
         1, "12", 1},
        {"13 with 禄神 at month and hour",
         [](ContextFixture& c) {
             FoodAndOfficerSeat(c);
             c.Results.StarFlags[Ix(M)][4] = c.Results.StarFlags[Ix(H)][4] = 1;
         },
         1, "13", 1},
        {"13 not with 禄神 at the month alone",
         [](ContextFixture& c) {
             FoodAndOfficerSeat(c);
             c.Results.StarFlags[Ix(M)][4] = 1;
         },
         1, "13", 0},
        {"29 when output beats a present officer", [](ContextFixture& c) { BladeAndRob(c, 80, 30); }, 1, "29", 1},
        {"30 when the officer is stronger", [](ContextFixture& c) { BladeAndRob(c, 30, 80); }, 1, "30", 1},
        {"30 when the officer is absent", [](ContextFixture& c) { BladeAndRob(c, 30, 0); }, 1, "30", 1},
        {"30 silent with no output", [](ContextFixture& c) { BladeAndRob(c, 0, 80); }, 1, "30", 0},
        {"29 silent with no output", [](ContextFixture& c) { BladeAndRob(c, 0, 80); }, 1, "29", 0},
        {"57 with no 伤官 among the stems", [](ContextFixture& c) { RobberyWithOfficer(c, 0); }, 1, "57", 1},
        {"57 silent with a 伤官 among the stems", [](ContextFixture& c) { RobberyWithOfficer(c, 3); }, 1, "57", 0},
    });
}

// The day-pillar rows of the second and third lists with the text they add.
TEST(CareerSayings, DayPillarRows) {
    // A day pillar and the rows it must fire among the watched ones; every watched row not listed
    // must stay silent.
    struct DayCase {
        const char* day;
        std::vector<std::pair<int, const char*>> rows;  // list, row that fires
    };
    const std::vector<std::pair<int, const char*>> watched{{2, "2"}, {3, "15"}, {2, "42"}, {2, "43"}, {2, "13"}};
    for (const DayCase& k : std::vector<DayCase>{{"癸巳", {{2, "2"}, {3, "15"}}},
                                                 {"壬午", {{3, "15"}}},
                                                 {"癸未", {}},
                                                 {"庚申", {{2, "42"}}},
                                                 {"戊子", {{2, "43"}}},
                                                 {"戊辰", {{2, "13"}}}}) {
        // Each day runs under two year pillars, so the result must not depend on the year.
        for (const char* year : {"甲子", "乙丑"}) {
            ContextFixture c = Plain(year, "丙寅", k.day, "丁卯");
            const auto trace = Sayings(c);
            for (const auto& [list, row] : watched) {
                // A watched row is expected exactly once when the day lists it, otherwise not at
                // all.
                const bool expected = std::find(k.rows.begin(), k.rows.end(), std::pair{list, row}) != k.rows.end();
                EXPECT_EQ(Count(ListOf(trace, list), row), expected ? 1 : 0) << k.day << " " << list << "." << row;
            }
            // For 癸巳 the two rows must also add their sentences to the explanation.
            if (std::string(k.day) == "癸巳") {
                const std::string text = c.Explain.GetText();
                EXPECT_NE(text.find("癸日坐向巳宫，财官双美。"), std::string::npos);
                EXPECT_NE(text.find("壬午日、癸巳日，为禄马同乡，主吉。"), std::string::npos);
            }
        }
    }
}

TEST(CareerSayings, TheFrameIsTheLastOneInPillarOrder) {
    ContextFixture c = Plain("甲子", "丙寅", "壬辰", "庚申");
    // Sets the three-harmony frame codes of the year and hour branches, -1 meaning none, and
    // builds fresh facts from the chart.
    auto frames = [&](int year, int hour) {
        c.Results.Branches[Ix(Y)].Relations[BranchRelation::ThreeHarmony] = static_cast<int16_t>(year);
        c.Results.Branches[Ix(H)].Relations[BranchRelation::ThreeHarmony] = static_cast<int16_t>(hour);
        return judgement::ChartFacts(c.Context());
    };
    // With no frame the result is -1. Otherwise the frame of the last pillar that has one wins:
    // (2, 0) gives the hour's 0, and (0, 2) gives 2.
    EXPECT_EQ(topics::LastHarmonyFrame(frames(-1, -1)), -1);
    EXPECT_EQ(topics::LastHarmonyFrame(frames(2, 0)), 0);
    EXPECT_EQ(topics::LastHarmonyFrame(frames(0, 2)), 2);
    // A 壬 day with the water frame last gives row 33, with it first not.
    frames(2, 0);
    EXPECT_EQ(Count(Sayings(c).second, "33"), 1);
    frames(0, 2);
    EXPECT_EQ(Count(Sayings(c).second, "33"), 0);
}

TEST(CareerSayings, SecondListRowsKeptBackByAStem) {
    // Each row fires on its own facts and is kept back when one more stem is added; the stem
    // counts include that stem because RunCases recounts after the facts.
    RunCases({
        {"1 with a hidden wealth and a 正官 stem",
         [](ContextFixture& c) {
             SetStem(c, Y, 7);
             c.Results.GroupCounts[2] = 1;
         },
         2, "1", 1},
        {"1 silent with a 伤官 stem",
         [](ContextFixture& c) {
             SetStem(c, Y, 7);
             SetStem(c, H, 3);
             c.Results.GroupCounts[2] = 1;
         },
         2, "1", 0},
        {"39 for a 食神 and wealth pair",
         [](ContextFixture& c) {
             SetStem(c, Y, 2);
             SetStem(c, M, 4);
         },
         2, "39", 1},
        {"39 silent with a 偏印 stem",
         [](ContextFixture& c) {
             SetStem(c, Y, 2);
             SetStem(c, M, 4);
             SetStem(c, H, 8);
         },
         2, "39", 0},
    });
}

TEST(CareerSayings, ThirdListPillarRows) {
    struct PillarCase {
        std::vector<const char*> pillars;
        const char* row;
        long times;
    };
    // The rows depend only on the pillars written here: moving the month branch from 寅 to 辰
    // silences 4 and 28, changing the hour stem from 癸 to 乙 silences 4, and 29 hangs on the hour
    // pillar.
    for (const PillarCase& k : std::vector<PillarCase>{
             {{"甲辰", "丙寅", "戊午", "癸亥"}, "4", 1},
             {{"甲辰", "丙寅", "戊午", "癸亥"}, "28", 1},
             {{"甲辰", "丙辰", "戊午", "癸亥"}, "4", 0},
             {{"甲辰", "丙辰", "戊午", "癸亥"}, "28", 0},
             {{"甲辰", "丙寅", "戊午", "乙亥"}, "4", 0},
             {{"甲辰", "丙辰", "戊戌", "壬戌"}, "29", 1},
             {{"甲辰", "丙辰", "戊戌", "丁丑"}, "29", 0},
         }) {
        ContextFixture c = Plain(k.pillars[0], k.pillars[1], k.pillars[2], k.pillars[3]);
        EXPECT_EQ(Count(Sayings(c).third, k.row), k.times)
            << k.pillars[0] << k.pillars[1] << k.pillars[2] << k.pillars[3] << " " << k.row;
    }
}

TEST(CareerSayings, TwoStemsCombiningWithTheSameStem) {
    // 己 甲 己 around a 甲 day: both 己 combine with 甲 (code 1).
    ContextFixture c = Plain("己巳", "丙寅", "甲午", "己巳");
    // The six-combinations are cleared on every branch, so only the stem combination codes below
    // can fire row 6.
    for (auto& b : c.Results.Branches) b.Relations[BranchRelation::SixCombination] = -1;
    auto setCodes = [&](int y, int m, int d, int h) {
        // One code per pillar in Y, M, D, H order; -1 means the stem combines with nothing.
        const std::array<int, 4> codes{y, m, d, h};
        for (int p : {Y, M, D, H}) c.Results.Stems[Ix(p)].Combination = static_cast<int16_t>(codes[Ix(p)]);
    };
    // The year and hour both carry code 1 with the day, so row 6 must fire exactly once.
    setCodes(1, -1, 1, 1);
    EXPECT_EQ(Count(Sayings(c).third, "6"), 1);
    setCodes(1, -1, 1, -1);  // a single pair
    EXPECT_EQ(Count(Sayings(c).third, "6"), 0);
}

TEST(CareerSayings, TheDegreeScaleIsKeptAsItStands) {
    struct DegreeCase {
        // The strength class plus the grades of groups 2 and 4, with the rows among 20, 21, 22 and
        // 31 that must fire; every other one of the four must stay silent.
        int degree, wealthLevel, sealLevel;
        std::vector<const char*> rows;  // of 20, 21, 22, 31
    };
    for (const DegreeCase& k : std::vector<DegreeCase>{
             {6, -1, 0, {"20"}},       // 从弱 above 3
             {6, 1, 0, {"22"}},        // 从弱 above 3
             {0, 1, 2, {"21", "31"}},  // 从旺 below 3
             {0, -1, 0, {"22"}},       // 从旺 below 3
             {3, 0, 2, {"22"}},
             {3, 1, 2, {}},
         }) {
        ContextFixture c = Plain();
        // The class is written as given, so the table pins each tested class to the rows it
        // yields.
        c.Results.StrengthClass = static_cast<uint8_t>(k.degree);
        c.Results.GroupGrades[2] = static_cast<int16_t>(k.wealthLevel);
        c.Results.GroupGrades[4] = static_cast<int16_t>(k.sealLevel);
        const auto third = Sayings(c).third;
        for (const char* row : {"20", "21", "22", "31"}) {
            const bool expected = std::find_if(k.rows.begin(), k.rows.end(),
                                               [&](const char* r) { return std::string(r) == row; }) != k.rows.end();
            EXPECT_EQ(Count(third, row), expected ? 1 : 0) << k.degree << "/" << k.wealthLevel << " row " << row;
        }
    }
}

TEST(CareerSayings, UprightAgainstOtherStarsChoosesOneOfTwoSayings) {
    ContextFixture c = Plain();
    SetStem(c, Y, 0);
    SetStem(c, M, 2);
    SetStem(c, H, 5);
    SetBranch(c, Y, 7);
    SetBranch(c, M, 1);
    SetBranch(c, D, 3);
    SetBranch(c, H, 4);  // four 正 against four 偏, the day stem among them
    // Four against four must give the 偏 sentence and not the 正 sentence, because the day stem is
    // counted among the four.
    Sayings(c);
    EXPECT_NE(c.Explain.GetText().find("偏星在柱中多，从事偏业，非公职。"), std::string::npos);
    EXPECT_EQ(c.Explain.GetText().find("正星在柱中多"), std::string::npos);
    // After this change, Sayings clears the explanation again, so the text checked below comes
    // only from the second run.
    SetBranch(c, M, 9);  // five against three
    const auto third = Sayings(c).third;
    EXPECT_EQ(Count(third, "39"), 1);
    EXPECT_NE(c.Explain.GetText().find("正星在柱中多，宜从事公职。"), std::string::npos);
}

// Charts of random pillars, rated and starred as a cast does it: which rows
// ever fire. The rows that never do are listed and looked at by hand.
TEST(CareerSayings, CensusOverManyCharts) {
    // A fixed seed makes the 3000 charts, and so the list of silent rows, the same on every run.
    std::mt19937 random(37);
    std::uniform_int_distribution<int> pillar(0, 59);
    std::array<std::set<std::string>, 3> fired;
    for (int n = 0; n < 3000; ++n) {
        // Pillars are drawn as numbers from 0 to 59, and the sex alternates between runs.
        ContextFixture c{pillar(random), pillar(random), pillar(random), pillar(random), n % 2 == 0};
        // Favour classes and star flags are computed rather than set, as in a real cast, before
        // the sayings run.
        forces::SetFavourClasses(c.Results);
        const stars::StarChart sc = stars::StarChartOf(c.Results.Pillars, n % 2 == 0, 0);
        for (int k = 0; k < 4; ++k)
            stars::PillarSpiritStars(sc, c.Results.Pillars[Ix(k)], k, c.Results.StarFlags[Ix(k)]);
        const auto t = Sayings(c);
        // Collects, per list, every row name that fired in any chart.
        for (int list = 1; list <= 3; ++list)
            for (const auto& row : ListOf(t, list)) fired[Ix(list - 1)].insert(row);
    }
    // Checks every row from 1 to the size of its list and keeps those never seen as "list.row".
    // The sizes match the lengths checked in the first test.
    std::vector<std::string> never;
    const std::array<int, 3> sizes{60, 48, 40};
    for (int list = 1; list <= 3; ++list)
        for (int row = 1; row <= sizes[Ix(list - 1)]; ++row)
            if (!fired[Ix(list - 1)].contains(std::to_string(row)))
                never.push_back(std::to_string(list) + "." + std::to_string(row));
    // Looked at by hand: 2.10 needs a day branch of the wealth element in the
    // 死 or 墓 phase of the day stem, which no day pillar has; 3.25 needs 将星
    // (子午卯酉) and 驿马 (寅申巳亥) on one hour branch; 3.1 needs three given
    // pillars at once; 3.38 needs a 稼穑 or 润下 special pattern, which none
    // of these charts has.
    EXPECT_EQ(never, (std::vector<std::string>{"2.10", "3.1", "3.25", "3.38"}));
}

}  // namespace
}  // namespace qorvel
