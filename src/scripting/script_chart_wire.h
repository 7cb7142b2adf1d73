#pragma once
#include <string>
#include <string_view>

#include "scripting/script_chart_data.h"

namespace qorvel {

// The chart copy as the program sends it to the script runner: every field of
// ScriptChartData but the output.
std::string EncodeScriptChart(const ScriptChartData& data);
// Fills data from an encoded chart; false, with data unchanged, when the bytes are not one.
bool DecodeScriptChart(std::string_view bytes, ScriptChartData& data);

}  // namespace qorvel
