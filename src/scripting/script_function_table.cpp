/*
 * Builds the registration table once, on the first call. Every group's entries are joined, each is
 * paired with its GBK name taken at index row − 1 of ScriptFunctionNames, and the rows are sorted
 * by number.
 */
#include "scripting/script_function_table.h"

#include <algorithm>

#include "platform/encoding.h"
#include "scripting/script_function_names.h"

namespace qorvel {

const std::vector<ScriptFunctionRow>& ScriptFunctionTable() {
    static const std::vector<ScriptFunctionRow> table = [] {
        std::vector<ScriptFunctionRow> rows;
        const auto& names = ScriptFunctionNames();
        for (auto group : {OutputFunctions(), NameFunctions(), DateFunctions(), StemBranchFunctions(),
                           PillarFunctions(), StrengthFunctions(), StarFunctions()})
            for (const ScriptFunctionEntry& e : group)
                rows.push_back({e.row, Utf8ToGbk(names[static_cast<size_t>(e.row - 1)]), e.function});
        // The groups are not concatenated in row order; for example, NameFunctions holds row 142
        // ahead of the date rows, so sorting is needed.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.row < b.row; });
        return rows;
    }();
    return table;
}

}  // namespace qorvel
