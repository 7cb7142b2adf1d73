/*
 * Writes the marriage section: a heading, four passages (partner years, spouse direction, marriage
 * ages, spouse character) and then the rule list of the bank HUNYIN. Rules are built by the small
 * factories R, P, C, PC and MonthRow around tests and choosers over ChartFacts. They are grouped
 * in vectors that RunFirstCommonRules and RunSecondCommonRules play in a fixed order.
 * WriteMarriageSection runs the first part, then either the male list on its own bank or the
 * female list, then the second part, all into one explanation. AllRules joins the same groups in
 * the same order for MarriageRules.
 */
#include "topics/marriage_section.h"

#include <array>
#include <string_view>

#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
#include "judgement/explain_filter.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "platform/rich_text_sink.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"
#include "topics/male_marriage_rules.h"
#include "topics/marriage_ages.h"
#include "topics/female_marriage_rules.h"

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

// These one-letter aliases name the three rule classes used in the tables below.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

constexpr const char* kBank = "HUNYIN";

// Names every section of the bank that the rules read, plus the string ids from SpouseCompanion to
// SpouseDirectSeal used by the spouse-character passage.
QORVEL_TEXT_USES(kMarriageTexts, StringIds(text_id::SpouseCompanion, text_id::SpouseDirectSeal),
                 ResourceSections(kBank, {"[1.1]",   "[1.2]",   "[2.1]",   "[2.2]",   "[2.3]",  "[2.4]",   "[2.5]",
                                          "[2.6]",   "[3.1]",   "[3.2]",   "[3.3]",   "[4.1]",  "[4.2]",   "[4.3]",
                                          "[5.1]",   "[5.2]",   "[5.3]",   "[5.4]",   "[6]",    "[6b]",    "[11.1]",
                                          "[11.2]",  "[126.1]", "[126.2]", "[126.3]", "[166b]", "[167.1]", "[167.2]",
                                          "[167.3]", "[168.1]", "[168.2]", "[168.3]", "[172b]", "[176.1]", "[176.2]",
                                          "[176.3]", "[178.1]", "[178.2]"}),
                 ResourceSections(kBank, NumberedKeys(7, 10)), ResourceSections(kBank, NumberedKeys(12, 125)),
                 ResourceSections(kBank, NumberedKeys(127, 166)), ResourceSections(kBank, NumberedKeys(169, 175)),
                 ResourceSections(kBank, NumberedKeys(177, 177)));

// Branch indexes (0 亥, 1 子 .. 11 戌) and the tables of the passages.
enum : int { Hai = 0, Zi, Chou, Yin, Mao, Chen, Si, Wu, Wei, Shen, You, Xu };
// Holds the zodiac animal for each branch index, starting with Hai as 0.
constexpr std::array<std::string_view, 12> kZodiacNames{"猪", "鼠", "牛", "虎", "兔", "龙",
                                                        "蛇", "马", "羊", "猴", "鸡", "狗"};
// Lists eight directions going around from north, so index (q + 4) mod 8 is the direction opposite
// q.
constexpr std::array<std::string_view, 8> kCompassNames{"北", "东北", "东", "东南", "南", "西南", "西", "西北"};
// Holds the four three-harmony triples; every branch appears in exactly one, which
// PartnerYearsText relies on to fill both of its other members.
constexpr std::array<std::array<int, 3>, 4> kHarmonyTriples{
    {{Shen, Zi, Chen}, {Hai, Mao, Wei}, {Yin, Wu, Xu}, {Si, You, Chou}}};
// kSixPartner[b] is the branch that six-combines with b, and the table is symmetric (Hai maps to
// Yin, Yin maps to Hai).
constexpr std::array<int, 12> kSixPartner{Yin, Chou, Zi, Hai, Xu, You, Shen, Wei, Wu, Si, Chen, Mao};
// kHarmPartnerOf[b] is the branch that harms b; this table is symmetric too (Hai and Shen point at
// each other).
constexpr std::array<int, 12> kHarmPartnerOf{Shen, Wei, Wu, Si, Chen, Mao, Yin, Chou, Zi, Hai, Xu, You};

// Stem indexes (0 癸, 1 甲 .. 9 壬), ten gods and groups.
enum : int { Gui = 0, Jia, Yi, Bing, Ding, Wuu, Ji, Geng, Xin, Ren };
enum : int { BiJian = 0, JieCai, ShiShen, ShangGuan, PianCai, ZhengCai, QiSha, ZhengGuan, PianYin, ZhengYin };
enum : int { Peers = 0, Output, Wealth, Officer, Seal };
enum : int { Water = 0, Wood, Fire, Earth, Metal };

namespace S = SpiritStar;

// Returns the index of a pillar name in kPillarNames, or -1 if the name is absent; being
// constexpr, it can resolve literal names at compile time.
constexpr int PillarNumber(std::string_view name) {
    for (size_t i = 0; i < kPillarNames.size(); ++i)
        if (kPillarNames[i] == name) return static_cast<int>(i);
    return -1;
}

