/*
 * Converts a birth block to the one-line clipboard record and reads such a line back.
 * FormatClipboardRecord joins the groups with "#". ParseClipboardRecord cuts them off in turn with
 * CutField and hands the date group to ParseClipboardDate, which cuts the blank-separated numbers
 * the same way and range-checks each one as it is read. Both parsers write into the caller's
 * record field by field.
 */
#include "windowmodels/clipboard_record.h"

#include <charconv>

namespace qorvel {

namespace {

// The whole text as a decimal integer (an optional sign, then digits only), else `def`.
int IntOr(std::string_view text, int def) {
    // from_chars accepts no leading plus, so one is dropped here; a second one, as in "++5", makes
    // the text unreadable, and an overflowing value also gives `def`.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return def;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return def;
    return value;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view WithoutLeadingSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Cuts the field before the next `separator` off `rest`; false when the
// separator is missing or the field would be empty.
bool CutField(std::string_view& rest, char separator, std::string_view& field) {
    const size_t at = rest.find(separator);
    // A separator at position 0 means an empty field, so "##" fails instead of giving an empty
    // name.
    if (at == std::string_view::npos || at == 0) return false;
    field = rest.substr(0, at);
    rest.remove_prefix(at + 1);
    return true;
}

bool InRange(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

ClipboardRecord ClipboardRecordOf(const TMlInfo& info) {
    ClipboardRecord r;
    // Astronomical year 0 becomes -1 and -1 becomes -2, so the display count skips 0; positive
    // years stay as they are.
    r.date.year = info.Date.Year <= 0 ? info.Date.Year - 1 : info.Date.Year;
    r.date.month = info.Date.Month;
    r.date.day = info.Date.Day;
    r.date.hour = info.Date.Hour;
    r.date.minute = info.Date.Minute;
    // A leap month wins over the lunar flag and gives kind 3.
    r.date.kind = info.IsLeap ? 3 : (info.IsLunar ? 2 : 1);
    r.male = info.IsMale != 0;
    r.name = info.Name;
    r.province = info.Province;
    r.city = info.City;
    return r;
}

std::string FormatClipboardRecord(const ClipboardRecord& r) {
    const ClipboardDate& d = r.date;
    std::string s(kClipboardMarker);
    s += "#";
    // Example line: "qorvel_tavost_data#1984 2 4 10 27 1#1#name#3 5", each of the five numbers
    // followed by one blank before the kind.
    for (int v : {d.year, d.month, d.day, d.hour, d.minute}) s += std::to_string(v) + " ";
    s += std::to_string(d.kind) + "#";
    s += r.male ? "1#" : "0#";
    s += r.name + "#";
    s += std::to_string(r.province) + " " + std::to_string(r.city);
    return s;
}

bool ParseClipboardDate(std::string_view text, ClipboardDate& date) {
    std::string_view rest = text;
    std::string_view field;
    if (!CutField(rest, ' ', field)) return false;
    date.year = IntOr(field, 0);
    // A year that is no number reads as 0 and fails through the same test as a written 0.
    if (date.year == 0 || !InRange(date.year, -4713, 9999)) return false;

    struct Field {
        int* value;
        int missing, low, high;
    };
    // An unreadable hour reads as -1 rather than 0, since 0 is a valid hour; month and day can use
    // 0 because it lies outside their ranges.
    const Field fields[] = {{&date.month, 0, 1, 12}, {&date.day, 0, 1, 31}, {&date.hour, -1, 0, 23}};
    for (const Field& f : fields) {
        rest = WithoutLeadingSpaces(rest);
        if (!CutField(rest, ' ', field)) return false;
        *f.value = IntOr(field, f.missing);
        if (!InRange(*f.value, f.low, f.high)) return false;
    }

    rest = WithoutLeadingSpaces(rest);
    // A blank after the minute means a kind follows; a trailing blank with nothing after it reads
    // the kind as 0 and fails.
    if (CutField(rest, ' ', field)) {
        date.minute = IntOr(field, -1);
        if (!InRange(date.minute, 0, 59)) return false;
        date.kind = IntOr(WithoutLeadingSpaces(rest), 0);
        return InRange(date.kind, 1, 3);
    }
    // No kind: a solar date.
    if (rest.empty()) return false;
    // Example: "1984 2 4 10 27" leaves "27" here, giving minute 27 and kind 1.
    date.minute = IntOr(rest, -1);
    date.kind = 1;
    return InRange(date.minute, 0, 59);
}

bool ParseClipboardRecord(std::string_view text, ClipboardRecord& record) {
    std::string_view rest = Trimmed(text);
    std::string_view field;
    if (!CutField(rest, '#', field) || field != kClipboardMarker) return false;
    if (!CutField(rest, '#', field) || !ParseClipboardDate(field, record.date)) return false;
    if (!CutField(rest, '#', field)) return false;
    // CutField never yields an empty field, so front() exists; any first character but '1' means
    // female.
    record.male = field.front() == '1';
    if (!CutField(rest, '#', field)) return false;
    record.name = std::string(field);
    const size_t blank = rest.find(' ');
    // The rest after the fourth "#" must be at least three characters long, and its first blank
    // must not be its first character, as in "3 5".
    if (blank == std::string_view::npos || blank == 0 || rest.size() <= 2) return false;
    record.province = IntOr(rest.substr(0, blank), 0);
    record.city = IntOr(rest.substr(blank + 1), 0);
    return true;
}

}  // namespace qorvel
