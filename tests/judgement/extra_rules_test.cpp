/*
 * Runs the character and family extra rule lists on charts built from four pillar names, with
 * chosen result fields overwritten per case, and checks which rule numbers land in the run's
 * trace. TraceOf clears the fixture's explanation collector, builds chart facts from the fixture's
 * context and a RuleRun over the extra rule text bank, runs the list and returns the numbers of
 * the rules that spoke. A second test checks that every extra rule has exactly one non-empty
 * sentence in that bank and that a firing rule's sentence reaches the collector. A third runs the
 * full family and character sections and checks that their extras come last in the trace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/context_fixture.h"
#include "judgement/character_section.h"
#include "judgement/chart_facts.h"
#include "judgement/extra_rules.h"
#include "judgement/family_section.h"
#include "judgement/rule_list.h"
#include "texts/text_resource.h"

namespace qorvel {
namespace {

using judgement::D;
using judgement::H;
using judgement::M;
using judgement::Y;

// The collector is cleared first because the fixture's collector is reused; otherwise sentences
// from an earlier run would sit beside this run's. The facts are built here, after a case's change
// has been applied, so the rules read the overwritten results rather than the fixture's own.
std::vector<std::string> TraceOf(ContextFixture& chart, std::span<const judgement::Rule> rules) {
    chart.Explain.Clear();
    const judgement::ChartFacts facts(chart.Context());
    judgement::RuleRun run(facts, chart.Explain, TextResource::Named(judgement::kExtraRuleBank));
    judgement::RunExtraRules(run, rules);
    return run.Trace();
}

// Membership only: a number that appears twice counts the same as once, and its position in the
// trace is ignored.
bool Fired(const std::vector<std::string>& trace, const std::string& rule) {
    return std::find(trace.begin(), trace.end(), rule) != trace.end();
}

// Writes a stem's ten god and its group together, the group being the ten god halved with integer
// division: 9 gives group 4 and 3 gives group 1. Writing both keeps the pair in step for rules
// that read either field.
void SetStem(ContextFixture& c, int p, int tenGod) {
    c.Results.Stems[static_cast<size_t>(p)].TenGod = static_cast<int16_t>(tenGod);
    c.Results.Stems[static_cast<size_t>(p)].Group = static_cast<int16_t>(tenGod / 2);
}
// The same pairing for the branch at pillar p: ten god 5 gives group 2 and ten god 1 gives group
// 0.
void SetBranch(ContextFixture& c, int p, int tenGod) {
    c.Results.Branches[static_cast<size_t>(p)].TenGod = static_cast<int16_t>(tenGod);
    c.Results.Branches[static_cast<size_t>(p)].Group = static_cast<int16_t>(tenGod / 2);
}

// One case: a chart by pillar names, an optional change to its results, the rule numbers that must
// appear in the trace and those that must not; a rule named in neither list is not checked for
// that case.
struct ExtraCase {
    const char* what;
    const char* y;
    const char* m;
    const char* d;
    const char* h;
    std::function<void(ContextFixture&)> set;
    std::vector<std::string> fired;
    std::vector<std::string> silent;
};

// Neighbouring cases differ in one fact, so each pair pins the edge of one rule: the first list
// goes through the character extras, the second through the family extras.
TEST(ExtraRules, RuleTracesByTheFactsOfEachCase) {
    const auto sealStem = [](ContextFixture& c) { SetStem(c, Y, 9); };
    // Returns a change that sets the fetal origin to a pillar number; the cases take that number
    // from P on a pillar name, such as 乙丑 for a yin origin.
    const auto fetal = [](int pillar) {
        return [pillar](ContextFixture& c) { c.Results.FetalOrigin = static_cast<uint8_t>(pillar); };
    };
    const std::vector<ExtraCase> cases{
        {"two 子 count as two", "甲子", "丙寅", "甲子", "戊辰", sealStem, {"A1"}, {}},
        {"three cardinal branches", "甲子", "丙子", "甲子", "丁卯", sealStem, {}, {"A1"}},
        {"four cardinal branches", "甲子", "丁卯", "丙午", "丁酉", sealStem, {}, {"A1"}},
        {"伤官 over 劫财, 食伤 unwanted",
         "甲子",
         "丙寅",
         "甲子",
         "丁卯",
         [](ContextFixture& c) {
             // Hour stem ten god 3 over an hour branch of ten god 1, with group 1 in the
             // unfavourable place; the next case keeps the ten gods and only changes the roles.
             SetStem(c, H, 3);
             SetBranch(c, H, 1);
             c.Results.RoleGroups[RolePos::Unfavourable] = 1;
         },
         {"A4"},
         {}},
        {"伤官 over 劫财, 食伤 wanted",
         "甲子",
         "丙寅",
         "甲子",
         "丁卯",
         [](ContextFixture& c) {
             SetStem(c, H, 3);
             SetBranch(c, H, 1);
             // Replaces every role place at once; by the case's name 食伤 is then wanted, and A4
             // must stay silent.
             c.Results.RoleGroups = {1, 4, 0, 2, 3};
         },
         {},
         {"A4"}},
    };
    const std::vector<ExtraCase> family{
        {"four yang stems, yin fetal origin", "甲子", "丙寅", "戊辰", "庚午", fetal(P("乙丑")), {"B4", "B5"}, {}},
        {"four yang stems, yang fetal origin", "甲子", "丙寅", "戊辰", "庚午", fetal(P("甲子")), {"B4"}, {"B5"}},
        {"five branches over their stems", "甲申", "丙子", "戊寅", "庚午", fetal(P("壬戌")), {"B6"}, {}},
        {"four of five branches over their stems", "甲申", "丙子", "戊寅", "庚午", fetal(P("甲子")), {}, {"B6"}},
        {"month 正印 clashed",
         "甲子",
         "丙寅",
         "甲子",
         "丙寅",
         [](ContextFixture& c) {
             // A month branch of ten god 9 (正印) with a clash entry of 3; the following case puts
             // -1 in the clash place and a punishment instead, so only the clash makes B16 speak.
             SetBranch(c, M, 9);
             c.Results.Branches[M].Relations[BranchRelation::Clash] = 3;
         },
         {"B16"},
         {}},
        {"month 正印 only punished",
         "甲子",
         "丙寅",
         "甲子",
         "丙寅",
         [](ContextFixture& c) {
             SetBranch(c, M, 9);
             c.Results.Branches[M].Relations[BranchRelation::Clash] = -1;
             c.Results.Branches[M].Relations[BranchRelation::Punishment] = 1;
         },
         {},
         {"B16"}},
        {"favourable 正财 day branch",
         "甲子",
         "丙寅",
         "甲子",
         "丙寅",
         [](ContextFixture& c) {
             // Same 正财 day branch in both cases; favour class 0 makes B2b speak and class 1 keeps
             // it silent.
             SetBranch(c, D, 5);
             c.Results.Branches[D].FavourClass = 0;
         },
         {"B2b"},
         {}},
        {"unfavourable 正财 day branch",
         "甲子",
         "丙寅",
         "甲子",
         "丙寅",
         [](ContextFixture& c) {
             SetBranch(c, D, 5);
             c.Results.Branches[D].FavourClass = 1;
         },
         {},
         {"B2b"}},
    };
    // Each case gets a fresh fixture, so one case's changes never reach the next.
    const auto run = [](const std::vector<ExtraCase>& list, std::span<const judgement::Rule> rules) {
        for (const ExtraCase& c : list) {
            ContextFixture chart{P(c.y), P(c.m), P(c.d), P(c.h)};
            if (c.set) c.set(chart);
            const auto trace = TraceOf(chart, rules);
            for (const auto& r : c.fired) EXPECT_TRUE(Fired(trace, r)) << c.what << ": " << r;
            for (const auto& r : c.silent) EXPECT_FALSE(Fired(trace, r)) << c.what << ": " << r;
        }
    };
    run(cases, judgement::CharacterExtraRules());
    run(family, judgement::FamilyExtraRules());
}

TEST(ExtraRules, EveryRuleHasItsSentenceAndTheClassesGoToTheCollector) {
    const TextResource& bank = TextResource::Named(judgement::kExtraRuleBank);
    for (auto rules : {judgement::CharacterExtraRules(), judgement::FamilyExtraRules()})
        for (const judgement::Rule& r : rules) {
            // A rule's sentence lives in a bank section named by its number in brackets, so rule
            // A1 is read from [A1].
            const auto text = bank.Section("[" + std::string(r.number) + "]");
            ASSERT_TRUE(text.has_value()) << r.number;
            ASSERT_EQ(text->size(), 1u) << r.number;
            EXPECT_FALSE(text->front().empty()) << r.number;
        }
    EXPECT_EQ(judgement::CharacterExtraRules().size(), 4u);
    EXPECT_EQ(judgement::FamilyExtraRules().size(), 24u);

    // All four stems yang with a yin fetal origin, the chart on which B5 fires; its sentence must
    // then be found in the collector's text.
    ContextFixture chart{P("甲子"), P("丙寅"), P("戊辰"), P("庚午")};
    chart.Results.FetalOrigin = static_cast<uint8_t>(P("乙丑"));
    const auto trace = TraceOf(chart, judgement::FamilyExtraRules());
    ASSERT_TRUE(Fired(trace, "B5"));
    EXPECT_NE(chart.Explain.GetText().find("四阳全见,胎为阴；或四阴全见，胎为阳者，克父。"), std::string::npos);
}

// Runs the whole family section with a trace: every number from B4 to the end must start with B,
// so the extras come after all of the section's own rules.
TEST(ExtraRules, TheCharacterAndFamilySectionsEndWithTheirExtras) {
    ContextFixture chart{P("甲子"), P("丙寅"), P("戊辰"), P("庚午")};
    chart.Results.FetalOrigin = static_cast<uint8_t>(P("乙丑"));
    std::vector<std::string> trace;
    SectionOutput out = chart.Output();
    judgement::WriteFamilySection(chart.Context(), 0, out, &trace);
    ASSERT_GE(trace.size(), 2u);
    const auto b4 = std::find(trace.begin(), trace.end(), "B4");
    ASSERT_NE(b4, trace.end());
    for (auto it = b4; it != trace.end(); ++it) EXPECT_EQ((*it)[0], 'B') << *it;
    EXPECT_TRUE(Fired(trace, "B5"));

    // The trace vector is reused here; whether WriteCharacterSection appends to it or replaces it,
    // its last entry must be A1, the extra that this year seal stem brings out.
    ContextFixture character{P("甲子"), P("丙寅"), P("甲子"), P("戊辰")};
    SetStem(character, Y, 9);
    SectionOutput cout = character.Output();
    judgement::WriteCharacterSection(character.Context(), cout, &trace);
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "A1");
    EXPECT_NE(character.Explain.GetText().find("不仅喜预测术，而且喜宗教。"), std::string::npos);
}

}  // namespace
}  // namespace qorvel
