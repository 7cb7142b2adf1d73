/*
 * Turns a script's age-or-year argument into an age or a pillar, and finds the luck, minor-luck
 * and annual pillars from the chart's own pillars. Values 1..110 are read as nominal ages, and any
 * other value is read as a year measured against the year of the birth pillar. Results are reduced
 * modulo 60 with FloorMod or an added offset, so pillars stay within 0..59. Growth phase and
 * hidden-stem lookups guard or wrap their indexes.
 */
#include "scripting/script_pillar_rules.h"

#include "chartdata/stem_branch.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

// This takes a long long so that ages derived from years can be tested without overflow.
bool IsNominalAge(long long a) { return a >= kScriptFirstAge && a <= kScriptLastAge; }

}  // namespace

long long AgeOfAgeOrYear(const ScriptChartData& data, int x) {
    if (IsNominalAge(x)) return x;
    // For example, with PillarYear 1990, x = 2000 gives age 11.
    return static_cast<long long>(x) - data.results.PillarYear + 1;
}

int NormalizeAge(const ScriptChartData& data, int x) {
    const long long a = AgeOfAgeOrYear(data, x);
    return IsNominalAge(a) ? static_cast<int>(a) : 1;
}

int AnnualPillarOf(const ScriptChartData& data, int x) {
    const long long year = IsNominalAge(x) ? static_cast<long long>(data.results.PillarYear) + x - 1 : x;
    // For example, nominal age 3 with PillarYear 2000 is taken as the year 2002; FloorMod keeps
    // the result in 0..59 even for a negative year.
    return static_cast<int>(FloorMod(year + 6897, 60LL));
}

bool LuckRunsForward(const ScriptChartData& data) {
    const bool oddYear = ChartPillar(data, 0) % 2 != 0;
    return data.birthInfo.IsMale != 0 ? oddYear : !oddYear;
}

int LuckPillarOf(const ScriptChartData& data, int x) {
    const long long a = AgeOfAgeOrYear(data, x);
    if (!IsNominalAge(a)) return 0;
    // For example, with StartAge 5, age 14 gives step 1 and age 15 gives step 2; an age below
    // StartAge truncates toward zero and still gives step 1.
    const int steps = static_cast<int>((a - data.results.StartAge) / 10) + 1;
    const int month = ChartPillar(data, 1);
    // Adding 60 keeps the backward case non-negative; for example month pillar 0 going back one
    // step gives 59.
    return LuckRunsForward(data) ? (month + steps + 60) % 60 : (month - steps + 60) % 60;
}

int MinorLuckPillarOf(const ScriptChartData& data, int x) {
    const int a = NormalizeAge(data, x);
    const int hour = ChartPillar(data, 3);
    // Adding 600 covers every age up to 110; for example, going backward from hour pillar 2 at age
    // 5 gives 57.
    return LuckRunsForward(data) ? (a + hour + 60) % 60 : (hour - a + 600) % 60;
}

int LuaGrowthPhaseOf(int s, int b) {
    if (s < 0 || s > 9 || b < 0 || b > 11) return -1;
    return GrowthPhaseOf(s, b);
}

int ScriptHiddenStem(int b, int i) {
    const auto& slots = kScriptHiddenStems[static_cast<size_t>(FloorMod(b, 12))];
    // Slot 3 holds the count, so slots beyond the count fall back to the main stem; FloorMod wraps
    // b, for example 13 reads as 1.
    return slots[static_cast<size_t>(i >= 0 && i < slots[3] ? i : 0)];
}

int ChartPillar(const ScriptChartData& data, int index) {
    // FloorMod maps the stored pillar into 0..59 even when the value is negative.
    return FloorMod(static_cast<int>(data.results.Pillars[static_cast<size_t>(index)]), 60);
}

}  // namespace qorvel