// Returns the chart's stored pillar number for pillar p.
int Num(const ChartFacts& f, int p) { return f.Results().Pillars[static_cast<size_t>(p)]; }
// True when the day pillar's number equals that of any listed name.
bool DayIs(const ChartFacts& f, std::initializer_list<std::string_view> names) {
    for (std::string_view n : names)
        if (Num(f, D) == PillarNumber(n)) return true;
    return false;
}
// Requires every pillar to be odd-numbered, while AllYin requires every pillar to be even, so a
// chart of mixed parity satisfies neither.
bool AllYang(const ChartFacts& f) {
    for (int p : kPillars)
        if (Num(f, p) % 2 == 0) return false;
    return true;
}
bool AllYin(const ChartFacts& f) {
    for (int p : kPillars)
        if (Num(f, p) % 2 != 0) return false;
    return true;
}
// Returns the spouse group: Wealth when Male() holds, Officer otherwise.
int W(const ChartFacts& f) { return f.Male() ? Wealth : Officer; }
// Counts the pillars that carry the star, at most one per pillar.
int StarCount(const ChartFacts& f, int star) {
    int n = 0;
    for (int p : kPillars) n += f.Has(p, star) ? 1 : 0;
    return n;
}
// The index is masked with p & 3, so only its two low bits choose the branch row.
bool HasComb(const ChartFacts& f, int p) {
    return f.Results().Branches[static_cast<size_t>(p & 3)].HasCombination != 0;
}
bool HasPunish(const ChartFacts& f, int p) {
    return f.Results().Branches[static_cast<size_t>(p & 3)].HasPunishment != 0;
}
// True only when every pillar's stem has a combination; CombinedStems counts those stems instead.
bool AllStemsCombined(const ChartFacts& f) {
    for (int p : kPillars)
        if (f.StemComb(p) < 0) return false;
    return true;
}
int CombinedStems(const ChartFacts& f) {
    int n = 0;
    for (int p : kPillars) n += f.StemComb(p) >= 0 ? 1 : 0;
    return n;
}
// Two stems one pillar apart that combine with each other (rules 95, 109).
bool CombinedAcrossGap(const ChartFacts& f) {
    // The stems must differ, so two equal stems that share a combination value do not count.
    return (f.StemComb(Y) >= 0 && f.StemComb(Y) == f.StemComb(D) && f.Stem(Y) != f.Stem(D)) ||
           (f.StemComb(M) >= 0 && f.StemComb(M) == f.StemComb(H) && f.Stem(M) != f.Stem(H));
}
// The element of branch p's three-harmony frame, else of its three-meeting; -1 without either.
int FrameElement(const ChartFacts& f, int p) {
    // When a branch has both, its three-harmony frame wins over its three-meeting.
    if (f.Trine(p) >= 0) return f.Trine(p);
    return f.Assembly(p);
}
// P and Q of rules 110 and 111: the direct and the indirect spouse star.
int SpouseP(const ChartFacts& f) { return f.Male() ? f.NTG(ZhengCai) : f.NTG(ZhengGuan); }
int SpouseQ(const ChartFacts& f) { return f.Male() ? f.NTG(PianCai) : f.NTG(QiSha); }
// The tomb branch of an element by rule 114 (土 has none) and by rule 154.
constexpr std::array<int, 5> kTombOf114{Chen, Wei, Xu, -1, Chou};
constexpr std::array<int, 5> kTombOf154{Chen, Wei, Xu, Xu, Chou};
// Rule 159's water score.
int WaterScore(const ChartFacts& f) {
    // The score runs from 0 to 3. One point needs at least three water stems and branches with
    // both kinds present, one needs any 子 or 亥 branch, and one needs any 丙午 or 丁未 pillar. One 壬
    // stem, one 癸 stem and one 子 branch score 2, enough for rule 159.
    int waterStems = 0, waterBranches = 0;
    for (int p : kPillars) {
        waterStems += (f.Stem(p) == Ren || f.Stem(p) == Gui) ? 1 : 0;
        waterBranches += (f.Branch(p) == Zi || f.Branch(p) == Hai) ? 1 : 0;
    }
    int score = 0;
    if (waterStems > 0 && waterBranches > 0 && waterStems + waterBranches >= 3) ++score;
    if (waterBranches > 0) ++score;
    for (int p : kPillars)
        if (Num(f, p) == PillarNumber("丙午") || Num(f, p) == PillarNumber("丁未")) {
            ++score;
            // The break keeps two such pillars at one point.
            break;
        }
    return score;
}
// Only the year, month and hour stems are checked; both helpers skip the day stem.
bool AnyStemIs(const ChartFacts& f, int tenGod) {
    for (int p : {Y, M, H})
        if (f.StemIs(p, tenGod)) return true;
    return false;
}
bool AnyStemOfGroup(const ChartFacts& f, int group) {
    for (int p : {Y, M, H})
        if (f.StemIsGroup(p, group)) return true;
    return false;
}
// The branch-group row of rule 2 and rule 4: 0 for 寅申巳亥, 1 子午卯酉, 2 辰戌丑未.
int BranchKind(int b) { return FloorMod(b, 3); }

using Test = bool (*)(const ChartFacts&);
using PillarTest = bool (*)(const ChartFacts&, int);
using Choose = int (*)(const ChartFacts&);
using PillarChoose = int (*)(const ChartFacts&, int);

// Wraps a test of the whole chart: the rule site is ignored, no chooser is set, and the choice
// count is 0.
Rule R(std::string_view number, RuleClass cls, Test test) {
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite&) { return test(f); }, {}, true, {}, 0};
}
// Like R, but the test receives the pillar from the rule site, so one rule can be tried on each
// pillar.
Rule P(std::string_view number, RuleClass cls, PillarTest test) {
    return Rule{number, cls, [test](const ChartFacts& f, const RuleSite& s) { return test(f, s.pillar); }, {}, true,
                {},     0};
}
// Builds a rule with only a chooser, which returns the case that applies: rule 1 gives 1 or 2 with
// choices 2, and rule 5 returns 0 when none of its cases holds.
Rule C(std::string_view number, RuleClass cls, int choices, Choose choose) {
    return Rule{number, cls, {}, {}, true, [choose](const ChartFacts& f, const RuleSite&) { return choose(f); },
                choices};
}
// Sets both a pillar test and a pillar chooser, as rules 11 and 178 use.
Rule PC(std::string_view number, RuleClass cls, PillarTest test, int choices, PillarChoose choose) {
    return Rule{number, cls,  [test](const ChartFacts& f, const RuleSite& s) { return test(f, s.pillar); },
                {},     true, [choose](const ChartFacts& f, const RuleSite& s) { return choose(f, s.pillar); },
                choices};
}
// A row of the day-branch table: branch d is dayTenGod and branch m of monthGroup.
Rule MonthRow(std::string_view number, RuleClass cls, int dayTenGod, int monthGroup) {
    // Captures the ten god and the group by value; the rule holds when the day branch is that ten
    // god and the month branch belongs to that group.
    return Rule{number,
                cls,
                [=](const ChartFacts& f, const RuleSite&) {
                    return f.BranchIs(D, dayTenGod) && f.BranchIsGroup(M, monthGroup);
                },
                {},
                true,
                {},
                0};
}

