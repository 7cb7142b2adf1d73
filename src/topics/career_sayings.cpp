/*
 * Holds three lists of numbered career sayings, where each row pairs a Rule with a RuleClass and a
 * test on ChartFacts. Each list is built once, on first use. The Rule copies of each list back the
 * section check of its bank and the public spans. RunCareerSayings builds one ChartFacts and runs
 * each list against the index of its own bank. RunRows hands each list to a RuleRun: an alone row
 * goes by itself, and consecutive rows with the same pass and scan letter go as one group. After
 * each list, its trace is copied out when asked for.
 */
#include "topics/career_sayings.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
#include "platform/num_util.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::topics {
namespace {

using judgement::ChartFacts;
using judgement::D;
using judgement::H;
using judgement::kPillars;
using judgement::M;
using judgement::Rule;
using judgement::RuleClass;
using judgement::RuleRun;
using judgement::RuleSite;
using judgement::Y;

// Short names for the class given to each row: N neutral, F good, U bad.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

// Section keys for rows 1..rows. A row number listed in choices gets the two keys "[n.1]" and
// "[n.2]" instead of "[n]". So NumberKeys(40, {39}) gives 41 keys: "[1]" .. "[38]", "[39.1]",
// "[39.2]", "[40]".
std::vector<std::string> NumberKeys(int rows, std::initializer_list<int> choices = {}) {
    std::vector<std::string> keys;
    for (int n = 1; n <= rows; ++n) {
        if (std::find(choices.begin(), choices.end(), n) != choices.end()) {
            keys.push_back("[" + std::to_string(n) + ".1]");
            keys.push_back("[" + std::to_string(n) + ".2]");
        } else {
            keys.push_back("[" + std::to_string(n) + "]");
        }
    }
    return keys;
}

// These row counts (60, 48, 40) are written here apart from the lists below. A row added to a list
// is checked against its bank only once the count here is raised too.
QORVEL_TEXT_USES(kCareerSayingsTexts, ResourceSections(std::string(kCareerSayingsFirstBank), NumberKeys(60)),
                 ResourceSections(std::string(kCareerSayingsSecondBank), NumberKeys(48)),
                 ResourceSections(std::string(kCareerSayingsThirdBank), NumberKeys(40, {39})));

// Stem and branch indexes as the rows name them.
enum : int { Gui = 0, Jia = 1, Bing = 3, Ding = 4, Wu5 = 5, Ji = 6, Geng = 7, Xin = 8, Ren = 9 };
// Only the branches the rows name are listed; the values index the main-qi table below, whose
// first entry is 亥.
enum : int { Hai = 0, Zi = 1, Chou = 2, Yin = 3, Chen = 5, Si = 6, Wei = 8, Shen = 9, You = 10, Xu = 11 };

// Star slots the rows read.
enum : int {
    // Slot indexes as passed to Star and AnyStar; the gaps are slots no row reads.
    kYangRen = 0,
    kTaoHua = 1,
    kYiMa = 2,
    kHuaGai = 3,
    kLuShen = 4,
    kKongWang = 5,
    kTaiJi = 8,
    kJiangXing = 9,
    kWenChang = 10,
    kTianYi = 11,
    kJieSha = 12,
    kTianDe = 16,
    kYueDe = 17,
    kTianYiDoctor = 47,
};

// The main-qi stem of each branch (亥 壬, 子 癸, 丑 己, 寅 甲, 卯 乙, 辰 戊,
// 巳 丙, 午 丁, 未 己, 申 庚, 酉 辛, 戌 戊).
constexpr std::array<int, 12> kMainQiStem{Ren, Gui, Ji, Jia, 2, Wu5, Bing, Ding, Ji, Geng, Xin, Wu5};

// FloorMod brings the stored pillar into 0..59 even when it is negative. Rows compare this number
// with fixed values for the Y, D and H pillars.
int PillarNumber(const ChartFacts& f, int p) { return FloorMod(f.Results().Pillars[static_cast<size_t>(p)], 60); }
int DayElement(const ChartFacts& f) { return StemElement(f.DayStem()); }
bool DayElementIsMetalWoodWater(const ChartFacts& f) {
    const int e = DayElement(f);
    return e == 4 || e == 1 || e == 0;
}
// Checks every pillar in kPillars. The Outer variants below read only Y, M and H and leave D out.
bool AnyStemTG(const ChartFacts& f, int x) {
    for (int p : kPillars)
        if (f.StemTG(p) == x) return true;
    return false;
}
bool AnyStemGroup(const ChartFacts& f, int g) {
    for (int p : kPillars)
        if (f.StemGroup(p) == g) return true;
    return false;
}
bool OuterStemTG(const ChartFacts& f, int x) { return f.StemTG(Y) == x || f.StemTG(M) == x || f.StemTG(H) == x; }
bool OuterStemGroup(const ChartFacts& f, int g) {
    return f.StemGroup(Y) == g || f.StemGroup(M) == g || f.StemGroup(H) == g;
}
// Sums the count of each listed value, so a value listed twice counts twice. BranchesAmong works
// the same way.
int StemsAmong(const ChartFacts& f, std::initializer_list<int> stems) {
    int n = 0;
    for (int s : stems) n += f.NStem(s);
    return n;
}
int BranchesAmong(const ChartFacts& f, std::initializer_list<int> branches) {
    int n = 0;
    for (int b : branches) n += f.NBranch(b);
    return n;
}
bool BranchIn(const ChartFacts& f, int p, std::initializer_list<int> branches) {
    for (int b : branches)
        if (f.Branch(p) == b) return true;
    return false;
}
// Counts pillars that carry the slot, not occurrences, so the result lies between 0 and the number
// of kPillars.
int PillarsWithStar(const ChartFacts& f, int star) {
    int n = 0;
    for (int p : kPillars) n += f.Star(p, star) ? 1 : 0;
    return n;
}
// Scans the hidden ten gods kept for pillar p in Results; HiddenGroupHolds does the same over the
// hidden groups.
bool HiddenHolds(const ChartFacts& f, int p, int tenGod) {
    for (int16_t x : f.Results().Branches[static_cast<size_t>(p)].HiddenTenGods)
        if (x == tenGod) return true;
    return false;
}
bool HiddenGroupHolds(const ChartFacts& f, int p, int group) {
    for (int16_t x : f.Results().Branches[static_cast<size_t>(p)].HiddenGroups)
        if (x == group) return true;
    return false;
}
int StemSeason(const ChartFacts& f, int p) { return f.Results().Stems[static_cast<size_t>(p)].Season; }
// FloorMod wraps the element into 0..4, so -1 reads slot 4 and 5 reads slot 0.
int ElementGrade(const ChartFacts& f, int e) { return f.Results().ElementGrades[static_cast<size_t>(FloorMod(e, 5))]; }

// One stem of the pair meets a, the other b (each a test on one pillar).
template <typename A, typename B>
bool EitherOrder(const RuleSite& s, A a, B b) {
    // Tries both assignments of the two tests to the pair's two stems, which makes every test
    // built on it symmetric. Rows 15 and 28 of the second list skip it and test one order only.
    return (a(s.first) && b(s.second)) || (a(s.second) && b(s.first));
}

// A row of a list: its rule and the pass it joins (' ' for an independent
// test; a pillar scan letter; a pair scan letter).
enum class Pass { Alone, Pillars, Pairs };
// The scan letter groups consecutive rows of the same pass into one call; alone rows carry ' ' and
// are never grouped.
struct Row {
    Rule rule;
    Pass pass = Pass::Alone;
    char scan = ' ';
};

using Test = bool (*)(const ChartFacts&, const RuleSite&);
// The lists pass capture-free lambdas, which convert to the Test function pointer; the Rule then
// calls that pointer through its own callable. Scan and PairScan differ only in the pass they set.
Row Alone(std::string_view number, RuleClass cls, Test test) {
    return Row{Rule{number, cls, [test](const ChartFacts& f, const RuleSite& s) { return test(f, s); }}, Pass::Alone,
               ' '};
}
Row Scan(char scan, std::string_view number, RuleClass cls, Test test) {
    return Row{Rule{number, cls, [test](const ChartFacts& f, const RuleSite& s) { return test(f, s); }}, Pass::Pillars,
               scan};
}
Row PairScan(char scan, std::string_view number, RuleClass cls, Test test) {
    return Row{Rule{number, cls, [test](const ChartFacts& f, const RuleSite& s) { return test(f, s); }}, Pass::Pairs,
               scan};
}

// rules[i] is always rows[i].rule, because Finish fills rules from rows in order. RunRows depends
// on this to cut spans of rules by row index.
struct List {
    std::vector<Row> rows;
    std::vector<Rule> rules;  // the same rules, for the bank check and the census
};

// rows is moved in first, and rules is copied from it afterwards, so both vectors hold the same
// rules in the same order.
List Finish(std::vector<Row> rows) {
    List list{std::move(rows), {}};
    for (const Row& row : list.rows) list.rules.push_back(row.rule);
    return list;
}

// Rows 29 and 30 of the first list: one test with two outcomes.
bool BladeAndRobWealth(const ChartFacts& f) { return f.AnyStar(kYangRen) && AnyStemTG(f, 1); }
// GS(3) must be above 0 and below GS(1); GS(3) == 0 sends a blade chart to row 30 instead, if
// GS(1) > 0.
bool OutputOverOfficer(const ChartFacts& f) { return f.GS(3) > 0 && f.GS(3) < f.GS(1); }

// 年月 without 偏财, 日时 with it (first list 46, third list 13 in its own way).
bool NoIndirectWealthEarly(const ChartFacts& f) {
    // All four of the Y and M stem and branch ten gods must differ from 4. Row 46 then asks for a
    // 4 at D or H, and row 13 of the third list asks for 4 at both the D and H branches.
    return f.StemTG(Y) != 4 && f.StemTG(M) != 4 && f.BranchTG(Y) != 4 && f.BranchTG(M) != 4;
}

// The row order here is the order RunRows hands rules to the RuleRun. Rows 1–2 (A), 3–8 (B), 35–39
// (C), 44–45 (D) and 51 (E) go to RunPillarPass, one call per letter.
const List& FirstList() {
    static const List list = Finish({
        Scan('A', "1", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 const int p = s.pillar;
                 // Row 1 needs ten god 9 on the pillar's stem and any one of three star slots on
                 // that same pillar.
                 return f.StemTG(p) == 9 && (f.Star(p, kHuaGai) || f.Star(p, kWenChang) || f.Star(p, kKongWang));
             }),
        Scan('A', "2", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 8 && f.StemClass(s.pillar) == 0;
             }),
        Scan('B', "3", U,
             [](const ChartFacts& f, const RuleSite& s) {
                 // Rows 3 and 4 share stem ten god 8 and differ by the branch ten god (1 or 9);
                 // row 3 also needs stem class 1.
                 return f.StemTG(s.pillar) == 8 && f.StemClass(s.pillar) == 1 && f.BranchTG(s.pillar) == 1;
             }),
        Scan('B', "4", N,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 8 && f.BranchTG(s.pillar) == 9;
             }),
        Scan('B', "5", U,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 1 && f.StemClass(s.pillar) == 1 && f.BranchTG(s.pillar) == 8;
             }),
        Scan('B', "6", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 1 && f.BranchTG(s.pillar) == 2 && f.BranchClass(s.pillar) == 0;
             }),
        Scan('B', "7", N,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 3 && f.BranchTG(s.pillar) == 4 && (f.SG(2) > 0 || f.SG(4) > 0);
             }),
        Scan('B', "8", N,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 3 && f.BranchTG(s.pillar) == 8;
             }),
        Alone("9", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // The M branch decides the ten god, and either the Y or the D branch can supply
                  // group 0.
                  return f.BranchTG(M) == 5 && (f.BranchGroup(Y) == 0 || f.BranchGroup(D) == 0);
              }),
        Alone("10", N,
              [](const ChartFacts& f, const RuleSite&) { return f.SC(1) > 0 && f.TC(1) >= 3 && !f.Wanted(0); }),
        Alone("11", U,
              [](const ChartFacts& f, const RuleSite&) {
                  // The star slot at D is enough on its own. Otherwise Clash(D) must be 0 or
                  // above, together with Punish(D) or TriPunish(D) being 0 or above.
                  return f.BranchTG(D) == 2 &&
                         (f.Star(D, kKongWang) || (f.Clash(D) >= 0 && (f.Punish(D) >= 0 || f.TriPunish(D) >= 0)));
              }),
        Alone("12", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Rows 12 and 13 differ only in where kLuShen must stand, M for row 12 and H for
                  // row 13, so a chart with it on both fires both.
                  return f.SC(2) == 1 && f.TC(2) == 1 && f.SC(8) == 0 && f.BranchTG(D) == 7 && f.Star(M, kLuShen);
              }),
        Alone("13", F,
              [](const ChartFacts& f, const RuleSite&) {
                  return f.SC(2) == 1 && f.TC(2) == 1 && f.SC(8) == 0 && f.BranchTG(D) == 7 && f.Star(H, kLuShen);
              }),
        Alone("14", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Either the Y stem or the Y branch can carry ten god 7, but no stem in the
                  // chart may count under SC(3).
                  return (f.StemTG(Y) == 7 || f.BranchTG(Y) == 7) && f.SC(3) == 0;
              }),
        Alone("15", F,
              [](const ChartFacts& f, const RuleSite&) { return f.BranchTG(M) == 9 && f.BranchClass(M) == 0; }),
        Alone("16", N, [](const ChartFacts& f, const RuleSite&) { return f.BranchTG(M) == 1; }),
        Alone(
            "17", N,
            [](const ChartFacts& f, const RuleSite&) { return f.StemTG(Y) == 4 && f.BranchTG(Y) == 4 && f.TC(4) > 2; }),
        Alone("18", N, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(M) == 4 && f.BranchTG(M) == 4; }),
        Alone("19", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Any stem class other than 1 passes, including values above 2.
                  return f.StemTG(H) == 5 && f.BranchTG(H) == 5 && f.StemClass(H) != 1;
              }),
        Alone("20", F,
              [](const ChartFacts& f, const RuleSite&) {
                  return f.StemTG(M) == 5 && f.BranchTG(M) == 5 && f.GC(2) == 2;
              }),
        Alone("21", F,
              [](const ChartFacts& f, const RuleSite&) {
                  return f.BranchTG(H) == 3 && f.BranchClass(H) == 0 && f.BranchGroup(D) == 2;
              }),
        Alone("22", N, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(M) == 8 && f.BranchTG(M) == 8; }),
        Alone("23", N,
              [](const ChartFacts& f, const RuleSite&) {
                  return (f.StemTG(M) == 8 || f.BranchTG(M) == 8) && f.TC(8) > 2;
              }),
        Alone("24", U, [](const ChartFacts& f, const RuleSite&) { return f.Unwanted(0) || f.Unwanted(1); }),
        Alone("25", N,
              [](const ChartFacts& f, const RuleSite&) {
                  return f.NStem(Geng) > 0 && f.NStem(Jia) > 0 && f.NBranch(Shen) > 0 && f.NBranch(Yin) > 0;
              }),
        Alone(
            "26", N,
            [](const ChartFacts& f, const RuleSite&) { return f.AnyStar(kHuaGai) && f.TC(2) + f.TC(3) + f.TC(8) > 4; }),
        Alone("27", F,
              [](const ChartFacts& f, const RuleSite&) { return f.TS(8) < f.TS(4) && f.TS(4) > 49 && f.Wanted(2); }),
        Alone("28", F, [](const ChartFacts& f, const RuleSite&) { return f.Wanted(0); }),
        Alone("29", N,
              [](const ChartFacts& f, const RuleSite&) { return BladeAndRobWealth(f) && OutputOverOfficer(f); }),
        Alone("30", N,
              [](const ChartFacts& f, const RuleSite&) {
                  return BladeAndRobWealth(f) && !OutputOverOfficer(f) && f.GS(1) > 0;
              }),
        Alone("31", U,
              [](const ChartFacts& f, const RuleSite&) {
                  // For an integer grade, Grade() <= 2 and row 42's Grade() < 3 select the same
                  // charts.
                  return f.SC(7) > 0 && f.SC(6) > 0 && f.GC(1) == 0 && f.Grade() <= 2;
              }),
        Alone("32", N, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(M) == 6 && f.StemClass(M) != 1; }),
        Alone("33", F,
              [](const ChartFacts& f, const RuleSite&) {
                  return f.TC(6) == 1 && f.TC(9) == 1 && f.SC(7) == 0 && f.SC(8) == 0;
              }),
        Alone("34", N, [](const ChartFacts& f, const RuleSite&) { return f.SC(9) > 0 && f.SC(8) > 0; }),
        Scan('C', "35", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 9 && f.BranchTG(s.pillar) == 6 && f.BranchClass(s.pillar) != 1;
             }),
        Scan('C', "36", U,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 8 && f.BranchTG(s.pillar) == 0 && f.BranchClass(s.pillar) == 1;
             }),
        Scan('C', "37", N,
             [](const ChartFacts& f, const RuleSite& s) {
                 // Rows 37 and 38 share stem ten god 8 and split on phase: 0..4 for row 37 (class
                 // 0 only), 5..9 for row 38 (class 1 or 2 only).
                 return f.StemTG(s.pillar) == 8 && f.StemClass(s.pillar) == 0 && f.StemPhase(s.pillar) < 5;
             }),
        Scan('C', "38", U,
             [](const ChartFacts& f, const RuleSite& s) {
                 const int c = f.StemClass(s.pillar), ph = f.StemPhase(s.pillar);
                 return f.StemTG(s.pillar) == 8 && (c == 1 || c == 2) && ph >= 5 && ph <= 9;
             }),
        Scan('C', "39", U,
             [](const ChartFacts& f, const RuleSite& s) {
                 // Male() is tested first; TC(1) > 2 is a count over the whole chart, not over
                 // this pillar.
                 return f.Male() && f.StemTG(s.pillar) == 1 && f.StemClass(s.pillar) == 1 && f.TC(1) > 2;
             }),
        Alone("40", N, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(M) == 8 && f.StemClass(M) == 0; }),
        Alone("41", U, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(M) == 1 && f.StemClass(M) == 1; }),
        Alone("42", U,
              [](const ChartFacts& f, const RuleSite&) {
                  // Rows 42 and 43 never both fire: one needs Grade below 3, the other above 3,
                  // and a chart of grade 3 matches neither.
                  return f.Female() && f.Grade() < 3 && f.TC(2) > 2 && f.Unwanted(1);
              }),
        Alone("43", F,
              [](const ChartFacts& f, const RuleSite&) { return f.Grade() > 3 && f.TC(3) > 2 && f.Wanted(1); }),
        Scan('D', "44", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 // Stem and branch of the scanned pillar must both be ten god 2, while SC(8) == 0
                 // is checked across the whole chart.
                 return f.StemTG(s.pillar) == 2 && f.BranchTG(s.pillar) == 2 && f.StemClass(s.pillar) == 0 &&
                        f.SC(8) == 0;
             }),
        Scan('D', "45", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.Male() && f.StemTG(s.pillar) == 4 && f.BranchTG(s.pillar) == 4 && f.StemClass(s.pillar) == 0;
             }),
        Alone("46", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Any of the four D and H stem or branch slots can hold the 4 that row 46 needs.
                  const bool late = f.StemTG(D) == 4 || f.StemTG(H) == 4 || f.BranchTG(D) == 4 || f.BranchTG(H) == 4;
                  return NoIndirectWealthEarly(f) && late && f.Wanted(2);
              }),
        Alone("47", U,
              [](const ChartFacts& f, const RuleSite&) { return f.SC(5) > 0 && f.SC(1) > 0 && f.Unwanted(0); }),
        Alone("48", F, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(M) == 5 && f.StemClass(M) == 0; }),
        Alone("49", N, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(Y) == 4 && f.StemClass(Y) == 0; }),
        Alone("50", U,
              [](const ChartFacts& f, const RuleSite&) {
                  // Rows 49 and 50 read the Y and M stems with the same ten god 4 and class 0; row
                  // 50 adds group 0 at the H stem.
                  return f.StemTG(M) == 4 && f.StemClass(M) == 0 && f.StemGroup(H) == 0;
              }),
        Scan('E', "51", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 const int a = f.StemTG(s.pillar), b = f.BranchTG(s.pillar);
                 // Ten gods 9 and 2 may stand either way round between the pillar's stem and its
                 // branch.
                 return ((a == 9 && b == 2) || (a == 2 && b == 9)) && f.Wanted(4);
             }),
        Alone("52", N, [](const ChartFacts& f, const RuleSite&) { return f.HasMonthPattern(2) && AnyStemGroup(f, 3); }),
        Alone("53", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Both comparisons are strict, so equal strengths fail them.
                  return f.HasMonthPattern(2) && f.TS(0) < f.TS(1) && f.TS(5) < f.TS(4);
              }),
        Alone("54", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // The first pillar whose stem has ten god 3 and element 0 or 4 is enough.
                  for (int p : kPillars)
                      if (f.StemTG(p) == 3 && (f.StemElement(p) == 0 || f.StemElement(p) == 4)) return true;
                  return false;
              }),
        Alone("55", N,
              [](const ChartFacts& f, const RuleSite&) { return f.Grade() > 3 && f.TC(3) > 2 && f.GS(4) < 40; }),
        Alone("56", F,
              [](const ChartFacts& f, const RuleSite&) { return f.GC(2) > 0 && PillarsWithStar(f, kYiMa) >= 2; }),
        // The first 劫煞 pillar with a wanted 正官 stem ends the test; a 伤官
        // among the stems then keeps the saying back.
        Alone("57", N,
              [](const ChartFacts& f, const RuleSite&) {
                  for (int p : kPillars)
                      if (f.Star(p, kJieSha) && f.StemTG(p) == 7 && f.Wanted(3)) return f.SC(3) == 0;
                  return false;
              }),
        Alone("58", N, [](const ChartFacts& f, const RuleSite&) { return f.Grade() > 3 && f.GS(2) > 39; }),
        Alone("59", F, [](const ChartFacts& f, const RuleSite&) { return f.Male() && f.Assembly(Y) == 3; }),
        Alone("60", N, [](const ChartFacts& f, const RuleSite&) { return f.AnyStar(kKongWang) && f.AnyStar(kTaoHua); }),
    });
    // The list lives for the rest of the program; CareerSayingsFirst returns a span into it.
    return list;
}

