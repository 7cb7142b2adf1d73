#include "topics/office_fame_section.h"

#include <array>

#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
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

constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass F = RuleClass::Good;
constexpr RuleClass U = RuleClass::Bad;

constexpr const char* kBank = "GONGMING";

// Ten gods and groups by their numbers.
enum : int { BiJian = 0, JieCai = 1, ShiShen = 2, ShangGuan = 3, PianCai = 4, ZhengCai = 5 };
enum : int { QiSha = 6, ZhengGuan = 7, PianYin = 8, ZhengYin = 9 };
enum : int { GBiJie = 0, GShiShang = 1, GCai = 2, GGuan = 3, GYin = 4 };

std::vector<std::string> BankSectionKeys() {
    std::vector<std::string> keys{"[1.1]", "[1.2]", "[1.3]", "[1.4]", "[8.1]", "[8.2]", "[8.3]"};
    for (int n = 2; n <= 132; ++n)
        if (n != 4 && n != 8 && n != 123) keys.push_back("[" + std::to_string(n) + "]");
    for (const char* k : {"[123.1]", "[123.2]", "[123.3]"}) keys.emplace_back(k);
    return keys;
}

QORVEL_TEXT_USES(kOfficeFameTexts, ResourceSections(kBank, BankSectionKeys()));

// The facts of one run with the two presence records of the section.
struct OfficeFacts : ChartFacts {
    using ChartFacts::ChartFacts;
    TShenStruct kill;     // 七杀
    TShenStruct officer;  // 正官
};
const OfficeFacts& Of(const ChartFacts& f) { return static_cast<const OfficeFacts&>(f); }

using CF = const ChartFacts&;
using RS = const RuleSite&;
using Test = bool (*)(CF, RS);

Rule R(std::string_view number, RuleClass cls, Test test) {
    return Rule{number, cls, [test](CF f, RS s) { return test(f, s); }, {}, true, {}, 0};
}

// ---- the notation of the tables -------------------------------------------------

int Pillar(CF f, int p) { return f.Results().Pillars[static_cast<size_t>(p & 3)]; }
int BranchElement(CF f, int p) { return ChartFacts::El(MainQiStem(f.Branch(p))); }

// How many of the four pillars meet a test.
template <typename Pred>
int Count(Pred pred) {
    int n = 0;
    for (int p : kPillars) n += pred(p) ? 1 : 0;
    return n;
}
int StemsAre(CF f, int x) {
    return Count([&](int p) { return f.StemIs(p, x); });
}
int StemsOfGroup(CF f, int g) {
    return Count([&](int p) { return f.StemIsGroup(p, g); });
}
int WithStar(CF f, int star) {
    return Count([&](int p) { return f.Has(p, star); });
}

// An X–Y pair: stem a is X and stem b is Y, or the other way round.
bool PairIs(CF f, RS s, int x, int y) {
    return (f.StemIs(s.first, x) && f.StemIs(s.second, y)) || (f.StemIs(s.second, x) && f.StemIs(s.first, y));
}
// One stem of the pair is X, the other of group G.
bool PairWithGroup(CF f, RS s, int x, int g) {
    return (f.StemIs(s.first, x) && f.StemIsGroup(s.second, g)) || (f.StemIs(s.second, x) && f.StemIsGroup(s.first, g));
}

// The branches are 子, 卯, 午 and 酉, each once (indexes sum 22, product 280).
bool FourCardinals(CF f) {
    int sum = 0, product = 1;
    for (int p : kPillars) {
        sum += f.Branch(p);
        product *= f.Branch(p);
    }
    return sum == 22 && product == 280;
}

// The relation slot of the last pillar, Y to H, that holds one; else -1.
int LastSlot(CF f, int place) {
    int v = -1;
    for (int p : kPillars)
        if (f.Relation(p, place) >= 0) v = f.Relation(p, place);
    return v;
}
int FrameElement(CF f) { return LastSlot(f, BranchRelation::ThreeHarmony); }
int HalfFrameElement(CF f) {
    const int v = LastSlot(f, BranchRelation::HalfCombination);
    return v >= 0 ? v / 10 : -1;
}

bool IsKuiGangPillar(int pillar) { return pillar == 17 || pillar == 29 || pillar == 35 || pillar == 47; }

// Stem p is 正官 or 正印, its branch has no clash and it lacks 空亡.
int Unbroken(CF f, int x) {
    return Count([&](int p) { return f.StemIs(p, x) && f.Clash(p) < 0 && !f.Has(p, SpiritStar::KongWang); });
}

