// The chart's pillars and their attributes, the pillars of a year, of the luck
// and of the minor luck, the palaces, the growth phases and the void branches
// (rows 76-141).
#include <array>
#include <utility>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "scripting/lua_machine.h"
#include "scripting/lua_ten_god.h"
#include "scripting/script_args.h"
#include "scripting/script_function_table.h"
#include "scripting/script_names.h"
#include "scripting/script_pillar_rules.h"

namespace qorvel {

namespace {

using namespace scriptargs;

const ScriptChartData& DataOf(lua_State* L) { return MLuaMachine::Of(L)->Data(); }

// ---- pillars of the chart as a whole ------------------------------------------------

// 四柱数: -1 the four pillars as a table, another non-negative n pillar n mod 4, any other n 0.
int PillarNumbers(lua_State* L) {
    const int n = Int(L, 1);
    const ScriptChartData& d = DataOf(L);
    int pillars[4];
    for (int i = 0; i < 4; ++i) pillars[i] = ChartPillar(d, i);
    if (n == -1)
        PushIntTable(L, pillars, 4);
    else
        lua_pushinteger(L, n < 0 ? 0 : pillars[n % 4]);
    return 1;
}

// The pillar n mod 4 of the chart; the year pillar for a negative n.
int PillarArgument(lua_State* L) {
    const int n = Int(L, 1);
    return ChartPillar(DataOf(L), n < 0 ? 0 : n % 4);
}

int PillarName(lua_State* L) {
    PushText(L, ScriptName(ScriptNames::Pillar, PillarArgument(L)));
    return 1;
}

int Nayin(lua_State* L) {
    PushText(L, ScriptName(ScriptNames::Nayin, NayinIndex(PillarArgument(L))));
    return 1;
}

// ---- accessors: a pillar and one of its attributes ------------------------------------

enum class Source { Year, Month, Day, Hour, Annual, Luck, Minor };

enum class Attribute {
    Pillar,         // the pillar's name / number
    Stem,           // 干 / 干数
    Branch,         // 支 / 支数
    StemElement,    // 干五行
    BranchElement,  // 支五行
    StemTenGod,     // 干六亲
    BranchTenGod,   // 支六亲: the ten god of the branch's main hidden stem
};

// How a name is returned: always; by argument count (none: the name, any: the
// test against the first argument); by text (x, then an empty or missing text:
// the name, another: the test). Number results take no test.
enum class Form { Number, Name, ByCount, ByText };

struct AccessorRow {
    int row;
    Source source;
    Attribute attribute;
    Form form;
};

// One description of pillar × attribute for the chart's four pillars and the
// year, luck and minor-luck pillars.
constexpr auto kAccessorRows = [] {
    constexpr Attribute kAttributes[8]{Attribute::Stem,       Attribute::Stem,        Attribute::Branch,
                                       Attribute::Branch,     Attribute::StemElement, Attribute::BranchElement,
                                       Attribute::StemTenGod, Attribute::BranchTenGod};
    constexpr bool kNumber[8]{false, true, false, true, false, false, false, false};
    std::array<AccessorRow, 31 + 2 + 16 + 2 + 2> rows{};
    size_t k = 0;
    int row = 79;
    for (Source s : {Source::Year, Source::Month, Source::Day, Source::Hour})
        for (int a = 0; a < 8; ++a) {
            if (s == Source::Day && kAttributes[a] == Attribute::StemTenGod) continue;  // no ten god of the day stem
            rows[k++] = {row++, s, kAttributes[a], kNumber[a] ? Form::Number : Form::ByCount};
        }
    for (Source s : {Source::Annual, Source::Luck}) {
        rows[k++] = {row++, s, Attribute::Pillar, Form::Name};
        rows[k++] = {row++, s, Attribute::Pillar, Form::Number};
        for (int a = 0; a < 8; ++a) rows[k++] = {row++, s, kAttributes[a], kNumber[a] ? Form::Number : Form::ByText};
    }
    ++row;  // 起运年龄
    rows[k++] = {row++, Source::Minor, Attribute::Pillar, Form::Name};
    rows[k++] = {row++, Source::Minor, Attribute::Pillar, Form::Number};
    return rows;
}();
static_assert(kAccessorRows.back().row == 132);

int PillarOfSource(lua_State* L, Source source) {
    const ScriptChartData& d = DataOf(L);
    switch (source) {
        case Source::Year: return ChartPillar(d, 0);
        case Source::Month: return ChartPillar(d, 1);
        case Source::Day: return ChartPillar(d, 2);
        case Source::Hour: return ChartPillar(d, 3);
        case Source::Annual: return AnnualPillarOf(d, Int(L, 1));
        case Source::Luck: return LuckPillarOf(d, Int(L, 1));
        case Source::Minor: return MinorLuckPillarOf(d, Int(L, 1));
    }
    return 0;
}

struct Value {
    int number;
    ScriptNames names;
};

Value AttributeOf(lua_State* L, int p, Attribute attribute) {
    const int day = ChartPillar(DataOf(L), 2);
    switch (attribute) {
        case Attribute::Pillar: return {p, ScriptNames::Pillar};
        case Attribute::Stem: return {p % 10, ScriptNames::Stem};
        case Attribute::Branch: return {p % 12, ScriptNames::Branch};
        case Attribute::StemElement: return {kStemElement[static_cast<size_t>(p % 10)], ScriptNames::Element};
        case Attribute::BranchElement: return {kBranchElement[static_cast<size_t>(p % 12)], ScriptNames::Element};
        case Attribute::StemTenGod: return {LuaTenGodOf(day, p % 10), ScriptNames::TenGod};
        case Attribute::BranchTenGod: return {LuaTenGodOf(day, ScriptHiddenStem(p % 12, 0)), ScriptNames::TenGod};
    }
    return {0, ScriptNames::Pillar};
}

template <size_t I>
int AccessorFunction(lua_State* L) {
    constexpr AccessorRow row = kAccessorRows[I];
    // Arguments first: the test text is read before anything else is pushed.
    const bool byCount = row.form == Form::ByCount && lua_gettop(L) > 0;
    std::string_view test;
    if constexpr (row.form == Form::ByCount) {
        if (byCount) test = Text(L, 1);
    } else if constexpr (row.form == Form::ByText) {
        test = Text(L, 2);
    }
    const Value v = AttributeOf(L, PillarOfSource(L, row.source), row.attribute);
    const std::string_view name = ScriptName(v.names, v.number);
    if constexpr (row.form == Form::Number)
        lua_pushinteger(L, v.number);
    else if constexpr (row.form == Form::Name)
        PushText(L, name);
    else if (byCount || (row.form == Form::ByText && !test.empty()))
        lua_pushboolean(L, test == name);
    else
        PushText(L, name);
    return 1;
}

// ---- single values, phases and void branches ------------------------------------------

int StartAge(lua_State* L) {
    lua_pushinteger(L, DataOf(L).results.StartAge);
    return 1;
}

template <uint8_t ChartResults::*field>
int Palace(lua_State* L) {
    lua_pushinteger(L, FloorMod(static_cast<int>(DataOf(L).results.*field), 60));
    return 1;
}

// The growth phase of stem s at branch b as a number (0 outside the tables) or
// as the test of the name in the argument at textIndex (false outside).
int PhaseResult(lua_State* L, int s, int b, int textIndex) {
    const std::string_view test = textIndex > 0 ? Text(L, textIndex) : std::string_view();
    const int phase = LuaGrowthPhaseOf(s, b);
    if (textIndex > 0)
        lua_pushboolean(L, phase >= 0 && test == ScriptName(ScriptNames::Phase, phase));
    else
        lua_pushinteger(L, phase < 0 ? 0 : phase);
    return 1;
}

int DayPhaseTest(lua_State* L) { return PhaseResult(L, ChartPillar(DataOf(L), 2) % 10, Int(L, 1), 2); }
int DayPhase(lua_State* L) { return PhaseResult(L, ChartPillar(DataOf(L), 2) % 10, Int(L, 1), 0); }
int StemPhaseTest(lua_State* L) { return PhaseResult(L, Int(L, 1), Int(L, 2), 3); }
int StemPhase(lua_State* L) { return PhaseResult(L, Int(L, 1), Int(L, 2), 0); }

int VoidResult(lua_State* L, int pillar, int which) {
    lua_pushinteger(L, VoidBranchesOf(pillar)[which == 0 ? 0 : 1]);
    return 1;
}

int DayVoid(lua_State* L) { return VoidResult(L, ChartPillar(DataOf(L), 2), Int(L, 1)); }
int PillarVoid(lua_State* L) { return VoidResult(L, Int(L, 1), Int(L, 2)); }

template <size_t... I>
constexpr auto MakeEntries(std::index_sequence<I...>) {
    return std::array<ScriptFunctionEntry, sizeof...(I) + 13>{
        ScriptFunctionEntry{76, PillarNumbers},
        ScriptFunctionEntry{77, PillarName},
        ScriptFunctionEntry{78, Nayin},
        ScriptFunctionEntry{kAccessorRows[I].row, AccessorFunction<I>}...,
        ScriptFunctionEntry{130, StartAge},
        ScriptFunctionEntry{133, Palace<&ChartResults::LifePalace>},
        ScriptFunctionEntry{134, Palace<&ChartResults::FetalOrigin>},
        ScriptFunctionEntry{135, Palace<&ChartResults::BodyPalace>},
        ScriptFunctionEntry{136, DayPhaseTest},
        ScriptFunctionEntry{137, DayPhase},
        ScriptFunctionEntry{138, StemPhaseTest},
        ScriptFunctionEntry{139, StemPhase},
        ScriptFunctionEntry{140, DayVoid},
        ScriptFunctionEntry{141, PillarVoid},
    };
}

constexpr auto kEntries = MakeEntries(std::make_index_sequence<kAccessorRows.size()>());

}  // namespace

std::span<const ScriptFunctionEntry> PillarFunctions() { return kEntries; }

}  // namespace qorvel
