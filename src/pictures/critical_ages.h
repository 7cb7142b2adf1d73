#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "pictures/picture_chart_facts.h"

namespace qorvel {

// The critical years of life (人生关口) of a chart, as nominal ages.
// Reads the pillars, the luck start and direction, the day stem's growth
// phases and the favour classes of the branches (set before the search).
class CriticalAgeFinder {
public:
    explicit CriticalAgeFinder(const PictureChartFacts& chart) : chart_(chart) {}

    // The ages in ascending order, without repeats.
    std::vector<int16_t> FindCriticalAges();

    // Examines the period that governs age a under pillar l; appends its
    // critical ages and returns the age to continue from.
    int CriticalYearsOfPeriod(int age, int pillar);
    // Score of an annual pillar against a luck or small-luck pillar (0..7).
    int CriticalYearScore(int pillar, int annual) const;
    // Orders (age, score) pairs by descending score; equal scores keep their places.
    static void SortYearScores(std::vector<std::pair<int, int>>& pairs);

    // The luck (or, before the luck start, small-luck) pillar of an age.
    int GoverningPillar(int age) const;

private:
    int AnnualPillar(int age) const;

    const PictureChartFacts& chart_;
    std::vector<int16_t> ages_;
};

}  // namespace qorvel
