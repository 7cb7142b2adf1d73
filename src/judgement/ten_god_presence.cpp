/*
 * Measures one ten god's presence in a chart relative to its day stem and words it as one line.
 * The counts and the tomb flag are added into the caller's record. The season test on the month
 * branch picks one season word, which serves both the stem clause and the branch clause.
 */
#include "judgement/ten_god_presence.h"

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/num_util.h"

namespace qorvel::judgement {
namespace {

// 丑 辰 未 戌 (branch numbers modulo 12).
bool IsTombBranch(int b) {
    const int br = FloorMod(b, 12);
    return br == 2 || br == 5 || br == 8 || br == 11;
}

}  // namespace

bool TenGodInSeason(int dayStem, int monthBranch, int g) {
    const int element = FloorMod(TenGodGroup(FloorMod(g, 10)) + StemElement(dayStem), 5);
    const int monthElement = StemElement(MainQiStem(monthBranch));
    // For example, a ten-god element of 2 and a month element of 1 give e = 4, so the result is
    // true; a month element of 3 gives e = 1, so the result is false.
    const int e = FloorMod(monthElement - element, 5);
    return e == 0 || e == 4;  // the month has the element, or produces it
}

void GetTenGodPresence(const ChartResults& chart, int g, TShenStruct& out) {
    const int god = FloorMod(g, 10);
    const int dayStem = PillarStem(chart.Pillars[PillarPos::Day]);
    for (const int16_t pillar : chart.Pillars) {
        if (TenGodOf(dayStem, PillarStem(pillar)) == god) ++out.StemCount;
        const int branch = PillarBranch(pillar);
        bool held = false;
        // Each matching hidden stem counts, so one branch can add more than one.
        for (int i = 0; i < HiddenStemCount(branch); ++i) {
            if (TenGodOf(dayStem, HiddenStem(branch, i)) != god) continue;
            ++out.HiddenCount;
            held = true;
        }
        // InTomb is only ever set here, never cleared.
        if (held && IsTombBranch(branch)) out.InTomb = 1;
    }

    const bool strong = TenGodInSeason(dayStem, PillarBranch(chart.Pillars[PillarPos::Month]), god);
    const char* season = strong ? "得时而旺。" : "失时无力。";
    out.Info.append(kTenGodNames[static_cast<size_t>(god)]).append("信息：");
    if (out.StemCount > 0)
        out.Info.append("天干 ").append(std::to_string(out.StemCount)).append("透，").append(season);
    else
        out.Info.append("天干不透。");
    if (out.HiddenCount > 0) {
        out.Info.append("地支 ").append(std::to_string(out.HiddenCount)).append("藏，").append(season);
        if (out.InTomb == 1) out.Info.append("暗藏入库。");
    } else {
        out.Info.append("地支不藏。");
    }
}

}  // namespace qorvel::judgement
