// Names of numbers: 天干, 地支, 五行, 六亲, 十二运星, 生肖.
#include <array>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "platform/encoding.h"
#include "scripting/lua_ten_god.h"
#include "scripting/script_args.h"
#include "scripting/script_function_table.h"

namespace qorvel {

namespace {

using namespace scriptargs;

constexpr std::array<std::string_view, 12> kZodiacNames{"猪", "鼠", "牛", "虎", "兔", "龙",
                                                        "蛇", "马", "羊", "猴", "鸡", "狗"};

enum NameTable { kStem, kBranch, kElement, kTenGod, kPhase, kZodiac, kTableCount };

// The GBK names of every table, made once.
const std::array<std::vector<std::string>, kTableCount>& GbkNames() {
    static const std::array<std::vector<std::string>, kTableCount> tables = [] {
        std::array<std::vector<std::string>, kTableCount> t;
        auto fill = [](std::vector<std::string>& out, const auto& names) {
            for (std::string_view n : names) out.push_back(Utf8ToGbk(n));
        };
        fill(t[kStem], kStemNames);
        fill(t[kBranch], kBranchNames);
        fill(t[kElement], kElementNames);
        fill(t[kTenGod], kTenGodNames);
        fill(t[kPhase], kGrowthPhaseNames);
        fill(t[kZodiac], kZodiacNames);
        return t;
    }();
    return tables;
}

// The name of n in a table (n reduced by truncating remainder); "" for a negative n.
template <NameTable table>
int NameOf(lua_State* L) {
    const auto& names = GbkNames()[table];
    const int slot = Slot(Int(L, 1), static_cast<int>(names.size()));
    if (slot < 0)
        lua_pushstring(L, "");
    else
        PushText(L, names[static_cast<size_t>(slot)]);
    return 1;
}

constexpr ScriptFunctionEntry kEntries[]{
    {9, NameOf<kStem>},    {10, NameOf<kBranch>}, {11, NameOf<kElement>},
    {12, NameOf<kTenGod>}, {13, NameOf<kPhase>},  {142, NameOf<kZodiac>},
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
