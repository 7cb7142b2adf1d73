/*
 * Judges a natal chart for the section whose heading names office, study, fame and lifetime
 * achievement, by running an ordered list of rule blocks that add sentences of the bank GONGMING
 * to an explain filter. MakeBlocks builds the blocks once. Each block pairs a pass kind (plain
 * list, per pillar, per stem pair, first matching pillar, first matching two-pillar window, or a
 * presence step) with its rows, and RunOfficeFameRules walks the blocks in order through one
 * judgement::RuleRun. The rows read the chart through an OfficeFacts, whose two presence records
 * are filled only when the Presence block is reached, so rows 4 to 7, placed after it, see them
 * filled. WriteOfficeFameSection clears the explain output and writes the heading before running
 * the rows, and OfficeFameRules exposes the same rows flattened in run order.
 */
#include "topics/office_fame_section.h"

#include <array>

#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/chart_facts.h"
#include "judgement/section_frame.h"
#include "judgement/ten_god_presence.h"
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
using judgement::RuleSite;
using judgement::Y;

// Short names for the three rule classes; every row below carries one of them, and the sentence a
// row adds is filed under it.
constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

// The one bank every row draws its sentences from; the same name feeds the text-use declaration
// and the bank index built in RunOfficeFameRules.
constexpr const char* kBank = "GONGMING";

// Ten gods and groups by their numbers.
enum : int { BiJian = 0, JieCai = 1, ShiShen = 2, ShangGuan = 3, PianCai = 4, ZhengCai = 5 };
enum : int { QiSha = 6, ZhengGuan = 7, PianYin = 8, ZhengYin = 9 };
// Group numbers, as taken by StemIsGroup, BranchIsGroup, GS, GC and SG; they count separately from
// the ten-god numbers above, so GCai (2) is not ShiShen (2).
enum : int { GBiJie = 0, GShiShang = 1, GCai = 2, GGuan = 3, GYin = 4 };

// Builds every key a row of this section may look up. Rows 1, 8 and 123 pick one of several
// sentences, so only their dotted forms are listed: [1.1]–[1.4], [8.1]–[8.3] and [123.1]–[123.3].
// [4] is also skipped, because both rows numbered 4 take their text from the presence records.
// Worked count: 7 keys, then 229 numbers from 2 to 230 less the 3 skipped, then 3, giving 236.
std::vector<std::string> BankSectionKeys() {
    std::vector<std::string> keys{"[1.1]", "[1.2]", "[1.3]", "[1.4]", "[8.1]", "[8.2]", "[8.3]"};
    for (int n = 2; n <= 230; ++n)
        if (n != 4 && n != 8 && n != 123) keys.push_back("[" + std::to_string(n) + "]");
    for (const char* k : {"[123.1]", "[123.2]", "[123.3]"}) keys.emplace_back(k);
    return keys;
}

// Registers the bank name together with the full key list built above as the texts this section
// uses.
QORVEL_TEXT_USES(kOfficeFameTexts, ResourceSections(kBank, BankSectionKeys()));

// The facts of one run with the two presence records of the section.
struct OfficeFacts : ChartFacts {
    using ChartFacts::ChartFacts;
    // Filled by GetTenGodPresence only when the Presence block runs; rows 4, 5 and 7 read it
    // afterwards, and before that point it holds its default state.
    TShenStruct kill;     // 七杀
    // Filled in the same Presence step as kill, for ten god 正官; rows 4, 6 and 7 read it.
    TShenStruct officer;  // 正官
};
// Downcasts the facts a row receives. This is valid only because RunOfficeFameRules always hands
// the RuleRun an OfficeFacts; handing it any other ChartFacts would make this cast undefined
// behaviour.
const OfficeFacts& Of(const ChartFacts& f) { return static_cast<const OfficeFacts&>(f); }

using CF = const ChartFacts&;
using RS = const RuleSite&;
using Test = bool (*)(CF, RS);

// The plain row form: a test function and a class, with no chooser and a choice count of 0. The
// pointer is captured by value into the rule's callable. Choice below fills the chooser slot
// instead of the test slot.
Rule R(std::string_view number, RuleClass cls, Test test) {
    return Rule{number, cls, [test](CF f, RS s) { return test(f, s); }, {}, true, {}, 0};
}

// ---- the notation of the tables -------------------------------------------------

int Pillar(CF f, int p) { return f.Results().Pillars[static_cast<size_t>(p & 3)]; }
// Element of the branch taken through its main-qi stem, so a branch compares against an element
// exactly as a stem does.
int BranchElement(CF f, int p) { return ChartFacts::El(MainQiStem(f.Branch(p))); }

// How many of the four pillars meet a test.
template <typename Pred>
int Count(Pred pred) {
    int n = 0;
    // kPillars lists the four pillars, day pillar included, so every Count result lies from 0 to
    // 4.
    for (int p : kPillars) n += pred(p) ? 1 : 0;
    return n;
}
// Counts over all four stems, the day stem included, unlike AmongStems, which leaves out the day
// stem.
int StemsAre(CF f, int x) {
    return Count([&](int p) { return f.StemIs(p, x); });
}
// Same as StemsAre, but matches a group of ten gods instead of one.
int StemsOfGroup(CF f, int g) {
    return Count([&](int p) { return f.StemIsGroup(p, g); });
}
// Number of pillars carrying the spirit star; rows use "> 0" for any, and "> 1" or "== 4" for
// several or all.
int WithStar(CF f, int star) {
    return Count([&](int p) { return f.Has(p, star); });
}

// An X–Y pair: stem a is X and stem b is Y, or the other way round.
bool PairIs(CF f, RS s, int x, int y) {
    // Order-free: the site's first and second stems may hold X and Y either way round. Where X
    // equals Y, both stems must be X.
    return (f.StemIs(s.first, x) && f.StemIs(s.second, y)) || (f.StemIs(s.second, x) && f.StemIs(s.first, y));
}
// One stem of the pair is X, the other of group G.
bool PairWithGroup(CF f, RS s, int x, int g) {
    // Order-free in the same way as PairIs, with one side tested by group.
    return (f.StemIs(s.first, x) && f.StemIsGroup(s.second, g)) || (f.StemIs(s.second, x) && f.StemIsGroup(s.first, g));
}

// The branches are 子, 卯, 午 and 酉, each once (indexes sum 22, product 280).
bool FourCardinals(CF f) {
    // Product starts at 1 so that a single branch of index 0 makes it 0, which then fails the
    // test.
    int sum = 0, product = 1;
    for (int p : kPillars) {
        sum += f.Branch(p);
        product *= f.Branch(p);
    }
    // For branch indexes 0 to 11, the set 1, 4, 7, 10 is the only one giving both a sum of 22 and
    // a product of 280. For example, 1, 5, 7, 8 and 2, 2, 7, 10 also multiply to 280, but their
    // sums are 21. By the indexes NoblemanBranches lists, 1, 4, 7 and 10 are 子, 卯, 午 and 酉.
    return sum == 22 && product == 280;
}

// The relation slot of the last pillar, Y to H, that holds one; else -1.
int LastSlot(CF f, int place) {
    int v = -1;
    // Pillars are scanned in kPillars order and each later hit overwrites the earlier one, so the
    // hour side wins when several pillars hold a slot; a negative relation counts as none.
    for (int p : kPillars)
        if (f.Relation(p, place) >= 0) v = f.Relation(p, place);
    return v;
}
// The three-harmony slot taken directly as an element; rows 70, 78 and 94 compare it, and -1 means
// no pillar holds a three-harmony.
int FrameElement(CF f) { return LastSlot(f, BranchRelation::ThreeHarmony); }
int HalfFrameElement(CF f) {
    const int v = LastSlot(f, BranchRelation::HalfCombination);
    // The half-combination slot keeps its element in the tens, so a slot value of 23 yields 2,
    // which is comparable with FrameElement in row 78; a missing slot stays -1.
    return v >= 0 ? v / 10 : -1;
}

// Rows 104 and 105 count pillars whose number passes this test; row 127 tests two of the same
// numbers on the day pillar alone.
bool IsKuiGangPillar(int pillar) { return pillar == 17 || pillar == 29 || pillar == 35 || pillar == 47; }

// Stem p is 正官 or 正印, its branch has no clash and it lacks 空亡.
int Unbroken(CF f, int x) {
    // Counts pillars, so rows test "> 0" for any. A negative Clash means the branch has no clash.
    // Nothing ties x to 正官 or 正印 apart from the callers, which are rows 88.
    return Count([&](int p) { return f.StemIs(p, x) && f.Clash(p) < 0 && !f.Has(p, SpiritStar::KongWang); });
}

// The stem's season against the month branch: 0 旺, 1 相, 2 休, 3 囚, 4 死.
int StemSeason(CF f, int p) { return f.Results().Stems[static_cast<size_t>(p & 3)].Season; }

// The decade (旬) of a pillar number, 癸亥 (0) counted as the sixtieth.
int Decade(int pillar) { return ((pillar == 0 ? 60 : pillar) - 1) / 10; }

// Both stems of the pair carry the same five-combination code.
bool SameCombination(CF f, RS s) { return f.StemComb(s.first) >= 0 && f.StemComb(s.first) == f.StemComb(s.second); }

// A test met by the stem of Y, M or H.
template <typename Pred>
bool AmongStems(CF, Pred pred) {
    // Only the year, month and hour stems are tried; the day stem is never passed to the test, so
    // a ten god standing on the day stem alone does not count.
    return pred(Y) || pred(M) || pred(H);
}

// Branch p has a clash, a three-punishment or a punishment.
bool Troubled(CF f, int p) { return f.Clash(p) >= 0 || f.TriPunish(p) >= 0 || f.Punish(p) >= 0; }

// Stem p or one of branch p's hidden stems is ten god x.
bool StemOrHiddenIs(CF f, int p, int x) {
    if (f.StemIs(p, x)) return true;
    // Hidden ten gods of branch p, with p masked to 0–3 like the other table lookups; the stem is
    // checked first so a stem match returns without scanning them.
    for (int16_t g : f.Results().Branches[static_cast<size_t>(p & 3)].HiddenTenGods)
        if (g == x) return true;
    return false;
}

// Rule 187's test, which rule 188 needs as well: 正官 on the month stem and
// 偏财 on the hour stem.
bool EarlyFameOfficer(CF f) { return f.StemIs(M, ZhengGuan) && f.StemIs(H, PianCai); }

