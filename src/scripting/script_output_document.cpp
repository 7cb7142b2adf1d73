#include "scripting/script_output_document.h"

#include <string>
#include <vector>

namespace qorvel {

namespace {

// Byte mask of the red spans: search "***-" from p, then "-***" from there;
// the span runs to four bytes past the second find; go on from that find + 3.
std::vector<bool> RedSpans(std::string_view text) {
    std::vector<bool> red(text.size(), false);
    size_t p = 0;
    while (p < text.size()) {
        const size_t d = text.find("***-", p);
        if (d == std::string_view::npos) break;
        const size_t e = text.find("-***", d);
        if (e == std::string_view::npos) break;
        for (size_t i = d; i < e + 4 && i < text.size(); ++i) red[i] = true;
        p = e + 3;
    }
    return red;
}

}  // namespace

RichDocument ScriptOutputDocument(std::string_view utf8, const CharFormat& base) {
    RichDocument doc;
    doc.defaultFormat = base;
    CharFormat redFormat = base;
    redFormat.color = clRed;
    const std::vector<bool> red = RedSpans(utf8);
    // A line ends at "\r\n", at a lone "\r" or at a lone "\n": a script may
    // write any of them, and a pane shows each as a break.
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find_first_of("\r\n", start);
        const bool last = end == std::string_view::npos;
        if (last) end = utf8.size();
        RichLine line;
        for (size_t i = start; i < end;) {
            size_t j = i;
            while (j < end && red[j] == red[i]) ++j;
            line.runs.push_back({std::string(utf8.substr(i, j - i)), red[i] ? redFormat : base});
            i = j;
        }
        if (line.runs.empty()) line.runs.push_back({std::string(), base});
        doc.lines.push_back(std::move(line));
        if (last) break;
        start = end + (utf8[end] == '\r' && end + 1 < utf8.size() && utf8[end + 1] == '\n' ? 2 : 1);
    }
    return doc;
}

}  // namespace qorvel
