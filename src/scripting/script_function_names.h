#pragma once
#include <array>
#include <string_view>

namespace qorvel {

// Number of script functions; rows are numbered 1..kScriptFunctionCount.
inline constexpr int kScriptFunctionCount = 193;

// The UTF-8 names of every script function in row order (index 0 = row 1).
// The script machine registers them (as GBK) and the script editor offers
// them in this order.
const std::array<std::string_view, kScriptFunctionCount>& ScriptFunctionNames();

}  // namespace qorvel
