// Astronomical model: delta T, nutation, series evaluation, moment finders.
#include "calendar/astro_model.h"

namespace qorvel {

const AstroModel& SharedAstroModel()
{
    static const AstroModel model;
    return model;
}

}  // namespace qorvel