// Second list, pair scans: one stem of the pair is of group g, the other is
// ten god x.
bool PairGroupTG(const ChartFacts& f, const RuleSite& s, int g, int x) {
    // Symmetric: a pair whose first stem is group 2 and whose second is ten god 7 passes, and so
    // does the reverse.
    return EitherOrder(
        s, [&](int p) { return f.StemGroup(p) == g; }, [&](int p) { return f.StemTG(p) == x; });
}
// Symmetric, like PairGroupTG. PairTG(f, s, 2, 8) is true for a pair holding ten gods 2 and 8 in
// either order.
bool PairTG(const ChartFacts& f, const RuleSite& s, int x, int y) {
    return EitherOrder(
        s, [&](int p) { return f.StemTG(p) == x; }, [&](int p) { return f.StemTG(p) == y; });
}
bool PairGroups(const ChartFacts& f, const RuleSite& s, int g, int h) {
    return EitherOrder(
        s, [&](int p) { return f.StemGroup(p) == g; }, [&](int p) { return f.StemGroup(p) == h; });
}
// One stem of class 0 in the pair is enough.
bool PairHasClass0(const ChartFacts& f, const RuleSite& s) {
    return f.StemClass(s.first) == 0 || f.StemClass(s.second) == 0;
}
// Example: day element 3 and e = 0 give (0 − 3 + 5) mod 5 = 2, so true. With e = 3, the result is
// 0, so false.
bool IsWealthElement(const ChartFacts& f, int e) { return FloorMod(e - DayElement(f) + 5, 5) == 2; }

