// The RTF reader on any bytes. What it reads must be well-formed UTF-8, and after the writer has given a
// document its form once, writing and reading again must change nothing.
#include <string>

#include "fuzz_support.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace qorvel::fuzz {

namespace {

void CheckWellFormed(const RichDocument& doc) {
    for (const RichLine& line : doc.lines) {
        Check(!line.runs.empty(), "a line without a run");
        for (const TextRun& run : line.runs) {
            Check(IsWellFormedUtf8(run.text), "a run holds invalid UTF-8");
            Check(run.text.find_first_of("\r\n") == std::string::npos, "a run holds a line end");
            Check(IsWellFormedUtf8(run.format.fontName), "a font name holds invalid UTF-8");
        }
    }
}

}  // namespace

}  // namespace qorvel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qorvel;
    using namespace qorvel::fuzz;
    const std::string_view rtf(reinterpret_cast<const char*>(data), size);
    RichDocument doc;
    std::string error;
    if (!ReadRtf(rtf, doc, &error)) {
        Check(!error.empty(), "ReadRtf failed without a message");
        return 0;
    }
    CheckWellFormed(doc);

    RichDocument once;
    Check(ReadRtf(WriteRtf(doc), once, &error), "the reader refuses what the writer wrote");
    CheckWellFormed(once);
    RichDocument twice;
    Check(ReadRtf(WriteRtf(once), twice, &error), "the reader refuses what the writer wrote");
    Check(twice == once, "writing and reading again changed the document");
    return 0;
}
