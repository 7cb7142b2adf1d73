#pragma once
#include <string>

#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace MAppSpace {

// The application tools: the usual birthplace of the run and a calendar of
// its own. One object for the whole run, gAppTools.
class MAppTools {
public:
    static constexpr int kPlaceField = 152;  // GBK bytes with the terminator

    MAppTools();

    // Replaces the usual place; the name is cut to kPlaceField - 1 GBK bytes
    // on a character boundary.
    void SetPlace(const std::string& name, float longitude, float latitude);

    std::string Place;  // kUnknownPlace until the main window sets it
    float Longitude = 120.0f;
    float Latitude = 30.0f;
    MYiDateEx Calendar;
};

}  // namespace MAppSpace

extern MAppSpace::MAppTools gAppTools;

}  // namespace qorvel
