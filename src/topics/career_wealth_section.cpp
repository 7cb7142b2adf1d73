/*
 * Writes the career and wealth section into the section output: a heading, then blocks 1 to 6
 * taken from one rule table, then the career sayings and the occupation rules, all into the same
 * explain collector. The table is built once, and its Layout records where each month case and
 * each hint stretch starts and ends, so RunBlocks can run it slice by slice. Block 5 runs only the
 * month case picked by the month branch's ten god, as pillar passes. Hints 2..5 are tried over
 * stem pairs, with the first row that holds winning at each pair. A trace, when asked for, gathers
 * what each stage added.
 */
#include "topics/career_wealth_section.h"

#include <array>

#include "chartdata/chart_tables.h"
#include "judgement/chart_facts.h"
#include "judgement/section_frame.h"
#include "judgement/ten_god_presence.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"
#include "topics/career_sayings.h"
#include "topics/occupation_rules.h"

namespace qorvel::topics {
namespace {

using judgement::ChartFacts;
using judgement::H;
using judgement::kPillars;
using judgement::M;
using judgement::Rule;
using judgement::RuleClass;
using judgement::RuleRun;
using judgement::RuleSite;
using judgement::Y;

// Short class tags for the table rows: N neutral, F good, U bad.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

// The keys of the bank, block by block; the sub-rules of the ten month cases
// are counted here.
constexpr std::array<int, 10> kMonthCaseRules{3, 5, 3, 3, 4, 3, 4, 7, 5, 5};

// Builds the bank keys for the census, in block order; "1", "3.1" and the block 4 pieces have no
// key here. Rows 6.1..6.11 get one key each.
std::vector<std::string> CareerKeys() {
    std::vector<std::string> keys{"[2.1]", "[2.2]", "[3.2]", "[3.3]", "[3.5]", "[3.6]", "[3.7]"};
    // The bound is inclusive because key 0 is the case's opening sentence; case 0, with 3
    // sub-rules, gives [5.0.0]..[5.0.3]. kMonthCaseRules must keep in step with the sub-rule lists
    // given to monthCase in TheTable.
    for (size_t c = 0; c < kMonthCaseRules.size(); ++c)
        for (int k = 0; k <= kMonthCaseRules[c]; ++k)
            keys.push_back("[5." + std::to_string(c) + "." + std::to_string(k) + "]");
    for (int n = 1; n <= 11; ++n) keys.push_back("[6." + std::to_string(n) + "]");
    // One key per choice of row 6.12, whose chooser gives FloorMod(DayElement() + 3, 5) + 1; day
    // element 4 gives 7 mod 5 = 2, so choice 3.
    for (int k = 1; k <= 5; ++k) keys.push_back("[6.12." + std::to_string(k) + "]");
    return keys;
}

// Names the string ids and the bank sections this section reads: the career bank's keys and the
// lead and three pieces of block 4.
QORVEL_TEXT_USES(kCareerTexts, StringIds(text_id::CareerElementWood, text_id::CareerElementWater),
                 ResourceSections(std::string(kCareerBank), CareerKeys()),
                 ResourceSections(std::string(kCareerPiecesBank), {"[4.0]", "[4.1]", "[4.2]", "[4.3]"}));

// Built on first use and kept for the program's life; the function-local static makes that first
// build happen once.
const judgement::BankIndex& Pieces() {
    static const judgement::BankIndex pieces(TextResource::Named(kCareerPiecesBank));
    return pieces;
}

// The string-table text of an element's occupations: 7000 + element, 水 (0)
// read as 5.
std::string ElementText(int element) {
    // FloorMod keeps e in 0..4 even for a negative element; -5 gives 0, so the last id.
    const int e = FloorMod(element, 5);
    return LoadStr(text_id::CareerElementWood - 1 + (e == 0 ? 5 : e));
}

// Each call fetches a fresh presence record for ten-god group g; the rows of block 3 call it again
// on every test.
TShenStruct Presence(const ChartFacts& f, int g) {
    TShenStruct record;
    judgement::GetTenGodPresence(f.Results(), g, record);
    return record;
}

// The strength piece of block 4: 1 健旺 (≥ 90), 2 不旺 (40..89), 3 弱.
int OutputPiece(const ChartFacts& f) {
    // Both bounds are inclusive: 95 gives 1, 40 gives 2, 39 gives 3.
    const int s = f.GS(1);
    return s >= 90 ? 1 : s >= 40 ? 2 : 3;
}

// The stem at the site's pillar is ten god x of favour class c; kAny takes
// every class, kNotBad every class but 1. The day stem (-1, class 2) never is.
constexpr int kAny = -1;
constexpr int kNotBad = -2;
// The ten god is checked first, so the class matters only on a match; with kNotBad, classes 0 and
// 2 pass.
bool StemAt(const ChartFacts& f, const RuleSite& s, int x, int c) {
    if (f.StemTG(s.pillar) != x) return false;
    const int cls = f.StemClass(s.pillar);
    return c == kAny || (c == kNotBad ? cls != 1 : cls == c);
}

using Test = bool (*)(const ChartFacts&, const RuleSite&);
// Wraps a plain test in a rule with the remaining fields left at their defaults. Lambdas passed
// here must capture nothing, since they convert to the Test pointer.
Rule R(std::string_view number, RuleClass cls, Test test) {
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite& s) { return test(f, s); }, {}, true, {}, 0};
}

