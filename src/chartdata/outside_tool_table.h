#pragma once
// The outside tools the program knows. The row number is a tool's identity:
// the value of key `index` in dat/external.ini, the data of its menu item and
// the index into this table. The name is also the name of the tool's folder
// under external/, of its program file there and of its main window.
#include <array>
#include <string_view>

namespace qorvel {

struct OutsideTool {
    std::string_view name;  // at most 20 GBK bytes
    std::string_view id;    // the section of dat/external.ini
};

inline constexpr std::array<OutsideTool, 2> OutsideToolTable{{
    {"Pelmarin", "paper"},  // prints a chart sheet; the only tool that receives the chart
    {"Lurenta", "voice"},   // text reader; it can be attached but receives nothing
}};

inline constexpr int kChartPaperTool = 0;

// The row of a tool, or -1 outside the table.
constexpr bool IsOutsideToolRow(int row) { return row >= 0 && row < static_cast<int>(OutsideToolTable.size()); }

}  // namespace qorvel
