/*
 * Defines the single run-wide tools object, which starts at the unknown place and stores a
 * birthplace whose name is cut to fit its GBK field.
 */
#include "chartdata/app_space.h"

#include "chartdata/shared_labels.h"
#include "platform/encoding.h"

namespace qorvel {

namespace MAppSpace {

MAppTools::MAppTools() : Place(qorvel::kUnknownPlace) {}

void MAppTools::SetPlace(const std::string& name, float longitude, float latitude) {
    Place = qorvel::TruncGbk(name, kPlaceField - 1);
    Longitude = longitude;
    Latitude = latitude;
}

}  // namespace MAppSpace

MAppSpace::MAppTools gAppTools;

}  // namespace qorvel