// A sub-rule of a month case on the stem at the site.
template <int X, int C>
bool Stem(const ChartFacts& f, const RuleSite& s) {
    // X and C are template arguments, so each Stem<X, C> is its own function and can be passed to
    // R as a Test.
    return StemAt(f, s, X, C);
}
// The same with no 偏印 among the three stems.
template <int X, int C>
bool StemNoOwl(const ChartFacts& f, const RuleSite& s) {
    return StemAt(f, s, X, C) && f.SC(8) == 0;
}

// The year, month or hour stem has ten god x / group g.
bool OuterStemTG(const ChartFacts& f, int x) { return f.StemTG(Y) == x || f.StemTG(M) == x || f.StemTG(H) == x; }
// The day pillar is left out here and in OuterStemTG.
bool OuterStemGroup(const ChartFacts& f, int g) {
    return f.StemGroup(Y) == g || f.StemGroup(M) == g || f.StemGroup(H) == g;
}
// The pair matches in either order: (x, y) or (y, x) at the site's first and second pillars.
bool PairTG(const ChartFacts& f, const RuleSite& s, int x, int y) {
    const int a = f.StemTG(s.first), b = f.StemTG(s.second);
    return (a == x && b == y) || (a == y && b == x);
}
bool PairGroup(const ChartFacts& f, const RuleSite& s, int g, int h) {
    const int a = f.StemGroup(s.first), b = f.StemGroup(s.second);
    return (a == g && b == h) || (a == h && b == g);
}

// Where each stretch of the table starts and ends.
struct Layout {
    // Half-open: [0] is the opening row's index, [1] is one past the last sub-rule.
    size_t monthCase[10][2];  // opening at [0], sub-rules up to [1]
    // Index of the last two rows of case 7, which run as a pass of their own.
    size_t case7Second;       // the second scan of case 7
    // Half-open, rows 6.2..6.5; row 6.1 sits just before pairs.
    size_t pairs, pairsEnd;   // hints 2..5
    // Half-open, rows 6.6..6.12; hints equals pairsEnd.
    size_t hints, hintsEnd;   // hints 6..12
};

struct Table {
    std::vector<Rule> rules;
    Layout at{};
};

