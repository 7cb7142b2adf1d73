#pragma once
// The chart record that "复制命理参数" puts on the clipboard and "粘贴命理参数"
// reads back: one line, "qorvel_tavost_data#Y M D h m K#S#name#P C" with the
// year in display numbering (no year 0), the calendar kind K (1 solar, 2
// lunar, 3 lunar in a leap month), the sex S (1 male) and the place's list
// indexes P and C.
#include <string>
#include <string_view>

#include "chartdata/ml_info.h"

namespace qorvel {

inline constexpr std::string_view kClipboardMarker = "qorvel_tavost_data";

// The date group of a record.
struct ClipboardDate {
    int year = 0;  // display numbering: -1 is the astronomical year 0
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int kind = 1;
    friend bool operator==(const ClipboardDate&, const ClipboardDate&) = default;
};

struct ClipboardRecord {
    ClipboardDate date;
    bool male = false;
    std::string name;
    int province = 0;
    int city = 0;
    friend bool operator==(const ClipboardRecord&, const ClipboardRecord&) = default;
};

// The record of a birth block (its year counted astronomically).
ClipboardRecord ClipboardRecordOf(const TMlInfo& info);
std::string FormatClipboardRecord(const ClipboardRecord& record);

// Reads the date group (the text between the first and the second "#"):
// year, month, day, hour and minute separated by blanks, then the kind; a
// group of five numbers is a solar date. False on the first field that is
// missing or out of its range (year -4713..9999 without 0, month 1..12, day
// 1..31, hour 0..23, minute 0..59, kind 1..3); `date` may then be partly filled.
bool ParseClipboardDate(std::string_view text, ClipboardDate& date);

// Reads a whole clipboard text (outer blanks ignored). False, leaving
// `record` partly filled, when the marker differs, the date group does not
// read, a field is empty or the place part is too short; a place index that
// is no number reads as 0.
bool ParseClipboardRecord(std::string_view text, ClipboardRecord& record);

}  // namespace qorvel
