// The family and children section, rules 144 to 258: children, twins and the
// palace of the children.
#include "judgement/family_terms.h"

namespace qorvel::judgement::family {
namespace {

// Shorthand for a star on the hour pillar. Rules 158, 163 to 165, 183, 189, 191, 208, 212, 226,
// 254 and 255 use it.
bool HourStar(const Facts& f, int star) { return f.Star(H, star); }

// The counts the twins rules read: the branches 亥, 巳 and 寅 申 巳 亥.
int NPost(const Facts& f) {
    // Counts pillars, not distinct branches: with 寅, 申, 巳 and 寅 all four pillars count, giving 4.
    return CountPillars([&](int q) { return In(f.Branch(q), {bYin, bShen, bSi, bHai}); });
}
// Needs at least three of the four branches from that set. With 亥, 亥, 巳, 巳 both ManyHai and ManySi
// hold, so rules 205 and 206 both speak. With 寅, 申, 亥, 子 neither holds, so only rule 207 speaks.
bool Twins(const Facts& f) { return NPost(f) >= 3; }
// At least two 亥 among the four branches, counting repeats.
bool ManyHai(const Facts& f) { return f.NBranch(bHai) >= 2; }
// At least two 巳; this is the counterpart of ManyHai and is used by rule 206.
bool ManySi(const Facts& f) { return f.NBranch(bSi) >= 2; }

// Rules 214 and 215 count for a woman only; for a man the counts stay 0.
int WomanCount(const Facts& f, int count) { return f.Female() ? count : 0; }
// For a female chart the count passes through unchanged. For a man it is always 0, so the "> 0"
// tests in rules 214 and 215 fail whatever the stems are.
int NHurtingWoman(const Facts& f) { return WomanCount(f, NStemsTg(f, kHurting)); }
// Counts kOwl stems the same way; rule 214 needs both this count and NHurtingWoman to be positive.
int NOwlWoman(const Facts& f) { return WomanCount(f, NStemsTg(f, kOwl)); }
// Counts pillars where Tg and Btg both give kEating; rule 215 needs at least one such pillar.
int NDoubleEatingWoman(const Facts& f) {
    return WomanCount(f, CountPillars([&](int q) { return Tg(f, q) == kEating && Btg(f, q) == kEating; }));
}

// Ten god g among the four stems and the four branches' main qi together.
int NStemsAndMainQi(const Facts& f, int g) {
    // A pillar that matches on both stem and branch counts twice. One pillar with kOwl on both
    // sides therefore gives 2 and meets the ">= 2" of rule 234 by itself.
    return CountPillars([&](int q) { return Tg(f, q) == g; }) + CountPillars([&](int q) { return Btg(f, q) == g; });
}

// The output-star pillars with 天德 or 月德.
int NOutputVirtue(const Facts& f) {
    // The hour pillar can be one of these pillars, so rule 189 can hold on the hour alone when it
    // is an output pillar carrying either virtue star.
    return CountPillars(
        [&](int q) { return Grp(f, q) == gOutput && (f.Star(q, SpiritStar::TianDe) || f.Star(q, SpiritStar::YueDe)); });
}

// True only when Has is false for all four relations read from the hour. Rule 211 combines it with
// Phase(f, H) == 8; rule 212 also requires no Six relation on the hour.
bool HourOpen(const Facts& f) { return !Has(f.Clash(H)) && !Has(f.Trine(H)) && !Has(f.Half(H)) && !Has(f.Assembly(H)); }

}  // namespace

// Appends the blocks for rules 144 to 258, in rule-number order, after whatever the vector already
// holds. In Pillars blocks a rule reads the current pillar as p, in StemPairs blocks the two stems
// as a and b, and in List blocks only named pillars. In the first block, 144 reads the phase of
// the stem against its own branch, while 145 and 146 read it against the hour branch.
void AddChildRules(std::vector<Block>& blocks) {
    // The pass also counts the 食神 stems for rule 147.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"144", F,
              FAMILY_WHEN(Grp(f, p) == gPower && Growing(Ph(f.Stem(p), f.Branch(p))) && ST(f, kHurting) == 0)},
             {"145", F,
              FAMILY_WHEN(Grp(f, p) == gPower && GS(f, gPower) >= 90 && Growing(Ph(f.Stem(p), f.Branch(H))) &&
                          ST(f, kHurting) == 0)},
             {"146", F, FAMILY_WHEN(Grp(f, p) == gPower && Ph(f.Stem(p), f.Branch(H)) == 3 && ST(f, kHurting) == 0)},
         }});
    // Rule 147 is rule 148's condition plus two more tests, so whenever 147 holds, 148 holds too.
    // Rule 151 accepts the power and wealth groups on the hour stem and branch in either
    // arrangement. Rules 159 to 161 each need the hour branch to have no clash.
    blocks.push_back(
        {Pass::List,
         {
             {"147", F, FAMILY_WHEN(NStemsTg(f, kEating) == 1 && UseFav(f, gOutput) && ST(f, kOwl) == 0)},
             {"148", F, FAMILY_WHEN(UseFav(f, gOutput))},
             {"149", F, FAMILY_WHEN(L(f) >= 4 && GS(f, gOutput) > 0 && GS(f, gSeals) == 0)},
             {"150", F, FAMILY_WHEN(f.Male() && TS(f, kSeven) >= 90 && GS(f, gOutput) > 0)},
             {"151", F,
              FAMILY_WHEN(
                  ((Grp(f, H) == gPower && Bgrp(f, H) == gWealth) || (Bgrp(f, H) == gPower && Grp(f, H) == gWealth)) &&
                  GS(f, gWealth) >= 90)},
             {"152", F,
              FAMILY_WHEN(NStemsTg(f, kOfficer) > 0 && NStemsTg(f, kHurting) == 0 && f.Star(D, SpiritStar::GuLuan))},
             {"153", N, FAMILY_WHEN(T(f, kOfficer) >= 3)},
             // The hour pillar's number only: 丁酉, 丁亥, 癸卯, 癸未.
             {"154", F, FAMILY_WHEN(In(Pillar(f, H), {34, 24, 40, 20}))},
             {"155", F, FAMILY_WHEN(Tg(f, H) == kSeven && GS(f, gOutput) > 10)},
             {"156", F, FAMILY_WHEN(Tg(f, H) == kSeal)},
             {"157", F, FAMILY_WHEN(f.Female() && f.AnyStar(SpiritStar::TianDe) && f.AnyStar(SpiritStar::YueDe))},
             {"158", N, FAMILY_WHEN(Tg(f, H) == kHurting && HourStar(f, SpiritStar::YiMa))},
             {"159", F, FAMILY_WHEN(Bgrp(f, H) == gWealth && !Has(f.Clash(H)))},
             {"160", F, FAMILY_WHEN(Btg(f, H) == kEating && !Has(f.Clash(H)))},
             {"161", F, FAMILY_WHEN(Btg(f, H) == kOfficer && !Has(f.Clash(H)))},
         }});
    // The pass also counts the output-star pillars with 华盖, 桃花 and 驿马.
    blocks.push_back(
        {Pass::Pillars,
         {{"162", F, FAMILY_WHEN(Grp(f, p) == gOutput && f.Star(p, SpiritStar::TianYi) && ST(f, kOwl) == 0)}}});
    // Rules 163 to 165 need the star in two places: on the hour, and on some output-star pillar,
    // which may be the hour itself. Rules 172 and 173 both take a kPeer hour stem and split on
    // Fc(f, H) being 1 or 0; 172 also needs ST(f, kPeer) >= 2.
    blocks.push_back(
        {Pass::List,
         {
             // Both the hour's star and an output-star pillar with it.
             {"163", N, FAMILY_WHEN(NOutputWith(f, SpiritStar::HuaGai) > 0 && HourStar(f, SpiritStar::HuaGai))},
             {"164", U, FAMILY_WHEN(NOutputWith(f, SpiritStar::TaoHua) > 0 && HourStar(f, SpiritStar::TaoHua))},
             {"165", N, FAMILY_WHEN(NOutputWith(f, SpiritStar::YiMa) > 0 && HourStar(f, SpiritStar::YiMa))},
             {"166", F, FAMILY_WHEN(Btg(f, H) == kOwl && UseFav(f, gSeals))},
             {"167", U, FAMILY_WHEN(Tg(f, H) == kSeven && Fc(f, H) == 1)},
             {"168", U, FAMILY_WHEN(T(f, kSeal) >= 3 && GS(f, gSeals) >= 150)},
             {"169", F, FAMILY_WHEN(Tg(f, H) == kSeal && Fc(f, H) == 0)},
             {"170", U, FAMILY_WHEN(f.Female() && T(f, kOwl) >= 3 && ST(f, kOwl) > 0 && UnfEne(f, gSeals))},
             {"171", U, FAMILY_WHEN(Tg(f, H) == kHurting && Btg(f, H) == kHurting)},
             {"172", U, FAMILY_WHEN(Tg(f, H) == kPeer && Fc(f, H) == 1 && ST(f, kPeer) >= 2)},
             {"173", F, FAMILY_WHEN(Tg(f, H) == kPeer && Fc(f, H) == 0)},
             {"174", U, FAMILY_WHEN(Tg(f, Y) == kHurting && Tg(f, H) == kHurting)},
             {"175", U, FAMILY_WHEN(Btg(f, H) == kHurting && Bfc(f, H) == 1 && Btg(f, D) == kRob)},
         }});
    // Each rule is tried on the current pillar p. Rule 176 needs a female chart as well as a kOwl
    // stem over a kEating branch with Fc 1. Rule 179 pairs a kRob stem with Fc 0 with SG(f,
    // gPower) > 0.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"176", U, FAMILY_WHEN(Tg(f, p) == kOwl && Btg(f, p) == kEating && Fc(f, p) == 1 && f.Female())},
             {"177", U, FAMILY_WHEN(Tg(f, p) == kHurting && Btg(f, p) == kRob && Fc(f, p) == 1)},
             {"178", F, FAMILY_WHEN(Tg(f, p) == kHurting && f.Star(p, SpiritStar::TianYi) && Fc(f, p) == 0)},
             {"179", U, FAMILY_WHEN(Tg(f, p) == kRob && Fc(f, p) == 0 && SG(f, gPower) > 0)},
         }});
    // The first 七杀 stem whose branch is punished, and no further.
    blocks.push_back(
        {Pass::Pillars, {{"180", U, FAMILY_WHEN(Tg(f, p) == kSeven && (Has(f.Punish(p)) || Has(f.TriPunish(p))))}}});
    // Rule 183 accepts any nonzero Fc(f, H), which is wider than the == 1 of rules 184 and 186;
    // rules 185 and 187 need it to be 0. Rule 182 needs L(f) >= 4 and G(f, gPower) of 0.
    blocks.push_back(
        {Pass::List,
         {
             {"181", U, FAMILY_WHEN(f.Female() && ST(f, kOwl) > 0 && GS(f, gSeals) >= 90 && UnfEne(f, gSeals))},
             {"182", U, FAMILY_WHEN(L(f) >= 4 && T(f, kPeer) >= 3 && SG(f, gSeals) > 0 && G(f, gPower) == 0)},
             {"183", U, FAMILY_WHEN(Tg(f, H) == kPeer && HourStar(f, SpiritStar::YangRen) && Fc(f, H) != 0)},
             {"184", U, FAMILY_WHEN(Tg(f, H) == kRob && Fc(f, H) == 1)},
             {"185", F, FAMILY_WHEN(Tg(f, H) == kEating && Fc(f, H) == 0)},
             {"186", U, FAMILY_WHEN(Tg(f, H) == kHurting && Fc(f, H) == 1)},
             {"187", F, FAMILY_WHEN(Tg(f, H) == kDirWealth && Fc(f, H) == 0)},
         }});
    // The pass also counts the output-star pillars with 天德 or 月德.
    blocks.push_back(
        {Pass::Pillars,
         {{"188", F, FAMILY_WHEN(Grp(f, p) == gOutput && Growing(Ph(f.Stem(p), f.Branch(p))) && ST(f, kOwl) == 0)}}});
    // Rule 191 allows the two stars to sit on different pillars: LuShen on the day with YiMa on
    // the hour passes, as do both on one pillar. Rule 190 needs a kOfficer hour stem in a Growing
    // phase.
    blocks.push_back(
        {Pass::List,
         {
             {"189", F,
              FAMILY_WHEN(NOutputVirtue(f) > 0 && (HourStar(f, SpiritStar::TianDe) || HourStar(f, SpiritStar::YueDe)))},
             {"190", F, FAMILY_WHEN(Tg(f, H) == kOfficer && Growing(Phase(f, H)))},
             {"191", F,
              FAMILY_WHEN((f.Star(D, SpiritStar::LuShen) || HourStar(f, SpiritStar::LuShen)) &&
                          (f.Star(D, SpiritStar::YiMa) || HourStar(f, SpiritStar::YiMa)))},
         }});
    // The pass also counts the 食神 stems (and whether one is in season) and
    // the 正官 stems for rules 194 to 196.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"192", N, FAMILY_WHEN(Tg(f, p) == kSeven && Btg(f, p) == kSeven)},
             {"193", F, FAMILY_WHEN(Grp(f, p) == gOutput && !Has(f.Clash(p)) && L(f) >= 4 && ST(f, kOwl) == 0)},
         }});
    // Rules 194 and 195 exclude each other through the count of kEating stems, exactly 1 against
    // at least 2. Rule 194 also needs some kEating stem with Season below 2. Rule 199 holds when
    // UseFav accepts the group of either the hour stem or the hour branch.
    blocks.push_back(
        {Pass::List,
         {
             {"194", F,
              FAMILY_WHEN(NStemsTg(f, kEating) == 1 && T(f, kOwl) == 0 && T(f, kEating) == 1 &&
                          AnyPillar([&](int q) { return Tg(f, q) == kEating && Season(f, q) < 2; }))},
             {"195", N, FAMILY_WHEN(NStemsTg(f, kEating) >= 2 && T(f, kEating) >= 3)},
             {"196", F, FAMILY_WHEN(NStemsTg(f, kOfficer) == 1 && T(f, kSeven) == 0 && TS(f, kOfficer) >= 90)},
             {"197", U, FAMILY_WHEN(G(f, gSeals) >= 3)},
             // The condition of rule 148: both sentences are added.
             {"198", F, FAMILY_WHEN(UseFav(f, gOutput))},
             {"199", F, FAMILY_WHEN(UseFav(f, Grp(f, H)) || UseFav(f, Bgrp(f, H)))},
             {"200", N, FAMILY_WHEN(f.Male() && GS(f, gPower) >= 90)},
         }});
    // Rule 201 spells out both orders, so a kHurting stem paired with a wealth-group stem counts
    // whichever of a and b holds which. Rule 202 tests kEating with kPeer through PairIs and also
    // needs ST(f, kOwl) to be 0.
    blocks.push_back({Pass::StemPairs,
                      {
                          {"201", F,
                           FAMILY_WHEN((Tg(f, a) == kHurting && Grp(f, b) == gWealth) ||
                                       (Tg(f, b) == kHurting && Grp(f, a) == gWealth))},
                          {"202", F, FAMILY_WHEN(PairIs(Tg(f, a), Tg(f, b), kEating, kPeer) && ST(f, kOwl) == 0)},
                      }});
    // The pass also counts the branches 亥, 巳 and 寅 申 巳 亥 for the twins.
    blocks.push_back({Pass::Pillars,
                      {
                          {"203", N, FAMILY_WHEN(Tg(f, p) == kHurting && T(f, kHurting) >= 2)},
                          {"204", N,
                           FAMILY_WHEN(In(f.Branch(p), {bChen, bXu, bChou, bWei}) && G(f, gOutput) == 0 &&
                                       HiddenHas(f, p, gOutput))},
                      }});
    // Twins: with many 寅申巳亥, many 亥 and many 巳 each speak (both may),
    // and only when neither does the plain twins sentence.
    blocks.push_back(
        {Pass::List,
         {
             {"205", N, FAMILY_WHEN(Twins(f) && ManyHai(f))},
             {"206", N, FAMILY_WHEN(Twins(f) && ManySi(f))},
             {"207", N, FAMILY_WHEN(Twins(f) && !ManyHai(f) && !ManySi(f))},
             {"208", N, FAMILY_WHEN((Tg(f, H) == kHurting || Btg(f, H) == kHurting) && HourStar(f, SpiritStar::YiMa))},
             {"209", U, FAMILY_WHEN(Tg(f, H) == kHurting && Fc(f, H) == 1)},
             {"210", U, FAMILY_WHEN(G(f, gOutput) >= 3 && L(f) <= 2 && UnfEne(f, gOutput))},
             {"211", U, FAMILY_WHEN(Phase(f, H) == 8 && HourOpen(f))},
             {"212", U,
              FAMILY_WHEN(f.AnyStar(SpiritStar::KongWang) && f.Female() && HourStar(f, SpiritStar::HuaGai) &&
                          HourOpen(f) && !Has(f.Six(H)))},
             {"213", U, FAMILY_WHEN(f.Female() && f.Assembly(Y) == 3)},
             {"214", U, FAMILY_WHEN(NHurtingWoman(f) > 0 && NOwlWoman(f) > 0 && UnfEne(f, gOutput))},
             {"215", U, FAMILY_WHEN(NDoubleEatingWoman(f) > 0 && TS(f, kOwl) > 60 && UnfEne(f, gSeals))},
             {"216", U,
              FAMILY_WHEN(f.Star(D, SpiritStar::YangRen) &&
                          (Has(f.Clash(D)) || Has(f.Punish(D)) || Has(f.TriPunish(D))))},
             {"217", N, FAMILY_WHEN(TS(f, kHurting) > 150 && GS(f, gSeals) < 40)},
             {"218", U, FAMILY_WHEN(Tg(f, Y) == kSeven && Tg(f, H) == kSeven)},
         }});
    // The pass also counts the pillars with 伤官 on stem or branch (rule 221).
    blocks.push_back({Pass::Pillars,
                      {
                          {"219", U,
                           FAMILY_WHEN(L(f) >= 4 && f.Star(p, SpiritStar::KongWang) &&
                                       (Grp(f, p) == gPower || (Grp(f, p) == gOutput && !Has(f.Clash(p)) &&
                                                                !Has(f.Trine(p)) && !Has(f.Half(p)))))},
                          {"220", U, FAMILY_WHEN(Grp(f, p) == gOutput && Has(f.Clash(p)))},
                      }});
    // Rules 234 and 235 first compare counts of stems plus main qi, then the TS totals. For
    // example, two each of kOwl and kHurting still fails rule 234 when the two TS values are
    // equal.
    blocks.push_back({Pass::List,
                      {
                          {"221", U, FAMILY_WHEN(CountPillars([&](int q) {
                                                     // A pillar with kHurting on both stem and branch
                                                     // still counts once. For example, kHurting on the
                                                     // year stem and on the month's stem and branch gives
                                                     // 2, so the rule fails.
                                                     return Tg(f, q) == kHurting || Btg(f, q) == kHurting;
                                                 }) >= 3)},
                          // The condition of rule 209: both sentences are added.
                          {"222", U, FAMILY_WHEN(Tg(f, H) == kHurting && Fc(f, H) == 1)},
                          {"223", U, FAMILY_WHEN(Btg(f, H) == kOwl && Bfc(f, H) == 1)},
                          {"224", U, FAMILY_WHEN(Btg(f, H) == kRob)},
                          {"225", U, FAMILY_WHEN(Btg(f, H) == kSeven && G(f, gOutput) == 0)},
                          {"226", U, FAMILY_WHEN(HourStar(f, SpiritStar::YangRen))},
                          {"227", U, FAMILY_WHEN(Has(f.Punish(H)) || Has(f.TriPunish(H)) || Has(f.Harm(H)))},
                          {"228", U, FAMILY_WHEN(Phase(f, H) == 9 && Fc(f, H) == 1)},
                          {"229", U, FAMILY_WHEN(f.Male() && TS(f, kSeven) > 150 && GS(f, gOutput) == 0)},
                          {"230", U, FAMILY_WHEN(Btg(f, D) == kOwl)},
                          {"231", U, FAMILY_WHEN(Clashes(f, D, H))},
                          {"232", U, FAMILY_WHEN(f.Female() && Ctl(StemElOf(f, H), StemElOf(f, Y)))},
                          {"233", U, FAMILY_WHEN(Grp(f, H) == gPower)},
                          {"234", U,
                           FAMILY_WHEN(NStemsAndMainQi(f, kOwl) >= 2 && NStemsAndMainQi(f, kHurting) >= 2 &&
                                       TS(f, kOwl) > TS(f, kHurting))},
                          {"235", U,
                           FAMILY_WHEN(NStemsAndMainQi(f, kSeal) >= 2 && NStemsAndMainQi(f, kEating) >= 2 &&
                                       TS(f, kSeal) > TS(f, kEating))},
                          {"236", U, FAMILY_WHEN(f.Female() && G(f, gPower) == 0 && L(f) >= 4 && G(f, gSeals) >= 3)},
                      }});
    // The pass also counts the 七杀 stems and notes a three-punishment (rule 239).
    blocks.push_back({Pass::Pillars,
                      {
                          {"237", U, FAMILY_WHEN(Tg(f, p) == kHurting && T(f, kHurting) >= 2)},
                          {"238", U, FAMILY_WHEN(Tg(f, p) == kOfficer && (Phase(f, p) == 7 || Phase(f, p) == 9))},
                      }});
    // The three-punishment can be on any pillar, not only the one with the kSeven stem. The chart
    // only needs one kSeven stem somewhere and one pillar where TriPunish is present.
    blocks.push_back(
        {Pass::List,
         {{"239", U, FAMILY_WHEN(NStemsTg(f, kSeven) > 0 && AnyPillar([&](int q) { return Has(f.TriPunish(q)); }))}}});
    // Rules 240 and 242 both need SG(f, gWealth) to be 0, and 240 also needs SG(f, gSeals) to be
    // 0. Rule 241 reads Fc only on pillar a. Rule 243 needs nothing beyond the kHurting and kOwl
    // pair.
    blocks.push_back(
        {Pass::StemPairs,
         {
             {"240", U,
              FAMILY_WHEN(PairIs(Tg(f, a), Tg(f, b), kHurting, kOfficer) && SG(f, gSeals) == 0 && SG(f, gWealth) == 0)},
             {"241", U, FAMILY_WHEN(PairIs(Tg(f, a), Tg(f, b), kSeal, kOwl) && Fc(f, a) == 1)},
             {"242", U, FAMILY_WHEN(PairIs(Tg(f, a), Tg(f, b), kEating, kOwl) && SG(f, gWealth) == 0)},
             {"243", U, FAMILY_WHEN(PairIs(Tg(f, a), Tg(f, b), kHurting, kOwl))},
         }});
    // The condition of rule 231: both sentences are added.
    blocks.push_back({Pass::List, {{"244", U, FAMILY_WHEN(Clashes(f, D, H))}}});
    // Rule 245 needs a female chart with a kSeven stem on a pillar carrying WangShen. Rule 246
    // needs an output-group stem whose Phase is 8, the same phase value rule 211 tests on the
    // hour.
    blocks.push_back({Pass::Pillars,
                      {
                          {"245", U, FAMILY_WHEN(f.Female() && Tg(f, p) == kSeven && f.Star(p, SpiritStar::WangShen))},
                          {"246", U, FAMILY_WHEN(Grp(f, p) == gOutput && Phase(f, p) == 8)},
                      }});
    // Rule 249 counts 辰 and 戌 together with repeats, so 辰, 辰, 戌 already reaches 3; rule 250 does
    // the same for 丑 and 未. Rule 252 holds for every kSeven hour stem, so any chart that meets 218
    // or 251 also meets 252.
    blocks.push_back(
        {Pass::List,
         {
             {"247", U, FAMILY_WHEN(NStemsTg(f, kEating) > 0 && T(f, kEating) >= 4)},
             {"248", U, FAMILY_WHEN(AllYang(f) || AllYin(f))},
             {"249", U, FAMILY_WHEN(f.NBranch(bChen) + f.NBranch(bXu) >= 3)},
             {"250", U, FAMILY_WHEN(f.NBranch(bChou) + f.NBranch(bWei) >= 3)},
             {"251", U, FAMILY_WHEN(Tg(f, Y) == kSeven && Tg(f, H) == kSeven && UnfEne(f, gPower))},
             {"252", U, FAMILY_WHEN(Tg(f, H) == kSeven)},
             {"253", U, FAMILY_WHEN(G(f, gPower) >= 4 && G(f, gOutput) == 0)},
             {"254", U, FAMILY_WHEN(HourStar(f, SpiritStar::HuaGai))},
             {"255", U,
              FAMILY_WHEN(Grp(f, H) == gOutput && (HourStar(f, SpiritStar::GuChen) || HourStar(f, SpiritStar::GuaSu)))},
             {"256", U, FAMILY_WHEN(GS(f, gPower) < 15 && GS(f, gWealth) < 15)},
             {"257", U, FAMILY_WHEN(G(f, gWealth) >= 5)},
             {"258", U, FAMILY_WHEN(PairIs(f.Branch(D), f.Branch(H), bChen, bXu))},
         }});
}

}  // namespace qorvel::judgement::family