const List& SecondList() {
    // Pair rows 15–18 (H), 24–28 (I) and 39–41 (K) each go as one group to RunStemPairPass. Pillar
    // rows 4–6 (F), 11–12 (G), 30 (J) and 46–48 (L) go to RunPillarPass.
    static const List list = Finish({
        Alone("1", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // No stem may be group 2, yet GC(2) must be above 0, and one outer stem must be
                  // ten god 7.
                  return !AnyStemGroup(f, 2) && f.GC(2) > 0 && OuterStemTG(f, 7) && f.SC(3) == 0;
              }),
        Alone("2", F, [](const ChartFacts& f, const RuleSite&) { return PillarNumber(f, D) == 30; }),
        Alone("3", F, [](const ChartFacts& f, const RuleSite&) { return f.Star(H, kYiMa) && f.Clash(H) == -1; }),
        Scan('F', "4", F,
             [](const ChartFacts& f, const RuleSite& s) { return f.HasMonthPattern(9) && f.StemGroup(s.pillar) == 2; }),
        Scan('F', "5", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.StemTG(s.pillar) == 9 && f.Grade() > 3 && f.GS(2) > 89;
             }),
        Scan('F', "6", F, [](const ChartFacts& f, const RuleSite& s) { return f.StemTG(s.pillar) == 4; }),
        Alone("7", U,
              [](const ChartFacts& f, const RuleSite&) {
                  const int day = PillarNumber(f, D);
                  // A group-2 stem at Y, M or H, with the day pillar number 35 or 29.
                  return OuterStemGroup(f, 2) && (day == 35 || day == 29);
              }),
        Alone("8", U, [](const ChartFacts& f, const RuleSite&) { return f.GS(3) == 0 && f.TC(3) > 0 && f.GS(2) > 0; }),
        Alone("9", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Rows 9 and 10 share the male, group-2 D branch test. Row 9 adds GS(2) > 89 and
                  // a class other than 1. Row 10 adds phase 7 or 8 and class 0.
                  return f.Male() && f.BranchGroup(D) == 2 && f.GS(2) > 89 && f.BranchClass(D) != 1;
              }),
        Alone("10", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // The phase comes from the day stem and the D branch through GrowthPhaseOf.
                  const int phase = GrowthPhaseOf(f.DayStem(), f.Branch(D));
                  return f.Male() && f.BranchGroup(D) == 2 && (phase == 7 || phase == 8) && f.BranchClass(D) == 0;
              }),
        Scan('G', "11", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 // Either slot, kTianYi or kLuShen, on the scanned pillar will do, but SC(8) must
                 // be 0 across the whole chart.
                 return f.StemTG(s.pillar) == 2 && (f.Star(s.pillar, kTianYi) || f.Star(s.pillar, kLuShen)) &&
                        f.SC(8) == 0;
             }),
        Scan('G', "12", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 return f.BranchGroup(s.pillar) == 2 && f.Star(s.pillar, kYiMa);
             }),
        Alone("13", F, [](const ChartFacts& f, const RuleSite&) { return PillarNumber(f, D) == 5; }),
        Alone("14", F, [](const ChartFacts& f, const RuleSite&) { return f.TC(5) < f.TC(4) && f.Wanted(2); }),
        PairScan('H', "15", F,
                 [](const ChartFacts& f, const RuleSite& s) {
                     // One order only: the first stem of the pair must be group 2 and the second
                     // ten god 9. The reverse pair does not pass.
                     return f.StemGroup(s.first) == 2 && f.StemTG(s.second) == 9 && f.Grade() > 3 && f.GS(2) > 89;
                 }),
        PairScan('H', "16", F,
                 [](const ChartFacts& f, const RuleSite& s) { return PairGroupTG(f, s, 2, 7) && f.Grade() > 3; }),
        PairScan('H', "17", F,
                 [](const ChartFacts& f, const RuleSite& s) {
                     return PairGroupTG(f, s, 2, 6) && f.Grade() > 3 && f.Wanted(3);
                 }),
        PairScan('H', "18", F,
                 [](const ChartFacts& f, const RuleSite& s) {
                     // The four slot checks do not depend on the pair, so for a given chart they
                     // agree at every pair.
                     const bool virtue =
                         f.Star(D, kTianDe) || f.Star(D, kYueDe) || f.Star(H, kTianDe) || f.Star(H, kYueDe);
                     return PairGroupTG(f, s, 2, 7) && virtue;
                 }),
        Alone("19", F, [](const ChartFacts& f, const RuleSite&) { return f.GC(2) > 0; }),
        Alone("20", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Returns early when no stem is group 2, before scanning the four branches.
                  if (!AnyStemGroup(f, 2)) return false;
                  // Only 丑, 辰, 未 and 戌 branches are searched for hidden ten god 4.
                  for (int p : kPillars)
                      if (BranchIn(f, p, {Chou, Chen, Wei, Xu}) && HiddenHolds(f, p, 4)) return true;
                  return false;
              }),
        Alone("21", F, [](const ChartFacts& f, const RuleSite&) { return AnyStemGroup(f, 2) && f.Star(H, kLuShen); }),
        Alone("22", F, [](const ChartFacts& f, const RuleSite&) { return f.Star(H, kLuShen) && !f.AnyStar(kYiMa); }),
        Alone("23", F,
              [](const ChartFacts& f, const RuleSite&) {
                  return f.AnyStar(kYiMa) && f.AnyStar(kLuShen) && f.AnyStar(kTianYi);
              }),
        PairScan('I', "24", F,
                 [](const ChartFacts& f, const RuleSite& s) {
                     // kLuShen at M is a chart-wide condition; only the group/ten-god test and the
                     // class-0 test read the pair.
                     return PairGroupTG(f, s, 2, 7) && f.Star(M, kLuShen) && PairHasClass0(f, s);
                 }),
        PairScan('I', "25", F,
                 [](const ChartFacts& f, const RuleSite& s) {
                     // GS(2) < 90 is the complement of the > 89 that rows 5, 9 and 15 need, so at
                     // a given grade above 3 they split the charts at 90.
                     return PairGroups(f, s, 1, 2) && f.Grade() > 3 && f.GS(2) < 90 && PairHasClass0(f, s);
                 }),
        PairScan('I', "26", F, [](const ChartFacts& f, const RuleSite& s) { return PairTG(f, s, 6, 1); }),
        PairScan('I', "27", F, [](const ChartFacts& f, const RuleSite& s) { return PairGroupTG(f, s, 2, 3); }),
        PairScan('I', "28", F,
                 [](const ChartFacts& f, const RuleSite& s) {
                     // One order only: ten god 0 on the first stem, group 2 on the second.
                     return f.StemTG(s.first) == 0 && f.StemGroup(s.second) == 2;
                 }),
        Alone("29", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Each outer test may be met by a different stem among Y, M and H.
                  return OuterStemGroup(f, 2) && OuterStemTG(f, 7) && OuterStemTG(f, 9);
              }),
        Scan('J', "30", F,
             [](const ChartFacts& f, const RuleSite& s) {
                 // Rows 30 and the other strength tests use strict bounds: GS(3) of 150 or more,
                 // and GS(1) of 40 or less.
                 return f.StemTG(s.pillar) == 6 && f.GS(3) > 149 && f.GS(1) <= 40;
             }),
        Alone("31", F,
              [](const ChartFacts& f, const RuleSite&) { return AnyStemTG(f, 9) && f.GC(2) > 2 && f.Wanted(4); }),
        Alone("32", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Rows 32 and 33 both need the last trine frame to be 0, as LastHarmonyFrame
                  // finds it, and differ by day stem and grade.
                  return f.DayStem() == Wu5 && f.Grade() > 3 && LastHarmonyFrame(f) == 0;
              }),
        Alone("33", F,
              [](const ChartFacts& f, const RuleSite&) {
                  return (f.DayStem() == Ren || f.DayStem() == Gui) && LastHarmonyFrame(f) == 0;
              }),
        Alone("34", F,
              [](const ChartFacts& f, const RuleSite&) { return f.GC(2) > 2 && AnyStemGroup(f, 0) && f.Wanted(0); }),
        Alone("35", N, [](const ChartFacts& f, const RuleSite&) { return AnyStemGroup(f, 2) && f.GC(2) > 3; }),
        Alone("36", F,
              [](const ChartFacts& f, const RuleSite&) {
                  const int frame = LastHarmonyFrame(f);
                  // With no trine, LastHarmonyFrame gives -1 and the row fails. Otherwise the
                  // frame value itself is passed to IsWealthElement as an element.
                  return frame != -1 && IsWealthElement(f, frame);
              }),
        Alone("37", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // Only the H branch is tested, and it must be one of 丑, 辰, 未 and 戌 holding
                  // hidden group 2.
                  return BranchIn(f, H, {Chou, Chen, Wei, Xu}) && HiddenGroupHolds(f, H, 2);
              }),
        Alone("38", F, [](const ChartFacts& f, const RuleSite&) { return f.GS(2) > 89 && f.GS(3) > 89; }),
        // The pair of 食神 and wealth ends this row; a 偏印 among the stems
        // then keeps the saying back, at that pair and every later one.
        PairScan('K', "39", N,
                 [](const ChartFacts& f, const RuleSite& s) { return PairGroupTG(f, s, 2, 2) && f.SC(8) == 0; }),
        PairScan('K', "40", F,
                 [](const ChartFacts& f, const RuleSite& s) {
                     // Rows 40 and 41 both test ten god 8 against the pair: row 40 with a group-2
                     // stem, a grade above 3 and Wanted(2); row 41 with ten gods 2 and 8 in either
                     // order.
                     return PairGroupTG(f, s, 2, 8) && f.Grade() > 3 && f.Wanted(2);
                 }),
        PairScan('K', "41", U, [](const ChartFacts& f, const RuleSite& s) { return PairTG(f, s, 2, 8); }),
        Alone("42", F, [](const ChartFacts& f, const RuleSite&) { return PillarNumber(f, D) == 57; }),
        Alone("43", F, [](const ChartFacts& f, const RuleSite&) { return PillarNumber(f, D) == 25; }),
        Alone("44", U, [](const ChartFacts& f, const RuleSite&) { return f.GC(2) > 2 && f.Grade() <= 2; }),
        Alone("45", N, [](const ChartFacts& f, const RuleSite&) { return f.Grade() > 3 && f.GS(4) > 89; }),
        Scan('L', "46", U,
             [](const ChartFacts& f, const RuleSite& s) {
                 // Male(), ten god 1 and the kYangRen slot are all read at the scanned pillar, and
                 // Grade() across the whole chart.
                 return f.Male() && f.StemTG(s.pillar) == 1 && f.Star(s.pillar, kYangRen) && f.Grade() > 3;
             }),
        Scan('L', "47", U,
             [](const ChartFacts& f, const RuleSite& s) {
                 // Rows 47 and 48 both need a group-2 stem on the scanned pillar.
                 return f.StemGroup(s.pillar) == 2 && f.StemPhase(s.pillar) == 8;
             }),
        Scan('L', "48", U,
             [](const ChartFacts& f, const RuleSite& s) {
                 const int p = s.pillar;
                 // Beyond the void slot and branch class 1, every relation the row reads at p
                 // (clash, six, trine, half, assembly, triple punishment) must be below 0.
                 return f.StemGroup(p) == 2 && f.Star(p, kKongWang) && f.BranchClass(p) == 1 && f.Clash(p) < 0 &&
                        f.Six(p) < 0 && f.Trine(p) < 0 && f.Half(p) < 0 && f.Assembly(p) < 0 && f.TriPunish(p) < 0;
             }),
    });
    return list;
}