// The element shared by all four stems, or -1.
int OneElement(CF f) {
    // The year stem's element is the reference; the first of the month, day or hour stems that
    // differs returns -1. For example, elements 2, 2, 3, 2 return -1, while 4, 4, 4, 4 returns 4.
    const int e = ChartFacts::El(f.Stem(Y));
    for (int p : {M, D, H})
        if (ChartFacts::El(f.Stem(p)) != e) return -1;
    return e;
}

// The two nobleman (天乙) branches of a day stem.
std::array<int, 2> NoblemanBranches(int dayStem) {
    // FloorMod keeps a negative day stem in the range 0–9, so the switch always lands somewhere.
    // The values 9 and 0 both reach the default case, which the inline comments pair with 壬 and 癸.
    switch (FloorMod(dayStem, 10)) {
        case 1:
        case 5: return {2, 8};  // 甲 戊: 丑 未
        case 2:
        case 6: return {1, 9};  // 乙 己: 子 申
        case 3:
        case 4: return {0, 10};  // 丙 丁: 亥 酉
        case 7:
        case 8: return {3, 7};   // 庚 辛: 寅 午
        default: return {4, 6};  // 壬 癸: 卯 巳
    }
}

// ---- the blocks ---------------------------------------------------------------------

enum class Pass { List, Pillars, StemPairs, FirstMatch, Windows, Presence };

// One unit of the run: the pass kind decides how RunOfficeFameRules feeds its rows to the RuleRun.
// A Presence block holds no rows.
struct Block {
    Pass pass;
    std::vector<Rule> rules;
};

// Computes the officer element as the day element plus 3, modulo 5; for day element 4 that is (4 +
// 3) mod 5 = 2. The row is met when the pillar's stem or branch main qi has that element.
int RuleOneChoice(CF f, RS s) {
    const int officer = FloorMod(f.DayElement() + 3, 5);
    const bool hit = f.StemElement(s.pillar) == officer || BranchElement(f, s.pillar) == officer;
    // Returning the pillar index plus one gives choices 1 to 4 for the four pillars, which select
    // [1.1]–[1.4]; 0 means no sentence. Row 1 uses the same function as both test and chooser, and
    // its FirstMatch pass stops at the first pillar that holds the element.
    return hit ? s.pillar + 1 : 0;
}

// Rule 123: 1 when a 七杀 stem combines, else 2 when a 正官 stem does, else 3;
// 0 unless both stand among the stems.
int MixedChoice(CF f) {
    // Both 正官 and 七杀 must appear among the stems, otherwise there is nothing to choose and 0 is
    // returned.
    if (f.SC(ZhengGuan) == 0 || f.SC(QiSha) == 0) return 0;
    const int k6 = Count([&](int p) { return f.StemIs(p, QiSha) && f.StemComb(p) >= 0; });
    const int k7 = Count([&](int p) { return f.StemIs(p, ZhengGuan) && f.StemComb(p) >= 0; });
    // 七杀 takes precedence: when a 七杀 stem combines, the result is 1 whatever 正官 does. The result
    // is 3 only when neither combines. Example: one 正官 stem combining and no 七杀 stem combining
    // gives k6 = 0 and k7 = 1, so 2, which selects [123.2].
    return k6 >= 1 ? 1 : k7 >= 1 ? 2 : 3;
}

// A row whose sentence is picked by choose. It returns 1..choices to select [n.1].. [n.choices],
// and 0 to add nothing. The test slot stays empty.
Rule Choice(std::string_view number, RuleClass cls, int choices, judgement::Rule::Chooser choose) {
    return Rule{number, cls, {}, {}, true, std::move(choose), choices};
}

