#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/short_date.h"

namespace qorvel {

class MRecordBase;

// One stored case as the duplicate finder compares it.
struct TRepeatData {
    int32_t id = 0;
    std::string name;
    TShortDate date;  // as stored (lunar when isLunar)
    uint8_t isLunar = 0;
    uint8_t isLeap = 0;
    std::string remarkText;
    bool done = false;  // already in a group
};

// Every stored case, ids 1 to the highest, read in one batch. False with the
// reason when the batch cannot be opened.
bool LoadAllCases(MRecordBase& base, std::vector<TRepeatData>& rows, std::string* error);

// The groups of cases that look like one person: equal names (byName), equal
// date kind, leap flag of a lunar date, year, month, day and hour (byDate).
// Each group holds row indexes: the later matching rows in row order with the
// first row of the group at the end, then ordered by comment length in GBK
// bytes with the exchange sort the list has always used (a later entry with a
// shorter comment swaps forward). Groups come in the order of their first row;
// the rows of every group get `done`. Hashing the compared key keeps it linear.
std::vector<std::vector<int>> FindDuplicateGroups(std::vector<TRepeatData>& rows, bool byName, bool byDate);

// A line of the finder's list: "名 2001-02-03 04:05(公)(12字评语)", "(农" and
// "闰" for a lunar date in a leap month.
std::string DuplicateLineText(const TRepeatData& row);

// Deletes the cases in one batch; the number deleted. -1 with the reason when
// the batch cannot be opened or committed.
int DeleteCases(MRecordBase& base, const std::vector<int>& ids, std::string* error);

}  // namespace qorvel