// ---- rules 1 to 11 -------------------------------------------------------------------------------
const std::vector<Rule> kOpening{
    C("1", N, 2, [](const ChartFacts& f) { return f.BranchUnwanted(D) ? 1 : 2; }),
    C("2", N, 6, [](const ChartFacts& f) { return BranchKind(f.Branch(D)) * 2 + (f.Male() ? 1 : 2); }),
    C("3", N, 3,
      [](const ChartFacts& f) {
          // Rule 3 gives 1 for the peer ten gods, 2 for the output and seal ones, and 3 for the
          // wealth and officer ones.
          const int t = f.BranchTG(D);
          if (t == BiJian || t == JieCai) return 1;
          if (t == ShiShen || t == ShangGuan || t == PianYin || t == ZhengYin) return 2;
          return 3;
      }),
    C("4", N, 3, [](const ChartFacts& f) { return BranchKind(f.Branch(D)) + 1; }),
    C("5", N, 4,
      [](const ChartFacts& f) {
          // Rule 5 gives cases 1 and 2 for a male chart and 3 and 4 for a female one; a spouse
          // group that is neither wanted nor unwanted gets 0.
          if (f.Male() && f.Wanted(Wealth)) return 1;
          if (f.Male() && f.Unwanted(Wealth)) return 2;
          if (f.Female() && f.Wanted(Officer)) return 3;
          if (f.Female() && f.Unwanted(Officer)) return 4;
          return 0;
      }),
};
// Rule 6 keeps the blank that ends its sentence, which the bank's reader trims.
const Rule kRule6 = R("6", U, [](const ChartFacts& f) {
    // The day pillar must be one of the twelve listed, and its branch must be unfavourable.
    return DayIs(f, {"丙子", "丁丑", "戊寅", "辛卯", "壬辰", "癸巳", "丙午", "丁未", "戊申", "辛酉", "壬戌", "癸亥"}) &&
           f.BranchUnfavourable(D);
});
const std::vector<Rule> kAfterRule6{
    R("6b", F,
      [](const ChartFacts& f) {
          return f.Male() && f.BranchIsGroup(D, Wealth) && f.Has(D, S::JiangXing) && f.BranchFavourable(D);
      }),
    R("7", U, [](const ChartFacts& f) { return f.Female() && (f.Has(D, S::KuiGang) || f.Has(H, S::KuiGang)); }),
    R("8", F,
      [](const ChartFacts& f) {
          return f.Male() && f.Grade() < 2 && f.BranchIsGroup(D, Seal) && f.BranchFavourable(D);
      }),
    R("9", F, [](const ChartFacts& f) { return f.Male() && f.Grade() >= 4 && f.GS(Wealth) >= 90; }),
    R("10", U, [](const ChartFacts& f) { return f.Grade() >= 5 && StarCount(f, S::YangRen) >= 2; }),
};
const Rule kRule11 = PC(
    "11", N,
    [](const ChartFacts& f, int p) {
        // Rule 11 holds on a pillar that has the YiMa star and whose branch hides a stem of the
        // spouse group.
        if (!f.Has(p, S::YiMa)) return false;
        // Hidden stems are stored as digit characters, so digit - '0' gives the stem index passed
        // to TenGodOf.
        for (char digit : kHiddenStemDigits[static_cast<size_t>(f.Branch(p))])
            if (TenGodGroup(TenGodOf(f.DayStem(), digit - '0')) == W(f)) return true;
        return false;
    },
    2, [](const ChartFacts& f, int) { return f.Male() ? 1 : 2; });

