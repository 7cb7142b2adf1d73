// The element relation test, the day master's strength and degree, the five
// useful elements and their groups, element counts, strength scores and the
// luck scores of an age (rows 143-186).
#include <array>
#include <utility>

#include "scripting/lua_machine.h"
#include "scripting/script_args.h"
#include "scripting/script_function_table.h"
#include "scripting/script_names.h"
#include "scripting/script_pillar_rules.h"

namespace qorvel {

namespace {

using namespace scriptargs;

const ScriptChartData& DataOf(lua_State* L) { return MLuaMachine::Of(L)->Data(); }

// 五行生克: the relation word of element b to element a; a or b outside 0..4 counts as 0.
int ElementRelation(lua_State* L) {
    int a = Int(L, 1);
    int b = Int(L, 2);
    const std::string_view word = Text(L, 3);
    if (a < 0 || a > 4) a = 0;
    if (b < 0 || b > 4) b = 0;
    lua_pushboolean(L, word == ScriptName(ScriptNames::RelationWord, (b - a + 5) % 5));
    return 1;
}

// ---- names by argument count: the degree, the role elements and role groups ----------

enum class Named { Degree, RoleElement, RoleGroup };

struct NamedRow {
    int row;
    Named kind;
    int index;  // the role
};

constexpr NamedRow kNamedRows[]{
    {145, Named::Degree, 0},      {146, Named::RoleElement, 0}, {147, Named::RoleElement, 1},
    {148, Named::RoleElement, 2}, {149, Named::RoleElement, 3}, {150, Named::RoleElement, 4},
    {151, Named::RoleGroup, 0},   {152, Named::RoleGroup, 1},   {153, Named::RoleGroup, 2},
    {154, Named::RoleGroup, 3},   {155, Named::RoleGroup, 4},
};

template <size_t I>
int NamedFunction(lua_State* L) {
    constexpr NamedRow row = kNamedRows[I];
    const bool test = lua_gettop(L) > 0;
    const std::string_view text = test ? Text(L, 1) : std::string_view();
    const ChartResults& r = DataOf(L).results;
    const std::string_view name = row.kind == Named::Degree ? ScriptName(ScriptNames::Degree, r.StrengthClass)
                                  : row.kind == Named::RoleElement
                                      ? ScriptName(ScriptNames::Element, r.RoleElements[row.index])
                                      : ScriptName(ScriptNames::Group, r.RoleGroups[row.index]);
    if (test)
        lua_pushboolean(L, text == name);
    else
        PushText(L, name);
    return 1;
}

// ---- numbers of the chart -------------------------------------------------------------

enum class Field { DayMaster, ElementCount, ElementScore, TenGodScore, GroupScore, Yin, Yang };

struct ValueRow {
    int row;
    Field field;
    int index;
};

constexpr auto kValueRows = [] {
    std::array<ValueRow, 1 + 5 + 5 + 10 + 5 + 2> rows{};
    size_t k = 0;
    rows[k++] = {144, Field::DayMaster, 0};
    for (int e = 0; e < 5; ++e) rows[k++] = {156 + e, Field::ElementCount, e};  // 水 木 火 土 金个数
    for (int e = 0; e < 5; ++e) rows[k++] = {161 + e, Field::ElementScore, e};  // 水 木 火 土 金力量
    for (int g = 0; g < 10; ++g) rows[k++] = {166 + g, Field::TenGodScore, g};  // 比肩 .. 正印力量
    for (int g = 0; g < 5; ++g) rows[k++] = {176 + g, Field::GroupScore, g};    // 比劫 .. 印星力量
    rows[k++] = {181, Field::Yin, 0};
    rows[k++] = {182, Field::Yang, 0};
    return rows;
}();

int ValueOf(lua_State* L, Field field, int index) {
    const ChartResults& r = DataOf(L).results;
    const auto i = static_cast<size_t>(index);
    switch (field) {
        case Field::DayMaster: return r.DayMasterTotal;
        case Field::ElementCount: {
            // Row 0: the four stems and branches; row 1: the stems and every hidden stem; any other row 0.
            const int countRow = Int(L, 1);
            return countRow == 0 ? r.ElementCounts[i] : countRow == 1 ? r.ElementCountsHidden[i] : 0;
        }
        case Field::ElementScore: return r.ElementScores[i];
        case Field::TenGodScore: return r.TenGodScores[i];
        case Field::GroupScore: return r.GroupScores[i];
        case Field::Yin: return r.YinTotal;
        case Field::Yang: return r.YangTotal;
    }
    return 0;
}

template <size_t I>
int ValueFunction(lua_State* L) {
    lua_pushinteger(L, ValueOf(L, kValueRows[I].field, kValueRows[I].index));
    return 1;
}

// ---- luck scores of an age --------------------------------------------------------------

int MinorScore(lua_State* L) {
    const ScriptChartData& d = DataOf(L);
    lua_pushinteger(L, d.luckTable.MinorScores[static_cast<size_t>(NormalizeAge(d, Int(L, 1)) - 1)]);
    return 1;
}

int AnnualScore(lua_State* L) {
    const ScriptChartData& d = DataOf(L);
    lua_pushinteger(L, d.luckTable.AnnualScores[static_cast<size_t>(NormalizeAge(d, Int(L, 1)) - 1)]);
    return 1;
}

// The half-decade k = (age − luck start age) / 5, truncated; 0 outside 0..19.
int LuckScore(lua_State* L) {
    const ScriptChartData& d = DataOf(L);
    const int k = (NormalizeAge(d, Int(L, 1)) - d.results.StartAge) / 5;
    lua_pushinteger(
        L, k < 0 || k >= LuckYearTable::kHalfDecades ? 0 : d.luckTable.HalfDecadeScores[static_cast<size_t>(k)]);
    return 1;
}

int CombinedScore(lua_State* L) {
    const ScriptChartData& d = DataOf(L);
    lua_pushinteger(L, d.luckTable.CombinedScores[static_cast<size_t>(NormalizeAge(d, Int(L, 1)) - 1)]);
    return 1;
}

template <size_t... N, size_t... V>
constexpr auto MakeEntries(std::index_sequence<N...>, std::index_sequence<V...>) {
    return std::array<ScriptFunctionEntry, sizeof...(N) + sizeof...(V) + 5>{
        ScriptFunctionEntry{143, ElementRelation},
        ScriptFunctionEntry{kNamedRows[N].row, NamedFunction<N>}...,
        ScriptFunctionEntry{kValueRows[V].row, ValueFunction<V>}...,
        ScriptFunctionEntry{183, MinorScore},
        ScriptFunctionEntry{184, AnnualScore},
        ScriptFunctionEntry{185, LuckScore},
        ScriptFunctionEntry{186, CombinedScore},
    };
}

constexpr auto kEntries =
    MakeEntries(std::make_index_sequence<std::size(kNamedRows)>(), std::make_index_sequence<kValueRows.size()>());

}  // namespace

std::span<const ScriptFunctionEntry> StrengthFunctions() { return kEntries; }

}  // namespace qorvel