// Third list, row 6: some stem (branch) with a combination code that two or
// more other stems (branches), each a character other than its own, share.
template <typename Code, typename Char>
bool DoubleCombination(Code code, Char character) {
    // Pillars with a negative code are skipped. Example: codes 3, 3, 3 at three pillars with
    // characters a, b, b give the first pillar two partners (both b differ from a), so the result
    // is true. Each b pillar has only one partner.
    for (int p : kPillars) {
        if (code(p) < 0) continue;
        int partners = 0;
        for (int q : kPillars)
            if (q != p && code(q) == code(p) && character(q) != character(p)) ++partners;
        if (partners >= 2) return true;
    }
    return false;
}

// Rows 4 and 28: the year branch 辰 and 大海水 (壬戌, 癸亥) among the other
// pillars, with no other 辰.
bool DragonInTheSea(const ChartFacts& f) {
    // Fails at once unless the Y branch is 辰.
    if (f.Branch(Y) != Chen) return false;
    bool sea = false;
    for (int p : {M, D, H}) {
        // Another 辰 among M, D and H fails the test even when a sea pillar was already found.
        if (f.Branch(p) == Chen) return false;
        const int n = PillarNumber(f, p);
        // Any of M, D and H with number 59 or 0 sets sea.
        sea = sea || n == 59 || n == 0;
    }
    return sea;
}

