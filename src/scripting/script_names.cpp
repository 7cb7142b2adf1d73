/*
 * Serves the name tables that scripts see, converted once to GBK and looked up by table and index.
 * The UTF-8 sources are the chart tables plus three local arrays. They are converted on the first
 * call of either accessor and kept for the life of the program. An index outside a table gives
 * empty text rather than failing.
 */
#include "scripting/script_names.h"

#include <array>
#include <vector>

#include "chartdata/chart_tables.h"
#include "platform/encoding.h"

namespace qorvel {

namespace {

constexpr std::array<std::string_view, 12> kZodiacNames{"猪", "鼠", "牛", "虎", "兔", "龙",
                                                        "蛇", "马", "羊", "猴", "鸡", "狗"};
// The groups as scripts name them (the chart's short forms 财 and 印 read 财星 and 印枭 here).
constexpr std::array<std::string_view, 5> kScriptGroupNames{"比劫", "食伤", "财星", "官杀", "印枭"};
constexpr std::array<std::string_view, 5> kRelationWords{"比", "泄", "耗", "克", "生"};

using Tables = std::array<std::vector<std::string>, static_cast<size_t>(ScriptNames::Count)>;

const Tables& GbkTables() {
    // A function-local static is initialised exactly once, even when threads race on the first
    // call, so every later call reuses the converted tables.
    static const Tables tables = [] {
        Tables t;
        auto fill = [&t](ScriptNames table, const auto& names) {
            // Each table sits at its enum value's position, with its names in the source array's
            // order.
            for (std::string_view n : names) t[static_cast<size_t>(table)].push_back(Utf8ToGbk(n));
        };
        fill(ScriptNames::Stem, kStemNames);
        fill(ScriptNames::Branch, kBranchNames);
        fill(ScriptNames::Element, kElementNames);
        fill(ScriptNames::TenGod, kTenGodNames);
        fill(ScriptNames::Phase, kGrowthPhaseNames);
        fill(ScriptNames::Zodiac, kZodiacNames);
        fill(ScriptNames::Pillar, kPillarNames);
        fill(ScriptNames::Nayin, kNayinNames);
        fill(ScriptNames::Group, kScriptGroupNames);
        fill(ScriptNames::Degree, kStrengthClassNames);
        fill(ScriptNames::RelationWord, kRelationWords);
        return t;
    }();
    return tables;
}

}  // namespace

int ScriptNameCount(ScriptNames table) { return static_cast<int>(GbkTables()[static_cast<size_t>(table)].size()); }

std::string_view ScriptName(ScriptNames table, int i) {
    const auto& names = GbkTables()[static_cast<size_t>(table)];
    // For example ScriptName(ScriptNames::Branch, 12) gives empty text, since that table has 12
    // names at indexes 0..11.
    if (i < 0 || i >= static_cast<int>(names.size())) return {};
    return names[static_cast<size_t>(i)];
}

}  // namespace qorvel
