// Names of numbers: 天干, 地支, 五行, 六亲, 十二运星, 生肖.
#include "platform/num_util.h"
#include "scripting/lua_ten_god.h"
#include "scripting/script_args.h"
#include "scripting/script_function_table.h"
#include "scripting/script_names.h"

namespace qorvel {

namespace {

using namespace scriptargs;

// The name of n in a table (n reduced by truncating remainder); "" for a negative n.
template <ScriptNames table>
int NameOf(lua_State* L) {
    const int slot = Slot(Int(L, 1), ScriptNameCount(table));
    PushText(L, ScriptName(table, slot));
    return 1;
}

constexpr ScriptFunctionEntry kEntries[]{
    {9, NameOf<ScriptNames::Stem>},    {10, NameOf<ScriptNames::Branch>}, {11, NameOf<ScriptNames::Element>},
    {12, NameOf<ScriptNames::TenGod>}, {13, NameOf<ScriptNames::Phase>},  {142, NameOf<ScriptNames::Zodiac>},
};

}  // namespace

int LuaTenGodOf(int dayPillar, int s) {
    const int d = FloorMod(dayPillar, 10);
    int a = FloorMod(s, 10);
    if (d > a) a += 10;
    if (d % 2 == 0 && (a - d) % 2 != 0) a += 2;
    return (a - d) % 10;
}

std::span<const ScriptFunctionEntry> NameFunctions() { return kEntries; }

}  // namespace qorvel
