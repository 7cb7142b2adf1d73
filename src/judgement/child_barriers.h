#pragma once
// The child barriers (小儿关煞) a chart meets: each barrier is met by the birth
// hour's branch against the year branch, the month branch, the season of the
// month or the day stem.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "texts/text_completeness.h"

namespace qorvel::judgement {

inline constexpr int kChildBarrierCount = 31;
// The text resource of the report: "[0]" the introduction, "[n]" the advice
// of barrier n (1..31).
inline constexpr std::string_view kChildBarrierTexts = "CHILD_BARRIERS";
QORVEL_TEXT_USES(kChildBarrierTextUses,
                 ResourceSections(std::string(kChildBarrierTexts), NumberedKeys(0, kChildBarrierCount)));

// Name of barrier n (1..31); empty outside.
std::string_view ChildBarrierName(int n);

// The barriers the four pillars (year, month, day, hour) meet, as numbers
// 1..31 in their fixed order.
std::vector<int> ChildBarriersMet(const std::array<int16_t, 4>& pillars);

// The whole report: the introduction, then one line per barrier met.
std::string ChildBarriersReport(const std::array<int16_t, 4>& pillars);

}  // namespace qorvel::judgement
