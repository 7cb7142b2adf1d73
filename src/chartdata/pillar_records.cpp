/*
 * Fills the four pillars' stem and branch records from r.Pillars in one pass. Each ten god is
 * taken against the day pillar and each season state against the month branch's element, and the
 * ten gods and their groups are tallied in six count arrays as it goes.
 */
#include "chartdata/pillar_records.h"

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

void FillPillarRecords(ChartResults& r) {
    // The loop only increments, so the counts are zeroed first; without this, a second call would
    // double them.
    r.StemTenGodCounts = {};
    r.StemGroupCounts = {};
    r.MainQiTenGodCounts = {};
    r.HiddenTenGodCounts = {};
    r.MainQiGroupCounts = {};
    r.HiddenGroupCounts = {};
    const int dayPillar = r.Pillars[PillarPos::Day];
    const int monthElement = BranchElement(r.Pillars[PillarPos::Month]);
    for (int p = 0; p < 4; ++p) {
        const int pillar = r.Pillars[p];
        StemRecord& s = r.Stems[p];
        // The day stem is the reference itself, so it gets no ten god or group and is not counted;
        // its branch still is.
        if (p == PillarPos::Day) {
            s.TenGod = -1;
            s.Group = -1;
        } else {
            s.TenGod = static_cast<int16_t>(TenGodOf(dayPillar, pillar));
            s.Group = static_cast<int16_t>(s.TenGod / 2);
            ++r.StemTenGodCounts[s.TenGod];
            ++r.StemGroupCounts[s.Group];
        }
        s.Phase = static_cast<uint8_t>(GrowthPhaseOf(pillar, pillar));
        s.Season = static_cast<uint8_t>(SeasonStateOf(StemElement(pillar), monthElement));
        s.Element = static_cast<uint8_t>(StemElement(pillar));

        BranchRecord& b = r.Branches[p];
        b.TenGod = static_cast<int16_t>(TenGodOf(dayPillar, MainQiStem(pillar)));
        b.Group = static_cast<int16_t>(b.TenGod / 2);
        ++r.MainQiTenGodCounts[b.TenGod];
        ++r.MainQiGroupCounts[b.Group];
        b.Season = static_cast<uint8_t>(SeasonStateOf(BranchElement(pillar), monthElement));
        // Slots past the branch's hidden stems stay -1, which is where SummariseRelations stops
        // reading HiddenGroups.
        b.HiddenTenGods = {-1, -1, -1};
        b.HiddenGroups = {-1, -1, -1};
        for (int i = 0; i < HiddenStemCount(pillar); ++i) {
            const int god = TenGodOf(dayPillar, HiddenStem(pillar, i));
            b.HiddenTenGods[i] = static_cast<int16_t>(god);
            b.HiddenGroups[i] = static_cast<int16_t>(god / 2);
            ++r.HiddenTenGodCounts[god];
            ++r.HiddenGroupCounts[god / 2];
        }
        b.Element = static_cast<uint8_t>(BranchElement(pillar));
    }
}

}  // namespace qorvel
