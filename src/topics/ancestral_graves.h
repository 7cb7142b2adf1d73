#pragma once
// The ancestral-grave sayings of the quick-judgement section: one sentence
// each for the graves of the father, the mother, the grandfather and the
// grandmother. Each grave gets a stem from the year pillar; the sentence calls
// the grave lucky or unlucky for the person, gives its direction, judges it for
// the siblings, the spouse and the children, adds the damage signs and, for
// the father's grave only, the stars its descendants carry. The pieces live in
// the bank ZUFEN.
#include <array>
#include <string>

#include "chartdata/chart_results.h"

namespace qorvel::topics {

inline constexpr std::string_view kGraveBank = "ZUFEN";

// The graves in the order their sentences are added.
enum class Grave { Father = 0, Mother = 1, Grandfather = 2, Grandmother = 3 };

// The stem (0..9, 0 = 癸) of a grave from the year pillar's stem and branch.
int AncestralGraveStem(int yearStem, int yearBranch, Grave grave);

// The whole sentence of one grave for the chart's four pillars.
std::string AncestralGraveSentence(const ChartResults& r, Grave grave);

// The four sentences in grave order; always four, whatever the chart.
std::array<std::string, 4> AncestralGraveSentences(const ChartResults& r);

}  // namespace qorvel::topics
