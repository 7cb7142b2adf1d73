#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "chartdata/ml_info.h"

namespace qorvel {

// Comment files live in one folder and are named by a base name that the
// database keeps. A base name is used as part of a path only when it is plain:
// not empty or blank, no folder separator, no "..", no control character,
// valid UTF-8, and at most kRemarkFileMaxBytes GBK bytes.
inline constexpr int kRemarkFileMaxBytes = 50;

bool IsPlainRemarkFileName(std::string_view name);

// The first candidate of a case's comment-file name: the name, "_" and the
// entered year, month, day, hour and minute as "%04d%02d%02d%02d%02d". The name
// part is held plain and to the name's byte limit, so the result always is.
std::string RemarkBaseName(const TMlInfo& info);

// Hands out comment-file names from first candidates: the candidate itself,
// then the candidate with "_0", "_1", ... appended, the first that is neither
// handed out or reserved before nor a file already present. Each candidate
// remembers how far its suffixes are used, so n names from one candidate cost
// n tries, not n*n.
class RemarkNameAllocator {
public:
    // present tells whether a comment file of that base name exists.
    explicit RemarkNameAllocator(std::function<bool(const std::string&)> present);

    void Reserve(const std::string& name);  // a name that is in use
    std::string Next(const std::string& candidate);

private:
    std::function<bool(const std::string&)> present_;
    std::unordered_set<std::string> taken_;
    std::unordered_map<std::string, int> nextSuffix_;  // -1: the candidate itself is still to try
};

}  // namespace qorvel