bool HasSealAndOfficer(const ChartFacts& f, int p) {
    // Seal and officer may come from different halves, for example group 4 on the stem and group 3
    // on the branch.
    const bool seal = f.StemGroup(p) == 4 || f.BranchGroup(p) == 4;
    const bool officer = f.StemGroup(p) == 3 || f.BranchGroup(p) == 3;
    return seal && officer;
}

// Pillars whose stem or branch main qi is the stem s.
int PillarsWithStemOrMainQi(const ChartFacts& f, int s) {
    int n = 0;
    // A pillar counts once even when both its stem and its branch's main qi match. f.Branch(p)
    // indexes the table directly, so it must lie in 0..11.
    for (int p : kPillars) n += (f.Stem(p) == s || kMainQiStem[static_cast<size_t>(f.Branch(p))] == s) ? 1 : 0;
    return n;
}

// Example, with over 2: b = 2, d = 1 gives true; b = 3, d = 0 gives false because d is 0; b = 1, d
// = 1 gives false because 2 is not above 2.
bool SomeOfBoth(int b, int d, int over) { return b + d > over && b > 0 && d > 0; }

// The five ten gods 0, 2, 5, 7 and 9 count as upright in row 39; every other value counts as
// other.
bool IsUpright(int tenGod) { return tenGod == 0 || tenGod == 2 || tenGod == 5 || tenGod == 7 || tenGod == 9; }

