#pragma once
#include <cstdint>
#include <string>

#include "calendar/short_date.h"

namespace qorvel {

// The birth block of a case: carried by the chart engine, the stored case, the
// list of unsaved cases and the search candidates.
//
// Text fields are UTF-8. On disk and in exchanged records they are zero-ended
// GBK fields of a fixed size, so their content is held to the GBK byte limits
// below; FitLimits() cuts them on a character boundary.
//
// A stored place may be corrupt; FitLimits() reads a longitude or latitude
// that is not finite or out of range as the default place's (120° E, 30° N),
// so that the engine, its header and its true solar time see a usable place.
struct TMlInfo {
    // Field sizes of the fixed GBK record, terminator included.
    static constexpr int kNameField = 22;
    static constexpr int kPlaceField = 304;
    // Longest content in GBK bytes.
    static constexpr int kNameMaxBytes = kNameField - 1;
    static constexpr int kPlaceMaxBytes = kPlaceField - 1;
    // The place a coordinate that no chart can use is read as.
    static constexpr float kDefaultLongitude = 120.0f;
    static constexpr float kDefaultLatitude = 30.0f;

    std::string Name;      // person's name (the main window keeps at most 10 characters)
    TShortDate Date;       // entered birth moment; lunar when IsLunar; year counted astronomically
    uint8_t IsLunar = 0;   // 1: Date is a lunar date
    uint8_t IsLeap = 0;    // lunar month is a leap month (after a check: leap flag of the lunar date)
    uint8_t IsMale = 0;    // 1 male, 0 female
    int16_t Province = 0;  // index of the province in the place lists
    int16_t City = 0;      // index of the city in the place lists
    float Longitude = 0;   // east longitude of the birthplace, degrees
    float Latitude = 0;    // north latitude, degrees
    std::string Place;     // place name

    // Cuts Name and Place to their GBK byte limits; a Longitude or Latitude
    // that is no usable coordinate becomes kDefaultLongitude or
    // kDefaultLatitude (each on its own).
    void FitLimits();

    friend bool operator==(const TMlInfo&, const TMlInfo&) = default;
};

// A copy of the block held to its limits as FitLimits() does.
TMlInfo FittedMlInfo(TMlInfo info);

// A coordinate a chart can use: finite, a longitude within -180..180 and a
// latitude within -90..90 (the ends included).
bool IsUsableLongitude(double longitude);
bool IsUsableLatitude(double latitude);

}  // namespace qorvel