// ---- the blocks ---------------------------------------------------------------------

enum class Pass { List, Pillars, StemPairs, FirstMatch, Windows, Presence };

struct Block {
    Pass pass;
    std::vector<Rule> rules;
};

int RuleOneChoice(CF f, RS s) {
    const int officer = FloorMod(f.DayElement() + 3, 5);
    const bool hit = f.StemElement(s.pillar) == officer || BranchElement(f, s.pillar) == officer;
    return hit ? s.pillar + 1 : 0;
}

// Rule 123: 1 when a 七杀 stem combines, else 2 when a 正官 stem does, else 3;
// 0 unless both stand among the stems.
int MixedChoice(CF f) {
    if (f.SC(ZhengGuan) == 0 || f.SC(QiSha) == 0) return 0;
    const int k6 = Count([&](int p) { return f.StemIs(p, QiSha) && f.StemComb(p) >= 0; });
    const int k7 = Count([&](int p) { return f.StemIs(p, ZhengGuan) && f.StemComb(p) >= 0; });
    return k6 >= 1 ? 1 : k7 >= 1 ? 2 : 3;
}

Rule Choice(std::string_view number, RuleClass cls, int choices, judgement::Rule::Chooser choose) {
    return Rule{number, cls, {}, {}, true, std::move(choose), choices};
}

