// The family and children section, rules 91 to 143: brothers and sisters.
#include "judgement/family_terms.h"

namespace qorvel::judgement::family {

// Appends the sibling blocks in rule order, alternating plain lists (each rule tested once on the
// chart) with pillar passes (each rule tested with p set to the pass's current pillar); N, F and U
// mark neutral, good and bad rules.
void AddSiblingRules(std::vector<Block>& blocks) {
    // Rule 91 holds when the peer group counts three or more.
    blocks.push_back({Pass::List, {{"91", N, FAMILY_WHEN(G(f, gPeers) >= 3)}}});
    // Rules 92 and 93 look for peer-group pillars carrying 天乙, or 禄神/将星 while peers are also the
    // useful or favourable group; rule 94 is any seals-group pillar once the grade is 4 or more.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"92", F, FAMILY_WHEN(Grp(f, p) == gPeers && f.Star(p, SpiritStar::TianYi))},
             {"93", F,
              FAMILY_WHEN(Grp(f, p) == gPeers && (f.Star(p, SpiritStar::LuShen) || f.Star(p, SpiritStar::JiangXing)) &&
                          UseFav(f, gPeers))},
             {"94", N, FAMILY_WHEN(Grp(f, p) == gSeals && L(f) >= 4)},
         }});
    // Month-pillar tests: stem and branch both 伤官 or both 比肩, stem against branch element and
    // polarity, and year-against-month ten gods.
    blocks.push_back(
        {Pass::List,
         {
             {"95", U, FAMILY_WHEN(Tg(f, M) == kHurting && Btg(f, M) == kHurting)},
             {"96", N,
              FAMILY_WHEN((Ctl(StemElOf(f, M), StemElOf(f, D)) || Ctl(StemElOf(f, D), StemElOf(f, M))) &&
                          YangPillar(f, M) == YangPillar(f, D) && Clashes(f, M, D))},
             {"97", U, FAMILY_WHEN(HasStem(f, sBing) && HasStem(f, sRen))},
             {"98", N, FAMILY_WHEN(Tg(f, M) == kPeer && Btg(f, M) == kPeer)},
             {"99", U, FAMILY_WHEN(Grp(f, M) == gSeals && Bgrp(f, M) == gSeals && L(f) >= 4 && MG(f, gPeers) > 0)},
             {"100", N,
              FAMILY_WHEN((Tg(f, Y) == kPeer || Btg(f, Y) == kPeer) &&
                          (Tg(f, M) == kOfficer || Btg(f, M) == kOfficer))},
             {"101", N,
              FAMILY_WHEN((Tg(f, Y) == kPeer || Btg(f, Y) == kPeer) && Tg(f, M) != kOfficer && Btg(f, M) != kOfficer &&
                          Bgrp(f, M) != gSeals)},
             {"102", N,
              FAMILY_WHEN((Tg(f, Y) == kOfficer && Tg(f, M) == kSeal) || (Tg(f, M) == kOfficer && Tg(f, Y) == kSeal))},
             {"103", N, FAMILY_WHEN(Tg(f, Y) == kSeal && (Tg(f, M) == kSeal || Tg(f, H) == kSeal))},
         }});
    // Each rule here compares a pillar's stem ten god with its own branch's ten god, gated by the
    // stem class (Fc) or branch class (Bfc) of that pillar.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"104", F, FAMILY_WHEN(Tg(f, p) == kSeal && Btg(f, p) == kPeer && Fc(f, p) == 0)},
             {"105", U, FAMILY_WHEN(Tg(f, p) == kRob && Has(f.StemComb(p)) && Fc(f, p) == 1)},
             {"106", N, FAMILY_WHEN(Tg(f, p) == kSeal && Btg(f, p) == kRob && Bfc(f, p) != 0)},
             {"107", F, FAMILY_WHEN(Tg(f, p) == kEating && Btg(f, p) == kPeer && Bfc(f, p) == 0)},
             {"108", U, FAMILY_WHEN(Grp(f, p) == gPeers && f.Star(p, SpiritStar::KongWang) && Unfilled(f, p))},
         }});
    // Strictly above 90, where most rules of the section take at least 90.
    blocks.push_back(
        {Pass::List,
         {{"109", N, FAMILY_WHEN(L(f) <= 2 && GS(f, gSeals) > 90 && (Grp(f, M) == gSeals || Bgrp(f, M) == gSeals))}}});
    // Peer pillars with 天德 or 月德, peer pillars whose own stem is in a growing phase (below 5) at
    // its own branch, and 比肩 pillars with 禄神 at grade 2 or less.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"110", F,
              FAMILY_WHEN(Grp(f, p) == gPeers && (f.Star(p, SpiritStar::TianDe) || f.Star(p, SpiritStar::YueDe)))},
             {"111", F, FAMILY_WHEN(Grp(f, p) == gPeers && Growing(Ph(f.Stem(p), f.Branch(p))))},
             {"112", F, FAMILY_WHEN(Tg(f, p) == kPeer && f.Star(p, SpiritStar::LuShen) && L(f) <= 2)},
         }});
    // Rule 113 pairs a grade of 4 or more with wealth strength under 40; rule 114 holds when peers
    // are the useful or favourable group.
    blocks.push_back({Pass::List,
                      {
                          {"113", N, FAMILY_WHEN(L(f) >= 4 && GS(f, gWealth) < 40)},
                          {"114", F, FAMILY_WHEN(UseFav(f, gPeers))},
                      }});
    // The pass also counts the 七杀, 印 and 财 stems for rules 117 and 118.
    blocks.push_back({Pass::Pillars,
                      {
                          {"115", F, FAMILY_WHEN(Grp(f, p) == gPeers && f.Star(p, SpiritStar::YiMa))},
                          {"116", F, FAMILY_WHEN(Tg(f, p) == kPeer && f.Star(p, SpiritStar::LuShen))},
                      }});
    // Chart-wide rules; 117, 118 and 142 apply to men only, and strength thresholds of 40, 90 and
    // 110 split weak, strong and very strong.
    blocks.push_back(
        {Pass::List,
         {
             {"117", N,
              FAMILY_WHEN(f.Male() && NStemsTg(f, kSeven) > 0 && GS(f, gPower) >= 90 && NStemsGrp(f, gSeals) == 0 &&
                          GS(f, gPeers) < 40)},
             {"118", N,
              FAMILY_WHEN(f.Male() && GS(f, gPower) >= 90 && GS(f, gSeals) < 40 && NStemsGrp(f, gWealth) > 0 &&
                          GS(f, gWealth) >= 40)},
             {"119", F, FAMILY_WHEN(Tg(f, M) == kOfficer && ST(f, kHurting) == 0)},
             {"120", F,
              FAMILY_WHEN(Gen(BranchElOf(f, M), BranchElOf(f, D)) || Gen(BranchElOf(f, D), BranchElOf(f, M)))},
             {"121", N, FAMILY_WHEN(Growing(Phase(f, M)))},
             // Once: the first 比劫 pillar growing at its own branch.
             {"122", N, FAMILY_WHEN(AnyPillar([&](int q) { return Grp(f, q) == gPeers && Growing(Phase(f, q)); }))},
             // A 伤官 month branch takes the month stem's class.
             {"123", U, FAMILY_WHEN(Tg(f, M) == kHurting || (Btg(f, M) == kHurting && Fc(f, M) == 1))},
             {"124", U, FAMILY_WHEN(G(f, gPeers) >= 3 && UnfEne(f, gPeers))},
             {"125", U,
              FAMILY_WHEN(GS(f, gPower) < 40 && GS(f, gOutput) >= 90 && GS(f, gPeers) >= 40 && UnfEne(f, gPower))},
             {"126", N, FAMILY_WHEN(Has(f.Clash(M)))},
             {"127", U, FAMILY_WHEN(G(f, gPeers) >= 3 && GS(f, gPower) < 10 && UnfEne(f, gPeers))},
             // Strictly above 110.
             {"128", U, FAMILY_WHEN(GS(f, gWealth) < 40 && GS(f, gPeers) > 110 && UseFav(f, gWealth))},
         }});
    // Peer pillars with 华盖, 羊刃 or 桃花; rule 132 drops the peer test and takes any pillar whose
    // branch is clashed and carries 羊刃.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"129", N, FAMILY_WHEN(Grp(f, p) == gPeers && f.Star(p, SpiritStar::HuaGai))},
             {"130", U, FAMILY_WHEN(Grp(f, p) == gPeers && f.Star(p, SpiritStar::YangRen) && Fc(f, p) == 1)},
             {"131", F, FAMILY_WHEN(Grp(f, p) == gPeers && f.Star(p, SpiritStar::TaoHua))},
             {"132", U, FAMILY_WHEN(Has(f.Clash(p)) && f.Star(p, SpiritStar::YangRen) && Bfc(f, p) == 1)},
         }});
    // Rule 135 reads the year stem against the month stem; rule 136 holds when the month branch's
    // group is power.
    blocks.push_back({Pass::List,
                      {
                          {"133", U, FAMILY_WHEN(f.Assembly(Y) == 3)},
                          {"134", U, FAMILY_WHEN(GS(f, gWealth) >= 90 && GS(f, gSeals) < 40 && G(f, gPeers) >= 3)},
                          {"135", U, FAMILY_WHEN(Tg(f, Y) == kSeven && Tg(f, M) == kHurting)},
                          {"136", U, FAMILY_WHEN(Bgrp(f, M) == gPower)},
                      }});
    // The pass also counts the 官杀 stems for rule 140.
    blocks.push_back(
        {Pass::Pillars,
         {
             {"137", N, FAMILY_WHEN(f.Star(p, SpiritStar::HuaGai))},
             {"138", U,
              FAMILY_WHEN(Grp(f, p) == gPeers && GS(f, gPower) < 40 && GS(f, gOutput) >= 90 && UnfEne(f, gPower))},
             {"139", U, FAMILY_WHEN(Grp(f, p) == gPeers && UnfEne(f, gPeers))},
         }});
    // Rule 140 needs the power group among the stems and at least three in all; rule 143 is a
    // grade of 2 or less with no seals at all.
    blocks.push_back(
        {Pass::List,
         {
             {"140", U, FAMILY_WHEN(NStemsGrp(f, gPower) > 0 && G(f, gPower) >= 3)},
             // Rule 127's sentence: when both hold, the collector holds it twice.
             {"141", U, FAMILY_WHEN(G(f, gPeers) >= 3 && G(f, gPower) == 0 && UnfEne(f, gPeers)), SameAs("127")},
             {"142", U, FAMILY_WHEN(f.Male() && GS(f, gPower) >= 90 && SG(f, gPeers) > 0 && GS(f, gPeers) < 40)},
             {"143", U, FAMILY_WHEN(L(f) <= 2 && G(f, gSeals) == 0)},
         }});
}

}  // namespace qorvel::judgement::family
