#pragma once
#include <array>
#include <cstdint>

namespace qorvel {

// The luck scores of a chart: every entry 3..97 around a neutral 50, 0 where
// nothing was computed.
struct LuckYearTable {
    static constexpr int kHalfDecades = 20;
    static constexpr int kAges = 130;

    std::array<uint8_t, kHalfDecades> HalfDecadeScores{};  // index (age - start) div 5
    std::array<uint8_t, kAges> AnnualScores{};             // annual pillar, index age - 1
    std::array<uint8_t, kAges> MinorScores{};              // minor-luck pillar, index age - 1
    std::array<uint8_t, kAges> CombinedScores{};           // actual fortune, index age - 1

    friend bool operator==(const LuckYearTable&, const LuckYearTable&) = default;
};

}  // namespace qorvel
