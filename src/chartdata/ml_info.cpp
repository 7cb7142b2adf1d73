#include "chartdata/ml_info.h"

#include "platform/encoding.h"

namespace qorvel {

void TMlInfo::FitLimits() {
    Name = qorvel::TruncGbk(Name, kNameMaxBytes);
    Place = qorvel::TruncGbk(Place, kPlaceMaxBytes);
}

TMlInfo FittedMlInfo(TMlInfo info) {
    info.FitLimits();
    return info;
}

}  // namespace qorvel