const List& ThirdList() {
    static const List list = Finish({
        Alone("1", N,
              [](const ChartFacts& f, const RuleSite&) {
                  const int d = PillarNumber(f, D), h = PillarNumber(f, H);
                  // The Y pillar number must be 1, and D and H must be 47 and 31 in either order.
                  return PillarNumber(f, Y) == 1 && ((d == 47 && h == 31) || (d == 31 && h == 47));
              }),
        Alone("2", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // The metal-seal test looks for a 庚 or 辛 stem of group 4 at any pillar; the 辰/戌
                  // count and the kYangRen slot are chart-wide.
                  bool metalSeal = false;
                  for (int p : kPillars)
                      metalSeal = metalSeal || ((f.Stem(p) == Geng || f.Stem(p) == Xin) && f.StemGroup(p) == 4);
                  return metalSeal && BranchesAmong(f, {Chen, Xu}) > 0 && f.AnyStar(kYangRen);
              }),
        Alone("3", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Strict thresholds: GS(1) of 150 or more, GS(3) of 30 or less, and ES(0) or
                  // ES(4) of 150 or more.
                  return f.GS(1) > 149 && f.GS(3) <= 30 && (f.ES(0) > 149 || f.ES(4) > 149) &&
                         DayElementIsMetalWoodWater(f);
              }),
        Alone("4", F, [](const ChartFacts& f, const RuleSite&) { return DragonInTheSea(f); }),
        Alone("5", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Group 3 and ten god 9 must sit on the Y and M stems, one on each, in either
                  // order.
                  return (f.StemGroup(Y) == 3 && f.StemTG(M) == 9) || (f.StemTG(Y) == 9 && f.StemGroup(M) == 3);
              }),
        Alone("6", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // True when either the stem combinations or the branch six-combinations contain
                  // a double combination.
                  return DoubleCombination([&](int p) { return f.StemComb(p); }, [&](int p) { return f.Stem(p); }) ||
                         DoubleCombination([&](int p) { return f.Six(p); }, [&](int p) { return f.Branch(p); });
              }),
        Alone("7", N,
              [](const ChartFacts& f, const RuleSite&) { return f.GC(4) == 0 && f.Grade() > 3 && f.GS(1) > 129; }),
        Alone("8", F, [](const ChartFacts& f, const RuleSite&) { return f.GS(3) > 139 && f.GS(4) > 139; }),
        Alone("9", U, [](const ChartFacts& f, const RuleSite&) { return f.GS(3) < 40 && f.GS(4) < 40; }),
        Alone("10", U, [](const ChartFacts& f, const RuleSite&) { return f.BranchTG(M) == 1; }),
        Alone("11", N, [](const ChartFacts& f, const RuleSite&) { return f.BranchTG(M) == 8; }),
        Alone("12", U,
              [](const ChartFacts& f, const RuleSite&) {
                  // Ten god 8 on the stem and 0 on the branch of the same pillar.
                  for (int p : kPillars)
                      if (f.StemTG(p) == 8 && f.BranchTG(p) == 0) return true;
                  return false;
              }),
        Alone("13", F,
              [](const ChartFacts& f, const RuleSite&) {
                  const auto& rel = f.Results().RelationCounts;
                  // Besides the D and H branches at ten god 4, the first two RelationCounts slots
                  // must both be 0.
                  return NoIndirectWealthEarly(f) && f.BranchTG(D) == 4 && f.BranchTG(H) == 4 && rel[0] == 0 &&
                         rel[1] == 0;
              }),
        Alone("14", F, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(M) == 5 && f.BranchTG(M) == 5; }),
        Alone("15", F,
              [](const ChartFacts& f, const RuleSite&) {
                  // The day pillar number must be 19 or 30.
                  const int d = PillarNumber(f, D);
                  return d == 19 || d == 30;
              }),
        Alone("16", U,
              [](const ChartFacts& f, const RuleSite&) {
                  // Both Y and M must each hold seal and officer, and either D or H must have a
                  // clash of 0 or above.
                  return HasSealAndOfficer(f, Y) && HasSealAndOfficer(f, M) && (f.Clash(D) >= 0 || f.Clash(H) >= 0);
              }),
        Alone("17", U, [](const ChartFacts& f, const RuleSite&) { return f.NTGAll(2) > 4; }),
        Alone("18", U,
              [](const ChartFacts& f, const RuleSite&) {
                  // kYangRen and stem ten god 3 must fall on the same pillar.
                  for (int p : kPillars)
                      if (f.Star(p, kYangRen) && f.StemTG(p) == 3) return true;
                  return false;
              }),
        Alone("19", N, [](const ChartFacts& f, const RuleSite&) { return f.StemTG(Y) == 3 && f.BranchTG(Y) == 3; }),
        // The degree scale runs 0 从旺 .. 6 从弱, so 从弱 counts as above 3 and
        // 从旺 as below it.
        Alone("20", N, [](const ChartFacts& f, const RuleSite&) { return f.Degree() > 3 && f.GL(2) < 0; }),
        Alone("21", N, [](const ChartFacts& f, const RuleSite&) { return f.Degree() < 3 && f.GL(2) > 0; }),
        Alone("22", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Rows 20, 21 and 22 never fire together. Row 22 takes Degree below 3 with GL(2)
                  // below 0, above 3 with above 0, or exactly 3 with 0.
                  const int d = f.Degree(), l = f.GL(2);
                  return (d == 3 && l == 0) || (d < 3 && l < 0) || (d > 3 && l > 0);
              }),
        Alone("23", N, [](const ChartFacts& f, const RuleSite&) { return f.NStem(Jia) > 1 && f.AnyStar(kJiangXing); }),
        Alone("24", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Wu5 and Xin must each appear on at least one pillar, as stem or as branch main
                  // qi, and the two pillar counts must add up to more than 3.
                  return SomeOfBoth(PillarsWithStemOrMainQi(f, Wu5), PillarsWithStemOrMainQi(f, Xin), 3);
              }),
        Alone("25", F,
              [](const ChartFacts& f, const RuleSite&) {
                  const int h = PillarNumber(f, H);
                  // The hour pillar number must be 9 or 10 and carry both kJiangXing and kYiMa.
                  return (h == 9 || h == 10) && f.Star(H, kJiangXing) && f.Star(H, kYiMa);
              }),
        Alone("26", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // A metal, group-4 stem with season 0 or 1 at any pillar.
                  bool strongMetalSeal = false;
                  for (int p : kPillars)
                      strongMetalSeal = strongMetalSeal || (f.StemElement(p) == 4 && f.StemGroup(p) == 4 &&
                                                            (StemSeason(f, p) == 0 || StemSeason(f, p) == 1));
                  // At least two 辰 or 戌 branches, and kYangRen on the D pillar.
                  return strongMetalSeal && BranchesAmong(f, {Chen, Xu}) > 1 && f.Star(D, kYangRen);
              }),
        Alone("27", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // ElementGrade wraps the element index, though 4 and 0 are already in range
                  // here.
                  return f.GL(1) > 0 && f.GL(3) < 0 && DayElementIsMetalWoodWater(f) &&
                         (ElementGrade(f, 4) > 0 || ElementGrade(f, 0) > 0);
              }),
        Alone("28", F, [](const ChartFacts& f, const RuleSite&) { return DragonInTheSea(f); }),
        Alone("29", U, [](const ChartFacts& f, const RuleSite&) { return BranchesAmong(f, {Chen, Xu}) == 4; }),
        Alone("30", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Two or more 辰, 巳, 戌 or 亥 branches return true before the star scan.
                  if (BranchesAmong(f, {Chen, Si, Xu, Hai}) > 1) return true;
                  // Otherwise, a pillar carrying kTianYiDoctor with branch season 0 or 1 is
                  // enough.
                  for (int p : kPillars)
                      if (f.Star(p, kTianYiDoctor) && (f.BranchSeason(p) == 0 || f.BranchSeason(p) == 1)) return true;
                  return false;
              }),
        Alone("31", N, [](const ChartFacts& f, const RuleSite&) { return f.Degree() < 3 && f.GL(4) > 1; }),
        Alone("32", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // The Y branch must be 巳, with 申 at D or at H.
                  return f.Branch(Y) == Si && (f.Branch(D) == Shen || f.Branch(H) == Shen);
              }),
        Alone("33", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Counts 庚 and 甲 stems against 寅 and 申 branches; both must be present, with more
                  // than 2 in all.
                  return SomeOfBoth(StemsAmong(f, {Geng, Jia}), BranchesAmong(f, {Yin, Shen}), 2);
              }),
        Alone("34", N,
              [](const ChartFacts& f, const RuleSite&) {
                  const int y = f.Stem(Y);
                  // The Y stem must be 甲, 丙 or 戊, with some 丁 stem and at least two 戌 or 亥
                  // branches.
                  return (y == Jia || y == Bing || y == Wu5) && f.NStem(Ding) > 0 && BranchesAmong(f, {Xu, Hai}) > 1;
              }),
        Alone("35", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // The kHuaGai slot and IsVoid must hold at the same pillar.
                  for (int p : kPillars)
                      if (f.Star(p, kHuaGai) && f.IsVoid(p)) return true;
                  return false;
              }),
        Alone("36", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Either slot, on a pillar whose branch is 戌 or 亥.
                  for (int p : kPillars)
                      if ((f.Star(p, kHuaGai) || f.Star(p, kTaiJi)) && BranchIn(f, p, {Xu, Hai})) return true;
                  return false;
              }),
        Alone("37", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Only female charts with GL(1) above 0 go on to the branch count.
                  if (!f.Female() || f.GL(1) <= 0) return false;
                  int hurting = 0;
                  bool wealthHidden = false;
                  for (int p : kPillars)
                      if (f.BranchTG(p) == 3) {
                          ++hurting;
                          wealthHidden = wealthHidden || HiddenGroupHolds(f, p, 2);
                      }
                  // More than one branch with ten god 3 is needed, and at least one of those
                  // branches must hold hidden group 2.
                  return hurting > 1 && wealthHidden;
              }),
        Alone("38", N,
              [](const ChartFacts& f, const RuleSite&) {
                  const int s = f.Results().SpecialPattern;
                  // Only SpecialPattern values 2 and 4 match.
                  return s == 2 || s == 4;
              }),
        Row{Rule{"39", N, {}, {}, true,
                 [](const ChartFacts& f, const RuleSite&) {
                     // Row 39 is built as a full Rule, whose callable returns an outcome instead
                     // of a bool. Outcome 1 or 2 matches the keys "[39.1]" and "[39.2]" that
                     // NumberKeys(40, {39}) declares.
                     int upright = 0, other = 0;
                     for (int p : kPillars)
                         for (int tenGod : {f.StemTG(p), f.BranchTG(p)}) (IsUpright(tenGod) ? upright : other) += 1;
                     // Ties go to outcome 2. For example, 4 upright against 4 other gives 2, and 5
                     // against 3 gives 1.
                     return upright > other ? 1 : 2;
                 },
                 2},
            Pass::Alone, ' '},
        Alone("40", N,
              [](const ChartFacts& f, const RuleSite&) {
                  // Counts 辛, 丁 and 己 stems against 酉, 亥 and 未 branches; each side needs at least
                  // one, and more than 2 in all.
                  return SomeOfBoth(StemsAmong(f, {Xin, Ding, Ji}), BranchesAmong(f, {You, Hai, Wei}), 2);
              }),
    });
    return list;
}

