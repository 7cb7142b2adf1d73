#include "chartdata/ml_info.h"

#include "platform/encoding.h"

void TMlInfo::FitLimits() {
    Name = qorvel::truncGbk(Name, kNameMaxBytes);
    Place = qorvel::truncGbk(Place, kPlaceMaxBytes);
}

TMlInfo FittedMlInfo(TMlInfo info) {
    info.FitLimits();
    return info;
}