// ---- rules 12 to 23, the pillar pass 24 to 27, rules 28 to 102 -----------------------------------
const std::vector<Rule> kBeforePass{
    R("12", U, [](const ChartFacts& f) { return f.Male() && AllYang(f); }),
    R("13", U, [](const ChartFacts& f) { return !(f.Male() && AllYang(f)) && f.Female() && AllYin(f); }),
    R("14", F,
      [](const ChartFacts& f) {
          // Needs a wealth strength of 90 or more and a wealth stem paired with a ZhengGuan stem,
          // either in year and month or in month and hour, in either order.
          return f.GS(Wealth) >= 90 && ((f.StemIsGroup(Y, Wealth) && f.StemIs(M, ZhengGuan)) ||
                                        (f.StemIsGroup(M, Wealth) && f.StemIs(Y, ZhengGuan)) ||
                                        (f.StemIsGroup(M, Wealth) && f.StemIs(H, ZhengGuan)) ||
                                        (f.StemIsGroup(H, Wealth) && f.StemIs(M, ZhengGuan)));
      }),
    R("15", U,
      [](const ChartFacts& f) {
          return (f.Has(D, S::TongZi) && f.BranchUnwanted(D)) || (f.Has(H, S::TongZi) && f.BranchUnwanted(H));
      }),
    R("16", U,
      [](const ChartFacts& f) {
          return DayIs(f, {"甲戌", "甲辰"});
      }),
    R("17", U,
      [](const ChartFacts& f) {
          return (f.Has(D, S::GuLuan) && f.BranchUnfavourable(D)) || (f.Has(H, S::GuLuan) && f.BranchUnfavourable(H));
      }),
    R("18", U, [](const ChartFacts& f) { return f.Has(M, S::TaoHua); }),
    R("19", N, [](const ChartFacts& f) { return f.StemComb(Y) >= 0 || f.StemComb(M) >= 0 || f.StemComb(H) >= 0; }),
    R("20", U,
      [](const ChartFacts& f) {
          // Needs a QiSha day branch, no output member, and no trine, half or meeting on the day
          // branch.
          return f.BranchIs(D, QiSha) && f.NGroup(Output) == 0 && f.Trine(D) < 0 && f.Half(D) < 0 && f.Assembly(D) < 0;
      }),
    R("21", F, [](const ChartFacts& f) { return f.BranchIs(D, ZhengYin) && f.BranchFavourable(D); }),
    R("22", U, [](const ChartFacts& f) { return f.NTG(BiJian) >= 3 && f.Unwanted(Peers); }),
    R("23", U, [](const ChartFacts& f) { return f.BranchIsGroup(D, Peers) && f.BranchUnfavourable(D); }),
};
// Run by RunPillarPass, which hands each pillar to these tests through the rule site.
const std::vector<Rule> kPass{
    P("24", F,
      [](const ChartFacts& f, int p) {
          return f.StemIs(p, ZhengYin) && f.BranchIs(p, PianCai) && f.BranchFavourable(p);
      }),
    P("25", U,
      [](const ChartFacts& f, int p) {
          // The pillar's stem and branch are BiJian and JieCai, in either order.
          return ((f.StemIs(p, BiJian) && f.BranchIs(p, JieCai)) || (f.StemIs(p, JieCai) && f.BranchIs(p, BiJian))) &&
                 !f.StemFavourable(p);
      }),
    P("26", U,
      [](const ChartFacts& f, int p) { return f.StemIs(p, ZhengCai) && f.StemUnfavourable(p) && f.GS(Officer) >= 90; }),
    P("27", U,
      [](const ChartFacts& f, int p) {
          return f.StemIs(p, ShangGuan) && f.Has(p, S::KongWang) && f.FullyUnrescued(p);
      }),
};
const std::vector<Rule> kAfterPass{
    R("28", U,
      [](const ChartFacts& f) {
          int n = 0;
          // A pillar with JieCai on both stem and branch still counts only once.
          for (int p : kPillars) n += (f.StemIs(p, JieCai) || f.BranchIs(p, JieCai)) ? 1 : 0;
          return n >= 3;
      }),
    R("29", U,
      [](const ChartFacts& f) {
          return (f.StemIs(M, BiJian) && f.BranchIs(M, JieCai)) || (f.BranchIs(M, BiJian) && f.StemIs(M, JieCai));
      }),
    R("30", U, [](const ChartFacts& f) { return f.NGroup(Officer) > 0 && f.NGroup(Peers) / f.NGroup(Officer) >= 2; }),
    R("31", U, [](const ChartFacts& f) { return f.NGroup(Peers) >= 6; }),
    R("32", F,
      [](const ChartFacts& f) {
          return DayIs(f, {"壬午", "癸巳"});
      }),
    R("33", N,
      [](const ChartFacts& f) {
          return DayIs(f, {"甲戌", "乙亥"});
      }),
    R("34", U, [](const ChartFacts& f) { return f.BranchIs(D, PianYin) && f.NStemTG(PianYin) > 0; }),
    R("35", N, AllStemsCombined),
    R("36", U, [](const ChartFacts& f) { return f.BranchIs(D, ShangGuan) && !f.BranchFavourable(D); }),
    R("37", U,
      [](const ChartFacts& f) {
          return f.NStem(Gui) > 0 && f.NStem(Yi) > 0 && f.NStem(Ren) > 0 && f.NBranch(Mao) > 0 && f.NBranch(You) > 0;
      }),
    // The day-branch table: a block per day-branch ten god, its row by the
    // month branch's group; the year rows come after the month row.
    MonthRow("38", N, BiJian, Peers),
    MonthRow("39", F, BiJian, Output),
    MonthRow("40", F, BiJian, Wealth),
    MonthRow("41", U, BiJian, Officer),
    MonthRow("42", N, BiJian, Seal),
    MonthRow("43", N, JieCai, Peers),
    MonthRow("44", N, JieCai, Output),
    MonthRow("45", U, JieCai, Wealth),
    MonthRow("46", U, JieCai, Officer),
    MonthRow("47", F, JieCai, Seal),
    MonthRow("48", N, ShiShen, Peers),
    MonthRow("49", F, ShiShen, Output),
    MonthRow("50", F, ShiShen, Wealth),
    MonthRow("51", U, ShiShen, Officer),
    MonthRow("52", U, ShiShen, Seal),
    R("53", U, [](const ChartFacts& f) { return f.BranchIs(D, ShiShen) && f.BranchIsGroup(Y, Output); }),
    MonthRow("54", N, ShangGuan, Peers),
    MonthRow("55", F, ShangGuan, Output),
    MonthRow("56", N, ShangGuan, Wealth),
    MonthRow("57", U, ShangGuan, Officer),
    MonthRow("58", U, ShangGuan, Seal),
    R("59", U, [](const ChartFacts& f) { return f.BranchIs(D, ShangGuan) && f.BranchIsGroup(Y, Output); }),
    MonthRow("60", U, PianCai, Peers),
    MonthRow("61", N, PianCai, Output),
    MonthRow("62", N, PianCai, Wealth),
    MonthRow("63", F, PianCai, Officer),
    MonthRow("64", U, PianCai, Seal),
    R("65", U, [](const ChartFacts& f) { return f.BranchIs(D, PianCai) && f.BranchIs(Y, PianCai); }),
    MonthRow("66", U, ZhengCai, Peers),
    MonthRow("67", F, ZhengCai, Output),
    MonthRow("68", N, ZhengCai, Wealth),
    MonthRow("69", N, ZhengCai, Officer),
    MonthRow("70", N, ZhengCai, Seal),
    R("71", N, [](const ChartFacts& f) { return f.BranchIs(D, ZhengCai) && f.BranchIsGroup(Y, Wealth); }),
    MonthRow("72", U, QiSha, Peers),
    MonthRow("73", U, QiSha, Output),
    MonthRow("74", N, QiSha, Wealth),
    MonthRow("75", N, QiSha, Officer),
    MonthRow("76", F, QiSha, Seal),
    MonthRow("77", N, ZhengGuan, Peers),
    MonthRow("78", U, ZhengGuan, Output),
    MonthRow("79", F, ZhengGuan, Wealth),
    MonthRow("80", N, ZhengGuan, Officer),
    MonthRow("81", F, ZhengGuan, Seal),
    MonthRow("82", F, PianYin, Peers),
    MonthRow("83", U, PianYin, Output),
    MonthRow("84", U, PianYin, Wealth),
    MonthRow("85", F, PianYin, Officer),
    MonthRow("86", U, PianYin, Seal),
    MonthRow("87", N, ZhengYin, Peers),
    MonthRow("88", U, ZhengYin, Output),
    MonthRow("89", U, ZhengYin, Wealth),
    MonthRow("90", F, ZhengYin, Officer),
    MonthRow("91", N, ZhengYin, Seal),
    // Rules 92 to 102.
    R("92", U,
      [](const ChartFacts& f) {
          // At least three pillars, the day pillar among them, must report a StemComb value of 4.
          int n = 0;
          for (int p : kPillars) n += f.StemComb(p) == 4 ? 1 : 0;
          return n >= 3 && f.StemComb(D) == 4;
      }),
    R("93", U,
      [](const ChartFacts& f) {
          // Only an all-odd or all-even chart qualifies, and then it needs any trine or
          // six-combination on any pillar.
          if (!AllYang(f) && !AllYin(f)) return false;
          for (int p : kPillars)
              if (f.Trine(p) >= 0 || f.Six(p) >= 0) return true;
          return false;
      }),
    R("94", N, AllStemsCombined),
    R("95", U, CombinedAcrossGap),
    R("96", U,
      [](const ChartFacts& f) {
          int six = 0;
          for (int p : kPillars) six += f.Six(p) >= 0 ? 1 : 0;
          return CombinedStems(f) >= 2 && six >= 3;
      }),
    R("97", U, [](const ChartFacts& f) { return FloorMod(f.Branch(M) - f.Branch(D), 12) == 6; }),
    R("98", U,
      [](const ChartFacts& f) { return f.Has(M, S::YangRen) && (f.Has(D, S::YangRen) || f.BranchIs(D, JieCai)); }),
    R("99", N,
      [](const ChartFacts& f) {
          // Year and month stems must be 4 or 6 apart and their branches 6 apart: year 甲 (1) over
          // month 庚 (7) gives (1 - 7) mod 10 = 4.
          const int s = FloorMod(f.Stem(Y) - f.Stem(M), 10);
          return (s == 4 || s == 6) && FloorMod(f.Branch(Y) - f.Branch(M), 12) == 6;
      }),
    R("100", U,
      [](const ChartFacts& f) {
          return f.Has(D, S::YangRen) && (f.Has(Y, S::YangRen) || f.Has(M, S::YangRen) || f.Has(H, S::YangRen));
      }),
    R("101", U, [](const ChartFacts& f) { return f.Male() && f.GS(Wealth) == 0 && f.GS(Peers) >= 150; }),
    R("102", U,
      [](const ChartFacts& f) {
          return f.Female() && f.GS(Officer) == 0 && f.GS(Output) >= 150 && f.AnyStar(S::YangRen);
      }),
};
// Rule 103 holds for a spouse-group stem that combines, or a spouse-group branch with any clash,
// punishment, three-way punishment from 2, frame, half, meeting or harm. RunFirstMatch gives it
// year and month only.
const Rule kRule103 = P("103", U, [](const ChartFacts& f, int p) {
    if (f.StemIsGroup(p, W(f)) && f.StemComb(p) >= 0) return true;
    return f.BranchIsGroup(p, W(f)) && (f.Clash(p) >= 0 || f.Punish(p) >= 1 || f.Trine(p) >= 0 || f.TriPunish(p) >= 2 ||
                                        f.Half(p) >= 0 || f.Assembly(p) >= 0 || f.Harm(p) >= 0);
});

