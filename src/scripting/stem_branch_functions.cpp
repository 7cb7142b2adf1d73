// Stems and branches: their elements, ten gods and hidden stems (rows 25-33)
// and the classic relations between them (rows 34-75).
#include <array>
#include <utility>

#include "chartdata/chart_tables.h"
#include "scripting/lua_machine.h"
#include "scripting/lua_ten_god.h"
#include "scripting/script_args.h"
#include "scripting/script_function_table.h"
#include "scripting/script_names.h"
#include "scripting/script_pillar_rules.h"

namespace qorvel {

namespace {

using namespace scriptargs;

// ---- attributes of one stem or branch ---------------------------------------------

enum class Attribute { StemElement, BranchElement, TenGod, HiddenStem, HiddenCount };

struct AttributeRow {
    int row;
    Attribute attribute;
    ScriptNames names;  // the table of the result's name; Count for a number result
};

constexpr AttributeRow kAttributeRows[]{
    {25, Attribute::StemElement, ScriptNames::Element},   {26, Attribute::StemElement, ScriptNames::Count},
    {27, Attribute::BranchElement, ScriptNames::Element}, {28, Attribute::BranchElement, ScriptNames::Count},
    {29, Attribute::TenGod, ScriptNames::TenGod},         {30, Attribute::TenGod, ScriptNames::Count},
    {31, Attribute::HiddenStem, ScriptNames::Stem},       {32, Attribute::HiddenStem, ScriptNames::Count},
    {33, Attribute::HiddenCount, ScriptNames::Count},
};

// The attribute of n (reduced by truncating remainder; -1 for a negative n).
int AttributeOf(lua_State* L, Attribute attribute, int n) {
    switch (attribute) {
        case Attribute::StemElement: return n < 0 ? -1 : kStemElement[static_cast<size_t>(n % 10)];
        case Attribute::BranchElement: return n < 0 ? -1 : kBranchElement[static_cast<size_t>(n % 12)];
        case Attribute::TenGod: return n < 0 ? -1 : LuaTenGodOf(MLuaMachine::Of(L)->Data().results.Pillars[2], n % 10);
        case Attribute::HiddenStem: return n < 0 ? -1 : ScriptHiddenStem(n % 12, Int(L, 2));
        case Attribute::HiddenCount: return n < 0 ? -1 : kScriptHiddenStems[static_cast<size_t>(n % 12)][3];
    }
    return -1;
}

template <size_t I>
int AttributeFunction(lua_State* L) {
    constexpr AttributeRow row = kAttributeRows[I];
    const int value = AttributeOf(L, row.attribute, Int(L, 1));
    if constexpr (row.names == ScriptNames::Count)
        lua_pushinteger(L, value < 0 ? 0 : value);
    else
        PushText(L, ScriptName(row.names, value));
    return 1;
}

// ---- relations by sum and product ---------------------------------------------------

// A combination of members known by their sum and product.
struct SumProduct {
    long long sum;
    long long product;
};

constexpr SumProduct Of(int a, int b) { return {a + b, a * b}; }
constexpr SumProduct Of(int a, int b, int c) { return {a + b + c, a * b * c}; }
constexpr SumProduct Of(int a, int b, int c, int d) { return {a + b + c + d, a * b * c * d}; }

constexpr int kMaxSets = 6;

struct RelationRow {
    int row;
    int members;        // 2, 3 or 4 arguments
    bool zeroAsTwelve;  // trines and assemblies: 亥 (0) takes part as 12
    int count;
    std::array<SumProduct, kMaxSets> sets;
};

// Stems 0 癸 1 甲 .. 9 壬; branches 0 亥 1 子 .. 11 戌 (12 亥 in the trines and assemblies).
constexpr RelationRow kRelationRows[]{
    {34, 2, false, 5, {Of(1, 6), Of(2, 7), Of(3, 8), Of(4, 9), Of(5, 0)}},              // 天干相合
    {35, 2, false, 1, {Of(1, 6)}},                                                      // 五合土 甲己
    {36, 2, false, 1, {Of(2, 7)}},                                                      // 五合金 乙庚
    {37, 2, false, 1, {Of(3, 8)}},                                                      // 五合水 丙辛
    {38, 2, false, 1, {Of(4, 9)}},                                                      // 五合木 丁壬
    {39, 2, false, 1, {Of(5, 0)}},                                                      // 五合火 戊癸
    {40, 2, false, 6, {Of(1, 2), Of(3, 0), Of(4, 11), Of(5, 10), Of(6, 9), Of(7, 8)}},  // 地支六合
    {41, 2, false, 1, {Of(1, 2)}},                                                      // 子丑合
    {42, 2, false, 1, {Of(3, 0)}},                                                      // 寅亥合
    {43, 2, false, 1, {Of(4, 11)}},                                                     // 卯戌合
    {44, 2, false, 1, {Of(5, 10)}},                                                     // 辰酉合
    {45, 2, false, 1, {Of(6, 9)}},                                                      // 巳申合
    {46, 2, false, 1, {Of(7, 8)}},                                                      // 午未合
    {47, 2, false, 6, {Of(1, 8), Of(2, 7), Of(3, 6), Of(4, 5), Of(9, 0), Of(10, 11)}},  // 地支相害
    {48, 2, false, 1, {Of(1, 8)}},                                                      // 子未害
    {49, 2, false, 1, {Of(2, 7)}},                                                      // 丑午害
    {50, 2, false, 1, {Of(3, 6)}},                                                      // 寅巳害
    {51, 2, false, 1, {Of(4, 5)}},                                                      // 卯辰害
    {52, 2, false, 1, {Of(9, 0)}},                                                      // 申亥害
    {53, 2, false, 1, {Of(10, 11)}},                                                    // 酉戌害
    {55, 2, false, 1, {Of(1, 7)}},                                                      // 子午冲
    {56, 2, false, 1, {Of(2, 8)}},                                                      // 丑未冲
    {57, 2, false, 1, {Of(3, 9)}},                                                      // 寅申冲
    {58, 2, false, 1, {Of(4, 10)}},                                                     // 卯酉冲
    {59, 2, false, 1, {Of(5, 11)}},                                                     // 辰戌冲
    {60, 2, false, 1, {Of(6, 0)}},                                                      // 巳亥冲
    {61, 3, true, 4, {Of(12, 4, 8), Of(3, 7, 11), Of(6, 10, 2), Of(9, 1, 5)}},          // 地支三合
    {62, 3, true, 1, {Of(12, 4, 8)}},                                                   // 三合木 亥卯未
    {63, 3, true, 1, {Of(3, 7, 11)}},                                                   // 三合火 寅午戌
    {64, 3, true, 1, {Of(6, 10, 2)}},                                                   // 三合金 巳酉丑
    {65, 3, true, 1, {Of(9, 1, 5)}},                                                    // 三合水 申子辰
    {66, 4, true, 1, {Of(5, 11, 2, 8)}},                                                // 三合土 辰戌丑未
    {67, 3, true, 4, {Of(3, 4, 5), Of(6, 7, 8), Of(9, 10, 11), Of(12, 1, 2)}},          // 地支三会
    {68, 3, true, 1, {Of(3, 4, 5)}},                                                    // 三会木 寅卯辰
    {69, 3, true, 1, {Of(6, 7, 8)}},                                                    // 三会火 巳午未
    {70, 3, true, 1, {Of(9, 10, 11)}},                                                  // 三会金 申酉戌
    {71, 3, true, 1, {Of(12, 1, 2)}},                                                   // 三会水 亥子丑
    {72, 2, false, 1, {Of(1, 4)}},                                                      // 无礼刑 子卯
    {73, 3, false, 1, {Of(3, 6, 9)}},                                                   // 无恩刑 寅巳申
    {74, 3, false, 1, {Of(2, 11, 8)}},                                                  // 恃势刑 丑戌未
};

template <size_t I>
int RelationFunction(lua_State* L) {
    constexpr RelationRow row = kRelationRows[I];
    long long sum = 0;
    __int128 product = 1;
    for (int i = 1; i <= row.members; ++i) {
        long long v = Int(L, i);
        if (row.zeroAsTwelve && v == 0) v = 12;
        sum += v;
        product *= v;
    }
    bool holds = false;
    for (int k = 0; k < row.count; ++k)
        holds = holds ||
                (row.sets[static_cast<size_t>(k)].sum == sum && row.sets[static_cast<size_t>(k)].product == product);
    lua_pushboolean(L, holds);
    return 1;
}

// 地支相冲: (a − b + 120) mod 12 = 6 with the remainder of truncating division.
int BranchClashFunction(lua_State* L) {
    const long long a = Int(L, 1);
    const long long b = Int(L, 2);
    lua_pushboolean(L, (a - b + 120) % 12 == 6);
    return 1;
}

// 自刑: the same branch twice, for 亥 辰 午 酉.
int SelfPunishmentFunction(lua_State* L) {
    const int a = Int(L, 1);
    const int b = Int(L, 2);
    lua_pushboolean(L, a == b && (a == 0 || a == 5 || a == 7 || a == 10));
    return 1;
}

template <size_t... A, size_t... R>
constexpr auto MakeEntries(std::index_sequence<A...>, std::index_sequence<R...>) {
    return std::array<ScriptFunctionEntry, sizeof...(A) + sizeof...(R) + 2>{
        ScriptFunctionEntry{kAttributeRows[A].row, AttributeFunction<A>}...,
        ScriptFunctionEntry{kRelationRows[R].row, RelationFunction<R>}...,
        ScriptFunctionEntry{54, BranchClashFunction},
        ScriptFunctionEntry{75, SelfPunishmentFunction},
    };
}

constexpr auto kEntries = MakeEntries(std::make_index_sequence<std::size(kAttributeRows)>(),
                                      std::make_index_sequence<std::size(kRelationRows)>());

}  // namespace

std::span<const ScriptFunctionEntry> StemBranchFunctions() { return kEntries; }

}  // namespace qorvel
