// The family and children section, rules 259 to 304: a second series on the
// household, the loss of parents, twins, grandparents, the children's
// likeness and the parents' lifespans.
#include "judgement/family_terms.h"

namespace qorvel::judgement::family {
namespace {

// Branch p controls its own stem (截脚), stem p controls its own branch.
bool CutAtTheFoot(const Facts& f, int p) { return Ctl(BranchElOf(f, p), StemElOf(f, p)); }
// Calls Ctl with the same two elements as CutAtTheFoot but in the other order; rule 263 needs all
// four pillars cut at the foot, while rule 264 needs only two pillars where this holds, and only
// for a man.
bool StemOverBranch(const Facts& f, int p) { return Ctl(StemElOf(f, p), BranchElOf(f, p)); }

// Rule 272: the power and seal scores against the output and wealth scores.
int LikenessChoice(const Facts& f) {
    // Sets the sum of the gPower and gSeals GS values against that of gOutput and gWealth; for
    // example 80 and 40 against 30 and 50 gives v = 120 - 80 = 40, which is over 30, so sentence 1
    // is chosen.
    const int v = (GS(f, gPower) + GS(f, gSeals)) - (GS(f, gOutput) + GS(f, gWealth));
    // Both bounds are strict: a v of exactly 30 or exactly -30 falls through to sentence 3, so the
    // three returns cover every v and match the three choices of rule 272.
    if (v > 30) return 1;
    if (v < -30) return 2;
    return 3;
}

// The branches with a punishment, a three-punishment or a clash.
int NTroubledBranches(const Facts& f) {
    // A pillar counts once however many of the three troubles it has, so a branch both clashed and
    // punished adds 1; rules 291 and 292 only ask whether the count is above zero.
    return CountPillars([&](int q) { return Has(f.Punish(q)) || f.TriPunish(q) > 0 || Has(f.Clash(q)); });
}

// Only the year and month pillars are compared, all four of their elements against the year
// stem's, so the day and hour pillars play no part in rule 294.
bool OneElement(const Facts& f) {
    const int e = StemElOf(f, Y);
    return BranchElOf(f, Y) == e && StemElOf(f, M) == e && BranchElOf(f, M) == e;
}

// The flags of the pass for rules 296 to 298 and 303 to 304.
bool SealBound(const Facts& f) {
    // The UseFav test does not depend on q, so when it fails every pillar returns false and the
    // flag is false whatever the seals look like.
    return AnyPillar([&](int q) {
        if (!UseFav(f, gSeals)) return false;
        // A 正印 stem needs only a stem combination, while a 正印 branch counts with any of a clash, a
        // six, a trine or a half; either side alone is enough for the pillar.
        if (Tg(f, q) == kSeal && Has(f.StemComb(q))) return true;
        return Btg(f, q) == kSeal && (Has(f.Clash(q)) || Has(f.Six(q)) || Has(f.Trine(q)) || Has(f.Half(q)));
    });
}
bool SealAtBirthInSeason(const Facts& f) {
    // Both tests are on the same pillar: a kSeal stem whose Phase is 0 and whose Season is below
    // 2.
    return AnyPillar([&](int q) { return Tg(f, q) == kSeal && Phase(f, q) == 0 && Season(f, q) < 2; });
}
bool WeakSealDying(const Facts& f) {
    // The Phase test is per pillar but the GS seals limit below 30 is the whole chart's, so a
    // dying seal stem fires only when the seals are weak overall.
    return AnyPillar([&](int q) { return Tg(f, q) == kSeal && In(Phase(f, q), {7, 9}) && GS(f, gSeals) < 30; });
}
bool WealthInSeason(const Facts& f) {
    return AnyPillar([&](int q) {
        // The stem side uses Season and the branch side f.BranchSeason, so a wealth stem and a
        // wealth branch are each judged by their own season call.
        return (Grp(f, q) == gWealth && Season(f, q) < 2) || (Bgrp(f, q) == gWealth && f.BranchSeason(q) < 2);
    });
}
bool SealsDying(const Facts& f) {
    // The same dying phases as WeakSealDying but on any gSeals stem group and with no score limit;
    // rule 303 needs it together with WealthInSeason, which may hold on another pillar.
    return AnyPillar([&](int q) { return Grp(f, q) == gSeals && In(Phase(f, q), {7, 9}); });
}
bool FatherStarAtBirthInSeason(const Facts& f) {
    // The tests of SealAtBirthInSeason, made on a kIndWealth stem instead.
    return AnyPillar([&](int q) { return Tg(f, q) == kIndWealth && Phase(f, q) == 0 && Season(f, q) < 2; });
}

}  // namespace

void AddHouseholdRules(std::vector<Block>& blocks) {
    // All these rules go into one List block and name their pillars directly. Rule 272 has no
    // when, so its choose always picks a sentence. In rule 273 the stem gap is wrapped by
    // FloorMod: a year stem 2 and month stem 8 give FloorMod(-6, 10) = 4, which counts. Rule 269
    // needs two different year and month stems sharing a present stem combination.
    blocks.push_back(
        {Pass::List,
         {
             {"259", U, FAMILY_WHEN(HasStem(f, sBing) && HasStem(f, sRen))},
             {"260", U, FAMILY_WHEN(f.Branch(M) == bWu && f.Clash(M) == 1)},
             {"261", U,
              FAMILY_WHEN(HasStem(f, sYi) && HasStem(f, sXin) && HasStem(f, sDing) && HasBranch(f, bSi) &&
                          HasBranch(f, bHai) && HasBranch(f, bYou))},
             {"262", U,
              FAMILY_WHEN(HasStem(f, sGui) && HasStem(f, sYi) && HasStem(f, sRen) && HasBranch(f, bMao) &&
                          HasBranch(f, bYou))},
             {"263", U, FAMILY_WHEN(CountPillars([&](int q) { return CutAtTheFoot(f, q); }) == 4)},
             {"264", U, FAMILY_WHEN(CountPillars([&](int q) { return StemOverBranch(f, q); }) >= 2 && f.Male())},
             {"265", N, FAMILY_WHEN(AllYang(f) && f.Results().FetalOrigin % 2 == 1)},
             {"266", N, FAMILY_WHEN(AllYin(f) && f.Results().FetalOrigin % 2 == 0)},
             {"267", N,
              FAMILY_WHEN((NStemsAmong(f, {sBing, sDing}) >= 3 && DayOrHourBranch(f, bYin)) ||
                          (NStemsAmong(f, {sRen, sGui}) >= 3 && DayOrHourBranch(f, bShen)))},
             {"268", N, FAMILY_WHEN(Pillar(f, D) == 34 || Pillar(f, H) == 34)},
             {"269", N,
              FAMILY_WHEN(Grp(f, Y) == gPeers && f.StemComb(Y) == f.StemComb(M) && Has(f.StemComb(Y)) &&
                          f.Stem(Y) != f.Stem(M))},
             {"270", N, FAMILY_WHEN(YearBranchRepeated(f) && Btg(f, Y) == kHurting)},
             {"271", N, FAMILY_WHEN(YearBranchRepeated(f) && Btg(f, Y) == kOwl)},
             // Always one of three sentences.
             {.number = "272",
              .cls = N,
              .choose = [](const Facts& f, const Site&) { return LikenessChoice(f); },
              .choices = 3},
             {"273", N, FAMILY_WHEN(In(FloorMod(f.Stem(Y) - f.Stem(M), 10), {4, 6}) && Clashes(f, Y, M))},
             {"274", U, FAMILY_WHEN(Clashes(f, D, H))},
             // The day branch is never void by its own pillar's decade, so this
             // rule does not fire on a cast chart; it is kept as it stands.
             {"275", U, FAMILY_WHEN(f.Male() && f.Star(D, SpiritStar::KongWang) && f.Star(H, SpiritStar::KongWang))},
             {"276", N, FAMILY_WHEN(f.Star(M, SpiritStar::LuShen))},
             {"277", N, FAMILY_WHEN(f.Star(M, SpiritStar::YangRen))},
             {"278", U, FAMILY_WHEN(Tg(f, H) == kEating && Btg(f, H) == kEating && Btg(f, M) == kEating)},
             {"279", U, FAMILY_WHEN(NStemsTg(f, kSeven) > 0)},
             {"280", U, FAMILY_WHEN(NStemsTg(f, kOfficer) > 0)},
             {"281", U, FAMILY_WHEN(Tg(f, Y) == kPeer && Tg(f, M) == kPeer && NStemsTg(f, kIndWealth) == 0)},
             {"282", U, FAMILY_WHEN(Btg(f, Y) == kDirWealth && Btg(f, M) == kDirWealth)},
             // The day stem has no ten god, so it never counts here.
             {"283", U, FAMILY_WHEN(Tg(f, M) == kSeven && (Tg(f, Y) == kSeven || Tg(f, H) == kSeven))},
             {"284", U, FAMILY_WHEN(f.Male() && Tg(f, H) == kEating && (Tg(f, M) == kEating || Btg(f, M) == kEating))},
             {"285", N, FAMILY_WHEN(f.Female() && Btg(f, H) == kSeal && T(f, kSeal) > 1)},
             {"286", U, FAMILY_WHEN(Btg(f, M) == kHurting)},
             {"287", U, FAMILY_WHEN(f.Star(Y, SpiritStar::KongWang) && f.Star(M, SpiritStar::KongWang))},
             {"288", N, FAMILY_WHEN(T(f, kOwl) >= 2 && T(f, kSeal) == 0)},
             {"289", N, FAMILY_WHEN(HasPillar(f, 50) && HasStem(f, sJia))},
             {"290", N,
              FAMILY_WHEN(HasStem(f, sJia) && HasStem(f, sYi) && HasBranch(f, bYin) && HasBranch(f, bMao) &&
                          f.AnyStar(SpiritStar::KongWang))},
             {"291", U, FAMILY_WHEN(AllYang(f) && NTroubledBranches(f) > 0)},
             {"292", U, FAMILY_WHEN(AllYin(f) && NTroubledBranches(f) > 0)},
             {"293", N,
              FAMILY_WHEN((In(kSeven, {Tg(f, Y), Btg(f, Y), Tg(f, M), Btg(f, M)}) && Grp(f, H) == gWealth) ||
                          (In(kIndWealth, {Tg(f, Y), Btg(f, Y), Tg(f, M), Btg(f, M)}) && Grp(f, H) == gPower))},
             {"294", N, FAMILY_WHEN(OneElement(f))},
             {"295", U, FAMILY_WHEN(GS(f, gWealth) - GS(f, gSeals) >= 200 && GS(f, gSeals) > 0)},
             // The flags of one pass over the pillars, each sentence once.
             {"296", N, FAMILY_WHEN(SealBound(f))},
             {"297", F, FAMILY_WHEN(SealAtBirthInSeason(f))},
             {"298", U, FAMILY_WHEN(WeakSealDying(f))},
             {"299", U, FAMILY_WHEN(Clashes(f, H, Y))},
             {"300", U, FAMILY_WHEN(Gen(StemElOf(f, Y), BranchElOf(f, Y)) && Gen(StemElOf(f, Y), BranchElOf(f, H)))},
             {"301", U, FAMILY_WHEN(Gen(BranchElOf(f, Y), StemElOf(f, Y)) && Gen(BranchElOf(f, Y), BranchElOf(f, H)))},
             {"302", U, FAMILY_WHEN(TS(f, kRob) > TS(f, kPeer))},
             {"303", N, FAMILY_WHEN(WealthInSeason(f) && SealsDying(f))},
             {"304", F, FAMILY_WHEN(FatherStarAtBirthInSeason(f))},
         }});
}

}  // namespace qorvel::judgement::family