// ---- rules 104 to 177 ------------------------------------------------------------------------------
const std::vector<Rule> kClosing{
    R("104", N,
      [](const ChartFacts& f) {
          // A peach blossom on the hour is enough. Elsewhere it needs a trine, half or
          // six-combination, growth phase 1 of the day stem, or a QiSha branch. Failing both, any
          // peach blossom together with KuiGang on the day holds.
          if (f.Has(H, S::TaoHua)) return true;
          for (int p : kPillars)
              if (f.Has(p, S::TaoHua) && (f.Trine(p) >= 0 || f.Half(p) >= 0 || f.Six(p) >= 0 ||
                                          GrowthPhaseOf(f.DayStem(), f.Branch(p)) == 1 || f.BranchIs(p, QiSha)))
                  return true;
          return f.AnyStar(S::TaoHua) && f.Has(D, S::KuiGang);
      }),
    R("105", N,
      [](const ChartFacts& f) {
          return f.Female() && f.DayElement() == Water && f.NElem(Water) >= 3 && f.ES(Water) >= 230;
      }),
    R("106", N, [](const ChartFacts& f) { return f.Trine(D) >= 0 || f.Six(D) >= 0; }),
    R("107", U,
      [](const ChartFacts& f) { return f.NTG(ShiShen) >= 1 && f.NTG(ShangGuan) >= 1 && f.NGroup(Output) >= 4; }),
    R("108", U,
      [](const ChartFacts& f) {
          // All stems must be combined, and the month stem must differ from the year and day
          // stems, and the day stem from the hour stem.
          return AllStemsCombined(f) && f.Stem(M) != f.Stem(Y) && f.Stem(M) != f.Stem(D) && f.Stem(D) != f.Stem(H);
      }),
    R("109", U, CombinedAcrossGap),
    R("110", U, [](const ChartFacts& f) { return SpouseP(f) >= 1 && SpouseQ(f) >= 1 && SpouseP(f) + SpouseQ(f) >= 3; }),
    R("111", F,
      [](const ChartFacts& f) { return (SpouseP(f) >= 1 && SpouseQ(f) == 0) || (SpouseP(f) == 0 && SpouseQ(f) >= 1); }),
    R("112", U,
      [](const ChartFacts& f) {
          for (int p : kPillars) {
              if (f.StemIsGroup(p, W(f)) && f.StemComb(p) >= 0) return true;
              if (f.BranchIsGroup(p, W(f)) && (f.Six(p) >= 0 || f.Trine(p) >= 0 || f.Half(p) >= 0)) return true;
          }
          return false;
      }),
    R("113", U, [](const ChartFacts& f) { return f.NGroup(W(f)) == 0; }),
    R("114", U,
      [](const ChartFacts& f) {
          // The spouse element is the day element plus 2 for a male chart or plus 3 otherwise, mod
          // 5. A Water day (0) gives Fire (2) and tomb Xu for a male chart; for a female chart it
          // gives Earth (3), which has no tomb, so the rule is false.
          const int spouse = FloorMod(f.DayElement() + (f.Male() ? 2 : 3), 5);
          const int tomb = kTombOf114[static_cast<size_t>(spouse)];
          return tomb >= 0 && f.NBranch(tomb) > 0;
      }),
    R("115", U, [](const ChartFacts& f) { return f.Clash(D) >= 0; }),
    R("116", U, [](const ChartFacts& f) { return f.BranchIsGroup(D, f.Male() ? Peers : Output); }),
    R("117", F, [](const ChartFacts& f) { return f.BranchIsGroup(D, W(f)) && f.Wanted(W(f)); }),
    R("118", U, [](const ChartFacts& f) { return f.ES(Metal) >= 200 && f.ES(Water) >= 200; }),
    R("119", U, [](const ChartFacts& f) { return f.Assembly(Y) == Wood || f.Assembly(M) == Wood; }),
    R("120", U,
      [](const ChartFacts& f) { return f.BranchIs(D, QiSha) && f.Has(M, S::YangRen) && f.Has(H, S::YangRen); }),
    R("121", N, [](const ChartFacts& f) { return f.StemPhase(D) == 1; }),
    R("122", N, [](const ChartFacts& f) { return BranchKind(f.Branch(D)) == 1; }),
    R("123", N,
      [](const ChartFacts& f) {
          // The day branch's ten god must repeat that of the year, month or hour stem, and Grade()
          // must be at least 4.
          const int t = f.BranchTG(D);
          return (t == f.StemTG(Y) || t == f.StemTG(M) || t == f.StemTG(H)) && f.Grade() >= 4;
      }),
    R("124", N,
      [](const ChartFacts& f) { return f.NGroup(Output) > 0 && (f.DayElement() == Earth || f.DayElement() == Metal); }),
    R("125", N, [](const ChartFacts& f) { return f.NGroup(Wealth) >= 3; }),
    C("126", N, 3, [](const ChartFacts& f) { return f.BranchClass(D) + 1; }),
    // Rules 127 to 166: early and late marriage, divorce.
    R("127", N, [](const ChartFacts& f) { return f.NGroup(Wealth) == 0; }),
    R("128", N, [](const ChartFacts& f) { return f.GS(Output) >= 150; }),
    R("129", N, [](const ChartFacts& f) { return f.Branch(M) == Yin || f.Branch(M) == Mao || f.Branch(M) == Chen; }),
    R("130", N,
      [](const ChartFacts& f) {
          // Needs another pillar with a different branch but the same Six value as the day that
          // carries peach blossom, HongLuan or TianXi.
          if (f.Six(D) < 0) return false;
          for (int p : kPillars)
              if (f.Six(p) == f.Six(D) && f.Branch(p) != f.Branch(D) &&
                  (f.Has(p, S::TaoHua) || f.Has(p, S::HongLuan) || f.Has(p, S::TianXi)))
                  return true;
          return false;
      }),
    R("131", N,
      [](const ChartFacts& f) {
          for (int p : {Y, M, D}) {
              // A combined stem counts when the element StemComb + 2, mod 5, relates to the day as
              // the spouse group; frames and meetings count by their own element.
              if (f.StemComb(p) >= 0 && f.Rel(FloorMod(f.StemComb(p) + 2, 5)) == W(f)) return true;
              const int e = FrameElement(f, p);
              if (e >= 0 && f.Rel(e) == W(f)) return true;
          }
          return false;
      }),
    R("132", N,
      [](const ChartFacts& f) {
          const int e = FrameElement(f, D);
          return e >= 0 && (f.Rel(e) == Wealth || f.Rel(e) == Officer);
      }),
    R("133", N, [](const ChartFacts& f) { return f.BranchIs(D, f.Male() ? ZhengCai : ZhengGuan); }),
    R("134", N,
      [](const ChartFacts& f) { return f.BranchWanted(D) && f.Clash(D) < 0 && f.Punish(D) < 0 && f.TriPunish(D) < 0; }),
    R("135", N,
      [](const ChartFacts& f) {
          int n = 0;
          // Counts the pillars with peach blossom whose branch season is 0 or 1; two are needed.
          for (int p : kPillars) n += (f.Has(p, S::TaoHua) && f.BranchSeason(p) <= 1) ? 1 : 0;
          return n >= 2;
      }),
    R("136", N,
      [](const ChartFacts& f) {
          // For a female chart the Grade() limit does not apply.
          return (f.Male() && f.Grade() >= 4 && f.GS(Wealth) < 70) || (f.Female() && f.GS(Officer) < 70);
      }),
    R("137", N, [](const ChartFacts& f) { return (f.Clash(D) >= 0 || HasPunish(f, D)) && !HasComb(f, D); }),
    R("138", N, [](const ChartFacts& f) { return f.Has(D, S::KongWang); }),
    R("139", N,
      [](const ChartFacts& f) {
          return (f.Male() && f.BranchIsGroup(D, Peers)) || (f.Female() && f.BranchIs(D, ShangGuan));
      }),
    R("140", N,
      [](const ChartFacts& f) {
          const int e = FrameElement(f, D);
          return e >= 0 && f.Rel(e) == (f.Male() ? Peers : Output);
      }),
    R("141", N, [](const ChartFacts& f) { return f.StemIsGroup(H, W(f)) || f.BranchIsGroup(H, W(f)); }),
    R("142", N, [](const ChartFacts& f) { return f.NGroup(W(f)) == 0; }),
    R("143", N, [](const ChartFacts& f) { return f.Has(D, S::YangRen) || f.Has(D, S::KongWang); }),
    R("144", N,
      [](const ChartFacts& f) {
          // Looks for a void pillar that is free of clash and holds the spouse group on its stem
          // or branch.
          for (int p : kPillars)
              if (f.Has(p, S::KongWang) && f.Clash(p) < 0 && (f.StemIsGroup(p, W(f)) || f.BranchIsGroup(p, W(f))))
                  return true;
          return false;
      }),
    R("145", N, [](const ChartFacts& f) { return f.Has(D, S::KuiGang) || StarCount(f, S::KuiGang) >= 2; }),
    R("146", N, [](const ChartFacts& f) { return f.Has(D, S::HuaGai) || StarCount(f, S::HuaGai) >= 2; }),
    R("147", N,
      [](const ChartFacts& f) {
          return f.Has(D, S::GuChen) || f.Has(D, S::GuaSu) || f.Has(H, S::GuChen) || f.Has(H, S::GuaSu) ||
                 f.BranchUnwanted(D) || f.BranchUnwanted(H);
      }),
    R("148", N, [](const ChartFacts& f) { return f.Wanted(W(f)); }),
    R("149", N, [](const ChartFacts& f) { return f.NGroup(W(f)) == 0; }),
    R("150", U,
      [](const ChartFacts& f) { return f.BranchIsGroup(D, Seal) || (f.Female() && f.BranchIs(D, ShangGuan)); }),
    R("151", U, [](const ChartFacts& f) { return DayIs(f, {"丙子"}); }),
    R("152", U, [](const ChartFacts& f) { return f.Results().SpecialPattern >= 0; }),
    R("153", U, [](const ChartFacts& f) { return f.Has(D, S::HuaGai); }),
    R("154", N,
      [](const ChartFacts& f) {
          // The offsets are swapped from rule 114's: plus 3 for a male chart, plus 2 otherwise. A
          // Wood day (1) in a male chart gives Metal (4), so the rule holds on a 丑 day branch.
          const int e = FloorMod(f.DayElement() + (f.Male() ? 3 : 2), 5);
          return f.Branch(D) == kTombOf154[static_cast<size_t>(e)];
      }),
    R("155", N,
      [](const ChartFacts& f) {
          // The day stem must sit five places after the main-qi stem of the day branch: 己 (6) over
          // a branch whose main-qi stem is 甲 (1) gives 5.
          return FloorMod(f.DayStem() - kMainQiStem[static_cast<size_t>(f.Branch(D))], 10) == 5;
      }),
    R("156", N,
      [](const ChartFacts& f) {
          // Holds only when no pillar is clashed.
          for (int p : kPillars)
              if (f.Clash(p) >= 0) return false;
          return true;
      }),
    R("157", N,
      [](const ChartFacts& f) {
          return (f.StemIs(M, ZhengCai) || f.BranchIs(D, ZhengCai) || f.StemIs(H, ZhengCai)) && f.GS(Output) < 50;
      }),
    R("158", N, [](const ChartFacts& f) { return f.NGroup(Seal) + f.NGroup(Peers) >= 5; }),
    R("159", N, [](const ChartFacts& f) { return WaterScore(f) >= 2; }),
    R("160", U, [](const ChartFacts& f) { return f.NGroup(Peers) >= 4; }),
    R("161", U,
      [](const ChartFacts& f) { return f.NGroupAll(Officer) > 0 && f.NGroupAll(Peers) / f.NGroupAll(Officer) >= 3; }),
    R("162", U, [](const ChartFacts& f) { return f.NTG(BiJian) >= 3; }),
    R("163", U, [](const ChartFacts& f) { return f.BranchIs(D, PianYin); }),
    R("164", N,
      [](const ChartFacts& f) {
          return DayIs(f, {"甲戌", "乙亥"});
      }),
    R("165", U, [](const ChartFacts& f) { return f.AnyStar(S::GuChen) || f.AnyStar(S::GuaSu); }),
    R("166", U, [](const ChartFacts& f) { return f.Clash(D) >= 0; }),
    R("166b", U, [](const ChartFacts& f) { return HasComb(f, D); }),
    // Rules 167 and 168: the spouse's home and age.
    C("167", N, 3, [](const ChartFacts& f) { return SpouseHomeDistance(f) + 1; }),
    C("168", N, 3, SpouseAgeChoice),
    R("169", N,
      [](const ChartFacts& f) {
          // Needs at least one combined stem and some branch relation: six, trine, half or
          // meeting.
          if (CombinedStems(f) == 0) return false;
          for (int p : kPillars)
              if (f.Six(p) >= 0 || f.Trine(p) >= 0 || f.Half(p) >= 0 || f.Assembly(p) >= 0) return true;
          return false;
      }),
    R("170", N,
      [](const ChartFacts& f) {
          // Needs a month stem of the spouse group that combines with the day stem, or a month
          // branch that six-combines with the day branch.
          return f.StemIsGroup(M, W(f)) &&
                 (StemCombination(f.Stem(M), f.Stem(D)) != -1 || SixCombination(f.Branch(M), f.Branch(D)) != -1);
      }),
    R("171", U,
      [](const ChartFacts& f) {
          // TombGroupCounts is indexed by the spouse group here and in rule 177.
          return AnyStemOfGroup(f, W(f)) && f.Results().TombGroupCounts[static_cast<size_t>(W(f))] > 0;
      }),
    R("172", U,
      [](const ChartFacts& f) {
          return SixCombination(f.Branch(M), f.Branch(D)) != -1 || SixCombination(f.Branch(H), f.Branch(D)) != -1;
      }),
    R("172b", U, [](const ChartFacts& f) { return f.IsVoid(D); }),
    R("173", U, [](const ChartFacts& f) { return f.Has(D, S::YangRen) || f.BranchIs(D, ShangGuan); }),
    R("174", U, [](const ChartFacts& f) { return f.Assembly(Y) == Wood || f.Assembly(M) == Wood; }),
    R("175", F, [](const ChartFacts& f) { return f.BranchIs(D, ZhengYin); }),
    Rule{"176",
         U,
         [](const ChartFacts& f, const RuleSite&) { return f.BranchIs(D, PianYin); },
         {},
         true,
         [](const ChartFacts& f, const RuleSite&) { return f.IsVoid(D) ? (f.Female() ? 2 : 1) : 3; },
         3},
    R("177", U,
      [](const ChartFacts& f) {
          // Needs no visible member of the spouse group, yet a nonzero count of it in
          // TombGroupCounts.
          return f.NGroup(W(f)) == 0 && f.Results().TombGroupCounts[static_cast<size_t>(W(f))] > 0;
      }),
};
const Rule kRule178 = PC(
    "178", U,
    [](const ChartFacts& f, int p) {
        // Rule 178 holds on a pillar whose peach blossom is clashed, harmed or punished. The
        // chooser gives 1 for a male chart with a JieCai stem, 2 for a female chart with a QiSha
        // stem, and 0 otherwise.
        return f.Has(p, S::TaoHua) && (f.Clash(p) >= 0 || f.Harm(p) >= 0 || HasPunish(f, p));
    },
    2,
    [](const ChartFacts& f, int) {
        if (f.Male() && AnyStemIs(f, JieCai)) return 1;
        if (f.Female() && AnyStemIs(f, QiSha)) return 2;
        return 0;
    });

