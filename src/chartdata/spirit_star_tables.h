#pragma once
// The rule tables of the spirit stars, written with the names of stems,
// branches and pillars as the rules give them and turned into numbers at
// compile time (a name that is not a stem, branch or pillar stops the build).
// Stems, branches and pillars are numbered as in chart_tables.h (癸 = 0,
// 亥 = 0, 癸亥 = 0); tables keyed by the day stem run from 甲 to 癸.
#include <array>
#include <cstdint>
#include <string_view>

#include "chartdata/chart_tables.h"
#include "platform/num_util.h"

namespace qorvel::stars {

// A set of branches: bit b for branch number b (0 = 亥).
using BranchSet = uint16_t;
// A set of pillars: bit p for pillar number p (0 = 癸亥).
using PillarSet = uint64_t;

namespace tabledetail {

template <size_t N>
constexpr int IndexOf(std::string_view name, const std::array<std::string_view, N>& names) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) return static_cast<int>(i);
    throw "not a name of the table";  // stops a constant evaluation
}

// The names of a text, each of `width` bytes, blanks between them skipped.
template <typename F>
constexpr void ForEachName(std::string_view text, size_t width, F f) {
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        f(text.substr(i, width));
        i += width;
    }
}

}  // namespace tabledetail

constexpr int StemNo(std::string_view name) { return tabledetail::IndexOf(name, kStemNames); }
constexpr int BranchNo(std::string_view name) { return tabledetail::IndexOf(name, kBranchNames); }
constexpr int PillarNo(std::string_view name) { return tabledetail::IndexOf(name, kPillarNames); }

// Branch names written one after another: "丑未".
constexpr BranchSet Branches(std::string_view names) {
    BranchSet set = 0;
    tabledetail::ForEachName(names, 3,
                             [&set](std::string_view n) { set |= static_cast<BranchSet>(1u << BranchNo(n)); });
    return set;
}

// Pillar names separated by blanks: "乙丑 己巳 癸酉".
constexpr PillarSet Pillars(std::string_view names) {
    PillarSet set = 0;
    tabledetail::ForEachName(names, 6, [&set](std::string_view n) { set |= PillarSet{1} << PillarNo(n); });
    return set;
}

constexpr bool Has(BranchSet set, int branch) { return (set >> qorvel::FloorMod(branch, 12)) & 1u; }
constexpr bool Has(PillarSet set, int pillar) { return (set >> qorvel::FloorMod(pillar, 60)) & 1u; }
// The lowest branch of a set (a one-branch set gives its branch), -1 when empty.
constexpr int FirstBranch(BranchSet set) {
    for (int b = 0; b < 12; ++b)
        if (Has(set, b)) return b;
    return -1;
}

// ---- keyed by the day stem, 甲 first ------------------------------------------

template <typename T>
using ByDayStem = std::array<T, 10>;

template <typename T>
constexpr const T& OfDayStem(const ByDayStem<T>& table, int stem) {
    return table[static_cast<size_t>((qorvel::FloorMod(stem, 10) + 9) % 10)];
}

constexpr ByDayStem<BranchSet> BranchesByDayStem(const std::array<std::string_view, 10>& jiaFirst) {
    ByDayStem<BranchSet> t{};
    for (size_t i = 0; i < 10; ++i) t[i] = Branches(jiaFirst[i]);
    return t;
}

// Stars matched against the pillar's branch.
inline constexpr auto kTianYiBranches =
    BranchesByDayStem({"丑未", "子申", "亥酉", "亥酉", "丑未", "子申", "寅午", "寅午", "卯巳", "卯巳"});
inline constexpr auto kTaiJiBranches =
    BranchesByDayStem({"子午", "子午", "卯酉", "卯酉", "丑辰未戌", "丑辰未戌", "寅亥", "寅亥", "巳申", "巳申"});
inline constexpr auto kFuXingBranches =
    BranchesByDayStem({"子寅", "丑卯", "子寅", "亥", "申", "未", "午", "巳", "辰", "丑卯"});
inline constexpr auto kWenChangBranches =
    BranchesByDayStem({"巳", "午", "申", "酉", "申", "酉", "亥", "子", "寅", "卯"});
inline constexpr auto kGuoYinBranches = BranchesByDayStem({"戌", "亥", "丑", "寅", "丑", "寅", "辰", "巳", "未", "申"});
inline constexpr auto kLuShenBranches = BranchesByDayStem({"寅", "卯", "巳", "午", "巳", "午", "申", "酉", "亥", "子"});
// 羊刃 by the setting yangren: 0 the peak of every stem, else the tomb for the yin stems.
inline constexpr std::array<ByDayStem<BranchSet>, 2> kYangRenBranches{
    BranchesByDayStem({"卯", "寅", "午", "巳", "午", "巳", "酉", "申", "子", "亥"}),
    BranchesByDayStem({"卯", "辰", "午", "未", "午", "未", "酉", "戌", "子", "丑"}),
};
inline constexpr auto kHongYanBranches =
    BranchesByDayStem({"午申", "午申", "寅", "未", "辰", "辰", "戌", "酉", "子", "申"});
