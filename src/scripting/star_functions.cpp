// Spirit stars: the star texts of the four pillars and of the chart
// (rows 187-191) and the stars a luck or annual pillar brings (rows 192-193).
#include <array>
#include <string>

#include "platform/encoding.h"
#include "scripting/lua_machine.h"
#include "scripting/luck_spirit_stars.h"
#include "scripting/script_args.h"
#include "scripting/script_function_table.h"
#include "scripting/script_pillar_rules.h"

namespace qorvel {

namespace {

using namespace scriptargs;

// Pushes the text, or with a test text whether that text is in it (an empty test text: false).
void PushTextOrContains(lua_State* L, std::string_view text, bool test, std::string_view part) {
    if (test)
        lua_pushboolean(L, !part.empty() && text.find(part) != std::string_view::npos);
    else
        PushText(L, text);
}

// 年神煞 .. 四柱神煞: with no argument the star text, with any argument the test.
template <int index>
int StarText(lua_State* L) {
    const bool test = lua_gettop(L) > 0;
    const std::string_view part = test ? Text(L, 1) : std::string_view();
    MLuaMachine* m = MLuaMachine::Of(L);
    try {
        m->Scratch() = Utf8ToGbk(m->Data().starTexts.at(index));
    } catch (...) {
        m->Scratch().clear();
    }
    PushTextOrContains(L, m->Scratch(), test, part);
    return 1;
}

// 大运神煞 and 流年神煞: the stars of the pillar of x; a non-empty name tests for it.
template <int (*pillarOf)(const ScriptChartData&, int)>
int PillarStars(lua_State* L) {
    const int x = Int(L, 1);
    const std::string_view name = Text(L, 2);
    MLuaMachine* m = MLuaMachine::Of(L);
    try {
        LuckSpiritStars(m->Data(), pillarOf(m->Data(), x), m->Scratch());
    } catch (...) {
        m->Scratch().clear();
    }
    PushTextOrContains(L, m->Scratch(), !name.empty(), name);
    return 1;
}

constexpr ScriptFunctionEntry kEntries[]{
    {187, StarText<0>},
    {188, StarText<1>},
    {189, StarText<2>},
    {190, StarText<3>},
    {191, StarText<4>},
    {192, PillarStars<LuckPillarOf>},
    {193, PillarStars<AnnualPillarOf>},
};

}  // namespace

std::span<const ScriptFunctionEntry> StarFunctions() { return kEntries; }

}  // namespace qorvel