std::vector<Block> MakeBlocks() {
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
    b.push_back({Pass::Presence, {}});
    b.push_back({Pass::List,
                 {Rule{"4", N, {}, [](CF f, RS, const judgement::RuleRun&) { return Of(f).kill.Info; }, true, {}, 0},
                  Rule{"4", N, {}, [](CF f, RS, const judgement::RuleRun&) { return Of(f).officer.Info; }, true, {}, 0},
                  R("5", F, [](CF f, RS) { return Of(f).kill.StemCount > 0; }),
                  R("6", F, [](CF f, RS) { return Of(f).officer.StemCount > 0 && f.SC(ShangGuan) == 0; }),
                  R("7", F,
                    [](CF f, RS) {
                        const OfficeFacts& o = Of(f);
                        return o.kill.StemCount + o.officer.StemCount > 0 &&
                               o.kill.HiddenCount + o.officer.HiddenCount > 0;
                    }),
                  Choice("8", N, 3, [](CF f, RS) { return f.GS(GCai) >= 90   ? 1
                                                          : f.GS(GCai) >= 30 ? 2
                                                                             : 3; }),
                  R("9", N, [](CF f, RS) { return f.StemIs(Y, QiSha); }), R("10", F, [](CF f, RS) {
                      return f.Branch(Y) == 5 && f.Branch(M) == 11 && f.Branch(D) == 2 && f.Branch(H) == 8;
                  })}});
    // C.
    b.push_back({Pass::Pillars, {R("11", F, [](CF f, RS s) {
                     return f.StemIs(s.pillar, ZhengGuan) && f.StemPhase(s.pillar) < 5 && f.SC(ShangGuan) == 0;
                 })}});
    b.push_back({Pass::List, {R("12", F, [](CF f, RS) {
                     return StemsAre(f, ZhengYin) == 1 && Count([&](int p) { return f.BranchIs(p, ZhengYin); }) > 0 &&
                            StemsAre(f, ZhengGuan) > 0 && f.SC(ShangGuan) == 0;
                 })}});
    // D.
    b.push_back({Pass::List,
                 {R("13", F, [](CF f, RS) { return FourCardinals(f) && f.Results().Stems[D].Season == 0; }),
                  R("14", F, [](CF f, RS) {
                      return (f.DayStem() == 3 && Pillar(f, M) == 58) || (f.DayStem() == 8 && Pillar(f, M) == 33);
                  })}});
    // E.
    b.push_back(
        {Pass::StemPairs,
         {R("15", F,
            [](CF f, RS s) {
                const auto bladeUnclashed = [&](int p) { return f.Has(p, SpiritStar::YangRen) && f.Clash(p) < 0; };
                return PairIs(f, s, QiSha, ShiShen) && (bladeUnclashed(s.first) || bladeUnclashed(s.second)) &&
                       f.Grade() >= 2 && f.Grade() <= 5 && f.SC(PianYin) == 0;
            }),
          R("16", F, [](CF f, RS s) {
              return PairIs(f, s, QiSha, ZhengYin) && f.TS(QiSha) >= 90 && f.TS(ZhengYin) < 50 && f.Wanted(GGuan);
          })}});
    b.push_back({Pass::List, {R("17", F, [](CF f, RS) {
                     const bool pair =
                         PairIs(f, RuleSite{-1, Y, M}, QiSha, PianCai) || PairIs(f, RuleSite{-1, M, H}, QiSha, PianCai);
                     return pair && f.GS(GCai) >= 90 && f.GS(GGuan) <= 50 &&
                            (f.StemIs(Y, ZhengYin) || f.StemIs(M, ZhengYin) || f.StemIs(H, ZhengYin));
                 })}});
    // F.
    b.push_back(
        {Pass::List,
         {R("18", F,
            [](CF f, RS) {
                return f.SC(ZhengGuan) == 1 && f.TC(ZhengGuan) == 1 && f.TC(ShangGuan) == 0 && f.TC(QiSha) == 0;
            }),
          R("19", U, [](CF f, RS) { return f.TC(ZhengGuan) > 3; }),
          R("20", F, [](CF f, RS) { return f.StemIs(Y, ZhengGuan) && f.StemFavourable(Y) && f.SC(ShangGuan) == 0; }),
          R("21", F,
            [](CF f, RS) { return f.StemIs(Y, ZhengGuan) && f.BranchIs(Y, ZhengGuan) && f.SC(ShangGuan) == 0; }),
          R("22", F, [](CF f, RS) {
              return f.StemIs(M, ZhengGuan) && f.StemFavourable(M) && f.SC(ShangGuan) == 0 && f.SG(GGuan) == 1;
          })}});
    // G.
    b.push_back(
        {Pass::Pillars,
         {R("23", F,
            [](CF f, RS s) { return f.StemIs(s.pillar, QiSha) && f.StemComb(s.pillar) >= 0 && f.Grade() > 3; }),
          R("24", U,
            [](CF f, RS s) {
                return f.StemIs(s.pillar, QiSha) && f.Has(s.pillar, SpiritStar::KongWang) && f.Unrescued(s.pillar);
            }),
          R("25", F,
            [](CF f, RS s) {
                return f.StemIs(s.pillar, ZhengYin) && f.StemPhase(s.pillar) == 2 && f.StemFavourable(s.pillar);
            }),
          R("26", F,
            [](CF f, RS s) {
                return f.StemIs(s.pillar, ZhengYin) && f.StemPhase(s.pillar) == 4 && f.BranchFavourable(s.pillar);
            }),
          R("27", U, [](CF f, RS s) {
              return f.StemIs(s.pillar, ZhengYin) && f.BranchIs(s.pillar, ZhengCai) && f.StemFavourable(s.pillar);
          })}});
    // H.
    b.push_back({Pass::Pillars,
                 {R("28", F,
                    [](CF f, RS s) {
                        const int p = s.pillar;
                        return f.StemIs(p, PianYin) && f.BranchIs(p, ZhengCai) && f.BranchFavourable(p) &&
                               !f.StemUnfavourable(p);
                    }),
                  R("29", F,
                    [](CF f, RS s) {
                        return f.TriPunish(s.pillar) >= 0 && f.SG(GBiJie) > 0 && f.GC(GBiJie) > 3 && f.Grade() > 3;
                    }),
                  R("30", F, [](CF f, RS s) {
                      const int meeting = f.Assembly(s.pillar);
                      if (meeting < 0 || f.SC(BiJian) != 3) return false;
                      const int rel = FloorMod(meeting - f.DayElement(), 5);
                      return rel == 3 || rel == 4;
                  })}});
    b.push_back({Pass::List, {R("31", N, [](CF f, RS) {
                     return Count([&](int p) { return f.StemIs(p, ZhengGuan) || f.BranchIs(p, ZhengGuan); }) == 4;
                 })}});
    // I.
    b.push_back({Pass::List,
                 {R("32", F,
                    [](CF f, RS) {
                        return f.StemIs(Y, ZhengGuan) && f.BranchIs(Y, ZhengGuan) &&
                               ((f.GC(GBiJie) > 2 && f.GS(GBiJie) >= 90) || f.StemIs(M, ZhengYin));
                    }),
                  R("33", U,
                    [](CF f, RS) {
                        return f.StemIs(M, ZhengGuan) && (f.StemIs(Y, QiSha) || f.StemIs(H, QiSha)) &&
                               f.SG(GCai) == 0 && f.SG(GYin) == 0;
                    }),
                  R("34", F,
                    [](CF f, RS) {
                        return f.StemIs(M, QiSha) && f.StemIs(Y, ZhengYin) && f.Results().MainQiGroupCounts[GYin] > 0 &&
                               !f.StemIs(H, ZhengGuan);
                    }),
                  R("35", U, [](CF f, RS) { return f.StemIs(Y, PianCai) && f.StemIs(M, ZhengYin); }),
                  R("36", U,
                    [](CF f, RS) {
                        return f.BranchIs(D, PianYin) && f.Clash(D) >= 0 && (f.TriPunish(D) >= 0 || f.Punish(D) >= 0) &&
                               !f.BranchUnfavourable(D);
                    }),
                  R("37", F, [](CF f, RS) {
                      return f.StemIs(M, ShiShen) && f.StemIs(H, ZhengGuan) && f.StemFavourable(H) &&
                             !f.StemIs(Y, PianYin);
                  })}});
    // J.
    b.push_back(
        {Pass::StemPairs,
         {R("38", F,
            [](CF f, RS s) {
                return PairWithGroup(f, s, QiSha, GShiShang) && f.TC(QiSha) == 1 && f.TC(ZhengGuan) == 0 &&
                       f.SC(PianYin) == 0;
            }),
          R("39", U, [](CF f, RS s) { return PairIs(f, s, QiSha, ZhengGuan) && f.Grade() < 3 && f.GC(GYin) == 0; })}});
    // K.
    b.push_back(
        {Pass::Pillars,
         {R("40", F,
            [](CF f, RS s) {
                return f.StemIs(s.pillar, ZhengYin) && f.BranchIs(s.pillar, ZhengGuan) && f.BranchFavourable(s.pillar);
            }),
          R("41", U, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengYin) && f.BranchIs(s.pillar, ZhengYin); }),
          R("42", F,
            [](CF f, RS s) {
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
                return f.HasMonthPattern(PianYin) && f.Wanted(GYin) && (f.SG(GCai) > 0 || f.SG(GGuan) > 0);
            }),
          R("47", N, [](CF f, RS) { return f.SC(PianYin) == 1 && f.SC(QiSha) == 1 && f.SC(ZhengGuan) == 1; })}});
    // M.
    b.push_back({Pass::Pillars,
                 {R("48", N,
                    [](CF f, RS s) {
                        return f.StemIs(s.pillar, ShiShen) && f.StemFavourable(s.pillar) &&
                               f.BranchIs(s.pillar, QiSha) && f.SC(PianYin) == 0;
                    }),
                  R("49", U, [](CF f, RS s) {
                      return f.StemIs(s.pillar, ZhengGuan) && f.Has(s.pillar, SpiritStar::KongWang) &&
                             f.FullyUnrescued(s.pillar);
                  })}});
    b.push_back({Pass::List, {R("50", N, [](CF f, RS) {
                     const bool f2 = StemsAre(f, ShiShen) > 0 && f.SC(PianYin) == 0 && f.SC(QiSha) > 0;
                     return f2 && WithStar(f, SpiritStar::YangRen) > 0;
                 })}});
    // N.
    b.push_back(
        {Pass::List,
         {R("51", F,
            [](CF f, RS) {
                return f.StemIs(M, ShiShen) && f.BranchIs(M, ZhengGuan) && f.BranchFavourable(M) && f.SC(PianYin) == 0;
            }),
          R("52", N, [](CF f, RS) { return f.Grade() < 3 && f.GC(GCai) > 2 && f.GS(GYin) < 40 && f.SG(GYin) > 0; })}});
    // O.
    b.push_back({Pass::Pillars,
                 {R("53", U,
                    [](CF f, RS s) {
                        return f.StemIs(s.pillar, PianYin) && f.Has(s.pillar, SpiritStar::KongWang) &&
                               f.FullyUnrescued(s.pillar);
                    }),
                  R("54", U, [](CF f, RS s) {
                      return f.StemIs(s.pillar, ZhengYin) && f.Has(s.pillar, SpiritStar::KongWang) &&
                             f.FullyUnrescued(s.pillar);
                  })}});
    // P.
    b.push_back({Pass::Pillars, {R("55", F, [](CF f, RS s) {
                     return f.StemIs(s.pillar, ShangGuan) && f.Has(s.pillar, SpiritStar::YangRen) &&
                            (f.SG(GYin) > 0 || f.SG(GCai) == 0);
                 })}});
    b.push_back({Pass::List,
                 {R("56", F,
                    [](CF f, RS) {
                        return StemsAre(f, ZhengGuan) == 0 && f.Grade() > 3 && StemsAre(f, QiSha) == 0 &&
                               f.TC(QiSha) > 0;
                    }),
                  R("57", F, [](CF f, RS) {
                      const int j = Count([&](int p) { return f.StemIs(p, JieCai) && f.Has(p, SpiritStar::YangRen); });
                      return j > 0 && (StemsAre(f, ZhengGuan) > 0 || StemsAre(f, QiSha) > 0);
                  })}});
    // Q.
    b.push_back({Pass::List,
                 {R("58", F,
                    [](CF f, RS) {
                        return PairIs(f, RuleSite{-1, Y, M}, ZhengGuan, ZhengYin) && f.SC(ShangGuan) == 0;
                    }),
                  R("59", F,
                    [](CF f, RS) {
                        const bool pair = (f.StemIs(M, ZhengGuan) && f.BranchIs(M, ZhengYin)) ||
                                          (f.StemIs(M, ZhengYin) && f.BranchIs(M, ZhengGuan));
                        return pair && f.SC(ShangGuan) == 0;
                    }),
                  R("60", F, [](CF f, RS) {
                      return f.StemIs(M, QiSha) && f.StemIs(H, ShiShen) && f.Grade() > 3 && f.SC(PianYin) == 0;
                  })}});
    // R.
    b.push_back({Pass::Pillars,
                 {R("61", F, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengYin) && f.Has(D, SpiritStar::JinShen); }),
                  R("62", F,
                    [](CF f, RS s) {
                        return f.StemIs(s.pillar, ZhengYin) && f.Has(s.pillar, SpiritStar::HuaGai) &&
                               f.BranchFavourable(s.pillar);
                    }),
                  R("63", F, [](CF f, RS s) {
                      return f.StemIs(s.pillar, ShiShen) && f.Has(s.pillar, SpiritStar::YangRen) &&
                             f.BranchIs(D, ZhengGuan) && f.BranchFavourable(D) && f.SC(PianYin) == 0;
                  })}});
    b.push_back({Pass::List, {R("64", F, [](CF f, RS) {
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
                        const int de =
                            Count([&](int p) { return f.Has(p, SpiritStar::TianDe) || f.Has(p, SpiritStar::YueDe); });
                        return de > 0 && StemsOfGroup(f, GCai) > 0 && StemsOfGroup(f, GGuan) == 0 &&
                               f.TC(ZhengGuan) > 0;
                    }),
                  R("68", F, [](CF f, RS) { return f.Has(D, SpiritStar::GongLu); })}});
    // T.
    b.push_back({Pass::Pillars, {R("69", F, [](CF f, RS s) {
                     return f.Has(s.pillar, SpiritStar::WangShen) && f.Has(s.pillar, SpiritStar::JiangXing) &&
                            f.BranchWanted(s.pillar);
                 })}});
    b.push_back({Pass::List,
                 {R("70", F, [](CF f, RS) { return f.Wonders() != ThreeWonders::None && FrameElement(f) >= 0; }),
                  R("71", F, [](CF f, RS) { return StemsAre(f, ShangGuan) > 0 && f.Has(Y, SpiritStar::DeXiu); }),
                  R("72", F, [](CF f, RS) {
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
              return f.StemIs(s.first, ZhengGuan) && f.StemIs(s.second, ZhengGuan) && f.GS(GGuan) >= 90;
          })}});
    b.push_back({Pass::List, {R("77", F, [](CF f, RS) { return FourCardinals(f); })}});
    // V.
    b.push_back({Pass::List,
                 {R("78", F,
                    [](CF f, RS) {
                        return (f.Has(D, SpiritStar::JinShen) || f.Has(H, SpiritStar::JinShen)) &&
                               WithStar(f, SpiritStar::YangRen) > 0 && f.NElem(0) == 0 &&
                               (FrameElement(f) == 2 || HalfFrameElement(f) == 2);
                    }),
                  R("79", F, [](CF f, RS) {
                      return StemsAre(f, ZhengGuan) == 1 && f.TC(QiSha) == 0 && f.TC(ZhengGuan) == 1 &&
                             !f.StemIs(Y, ShangGuan) && !f.StemIs(M, ShangGuan) && !f.StemIs(H, ShangGuan);
                  })}});
    // W.
    b.push_back({Pass::List,
                 {R("80", N,
                    [](CF f, RS) {
                        return f.Has(M, SpiritStar::TianYi) && f.Has(D, SpiritStar::TianYi) &&
                               (f.Unwanted(f.StemGroup(H)) || f.Unwanted(f.BranchGroup(H)));
                    }),
                  R("81", N, [](CF f, RS) { return f.GC(GGuan) == 0 && f.GC(GCai) == 0; })}});
    // X.
    b.push_back({Pass::Pillars,
                 {R("82", U, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengGuan) && f.BranchIs(s.pillar, QiSha); }),
                  R("83", U, [](CF f, RS s) {
                      const int p = s.pillar;
                      return f.StemIsGroup(p, GGuan) && f.Clash(p) >= 0 && (f.TriPunish(p) >= 0 || f.Punish(p) == 1);
                  })}});
    b.push_back(
        {Pass::List,
         {R("84", F, [](CF f, RS) { return StemsAre(f, ZhengGuan) > 0 && Pillar(f, D) == 29 && f.Stem(H) == 9; }),
          R("85", U, [](CF f, RS) { return StemsAre(f, ZhengGuan) > 0 && f.TC(ZhengGuan) > 3; }),
          R("86", N, [](CF f, RS) {
              return StemsAre(f, ShangGuan) > 0 && f.GS(GShiShang) >= 90 && f.GS(GGuan) > 0 && f.GS(GGuan) < 15;
          })}});
    // Y: the windows (Y, M), (M, D), (D, H), named by their first pillar.
    b.push_back({Pass::Windows, {R("87", U, [](CF f, RS s) {
                     const int a = s.pillar, c = s.pillar + 1;
                     const int n = (f.StemIs(a, QiSha) ? 1 : 0) + (f.StemIs(c, QiSha) ? 1 : 0) +
                                   (f.BranchIs(a, QiSha) ? 1 : 0) + (f.BranchIs(c, QiSha) ? 1 : 0);
                     return n > 2 && f.Unwanted(GGuan);
                 })}});
    // Z.
    b.push_back(
        {Pass::List,
         {R("88", F,
            [](CF f, RS) { return Unbroken(f, ZhengGuan) > 0 && Unbroken(f, ZhengYin) > 0 && f.SC(ShangGuan) == 0; }),
          R("89", F, [](CF f, RS) {
              const int t = Count([&](int p) { return f.TriPunish(p) >= 0; });
              const int s = Count([&](int p) { return f.Punish(p) > 1; });
              return WithStar(f, SpiritStar::YangRen) > 0 && t > 0 && s > 0 && f.Has(D, SpiritStar::KuiGang) &&
                     f.Grade() < 3;
          })}});
    // AA.
    b.push_back({Pass::List,
                 {R("90", F,
                    [](CF f, RS) {
                        const bool horse = f.Has(D, SpiritStar::YiMa) || f.Has(H, SpiritStar::YiMa);
                        const bool salary = f.Has(D, SpiritStar::LuShen) || f.Has(H, SpiritStar::LuShen);
                        return (horse && salary) || (f.Has(D, SpiritStar::YiMa) && f.Has(H, SpiritStar::YiMa));
                    }),
                  R("91", F, [](CF f, RS) {
                      return f.TC(ShangGuan) > 0 && f.GS(GGuan) == 0 && (f.GS(GCai) > 0 || f.GS(GYin) > 0);
                  })}});
    // AB.
    b.push_back({Pass::Pillars, {R("92", N, [](CF f, RS s) {
                     return f.StemIsGroup(s.pillar, GGuan) && f.Has(s.pillar, SpiritStar::KongWang) &&
                            f.Clash(s.pillar) < 0;
                 })}});
    b.push_back({Pass::List,
                 {R("93", F,
                    [](CF f, RS) {
                        const int g = Count([&](int p) { return f.Stem(p) == 7 || f.Stem(p) == 8; });
                        return g > 0 && Count([&](int p) { return f.Trine(p) == 4; }) > 0;
                    }),
                  R("94", N, [](CF f, RS) { return FrameElement(f) == 0; })}});
    // AC.
    b.push_back(
        {Pass::Pillars,
         {R("95", F, [](CF f, RS s) { return f.StemIs(s.pillar, ZhengGuan) && f.Has(s.pillar, SpiritStar::TaoHua); }),
          R("96", N, [](CF f, RS s) {
              return f.StemIs(s.pillar, QiSha) && f.Has(D, SpiritStar::KuiGang) && f.Clash(D) >= 0;
          })}});
    b.push_back({Pass::List,
                 {R("97", N,
                    [](CF f, RS) {
                        const int e = Count([&](int p) {
                            return f.Has(p, SpiritStar::TianYi) || f.Has(p, SpiritStar::TianDe) ||
                                   f.Has(p, SpiritStar::YueDe);
                        });
                        return e > 0 && Count([&](int p) { return f.TriPunish(p) >= 0; }) > 0;
                    }),
                  R("98", N, [](CF f, RS) { return f.StemIs(M, ZhengYin) && f.Wanted(GYin); })}});
    // AD.
    b.push_back(
        {Pass::StemPairs,
         {R("99", N, [](CF f, RS s) { return PairIs(f, s, QiSha, ShiShen) && f.TC(PianYin) == 0; }),
          R("100", F, [](CF f, RS s) { return f.StemIsGroup(s.first, GCai) && f.StemIs(s.second, ZhengYin); })}});
    b.push_back({Pass::List, {R("101", F, [](CF f, RS) {
                     const bool o = PairIs(f, RuleSite{-1, Y, M}, ZhengGuan, ZhengYin) ||
                                    PairIs(f, RuleSite{-1, M, H}, ZhengGuan, ZhengYin);
                     const int r = (f.Has(Y, SpiritStar::YangRen) ? 1 : 0) + (f.Has(M, SpiritStar::YangRen) ? 1 : 0);
                     return o && r == 0 && f.TC(QiSha) == 0;
                 })}});
    // AE.
    b.push_back({Pass::Pillars,
                 {R("102", N,
                    [](CF f, RS s) {
                        const int p = s.pillar;
                        return (f.StemIs(p, QiSha) && f.BranchIs(p, ZhengYin)) ||
                               (f.StemIs(p, ZhengYin) && f.BranchIs(p, QiSha));
                    }),
                  R("103", F, [](CF f, RS s) {
                      const int p = s.pillar;
                      return f.StemIs(p, ShiShen) && f.Results().Stems[static_cast<size_t>(p)].Season < 2 &&
                             (f.Has(p, SpiritStar::YiMa) || f.Has(p, SpiritStar::LuShen)) && f.SC(PianYin) == 0;
                  })}});
    b.push_back(
        {Pass::List,
         {R("104", F, [](CF f, RS) { return Count([&](int p) { return IsKuiGangPillar(Pillar(f, p)); }) == 4; }),
          R("105", F, [](CF f, RS) { return Count([&](int p) { return IsKuiGangPillar(Pillar(f, p)); }) > 1; }),
          R("106", F, [](CF f, RS) {
              return Count([&](int p) { return f.Has(p, SpiritStar::HuaGai) && f.BranchSeason(p) < 2; }) > 1;
          })}});
    // AF.
    b.push_back({Pass::List,
                 {R("107", F,
                    [](CF f, RS) {
                        const bool allYang = Count([&](int p) { return Pillar(f, p) % 2 != 0; }) == 4;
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
                        return PairWithGroup(f, s, ZhengYin, GCai) &&
                               ((Pillar(f, D) == 30 && f.Branch(M) == 6) || (Pillar(f, D) == 19 && f.Branch(M) == 7));
                    }),
                  R("113", N, [](CF f, RS s) { return PairIs(f, s, ZhengYin, ShangGuan); })}});
    // AI.
    b.push_back({Pass::Pillars, {R("114", F, [](CF f, RS s) {
                     const int p = s.pillar;
                     return f.StemIs(p, ShiShen) && f.BranchIs(p, ZhengYin) && f.SC(PianYin) == 0 &&
                            (f.Six(p) >= 0 || f.Trine(p) >= 0 || f.Half(p) >= 0);
                 })}});
    b.push_back({Pass::List, {R("115", F, [](CF f, RS) {
                     return StemsAre(f, ZhengYin) == 1 && WithStar(f, SpiritStar::YangRen) > 1;
                 })}});
    // AJ.
    b.push_back(
        {Pass::List,
         {R("116", F,
            [](CF f, RS) {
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
                        return PairIs(f, s, ShangGuan, ZhengGuan) && !f.StemIsGroup(Y, GCai) &&
                               !f.StemIsGroup(M, GCai) && !f.StemIsGroup(H, GCai);
                    }),
                  R("121", U, [](CF f, RS s) { return f.StemIs(s.first, ZhengGuan) && f.StemIs(s.second, ZhengGuan); }),
                  R("122", U, [](CF f, RS s) { return PairIs(f, s, ShangGuan, ZhengGuan); })}});
    // AL: one of three sentences, the first neutral, the others unfavourable.
    b.push_back(
        {Pass::List,
         {Choice("123", N, 3, [](CF f, RS) { return MixedChoice(f) == 1 ? 1 : 0; }), Choice("123", U, 3, [](CF f, RS) {
              const int k = MixedChoice(f);
              return k >= 2 ? k : 0;
          })}});
    // AM.
    b.push_back({Pass::Pillars,
                 {R("124", U,
                    [](CF f, RS s) {
                        const int p = s.pillar;
                        return f.StemIs(p, ZhengGuan) &&
                               (f.Clash(p) >= 0 || f.Harm(p) >= 0 || f.TriPunish(p) >= 0 || f.Punish(p) == 1);
                    }),
                  R("125", U, [](CF f, RS s) {
                      return f.StemIs(s.pillar, ZhengGuan) && f.Has(s.pillar, SpiritStar::YangRen);
                  })}});
    b.push_back({Pass::List,
                 {R("126", U, [](CF f, RS) { return StemsAre(f, ZhengGuan) == 1 && f.TC(ZhengYin) == 0; }),
                  R("127", U, [](CF f, RS) {
                      return StemsAre(f, ZhengGuan) > 0 && (Pillar(f, D) == 47 || Pillar(f, D) == 17);
                  })}});
    // AN.
    b.push_back({Pass::List,
                 {R("128", U, [](CF f, RS) { return f.TC(ZhengGuan) > 2 && f.Grade() < 2; }),
                  R("129", U, [](CF f, RS) { return f.GS(GCai) < 40; }),
                  R("130", U, [](CF f, RS) { return f.StemIs(Y, QiSha) && f.StemUnfavourable(Y); }),
                  R("131", U, [](CF f, RS) { return f.GS(GCai) < 40 && f.GS(GGuan) < 40; }), R("132", F, [](CF f, RS) {
                      const auto any = [&](auto test) { return test(Y) || test(M) || test(H); };
                      return any([&](int p) { return f.StemIsGroup(p, GCai); }) &&
                             any([&](int p) { return f.StemIs(p, ZhengGuan); }) &&
                             any([&](int p) { return f.StemIs(p, ZhengYin); });
                  })}});
    return b;
}