// Runs a list: independent rows one by one, each run of rows with the same
// scan letter as one pass.
void RunRows(const List& list, RuleRun& run) {
    // list.rules is indexed in the same order as list.rows, so a run of rows maps onto the
    // matching span of rules.
    const std::span<const Rule> rules(list.rules);
    size_t i = 0;
    while (i < list.rows.size()) {
        const Row& row = list.rows[i];
        // An alone row keeps end at i + 1 and runs as a one-rule list.
        size_t end = i + 1;
        if (row.pass != Pass::Alone)
            while (end < list.rows.size() && list.rows[end].pass == row.pass && list.rows[end].scan == row.scan) ++end;
        const std::span<const Rule> part = rules.subspan(i, end - i);
        switch (row.pass) {
            case Pass::Alone: run.RunList(part); break;
            case Pass::Pillars: run.RunPillarPass(part); break;
            case Pass::Pairs: run.RunStemPairPass(part); break;
        }
        // The next group starts right after this one, so every row runs exactly once, in list
        // order.
        i = end;
    }
}

}  // namespace

// The last pillar in kPillars order with a Trine of 0 or above decides the result. It is -1 when
// no pillar has one.
int LastHarmonyFrame(const ChartFacts& facts) {
    int frame = -1;
    for (int p : kPillars)
        if (facts.Trine(p) >= 0) frame = facts.Trine(p);
    return frame;
}

