// The day-and-hour reading bank: 10 day stems by 12 hours, seven lines each.
#include "texts/text_completeness.h"

namespace qorvel {

QORVEL_TEXT_USES(kDayHourReadingTexts, ResourceLines("SANMING", 1, 840));

}  // namespace qorvel