// Lists the only pillars that RunFirstMatch is given for rule 103.
constexpr std::array<int, 2> kYearMonth{Y, M};

const std::vector<Rule>& AllRules() {
    // Built once, in the order the two common runs play the groups; the male and female lists are
    // not part of it.
    static const std::vector<Rule> all = [] {
        std::vector<Rule> v(kOpening);
        v.push_back(kRule6);
        v.insert(v.end(), kAfterRule6.begin(), kAfterRule6.end());
        v.push_back(kRule11);
        v.insert(v.end(), kBeforePass.begin(), kBeforePass.end());
        v.insert(v.end(), kPass.begin(), kPass.end());
        v.insert(v.end(), kAfterPass.begin(), kAfterPass.end());
        v.push_back(kRule103);
        v.insert(v.end(), kClosing.begin(), kClosing.end());
        v.push_back(kRule178);
        return v;
    }();
    return all;
}

// The HUNYIN bank index, built on first use and shared by every rule run of the section.
const judgement::BankIndex& Bank() {
    static const judgement::BankIndex index(TextResource::Named(kBank));
    return index;
}

// The first n characters of a UTF-8 text, and the rest.
size_t Utf8Prefix(std::string_view s, int n) {
    // Returns the byte offset after n code points by skipping continuation bytes (10xxxxxx). For
    // two 3-byte characters that offset is 6, and a shorter text returns its own size.
    size_t i = 0;
    for (int k = 0; k < n && i < s.size(); ++k) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

std::string Join(std::initializer_list<std::string_view> texts) {
    std::string s;
    for (std::string_view t : texts) s += t;
    return s;
}

}  // namespace

