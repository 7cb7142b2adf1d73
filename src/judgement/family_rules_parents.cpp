// The family and children section, rules 4 to 90: household signs and the
// parents.
#include "judgement/family_terms.h"

namespace qorvel::judgement::family {
namespace {

// Only a Punish value of exactly 1 counts here, while any TriPunish that Has accepts counts; rules
// 10 and 83 and PunishedAndClashed share this test.
bool PunishedOrSelf(const Facts& f, int p) { return Has(f.TriPunish(p)) || f.Punish(p) == 1; }

// The year pillar, or the pillar of some 正印 stem, carries star X.
bool YearOrSealStar(const Facts& f, int star) {
    // The year pillar counts whatever its ten god; any other pillar counts only with a kSeal stem,
    // and the year is checked first so AnyPillar runs only when it fails. Rules 18, 19 and 21 use
    // it with different stars.
    return f.Star(Y, star) || AnyPillar([&](int q) { return Tg(f, q) == kSeal && f.Star(q, star); });
}

// The range is inclusive at both ends and rests on the branch numbering; with bMao and bShen as in
// rule 4, a branch equal to either bound still passes.
bool AllBranchesIn(const Facts& f, int low, int high) {
    // Stops at the first pillar outside the range, so a true result means every pillar was
    // checked.
    for (int q : kPillars)
        if (f.Branch(q) < low || f.Branch(q) > high) return false;
    return true;
}
// The per-pillar opposite of AllBranchesIn, not its negation: a chart with some branches inside
// the range and some outside makes both false, so rules 4 and 5 both stay silent.
bool NoBranchIn(const Facts& f, int low, int high) {
    for (int q : kPillars)
        if (f.Branch(q) >= low && f.Branch(q) <= high) return false;
    return true;
}

// Pure yang or pure yin with a punishment (three-punishment or 子卯) and a
// clash somewhere.
bool PunishedAndClashed(const Facts& f) {
    // The two AnyPillar calls are independent, so the punishment and the clash may sit on
    // different pillars; the pure yang or pure yin part is tested by rules 11 and 12 through
    // AllYang and AllYin.
    return AnyPillar([&](int q) { return PunishedOrSelf(f, q); }) && AnyPillar([&](int q) { return Has(f.Clash(q)); });
}

}  // namespace

// Appends its blocks in rule order: List blocks name the fixed pillars Y, M, D and H, Pillars
// blocks write their tests on p, and one StemPairs block tests a and b. A List rule that must look
// at every pillar wraps AnyPillar itself, as rule 53 does.
void AddParentRules(std::vector<Block>& blocks) {
    // ---- household signs, parents ----------------------------------------------------
    blocks.push_back(
        {Pass::List,
         {
             {"4", U, FAMILY_WHEN(AllBranchesIn(f, bMao, bShen))},
             {"5", U, FAMILY_WHEN(NoBranchIn(f, bMao, bShen))},
             {"6", N, FAMILY_WHEN(HasPillar(f, 50) && HasStem(f, sJia))},
             {"7", U, FAMILY_WHEN(f.NStem(sJia) == 1 && f.NStem(sYi) == 1 && f.NStem(sRen) == 1 && f.NStem(sGui) == 1)},
             {"8", U, FAMILY_WHEN(HasBranch(f, bXu) && HasBranch(f, bHai) && HasStem(f, sRen) && HasStem(f, sGui))},
             {"9", N, FAMILY_WHEN(HasBranch(f, bYin) && HasBranch(f, bMao) && HasStem(f, sJia) && HasStem(f, sYi))},
             {"10", N, FAMILY_WHEN(Tg(f, Y) == kSeal && Grp(f, M) == gWealth && PunishedOrSelf(f, Y))},
             {"11", U, FAMILY_WHEN(PunishedAndClashed(f) && AllYang(f))},
             {"12", U, FAMILY_WHEN(PunishedAndClashed(f) && AllYin(f))},
             {"13", U, FAMILY_WHEN(Btg(f, M) == kOwl && ST(f, kEating) > 0 && GS(f, gOutput) >= 90)},
             {"14", U, FAMILY_WHEN(T(f, kOwl) > 3 && SG(f, gWealth) == 0 && (Tg(f, Y) == kOwl || Btg(f, Y) == kOwl))},
             {"15", U, FAMILY_WHEN(Tg(f, Y) == kOwl || Btg(f, Y) == kOwl)},
             {"16", U,
              FAMILY_WHEN(Tg(f, Y) == kIndWealth && Tg(f, M) == kIndWealth &&
                          (Season(f, Y) < 2 || MG(f, gWealth) > 0))},
             {"17", U,
              FAMILY_WHEN(Tg(f, M) == kSeven && f.Star(D, SpiritStar::YangRen) && Has(f.Clash(D)) &&
                          (Has(f.TriPunish(D)) || Has(f.Punish(D))))},
             {"18", N, FAMILY_WHEN(YearOrSealStar(f, SpiritStar::YiMa))},
             {"19", N, FAMILY_WHEN(YearOrSealStar(f, SpiritStar::HuaGai))},
             {"20", F, FAMILY_WHEN(f.Star(Y, SpiritStar::TianDe) || f.Star(Y, SpiritStar::YueDe))},
             {"21", F, FAMILY_WHEN(YearOrSealStar(f, SpiritStar::TaoHua))},
             {"22", N, FAMILY_WHEN(Bgrp(f, D) == gWealth && Tg(f, H) == kRob && Fc(f, H) == 1)},
             {"23", F, FAMILY_WHEN(Gen(BranchElOf(f, D), BranchElOf(f, Y)) && f.Male() && Bfc(f, D) == 0)},
         }});
    // Both rules read the pillar's own stem and branch through Ph and pass the result to Growing,
    // and both require pillar p to be unclashed.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"24", F, FAMILY_WHEN(Tg(f, p) == kSeal && !Has(f.Clash(p)) && Growing(Ph(f.Stem(p), f.Branch(p))))},
             {"25", F, FAMILY_WHEN(Tg(f, p) == kIndWealth && !Has(f.Clash(p)) && Growing(Ph(f.Stem(p), f.Branch(p))))},
         }});
    // Rules 26 and 27 look only at the year or month stem; rule 28 needs the month free of every
    // combination kind tested, trine, half, assembly and six.
    blocks.push_back({Pass::List,
                      {
                          {"26", N, FAMILY_WHEN(Tg(f, Y) == kPeer)},
                          {"27", N, FAMILY_WHEN(Tg(f, M) == kPeer)},
                          {"28", U,
                           FAMILY_WHEN(Tg(f, M) == kSeven && f.Star(M, SpiritStar::YangRen) && !Has(f.Trine(M)) &&
                                       !Has(f.Half(M)) && !Has(f.Assembly(M)) && !Has(f.Six(M)))},
                          {"29", N, FAMILY_WHEN(Tg(f, M) == kIndWealth && L(f) < 2)},
                          {"30", U, FAMILY_WHEN(Clashes(f, M, D) && Btg(f, M) == kSeal)},
                      }});
    // Rules 31 and 32 differ only in Phase 0 or 1 for an unclashed kSeal stem, and rules 33 and 35
    // do the same for kOwl, rule 33 needing Fc not 0 instead of no clash.
    blocks.push_back({Pass::Pillars,
                      {
                          {"31", F, FAMILY_WHEN(Tg(f, p) == kSeal && Phase(f, p) == 0 && !Has(f.Clash(p)))},
                          {"32", N, FAMILY_WHEN(Tg(f, p) == kSeal && Phase(f, p) == 1 && !Has(f.Clash(p)))},
                          {"33", U, FAMILY_WHEN(Tg(f, p) == kOwl && Phase(f, p) == 0 && Fc(f, p) != 0)},
                          {"34", U, FAMILY_WHEN(Tg(f, p) == kRob && Btg(f, p) == kRob && Fc(f, p) == 1)},
                          {"35", N, FAMILY_WHEN(Tg(f, p) == kOwl && Phase(f, p) == 1 && !Has(f.Clash(p)))},
                      }});
    // Rules 36 and 37 need the KongWang star and Unfilled on the same pillar; rule 39 needs a
    // clash plus a punishment or three-punishment on one kEating pillar.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"36", U, FAMILY_WHEN(Tg(f, p) == kIndWealth && f.Star(p, SpiritStar::KongWang) && Unfilled(f, p))},
             {"37", U, FAMILY_WHEN(Tg(f, p) == kDirWealth && f.Star(p, SpiritStar::KongWang) && Unfilled(f, p))},
             {"38", U, FAMILY_WHEN(Tg(f, p) == kOwl && Phase(f, p) == 10 && Fc(f, p) != 0)},
             {"39", U,
              FAMILY_WHEN(Tg(f, p) == kEating && Has(f.Clash(p)) && (Has(f.TriPunish(p)) || Has(f.Punish(p))))},
         }});
    // Rule 42 asks for an Assembly value of exactly 3; rule 44 sets the month branch element
    // against the year Nayin; rules 58 and 59 fail on a clashed or three-punished year.
    blocks.push_back(
        {Pass::List,
         {
             {"40", U, FAMILY_WHEN(Tg(f, Y) == kOwl && Fc(f, Y) == 1)},
             {"41", N, FAMILY_WHEN(Tg(f, Y) == kOwl && Fc(f, Y) == 0 && Phase(f, Y) == 11)},
             {"42", U, FAMILY_WHEN(f.Assembly(Y) == 3)},
             {"43", U, FAMILY_WHEN(Has(f.Clash(M)))},
             {"44", U, FAMILY_WHEN(Ctl(BranchElOf(f, M), Nayin(f, Y)))},
             {"45", U, FAMILY_WHEN(T(f, kIndWealth) == 0 && GS(f, gSeals) >= 90)},
             {"46", U, FAMILY_WHEN(G(f, gPeers) >= 3 && UnfEne(f, gPeers))},
             {"47", U, FAMILY_WHEN(f.Female() && G(f, gWealth) >= 3 && GS(f, gWealth) >= 90)},
             {"48", U, FAMILY_WHEN(Tg(f, Y) == kSeven && f.Star(Y, SpiritStar::YangRen))},
             {"49", U,
              FAMILY_WHEN(Tg(f, Y) == kSeven && (f.Star(Y, SpiritStar::YangRen) || f.Star(Y, SpiritStar::JieSha) ||
                                                 f.Star(Y, SpiritStar::ZaiSha)))},
             {"50", U, FAMILY_WHEN(f.Star(M, SpiritStar::YangRen))},
             {"51", U,
              FAMILY_WHEN(Bgrp(f, M) == gSeals &&
                          (Grp(f, Y) == gWealth || Grp(f, M) == gWealth || Grp(f, H) == gWealth))},
             {"52", U, FAMILY_WHEN(Btg(f, D) == kEating && Tg(f, H) == kEating && Btg(f, H) == kEating)},
             // Once over the pillars: a single rule, so any pillar that meets it.
             {"53", U, FAMILY_WHEN(AnyPillar([&](int q) {
                  // The gSeals branch group and the GuChen or GuaSu star must both be on the same
                  // pillar q.
                  return Bgrp(f, q) == gSeals && (f.Star(q, SpiritStar::GuChen) || f.Star(q, SpiritStar::GuaSu));
              }))},
             {"54", U, FAMILY_WHEN(Clashes(f, D, Y))},
             {"55", N, FAMILY_WHEN(NStemsTg(f, kIndWealth) == 2)},
             {"56", N, FAMILY_WHEN(NStemsTg(f, kSeal) == 2)},
             {"57", F, FAMILY_WHEN(f.Star(Y, SpiritStar::TianYi) || f.Star(M, SpiritStar::TianYi))},
             {"58", F, FAMILY_WHEN(Gen(BranchElOf(f, M), StemElOf(f, Y)) && !Has(f.Clash(Y)) && !Has(f.TriPunish(Y)))},
             {"59", F,
              FAMILY_WHEN(Gen(BranchElOf(f, M), BranchElOf(f, Y)) && !Has(f.Clash(Y)) && !Has(f.TriPunish(Y)))},
             {"60", F, FAMILY_WHEN(UseFav(f, Grp(f, Y)))},
             {"61", F, FAMILY_WHEN(Gen(BranchElOf(f, Y), StemElOf(f, Y)))},
             {"62", F, FAMILY_WHEN(Gen(StemElOf(f, Y), BranchElOf(f, Y)))},
             {"63", N, FAMILY_WHEN(StemElOf(f, Y) == BranchElOf(f, Y))},
             {"64", F,
              FAMILY_WHEN((Tg(f, Y) == kSeal || Btg(f, Y) == kSeal) &&
                          (f.Star(Y, SpiritStar::XueTang) || f.Star(Y, SpiritStar::CiGuan)))},
             {"65", F, FAMILY_WHEN((Tg(f, Y) == kEating || Btg(f, Y) == kEating) && ST(f, kOwl) == 0)},
             {"66", F, FAMILY_WHEN(Gen(BranchElOf(f, Y), BranchElOf(f, D)))},
             {"67", F, FAMILY_WHEN(Gen(BranchElOf(f, D), BranchElOf(f, Y)))},
             {"68", F, FAMILY_WHEN((Tg(f, Y) == kSeal || Tg(f, M) == kSeal || Tg(f, H) == kSeal) && L(f) < 3)},
             {"69", U, FAMILY_WHEN(Tg(f, Y) == kHurting)},
             {"70", U, FAMILY_WHEN(G(f, gWealth) >= 4)},
         }});
    // Rule 72 joins per-pillar tests with the chart-wide G count of gPeers at least 3, so once
    // that count is met every pillar whose stem and branch are both gPeers with Fc 1 qualifies.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"71", U, FAMILY_WHEN(Grp(f, p) == gPeers && f.Star(p, SpiritStar::YangRen) && Fc(f, p) == 1)},
             {"72", U, FAMILY_WHEN(Grp(f, p) == gPeers && Bgrp(f, p) == gPeers && G(f, gPeers) >= 3 && Fc(f, p) == 1)},
             {"73", U, FAMILY_WHEN(Tg(f, p) == kIndWealth && Phase(f, p) == 8 && !Has(f.Clash(p)))},
             {"74", U,
              FAMILY_WHEN(Tg(f, p) == kIndWealth &&
                          (f.Star(p, SpiritStar::KongWang) || Phase(f, p) == 7 || Phase(f, p) == 9))},
         }});
    // Rule 75 tests Bfc, the branch side, while rule 76 fires on any clashed kSeal pillar.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"75", U, FAMILY_WHEN(Tg(f, p) == kHurting && f.Star(p, SpiritStar::YangRen) && Bfc(f, p) == 1)},
             {"76", U, FAMILY_WHEN(Tg(f, p) == kSeal && Has(f.Clash(p)))},
         }});
    blocks.push_back(
        {Pass::List,
         {
             {"77", U, FAMILY_WHEN(f.AnyStar(SpiritStar::YangRen))},
             {"78", U, FAMILY_WHEN(G(f, gWealth) >= 3 && GS(f, gSeals) < 40)},
             {"79", U, FAMILY_WHEN(f.Star(D, SpiritStar::WangShen) && f.Star(H, SpiritStar::WangShen))},
             {"80", U, FAMILY_WHEN(Btg(f, Y) == kOfficer && AnyPillar([&](int q) {
                                       // Excluding Y keeps the year from being tested against
                                       // itself, so only another pillar that clashes the year and
                                       // has a kHurting branch counts.
                                       return q != Y && Clashes(f, q, Y) && Btg(f, q) == kHurting;
                                   }))},
             {"81", U, FAMILY_WHEN(Tg(f, Y) == kEating && Tg(f, M) == kOwl)},
             {"82", N, FAMILY_WHEN(Tg(f, Y) == kOfficer && Tg(f, M) == kHurting)},
             {"83", U,
              FAMILY_WHEN((Has(f.Harm(Y)) || Has(f.Harm(M))) && (PunishedOrSelf(f, Y) || PunishedOrSelf(f, M)) &&
                          (Tg(f, Y) == kSeven || Tg(f, M) == kSeven))},
         }});
    // Each rule compares the Tg of the two stems a and b with PairIs; rule 84 alone is limited to
    // a woman.
    blocks.push_back({Pass::StemPairs,
                      {
                          {"84", U, FAMILY_WHEN(f.Female() && PairIs(Tg(f, a), Tg(f, b), kHurting, kOwl))},
                          {"85", U, FAMILY_WHEN(PairIs(Tg(f, a), Tg(f, b), kOfficer, kSeven))},
                          {"86", U, FAMILY_WHEN(PairIs(Tg(f, a), Tg(f, b), kEating, kOwl))},
                          {"87", N, FAMILY_WHEN(PairIs(Tg(f, a), Tg(f, b), kSeal, kOwl))},
                      }});
    // The three rules share the GS thresholds of 90 and 40; rule 90 also needs G of gPower at
    // least 3 and UnfEne on gSeals.
    blocks.push_back({Pass::List,
                      {
                          {"88", U, FAMILY_WHEN(GS(f, gPower) >= 90 && GS(f, gSeals) < 40)},
                          {"89", U, FAMILY_WHEN(GS(f, gWealth) >= 90 && GS(f, gSeals) < 40)},
                          {"90", U, FAMILY_WHEN(GS(f, gSeals) >= 90 && G(f, gPower) >= 3 && UnfEne(f, gSeals))},
                      }});
}

}  // namespace qorvel::judgement::family
