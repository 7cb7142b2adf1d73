// The quick-input readers on any text: the free-text case extraction, the pasted-chart reader and both typed
// date forms, and the reverse search's result lines. The first byte picks the reader; the rest is the text.
#include <fstream>
#include <string>

#include "fuzz_support.h"
#include "platform/clock.h"
#include "platform/encoding.h"
#include "windowmodels/fuzzy_input.h"
#include "windowmodels/quick_date.h"
#include "windowmodels/reverse_search.h"

namespace qorvel::fuzz {

namespace {

// A small place file (GBK) with two provinces, written once.
const std::string& AddressFile() {
    // The lambda runs once per process, so every CaseText call shares one file.
    static const std::string path = [] {
        const std::string p = ScratchFolder() + "/address.ini";
        std::ofstream out(p, std::ios::binary);
        // The place file is stored as GBK, so the UTF-8 literal is converted before writing.
        out << Utf8ToGbk(
            "[湖南省]\r\n长沙市=112:58*28:12\r\n宁乡市=112:33*28:17\r\n[北京市]\r\n海淀区=116:18*39:57\r\n");
        return p;
    }();
    return path;
}

// kNotFound marks a field the parser did not find, so it passes every range check.
bool InRangeOrMissing(int value, int min, int max) { return value == kNotFound || (value >= min && value <= max); }

void CaseText(std::string_view text) {
    static const FixedClock clock{ClockTime{2024, 6, 1, 12, 0, 0}};
    // The fixed clock makes each run independent of the real date.
    MFuzzyInput fuzzy(clock, AddressFile());
    const std::string summary = fuzzy.ParseCaseText(std::string(text) + " ");
    const TMlInfo& r = fuzzy.Result();
    // Year 0 is refused because the range runs from -4713 to 9999 with no year zero.
    Check(InRangeOrMissing(r.Date.Year, -4713, 9999) && r.Date.Year != 0, "year out of range");
    Check(InRangeOrMissing(r.Date.Month, 1, 12), "month out of range");
    Check(InRangeOrMissing(r.Date.Day, 1, 31), "day out of range");
    Check(InRangeOrMissing(r.Date.Hour, 0, 23), "hour out of range");
    Check(InRangeOrMissing(r.Date.Minute, 0, 59), "minute out of range");
    Check(InRangeOrMissing(r.Province, 0, 33), "province out of range");
    Check(r.City == kNotFound || r.City >= 0, "negative city");
    Check(GbkWidth(r.Name) <= 20, "name over 20 GBK bytes");
    // Invalid UTF-8 input may pass through into the summary, so the check applies only when the
    // input is valid.
    Check(IsWellFormedUtf8(summary) || !IsWellFormedUtf8(text), "summary is no UTF-8");
    // The summary must be empty exactly when nothing was extracted: no name, no place and every
    // date field kNotFound.
    Check(summary.empty() ==
              (r.Name.empty() && r.Place.empty() && r.Date.Year == kNotFound && r.Date.Month == kNotFound &&
               r.Date.Day == kNotFound && r.Date.Hour == kNotFound && r.Date.Minute == kNotFound),
          "summary and block disagree");
}

void PastedChart(std::string_view text) {
    // -1 is allowed in both ranges, so the arrays start zeroed and the reader fills them.
    std::array<int16_t, 4> stems{}, branches{};
    if (!ParsePastedChart(text, stems, branches)) return;
    for (int i = 0; i < 4; ++i) {
        Check(stems[i] >= -1 && stems[i] <= 9, "stem out of range");
        Check(branches[i] >= -1 && branches[i] <= 11, "branch out of range");
    }
}

void TypedDate(std::string_view text) {
    // All three readers see the same text, and each result is checked on its own.
    for (const QuickDateResult& r : {ReadQuickDate(text), ReadCompactDate(text), ReadSpacedDate(text)}) {
        if (r.outcome != QuickDateOutcome::Done) {
            // Only a Silent outcome may refuse without a message; any other refusal must carry
            // one.
            Check(r.outcome == QuickDateOutcome::Silent || !r.message.empty(), "a refusal without its message");
            continue;
        }
        const QuickDate& d = r.date;
        Check(d.year != 0 && d.year >= -4713 && d.year <= 9999, "typed year out of range");
        Check(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31, "typed month or day out of range");
        Check(d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59, "typed time out of range");
        Check(d.calendarKind >= 1 && d.calendarKind <= 3, "calendar kind out of range");
    }
}

void ListDate(std::string_view text) {
    TShortDate date;
    if (!ParseListDate(text, date)) return;
    // A line read back is written again the same way and reads back to the same moment.
    TShortDate again;
    // ResultLine writes the date back as a result line, and reading that line must give the same
    // date.
    Check(ParseListDate(ResultLine(date), again) && again == date, "a result line does not read back");
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Empty input has no selector byte, so it is skipped.
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Example: a first byte of 0x05 gives 1 and goes to PastedChart; the selector byte is not part
    // of the text.
    switch (data[0] % 4) {
        case 0: qorvel::fuzz::CaseText(text); break;
        case 1: qorvel::fuzz::PastedChart(text); break;
        case 2: qorvel::fuzz::TypedDate(text); break;
        default: qorvel::fuzz::ListDate(text); break;
    }
    return 0;
}
