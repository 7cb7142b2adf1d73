#include "records/case_name.h"

#include <algorithm>
#include <string_view>

namespace qorvel {

namespace {

// Characters a case name may not hold. All are ASCII, and no byte of a UTF-8
// multi-byte character is ASCII, so removing them byte by byte is exact.
constexpr std::string_view kBanned = "\"*<>?\\/|:' ";

}  // namespace

bool SanitizeCaseName(std::string& text, int maxChars) {
    if (text.empty()) {
        text = "甲";
        return true;
    }
    const size_t before = text.size();
    std::erase_if(text, [](char c) { return kBanned.find(c) != std::string_view::npos; });
    bool changed = text.size() != before;
    // A name made only of removed characters takes the stand-in of an empty one.
    if (text.empty()) {
        text = "甲";
        return true;
    }
    if (maxChars > 0) {
        // Cut before the lead byte of character maxChars + 1.
        int count = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
            if (++count > maxChars) {
                text.resize(i);
                changed = true;
                break;
            }
        }
    }
    return changed;
}

}  // namespace qorvel
