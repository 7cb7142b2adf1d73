#pragma once
// The marriage ages of the marriage section: the natal chart's lean to an
// early or a late marriage, and the ages 16 to 46 scored by their luck and
// annual pillars against the chart, of which up to five are named.
#include <string>
#include <vector>

#include "judgement/chart_context.h"
#include "judgement/chart_facts.h"

namespace qorvel::topics {

// The lean of the natal chart: -1 early, 1 late, 0 neither. The list is
// cleared and gets two lines, the early reasons and then the late ones (each
// may be empty).
int MarriageAgeTendency(const judgement::ChartFacts& f, std::vector<std::string>& reasons);

// The score of one age and its reasons, before any weighting.
struct AgeScore {
    int age = 0;
    int score = 0;
    std::string reason;
};
AgeScore ScoreMarriageAge(const ChartContext& c, int age);

// The weighting of an age that matches the lean: the score times 1.2,
// truncated (times 6 over 5 in whole numbers), and 10 for a score of 0.
int WeightedAgeScore(int score);

// Picks the ages from the 31 scored ages 16..46 (in age order) and the
// tendency, and writes the text; empty when no age scores above zero.
std::string ComposeMarriageAges(std::vector<AgeScore> ages, int tendency, const std::vector<std::string>& reasons);

// The whole marriage-age text of a chart; empty when no age scores above zero.
std::string PredictMarriageAges(const ChartContext& c);

}  // namespace qorvel::topics
