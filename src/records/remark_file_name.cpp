#include "records/remark_file_name.h"

#include <algorithm>
#include <cstdio>

#include "platform/encoding.h"

namespace qorvel {

namespace {

bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }

// Well-formed UTF-8 (no stray continuation, no overlong or truncated sequence).
bool ValidUtf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size() || (n == 2 && b < 0xC2)) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

bool IsPlainRemarkFileName(std::string_view name) {
    if (name.find_first_not_of(' ') == std::string_view::npos) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (c == '/' || c == '\\' || IsControl(static_cast<unsigned char>(c))) return false;
    if (!ValidUtf8(name)) return false;
    // No character is wider in GBK than in UTF-8.
    return name.size() <= static_cast<size_t>(kRemarkFileMaxBytes) || qorvel::GbkWidth(name) <= kRemarkFileMaxBytes;
}

std::string RemarkBaseName(const TMlInfo& info) {
    // A name read from elsewhere may hold what a path must not; such characters
    // are left out (a cleaned name has none, and stays as it is).
    std::string part;
    for (char c : info.Name) {
        if (c == '/' || c == '\\' || IsControl(static_cast<unsigned char>(c))) continue;
        if (c == '.' && !part.empty() && part.back() == '.') continue;
        part += c;
    }
    if (!ValidUtf8(part)) part = qorvel::U32ToUtf8(qorvel::Utf8ToU32(part));
    char digits[64];
    int digitBytes = std::snprintf(digits, sizeof digits, "_%04d%02d%02d%02d%02d", info.Date.Year, info.Date.Month,
                                   info.Date.Day, info.Date.Hour, info.Date.Minute);
    // Date parts out of their ranges (a row made elsewhere) write longer; the
    // name part then gives way, so that the name with a "_n" suffix still fits.
    constexpr int kSuffixRoom = 6;
    part = qorvel::TruncGbk(part, std::min(TMlInfo::kNameMaxBytes, kRemarkFileMaxBytes - digitBytes - kSuffixRoom));
    return part + digits;
}

RemarkNameAllocator::RemarkNameAllocator(std::function<bool(const std::string&)> present)
    : present_(std::move(present)) {}

void RemarkNameAllocator::Reserve(const std::string& name) { taken_.insert(name); }

std::string RemarkNameAllocator::Next(const std::string& candidate) {
    auto it = nextSuffix_.try_emplace(candidate, -1).first;
    for (int& n = it->second;; ++n) {
        std::string name = n < 0 ? candidate : candidate + "_" + std::to_string(n);
        if (taken_.count(name) || present_(name)) continue;
        ++n;
        taken_.insert(name);
        return name;
    }
}

}  // namespace qorvel
