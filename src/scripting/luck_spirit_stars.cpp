#include "scripting/luck_spirit_stars.h"

#include <vector>

#include "chartdata/chart_tables.h"
#include "chartdata/spirit_star_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/encoding.h"
#include "scripting/script_pillar_rules.h"

namespace qorvel {

namespace {

using namespace stars;

// The stars in the order their names are appended; the four trine stars of
// kScriptStarTable stand at kStarTrine.
enum Star {
    kStarTianYi,
    kStarYueDe,
    kStarTianDe,
    kStarWenChang,
    kStarTianLuo,
    kStarDiWang,
    kStarXueTang,
    kStarCiGuan,
    kStarTianYiDoctor,
    kStarHongLuan,
    kStarTianXi,
    kStarHongYan,
    kStarTrine,
    kStarJianLu = kStarTrine + 4,
    kStarYangRen,
    kStarKongWang,
    kStarCount,
};

constexpr std::array<std::string_view, kStarCount> kStarNames{"天乙", "月德", "天德", "文昌", "天罗", "地网", "学堂",
                                                              "词馆", "天医", "红鸾", "天喜", "红艳", "驿马", "华盖",
                                                              "桃花", "灾煞", "建禄", "羊刃", "空亡"};
static_assert(kStarNames[kStarTrine] == kScriptStarTable[0] && kStarNames[kStarTrine + 3] == kScriptStarTable[3]);

// 月德 by the trine of the month branch (kTrineNames order: 申子辰 寅午戌 巳酉丑 亥卯未).
constexpr std::array<int, 4> kYueDeStem{StemNo("壬"), StemNo("丙"), StemNo("庚"), StemNo("甲")};
// 天德 by the month branch (亥 first): a stem or a branch name.
constexpr std::array<std::string_view, 12> kTianDeNames{"乙", "巳", "庚", "丁", "申", "壬",
                                                        "辛", "亥", "甲", "癸", "寅", "丙"};
// 红艳 of this rule set by the day stem (甲 first); the natal rule's 甲 also takes 申.
constexpr auto kScriptHongYanBranches = BranchesByDayStem({"午", "午", "寅", "未", "辰", "辰", "戌", "酉", "子", "申"});
// The branches of 驿马 华盖 桃花 灾煞 by the trine of the day branch (kTrineNames order).
constexpr std::array<std::array<int, 4>, 4> kTrineStarBranches{{
    {BranchNo("寅"), BranchNo("辰"), BranchNo("酉"), BranchNo("午")},
    {BranchNo("申"), BranchNo("戌"), BranchNo("卯"), BranchNo("子")},
    {BranchNo("亥"), BranchNo("丑"), BranchNo("午"), BranchNo("卯")},
    {BranchNo("巳"), BranchNo("未"), BranchNo("子"), BranchNo("酉")},
}};

const std::vector<std::string>& GbkStarNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (std::string_view n : kStarNames) v.push_back(Utf8ToGbk(n) + " ");
        return v;
    }();
    return names;
}

}  // namespace

void LuckSpiritStars(const ScriptChartData& data, int p, std::string& gbk) {
    gbk.clear();
    p = FloorMod(p, 60);
    const int s = p % 10;
    const int l = p % 12;
    const int dayPillar = ChartPillar(data, 2);
    const int d = dayPillar % 10;
    const int e = dayPillar % 12;
    const int m = ChartPillar(data, 1) % 12;
    const int y = ChartPillar(data, 0) % 12;
    const int element = (d % 2 != 0 ? d + 1 : d) / 2;
    const auto& names = GbkStarNames();
    auto add = [&](bool holds, int star) {
        if (holds) gbk += names[static_cast<size_t>(star)];
    };
    add(Has(OfDayStem(kTianYiBranches, d), l), kStarTianYi);
    add(s == kYueDeStem[static_cast<size_t>(kTrineOfBranch[static_cast<size_t>(m)])], kStarYueDe);
    add(kTianDeNames[static_cast<size_t>(m)] == StemName(s) || kTianDeNames[static_cast<size_t>(m)] == BranchName(l),
        kStarTianDe);
    add(Has(OfDayStem(kWenChangBranches, d), l), kStarWenChang);
    add(Has(kTianLuoBranches[static_cast<size_t>(element)], l), kStarTianLuo);
    add(Has(kDiWangBranches[static_cast<size_t>(element)], l), kStarDiWang);
    add(Has(kXueTangPillars[static_cast<size_t>(element)], p), kStarXueTang);
    add(Has(OfDayStem(kCiGuanPillars, d), p), kStarCiGuan);
    add(l == FloorMod(m - 1, 12), kStarTianYiDoctor);
    add(l == FloorMod(17 - y, 12), kStarHongLuan);
    add(l == FloorMod(23 - y, 12), kStarTianXi);
    add(Has(OfDayStem(kScriptHongYanBranches, d), l), kStarHongYan);
    const auto& trine = kTrineStarBranches[static_cast<size_t>(kTrineOfBranch[static_cast<size_t>(e)])];
    for (int i = 0; i < 4; ++i)
        if (trine[static_cast<size_t>(i)] == l) {
            add(true, kStarTrine + i);
            break;
        }
    add(Has(OfDayStem(kLuShenBranches, d), l), kStarJianLu);
    add(Has(OfDayStem(kYangRenBranches[data.settings.yangren != 0 ? 1 : 0], d), l), kStarYangRen);
    const auto voids = VoidBranchesOf(dayPillar);
    add(l == voids[0] || l == voids[1], kStarKongWang);
}

std::string LuckSpiritStarsUtf8(const ScriptChartData& data, int p) {
    std::string gbk;
    LuckSpiritStars(data, p, gbk);
    return GbkToUtf8(gbk);
}

}  // namespace qorvel
