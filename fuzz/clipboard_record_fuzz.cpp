// The clipboard chart record on any text: a record that reads has every field in its range, and the text
// written for it reads back to the same record.
#include <string>

#include "fuzz_support.h"
#include "windowmodels/clipboard_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using qorvel::fuzz::Check;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    qorvel::ClipboardDate date;
    if (qorvel::ParseClipboardDate(text, date)) {
        Check(date.year != 0 && date.year >= -4713 && date.year <= 9999, "year out of range");
        Check(date.kind >= 1 && date.kind <= 3, "kind out of range");
    }
    qorvel::ClipboardRecord record;
    if (!qorvel::ParseClipboardRecord(text, record)) return 0;
    const qorvel::ClipboardDate& d = record.date;
    Check(d.year != 0 && d.year >= -4713 && d.year <= 9999, "record year out of range");
    Check(d.month >= 1 && d.month <= 12 && d.day >= 1 && d.day <= 31, "record month or day out of range");
    Check(d.hour >= 0 && d.hour <= 23 && d.minute >= 0 && d.minute <= 59, "record time out of range");
    Check(d.kind >= 1 && d.kind <= 3, "record kind out of range");
    Check(!record.name.empty() && record.name.find('#') == std::string::npos, "record name empty or split");
    qorvel::ClipboardRecord again;
    Check(qorvel::ParseClipboardRecord(qorvel::FormatClipboardRecord(record), again) && again == record,
          "a written record does not read back");
    return 0;
}
