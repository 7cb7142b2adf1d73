// The spirit-star rules and their text and flag forms.
#include "chartdata/spirit_stars.h"

#include <span>
#include <string_view>

#include "chartdata/spirit_star_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/num_util.h"

namespace qorvel::stars {

namespace {

using namespace SpiritStar;

// The text form's order: the stars of each step, and the pillar indexes
// (bit k) at which the step runs. The trine-group stars come between the
// first step and the second (see PillarSpiritStars).
struct TextStep {
    // Views one of the namespace-scope constexpr star arrays below, so it refers to static
    // storage.
    std::span<const int> stars;
    // Bit k set means the step runs for the pillar at index k (0 year, 1 month, 2 day, 3 hour).
    unsigned indexes;
};
// Each mask clears the bits of the indexes a step skips: kNotYear clears bit 0, kNotMonth bit 1
// and kNotDay bit 2, while kDayAndHour keeps only bits 2 and 3.
constexpr unsigned kAllPillars = 0b1111, kNotYear = 0b1110, kDayAndHour = 0b1100, kNotDay = 0b1011, kNotMonth = 0b1101;
constexpr std::array<int, 7> kFirstStars{TianYi, TaiJi, YueDe, TianDe, FuXing, WenChang, GuoYin};
constexpr std::array<int, 3> kYearBranchStars{GouSha, JiaoSha, DaHao};
constexpr std::array<int, 1> kTongZiStar{TongZi};
constexpr std::array<int, 18> kMiddleStars{TianLuo, DiWang,  XueTang, CiGuan,  TianYiDoctor, LuShen,
                                           JinYu,   YangRen, GuChen,  GuaSu,   KongWang,     HongLuan,
                                           TianXi,  HongYan, LiuXia,  TianChu, WenXing,      AnLu};
constexpr std::array<int, 2> kDayBranchStars{PoSui, GeJiao};
constexpr std::array<int, 3> kMonthStars{YueDeHe, YueGuanFu, YueFeiLian};
// The order of this array is the order of the names in the text after the group stars.
constexpr std::array<TextStep, 5> kStepsAfterGroups{{
    {kYearBranchStars, kNotYear},
    {kTongZiStar, kDayAndHour},
    {kMiddleStars, kAllPillars},
    {kDayBranchStars, kNotDay},
    {kMonthStars, kNotMonth},
}};

// These map a rule's test to the part that carries the star, so each switch case is a single
// expression.
constexpr Carrier BranchIf(bool hit) { return hit ? Carrier::Branch : Carrier::None; }
constexpr Carrier StemIf(bool hit) { return hit ? Carrier::Stem : Carrier::None; }
constexpr Carrier PillarIf(bool hit) { return hit ? Carrier::Pillar : Carrier::None; }

// Casts a star or table key to an array subscript.
size_t Ix(int n) { return static_cast<size_t>(n); }

}  // namespace

// Year and day pillars are reduced modulo 60 first, so negative pillar numbers still give keys in
// range.
StarChart StarChartOf(const std::array<int16_t, 4>& pillars, bool isMale, int yangren) {
    StarChart c;
    const int year = FloorMod(pillars[PillarPos::Year], 60);
    c.DayPillar = FloorMod(pillars[PillarPos::Day], 60);
    c.DayStem = PillarStem(c.DayPillar);
    c.DayBranch = PillarBranch(c.DayPillar);
    c.MonthBranch = PillarBranch(pillars[PillarPos::Month]);
    c.YearBranch = PillarBranch(year);
    c.YearNayin = NayinElement(year);
    // With 甲子 = 1, an odd year pillar has a yang stem. The flag is true for an odd year and a man
    // or an even year and a woman: year 1 with isMale true gives true, with isMale false gives
    // false.
    c.YangMaleOrYinFemale = (year % 2 == 1) == isMale;
    c.YangRen = yangren;
    return c;
}

// Takes the row of kStarGroup for the trine of the reference branch and returns the kGroupStars
// entry at the first position holding x mod 12; -1 when no position matches.
int GroupStar(int referenceBranch, int x) {
    const auto& row = kStarGroup[Ix(TrineOf(referenceBranch))];
    for (size_t i = 0; i < row.size(); ++i)
        if (row[i] == FloorMod(x, 12)) return kGroupStars[i];
    return -1;
}

// A zero yangren reads row 0 of kYangRenBranches, any other value row 1; the first branch of the
// day stem's set is the answer.
int YangRenBranch(int dayStem, int yangren) {
    return FirstBranch(OfDayStem(kYangRenBranches[yangren != 0 ? 1 : 0], dayStem));
}

// x and s are the branch and stem of pillar p. after(from, n) hits when x equals (from + n) mod
// 12, so after(11, 3) hits only at branch 2. afterYear takes offset o.s for a yang man or yin
// woman, o.other otherwise.
Carrier StarCarrier(int star, const StarChart& c, int p) {
    const int x = PillarBranch(p);
    const int s = PillarStem(p);
    const int dayElement = StemElement(c.DayStem);
    const int season = SeasonOf(c.MonthBranch);
    const auto onDayStem = [&](const ByDayStem<BranchSet>& table) {
        return BranchIf(Has(OfDayStem(table, c.DayStem), x));
    };
    const auto after = [x](int from, int n) { return BranchIf(x == FloorMod(from + n, 12)); };
    const auto afterYear = [&](YearOffsets o) { return after(c.YearBranch, c.YangMaleOrYinFemale ? o.s : o.other); };
    switch (star) {
        // Day stem.
        case TianYi: return onDayStem(kTianYiBranches);
        case TaiJi: return onDayStem(kTaiJiBranches);
        case FuXing: return onDayStem(kFuXingBranches);
        case WenChang: return onDayStem(kWenChangBranches);
        case GuoYin: return onDayStem(kGuoYinBranches);
        case LuShen: return onDayStem(kLuShenBranches);
        // 金舆 counts its offset from the first 禄神 branch of the day stem.
        case JinYu: return after(FirstBranch(OfDayStem(kLuShenBranches, c.DayStem)), kJinYuAfterLu);
        case YangRen: return BranchIf(x == YangRenBranch(c.DayStem, c.YangRen));
        case HongYan: return onDayStem(kHongYanBranches);
        case LiuXia: return onDayStem(kLiuXiaBranches);
        case TianChu: return onDayStem(kTianChuBranches);
        case WenXing: return onDayStem(kWenXingBranches);
        case AnLu: return onDayStem(kAnLuBranches);
        case TianLuo: return BranchIf(Has(kTianLuoBranches[Ix(dayElement)], x));
        case DiWang: return BranchIf(Has(kDiWangBranches[Ix(dayElement)], x));
        case XueTang: return PillarIf(Has(kXueTangPillars[Ix(dayElement)], p));
        case CiGuan: return PillarIf(Has(OfDayStem(kCiGuanPillars, c.DayStem), p));
        // The voids come from the day pillar's decade: day pillar 1 (甲子) is decade 0, which gives
        // branches 11 and 0, so x hits at either.
        case KongWang: {
            const std::array<int, 2> voids = VoidBranchesOf(c.DayPillar);
            return BranchIf(x == voids[0] || x == voids[1]);
        }
        // Month branch.
        case YueDe: return StemIf(s == kYueDeStems[Ix(TrineOf(c.MonthBranch))]);
        case YueDeHe: return StemIf(s == kYueDeHeStems[Ix(TrineOf(c.MonthBranch))]);
        // A 天德 entry names a branch or a stem, and the match returns that carrier.
        case TianDe: {
            const TianDeName name = kTianDe[Ix(c.MonthBranch)];
            return name.isBranch ? BranchIf(name.number == x) : StemIf(name.number == s);
        }
        case TianYiDoctor: return after(c.MonthBranch, kTianYiDoctorOffset);
        case YueGuanFu: return after(c.MonthBranch, kYueGuanFuOffset);
        case YueFeiLian: return after(c.MonthBranch, kYueFeiLianOffset);
        // 童子 is met when x is in the set for the month's season or in the set for the year's nayin
        // element.
        case TongZi: return BranchIf(Has(kTongZiBySeason[Ix(season)], x) || Has(kTongZiByNayin[Ix(c.YearNayin)], x));
        // Year branch.
        case GuChen: return BranchIf(x == GuChenBranch(c.YearBranch));
        case GuaSu: return BranchIf(x == GuaSuBranch(c.YearBranch));
        case HongLuan: return BranchIf(x == HongLuanBranch(c.YearBranch));
        case TianXi: return BranchIf(x == TianXiBranch(c.YearBranch));
        case GouSha: return afterYear(kGouShaOffsets);
        case JiaoSha: return afterYear(kJiaoShaOffsets);
        case DaHao: return afterYear(kDaHaoOffsets);
        // Day branch.
        case PoSui: return BranchIf(x == kPoSuiBranch[Ix(c.DayBranch)]);
        case GeJiao: return after(c.DayBranch, kGeJiaoOffset);
        case TaoHua:
        case YiMa:
        case HuaGai:
        case JiangXing:
        case JieSha:
        case ZaiSha:
        // These seven group stars are tested against the day branch only, unlike the text form,
        // which also uses the year branch.
        case WangShen: return BranchIf(GroupStar(c.DayBranch, x) == star);
        // The whole pillar.
        case JinShen: return PillarIf(Has(kJinShenPillars, p));
        case KuiGang: return PillarIf(Has(kKuiGangPillars, p));
        case YinYangChaCuo: return PillarIf(Has(kYinYangChaCuoPillars, p));
        case TianShe: return PillarIf(Has(kTianShePillars[Ix(season)], p));
        case ShiEDaBai: return PillarIf(Has(kShiEDaBaiPillars, p));
        case SiFei: return PillarIf(Has(kSiFeiPillars[Ix(season)], p));
        case GuLuan: return PillarIf(Has(kGuLuanPillars, p));
        // Any other star number, in range or not, returns None.
        default: return Carrier::None;  // 三奇, 德秀, 拱禄: stars of the whole chart
    }
}

// Names come in three parts: kFirstStars, then the trine-group stars from the day and year
// branches, then the steps of kStepsAfterGroups, each kept only at the indexes its mask allows.
std::string PillarSpiritStars(const StarChart& chart, int p, int k, StarCounts& counts) {
    std::string text;
    const auto name = [&](int star, std::string_view shown) {
        text.append(shown).append(" ");
        ++counts[Ix(star)];
    };
    const auto test = [&](std::span<const int> list) {
        for (int star : list)
            if (StarCarrier(star, chart, p) != Carrier::None) name(star, SpiritStarName(star));
    };
    test(kFirstStars);
    const int x = PillarBranch(p);
    int dayGroup = -1;
    // The day pillar is not tested against its own day-branch trine; for it dayGroup stays -1.
    if (k != PillarPos::Day) {
        dayGroup = GroupStar(chart.DayBranch, x);
        if (dayGroup >= 0) name(dayGroup, SpiritStarName(dayGroup));
    }
    if (k != PillarPos::Year) {
        const int yearGroup = GroupStar(chart.YearBranch, x);
        // A year-branch star equal to the day-branch star is not named twice. A year 桃花 is shown
        // as 年桃花 but counted under TaoHua.
        if (yearGroup >= 0 && yearGroup != dayGroup)
            name(yearGroup, yearGroup == TaoHua ? std::string_view("年桃花") : SpiritStarName(yearGroup));
    }
    for (const TextStep& step : kStepsAfterGroups)
        if ((step.indexes >> FloorMod(k, 4)) & 1u) test(step.stars);
    return text;
}

// Tests every star number from 0 to Count − 1 with no index limits. A stem carrier takes its role
// from the stem, while branch and pillar carriers take it from the branch (kind 1 or 2 both read
// the branch element).
void PillarStarFlags(const StarChart& chart, const std::array<uint8_t, 5>& roleElements, int p, StarCounts& flags,
                     StarCounts& roles) {
    for (int star = 0; star < SpiritStar::Count; ++star) {
        const Carrier carrier = StarCarrier(star, chart, p);
        if (carrier == Carrier::None) continue;
        ++flags[Ix(star)];
        const int role = carrier == Carrier::Stem     ? ElementRoleOf(roleElements, PillarStem(p), 0)
                         : carrier == Carrier::Branch ? ElementRoleOf(roleElements, PillarBranch(p), 1)
                                                      : ElementRoleOf(roleElements, p, 2);
        roles[Ix(star)] = static_cast<uint8_t>(role);
    }
}

// Kind 0 reads a stem element, any other kind a branch element. The first matching slot wins, and
// a miss also returns 0, the same value as the first role.
int ElementRoleOf(const std::array<uint8_t, 5>& roleElements, int value, int kind) {
    const int element = kind == 0 ? StemElement(value) : BranchElement(value);
    for (size_t i = 0; i < roleElements.size(); ++i)
        if (roleElements[i] == element) return static_cast<int>(i);
    return 0;
}

}  // namespace qorvel::stars