// The span views a static vector, so it stays valid after the call.
std::span<const Rule> MarriageRules() { return AllRules(); }

// Year branch 子 (1) lies in the triple 申子辰, so the other two are 申 and 辰. Its six-combination
// partner is 丑, its harming branch is 未, and its clash is (1 + 6) % 12 = 7, which is 午.
std::string PartnerYearsText(int yearBranch) {
    // FloorMod keeps a negative input within 0 to 11.
    const int b = FloorMod(yearBranch, 12);
    std::array<int, 2> others{};
    for (const auto& triple : kHarmonyTriples) {
        // k restarts for each triple, but only the triple that holds b writes to others.
        size_t k = 0;
        bool member = false;
        for (int x : triple) member = member || x == b;
        if (!member) continue;
        for (int x : triple)
            if (x != b) others[k++] = x;
    }
    const auto ix = [](int x) { return static_cast<size_t>(x); };
    const int c = kSixPartner[ix(b)];
    const int a = kHarmPartnerOf[ix(b)];
    const int k = (b + 6) % 12;
    return Join({"命主与",
                 BranchName(others[0]),
                 "、",
                 BranchName(others[1]),
                 "年生者三合，与",
                 BranchName(c),
                 "年生者六合，",
                 "也就是属相为",
                 kZodiacNames[ix(others[0])],
                 "、",
                 kZodiacNames[ix(others[1])],
                 "、",
                 kZodiacNames[ix(c)],
                 "的人婚配较为有利；",
                 "与",
                 BranchName(a),
                 "年生者相害，与",
                 BranchName(k),
                 "年生者相冲，和此二年生者婚配不利，",
                 "也就是属相为",
                 kZodiacNames[ix(a)],
                 "的人较不利，与属",
                 kZodiacNames[ix(k)],
                 "的人相冲，除此以外不必顾虑。"});
}

