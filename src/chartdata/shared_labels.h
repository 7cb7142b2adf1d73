#pragma once
#include <string_view>

namespace qorvel {

// The place name that stands for an unknown birthplace: the last entry of the
// province list, the city list's only entry under it, and the name of the
// usual place until one is set.
inline constexpr std::string_view kUnknownPlace = "未知地";

}  // namespace qorvel