inline constexpr auto kLiuXiaBranches = BranchesByDayStem({"酉", "戌", "未", "申", "巳", "午", "辰", "卯", "亥", "寅"});
inline constexpr auto kTianChuBranches =
    BranchesByDayStem({"巳", "午", "巳", "午", "申", "酉", "亥", "子", "寅", "卯"});
inline constexpr auto kWenXingBranches =
    BranchesByDayStem({"巳", "午", "申", "丑", "申", "丑", "申", "申", "寅", "卯"});
inline constexpr auto kAnLuBranches = BranchesByDayStem({"亥", "戌", "申", "未", "申", "未", "巳", "辰", "寅", "丑"});
// 金舆 stands two branches after 禄神.
inline constexpr int kJinYuAfterLu = 2;

// 词馆, matched against the whole pillar.
inline constexpr ByDayStem<PillarSet> kCiGuanPillars{
    Pillars("庚寅"), Pillars("辛卯"), Pillars("乙巳"), Pillars("戊午"), Pillars("丁巳"),
    Pillars("庚午"), Pillars("壬申"), Pillars("癸酉"), Pillars("癸亥"), Pillars("壬戌"),
};

// ---- keyed by the element of the day stem (水 木 火 土 金) ------------------------

inline constexpr std::array<BranchSet, 5> kTianLuoBranches{0, 0, Branches("戌亥"), 0, 0};
inline constexpr std::array<BranchSet, 5> kDiWangBranches{Branches("辰巳"), 0, 0, Branches("辰巳"), 0};
// 学堂, matched against the whole pillar.
inline constexpr std::array<PillarSet, 5> kXueTangPillars{Pillars("甲申"), Pillars("己亥"), Pillars("丙寅"),
                                                          Pillars("戊申"), Pillars("辛巳")};

// ---- the three-harmony trines ------------------------------------------------------

inline constexpr std::array<std::string_view, 4> kTrineNames{"申子辰", "寅午戌", "巳酉丑", "亥卯未"};
// Trine 0..3 of kTrineNames of each branch.
inline constexpr std::array<int8_t, 12> kTrineOfBranch = [] {
    std::array<int8_t, 12> t{};
    for (size_t k = 0; k < kTrineNames.size(); ++k)
        for (int b = 0; b < 12; ++b)
            if (Has(Branches(kTrineNames[k]), b)) t[static_cast<size_t>(b)] = static_cast<int8_t>(k);
    return t;
}();
constexpr int TrineOf(int branch) { return kTrineOfBranch[static_cast<size_t>(qorvel::FloorMod(branch, 12))]; }

// The trine-group stars (StarGroup): the reference branch's trine gives one
// branch for each of the seven stars.
inline constexpr std::array<int, 7> kGroupStars{SpiritStar::TaoHua,    SpiritStar::YiMa,   SpiritStar::HuaGai,
                                                SpiritStar::JiangXing, SpiritStar::JieSha, SpiritStar::ZaiSha,
                                                SpiritStar::WangShen};
inline constexpr std::array<std::array<int8_t, 7>, 4> kStarGroup = [] {
    constexpr std::array<std::string_view, 4> rows{"酉寅辰子巳午亥", "卯申戌午亥子巳", "午亥丑酉寅卯申",
                                                   "子巳未卯申酉寅"};
    std::array<std::array<int8_t, 7>, 4> t{};
    for (size_t k = 0; k < 4; ++k)
        for (size_t i = 0; i < 7; ++i) t[k][i] = static_cast<int8_t>(BranchNo(rows[k].substr(3 * i, 3)));
    return t;
}();

// ---- keyed by the month branch ------------------------------------------------------

// 月德 and 月德合: the stem of the month branch's trine, in the order of kTrineNames.
inline constexpr std::array<int8_t, 4> kYueDeStems{StemNo("壬"), StemNo("丙"), StemNo("庚"), StemNo("甲")};
inline constexpr std::array<int8_t, 4> kYueDeHeStems{StemNo("辛"), StemNo("丁"), StemNo("己"), StemNo("乙")};

// 天德: one name for each month branch, a stem or a branch.
struct TianDeName {
    bool isBranch = false;
    int8_t number = 0;
};
inline constexpr std::array<TianDeName, 12> kTianDe = [] {
    constexpr std::array<std::string_view, 12> pairs{"寅丁", "卯申", "辰壬", "巳辛", "午亥", "未甲",
                                                     "申癸", "酉寅", "戌丙", "亥乙", "子巳", "丑庚"};
    std::array<TianDeName, 12> t{};
    for (std::string_view pair : pairs) {
        const std::string_view name = pair.substr(3, 3);
        bool branch = false;
        for (std::string_view b : kBranchNames) branch = branch || b == name;
        t[static_cast<size_t>(BranchNo(pair.substr(0, 3)))] =
            TianDeName{branch, static_cast<int8_t>(branch ? BranchNo(name) : StemNo(name))};
    }
    return t;
}();