// The table is built once, on first call. RunBlocks slices blocks 1 to 4 by fixed indices (rows
// 1..11), so adding or moving a row before block 5 shifts those slices.
const Table& TheTable() {
    static const Table table = [] {
        Table t;
        auto& r = t.rules;
        // Blocks 1 and 3 open with lines RunBlocks writes itself (the element
        // texts of the string table, the two presence records); their rules
        // stand here for the census and add nothing when run.
        const auto writtenBySection = [](const ChartFacts&, const RuleSite&, const RuleRun&) { return std::string(); };
        // RunBlocks starts its slices at indices 1 and 4, so this row and row 3.1 are only seen
        // through CareerWealthRules.
        r.push_back(Rule{"1", N, {}, writtenBySection});
        // Block 2: the wealth group wanted, else unwanted.
        r.push_back(R("2.1", F, [](const ChartFacts& f, const RuleSite&) { return f.Wanted(2); }));
        // At most one of rows 2.1 and 2.2 holds, and neither does when the group is neither wanted
        // nor unwanted.
        r.push_back(R("2.2", U, [](const ChartFacts& f, const RuleSite&) { return !f.Wanted(2) && f.Unwanted(2); }));
        // Block 3: the presence lines, then the sentences on the counts.
        r.push_back(Rule{"3.1", N, {}, writtenBySection});
        // Rows 3.2 and 3.3 each speak when their group, 4 or 5 in turn, has a stem.
        r.push_back(R("3.2", N, [](const ChartFacts& f, const RuleSite&) { return Presence(f, 4).StemCount > 0; }));
        r.push_back(R("3.3", N, [](const ChartFacts& f, const RuleSite&) { return Presence(f, 5).StemCount > 0; }));
        r.push_back(R("3.5", F, [](const ChartFacts& f, const RuleSite&) {
            return Presence(f, 4).HiddenCount + Presence(f, 5).HiddenCount > 0;
        }));
        r.push_back(R("3.6", F, [](const ChartFacts& f, const RuleSite&) {
            return Presence(f, 4).InTomb != 0 || Presence(f, 5).InTomb != 0;
        }));
        // Needs both a stem and a hidden count across groups 4 and 5 together; one stem of group 4
        // and one hidden stem of group 5 is enough.
        r.push_back(R("3.7", F, [](const ChartFacts& f, const RuleSite&) {
            const TShenStruct p = Presence(f, 4), z = Presence(f, 5);
            return p.StemCount + z.StemCount > 0 && p.HiddenCount + z.HiddenCount > 0;
        }));
        // Block 4: the lead joined with the piece of the output's strength.
        for (const std::string_view n : {"4.1", "4.2", "4.3"})
            r.push_back(Rule{n, N,
                             [n](const ChartFacts& f, const RuleSite&) { return OutputPiece(f) == n.back() - '0'; },
                             [n](const ChartFacts&, const RuleSite&, const RuleRun&) {
                                 // The last character of the number picks the piece: "4.2" gives
                                 // '2' - '0' = 2. Since OutputPiece gives exactly one of 1..3,
                                 // only one of these rows holds, and its text is the lead [4.0]
                                 // followed by that piece.
                                 return Pieces().Text("4.0") + Pieces().Text(n);
                             }});
        // Block 5: one case by the month branch's main-qi ten god; its opening
        // sentence, then its sub-rules over the four stems.
        const auto monthCase = [&t, &r](int c, std::string_view opening, std::initializer_list<Rule> subs) {
            // The opening's index is recorded before it is pushed. After the insert, [1] is one
            // past the case's last sub-rule.
            t.at.monthCase[c][0] = r.size();
            r.push_back(R(opening, N, [](const ChartFacts&, const RuleSite&) { return true; }));
            r.insert(r.end(), subs);
            t.at.monthCase[c][1] = r.size();
        };
        // The case number is the month branch's ten god, which RunBlocks uses as the index into
        // monthCase.
        monthCase(0, "5.0.0", {R("5.0.1", U, Stem<1, 1>), R("5.0.2", F, StemNoOwl<2, 0>), R("5.0.3", F, Stem<5, 0>)});
        monthCase(1, "5.1.0",
                  {R("5.1.1", U, Stem<0, 1>), R("5.1.2", F, StemNoOwl<2, 0>), R("5.1.3", N, Stem<5, kAny>),
                   R("5.1.4", U, Stem<9, 1>), R("5.1.5", U, Stem<6, 1>)});
        monthCase(2, "5.2.0", {R("5.2.1", F, Stem<0, 0>), R("5.2.2", F, Stem<1, 0>), R("5.2.3", U, Stem<6, 1>)});
        monthCase(3, "5.3.0", {R("5.3.1", F, Stem<5, 0>), R("5.3.2", N, Stem<2, kNotBad>), R("5.3.3", U, Stem<6, 1>)});
        monthCase(4, "5.4.0",
                  {R("5.4.1", U, Stem<1, 1>), R("5.4.2", F, StemNoOwl<2, 0>), R("5.4.3", F, Stem<5, kNotBad>),
                   R("5.4.4", F, [](const ChartFacts& f, const RuleSite&) { return f.SG(3) > 0 && f.SG(4) > 0; })});
        monthCase(5, "5.5.0",
                  {R("5.5.1", U, Stem<0, 1>), R("5.5.2", N, Stem<6, kAny>),
                   R("5.5.3", F, [](const ChartFacts& f, const RuleSite&) {
                       // Each count must be exactly 1, not at least 1.
                       return f.SC(2) == 1 && f.SG(3) == 1 && f.SC(9) == 1;
                   })});
        monthCase(6, "5.6.0",
                  {R("5.6.1", F,
                     [](const ChartFacts& f, const RuleSite& s) {
                         // Unlike Stem, this tests the stem's group, not its ten god.
                         return f.StemGroup(s.pillar) == 1 && f.StemClass(s.pillar) == 0 && f.SC(8) == 0;
                     }),
                   R("5.6.2", U, Stem<1, 1>), R("5.6.3", U, Stem<4, 1>), R("5.6.4", F, Stem<5, 0>)});
        monthCase(7, "5.7.0",
                  {R("5.7.1", F, Stem<0, 0>), R("5.7.2", U, Stem<1, 1>), R("5.7.3", U, Stem<3, 1>),
                   R("5.7.4", F, Stem<4, 0>), R("5.7.5", U, Stem<6, 1>),
                   R("5.7.6", F, [](const ChartFacts& f, const RuleSite&) { return f.SG(2) > 0 && f.SC(9) > 0; }),
                   R("5.7.7", F, Stem<8, 0>)});
        // Taken once case 7 is complete, so rows 5.7.6 and 5.7.7 always form its second pass.
        t.at.case7Second = t.at.monthCase[7][1] - 2;
        monthCase(8, "5.8.0",
                  {R("5.8.1", N, Stem<0, 0>), R("5.8.2", F, Stem<4, 0>), R("5.8.3", F, Stem<5, 0>),
                   R("5.8.4", U, Stem<6, 1>), R("5.8.5", U, Stem<8, 1>)});
        monthCase(9, "5.9.0",
                  {R("5.9.1", F,
                     [](const ChartFacts& f, const RuleSite&) { return f.SG(3) > 0 && f.SC(2) > 0 && f.SC(8) == 0; }),
                   R("5.9.2", U, [](const ChartFacts& f, const RuleSite&) { return f.SC(3) > 0 && f.SC(5) > 0; }),
                   R("5.9.3", N, Stem<0, 1>),
                   R("5.9.4", F,
                     [](const ChartFacts& f, const RuleSite& s) { return StemAt(f, s, 7, kAny) && f.SC(3) == 0; }),
                   R("5.9.5", U, Stem<8, 1>)});
        // Block 6: the occupation hints.
        r.push_back(R("6.1", N, [](const ChartFacts& f, const RuleSite&) {
            return f.Grade() > 3 && OuterStemGroup(f, 1) && f.SC(8) == 0;
        }));
        // Recorded after 6.1 is pushed, so pairs - 1 is the index of hint 1.
        t.at.pairs = r.size();
        r.push_back(R("6.2", N, [](const ChartFacts& f, const RuleSite& s) { return PairTG(f, s, 6, 9); }));
        r.push_back(R("6.3", N, [](const ChartFacts& f, const RuleSite& s) { return PairTG(f, s, 7, 9); }));
        r.push_back(R("6.4", N, [](const ChartFacts& f, const RuleSite& s) { return PairGroup(f, s, 2, 3); }));
        r.push_back(R("6.5", N, [](const ChartFacts& f, const RuleSite& s) { return PairGroup(f, s, 1, 2); }));
        t.at.pairsEnd = t.at.hints = r.size();
        r.push_back(R("6.6", N, [](const ChartFacts& f, const RuleSite&) {
            // GS(1) > 59 means 60 or more.
            return f.TC(3) > 0 && f.GS(3) == 0 && f.GS(1) > 59;
        }));
        r.push_back(R("6.7", N, [](const ChartFacts& f, const RuleSite&) {
            return f.AnyStar(SpiritStar::YangRen) && OuterStemTG(f, 6);
        }));
        r.push_back(R("6.8", N, [](const ChartFacts& f, const RuleSite&) {
            // Either a grade above 4 with groups 2 and 3 both below 40, or a grade below 2 with
            // groups 0 and 4 both below 40.
            return (f.Grade() > 4 && f.GS(2) < 40 && f.GS(3) < 40) || (f.Grade() < 2 && f.GS(0) < 40 && f.GS(4) < 40);
        }));
        r.push_back(R("6.9", N, [](const ChartFacts& f, const RuleSite&) {
            const auto& roles = f.Results().RoleElements;
            return f.AnyStar(SpiritStar::YiMa) || roles[RolePos::Useful] == 0 || roles[RolePos::Favourable] == 0;
        }));
        r.push_back(R("6.10", N, [](const ChartFacts& f, const RuleSite&) {
            int n = 0;
            // Counts the stems and the branches in group 0 over all pillars; four or more make the
            // row hold.
            for (int p : kPillars) n += (f.StemGroup(p) == 0 ? 1 : 0) + (f.BranchGroup(p) == 0 ? 1 : 0);
            return n > 3;
        }));
        r.push_back(R("6.11", N, [](const ChartFacts& f, const RuleSite&) { return f.Grade() < 2; }));
        // Row 12, always: the element that controls the day stem's element.
        r.push_back(Rule{"6.12",
                         N,
                         {},
                         {},
                         true,
                         [](const ChartFacts& f, const RuleSite&) { return FloorMod(f.DayElement() + 3, 5) + 1; },
                         5});
        // Closes the hint stretch after row 6.12.
        t.at.hintsEnd = r.size();
        return t;
    }();
    return table;
}

