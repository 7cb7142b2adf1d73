#pragma once
#include <cstdint>

#include "platform/clock.h"

namespace qorvel {

// The seed of the scripts' generator from a moment: its seconds since the year
// 0 taken modulo 2^32 (computed without overflow for any year).
inline uint32_t ScriptRandomSeed(const ClockTime& t) {
    const uint64_t months = static_cast<uint64_t>(static_cast<int64_t>(t.Year) * 12 + t.Month);
    const uint64_t days = months * 31 + static_cast<uint64_t>(static_cast<int64_t>(t.Day));
    const uint64_t hours = days * 24 + static_cast<uint64_t>(static_cast<int64_t>(t.Hour));
    const uint64_t minutes = hours * 60 + static_cast<uint64_t>(static_cast<int64_t>(t.Minute));
    return static_cast<uint32_t>(minutes * 60 + static_cast<uint64_t>(static_cast<int64_t>(t.Second)));
}

}  // namespace qorvel
