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
    size_t start = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find("\r\n", start);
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
        start = last ? utf8.size() : end + 2;
    }
    return doc;
}

}  // namespace qorvel
