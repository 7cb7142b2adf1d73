#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace qorvel {

// One reign era: it covers the astronomical years Start <= y < Start + Length
// and numbers them y - Start + Offset + 1. Texts are UTF-8; in GBK the dynasty,
// ruler and era take at most 10 bytes and the ruler's name at most 30.
struct EraRow {
    int16_t Start;
    int16_t Length;
    int16_t Offset;
    const char* Dynasty;
    const char* Ruler;
    const char* RulerName;  // may be empty
    const char* Era;
};

// The era table from 2070 BC on, sorted by first year (the parallel dynasties
// of a divided period as rows of their own, the earlier-founded first).
std::span<const EraRow> EraTable();

// The eras in force in an astronomical year, in table order:
// "[dynasty] ruler name era<N>年", later entries opened by "；"; empty for a
// year no era covers.
std::string EraNamesOfYear(int year);

}  // namespace qorvel