std::vector<Block> MakeBlocks() {
    // Blocks are appended in the order they run, and a block's rows run in their listed order, so
    // sentences reach the collector in this order. Moving a block moves its sentences.
    std::vector<Block> b;
    // A: the first pillar holding the officer element.
    b.push_back({Pass::FirstMatch,
                 {Rule{"1",
                       N,
                       [](CF f, RS s) { return RuleOneChoice(f, s) > 0; },
                       {},
                       true,
                       [](CF f, RS s) { return RuleOneChoice(f, s); },
                       4}}});
    // B.
    b.push_back({Pass::List, {R("2", F, [](CF f, RS) { return f.Wanted(GGuan); }), R("3", U, [](CF f, RS) {
                                  return f.Unwanted(GGuan);
                              })}});
    // The Presence step: RunOfficeFameRules fills kill and officer here. It must stay before the
    // next block, whose rows 4 to 7 read those records; placed any later, they would read
    // defaults.
    b.push_back({Pass::Presence, {}});
    // Both rows numbered 4 carry no test and return the Info text of the 七杀 record and then the 正官
    // record, in that order. Row 8 always picks a sentence: a GS(GCai) of 90 or more gives [8.1],
    // 30 to 89 gives [8.2], and anything lower gives [8.3]. For example, 45 gives [8.2].
    b.push_back({Pass::List,
                 {Rule{"4", N, {}, [](CF f, RS, const judgement::RuleRun&) { return Of(f).kill.Info; }, true, {}, 0},
                  Rule{"4", N, {}, [](CF f, RS, const judgement::RuleRun&) { return Of(f).officer.Info; }, true, {}, 0},
                  R("5", F, [](CF f, RS) { return Of(f).kill.StemCount > 0; }),
                  R("6", F, [](CF f, RS) { return Of(f).officer.StemCount > 0 && f.SC(ShangGuan) == 0; }),
                  R("7", F,
                    [](CF f, RS) {
                        const OfficeFacts& o = Of(f);
                        // Row 7 needs an officer-type god both among the stems and among the
                        // hidden stems; either record, or both together, can supply each half.
                        return o.kill.StemCount + o.officer.StemCount > 0 &&
                               o.kill.HiddenCount + o.officer.HiddenCount > 0;
                    }),
                  Choice("8", N, 3, [](CF f, RS) { return f.GS(GCai) >= 90   ? 1
                                                          : f.GS(GCai) >= 30 ? 2
                                                                             : 3; }),
                  R("9", N, [](CF f, RS) { return f.StemIs(Y, QiSha); }), R("10", F, [](CF f, RS) {
                      // Row 10 asks for one fixed branch in each position, so order matters here,
                      // unlike the order-free test of FourCardinals.
                      return f.Branch(Y) == 5 && f.Branch(M) == 11 && f.Branch(D) == 2 && f.Branch(H) == 8;
                  })}});
    // C.
    b.push_back({Pass::Pillars, {R("11", F, [](CF f, RS s) {
                     // Tried for every pillar in turn. A StemPhase below 5 is required, and no 伤官
                     // may stand among any of the stems.
                     return f.StemIs(s.pillar, ZhengGuan) && f.StemPhase(s.pillar) < 5 && f.SC(ShangGuan) == 0;
                 })}});
    b.push_back({Pass::List, {R("12", F, [](CF f, RS) {
                     // Exactly one 正印 stem, counted across all four stems, with 正印 also rooted on
                     // at least one branch.
                     return StemsAre(f, ZhengYin) == 1 && Count([&](int p) { return f.BranchIs(p, ZhengYin); }) > 0 &&
                            StemsAre(f, ZhengGuan) > 0 && f.SC(ShangGuan) == 0;
                 })}});
    // D.
    b.push_back({Pass::List,
                 {R("13", F, [](CF f, RS) { return FourCardinals(f) && f.Results().Stems[D].Season == 0; }),
                  R("14", F, [](CF f, RS) {
                      // Two alternatives, each tying one day stem to one whole month pillar.
                      return (f.DayStem() == 3 && Pillar(f, M) == 58) || (f.DayStem() == 8 && Pillar(f, M) == 33);
                  })}});
    // E.
    b.push_back(
        {Pass::StemPairs,
         {R("15", F,
            [](CF f, RS s) {
                // The blade must stand on a pillar whose branch has no clash; a negative Clash
                // means none.
                const auto bladeUnclashed = [&](int p) { return f.Has(p, SpiritStar::YangRen) && f.Clash(p) < 0; };
                // Either stem of the pair may carry the unclashed blade. The grade is bounded on
                // both sides, from 2 to 5 inclusive.
                return PairIs(f, s, QiSha, ShiShen) && (bladeUnclashed(s.first) || bladeUnclashed(s.second)) &&
                       f.Grade() >= 2 && f.Grade() <= 5 && f.SC(PianYin) == 0;
            }),
          R("16", F, [](CF f, RS s) {
              // Row 16 wants 七杀 at 90 or more by TS and 正印 below 50, with the officer group
              // wanted.
              return PairIs(f, s, QiSha, ZhengYin) && f.TS(QiSha) >= 90 && f.TS(ZhengYin) < 50 && f.Wanted(GGuan);
          })}});
    b.push_back({Pass::List, {R("17", F, [](CF f, RS) {
                     // Only the neighbouring year–month and month–hour stem pairs are built by
                     // hand here. A -1 is given where a pass would put its current pillar, and the
                     // day stem never takes part.
                     const bool pair =
                         PairIs(f, RuleSite{-1, Y, M}, QiSha, PianCai) || PairIs(f, RuleSite{-1, M, H}, QiSha, PianCai);
                     // Wealth at 90 or more with officer at 50 or less by GS, and 正印 on any stem
                     // other than the day stem.
                     return pair && f.GS(GCai) >= 90 && f.GS(GGuan) <= 50 &&
                            (f.StemIs(Y, ZhengYin) || f.StemIs(M, ZhengYin) || f.StemIs(H, ZhengYin));
                 })}});
    // F.
    b.push_back(
        {Pass::List,
         {R("18", F,
            [](CF f, RS) {
                // A single 正官, both among the stems and in TC, with no 伤官 and no 七杀 by TC.
                return f.SC(ZhengGuan) == 1 && f.TC(ZhengGuan) == 1 && f.TC(ShangGuan) == 0 && f.TC(QiSha) == 0;
            }),
          R("19", U, [](CF f, RS) { return f.TC(ZhengGuan) > 3; }),
          R("20", F, [](CF f, RS) { return f.StemIs(Y, ZhengGuan) && f.StemFavourable(Y) && f.SC(ShangGuan) == 0; }),
          R("21", F,
            [](CF f, RS) { return f.StemIs(Y, ZhengGuan) && f.BranchIs(Y, ZhengGuan) && f.SC(ShangGuan) == 0; }),
          R("22", F, [](CF f, RS) {
              // Besides a favourable 正官 on the month stem, SG must report exactly one
              // officer-group stem.
              return f.StemIs(M, ZhengGuan) && f.StemFavourable(M) && f.SC(ShangGuan) == 0 && f.SG(GGuan) == 1;
          })}});
    // G.
    b.push_back(
        {Pass::Pillars,
         {R("23", F,
            [](CF f, RS s) { return f.StemIs(s.pillar, QiSha) && f.StemComb(s.pillar) >= 0 && f.Grade() > 3; }),
          R("24", U,
            [](CF f, RS s) {
                // Row 24 is tested with Unrescued, whereas rows 49, 53 and 54 use FullyUnrescued.
                return f.StemIs(s.pillar, QiSha) && f.Has(s.pillar, SpiritStar::KongWang) && f.Unrescued(s.pillar);
            }),
          R("25", F,
            [](CF f, RS s) {
                // Rows 25 and 26 differ in the phase required (2 against 4) and in whether the
                // stem or the branch must be favourable.
                return f.StemIs(s.pillar, ZhengYin) && f.StemPhase(s.pillar) == 2 && f.StemFavourable(s.pillar);
            }),
          R("26", F,
            [](CF f, RS s) {
                return f.StemIs(s.pillar, ZhengYin) && f.StemPhase(s.pillar) == 4 && f.BranchFavourable(s.pillar);
            }),
          R("27", U, [](CF f, RS s) {
              // This row is unfavourable even though its stem must be favourable.
              return f.StemIs(s.pillar, ZhengYin) && f.BranchIs(s.pillar, ZhengCai) && f.StemFavourable(s.pillar);
          })}});
    // H.
    b.push_back({Pass::Pillars,
                 {R("28", F,
                    [](CF f, RS s) {
                        const int p = s.pillar;
                        // The branch must be favourable and the stem must not be unfavourable; a
                        // stem that is neither still passes.
                        return f.StemIs(p, PianYin) && f.BranchIs(p, ZhengCai) && f.BranchFavourable(p) &&
                               !f.StemUnfavourable(p);
                    }),
                  R("29", F,
                    [](CF f, RS s) {
                        // Needs a three-punishment on the current pillar, together with chart-wide
                        // same-kind counts: SG above 0, GC above 3 and grade above 3.
                        return f.TriPunish(s.pillar) >= 0 && f.SG(GBiJie) > 0 && f.GC(GBiJie) > 3 && f.Grade() > 3;
                    }),
                  R("30", F, [](CF f, RS s) {
                      const int meeting = f.Assembly(s.pillar);
                      // A pillar with no assembly (negative value), or any count of 比肩 stems other
                      // than exactly three, fails before the element test.
                      if (meeting < 0 || f.SC(BiJian) != 3) return false;
                      // FloorMod keeps the difference in 0–4 when the assembly element is below
                      // the day element. For example, with day element 1 and assembly element 0,
                      // the result is (0 - 1) mod 5 = 4, where plain % would give -1.
                      const int rel = FloorMod(meeting - f.DayElement(), 5);
                      // Relation 3 is the element RuleOneChoice names as officer (day element +
                      // 3); relation 4 is the next one round.
                      return rel == 3 || rel == 4;
                  })}});
    b.push_back({Pass::List, {R("31", N, [](CF f, RS) {
                     // All four pillars must show 正官, each on its stem or its branch.
                     return Count([&](int p) { return f.StemIs(p, ZhengGuan) || f.BranchIs(p, ZhengGuan); }) == 4;
                 })}});
    // I.
    b.push_back({Pass::List,
                 {R("32", F,
                    [](CF f, RS) {
                        // Year stem and branch are both 正官, backed either by a strong same-kind
                        // group (GC above 2 with GS of 90 or more) or by 正印 on the month stem.
                        return f.StemIs(Y, ZhengGuan) && f.BranchIs(Y, ZhengGuan) &&
                               ((f.GC(GBiJie) > 2 && f.GS(GBiJie) >= 90) || f.StemIs(M, ZhengYin));
                    }),
                  R("33", U,
                    [](CF f, RS) {
                        // The officer on the month stem is flanked by 七杀 on the year or hour stem,
                        // with no wealth-group and no seal-group stem anywhere.
                        return f.StemIs(M, ZhengGuan) && (f.StemIs(Y, QiSha) || f.StemIs(H, QiSha)) &&
                               f.SG(GCai) == 0 && f.SG(GYin) == 0;
                    }),
                  R("34", F,
                    [](CF f, RS) {
                        // MainQiGroupCounts is read directly to require seal among the branches'
                        // main qi; the row fails when the hour stem is 正官.
                        return f.StemIs(M, QiSha) && f.StemIs(Y, ZhengYin) && f.Results().MainQiGroupCounts[GYin] > 0 &&
                               !f.StemIs(H, ZhengGuan);
                    }),
                  R("35", U, [](CF f, RS) { return f.StemIs(Y, PianCai) && f.StemIs(M, ZhengYin); }),
                  R("36", U,
                    [](CF f, RS) {
                        // The day branch needs a clash together with a three-punishment or a
                        // punishment, and must not be unfavourable.
                        return f.BranchIs(D, PianYin) && f.Clash(D) >= 0 && (f.TriPunish(D) >= 0 || f.Punish(D) >= 0) &&
                               !f.BranchUnfavourable(D);
                    }),
                  R("37", F, [](CF f, RS) {
                      // Row 72 later repeats this test without the favour condition on the hour
                      // stem.
                      return f.StemIs(M, ShiShen) && f.StemIs(H, ZhengGuan) && f.StemFavourable(H) &&
                             !f.StemIs(Y, PianYin);
                  })}});
    // J.
    b.push_back(
        {Pass::StemPairs,
         {R("38", F,
            [](CF f, RS s) {
                // One stem is 七杀 and the other belongs to the output group. There must be exactly
                // one 七杀 by TC, no 正官 by TC and no 偏印 stem.
                return PairWithGroup(f, s, QiSha, GShiShang) && f.TC(QiSha) == 1 && f.TC(ZhengGuan) == 0 &&
                       f.SC(PianYin) == 0;
            }),
          R("39", U, [](CF f, RS s) { return PairIs(f, s, QiSha, ZhengGuan) && f.Grade() < 3 && f.GC(GYin) == 0; })}});
    // K.
    b.push_back(
        {Pass::Pillars,
         {R("40", F,
            [](CF f, RS s) {
                // Rows 40 to 43 are tried on each pillar in turn, all keyed on a seal-type stem.
                return f.StemIs(s.pillar, ZhengYin) && f.BranchIs(s.pillar, ZhengGuan) && f.BranchFavourable(s.pillar);
            }),
          R("41", U, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengYin) && f.BranchIs(s.pillar, ZhengYin); }),
          R("42", F,
            [](CF f, RS s) {
                // The stem's favour is tested together with a 食神 branch under it.
                return f.StemIs(s.pillar, ZhengYin) && f.StemFavourable(s.pillar) && f.BranchIs(s.pillar, ShiShen);
            }),
          R("43", U, [](CF f, RS s) { return f.StemIs(s.pillar, PianYin) && f.TC(PianYin) > 2 && f.SG(GCai) == 0; })}});
    // L.
    b.push_back(
        {Pass::List,
         {R("44", F, [](CF f, RS) { return f.StemIs(Y, ZhengYin) && f.StemFavourable(Y); }),
          R("45", F, [](CF f, RS) { return f.StemIs(M, ZhengYin) && f.StemFavourable(M) && f.SG(GCai) == 0; }),
          R("46", F,
            [](CF f, RS) {
                // Needs the month pattern of 偏印, the seal group wanted, and any wealth or officer
                // stem.
                return f.HasMonthPattern(PianYin) && f.Wanted(GYin) && (f.SG(GCai) > 0 || f.SG(GGuan) > 0);
            }),
          R("47", N, [](CF f, RS) { return f.SC(PianYin) == 1 && f.SC(QiSha) == 1 && f.SC(ZhengGuan) == 1; })}});
    // M.
    b.push_back({Pass::Pillars,
                 {R("48", N,
                    [](CF f, RS s) {
                        // 食神 over a 七杀 branch on the same pillar, with no 偏印 stem in the chart.
                        return f.StemIs(s.pillar, ShiShen) && f.StemFavourable(s.pillar) &&
                               f.BranchIs(s.pillar, QiSha) && f.SC(PianYin) == 0;
                    }),
                  R("49", U, [](CF f, RS s) {
                      // Uses FullyUnrescued, as rows 53 and 54 do, unlike row 24.
                      return f.StemIs(s.pillar, ZhengGuan) && f.Has(s.pillar, SpiritStar::KongWang) &&
                             f.FullyUnrescued(s.pillar);
                  })}});
    b.push_back({Pass::List, {R("50", N, [](CF f, RS) {
                     // Row 50 combines a 食神 stem, no 偏印 stem and a 七杀 stem with a blade on any
                     // pillar.
                     const bool f2 = StemsAre(f, ShiShen) > 0 && f.SC(PianYin) == 0 && f.SC(QiSha) > 0;
                     return f2 && WithStar(f, SpiritStar::YangRen) > 0;
                 })}});
    // N.
    b.push_back(
        {Pass::List,
         {R("51", F,
            [](CF f, RS) {
                // 食神 on the month stem over a favourable 正官 month branch, with no 偏印 stem
                // anywhere.
                return f.StemIs(M, ShiShen) && f.BranchIs(M, ZhengGuan) && f.BranchFavourable(M) && f.SC(PianYin) == 0;
            }),
          R("52", N, [](CF f, RS) { return f.Grade() < 3 && f.GC(GCai) > 2 && f.GS(GYin) < 40 && f.SG(GYin) > 0; })}});
    // O.
    b.push_back({Pass::Pillars,
                 {R("53", U,
                    [](CF f, RS s) {
                        // Rows 53 and 54 differ only in the seal-type ten god on the void pillar.
                        return f.StemIs(s.pillar, PianYin) && f.Has(s.pillar, SpiritStar::KongWang) &&
                               f.FullyUnrescued(s.pillar);
                    }),
                  R("54", U, [](CF f, RS s) {
                      return f.StemIs(s.pillar, ZhengYin) && f.Has(s.pillar, SpiritStar::KongWang) &&
                             f.FullyUnrescued(s.pillar);
                  })}});
    // P.
    b.push_back({Pass::Pillars, {R("55", F, [](CF f, RS s) {
                     // The 伤官-with-blade pillar passes when a seal stem exists or no wealth stem
                     // exists.
                     return f.StemIs(s.pillar, ShangGuan) && f.Has(s.pillar, SpiritStar::YangRen) &&
                            (f.SG(GYin) > 0 || f.SG(GCai) == 0);
                 })}});
    b.push_back({Pass::List,
                 {R("56", F,
                    [](CF f, RS) {
                        // No 正官 and no 七杀 may stand among the stems, while TC still finds 七杀.
                        return StemsAre(f, ZhengGuan) == 0 && f.Grade() > 3 && StemsAre(f, QiSha) == 0 &&
                               f.TC(QiSha) > 0;
                    }),
                  R("57", F, [](CF f, RS) {
                      // Counts pillars whose 劫财 stem also carries the blade; the blade on some
                      // other pillar does not count.
                      const int j = Count([&](int p) { return f.StemIs(p, JieCai) && f.Has(p, SpiritStar::YangRen); });
                      return j > 0 && (StemsAre(f, ZhengGuan) > 0 || StemsAre(f, QiSha) > 0);
                  })}});
    // Q.
    b.push_back({Pass::List,
                 {R("58", F,
                    [](CF f, RS) {
                        // Only the year–month stem pair is tried, order-free, through a hand-built
                        // site.
                        return PairIs(f, RuleSite{-1, Y, M}, ZhengGuan, ZhengYin) && f.SC(ShangGuan) == 0;
                    }),
                  R("59", F,
                    [](CF f, RS) {
                        // The month pillar alone, with 正官 and 正印 split between its stem and its
                        // branch either way round.
                        const bool pair = (f.StemIs(M, ZhengGuan) && f.BranchIs(M, ZhengYin)) ||
                                          (f.StemIs(M, ZhengYin) && f.BranchIs(M, ZhengGuan));
                        return pair && f.SC(ShangGuan) == 0;
                    }),
                  R("60", F, [](CF f, RS) {
                      // 七杀 on the month stem and 食神 on the hour stem; order is fixed, so the
                      // reverse does not count.
                      return f.StemIs(M, QiSha) && f.StemIs(H, ShiShen) && f.Grade() > 3 && f.SC(PianYin) == 0;
                  })}});
    // R.
    b.push_back({Pass::Pillars,
                 {R("61", F, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengYin) && f.Has(D, SpiritStar::JinShen); }),
                  R("62", F,
                    [](CF f, RS s) {
                        // Row 61 above tests its star on the day pillar, whatever pillar is
                        // current; row 62 reads the current pillar for both the star and the
                        // branch's favour.
                        return f.StemIs(s.pillar, ZhengYin) && f.Has(s.pillar, SpiritStar::HuaGai) &&
                               f.BranchFavourable(s.pillar);
                    }),
                  R("63", F, [](CF f, RS s) {
                      // Only the 食神 stem and the blade are read on the current pillar; the 正官
                      // branch and its favour are always taken from the day pillar.
                      return f.StemIs(s.pillar, ShiShen) && f.Has(s.pillar, SpiritStar::YangRen) &&
                             f.BranchIs(D, ZhengGuan) && f.BranchFavourable(D) && f.SC(PianYin) == 0;
                  })}});
    b.push_back({Pass::List, {R("64", F, [](CF f, RS) {
                     // GC(GYin) above 2, at least one wealth-group stem, and no 七杀 by TC.
                     return f.GC(GYin) > 2 && StemsOfGroup(f, GCai) > 0 && f.TC(QiSha) == 0;
                 })}});
    // S.
    b.push_back(
        {Pass::Pillars,
         {R("65", F,
            [](CF f, RS s) { return f.Has(s.pillar, SpiritStar::LuShen) && f.Has(s.pillar, SpiritStar::YiMa); }),
          R("66", F, [](CF f, RS s) {
              return f.StemIs(s.pillar, ZhengYin) && f.StemFavourable(s.pillar) && f.Has(s.pillar, SpiritStar::TianYi);
          })}});
    b.push_back({Pass::List,
                 {R("67", F,
                    [](CF f, RS) {
                        // Counts pillars that carry either of the two virtue stars; carrying both
                        // still counts the pillar once.
                        const int de =
                            Count([&](int p) { return f.Has(p, SpiritStar::TianDe) || f.Has(p, SpiritStar::YueDe); });
                        // A wealth stem and no officer-group stem, while TC still finds 正官 hidden
                        // elsewhere.
                        return de > 0 && StemsOfGroup(f, GCai) > 0 && StemsOfGroup(f, GGuan) == 0 &&
                               f.TC(ZhengGuan) > 0;
                    }),
                  R("68", F, [](CF f, RS) { return f.Has(D, SpiritStar::GongLu); })}});
    // T.
    b.push_back({Pass::Pillars, {R("69", F, [](CF f, RS s) {
                     // Both stars are needed on the same pillar, and that branch must be wanted.
                     return f.Has(s.pillar, SpiritStar::WangShen) && f.Has(s.pillar, SpiritStar::JiangXing) &&
                            f.BranchWanted(s.pillar);
                 })}});
    // Row 70 requires both one of the three wonders and a three-harmony frame on some pillar.
    b.push_back({Pass::List,
                 {R("70", F, [](CF f, RS) { return f.Wonders() != ThreeWonders::None && FrameElement(f) >= 0; }),
                  R("71", F, [](CF f, RS) { return StemsAre(f, ShangGuan) > 0 && f.Has(Y, SpiritStar::DeXiu); }),
                  R("72", F, [](CF f, RS) {
                      // Row 72 is row 37 without the favour test on the hour stem, so every chart
                      // meeting row 37 also meets row 72 and receives both sentences.
                      return f.StemIs(M, ShiShen) && f.StemIs(H, ZhengGuan) && !f.StemIs(Y, PianYin);
                  })}});
    // U.
    b.push_back(
        {Pass::StemPairs,
         {R("73", N,
            [](CF f, RS s) { return PairIs(f, s, ZhengGuan, ZhengYin) && WithStar(f, SpiritStar::YangRen) == 0; }),
          R("74", F,
            [](CF f, RS s) { return PairIs(f, s, ShiShen, QiSha) && f.TC(PianYin) == 0 && f.GS(GGuan) >= 90; }),
          R("75", N, [](CF f, RS s) { return PairIs(f, s, ZhengGuan, QiSha) && WithStar(f, SpiritStar::YangRen) > 0; }),
          R("76", U, [](CF f, RS s) {
              // Ordered, but both sides test the same ten god, so the order of first and second
              // makes no difference.
              return f.StemIs(s.first, ZhengGuan) && f.StemIs(s.second, ZhengGuan) && f.GS(GGuan) >= 90;
          })}});
    // Row 77 is FourCardinals alone; row 13 adds a season test on the day stem, so any chart
    // meeting row 13 also meets row 77.
    b.push_back({Pass::List, {R("77", F, [](CF f, RS) { return FourCardinals(f); })}});
    // V.
    b.push_back({Pass::List,
                 {R("78", F,
                    [](CF f, RS) {
                        // Needs the gold star on the day or hour pillar, a blade anywhere,
                        // NElem(0) equal to 0, and element 2 from either a full frame or a half
                        // combination.
                        return (f.Has(D, SpiritStar::JinShen) || f.Has(H, SpiritStar::JinShen)) &&
                               WithStar(f, SpiritStar::YangRen) > 0 && f.NElem(0) == 0 &&
                               (FrameElement(f) == 2 || HalfFrameElement(f) == 2);
                    }),
                  R("79", F, [](CF f, RS) {
                      // One 正官 stem and a single 正官 by TC, with no 七杀, and no 伤官 on the year,
                      // month or hour stem; a 伤官 day stem does not block it.
                      return StemsAre(f, ZhengGuan) == 1 && f.TC(QiSha) == 0 && f.TC(ZhengGuan) == 1 &&
                             !f.StemIs(Y, ShangGuan) && !f.StemIs(M, ShangGuan) && !f.StemIs(H, ShangGuan);
                  })}});
    // W.
    b.push_back({Pass::List,
                 {R("80", N,
                    [](CF f, RS) {
                        // Both the stem and the branch of the hour pillar are tested by group
                        // through Unwanted; either one being unwanted is enough.
                        return f.Has(M, SpiritStar::TianYi) && f.Has(D, SpiritStar::TianYi) &&
                               (f.Unwanted(f.StemGroup(H)) || f.Unwanted(f.BranchGroup(H)));
                    }),
                  R("81", N, [](CF f, RS) { return f.GC(GGuan) == 0 && f.GC(GCai) == 0; })}});
    // X.
    b.push_back({Pass::Pillars,
                 {R("82", U, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengGuan) && f.BranchIs(s.pillar, QiSha); }),
                  R("83", U, [](CF f, RS s) {
                      const int p = s.pillar;
                      // Here the punishment slot must equal 1, whereas other rows accept any
                      // non-negative value.
                      return f.StemIsGroup(p, GGuan) && f.Clash(p) >= 0 && (f.TriPunish(p) >= 0 || f.Punish(p) == 1);
                  })}});
    // Row 84 ties a fixed day-pillar number and a fixed hour stem to any 正官 stem.
    b.push_back(
        {Pass::List,
         {R("84", F, [](CF f, RS) { return StemsAre(f, ZhengGuan) > 0 && Pillar(f, D) == 29 && f.Stem(H) == 9; }),
          R("85", U, [](CF f, RS) { return StemsAre(f, ZhengGuan) > 0 && f.TC(ZhengGuan) > 3; }),
          R("86", N, [](CF f, RS) {
              // GS of the officer group must lie strictly between 0 and 15.
              return StemsAre(f, ShangGuan) > 0 && f.GS(GShiShang) >= 90 && f.GS(GGuan) > 0 && f.GS(GGuan) < 15;
          })}});
    // Y: the windows (Y, M), (M, D), (D, H), named by their first pillar.
    b.push_back({Pass::Windows, {R("87", U, [](CF f, RS s) {
                     // The window's second pillar is the next index, which is why kWindows starts
                     // only at Y, M and D: from D, c reaches H.
                     const int a = s.pillar, c = s.pillar + 1;
                     // Counts 七杀 across the window's two stems and two branches, from 0 to 4.
                     const int n = (f.StemIs(a, QiSha) ? 1 : 0) + (f.StemIs(c, QiSha) ? 1 : 0) +
                                   (f.BranchIs(a, QiSha) ? 1 : 0) + (f.BranchIs(c, QiSha) ? 1 : 0);
                     // Three or four of the four slots must hold 七杀, with the officer group
                     // unwanted. For example, both stems and one branch give n = 3. The FirstMatch
                     // pass stops at the first window that fires.
                     return n > 2 && f.Unwanted(GGuan);
                 })}});
    // Z.
    b.push_back(
        {Pass::List,
         {R("88", F,
            [](CF f, RS) { return Unbroken(f, ZhengGuan) > 0 && Unbroken(f, ZhengYin) > 0 && f.SC(ShangGuan) == 0; }),
          R("89", F, [](CF f, RS) {
              const int t = Count([&](int p) { return f.TriPunish(p) >= 0; });
              // Here the punishment slot must exceed 1, unlike the == 1 tests of rows 83 and 124.
              const int s = Count([&](int p) { return f.Punish(p) > 1; });
              // Also needs the 魁罡 star on the day pillar and a grade below 3.
              return WithStar(f, SpiritStar::YangRen) > 0 && t > 0 && s > 0 && f.Has(D, SpiritStar::KuiGang) &&
                     f.Grade() < 3;
          })}});
    // AA.
    b.push_back({Pass::List,
                 {R("90", F,
                    [](CF f, RS) {
                        const bool horse = f.Has(D, SpiritStar::YiMa) || f.Has(H, SpiritStar::YiMa);
                        const bool salary = f.Has(D, SpiritStar::LuShen) || f.Has(H, SpiritStar::LuShen);
                        // The horse and the salary star may sit on different pillars among day and
                        // hour; the horse on both day and hour also suffices without any salary
                        // star.
                        return (horse && salary) || (f.Has(D, SpiritStar::YiMa) && f.Has(H, SpiritStar::YiMa));
                    }),
                  R("91", F, [](CF f, RS) {
                      // At least one 伤官 by TC, an officer group of 0 by GS, and either wealth or
                      // seal above 0.
                      return f.TC(ShangGuan) > 0 && f.GS(GGuan) == 0 && (f.GS(GCai) > 0 || f.GS(GYin) > 0);
                  })}});
    // AB.
    b.push_back({Pass::Pillars, {R("92", N, [](CF f, RS s) {
                     // An officer-group stem on a void branch that has no clash.
                     return f.StemIsGroup(s.pillar, GGuan) && f.Has(s.pillar, SpiritStar::KongWang) &&
                            f.Clash(s.pillar) < 0;
                 })}});
    b.push_back({Pass::List,
                 {R("93", F,
                    [](CF f, RS) {
                        // Stem values 7 and 8 are the stems NoblemanBranches labels 庚 and 辛.
                        const int g = Count([&](int p) { return f.Stem(p) == 7 || f.Stem(p) == 8; });
                        // Needs at least one such stem and at least one pillar whose Trine slot
                        // holds 4.
                        return g > 0 && Count([&](int p) { return f.Trine(p) == 4; }) > 0;
                    }),
                  R("94", N, [](CF f, RS) { return FrameElement(f) == 0; })}});
    // AC.
    b.push_back(
        {Pass::Pillars,
         {R("95", F, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengGuan) && f.Has(s.pillar, SpiritStar::TaoHua); }),
          R("96", N, [](CF f, RS s) {
              // The current pillar supplies only the 七杀 stem; the 魁罡 star and the clash are both
              // read on the day pillar.
              return f.StemIs(s.pillar, QiSha) && f.Has(D, SpiritStar::KuiGang) && f.Clash(D) >= 0;
          })}});
    b.push_back({Pass::List,
                 {R("97", N,
                    [](CF f, RS) {
                        const int e = Count([&](int p) {
                            // A pillar counts once if it carries any of the three stars.
                            return f.Has(p, SpiritStar::TianYi) || f.Has(p, SpiritStar::TianDe) ||
                                   f.Has(p, SpiritStar::YueDe);
                        });
                        // Row 97 needs both a star pillar and some three-punishment, not
                        // necessarily on the same pillar.
                        return e > 0 && Count([&](int p) { return f.TriPunish(p) >= 0; }) > 0;
                    }),
                  R("98", N, [](CF f, RS) { return f.StemIs(M, ZhengYin) && f.Wanted(GYin); })}});
    // AD.
    b.push_back(
        {Pass::StemPairs,
         {R("99", N, [](CF f, RS s) { return PairIs(f, s, QiSha, ShiShen) && f.TC(PianYin) == 0; }),
          R("100", F, [](CF f, RS s) { return f.StemIsGroup(s.first, GCai) && f.StemIs(s.second, ZhengYin); })}});
    b.push_back({Pass::List, {R("101", F, [](CF f, RS) {
                     // Only the year–month and month–hour stem pairs are tried, order-free.
                     const bool o = PairIs(f, RuleSite{-1, Y, M}, ZhengGuan, ZhengYin) ||
                                    PairIs(f, RuleSite{-1, M, H}, ZhengGuan, ZhengYin);
                     // The blade is counted on the year and month pillars only.
                     const int r = (f.Has(Y, SpiritStar::YangRen) ? 1 : 0) + (f.Has(M, SpiritStar::YangRen) ? 1 : 0);
                     return o && r == 0 && f.TC(QiSha) == 0;
                 })}});
    // AE.
    b.push_back({Pass::Pillars,
                 {R("102", N,
                    [](CF f, RS s) {
                        const int p = s.pillar;
                        // The two gods may be split between stem and branch of one pillar either
                        // way round.
                        return (f.StemIs(p, QiSha) && f.BranchIs(p, ZhengYin)) ||
                               (f.StemIs(p, ZhengYin) && f.BranchIs(p, QiSha));
                    }),
                  R("103", F, [](CF f, RS s) {
                      const int p = s.pillar;
                      // A Season below 2 means 旺 or 相, by the scale StemSeason documents. This row
                      // reads the table with the raw pillar index.
                      return f.StemIs(p, ShiShen) && f.Results().Stems[static_cast<size_t>(p)].Season < 2 &&
                             (f.Has(p, SpiritStar::YiMa) || f.Has(p, SpiritStar::LuShen)) && f.SC(PianYin) == 0;
                  })}});
    b.push_back(
        {Pass::List,
         {R("104", F, [](CF f, RS) { return Count([&](int p) { return IsKuiGangPillar(Pillar(f, p)); }) == 4; }),
          R("105", F, [](CF f, RS) { return Count([&](int p) { return IsKuiGangPillar(Pillar(f, p)); }) > 1; }),
          R("106", F, [](CF f, RS) {
              // Row 104 needs all four pillar numbers in the set and row 105 needs more than one,
              // so a chart meeting row 104 also meets row 105. Row 106 counts 华盖 pillars whose
              // branch season is below 2.
              return Count([&](int p) { return f.Has(p, SpiritStar::HuaGai) && f.BranchSeason(p) < 2; }) > 1;
          })}});
    // AF.
    b.push_back({Pass::List,
                 {R("107", F,
                    [](CF f, RS) {
                        // Every pillar number must be odd.
                        const bool allYang = Count([&](int p) { return Pillar(f, p) % 2 != 0; }) == 4;
                        // 食神 must reach 90 or more by TS while TC reports none.
                        return allYang && f.TS(ShiShen) >= 90 && f.TC(ShiShen) == 0;
                    }),
                  R("108", N, [](CF f, RS) { return f.StemIs(Y, ZhengYin) && f.StemIs(M, ZhengGuan); })}});
    // AG.
    b.push_back({Pass::Pillars, {R("109", F, [](CF f, RS s) {
                     return f.StemIs(s.pillar, QiSha) && f.Has(s.pillar, SpiritStar::JinShen);
                 })}});
    b.push_back({Pass::List, {R("110", F, [](CF f, RS) { return f.BranchesProductSum(1944, 30); })}});
    // AH.
    b.push_back({Pass::StemPairs,
                 {R("111", F, [](CF f, RS s) { return PairWithGroup(f, s, ShangGuan, GCai) && f.Wanted(GCai); }),
                  R("112", F,
                    [](CF f, RS s) {
                        // The seal–wealth pair counts only with one of two fixed day pillars, each
                        // tied to one month branch.
                        return PairWithGroup(f, s, ZhengYin, GCai) &&
                               ((Pillar(f, D) == 30 && f.Branch(M) == 6) || (Pillar(f, D) == 19 && f.Branch(M) == 7));
                    }),
                  R("113", N, [](CF f, RS s) { return PairIs(f, s, ZhengYin, ShangGuan); })}});
    // AI.
    b.push_back({Pass::Pillars, {R("114", F, [](CF f, RS s) {
                     const int p = s.pillar;
                     // 食神 over a 正印 branch, with no 偏印 stem; the branch must take part in a
                     // six-combination, a trine or a half combination.
                     return f.StemIs(p, ShiShen) && f.BranchIs(p, ZhengYin) && f.SC(PianYin) == 0 &&
                            (f.Six(p) >= 0 || f.Trine(p) >= 0 || f.Half(p) >= 0);
                 })}});
    b.push_back({Pass::List, {R("115", F, [](CF f, RS) {
                     // Exactly one 正印 stem and the blade on two or more pillars.
                     return StemsAre(f, ZhengYin) == 1 && WithStar(f, SpiritStar::YangRen) > 1;
                 })}});
    // AJ.
    b.push_back(
        {Pass::List,
         {R("116", F,
            [](CF f, RS) {
                // The month and the hour pillars both need 正官 on the stem and a blade.
                return f.StemIs(M, ZhengGuan) && f.StemIs(H, ZhengGuan) && f.Has(M, SpiritStar::YangRen) &&
                       f.Has(H, SpiritStar::YangRen);
            }),
          R("117", F,
            [](CF f, RS) { return f.StemIs(M, ZhengGuan) && f.Has(M, SpiritStar::TianYi) && f.SC(ShangGuan) == 0; }),
          R("118", F, [](CF f, RS) { return f.StemIs(M, QiSha) && f.BranchIs(M, ZhengYin) && f.StemIs(H, ShangGuan); }),
          R("119", U, [](CF f, RS) { return f.GC(GCai) == 0 && f.GC(GGuan) == 0; })}});
    // AK.
    b.push_back({Pass::StemPairs,
                 {R("120", N,
                    [](CF f, RS s) {
                        // Row 122 tests the same pair without the wealth condition, so any pair
                        // meeting row 120 also meets row 122.
                        return PairIs(f, s, ShangGuan, ZhengGuan) && !f.StemIsGroup(Y, GCai) &&
                               !f.StemIsGroup(M, GCai) && !f.StemIsGroup(H, GCai);
                    }),
                  R("121", U, [](CF f, RS s) { return f.StemIs(s.first, ZhengGuan) && f.StemIs(s.second, ZhengGuan); }),
                  R("122", U, [](CF f, RS s) { return PairIs(f, s, ShangGuan, ZhengGuan); })}});
    // AL: one of three sentences, the first neutral, the others unfavourable.
    b.push_back(
        {Pass::List,
         {Choice("123", N, 3, [](CF f, RS) { return MixedChoice(f) == 1 ? 1 : 0; }), Choice("123", U, 3, [](CF f, RS) {
              // The first row of 123 fires only for choice 1 and the second only for choices 2 or
              // 3, so at most one of the two adds a sentence, picked from [123.1]–[123.3].
              const int k = MixedChoice(f);
              return k >= 2 ? k : 0;
          })}});
    // AM.
    b.push_back({Pass::Pillars,
                 {R("124", U,
                    [](CF f, RS s) {
                        const int p = s.pillar;
                        // Any clash, harm or three-punishment on the current pillar, or a
                        // punishment slot equal to exactly 1.
                        return f.StemIs(p, ZhengGuan) &&
                               (f.Clash(p) >= 0 || f.Harm(p) >= 0 || f.TriPunish(p) >= 0 || f.Punish(p) == 1);
                    }),
                  R("125", U, [](CF f, RS s) {
                      // 正官 stem and blade on the same pillar.
                      return f.StemIs(s.pillar, ZhengGuan) && f.Has(s.pillar, SpiritStar::YangRen);
                  })}});
    b.push_back({Pass::List,
                 {R("126", U, [](CF f, RS) { return StemsAre(f, ZhengGuan) == 1 && f.TC(ZhengYin) == 0; }),
                  R("127", U, [](CF f, RS) {
                      // Two of the day-pillar numbers IsKuiGangPillar also accepts.
                      return StemsAre(f, ZhengGuan) > 0 && (Pillar(f, D) == 47 || Pillar(f, D) == 17);
                  })}});
    // AN.
    b.push_back({Pass::List,
                 {R("128", U, [](CF f, RS) { return f.TC(ZhengGuan) > 2 && f.Grade() < 2; }),
                  R("129", U, [](CF f, RS) { return f.GS(GCai) < 40; }),
                  R("130", U, [](CF f, RS) { return f.StemIs(Y, QiSha) && f.StemUnfavourable(Y); }),
                  R("131", U, [](CF f, RS) { return f.GS(GCai) < 40 && f.GS(GGuan) < 40; }), R("132", F, [](CF f, RS) {
                      // A local helper over the year, month and hour stems, with the same reach as
                      // AmongStems.
                      const auto any = [&](auto test) { return test(Y) || test(M) || test(H); };
                      // The three conditions may be met on different stems or on the same one.
                      return any([&](int p) { return f.StemIsGroup(p, GCai); }) &&
                             any([&](int p) { return f.StemIs(p, ZhengGuan); }) &&
                             any([&](int p) { return f.StemIs(p, ZhengYin); });
                  })}});
    // AO.
    b.push_back(
        {Pass::StemPairs,
         {R("133", F,
            [](CF f, RS s) { return PairWithGroup(f, s, ZhengGuan, GCai) && f.Grade() > 3 && f.GS(GCai) >= 40; }),
          R("134", F, [](CF f, RS s) { return PairIs(f, s, ShangGuan, QiSha) && SameCombination(f, s); }),
          R("135", F, [](CF f, RS s) { return PairIs(f, s, ZhengYin, QiSha); }),
          R("136", F, [](CF f, RS s) { return PairIs(f, s, ZhengYin, ShangGuan) && f.Wanted(GCai); })}});
    // AP.
    b.push_back({Pass::Pillars,
                 {R("137", F,
                    [](CF f, RS s) {
                        // A favourable 正官 stem, grade above 3, and no 伤官 stem anywhere.
                        return f.StemIs(s.pillar, ZhengGuan) && f.StemFavourable(s.pillar) && f.Grade() > 3 &&
                               f.SC(ShangGuan) == 0;
                    }),
                  R("138", F,
                    [](CF f, RS s) { return f.Has(s.pillar, SpiritStar::HuaGai) && f.BranchFavourable(s.pillar); })}});
    // Row 139 ties a day stem and an hour branch to some branch equal to 6 anywhere.
    b.push_back({Pass::List,
                 {R("139", F, [](CF f, RS) { return f.DayStem() == 0 && f.Branch(H) == 3 && f.NBranch(6) > 0; }),
                  R("140", F, [](CF f, RS) {
                      // 七杀 on the year stem with a wealth stem, and no officer-group stem on the
                      // month or hour pillar.
                      return f.StemIs(Y, QiSha) && StemsOfGroup(f, GCai) > 0 && !f.StemIsGroup(M, GGuan) &&
                             !f.StemIsGroup(H, GGuan);
                  })}});
    // AQ.
    b.push_back(
        {Pass::List,
         {R("141", F, [](CF f, RS) { return f.GS(GCai) < 40 && f.StemIs(M, ZhengYin); }),
          R("142", F, [](CF f, RS) { return f.StemPhase(M) == 1 && f.BranchFavourable(D); }), R("143", F, [](CF f, RS) {
              // RoleElements is indexed by role position; element 2 must be either the useful or
              // the favourable element.
              const auto& roles = f.Results().RoleElements;
              // ES(2) must reach at least 150.
              return f.ES(2) >= 150 && (roles[RolePos::Useful] == 2 || roles[RolePos::Favourable] == 2);
          })}});
    // AR.
    b.push_back({Pass::Pillars,
                 {R("144", F,
                    [](CF f, RS s) {
                        const int p = s.pillar;
                        // The general star needs either virtue star on the same pillar and a
                        // favourable branch.
                        return f.Has(p, SpiritStar::JiangXing) &&
                               (f.Has(p, SpiritStar::TianDe) || f.Has(p, SpiritStar::YueDe)) && f.BranchFavourable(p);
                    }),
                  R("145", F,
                    [](CF f, RS s) { return f.StemIs(s.pillar, ZhengYin) && (f.DayStem() == 9 || f.DayStem() == 0); }),
                  R("146", F,
                    [](CF f, RS s) {
                        const int p = s.pillar;
                        // The horse and the study-hall star on one pillar with a favourable
                        // branch.
                        return f.Has(p, SpiritStar::YiMa) && f.Has(p, SpiritStar::XueTang) && f.BranchFavourable(p);
                    }),
                  R("147", F, [](CF f, RS s) { return f.Has(s.pillar, SpiritStar::CiGuan); })}});
    // AS.
    b.push_back({Pass::List,
                 {R("148", F,
                    [](CF f, RS) {
                        // 食神 on the hour stem with the horse or the salary star there, and no 偏印
                        // stem.
                        return f.StemIs(H, ShiShen) && (f.Has(H, SpiritStar::YiMa) || f.Has(H, SpiritStar::LuShen)) &&
                               f.SC(PianYin) == 0;
                    }),
                  R("149", F, [](CF f, RS) {
                      // Has the same shape as row 132, with 食神 in place of 正印; the three gods may
                      // sit on any of the year, month and hour stems.
                      return AmongStems(f, [&](int p) { return f.StemIsGroup(p, GCai); }) &&
                             AmongStems(f, [&](int p) { return f.StemIs(p, ZhengGuan); }) &&
                             AmongStems(f, [&](int p) { return f.StemIs(p, ShiShen); });
                  })}});
    // AT.
    b.push_back(
        {Pass::Pillars,
         {R("150", F,
            [](CF f, RS s) {
                // A Season of 0 is 旺 on StemSeason's scale; the day element must equal 4.
                return f.StemIs(s.pillar, ShangGuan) && StemSeason(f, s.pillar) == 0 && f.DayElement() == 4;
            }),
          R("151", F, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengYin) && f.Has(s.pillar, SpiritStar::LuShen); }),
          R("152", F, [](CF f, RS s) { return f.StemIs(s.pillar, BiJian) && f.Has(s.pillar, SpiritStar::LuShen); })}});
    b.push_back({Pass::List, {R("153", F, [](CF f, RS) {
                     // All four pillars must share the year pillar's decade. Decade counts pillar
                     // 0 as 60, so Decade(59) and Decade(0) are both 5, while Decade(1) and
                     // Decade(10) are both 0.
                     const int decade = Decade(Pillar(f, Y));
                     return Count([&](int p) { return Decade(Pillar(f, p)) == decade; }) == 4;
                 })}});
    // AU.
    b.push_back(
        {Pass::StemPairs,
         {R("154", F,
            [](CF f, RS s) {
                // Some branch anywhere must also be 正印, not only the one under the pair.
                return PairWithGroup(f, s, ZhengYin, GCai) && Count([&](int p) { return f.BranchIs(p, ZhengYin); }) > 0;
            }),
          R("155", F,
            [](CF f, RS s) { return PairIs(f, s, ZhengGuan, ZhengYin) && f.Grade() > 3 && f.GS(GYin) >= 90; }),
          R("156", F, [](CF f, RS s) { return PairIs(f, s, ShangGuan, ZhengYin); }), R("157", F, [](CF f, RS s) {
              // Ordered: the first stem must be 食神 and the second 七杀. Row 99 accepts either order.
              return f.StemIs(s.first, ShiShen) && f.StemIs(s.second, QiSha) && f.SC(PianYin) == 0;
          })}});
    // AV.
    b.push_back(
        {Pass::List,
         {R("158", F, [](CF f, RS) { return f.StemIs(Y, ZhengYin); }),
          R("159", F, [](CF f, RS) { return f.DayStem() == 4 && Pillar(f, H) == 39; }),
          R("160", F,
            [](CF f, RS) { return f.TC(ShangGuan) > 0 && f.GS(GGuan) == 0 && f.GS(GCai) >= 90 && f.Grade() > 3; }),
          R("161", F,
            [](CF f, RS) { return f.StemIs(M, QiSha) && f.Has(M, SpiritStar::YangRen) && f.BranchFavourable(M); })}});
    // AW.
    b.push_back({Pass::Pillars, {R("162", F, [](CF f, RS s) {
                     // The 伤官 stem and blade share a pillar; the 七杀 may stand on the year, month
                     // or hour stem, including that same pillar.
                     return f.StemIs(s.pillar, ShangGuan) && f.Has(s.pillar, SpiritStar::YangRen) &&
                            (f.StemIs(Y, QiSha) || f.StemIs(M, QiSha) || f.StemIs(H, QiSha));
                 })}});
    b.push_back({Pass::List,
                 {R("163", F,
                    [](CF f, RS) {
                        // No pillar may have a clash, a three-punishment or a punishment, and the
                        // day stem and hour pillar are fixed.
                        return Count([&](int p) { return Troubled(f, p); }) == 0 && f.DayStem() == 2 &&
                               Pillar(f, H) == 13;
                    }),
                  R("164", F, [](CF f, RS) {
                      const int j = Count([&](int p) { return f.StemIs(p, ShangGuan) && f.Stem(p) == 1; });
                      // Needs a 伤官 stem whose stem value is 1, and some pillar whose Trine slot
                      // holds 2.
                      return j > 0 && Count([&](int p) { return f.Trine(p) == 2; }) > 0;
                  })}});
    // AX.
    b.push_back({Pass::List,
                 {R("165", F, [](CF f, RS) { return f.BranchIs(D, ZhengGuan); }),
                  R("166", F, [](CF f, RS) { return f.BranchIs(H, ZhengGuan); }),
                  R("167", F, [](CF f, RS) { return f.StemIs(H, QiSha) && f.TC(QiSha) == 1; })}});
    // AY.
    b.push_back({Pass::List,
                 {R("168", F,
                    [](CF f, RS) { return StemsAre(f, ZhengGuan) == 1 && StemsAre(f, QiSha) == 0 && f.TC(QiSha) > 0; }),
                  R("169", F, [](CF f, RS) {
                      // No 正印 stem but a wealth stem, TC still finding 正印, and grade above 3.
                      return StemsAre(f, ZhengYin) == 0 && StemsOfGroup(f, GCai) > 0 && f.TC(ZhengYin) > 0 &&
                             f.Grade() > 3;
                  })}});
    // AZ.
    b.push_back(
        {Pass::Pillars,
         {R("170", F, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengYin) && f.Has(s.pillar, SpiritStar::LuShen); }),
          R("171", F, [](CF f, RS s) {
              const int p = s.pillar;
              // The study-hall star with a trine or half combination on the same branch.
              return f.Has(p, SpiritStar::XueTang) && (f.Trine(p) >= 0 || f.Half(p) >= 0);
          })}});
    b.push_back({Pass::List,
                 {R("172", F,
                    [](CF f, RS) {
                        // Horse and salary may be on any pillars; 天乙 must be on the day pillar.
                        return WithStar(f, SpiritStar::YiMa) > 0 && WithStar(f, SpiritStar::LuShen) > 0 &&
                               f.Has(D, SpiritStar::TianYi);
                    }),
                  R("173", F,
                    [](CF f, RS) { return f.Grade() > 4 && StemsOfGroup(f, GShiShang) > 0 && f.SC(PianYin) == 0; })}});
    // BA.
    b.push_back({Pass::List,
                 {R("174", F, [](CF f, RS) { return Pillar(f, D) == 0 && Pillar(f, H) == 50; }),
                  R("175", U,
                    [](CF f, RS) {
                        // The hour stem's phase is taken once and compared against the three
                        // values 7, 8 and 9.
                        const int h = f.StemPhase(H);
                        // The month phase must be below 5 while the hour phase falls in 7–9.
                        return f.StemPhase(M) < 5 && (h == 7 || h == 8 || h == 9);
                    }),
                  R("176", U, [](CF f, RS) { return f.GS(GCai) >= 90 && f.GC(GCai) > 2 && f.GC(GBiJie) == 0; })}});
    // BB.
    b.push_back({Pass::StemPairs,
                 {R("177", F, [](CF f, RS s) { return PairIs(f, s, QiSha, ZhengYin); }), R("178", F, [](CF f, RS s) {
                      // Ordered: 正印 must be the pair's first stem and the wealth stem its second.
                      return f.StemIs(s.first, ZhengYin) && f.StemIsGroup(s.second, GCai) && f.GS(GYin) >= 90 &&
                             f.Wanted(GCai);
                  })}});
    // BC.
    b.push_back({Pass::StemPairs,
                 {R("179", F,
                    [](CF f, RS s) {
                        // The same pair as row 134, plus differing stem values for the two stems.
                        return PairIs(f, s, ShangGuan, QiSha) && SameCombination(f, s) &&
                               f.Stem(s.first) != f.Stem(s.second);
                    }),
                  R("180", F, [](CF f, RS s) { return PairIs(f, s, QiSha, ZhengYin); })}});
    // BD.
    b.push_back({Pass::Pillars, {R("181", F, [](CF f, RS s) {
                     // 七杀 stem with the salary star on the same pillar.
                     return f.StemIs(s.pillar, QiSha) && f.Has(s.pillar, SpiritStar::LuShen);
                 })}});
    b.push_back({Pass::List,
                 {R("182", F,
                    [](CF f, RS) {
                        // A 伤官 stem and grade above 3, with wealth or seal at 90 or more by GS.
                        return StemsAre(f, ShangGuan) > 0 && f.Grade() > 3 && (f.GS(GCai) >= 90 || f.GS(GYin) >= 90);
                    }),
                  R("183", F,
                    [](CF f, RS) {
                        // Two or more void pillars whose branch season is below 2.
                        return Count([&](int p) { return f.Has(p, SpiritStar::KongWang) && f.BranchSeason(p) < 2; }) >
                               1;
                    }),
                  R("184", F, [](CF f, RS) { return f.StemIs(Y, ZhengGuan) && StemsAre(f, ShangGuan) == 0; }),
                  R("185", F, [](CF f, RS) {
                      // The blade on the month, day and hour pillars, plus an officer-group stem.
                      return f.Has(M, SpiritStar::YangRen) && f.Has(D, SpiritStar::YangRen) &&
                             f.Has(H, SpiritStar::YangRen) && StemsOfGroup(f, GGuan) > 0;
                  })}});
    // BE: rule 188 is tested only when rule 187 holds.
    b.push_back({Pass::List,
                 {R("186", F, [](CF f, RS) { return f.Has(M, SpiritStar::LuShen) && f.BranchFavourable(M); }),
                  R("187", F, [](CF f, RS) { return EarlyFameOfficer(f); }),
                  R("188", F, [](CF f, RS) { return EarlyFameOfficer(f) && f.BranchIs(H, ShiShen); }),
                  R("189", F, [](CF f, RS) {
                      // The blade and either virtue star, all on the year pillar.
                      return f.Has(Y, SpiritStar::YangRen) &&
                             (f.Has(Y, SpiritStar::TianDe) || f.Has(Y, SpiritStar::YueDe));
                  })}});
    // BF.
    b.push_back({Pass::List,
                 {R("190", F,
                    [](CF f, RS) {
                        // The salary star and the horse anywhere, no 偏印 stem, and 食神 on a stem
                        // other than the day stem.
                        return WithStar(f, SpiritStar::LuShen) > 0 && WithStar(f, SpiritStar::YiMa) > 0 &&
                               StemsAre(f, PianYin) == 0 &&
                               (f.StemIs(Y, ShiShen) || f.StemIs(M, ShiShen) || f.StemIs(H, ShiShen));
                    }),
                  R("191", F, [](CF f, RS) {
                      // The salary star on the hour pillar, a wealth stem, and the literary star
                      // on any pillar.
                      return f.Has(H, SpiritStar::LuShen) && StemsOfGroup(f, GCai) > 0 &&
                             WithStar(f, SpiritStar::WenChang) > 0;
                  })}});
    // BG.
    b.push_back({Pass::List, {R("192", U, [](CF f, RS) {
                     const int xs =
                         Count([&](int p) { return f.Has(p, SpiritStar::XueTang) || f.Has(p, SpiritStar::CiGuan); });
                     // Either study star anywhere while no officer-group stem stands, which makes
                     // this row unfavourable.
                     return xs > 0 && StemsOfGroup(f, GGuan) == 0;
                 })}});
    // BH.
    b.push_back({Pass::List,
                 {R("193", U, [](CF f, RS) { return f.GC(GBiJie) > 2; }),
                  R("194", U, [](CF f, RS) { return f.GS(GYin) < 40 && f.Grade() < 2 && f.Wanted(GYin); }),
                  R("195", U, [](CF f, RS) { return f.Has(D, SpiritStar::KuiGang) && Troubled(f, D); }),
                  R("196", U, [](CF f, RS) { return f.Grade() < 3 && f.GC(GCai) > 2 && f.GS(GYin) < 40; })}});
    // BI.
    b.push_back(
        {Pass::Pillars,
         {R("197", U, [](CF f, RS s) { return f.StemIs(s.pillar, QiSha) && f.GS(GShiShang) - f.GS(GGuan) > 100; }),
          R("198", U,
            [](CF f, RS s) {
                // Earth wonders together with a void branch of season below 2 on the current
                // pillar.
                return f.Wonders() == ThreeWonders::Earth && f.Has(s.pillar, SpiritStar::KongWang) &&
                       f.BranchSeason(s.pillar) < 2;
            }),
          R("199", U, [](CF f, RS s) { return f.Has(D, SpiritStar::YangRen) && Troubled(f, s.pillar); })}});
    // Rows 200 and 201 exclude each other; a chart with both 七杀 and 正印 stems, or with neither,
    // gets no sentence from them.
    b.push_back({Pass::List,
                 {R("200", N, [](CF f, RS) { return StemsAre(f, QiSha) > 0 && StemsAre(f, ZhengYin) == 0; }),
                  R("201", N, [](CF f, RS) { return StemsAre(f, QiSha) == 0 && StemsAre(f, ZhengYin) > 0; })}});
    // BJ.
    b.push_back({Pass::Pillars,
                 {R("202", U, [](CF f, RS s) { return f.StemIs(s.pillar, PianYin) && StemSeason(f, s.pillar) < 2; }),
                  R("203", U,
                    [](CF f, RS s) {
                        // Stem and branch of one pillar are both output-group, with GC above 2 and
                        // grade below 3.
                        return f.StemIsGroup(s.pillar, GShiShang) && f.BranchIsGroup(s.pillar, GShiShang) &&
                               f.GC(GShiShang) > 2 && f.Grade() < 3;
                    }),
                  R("204", U,
                    [](CF f, RS s) { return f.StemIsGroup(s.pillar, GCai) && f.GC(GCai) > 2 && f.GS(GCai) >= 90; })}});
    b.push_back({Pass::List,
                 {R("205", U,
                    [](CF f, RS) {
                        const int c38 = Count([&](int p) { return f.StemIs(p, ShangGuan) || f.StemIs(p, PianYin); });
                        // The same-kind count by GC plus the TC of 伤官 and 偏印 must exceed 4,
                        // besides at least one stem of each kind.
                        return StemsOfGroup(f, GBiJie) > 0 && c38 > 0 &&
                               f.GC(GBiJie) + f.TC(ShangGuan) + f.TC(PianYin) > 4;
                    }),
                  R("206", U, [](CF f, RS) { return StemsAre(f, ShangGuan) > 0 && f.GC(GCai) == 0; })}});
    // BK.
    b.push_back(
        {Pass::List,
         {R("207", F,
            [](CF f, RS) {
                const auto heavenRiver = [&](int p) { return Pillar(f, p) == 43 || Pillar(f, p) == 44; };
                // The day stem must be one of the two values NoblemanBranches sends to its default
                // case; the fixed pillar numbers are looked for on the month, day or hour pillar,
                // not on the year.
                return (f.DayStem() == 9 || f.DayStem() == 0) && (heavenRiver(M) || heavenRiver(D) || heavenRiver(H));
            }),
          R("208", N,
            [](CF f, RS) { return (f.StemIs(M, ZhengGuan) || f.BranchIs(M, ZhengGuan)) && StemSeason(f, D) == 4; }),
          R("209", U, [](CF f, RS) { return f.Grade() > 3 && f.GC(GYin) > 2 && f.GC(GShiShang) == 0; })}});
    // BL.
    b.push_back({Pass::List,
                 {R("210", U,
                    [](CF f, RS) {
                        // Low grade and output at 150 or more, with both a wealth stem and a 七杀
                        // stem.
                        return f.Grade() < 3 && f.GS(GShiShang) >= 150 && StemsOfGroup(f, GCai) > 0 &&
                               StemsAre(f, QiSha) > 0;
                    }),
                  R("211", U, [](CF f, RS) { return f.GS(GShiShang) >= 150 && f.GS(GCai) == 0; }),
                  R("212", U, [](CF f, RS) { return f.GS(GYin) - f.GS(GShiShang) >= 150 && f.GS(GShiShang) > 0; })}});
    // BM: only when the month, day and hour stems share the year stem's element.
    b.push_back({Pass::List,
                 {R("213", F, [](CF f, RS) { return OneElement(f) == 1 && f.NBranch(9) > 0 && f.NBranch(0) > 0; }),
                  R("214", F,
                    [](CF f, RS) {
                        // True when the day or the hour branch equals b.
                        const auto dayOrHour = [&](int b) { return f.Branch(D) == b || f.Branch(H) == b; };
                        // Both branch values must appear, each on day or hour; one pillar cannot
                        // supply both.
                        return OneElement(f) == 2 && dayOrHour(2) && dayOrHour(3);
                    }),
                  R("215", F,
                    [](CF f, RS) {
                        // Each NBranch counts repeats, so a branch occurring twice alone gives 2
                        // and meets the "> 1" test.
                        const int tombs = f.NBranch(2) + f.NBranch(5) + f.NBranch(8) + f.NBranch(11);
                        // Only for charts whose four stems all have element 3.
                        return OneElement(f) == 3 && tombs > 1;
                    }),
                  R("216", F, [](CF f, RS) { return OneElement(f) == 4 && f.NBranch(5) > 0 && f.NBranch(11) > 0; }),
                  R("217", F, [](CF f, RS) {
                      const int m = f.Branch(M);
                      // The month-branch range wraps round 0: values 9, 10, 11, 0, 1 and 2 pass,
                      // six branches in all.
                      return OneElement(f) == 0 && (m >= 9 || m <= 2);
                  })}});
    // BN.
    b.push_back({Pass::List, {R("218", U, [](CF f, RS) { return f.NTGAll(ZhengGuan) > 3; })}});
    // BO.
    b.push_back({Pass::List, {R("219", F, [](CF f, RS) {
                     // Pillars showing 食神 on stem or branch; a pillar showing it on both still
                     // counts once.
                     const int fs = Count([&](int p) { return f.StemIs(p, ShiShen) || f.BranchIs(p, ShiShen); });
                     const int ks = Count([&](int p) { return f.StemIs(p, QiSha) || f.BranchIs(p, QiSha); });
                     // Needs a blade, a 食神 pillar and a 七杀 pillar, which may be different pillars.
                     return WithStar(f, SpiritStar::YangRen) > 0 && fs > 0 && ks > 0;
                 })}});
    // BP.
    b.push_back(
        {Pass::List,
         {R("220", U, [](CF f, RS) { return f.NBranch(5) > 1; }),
          R("221", U, [](CF f, RS) { return Count([&](int p) { return f.TriPunish(p) == 3; }) > 2; }),
          R("222", U, [](CF f, RS) { return Pillar(f, Y) == 51 && (Pillar(f, D) == 38 || Pillar(f, H) == 38); }),
          R("223", U, [](CF f, RS) { return f.Grade() > 3 && f.TS(ShangGuan) == 0 && f.GS(GCai) < 30; }),
          R("224", F,
            [](CF f, RS) {
                // The life palace is reduced with FloorMod to 0–11 before it is compared with
                // branch indexes.
                const int palace = FloorMod(f.Results().LifePalace, 12);
                const auto nobles = NoblemanBranches(f.DayStem());
                // The palace must be one of the two nobleman branches of the day stem. For
                // example, a day stem of 1 gives 2 or 8.
                return palace == nobles[0] || palace == nobles[1];
            }),
          R("225", F, [](CF f, RS) { return BranchClash(f.Branch(D), FloorMod(f.Results().LifePalace, 12)) != -1; }),
          R("226", F, [](CF f, RS) {
              // Counts stems that reach growth phase 0 on at least one of the four branches; all
              // four stems must do so.
              return Count([&](int p) {
                         return Count([&](int q) { return GrowthPhaseOf(f.Stem(p), f.Branch(q)) == 0; }) > 0;
                     }) == 4;
          })}});
    // BQ: the first pillar that fires.
    b.push_back({Pass::FirstMatch, {R("227", U, [](CF f, RS s) {
                     // FirstMatch: only the first pillar that meets this row adds its sentence.
                     const int p = s.pillar;
                     // 劫财 and 伤官 may each show on the stem or among the hidden stems of the blade
                     // pillar.
                     return f.Has(p, SpiritStar::YangRen) && StemOrHiddenIs(f, p, JieCai) &&
                            StemOrHiddenIs(f, p, ShangGuan);
                 })}});
    // BR.
    b.push_back(
        {Pass::List,
         {R("228", F, [](CF f, RS) { return f.StemIs(M, ZhengYin) && f.StemFavourable(M); }),
          R("229", F, [](CF f, RS) { return f.StemIs(H, ZhengYin) && f.StemFavourable(H); }), R("230", U, [](CF f, RS) {
              // 偏印 and 食神 split between the month and hour stems, either way round.
              const bool stems =
                  (f.StemIs(M, PianYin) && f.StemIs(H, ShiShen)) || (f.StemIs(M, ShiShen) && f.StemIs(H, PianYin));
              // The same split tested on the month and hour branches.
              const bool branches = (f.BranchIs(M, PianYin) && f.BranchIs(H, ShiShen)) ||
                                    (f.BranchIs(M, ShiShen) && f.BranchIs(H, PianYin));
              // Either the stems or the branches suffice; the two are not required together.
              return stems || branches;
          })}});
    return b;
}