// The spans point into function-static lists, so they stay valid for the rest of the program.
std::span<const Rule> CareerSayingsFirst() { return FirstList().rules; }
std::span<const Rule> CareerSayingsSecond() { return SecondList().rules; }
std::span<const Rule> CareerSayingsThird() { return ThirdList().rules; }

void RunCareerSayings(const ChartContext& chart, MExplainFilter& explain, CareerSayingsTrace* trace) {
    // Each bank index is built once, on the first call. A bank missing from the resources gives an
    // index over the shared empty resource.
    static const judgement::BankIndex first(TextResource::Named(kCareerSayingsFirstBank));
    static const judgement::BankIndex second(TextResource::Named(kCareerSayingsSecondBank));
    static const judgement::BankIndex third(TextResource::Named(kCareerSayingsThirdBank));
    // One ChartFacts serves all three lists.
    const ChartFacts facts(chart);
    const std::array<std::pair<const List*, const judgement::BankIndex*>, 3> lists{
        {{&FirstList(), &first}, {&SecondList(), &second}, {&ThirdList(), &third}}};
    // With no trace requested, every entry stays null and no trace is copied.
    std::array<std::vector<std::string>*, 3> traces{nullptr, nullptr, nullptr};
    if (trace != nullptr) traces = {&trace->first, &trace->second, &trace->third};
    for (size_t k = 0; k < lists.size(); ++k) {
        // Each list gets a fresh RuleRun bound to its own bank index.
        RuleRun run(facts, explain, *lists[k].second);
        RunRows(*lists[k].first, run);
        // The trace is copied only after the whole list has run.
        if (traces[k] != nullptr) *traces[k] = run.Trace();
    }
}

}  // namespace qorvel::topics
