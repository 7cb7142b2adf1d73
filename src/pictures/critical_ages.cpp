/*
 * Finds which ages from 1 to 99 count as critical for a chart. FindCriticalAges walks the
 * governing periods: single years under the small-luck pillar before StartAge, then ten-year luck
 * pillars. When a period's branch meets one of three triggers, CriticalYearsOfPeriod scores that
 * period's years with CriticalYearScore and appends the chosen ages to ages_. Ages where the year
 * pillar repeats the luck pillar are added afterwards, and the list is returned sorted ascending.
 * ages_ is cleared on each call.
 */
#include "pictures/critical_ages.h"

#include <algorithm>
#include <array>

#include "platform/num_util.h"

namespace qorvel {

namespace {

bool IsDeathTombCut(int phase) { return phase >= 7 && phase <= 9; }  // 死 墓 绝
bool Clash(int a, int b) { return FloorMod(a - b + 12, 12) == 6; }

}  // namespace

// Age 1 has the year pillar itself; age 2 has the next pillar.
int CriticalAgeFinder::AnnualPillar(int age) const { return FloorMod(chart_.YearPillar() + age - 1, 60); }

int CriticalAgeFinder::GoverningPillar(int a) const {
    // After StartAge the period index counts from 1: with StartAge 4, age 14 gives month pillar +
    // 2 * Direction.
    if (a < chart_.StartAge) return FloorMod(chart_.HourPillar() + chart_.Direction * a + 60, 60);
    return FloorMod(chart_.MonthPillar() + chart_.Direction * ((a - chart_.StartAge) / 10 + 1) + 60, 60);
}

// Points: 2 if the year's branch equals the period's branch, 1 if any natal branch equals it, 2 if
// the day stem's phase on it is 死墓绝, and 2 if a natal branch in phase 0, 10 or 11 clashes with it;
// at most 7.
int CriticalAgeFinder::CriticalYearScore(int pillar, int annual) const {
    const int y = FloorMod(annual, 12);
    int score = 0;
    if (y == FloorMod(pillar, 12)) score += 2;
    for (int16_t p : chart_.Pillars) {
        if (FloorMod(p, 12) == y) {
            score += 1;
            break;
        }
    }
    if (IsDeathTombCut(chart_.DayStemPhase[y])) score += 2;
    for (int16_t p : chart_.Pillars) {
        const int b = FloorMod(p, 12);
        const int phase = chart_.DayStemPhase[b];
        if ((phase == 0 || phase == 10 || phase == 11) && Clash(y, b)) {
            score += 2;
            break;
        }
    }
    return score;
}

// Sorts by score, highest first. Tied pairs can change places: [(x,3),(y,3),(z,4)] becomes
// [(z,4),(y,3),(x,3)].
void CriticalAgeFinder::SortYearScores(std::vector<std::pair<int, int>>& pairs) {
    for (size_t i = 0; i < pairs.size(); ++i)
        for (size_t j = i + 1; j < pairs.size(); ++j)
            if (pairs[j].second > pairs[i].second) std::swap(pairs[i], pairs[j]);
}

// Before StartAge a single year is kept if it scores above 3. In a luck period, at most two years
// scoring above 2 are kept, highest first.
int CriticalAgeFinder::CriticalYearsOfPeriod(int age, int pillar) {
    if (age < chart_.StartAge) {
        if (CriticalYearScore(pillar, AnnualPillar(age)) > 3) ages_.push_back(static_cast<int16_t>(age));
        return age + 1;
    }
    std::vector<std::pair<int, int>> pairs;
    for (int a = age; a < age + 10; ++a) {
        const int score = CriticalYearScore(pillar, AnnualPillar(a));
        if (score > 2) pairs.emplace_back(a, score);
    }
    SortYearScores(pairs);
    for (size_t i = 0; i < pairs.size() && i < 2; ++i) ages_.push_back(static_cast<int16_t>(pairs[i].first));
    return age + 10;
}

std::vector<int16_t> CriticalAgeFinder::FindCriticalAges() {
    ages_.clear();
    std::array<int, 4> branches{};
    for (int j = 0; j < 4; ++j) branches[j] = FloorMod(chart_.Pillars[j], 12);

    int a = 1;
    while (a < 100) {
        const int l = GoverningPillar(a);
        const int lb = l % 12;
        // The natal pillar compared moves every 20 years through Pillars index 0..3 and stays at 3
        // from age 61.
        const int natal = chart_.Pillars[std::min((a - 1) / 20, 3)];

        int next = a;
        if (Clash(lb, FloorMod(natal, 12))) next = CriticalYearsOfPeriod(a, l);
        if (next <= a) {
            for (int j = 0; j < 4; ++j) {
                if (branches[j] == lb && chart_.BranchFavour[j] == 0) {
                    next = CriticalYearsOfPeriod(a, l);
                    break;
                }
            }
        }
        // Third trigger: the luck branch's phase is 死墓绝, and its phase together with the four
        // natal branches' phases covers all of 7, 8 and 9, e.g. luck phase 8 with natal phases 7
        // and 9.
        if (next <= a) {
            const int p = chart_.DayStemPhase[lb];
            if (IsDeathTombCut(p)) {
                std::array<int, 12> counted{};
                for (int j = 0; j < 4; ++j) {
                    ++counted[chart_.DayStemPhase[branches[j]]];
                    ++counted[p];
                }
                if (counted[7] > 0 && counted[8] > 0 && counted[9] > 0) next = CriticalYearsOfPeriod(a, l);
            }
        }
        // Without a trigger, the walk moves on by the period's length, so periods stay aligned at
        // StartAge, StartAge + 10, and so on.
        if (a < next)
            a = next;
        else
            a += a >= chart_.StartAge ? 10 : 1;
    }

    // A luck pillar that repeats as the year's pillar marks that year too.
    for (int age = chart_.StartAge; age <= 99; ++age) {
        if (AnnualPillar(age) == GoverningPillar(age) && std::find(ages_.begin(), ages_.end(), age) == ages_.end())
            ages_.push_back(static_cast<int16_t>(age));
    }

    for (size_t i = 0; i < ages_.size(); ++i)
        for (size_t j = i + 1; j < ages_.size(); ++j)
            if (ages_[j] < ages_[i]) std::swap(ages_[i], ages_[j]);
    return ages_;
}

}  // namespace qorvel