// Built on the first call and reused by every later run; the language guarantees this
// initialisation happens only once, even if the first calls are concurrent.
const std::vector<Block>& Blocks() {
    static const std::vector<Block> blocks = MakeBlocks();
    return blocks;
}

// Flattens the blocks' rows in run order. The Presence block contributes no rows, and the rows are
// copied out of the blocks.
const std::vector<Rule>& AllRules() {
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> all;
        for (const Block& block : Blocks()) all.insert(all.end(), block.rules.begin(), block.rules.end());
        return all;
    }();
    return rules;
}

// Sixty-six row numbers in ascending order, returned unchanged by OfficeFameOwnSentences.
constexpr std::array<int, 66> kOwnSentences{
    6,   20,  21,  25,  29,  33,  34,  35,  37,  39,  41,  42,  45,  51,  59,  60,  66,  70,  71,  72,  74,  75,
    77,  85,  86,  91,  96,  105, 106, 108, 113, 115, 118, 121, 122, 125, 126, 129, 130, 131, 135, 136, 138, 146,
    147, 149, 151, 152, 155, 156, 160, 161, 167, 169, 171, 172, 173, 176, 180, 182, 194, 195, 196, 203, 204, 206};

// Start pillars of the two-pillar windows; H is left out because row 87 reads the pillar after the
// start.
constexpr std::array<int, 3> kWindows{Y, M, D};

}  // namespace

