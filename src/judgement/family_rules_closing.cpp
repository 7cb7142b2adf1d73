// The family and children section, rules 305 to 384: the number of brothers
// and sisters, the rank among them, the parents once more, childbirth and the
// children's prospects by the hour pillar, the last four by the person's sex.
#include <string>

#include "judgement/family_terms.h"

namespace qorvel::judgement::family {
namespace {

// Rules 311 and 356: the two pillars of each day stem (indexed by the stem,
// 癸 = 0) whose presence in the year or month leaves no brothers.
constexpr std::array<std::array<int, 2>, 10> kLoneBrotherPillars{{
    {43, 20},  // 癸: 丙午, 癸未
    {21, 57},  // 甲: 甲申, 庚申
    {22, 58},  // 乙: 乙酉, 辛酉
    {13, 49},  // 丙: 丙子, 壬子
    {24, 0},   // 丁: 丁亥, 癸亥
    {15, 51},  // 戊: 戊寅, 甲寅
    {16, 52},  // 己: 己卯, 乙卯
    {27, 3},   // 庚: 庚寅, 丙寅
    {28, 4},   // 辛: 辛卯, 丁卯
    {20, 43},  // 壬: 癸未, 丙午
}};

const std::array<int, 2>& LoneBrotherPillars(const Facts& f) {
    return kLoneBrotherPillars[static_cast<size_t>(FloorMod(f.Stem(D), 10))];
}

// A pillar's name from its stem and branch names ("甲申").
std::string PillarName(int stem, int branch) { return std::string(StemName(stem)) + std::string(BranchName(branch)); }
std::string PillarName(int pillar) { return PillarName(FloorMod(pillar, 10), FloorMod(pillar, 12)); }

// Rule 311: the year or month pillar is one of the day stem's two pillars.
bool LoneBrotherByNumber(const Facts& f) {
    const auto& pair = LoneBrotherPillars(f);
    return In(Pillar(f, Y), {pair[0], pair[1]}) || In(Pillar(f, M), {pair[0], pair[1]});
}
// Rule 356: the same table, the year and month pillars compared by name.
bool LoneBrotherByName(const Facts& f) {
    const auto& pair = LoneBrotherPillars(f);
    for (int p : {Y, M}) {
        const std::string name = PillarName(f.Stem(p), f.Branch(p));
        if (name == PillarName(pair[0]) || name == PillarName(pair[1])) return true;
    }
    return false;
}
std::string LoneBrotherSentence(const Facts& f) {
    const auto& pair = LoneBrotherPillars(f);
    return std::string(StemName(f.Stem(D))) + "日生人，年或月柱见" + PillarName(pair[0]) + "、" + PillarName(pair[1]) +
           "无兄弟，有亦离散。";
}

// Rule 318: 华盖, or a 比劫 stem with 孤辰.
int NLonelyStars(const Facts& f) {
    return CountPillars([&](int q) { return f.Star(q, SpiritStar::HuaGai); }) +
           CountPillars([&](int q) { return Grp(f, q) == gPeers && f.Star(q, SpiritStar::GuChen); });
}
// Rule 319: the 比劫 branches that are punished or clashed.
int NHurtPeerBranches(const Facts& f) {
    return CountPillars(
        [&](int q) { return Bgrp(f, q) == gPeers && (Has(f.Clash(q)) || Has(f.Punish(q)) || f.TriPunish(q) > 0); });
}
// Rule 360: the hidden 比劫 stems of clashed or three-punished 辰 戌 丑 未.
int NHiddenPeersClashedAway(const Facts& f) {
    int n = 0;
    for (int q : kPillars) {
        if (!In(f.Branch(q), {bChen, bXu, bChou, bWei})) continue;
        if (!Has(f.Clash(q)) && !Has(f.TriPunish(q))) continue;
        for (int16_t g : f.Results().Branches[static_cast<size_t>(q)].HiddenGroups) n += g == gPeers ? 1 : 0;
    }
    return n;
}

// Rules 325 and 327: the day branch neither clashed nor punished.
bool DayUntroubled(const Facts& f) { return !Has(f.Clash(D)) && !Has(f.Punish(D)) && f.TriPunish(D) <= 0; }

// Rules 322 and 323: a yang man or a yin woman by the year pillar.
bool YangManOrYinWoman(const Facts& f) { return f.Male() == YangPillar(f, Y); }

// Rules 350 and 351: the first sentence when the hour stem controls the year stem.
int EarlyOrMiddle(const Facts& f) { return Ctl(StemElOf(f, H), StemElOf(f, Y)) ? 1 : 2; }

// Rule 352: the branch controls the stem in the four pillars and the fetal origin.
bool AllCutAtTheFoot(const Facts& f) {
    const int fo = f.Results().FetalOrigin;
    return CountPillars([&](int q) { return Ctl(BranchElOf(f, q), StemElOf(f, q)); }) == 4 &&
           Ctl(BranchEl(FloorMod(fo, 12)), StemEl(FloorMod(fo, 10)));
}
int NNayinOverFetalOrigin(const Facts& f) {
    const int target = NayinElement(f.Results().FetalOrigin);
    return CountPillars([&](int q) { return Ctl(Nayin(f, q), target); });
}

bool HourVoid(const Facts& f) {
    const auto& v = f.Results().VoidBranches;
    return f.Branch(H) == v[0] || f.Branch(H) == v[1];
}

bool ManyOutputs(const Facts& f) { return f.Male() && G(f, gOutput) >= 3; }
bool ManySeals(const Facts& f) { return f.Female() && G(f, gSeals) >= 3; }

}  // namespace

void AddClosingRules(std::vector<Block>& blocks) {
    blocks.push_back({Pass::List,
                      {
                          {"305", N, FAMILY_WHEN(T(f, kPeer) >= 3)},
                          {"306", N, FAMILY_WHEN(Pillar(f, M) == Pillar(f, D) && Bgrp(f, H) == gPeers)},
                          {"307", N, FAMILY_WHEN(f.Male() && f.Branch(H) == bYin)},
                          {"308", N, FAMILY_WHEN(f.Male() && f.Star(D, SpiritStar::LuShen))},
                          {"309", N, FAMILY_WHEN(f.Female() && GS(f, gPeers) >= 200 && T(f, kRob) == 0)},
                          {"310", F, FAMILY_WHEN(Season(f, D) < 2 && GS(f, gPeers) >= 200)},
                          // One sentence per day stem, 甲 first: [311.1] .. [311.10].
                          {.number = "311",
                           .cls = N,
                           .when = FAMILY_WHEN(LoneBrotherByNumber(f)),
                           .choose = [](const Facts& f, const Site&) { return f.Stem(D) == sGui ? 10 : f.Stem(D); },
                           .choices = 10},
                      }});
    blocks.push_back(
        {Pass::Pillars,
         {{"312", U,
           FAMILY_WHEN(Grp(f, p) == gPeers && (In(Phase(f, p), {7, 8, 9}) || f.Star(p, SpiritStar::KongWang)))}}});
    blocks.push_back(
        {Pass::List,
         {
             {"313", N, FAMILY_WHEN(Clashes(f, M, D) && f.Stem(M) == f.Stem(D))},
             {"314", U, FAMILY_WHEN(PairIs(Pillar(f, D), Pillar(f, H), 14, 44))},
             {"315", N, FAMILY_WHEN(In(Pillar(f, D), {21, 22, 13, 24, 15, 16, 27, 28, 20}) && Season(f, D) >= 2)},
             {"316", U, FAMILY_WHEN(Tg(f, M) == kHurting)},
             {"317", U, FAMILY_WHEN(Season(f, D) == 4 && GS(f, gPower) >= 200)},
             // The counts of one pass over the pillars.
             {"318", U, FAMILY_WHEN(NLonelyStars(f) > 0)},
             {"319", U, FAMILY_WHEN(L(f) < 3 && NStemsGrp(f, gPeers) == 0 && NHurtPeerBranches(f) > 0)},
             {"320", U, FAMILY_WHEN(G(f, gPeers) >= 4)},
             {"321", U, FAMILY_WHEN(Clashes(f, M, D))},
             {"322", U, FAMILY_WHEN(Clashes(f, D, H) && YangManOrYinWoman(f))},
             {"323", U, FAMILY_WHEN(Clashes(f, D, H) && !YangManOrYinWoman(f))},
             // Always one sentence: 寅申巳亥, 子午卯酉, 辰戌丑未.
             {.number = "324",
              .cls = N,
              .choose = [](const Facts& f, const Site&) { return FloorMod(f.Branch(H), 12) % 3 + 1; },
              .choices = 3},
             {"325", N, FAMILY_WHEN(In(Pillar(f, D), {3, 15, 9}) && DayUntroubled(f))},
             {"326", U, FAMILY_WHEN(Phase(f, D) == 6)},
             {"327", N, FAMILY_WHEN(In(Pillar(f, D), {34, 46, 40}) && DayUntroubled(f))},
             {"328", U, FAMILY_WHEN(G(f, gPeers) >= 3)},
             // The counts of one pass over the pillars.
             {"329", U,
              FAMILY_WHEN(AnyPillar([&](int q) { return Tg(f, q) == kPeer && f.Star(q, SpiritStar::YangRen); }))},
             {"330", F, FAMILY_WHEN(AnyPillar([&](int q) {
                  return Tg(f, q) == kIndWealth && (f.Star(q, SpiritStar::TianDe) || f.Star(q, SpiritStar::YueDe));
              }))},
             {"331", U, FAMILY_WHEN(AnyPillar([&](int q) {
                  return (Tg(f, q) == kIndWealth && Btg(f, q) == kSeven) ||
                         (Tg(f, q) == kSeven && Btg(f, q) == kIndWealth);
              }))},
             {"332", U,
              FAMILY_WHEN(f.Female() && AnyPillar([&](int q) { return Tg(f, q) == kSeven && Btg(f, q) == kSeven; }))},
             {"333", U, FAMILY_WHEN(Tg(f, Y) == kOwl && Btg(f, Y) == kOwl)},
             {"334", U, FAMILY_WHEN(f.Female() && f.NTGh(kOwl) >= 3 && f.NTGh(kEating) >= 3)},
             {"335", F, FAMILY_WHEN(Tg(f, H) == kOfficer)},
             {"336", U,
              FAMILY_WHEN(
                  f.Female() && Btg(f, D) == kOfficer &&
                  (f.Star(D, SpiritStar::TianDe) || f.Star(D, SpiritStar::YueDe) || f.Star(D, SpiritStar::TianYi)) &&
                  G(f, gPeers) >= 3)},
             {"337", U, FAMILY_WHEN(f.Star(M, SpiritStar::YangRen) && Has(f.Clash(M)))},
             {"338", U, FAMILY_WHEN(T(f, kEating) >= 3)},
             {"339", U,
              FAMILY_WHEN((Tg(f, Y) == kHurting && Btg(f, Y) == kHurting) ||
                          (Tg(f, H) == kHurting && Btg(f, H) == kHurting))},
             {"340", N,
              FAMILY_WHEN((NStemsAmong(f, {sBing, sDing}) >= 2 && DayOrHourBranch(f, bYin)) ||
                          (NStemsAmong(f, {sRen, sGui}) >= 2 && DayOrHourBranch(f, bShen)))},
             {"341", U, FAMILY_WHEN(DayOrHourBranch(f, bYou))},
             {"342", U, FAMILY_WHEN(Grp(f, Y) == gPeers && StemCombination(f.Stem(Y), f.Stem(M)) != -1), SameAs("269")},
             {"343", U, FAMILY_WHEN(f.Branch(Y) == f.Branch(D))},
             {"344", N, FAMILY_WHEN(YearBranchRepeated(f) && Btg(f, Y) == kHurting), SameAs("270")},
             {"345", N, FAMILY_WHEN(YearBranchRepeated(f) && Btg(f, Y) == kOwl), SameAs("271")},
             {"346", N, FAMILY_WHEN(PillarClash(Pillar(f, Y), Pillar(f, M)))},
             {"347", U, FAMILY_WHEN((Tg(f, H) == kHurting || Btg(f, H) == kHurting) && HourVoid(f))},
             {"348", F,
              FAMILY_WHEN((Fc(f, H) == 0 || Bfc(f, H) == 0) && Fc(f, H) != 1 && Bfc(f, H) != 1 && !Has(f.Clash(H)) &&
                          !Has(f.TriPunish(H)))},
             {"349", U, FAMILY_WHEN(PairIs(f.Stem(Y), f.Stem(H), sRen, sYi))},
             {.number = "350",
              .cls = U,
              .when = FAMILY_WHEN(AllYang(f) && GS(f, gSeals) < 30),
              .choose = [](const Facts& f, const Site&) { return EarlyOrMiddle(f); },
              .choices = 2},
             {.number = "351",
              .cls = U,
              .when = FAMILY_WHEN(AllYin(f) && GS(f, gWealth) < 30),
              .choose = [](const Facts& f, const Site&) { return EarlyOrMiddle(f); },
              .choices = 2},
             {"352", U, FAMILY_WHEN(AllCutAtTheFoot(f))},
             {"353", U, FAMILY_WHEN(NNayinOverFetalOrigin(f) >= 3)},
             {"354", F, FAMILY_WHEN((Tg(f, Y) == kSeal || Btg(f, Y) == kSeal) && (Fc(f, Y) == 0 || Bfc(f, Y) == 0))},
             {"355", U, FAMILY_WHEN(In(Pillar(f, M), {41, 32}))},
             {"356", U, FAMILY_WHEN(LoneBrotherByName(f)),
              [](const Facts& f, const Site&, const RuleRun&) { return LoneBrotherSentence(f); }},
             {"357", N, FAMILY_WHEN(f.Stem(M) == f.Stem(D) && BranchClash(f.Branch(M), f.Branch(D)) != -1)},
             {"358", U, FAMILY_WHEN(In(Pillar(f, D), {14, 44}) || In(Pillar(f, H), {14, 44}))},
             {"359", U, FAMILY_WHEN(In(Pillar(f, D), {15, 16}))},
             // The strength class: 从旺 (0) counts as below 3.
             {"360", U, FAMILY_WHEN(f.Degree() < 3 && NStemsGrp(f, gPeers) == 0 && NHiddenPeersClashedAway(f) > 0)},
             {"361", N, FAMILY_WHEN(Tg(f, Y) == kSeven || Tg(f, M) == kSeven)},
             {"362", N, FAMILY_WHEN(Btg(f, M) == kSeven)},
             {"363", N, FAMILY_WHEN(Grp(f, Y) == gPeers)},
             {"364", N, FAMILY_WHEN(Grp(f, Y) == gPeers && Has(f.StemComb(Y)))},
             {"365", N, FAMILY_WHEN(Tg(f, M) == kOfficer)},
             {"366", N, FAMILY_WHEN(Tg(f, Y) == kOfficer && f.Male())},
             {"367", N,
              FAMILY_WHEN(NStemsTg(f, kOfficer) > 0 && NStemsTg(f, kDirWealth) > 0 && NStemsTg(f, kSeal) > 0)},
             {"368", N, FAMILY_WHEN(Tg(f, Y) == kIndWealth && Btg(f, Y) == kIndWealth)},
             {"369", N, FAMILY_WHEN(f.Male() && GS(f, gPower) >= 100 && NStemsGrp(f, gPeers) > 0)},
             {"370", N, FAMILY_WHEN(TS(f, kPeer) >= 60 && TS(f, kIndWealth) >= 60)},
             {"371", N,
              FAMILY_WHEN(
                  f.Male() &&
                  CountPillars([&](int q) {
                      return In(Tg(f, q), {kIndWealth, kSeven, kOwl}) && In(Btg(f, q), {kIndWealth, kSeven, kOwl});
                  }) >= 2)},
             {"372", U, FAMILY_WHEN(f.Female() && Bgrp(f, H) == gSeals)},
             // The strength class: 从弱 (6) counts as at least 4.
             {"373", U,
              FAMILY_WHEN(f.Female() && f.Degree() >= 4 &&
                          (Tg(f, H) == kOwl || Btg(f, H) == kOwl || f.Star(H, SpiritStar::YangRen)))},
             {"374", U, FAMILY_WHEN(PairIs(f.Branch(D), f.Branch(H), bChen, bXu))},
             {"375", U, FAMILY_WHEN(f.Female() && (Grp(f, Y) == gWealth || Grp(f, M) == gWealth) && Tg(f, H) == kOwl)},
             {"376", U, FAMILY_WHEN(f.Star(H, SpiritStar::YueGuanFu))},
             {"377", U, FAMILY_WHEN(f.Female() && Ph(f.Stem(D), f.Branch(H)) == 1)},
             {"378", U, FAMILY_WHEN(BranchClash(f.Branch(D), f.Branch(H)) != -1)},
             {"379", U, FAMILY_WHEN(f.Male() && (Tg(f, H) == kHurting || Btg(f, H) == kHurting))},
             {"380", U, FAMILY_WHEN(Tg(f, H) == kSeven && GS(f, gPower) >= 100 && GS(f, gOutput) < 20)},
             // By sex; the second of each pair only when the first did not fire.
             {"381", U, FAMILY_WHEN(ManyOutputs(f))},
             {"382", F,
              FAMILY_WHEN(f.Male() && !ManyOutputs(f) && (Grp(f, H) == gPower || Grp(f, H) == gWealth) &&
                          (GS(f, gPower) >= 80 || GS(f, gWealth) >= 80))},
             {"383", U, FAMILY_WHEN(ManySeals(f))},
             {"384", F,
              FAMILY_WHEN(f.Female() && !ManySeals(f) && (Tg(f, H) == kEating || Grp(f, H) == gWealth) &&
                          (GS(f, gOutput) >= 80 || GS(f, gWealth) >= 80))},
         }});
}

}  // namespace qorvel::judgement::family
