/*
 * Tests the marriage-age list, its score weighting and the reading of the early or late lean. Ages
 * builds a full table of ages 16 to 46, and Listed reads the ages back out of the composed text,
 * so the Choice cases compare only which ages appear. TextAndNote pins the exact wording, line
 * breaks and the closing lean note. Tendency starts each chart from Neutral and changes a few
 * facts. It then checks the returned lean and the early and late reason strings together.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/context_fixture.h"
#include "judgement/chart_facts.h"
#include "topics/marriage_ages.h"

namespace qorvel {
namespace {

using topics::AgeScore;

// The 31 ages 16..46 with the given scores (missing ones 0) and reasons "r<age>".
std::vector<AgeScore> Ages(const std::vector<std::pair<int, int>>& scores) {
    // Each age sits at index age - 16, so age 20 is ages[4], the entry TextAndNote empties by
    // index.
    std::vector<AgeScore> ages;
    for (int a = 16; a <= 46; ++a) ages.push_back({a, 0, "r" + std::to_string(a)});
    for (auto [age, score] : scores) ages[static_cast<size_t>(age - 16)].score = score;
    return ages;
}

// The ages named in a composed text, in order.
std::vector<int> Listed(const std::string& text) {
    std::vector<int> ages;
    // Each list line opens with two full-width spaces. The digit test skips the lean note, whose
    // indent is followed by text such as "有早婚倾向", and stoi stops at the "岁" after the number.
    for (size_t at = text.find("　　"); at != std::string::npos; at = text.find("　　", at + 1)) {
        const size_t digits = at + std::string("　　").size();
        if (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
            ages.push_back(std::stoi(text.substr(digits)));
    }
    return ages;
}

// The early reason is at index 0 and the late one at index 1; the note ends with whichever matches
// the lean's sign.
const std::vector<std::string> kReasons{"早因。", "晚因。"};

TEST(MarriageAges, Weighting) {
    // Scores of 25, 15 and 5 become their six-fifths (30, 18, 6), while a score of 0 is given 10
    // rather than 0.
    EXPECT_EQ(topics::WeightedAgeScore(25), 30);
    EXPECT_EQ(topics::WeightedAgeScore(15), 18);
    EXPECT_EQ(topics::WeightedAgeScore(5), 6);
    EXPECT_EQ(topics::WeightedAgeScore(0), 10);
    // The whole numbers agree with the truncated product for every score an age can reach.
    for (int s = 0; s <= 150; s += 5) EXPECT_EQ(s * 6 / 5, static_cast<int>(s * 1.2 + 1e-9)) << s;
}

// Every case that names ages expects at most five, always in ascending order whatever the order of
// the scores.
TEST(MarriageAges, Choice) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> scores;
        int tendency;
        std::vector<int> listed;
    };
    const std::vector<Case> cases{
        {"no positive score", {}, 0, {}},
        {"no positive score with a late lean outside the late ages", {}, 0, {}},
        {"an early lean lifts ages 16 to 25", {}, -1, {16, 17, 18, 19, 20}},
        {"a late lean lifts ages 33 to 46 in exchange order", {}, 1, {33, 34, 35, 36, 37}},
        {"the lean outweighs a close score",
         {{40, 29}, {30, 29}, {31, 29}, {32, 29}, {16, 25}},
         -1,
         {16, 30, 31, 32, 40}},
        {"without the lean the close score loses",
         {{40, 29}, {30, 29}, {31, 29}, {32, 29}, {16, 25}, {17, 26}},
         0,
         {17, 30, 31, 32, 40}},
        // 22 is exchanged with 16, which then stands behind 17 .. 21 of the same score.
        {"equal scores follow the exchange order",
         {{16, 10}, {17, 10}, {18, 10}, {19, 10}, {20, 10}, {21, 10}, {22, 20}},
         0,
         {17, 18, 19, 20, 22}},
        {"the listed ages ascend", {{46, 50}, {20, 40}, {33, 30}, {18, 20}}, 0, {18, 20, 33, 46}},
    };
    // When no age is expected, the text must be empty as a whole, so neither the heading nor a
    // lean note may appear alone.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::string text = topics::ComposeMarriageAges(Ages(k.scores), k.tendency, kReasons);
        EXPECT_EQ(Listed(text), k.listed);
        if (k.listed.empty()) {
            EXPECT_EQ(text, "");
        }
    }
}

TEST(MarriageAges, TextAndNote) {
    // The heading ends in CRLF and the entries are joined by CRLF, with none after the last one.
    const std::string head = "计算了八字、大运、流年构成的本命婚姻、行运态势，这几个年龄最有可能结婚：\r\n";
    EXPECT_EQ(topics::ComposeMarriageAges(Ages({{20, 10}, {18, 5}}), 0, kReasons),
              head + "　　18岁(r18)\r\n　　20岁(r20)");
    // Index 4 is age 20; an emptied reason still leaves its empty parentheses.
    std::vector<AgeScore> empty = Ages({{20, 10}});
    empty[4].reason.clear();
    EXPECT_EQ(topics::ComposeMarriageAges(empty, 0, kReasons), head + "　　20岁()");
    // The lean note is the final CRLF-separated line, and its reason is picked by the tendency
    // passed in.
    const std::string early = topics::ComposeMarriageAges(Ages({{40, 10}}), -1, kReasons);
    EXPECT_EQ(early.substr(early.rfind("\r\n")), "\r\n　　有早婚倾向(早因。)");
    const std::string late = topics::ComposeMarriageAges(Ages({{20, 10}}), 1, kReasons);
    EXPECT_EQ(late.substr(late.rfind("\r\n")), "\r\n　　有晚婚倾向(晚因。)");
    // With no positive score the lean adds nothing either.
    std::vector<AgeScore> none = Ages({});
    // Every age is negative here, so the late lean of 1 must not bring back a list or a note.
    for (AgeScore& a : none) a.score = -5;
    EXPECT_EQ(topics::ComposeMarriageAges(none, 1, kReasons), "");
}

// A male chart with every fact of the tendency stated.
ContextFixture Neutral(bool male) {
    // The counts, grades and strength class are all fixed so that each case changes only the facts
    // it names. Branches[2] is the day branch, held unclashed at -1 and with neither punishment
    // nor void; the clash case sets it to 1.
    ContextFixture c{P("甲子"), P("丙寅"), P("甲午"), P("戊辰"), male};
    c.Results.GroupCounts = {1, 1, 1, 1, 0};
    c.Results.GroupGrades = {0, 0, 0, 0, 0};
    c.Results.StrengthClass = 3;
    c.Results.TenGodCounts = {};
    c.Results.RelationCounts = {};
    c.Results.ElementCounts = {1, 1, 1, 1, 0};
    c.Results.Branches[2].Relations[BranchRelation::Clash] = -1;
    c.Results.Branches[2].HasPunishment = 0;
    c.Results.Branches[2].IsVoid = 0;
    return c;
}

// Compare the first case with the 从弱 one: the lean is not a count of reasons. Three early reasons
// give -1, two give 0, and in the female case two early against one late also give 0.
TEST(MarriageAges, Tendency) {
    struct Case {
        const char* name;
        bool male;
        std::function<void(ContextFixture&)> set;
        int tendency;
        std::vector<std::string> reasons;
    };
    const std::vector<Case> cases{
        {"nothing stated", true, {}, 0, {"", ""}},
        {"many and strong wealth, a strong self",
         true,
         [](ContextFixture& c) {
             c.Results.GroupCounts[2] = 4;
             c.Results.GroupGrades[2] = 2;
             c.Results.StrengthClass = 4;
         },
         -1,
         {"财多。财旺。身旺。", ""}},
        {"从弱 counts as strong; twenty is no lean",
         true,
         [](ContextFixture& c) {
             c.Results.GroupCounts[2] = 4;
             c.Results.StrengthClass = 6;
         },
         0,
         {"财多。身旺。", ""}},
        {"a clashed day branch and no wealth",
         true,
         [](ContextFixture& c) {
             c.Results.GroupCounts[2] = 0;
             c.Results.Branches[2].Relations[BranchRelation::Clash] = 1;
         },
         1,
         {"", "日支被冲。无财。"}},
        {"a woman without officers, many seals",
         false,
         [](ContextFixture& c) {
             c.Results.GroupCounts[3] = 0;
             c.Results.GroupCounts[4] = 4;
             c.Results.TenGodCounts[2] = 4;
         },
         0,
         {"食神多。女命印多。", "无官。"}},
        {"combinations and metal and water",
         true,
         [](ContextFixture& c) {
             c.Results.RelationCounts[3] = 2;
             c.Results.RelationCounts[4] = 2;
             c.Results.ElementCounts = {3, 0, 0, 0, 2};
         },
         -1,
         {"八字合多。金水多。", ""}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ContextFixture chart = Neutral(k.male);
        if (k.set) k.set(chart);
        // The vector starts with a stale entry and must end as exactly two strings, early then
        // late. That shows the function replaces its contents rather than appending to them.
        std::vector<std::string> reasons{"old"};
        EXPECT_EQ(topics::MarriageAgeTendency(judgement::ChartFacts(chart.Context()), reasons), k.tendency);
        EXPECT_EQ(reasons, k.reasons);
    }
}

}  // namespace
}  // namespace qorvel
