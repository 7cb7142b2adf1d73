/*
 * Builds a year's era label by scanning the whole era table and joining every era that covers the
 * year.
 */
#include "calendar/era_names.h"

namespace qorvel {

std::string EraNamesOfYear(int year) {
    std::string text;
    for (const EraRow& row : EraTable()) {
        if (year < row.Start || year >= row.Start + row.Length) continue;
        if (!text.empty()) text += "；";
        text += "[";
        text += row.Dynasty;
        text += "] ";
        text += row.Ruler;
        text += " ";
        text += row.RulerName;
        text += " ";
        text += row.Era;
        // The era's own year count, e.g. Start 618, Offset 0 and year 620 give 3.
        text += std::to_string(year - row.Start + row.Offset + 1);
        text += "年";
    }
    return text;
}

}  // namespace qorvel