// Stars a fixed number of branches from the month branch: 天医 − 1, 月官符 + 6, 月飞廉 + 8.
inline constexpr int kTianYiDoctorOffset = -1;
inline constexpr int kYueGuanFuOffset = 6;
inline constexpr int kYueFeiLianOffset = 8;

// Seasons of the month branch: 0 winter (亥子丑), 1 spring (寅卯辰), 2 summer
// (巳午未), 3 autumn (申酉戌).
constexpr int SeasonOf(int monthBranch) { return qorvel::FloorMod(monthBranch, 12) / 3; }

// 童子: by the season of the month, and by the year's nayin element (水 木 火 土 金).
inline constexpr std::array<BranchSet, 4> kTongZiBySeason{Branches("卯辰未"), Branches("寅子"), Branches("卯辰未"),
                                                          Branches("寅子")};
inline constexpr std::array<BranchSet, 5> kTongZiByNayin{Branches("酉戌"), Branches("卯午"), Branches("酉戌"),
                                                         Branches("辰巳"), Branches("卯午")};

// ---- keyed by the year branch ---------------------------------------------------------

// 勾煞, 绞煞 and 大耗: branches after the year branch, {s, otherwise}, where s
// is a yang year for a man or a yin year for a woman.
struct YearOffsets {
    int8_t s, other;
};
inline constexpr YearOffsets kGouShaOffsets{3, 9};
inline constexpr YearOffsets kJiaoShaOffsets{9, 3};
inline constexpr YearOffsets kDaHaoOffsets{7, 5};
// 孤辰: the first branch of the next season; 寡宿 four branches before it.
constexpr int GuChenBranch(int yearBranch) { return (qorvel::FloorMod(yearBranch, 12) / 3 * 3 + 3) % 12; }
constexpr int GuaSuBranch(int yearBranch) { return qorvel::FloorMod(GuChenBranch(yearBranch) - 4, 12); }
// 红鸾 and 天喜.
constexpr int HongLuanBranch(int yearBranch) { return qorvel::FloorMod(17 - yearBranch, 12); }
constexpr int TianXiBranch(int yearBranch) { return qorvel::FloorMod(23 - yearBranch, 12); }

// ---- keyed by the day branch -------------------------------------------------------------

// 破碎: one branch for each group of day branches.
inline constexpr std::array<int8_t, 12> kPoSuiBranch = [] {
    constexpr std::array<std::string_view, 3> groups{"子午卯酉", "寅申巳亥", "辰戌丑未"};
    constexpr std::array<std::string_view, 3> stars{"巳", "酉", "丑"};
    std::array<int8_t, 12> t{};
    for (size_t g = 0; g < groups.size(); ++g)
        for (int b = 0; b < 12; ++b)
            if (Has(Branches(groups[g]), b)) t[static_cast<size_t>(b)] = static_cast<int8_t>(BranchNo(stars[g]));
    return t;
}();
// 隔角: two branches after the day branch.
inline constexpr int kGeJiaoOffset = 2;

// ---- whole-pillar stars --------------------------------------------------------------------

inline constexpr PillarSet kJinShenPillars = Pillars("乙丑 己巳 癸酉");
inline constexpr PillarSet kKuiGangPillars = Pillars("庚辰 壬辰 戊戌 庚戌");
inline constexpr PillarSet kYinYangChaCuoPillars =
    Pillars("丙子 丁丑 戊寅 辛卯 壬辰 癸巳 丙午 丁未 戊申 辛酉 壬戌 癸亥");
inline constexpr PillarSet kShiEDaBaiPillars = Pillars("甲辰 乙巳 丙申 丁亥 戊戌 己丑 庚辰 辛巳 壬申 癸亥");
inline constexpr PillarSet kGuLuanPillars = Pillars("乙巳 丁巳 辛亥 戊申 壬寅 戊午 壬子 丙午");
// By the season of the month, as SeasonOf numbers them (winter first).
inline constexpr std::array<PillarSet, 4> kTianShePillars{Pillars("甲子"), Pillars("戊寅"), Pillars("甲午"),
                                                          Pillars("戊申")};
inline constexpr std::array<PillarSet, 4> kSiFeiPillars{Pillars("丙午 丁巳"), Pillars("庚申 辛酉"),
                                                        Pillars("壬子 癸亥"), Pillars("甲寅 乙卯")};

}  // namespace qorvel::stars
