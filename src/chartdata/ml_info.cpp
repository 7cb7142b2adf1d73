/*
 * Holds a birth block to the limits of its fixed GBK record: the two texts are cut to their byte
 * limits, and each bad coordinate falls back to the default place.
 */
#include "chartdata/ml_info.h"

#include <cmath>

#include "platform/encoding.h"

namespace qorvel {

void TMlInfo::FitLimits() {
    Name = qorvel::TruncGbk(Name, kNameMaxBytes);
    Place = qorvel::TruncGbk(Place, kPlaceMaxBytes);
    if (!IsUsableLongitude(Longitude)) Longitude = kDefaultLongitude;
    if (!IsUsableLatitude(Latitude)) Latitude = kDefaultLatitude;
}

TMlInfo FittedMlInfo(TMlInfo info) {
    info.FitLimits();
    return info;
}

bool IsUsableLongitude(double longitude) {
    return std::isfinite(longitude) && longitude >= -180.0 && longitude <= 180.0;
}

bool IsUsableLatitude(double latitude) { return std::isfinite(latitude) && latitude >= -90.0 && latitude <= 90.0; }

}  // namespace qorvel
