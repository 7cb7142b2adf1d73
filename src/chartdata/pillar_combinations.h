#pragma once
// Branch combinations among any number of pillars, counted so that each
// pillar takes part in one combination at most.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace qorvel {

// Fifteen counts in three rows of five, by element code (0 水 1 木 2 火 3 土
// 4 金): row 0 three-meetings (the four tombs counted at earth), row 1
// three-harmonies, row 2 half harmonies.
struct CombinationCounts {
    std::array<int32_t, 15> Counts{};
    int32_t At(int row, int element) const { return Counts[static_cast<size_t>(row * 5 + element)]; }
};

// Replaces list by all k-element combinations of 0..n-1, each an ascending
// index list, in lexicographic order.
void EnumerateCombinations(int n, int k, std::vector<std::vector<int>>& list);

// Counts the combinations of the branches of the given pillar numbers: the
// four tombs, then the meetings, the harmonies and the half harmonies, each
// taking the pillars it uses.
void CountPillarCombinations(const int* pillars, int n, CombinationCounts& counts);

}  // namespace qorvel