const std::vector<Block>& Blocks() {
    static const std::vector<Block> blocks = MakeBlocks();
    return blocks;
}

const std::vector<Rule>& AllRules() {
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> all;
        for (const Block& block : Blocks()) all.insert(all.end(), block.rules.begin(), block.rules.end());
        return all;
    }();
    return rules;
}

constexpr std::array<int, 40> kOwnSentences{6,   20,  21,  25,  29,  33,  34,  35,  37,  39,  41,  42, 45, 51,
                                            59,  60,  66,  70,  71,  72,  74,  75,  77,  85,  86,  91, 96, 105,
                                            106, 108, 113, 115, 118, 121, 122, 125, 126, 129, 130, 131};

constexpr std::array<int, 3> kWindows{Y, M, D};

}  // namespace

std::span<const Rule> OfficeFameRules() { return AllRules(); }

std::span<const int> OfficeFameOwnSentences() { return kOwnSentences; }

void RunOfficeFameRules(const ChartContext& chart, MExplainFilter& explain, std::vector<std::string>* trace) {
    static const judgement::BankIndex bank(TextResource::Named(kBank));
    OfficeFacts facts(chart);
    judgement::RuleRun run(facts, explain, bank);
    for (const Block& block : Blocks()) {
        switch (block.pass) {
            case Pass::List: run.RunList(block.rules); break;
            case Pass::Pillars: run.RunPillarPass(block.rules); break;
            case Pass::StemPairs: run.RunStemPairPass(block.rules); break;
            case Pass::FirstMatch: run.RunFirstMatch(block.rules.front()); break;
            case Pass::Windows: run.RunFirstMatch(block.rules.front(), kWindows); break;
            case Pass::Presence:
                judgement::GetTenGodPresence(facts.Results(), QiSha, facts.kill);
                judgement::GetTenGodPresence(facts.Results(), ZhengGuan, facts.officer);
                break;
        }
    }
    if (trace != nullptr) *trace = run.Trace();
}

void WriteOfficeFameSection(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace) {
    out.Explain.Clear();
    judgement::WriteHeading(
        out.Pane, judgement::FormatHeading("%s：(测官运、学业、名气、一生事业成就等)", SectionPos::OfficeFame),
        clGreen);
    RunOfficeFameRules(chart, out.Explain, trace);
}

}  // namespace qorvel::topics
