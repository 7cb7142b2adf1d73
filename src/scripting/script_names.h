#pragma once
// The GBK name tables the script functions return and compare against, made
// once from the chart's UTF-8 tables. Indexes are the script numbering
// (癸 = 0, 亥 = 0, 癸亥 = 0).
#include <string>
#include <string_view>

namespace qorvel {

enum class ScriptNames {
    Stem,          // 10
    Branch,        // 12
    Element,       // 5
    TenGod,        // 10
    Phase,         // 12 growth phases
    Zodiac,        // 12, by branch
    Pillar,        // 60
    Nayin,         // 30, by NayinIndex
    Group,         // 5: 比劫 食伤 财星 官杀 印枭
    Degree,        // 7 strength degrees
    RelationWord,  // 5: 比 泄 耗 克 生, by (b − a + 5) mod 5
    Count,
};

// Number of names in a table.
int ScriptNameCount(ScriptNames table);

// The GBK name at index i; the empty text for an index outside the table.
std::string_view ScriptName(ScriptNames table, int i);

}  // namespace qorvel
