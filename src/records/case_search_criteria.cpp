#include "records/case_search_criteria.h"

#include <algorithm>
#include <cstdio>

#include "chartdata/chart_tables.h"
#include "platform/encoding.h"
#include "records/record_data.h"

namespace qorvel {

namespace {
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool TextContains(const std::string& text, const std::string& part) {
    // Every byte of a multi-byte UTF-8 character is 0x80 or above and a lead
    // byte never equals a trail byte, so a byte match always starts and ends on
    // character boundaries.
    return text.find(part) != std::string::npos;
}

bool TextEqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

void SplitKeywords(const std::string& text, std::vector<std::string>& keywords) {
    keywords.clear();
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = text.find_first_not_of(' ', pos);
        if (start == std::string::npos) break;
        const size_t end = std::min(text.find(' ', start), text.size());
        keywords.push_back(text.substr(start, end - start));
        pos = end;
    }
}

std::string CaseHitLine(const TRecordData& rec) {
    const TShortDate& d = rec.info.Date;
    char date[64];
    std::snprintf(date, sizeof date, "%d-%d-%d %d:%d  ", DisplayYear(d.Year), d.Month, d.Day, d.Hour, d.Minute);
    return rec.info.Name + " " + date + rec.className;
}

bool CaseNodeNameMatches(const std::string& caption, const std::string& answer) {
    const std::string name = caption.substr(0, caption.find(' '));
    return TextContains(name, answer) && GbkWidth(name) - GbkWidth(answer) < 3;
}

}  // namespace qorvel
