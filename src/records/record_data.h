#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "chartdata/ml_info.h"

namespace qorvel {

// A stored case: the birth block followed by its row id, category and comment.
// Texts are UTF-8 in memory; the database keeps them as UTF-8 too.
struct TRecordData {
    static constexpr int kExtraPlaces = 5;

    TMlInfo info;            // birth block
    int32_t id = 0;          // row id in case_data; 0 for a case that is not stored
    std::string className;   // category
    std::string remarkText;  // the comment as plain text
    std::string remarkFile;  // base name of the comment file (no folder, no extension)
    // Detailed birthplace below the city; -1 = none, the first -1 ends the list.
    std::array<int32_t, kExtraPlaces> addrExtra{-1, -1, -1, -1, -1};

    friend bool operator==(const TRecordData&, const TRecordData&) = default;
};

// Separator of the items of the multi-value columns and of the category list.
inline constexpr const char* gFieldSeparator = " ";
// Base name of the database file, its comment folder, the old case file and the
// compaction file.
inline constexpr const char* gDbName = "Vorn";

}  // namespace qorvel