// o is the month branch advanced by lunarDay - 1, with 0 read as 12, and each run of three o
// values maps to two directions. Month branch 寅 (3) on lunar day 5 gives o 7 and q 4 (南); the
// opposite, (4 + 4) % 8 = 0, is 北.
std::string SpouseDirectionText(int monthBranch, int lunarDay) {
    int o = FloorMod(monthBranch + lunarDay - 1, 12);
    if (o == 0) o = 12;
    const int q = (o - 1) / 3 * 2 + (o % 3 == 1 ? 0 : 1);
    return Join({"【配偶方向】选在自己住宅的", kCompassNames[static_cast<size_t>(q)], "方或",
                 kCompassNames[static_cast<size_t>((q + 4) % 8)], "方为佳。"});
}

std::string SpouseCharacterText(int dayBranchTenGod) {
    // The ten god picks the entry offset from SpouseCompanion; FloorMod keeps that offset within 0
    // to 9.
    const std::string entry = LoadStr(text_id::SpouseCompanion + FloorMod(dayBranchTenGod, 10));
    // The first two characters are kept, 配偶 is inserted after them, and the rest of the entry
    // follows.
    const size_t cut = Utf8Prefix(entry, 2);
    return Join({"日支为", std::string_view(entry).substr(0, cut), "配偶", std::string_view(entry).substr(cut)});
}

// Scans positions in a fixed order and stops at the first one in the spouse group; the day stem is
// never looked at.
int SpouseHomeDistance(const ChartFacts& f) {
    struct Position {
        int pillar;
        bool stem;
        int base;
    };
    static constexpr std::array<Position, 7> kOrder{
        {{D, false, 0}, {M, true, 1}, {M, false, 1}, {H, true, 1}, {H, false, 1}, {Y, true, 2}, {Y, false, 2}}};
    for (const Position& at : kOrder) {
        const int group = at.stem ? f.StemGroup(at.pillar) : f.BranchGroup(at.pillar);
        if (group != W(f)) continue;
        int distance = at.base;
        // A combined stem or branch moves the spouse 1 closer and a clashed branch 1 farther, so a
        // month branch that is both combined and clashed stays at 1.
        if (at.stem && f.StemComb(at.pillar) >= 0) --distance;
        if (!at.stem && HasComb(f, at.pillar)) --distance;
        if (!at.stem && f.Clash(at.pillar) >= 0) ++distance;
        // The result is clamped to 0 to 2, so rule 167's choice runs from 1 to 3.
        return distance < 0 ? 0 : (distance > 2 ? 2 : distance);
    }
    // With no spouse-group position the result is -1, which rule 167 turns into choice 0.
    return -1;
}

int SpouseAgeChoice(const ChartFacts& f) {
    int a = 0, b = 0;
    // Only GroupRank(2) to GroupRank(4) are read.
    for (int i = 2; i < 5; ++i) {
        const int g = f.GroupRank(i);
        a += (g == Output || g == Wealth) ? 1 : 0;
        b += (g == Officer || g == Seal) ? 1 : 0;
    }
    // Exactly two output or wealth ranks give 1 and exactly two officer or seal ranks give 2. All
    // three of one kind, or a split that includes peers, falls to 3.
    if (a == 2) return 1;
    if (b == 2) return 2;
    return 3;
}

// Runs the first half of the shared list, rules 1 to 11, which must come before the sex-specific
// list.
void RunFirstCommonRules(RuleRun& run) {
    run.RunList(kOpening);
    // Rule 6 is added by hand rather than through RunList so that its bank text gets its trailing
    // blank back; its test ignores the empty site it is given.
    if (kRule6.when(run.Facts(), RuleSite{})) run.Add(kRule6.number, kRule6.cls, run.BankText(kRule6.number) + " ");
    run.RunList(kAfterRule6);
    run.RunFirstMatch(kRule11);
}

// Runs the second half, rules 12 to 178, in the same group order that AllRules uses.
void RunSecondCommonRules(RuleRun& run) {
    run.RunList(kBeforePass);
    run.RunPillarPass(kPass);
    run.RunList(kAfterPass);
    run.RunFirstMatch(kRule103, kYearMonth);
    run.RunList(kClosing);
    run.RunFirstMatch(kRule178);
}

void WriteMarriageSection(const ChartContext& c, SectionOutput& out, std::vector<std::string>* trace) {
    // The explanation is cleared first, because the common runs, the male run and the female list
    // all append to it.
    out.Explain.Clear();
    judgement::WriteHeading(out.Pane, judgement::FormatHeading("%s：(测婚姻、恋爱、看夫妻状况)", SectionPos::Marriage),
                            clGreen);
    const ChartFacts facts(c);
    RuleRun run(facts, out.Explain, Bank());
    // The four passages go in before any rule, in this order; the ages passage is added even when
    // PredictMarriageAges returns empty text.
    run.Add("passage1", N, PartnerYearsText(facts.Branch(Y)));
    run.Add("passage2", N, SpouseDirectionText(facts.Branch(M), c.Facts.LunarDate.Day));
    run.Add("ages", N, PredictMarriageAges(c));
    run.Add("passage3", N, SpouseCharacterText(facts.BranchTG(D)));
    RunFirstCommonRules(run);
    // The male list runs on its own bank; its numbers show in the trace as "m1" .. "m172".
    const size_t beforeMale = run.Trace().size();
    std::vector<std::string> maleTrace;
    // The male list gets its own RuleRun over its own bank but writes to the same explanation.
    if (facts.Male()) {
        RuleRun male(facts, out.Explain, MaleMarriageBank());
        MaleMarriageRules(male);
        for (const std::string& n : male.Trace()) maleTrace.push_back("m" + n);
    }
    // The female list receives only the chart and the explanation, so none of its rules reach the
    // trace.
    if (facts.Female()) RunFemaleMarriageRules(c, out.Explain);
    // The second part runs after the sex-specific list, so its text follows that list's.
    RunSecondCommonRules(run);
    if (trace != nullptr) {
        *trace = run.Trace();
        // Male rule numbers are spliced in at the size the trace had after rule 11, which keeps
        // the trace in run order.
        trace->insert(trace->begin() + static_cast<std::ptrdiff_t>(beforeMale), maleTrace.begin(), maleTrace.end());
    }
}

}  // namespace qorvel::topics
