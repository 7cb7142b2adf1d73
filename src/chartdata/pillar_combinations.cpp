// Branch combinations among any number of pillars.
#include "chartdata/pillar_combinations.h"

#include <array>
#include <cstddef>

#include "platform/num_util.h"

namespace qorvel {
namespace {

// A branch set recognised by the product and sum of its numbers (子 1 .. 亥 12).
struct BranchSet {
    int product, sum, row, element;
};

constexpr std::array<BranchSet, 4> kMeetings{{
    {24, 15, 0, 0},   // 亥子丑 water
    {60, 12, 0, 1},   // 寅卯辰 wood
    {336, 21, 0, 2},  // 巳午未 fire
    {990, 30, 0, 4},  // 申酉戌 metal
}};
constexpr std::array<BranchSet, 4> kHarmonies{{
    {45, 15, 1, 0},   // 子辰申 water
    {384, 24, 1, 1},  // 卯未亥 wood
    {231, 21, 1, 2},  // 寅午戌 fire
    {120, 18, 1, 4},  // 丑巳酉 metal
}};

// 帝旺 branch (亥 0 numbering) of water, wood, fire and metal, in trial order.
constexpr std::array<std::array<int, 2>, 4> kPeakBranch{{{1, 0}, {4, 1}, {7, 2}, {10, 4}}};

int BranchNumber(int pillar) {
    const int b = FloorMod(pillar, 12);
    return b == 0 ? 12 : b;
}

// Counts every combination of k free pillars that matches; match returns the
// counted (row, element) or -1.
using Combinations = std::vector<std::vector<int>>;

// The combinations of k of n pillars, listed once for the small counts a
// chart meets (up to eight pillars) and anew for larger ones.
const Combinations& CombinationsOf(int n, int k, Combinations& scratch) {
    constexpr int kListed = 8;
    static const auto listed = [] {
        std::array<std::array<Combinations, kListed + 1>, kListed + 1> all;
        for (int a = 0; a <= kListed; ++a)
            for (int b = 0; b <= kListed; ++b)
                EnumerateCombinations(a, b, all[static_cast<size_t>(a)][static_cast<size_t>(b)]);
        return all;
    }();
    if (n >= 0 && n <= kListed && k >= 0 && k <= kListed) return listed[static_cast<size_t>(n)][static_cast<size_t>(k)];
    EnumerateCombinations(n, k, scratch);
    return scratch;
}

template <typename Match>
void CountSets(int n, int k, std::vector<bool>& taken, CombinationCounts& counts, const Match& match) {
    Combinations scratch;
    for (const auto& c : CombinationsOf(n, k, scratch)) {
        bool free = true;
        for (int i : c) free = free && !taken[static_cast<size_t>(i)];
        if (!free) continue;
        const int slot = match(c);
        if (slot < 0) continue;
        ++counts.Counts[static_cast<size_t>(slot)];
        for (int i : c) taken[static_cast<size_t>(i)] = true;
    }
}

}  // namespace

void EnumerateCombinations(int n, int k, std::vector<std::vector<int>>& list) {
    list.clear();
    if (k <= 0 || k > n) return;
    std::vector<int> c(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) c[static_cast<size_t>(i)] = i;
    for (;;) {
        list.push_back(c);
        int i = k - 1;
        while (i >= 0 && c[static_cast<size_t>(i)] == n - k + i) --i;
        if (i < 0) return;
        ++c[static_cast<size_t>(i)];
        for (int j = i + 1; j < k; ++j) c[static_cast<size_t>(j)] = c[static_cast<size_t>(j - 1)] + 1;
    }
}

void CountPillarCombinations(const int* pillars, int n, CombinationCounts& counts) {
    counts = CombinationCounts{};
    if (n <= 0) return;
    std::vector<bool> taken(static_cast<size_t>(n), false);
    auto productSum = [&](const std::vector<int>& c, int& product, int& sum) {
        product = 1;
        sum = 0;
        for (int i : c) {
            const int b = BranchNumber(pillars[i]);
            product *= b;
            sum += b;
        }
    };
    CountSets(n, 4, taken, counts, [&](const std::vector<int>& c) {
        int product = 0, sum = 0;
        productSum(c, product, sum);
        return product == 880 && sum == 26 ? 3 : -1;  // 丑辰未戌
    });
    for (const auto* sets : {&kMeetings, &kHarmonies})
        CountSets(n, 3, taken, counts, [&](const std::vector<int>& c) {
            int product = 0, sum = 0;
            productSum(c, product, sum);
            for (const BranchSet& s : *sets)
                if (s.product == product && s.sum == sum) return s.row * 5 + s.element;
            return -1;
        });
    CountSets(n, 2, taken, counts, [&](const std::vector<int>& c) {
        const int a = FloorMod(pillars[c[0]], 12);
        const int b = FloorMod(pillars[c[1]], 12);
        for (const auto& [w, element] : kPeakBranch) {
            const int lo = FloorMod(w - 4, 12), hi = FloorMod(w + 4, 12);
            const bool withPeak = (a == w && (b == lo || b == hi)) || (b == w && (a == lo || a == hi));
            if (withPeak) return 10 + element;
        }
        return -1;
    });
}

}  // namespace qorvel
