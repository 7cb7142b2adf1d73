#pragma once
#include <cstdint>

namespace qorvel {

// Non-negative remainder: FloorMod(-1, 12) == 11. m must be positive.
constexpr int FloorMod(int a, int m) {
    int r = a % m;
    return r < 0 ? r + m : r;
}
constexpr long long FloorMod(long long a, long long m) {
    long long r = a % m;
    return r < 0 ? r + m : r;
}

}  // namespace qorvel
