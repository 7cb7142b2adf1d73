#pragma once
#include <cstdint>

namespace qorvel {

// A date and time of day as five 16-bit integers. The year is counted
// astronomically (0 is 1 BC); displays show a year y <= 0 as y - 1.
struct TShortDate {
    int16_t Year = 0;
    int16_t Month = 1;
    int16_t Day = 1;
    int16_t Hour = 0;
    int16_t Minute = 0;

    friend bool operator==(const TShortDate&, const TShortDate&) = default;
};

}  // namespace qorvel
