#pragma once
#include <string>
#include <string_view>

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

}  // namespace qorvel
