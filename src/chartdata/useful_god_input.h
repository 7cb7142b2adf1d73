#pragma once
#include <array>
#include <cstdint>

namespace qorvel {

// The useful elements and strength class exchanged with the set-useful-god
// dialog, and kept by the engine as the user's own choice.
struct UsefulGodInput {
    std::array<int16_t, 10> TenGodScores{};  // one score per ten god
    std::array<int16_t, 5> RoleGroups{};     // groups of useful, favourable, unfavourable, enemy, idle
    uint8_t StrengthClass = 0;               // 0..6
    int16_t DayStem = 0;                     // day pillar mod 10

    friend bool operator==(const UsefulGodInput&, const UsefulGodInput&) = default;
};

}  // namespace qorvel