// The rows of every block, in the order RunOfficeFameRules runs them.
std::span<const Rule> OfficeFameRules() { return AllRules(); }

std::span<const int> OfficeFameOwnSentences() { return kOwnSentences; }

// Adds the section's sentences to explain without clearing it. The bank index is built once, while
// the facts are built fresh for each chart. The RuleRun ties facts, explain and bank together for
// the whole walk, so sentences and trace accumulate across blocks.
void RunOfficeFameRules(const ChartContext& chart, MExplainFilter& explain, std::vector<std::string>* trace) {
    static const judgement::BankIndex bank(TextResource::Named(kBank));
    OfficeFacts facts(chart);
    judgement::RuleRun run(facts, explain, bank);
    for (const Block& block : Blocks()) {
        switch (block.pass) {
            case Pass::List: run.RunList(block.rules); break;
            case Pass::Pillars: run.RunPillarPass(block.rules); break;
            case Pass::StemPairs: run.RunStemPairPass(block.rules); break;
            // Only the first row of a FirstMatch or Windows block is run, so each such block holds
            // a single row.
            case Pass::FirstMatch: run.RunFirstMatch(block.rules.front()); break;
            case Pass::Windows: run.RunFirstMatch(block.rules.front(), kWindows); break;
            case Pass::Presence:
                // Fills the two presence records on this run's facts. The following block reads
                // them through Of, which relies on the facts being this OfficeFacts.
                judgement::GetTenGodPresence(facts.Results(), QiSha, facts.kill);
                judgement::GetTenGodPresence(facts.Results(), ZhengGuan, facts.officer);
                break;
        }
    }
    // The trace is copied out once, after every block has run; a null trace skips it.
    if (trace != nullptr) *trace = run.Trace();
}

// Clears the explain output before the run, since RunOfficeFameRules only appends. The heading,
// with the section position formatted into it, goes to the pane in green, ahead of any sentence.
void WriteOfficeFameSection(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace) {
    out.Explain.Clear();
    judgement::WriteHeading(
        out.Pane, judgement::FormatHeading("%s：(测官运、学业、名气、一生事业成就等)", SectionPos::OfficeFame),
        clGreen);
    RunOfficeFameRules(chart, out.Explain, trace);
}

}  // namespace qorvel::topics
