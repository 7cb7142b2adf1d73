#pragma once
#include "chartdata/chart_results.h"

namespace qorvel {

// Fills the stem and branch records of the four pillars in r.Pillars (ten gods,
// groups, growth phases, season states, hidden ten gods, elements) and their
// ten-god and group counts, against the day stem and the month branch.
void FillPillarRecords(ChartResults& r);

}  // namespace qorvel
