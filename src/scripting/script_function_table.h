#pragma once
#include <span>
#include <string>
#include <vector>

struct lua_State;

namespace qorvel {

using ScriptFunction = int (*)(lua_State*);

// A function of one group, by its row number (1-based, see ScriptFunctionNames).
struct ScriptFunctionEntry {
    int row;
    ScriptFunction function;
};

// A row of the table the machine registers: the GBK name and the function.
struct ScriptFunctionRow {
    int row;
    std::string name;  // GBK
    ScriptFunction function;
};

// The groups' entries: output and input, names of numbers, birth data and
// dates, stems and branches, pillars and luck, strengths and scores, spirit stars.
std::span<const ScriptFunctionEntry> OutputFunctions();
std::span<const ScriptFunctionEntry> NameFunctions();
std::span<const ScriptFunctionEntry> DateFunctions();
std::span<const ScriptFunctionEntry> StemBranchFunctions();
std::span<const ScriptFunctionEntry> PillarFunctions();
std::span<const ScriptFunctionEntry> StrengthFunctions();
std::span<const ScriptFunctionEntry> StarFunctions();

// Every function that exists, in row order, with its GBK name.
const std::vector<ScriptFunctionRow>& ScriptFunctionTable();

}  // namespace qorvel
