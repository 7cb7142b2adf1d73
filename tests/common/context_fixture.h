#pragma once
// A judgement context built from a few stated facts: the pillars (marked,
// scored and rated as a fresh cast does it), the sex and whatever a test sets
// on the public members before it takes Context().
#include <string>

#include "common/forces_fixture.h"
#include "judgement/chart_context.h"
#include "judgement/explain_filter.h"

namespace qorvel {

struct ContextFixture {
    ChartResults Results;
    TMlInfo Input;
    ChartSettings Settings;
    LuckYearTable Luck;
    qorvel::EngineFacts Facts;
    std::string Text;
    MExplainFilter Explain;

    ContextFixture(int year, int month, int day, int hour, bool male = true)
        : Results(RatedChart(year, month, day, hour)) {
        Input.IsMale = male ? 1 : 0;
    }

    qorvel::ChartContext Context() const { return {Results, Input, Settings, Luck, Facts, nullptr}; }
    qorvel::SectionOutput Output() { return {Text, Explain}; }
};

}  // namespace qorvel
