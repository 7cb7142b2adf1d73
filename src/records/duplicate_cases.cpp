/*
 * Finds stored cases that look like duplicates and deletes the chosen ones. LoadAllCases reads
 * every case into TRepeatData rows in one read batch. FindDuplicateGroups groups row indexes by a
 * key built from the chosen fields and marks the grouped rows done. DuplicateLineText formats a
 * row for the list. DeleteCases removes the ids in one committed batch while a WholeStoreCommand
 * is held.
 */
#include "records/duplicate_cases.h"

#include <cstdio>
#include <unordered_map>
#include <utility>

#include "platform/encoding.h"
#include "records/record_base.h"

namespace qorvel {

namespace {

// The compared fields of a row as one text.
std::string MatchKey(const TRepeatData& row, bool byName, bool byDate) {
    std::string key;
    if (byName) {
        key += row.name;
        // The NUL ends the name, so the name part and the date part cannot run together into equal
        // keys from different values.
        key += '\0';
    }
    if (byDate) {
        char text[64];
        // The leap flag counts only for a lunar date, so a solar date with isLeap set matches one
        // without it. Minutes are not compared.
        std::snprintf(text, sizeof text, "%d|%d|%d|%d|%d|%d", row.isLunar ? 1 : 0, row.isLunar && row.isLeap ? 1 : 0,
                      row.date.Year, row.date.Month, row.date.Day, row.date.Hour);
        key += text;
    }
    return key;
}

}  // namespace

bool LoadAllCases(MRecordBase& base, std::vector<TRepeatData>& rows, std::string* error) {
    rows.clear();
    if (base.OpenDb() != SQLITE_OK) {
        if (error) *error = base.lastError;
        return false;
    }
    const int maxId = base.GetMaxId();
    for (int id = 1; id <= maxId; ++id) {
        TRecordData rec;
        if (!base.ReadCaseInOpenDb(id, rec)) continue;
        TRepeatData row;
        row.id = rec.id;
        row.name = std::move(rec.info.Name);
        row.date = rec.info.Date;
        row.isLunar = rec.info.IsLunar;
        row.isLeap = rec.info.IsLeap;
        row.remarkText = std::move(rec.remarkText);
        rows.push_back(std::move(row));
    }
    base.CloseDb(false);
    return true;
}

std::vector<std::vector<int>> FindDuplicateGroups(std::vector<TRepeatData>& rows, bool byName, bool byDate) {
    // Members of each key in row order; a key's group is formed by its first
    // row, which the nested comparison puts last.
    std::unordered_map<std::string, size_t> groupOfKey;
    std::vector<std::vector<int>> members;
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows grouped by an earlier call are left out, so a later call with other fields does not
        // place them in a second group.
        if (rows[i].done) continue;
        auto [it, added] = groupOfKey.try_emplace(MatchKey(rows[i], byName, byDate), members.size());
        if (added) members.emplace_back();
        members[it->second].push_back(static_cast<int>(i));
    }
    std::vector<std::vector<int>> groups;
    for (std::vector<int>& found : members) {
        if (found.size() < 2) continue;
        // The first row moves to the end. Example: found {2, 5, 9} becomes {5, 9, 2} before
        // sorting.
        std::vector<int> group(found.begin() + 1, found.end());
        group.push_back(found.front());
        std::vector<int> widths;
        for (int row : group) widths.push_back(GbkWidth(rows[row].remarkText));
        // Exchange sort by comment width: each later entry with a smaller width swaps into
        // position p, so equal widths never move. Example: widths {30, 10, 20} become {10, 30,
        // 20}, then {10, 20, 30}.
        for (size_t p = 0; p + 1 < group.size(); ++p)
            for (size_t q = p + 1; q < group.size(); ++q)
                if (widths[q] < widths[p]) {
                    std::swap(group[p], group[q]);
                    std::swap(widths[p], widths[q]);
                }
        for (int row : group) rows[row].done = true;
        groups.push_back(std::move(group));
    }
    return groups;
}

std::string DuplicateLineText(const TRepeatData& row) {
    char date[64];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d", row.date.Year, row.date.Month, row.date.Day,
                  row.date.Hour, row.date.Minute);
    std::string text = row.name + " " + date;
    text += row.isLunar ? (row.isLeap ? "(农闰" : "(农") : "(公";
    // The count here is in UTF-8 characters, while the group order uses GbkWidth bytes.
    text += ")(" + std::to_string(Utf8Length(row.remarkText)) + "字评语)";
    return text;
}

int DeleteCases(MRecordBase& base, const std::vector<int>& ids, std::string* error) {
    // A change of the case data as a whole: not while another copy runs.
    WholeStoreCommand command(base);
    // Without the hold, the function returns -1 before it opens anything.
    if (!command.Held()) {
        if (error) *error = base.lastError;
        return -1;
    }
    if (base.OpenDb() != SQLITE_OK) {
        if (error) *error = base.lastError;
        return -1;
    }
    int count = 0;
    for (int id : ids)
        if (base.DeleteCaseInOpenDb(id)) ++count;
    // A failed close discards the count and returns -1 even when deletes succeeded.
    if (!base.CloseDb()) {
        if (error) *error = base.lastError;
        return -1;
    }
    return count;
}

}  // namespace qorvel
