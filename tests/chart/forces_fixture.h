/*
 * Builds ChartResults straight from four pillar numbers, without casting a date, so tests can
 * drive the force rules directly. ChartOfPillars fills each pillar's stem and branch records from
 * the day stem and the month branch's element, counts the stem ten gods and groups, and ends by
 * marking relations. RatedChart builds on that chart and then summarises the relations, scores the
 * elements and rates the day master with the given 从格 and biange options. P maps a pillar name to
 * its number.
 */
#pragma once
// Charts set up straight from four pillars: the stem and branch records and
// their counts as a cast fills them, without dates or text.
#include <array>
#include <cstdint>
#include <string_view>

#include "chart/chart_results.h"
#include "chart/chart_tables.h"
#include "chart/forces.h"
#include "chart/stem_branch.h"

inline ChartResults ChartOfPillars(int year, int month, int day, int hour) {
    ChartResults r{};
    r.Pillars = {static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day),
                 static_cast<int16_t>(hour)};
    const int dayStem = PillarStem(day);
    const int monthElement = BranchElement(PillarBranch(month));
    for (size_t i = 0; i < 4; ++i) {
        const int s = PillarStem(r.Pillars[i]);
        const int b = PillarBranch(r.Pillars[i]);
        StemRecord& sr = r.Stems[i];
        // The day stem is the reference for every ten god, so its own record gets -1 and it is
        // left out of both stem counts.
        if (i == PillarPos::Day) {
            sr.TenGod = sr.Group = -1;
        } else {
            sr.TenGod = static_cast<int16_t>(TenGodOf(dayStem, s));
            // A group is the ten god halved, so ten gods 4 and 5 both fall in group 2.
            sr.Group = static_cast<int16_t>(sr.TenGod / 2);
            ++r.StemTenGodCounts[static_cast<size_t>(sr.TenGod)];
            ++r.StemGroupCounts[static_cast<size_t>(sr.Group)];
        }
        sr.Phase = static_cast<uint8_t>(GrowthPhaseOf(s, b));
        sr.Season = static_cast<uint8_t>(SeasonStateOf(StemElement(s), monthElement));
        sr.Element = static_cast<uint8_t>(StemElement(s));

        BranchRecord& br = r.Branches[i];
        br.TenGod = static_cast<int16_t>(TenGodOf(dayStem, MainQiStem(b)));
        br.Group = static_cast<int16_t>(br.TenGod / 2);
        br.Season = static_cast<uint8_t>(SeasonStateOf(BranchElement(b), monthElement));
        // Slots past HiddenStemCount(b) keep -1; a branch with one hidden stem fills only slot 0.
        br.HiddenTenGods = {-1, -1, -1};
        br.HiddenGroups = {-1, -1, -1};
        for (int k = 0; k < HiddenStemCount(b); ++k) {
            br.HiddenTenGods[static_cast<size_t>(k)] = static_cast<int16_t>(TenGodOf(dayStem, HiddenStem(b, k)));
            br.HiddenGroups[static_cast<size_t>(k)] = static_cast<int16_t>(br.HiddenTenGods[static_cast<size_t>(k)] / 2);
        }
        br.Element = static_cast<uint8_t>(BranchElement(b));
    }
    forces::MarkRelations(r);  // as the cast's details do before the rating
    return r;
}

// A chart marked, scored and rated as a fresh cast does it.
inline ChartResults RatedChart(int year, int month, int day, int hour, uint8_t congGe = 0, uint8_t biange = 1) {
    ChartResults r = ChartOfPillars(year, month, day, hour);
    // The rating reads the summary and the scores, so these steps keep this order after the
    // marking in ChartOfPillars.
    forces::SummariseRelations(r);
    forces::ScoreElements(r);
    forces::RatingOptions o;
    o.congGe = congGe;
    o.biange = biange;
    forces::RateDayMaster(r, o);
    return r;
}

// Pillar numbers by name (甲子 = 1 .. 癸亥 = 0).
inline int P(std::string_view name) {
    for (int i = 0; i < 60; ++i)
        if (kPillarNames[static_cast<size_t>(i)] == name) return i;
    // A name not in the table gives -1.
    return -1;
}