std::span<const Rule> Slice(size_t from, size_t to) {
    // Needs from <= to <= table size. A to below from wraps the unsigned count.
    return std::span<const Rule>(TheTable().rules).subspan(from, to - from);
}

// Rows 2..5 over (Y, M) then (M, H): at each pair the first row that holds
// and has not yet spoken adds its sentence.
void RunPairHints(RuleRun& run) {
    const std::span<const Rule> rows = Slice(TheTable().at.pairs, TheTable().at.pairsEnd);
    // done spans both pairs, so a row that spoke at (Y, M) is skipped at (M, H). The break allows
    // one sentence per pair, so at most two in all. If 6.2 holds at both pairs, the second pair
    // falls to the next row that holds there, such as 6.4.
    std::vector<bool> done(rows.size(), false);
    for (const RuleSite site : {RuleSite{-1, Y, M}, RuleSite{-1, M, H}})
        for (size_t i = 0; i < rows.size(); ++i) {
            if (done[i] || !rows[i].when(run.Facts(), site)) continue;
            run.Add(rows[i].number, rows[i].cls, run.BankText(rows[i].number));
            done[i] = true;
            break;
        }
}

void RunBlocks(const ChartFacts& facts, RuleRun& run) {
    const Table& t = TheTable();
    const auto& roles = facts.Results().RoleElements;
    // The useful element's occupations come first, then the favourable element's, both under row
    // 1.
    run.Add("1", N, ElementText(roles[RolePos::Useful]));
    run.Add("1", N, ElementText(roles[RolePos::Favourable]));

    // Rows 2.1 and 2.2.
    run.RunList(Slice(1, 3));  // block 2
    const TShenStruct p = Presence(facts, 4), z = Presence(facts, 5);
    // The presence lines of groups 4 and 5, written as row 3.1, come before the count sentences.
    run.Add("3.1", N, p.Info);
    run.Add("3.1", N, z.Info);
    run.RunList(Slice(4, 9));   // block 3, the sentences on the counts
    run.RunList(Slice(9, 12));  // block 4

    const int monthGod = facts.BranchTG(M);
    // A month ten god outside 0..9 skips block 5 entirely.
    if (monthGod >= 0 && monthGod <= 9) {
        const auto& at = t.at.monthCase[monthGod];
        // The opening sentence runs alone, ahead of its sub-rules.
        run.RunList(Slice(at[0], at[0] + 1));
        if (monthGod == 7) {
            run.RunPillarPass(Slice(at[0] + 1, t.at.case7Second));
            run.RunPillarPass(Slice(t.at.case7Second, at[1]));
        } else {
            run.RunPillarPass(Slice(at[0] + 1, at[1]));
        }
    }

    // Hint 1 runs on its own, before the pair hints.
    run.RunList(Slice(t.at.pairs - 1, t.at.pairs));  // hint 1
    RunPairHints(run);
    // Rows 6.6..6.12 run as one plain list.
    run.RunList(Slice(t.at.hints, t.at.hintsEnd));
}

}  // namespace

// Includes rows "1" and "3.1", which RunBlocks never runs.
std::span<const Rule> CareerWealthRules() { return TheTable().rules; }

void WriteCareerWealthSection(const ChartContext& chart, SectionOutput& out, CareerWealthTrace* trace) {
    // Only the section clears the collector. The sayings and occupation rules append to it, so
    // their output follows the blocks.
    out.Explain.Clear();
    judgement::WriteHeading(out.Pane, judgement::FormatHeading("%s：(测适合职业、财运等)", SectionPos::CareerWealth),
                            clGreen);
    const ChartFacts facts(chart);
    static const judgement::BankIndex bank(TextResource::Named(kCareerBank));
    RuleRun run(facts, out.Explain, bank);
    RunBlocks(facts, run);
    // The order is fixed: blocks, then sayings, then occupation rules. Sub-traces are passed only
    // when a trace was asked for.
    RunCareerSayings(chart, out.Explain, trace != nullptr ? &trace->sayings : nullptr);
    RunOccupationRules(chart, out.Explain, trace != nullptr ? &trace->occupations : nullptr);
    // The block trace is copied last, after the later stages have written their own parts.
    if (trace != nullptr) trace->blocks = run.Trace();
}

}  // namespace qorvel::topics
