// The shares of the ten-god groups and of the day master, natal and for a
// year of life over six pillars.
#include <algorithm>
#include <cstdio>

#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/pillar_combinations.h"
#include "chartdata/stem_branch.h"
#include "chartdata/strength_shares.h"
#include "platform/num_util.h"

namespace qorvel {
namespace forces {
namespace {

// Returns 0 instead of dividing when the whole is zero, so a chart whose scores sum to nothing
// gets all-zero shares rather than NaN.
float Share(float part, float whole) { return whole == 0.0f ? 0.0f : part / whole; }

// Base score of a counted combination by row, and of the four tombs.
int CombinationBase(int row, int element) {
    // Row 0 holds the meetings, except that the earth column of that row is scored with the
    // four-tombs base; row 1 uses the harmony base and every other row the half-frame base.
    if (row == 0) return element == Element::Earth ? kFourTombsBase : kMeetingBase;
    return row == 1 ? kHarmonyBase : kHalfFrameBase;
}

}  // namespace

// Each of the five group shares is taken over the sum of the group scores; the day-master share is
// taken over that sum plus the season score, and that larger whole is returned.
int NatalElementShares(const ChartResults& r, StrengthShares& shares) {
    int total = 0;
    for (int16_t g : r.GroupScores) total += g;
    for (size_t g = 0; g < 5; ++g)
        shares.Shares[g] = Share(static_cast<float>(r.GroupScores[g]), static_cast<float>(total));
    shares.Shares[5] = Share(static_cast<float>(r.DayMasterTotal), static_cast<float>(total + r.SeasonScore));
    return total + r.SeasonScore;
}

// Six pillars for one year of life: the four natal pillars, then the year's own pillar, then the
// luck pillar in force at that age.
std::array<int, 6> YearPillars(const ChartResults& r, int age) {
    std::array<int, 6> p{};
    for (size_t i = 0; i < 4; ++i) p[i] = r.Pillars[i];
    p[4] = FloorMod(r.PillarYear + age + 6896, 60);
    // Before the luck starts, the hour pillar moves one step per year of age in the chart's
    // direction; from then on, the month pillar moves one step per decade. For example, with
    // StartAge 3 and age 15, the step count is (15 - 3) / 10 + 1 = 2.
    if (age < r.StartAge)
        p[5] = FloorMod(r.Pillars[PillarPos::Hour] + r.Direction * age, 60);
    else
        p[5] = FloorMod(r.Pillars[PillarPos::Month] + r.Direction * ((age - r.StartAge) / 10 + 1), 60);
    return p;
}

void YearElementShares(const ChartResults& r, const std::array<int, 6>& pillars, StrengthShares& shares) {
    const int day = PillarStem(r.Pillars[PillarPos::Day]);
    const int m = MainQiStem(PillarBranch(r.Pillars[PillarPos::Month]));

    // The season score starts from the day stem weighed against the month branch's main-qi stem,
    // then moves by kSeasonPhaseStep for each of the six pillars, in the direction SeasonPhaseSign
    // gives for the day stem's growth phase at that branch.
    int season = WeightedScore(kStemWeight, SeasonCoefficient(day, m));
    for (int p : pillars) season += kSeasonPhaseStep * SeasonPhaseSign(GrowthPhaseOf(day, PillarBranch(p)));

    // Indexed by StemPolarity, ten slots. Each pillar adds its stem and every hidden stem of its
    // branch, each weighted by its season coefficient against the month's main-qi stem.
    std::array<int, 10> polarity{};
    for (int p : pillars) {
        const int s = PillarStem(p);
        const int b = PillarBranch(p);
        polarity[static_cast<size_t>(StemPolarity(s))] += WeightedScore(kStemWeight, SeasonCoefficient(s, m));
        for (int k = 0; k < HiddenStemCount(b); ++k) {
            const int h = HiddenStem(b, k);
            polarity[static_cast<size_t>(StemPolarity(h))] +=
                WeightedScore(HiddenStemWeight(b, k), SeasonCoefficient(h, m));
        }
    }

    CombinationCounts counts;
    // Combinations are counted over all six pillars, so the year and luck pillars can combine with
    // the natal ones.
    CountPillarCombinations(pillars.data(), static_cast<int>(pillars.size()), counts);
    for (int row = 0; row < 3; ++row)
        for (int e = 0; e < 5; ++e) {
            const int c = counts.At(row, e);
            if (c <= 0) continue;
            // A combination's score is its row base weighed by the element's frame coefficient,
            // times how often it occurs.
            const int v = WeightedScore(CombinationBase(row, e), FrameCoefficient(e, m)) * c;
            // The score is split evenly between the two slots 2e and 2e + 1 by integer division,
            // so an odd v of 7 adds 3 to each.
            polarity[static_cast<size_t>(2 * e)] += v / 2;
            polarity[static_cast<size_t>(2 * e + 1)] += v / 2;
        }

    std::array<int, 5> groups{};
    // Each of the ten gods, seen from the day stem, draws the score of its stem's polarity slot
    // into its group.
    for (int t = 0; t < 10; ++t)
        groups[static_cast<size_t>(TenGodGroup(t))] +=
            polarity[static_cast<size_t>(StemPolarity(StemOfTenGod(day, t)))];
    int total = 0;
    for (int g : groups) total += g;
    // Groups 0 and 4 (比劫 and 印星 in StrengthChangeText) count for the day master with the season;
    // groups 1 to 3 count against it.
    const int dayMaster = season + groups[0] + groups[4] - (groups[1] + groups[2] + groups[3]);
    for (size_t g = 0; g < 5; ++g) shares.Shares[g] = Share(static_cast<float>(groups[g]), static_cast<float>(total));
    shares.Shares[5] = Share(static_cast<float>(dayMaster), static_cast<float>(total + season));
}

// Builds one entry per share in the fixed order of kItems. Each entry is the year share minus the
// natal share, in percentage points with one decimal.
std::string StrengthChangeText(const StrengthShares& year, const StrengthShares& natal, bool longForm) {
    struct Item {
        size_t share;
        const char* longName;
        const char* shortName;
    };
    static constexpr std::array<Item, 6> kItems{{{2, "财星", "财"},
                                                 {3, "官星", "官"},
                                                 {4, "印星", "印"},
                                                 {1, "食伤", "食"},
                                                 {0, "比劫", "比"},
                                                 {5, "日元", "日元"}}};
    std::string text;
    for (size_t i = 0; i < kItems.size(); ++i) {
        const Item& item = kItems[i];
        const float diff = year.Shares[item.share] - natal.Shares[item.share];
        char number[32];
        // For example, a year share of 0.253 against a natal share of 0.2 gives a diff of 0.053,
        // printed as 5.3.
        std::snprintf(number, sizeof number, "%0.1f", static_cast<double>(diff * 100.0f));
        text += longForm ? std::string(item.longName) + "：" : std::string(item.shortName);
        // A "+" is written for zero and for gains. A negative diff already carries its "-" from
        // snprintf.
        if (diff >= 0.0f) text += "+";
        text += number;
        if (longForm) text += "％";
        if (i + 1 < kItems.size()) text += "，";
    }
    // The long form reads like "财星：+5.3％，…。"; the short form reads like "财+5.3，…" and has no
    // closing mark.
    if (longForm) text += "。";
    return text;
}

}  // namespace forces
}  // namespace qorvel
