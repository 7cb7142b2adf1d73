// The chart details: the star lines, the chart's own marks and the signs block.
#include "chartdata/chart_details.h"

#include <cmath>

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/spirit_star_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/encoding.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel {

QORVEL_TEXT_USES(kChartDetailsTexts, StringIds(text_id::TipSpiritStars, text_id::TipSpiritStars),
                 StringIds(text_id::LunarMansionNames, text_id::LunarMansionNames));

namespace {

using stars::ByDayStem;
using stars::OfDayStem;

constexpr std::string_view kCrLf = "\r\n";

constexpr std::array<std::string_view, 12> kSunSignNames{"白羊", "金牛", "双子", "巨蟹", "狮子", "处女",
                                                         "天秤", "天蝎", "人马", "摩羯", "宝瓶", "双鱼"};
// Zodiac animals by the year branch (亥 first).
constexpr std::array<std::string_view, 12> kZodiacAnimals{"猪", "鼠", "牛", "虎", "兔", "龙",
                                                          "蛇", "马", "羊", "猴", "鸡", "狗"};
// Life-gua palaces by Luo Shu number mod 9.
constexpr std::array<std::string_view, 9> kLifeGuaPalaces{"离", "坎", "坤", "震", "巽", "中", "乾", "兑", "艮"};
// 文昌 directions by the day stem (甲 first); the blank in a two-character
// direction is the ideographic space.
constexpr ByDayStem<std::string_view> kWenChangDirections{
    "文昌位在巳方、即东南方", "文昌位在午方、即南　方", "文昌位在申方、即西南方", "文昌位在酉方、即西　方",
    "文昌位在申方、即西南方", "文昌位在酉方、即西　方", "文昌位在亥方、即西北方", "文昌位在子方、即北　方",
    "文昌位在寅方、即东北方", "文昌位在卯方、即东　方"};
// Nobleman (天乙贵人) branches by the day stem (甲 first), first and second.
constexpr ByDayStem<std::string_view> kNoblemanBranches{"丑未", "子申", "亥酉", "亥酉", "丑未",
                                                        "子申", "寅午", "寅午", "卯巳", "卯巳"};
constexpr std::array<std::string_view, 4> kVoidLabels{"年", "月", "日", "时"};

// The day pillar's chart-level stars, in the order of its line.
constexpr std::array<int, 7> kDayPillarStars{SpiritStar::KuiGang, SpiritStar::JinShen,   SpiritStar::YinYangChaCuo,
                                             SpiritStar::TianShe, SpiritStar::ShiEDaBai, SpiritStar::SiFei,
                                             SpiritStar::GuLuan};

// 三奇: the three stems of each kind, in the order the kinds are tried.
struct WonderKind {
    ThreeWonders kind;
    std::string_view stems;
    std::string_view name;
};
constexpr std::array<WonderKind, 3> kWonderKinds{{
    {ThreeWonders::Heaven, "甲戊庚", "天上"},
    {ThreeWonders::Earth, "乙丙丁", "地下"},
    {ThreeWonders::Man, "壬癸辛", "人中"},
}};

// 德秀: for the month branch's trine, one stem of `anyOf` and every stem of
// `allOf` among the four stems. A trine may have two rules; either will do.
struct DeXiuRule {
    std::string_view trine;
    std::string_view anyOf;
    std::string_view allOf;
};
constexpr std::array<DeXiuRule, 5> kDeXiuRules{{
    {"亥卯未", "甲乙", "丁壬"},
    {"申子辰", "壬癸", "丙辛"},
    {"申子辰", "戊己", "甲己"},
    {"巳酉丑", "庚辛", "乙庚"},
    {"寅午戌", "丙丁", "戊癸"},
}};

// 拱禄: the day and hour pillars.
constexpr std::array<std::array<std::string_view, 2>, 5> kGongLuPairs{{
    {"癸亥", "癸丑"},
    {"癸丑", "癸亥"},
    {"丁巳", "丁未"},
    {"己未", "己巳"},
    {"戊辰", "戊午"},
}};

// Converts an int index for the std::array subscripts below.
size_t Ix(int n) { return static_cast<size_t>(n); }

// The tables above in numbers, worked out when compiling: stems 0..9 (癸
// first), pillars 0..59, trines as in kTrineNames.
struct DeXiuNumbers {
    int trine;
    uint16_t anyOf;               // bit per stem
    std::array<int8_t, 3> allOf;  // stems, -1 past the last
};
// Marks the unused places of DeXiuNumbers::allOf, which the check in HasDeXiu skips.
constexpr int kNoStem = -1;
// Each stem character takes three bytes in the source strings, so the loops step by three. The
// anyOf stems become a bitmask, and the allOf stems fill up to three places, with the rest left as
// kNoStem. Every rule lists two allOf stems, so its third place stays kNoStem.
constexpr std::array<DeXiuNumbers, kDeXiuRules.size()> kDeXiuNumbers = [] {
    std::array<DeXiuNumbers, kDeXiuRules.size()> out{};
    for (size_t r = 0; r < kDeXiuRules.size(); ++r) {
        const DeXiuRule& rule = kDeXiuRules[r];
        out[r].trine = stars::tabledetail::IndexOf(rule.trine, stars::kTrineNames);
        for (size_t i = 0; i + 3 <= rule.anyOf.size(); i += 3)
            out[r].anyOf = static_cast<uint16_t>(out[r].anyOf | (1u << stars::StemNo(rule.anyOf.substr(i, 3))));
        out[r].allOf = {kNoStem, kNoStem, kNoStem};
        for (size_t i = 0, k = 0; i + 3 <= rule.allOf.size() && k < 3; i += 3, ++k)
            out[r].allOf[k] = static_cast<int8_t>(stars::StemNo(rule.allOf.substr(i, 3)));
    }
    return out;
}();
// Turns each two-character pillar name into its pillar number 0..59 for direct comparison in
// HasGongLu.
constexpr std::array<std::array<int, 2>, kGongLuPairs.size()> kGongLuNumbers = [] {
    std::array<std::array<int, 2>, kGongLuPairs.size()> out{};
    for (size_t i = 0; i < kGongLuPairs.size(); ++i)
        out[i] = {stars::PillarNo(kGongLuPairs[i][0]), stars::PillarNo(kGongLuPairs[i][1])};
    return out;
}();
// The three stem numbers of each 三奇 kind, kept in their required order, because StemsAre compares
// them place by place.
constexpr std::array<std::array<int, 3>, kWonderKinds.size()> kWonderStems = [] {
    std::array<std::array<int, 3>, kWonderKinds.size()> out{};
    for (size_t k = 0; k < kWonderKinds.size(); ++k)
        for (size_t i = 0; i < 3; ++i) out[k][i] = stars::StemNo(kWonderKinds[k].stems.substr(3 * i, 3));
    return out;
}();

// Counts how many of the four pillar stems are each stem number 0..9; HasDeXiu only tests whether
// a count is non-zero.
std::array<int, 10> StemCounts(const std::array<int16_t, 4>& pillars) {
    std::array<int, 10> n{};
    for (int16_t p : pillars) ++n[Ix(PillarStem(p))];
    return n;
}

// True when the three consecutive pillars starting at `first` carry exactly `stems`, in that
// order.
bool StemsAre(const std::array<int16_t, 4>& pillars, size_t first, const std::array<int, 3>& stems) {
    for (size_t i = 0; i < 3; ++i)
        if (PillarStem(pillars[first + i]) != stems[i]) return false;
    return true;
}

}  // namespace

// Kinds are tried in the order Heaven, Earth, Man, and each kind is tried first from the year and
// then from the month pillar. The first match wins, so a Heaven run shadows any later find. The
// out-parameters are written only on a match.
ThreeWonders WondersOf(const std::array<int16_t, 4>& pillars, std::string_view* name, int* first) {
    for (size_t w = 0; w < kWonderKinds.size(); ++w)
        for (size_t from = 0; from < 2; ++from) {
            const WonderKind& k = kWonderKinds[w];
            if (!StemsAre(pillars, from, kWonderStems[w])) continue;
            if (name != nullptr) *name = k.name;
            if (first != nullptr) *first = static_cast<int>(from);
            return k.kind;
        }
    return ThreeWonders::None;
}

// Only the rules for the month branch's trine apply. A rule passes when at least one of its anyOf
// stems is present and every allOf stem is present. 申子辰 has two rules, and either one passing is
// enough.
bool HasDeXiu(const std::array<int16_t, 4>& pillars) {
    const std::array<int, 10> counts = StemCounts(pillars);
    const int trine = stars::TrineOf(PillarBranch(pillars[PillarPos::Month]));
    for (const DeXiuNumbers& rule : kDeXiuNumbers) {
        if (rule.trine != trine) continue;
        bool any = false;
        for (size_t stem = 0; stem < counts.size(); ++stem)
            any = any || ((rule.anyOf >> stem) & 1u && counts[stem] > 0);
        if (!any) continue;
        bool all = true;
        for (const int8_t stem : rule.allOf) all = all && (stem == kNoStem || counts[Ix(stem)] >= 1);
        if (all) return true;
    }
    return false;
}

// FloorMod normalises both pillar numbers into 0..59 before they are compared with the five fixed
// pairs.
bool HasGongLu(int day, int hour) {
    for (const auto& pair : kGongLuNumbers)
        if (FloorMod(day, 60) == pair[0] && FloorMod(hour, 60) == pair[1]) return true;
    return false;
}

namespace {

// 箭刃双全: the 羊刃 branch R and the branch Q opposite it each stand among the
// four branches; each counts once.
bool HasArrowAndBlade(const std::array<int16_t, 4>& pillars, int dayStem, int yangren) {
    // The arrow branch lies opposite the blade, six places on; for example, a blade at 3 gives an
    // arrow at 9.
    const int blade = stars::YangRenBranch(dayStem, yangren);
    const int arrow = (blade + 6) % 12;
    bool bladeSeen = false;
    bool arrowSeen = false;
    for (int16_t p : pillars) {
        const int b = PillarBranch(p);
        // The else-if lets a single pillar count toward only one of the two, and a repeated blade
        // branch adds nothing.
        if (!bladeSeen && b == blade)
            bladeSeen = true;
        else if (!arrowSeen && b == arrow)
            arrowSeen = true;
    }
    return bladeSeen && arrowSeen;
}

}  // namespace

// Branches count with 亥 at 0, so 子 is 1. For 子, q starts at 0 and is lifted to 12; before the
// mid-term (12+8)%12 gives 8 (人马), and after it 13 gives 9 (摩羯).
int SunSignOf(int monthBranch, bool afterMidTerm) {
    int q = FloorMod(monthBranch, 12) - 1;
    if (q < 1) q += 12;
    if (afterMidTerm) ++q;
    return (q + 8) % 12;
}

std::string_view SunSignName(int sign) { return kSunSignNames[Ix(FloorMod(sign, 12))]; }

// 中 (5) is never returned: a male chart is moved to 坤 (2) and a female chart to 艮 (8).
int LifeGuaOf(int year, bool isMale) {
    const int r = FloorMod(year + 10016, 9);
    if (isMale) {
        const int g = FloorMod(19 - r, 9);
        return g == 5 ? 2 : g;
    }
    const int g = FloorMod(r + 5, 9);
    return g == 5 ? 8 : g;
}

int LunarMansionOf(int year, int month, int day) {
    // The Julian day at 12:30 (and one second), as the calendar counts a moment.
    const double jd = MYiDateEx::CalendarToJD(year, month, day + ((1 / 60.0 + 30) / 60.0 + 12) / 24.0);
    // FloorMod keeps the mansion within 0..27 even for a negative day number.
    return static_cast<int>(FloorMod(static_cast<long long>(std::floor(jd)) + 12, 28LL));
}

std::string LunarMansionName(int mansion) {
    // The names are decoded to UTF-32 so that each mansion is one character and can be taken by
    // index; an index past the text gives an empty string.
    const std::u32string names = Utf8ToU32(LoadStr(text_id::LunarMansionNames));
    const size_t i = Ix(FloorMod(mansion, 28));
    return i < names.size() ? U32ToUtf8(names.substr(i, 1)) : std::string();
}

std::string SpiritStarsTip() { return "※" + LoadStr(text_id::TipSpiritStars) + "※" + std::string(kCrLf); }

ChartDetails ComposeChartDetails(const ChartDetailsInput& in) {
    ChartDetails d;
    const auto& pillars = in.Pillars;
    const stars::StarChart chart = stars::StarChartOf(pillars, in.IsMale, in.YangRen);
    std::string& text = d.Text;

    // The star lines of the four pillars.
    constexpr std::array<std::string_view, 4> kLineLabels{"  年柱 ", "  月柱 ", "  日柱 ", "  时柱 "};
    // The per-pillar star texts and flags are filled first; addLine then appends each pillar's
    // chart-level extras to both StarTexts and the text block.
    for (int k = 0; k < 4; ++k)
        d.StarTexts[Ix(k)] = stars::PillarSpiritStars(chart, pillars[Ix(k)], k, d.StarFlags[Ix(k)]);
    const auto addLine = [&](int k, const std::string& more) {
        d.StarTexts[Ix(k)] += more;
        text.append(kLineLabels[Ix(k)]).append(d.StarTexts[Ix(k)]).append(kCrLf);
    };
    addLine(PillarPos::Year, "");
    addLine(PillarPos::Month, "");
    std::string dayStars;
    // The day pillar also shows the seven chart-level stars it carries, and each one found is
    // counted in its StarFlags.
    for (int star : kDayPillarStars)
        if (stars::StarCarrier(star, chart, pillars[PillarPos::Day]) != stars::Carrier::None) {
            dayStars.append(SpiritStarName(star)).append(" ");
            ++d.StarFlags[PillarPos::Day][Ix(star)];
        }
    addLine(PillarPos::Day, dayStars);
    std::string hourStars;
    // The hour pillar is checked only for 孤鸾.
    if (stars::StarCarrier(SpiritStar::GuLuan, chart, pillars[PillarPos::Hour]) != stars::Carrier::None) {
        ++d.StarFlags[PillarPos::Hour][SpiritStar::GuLuan];
        hourStars = "孤鸾 ";
    }
    addLine(PillarPos::Hour, hourStars);

    // The marks of the chart as a whole.
    std::string& marks = d.StarTexts[4];
    if (HasArrowAndBlade(pillars, chart.DayStem, in.YangRen)) {
        text.append("  ☆命带箭刃双全。").append(kCrLf);
        marks += "☆命带箭刃双全 ";
    }
    std::string_view wonder;
    d.Wonders = WondersOf(pillars, &wonder);
    if (d.Wonders != ThreeWonders::None) {
        text.append("  ☆命带").append(wonder).append("三奇").append(kCrLf);
        marks.append("☆命带").append(wonder).append("三奇 ");
    }
    // 德秀 and 拱禄 share one line. It is written only if something was added, which comparing the GBK
    // width with the bare prefix "  ☆" detects.
    std::string more = "  ☆";
    const int startWidth = GbkWidth(more);
    if (HasDeXiu(pillars)) {
        more += "德秀 ";
        marks += "☆德秀 ";
        // 德秀 is flagged on the year pillar, while 拱禄 below is flagged on both the day and the hour
        // pillar.
        d.StarFlags[PillarPos::Year][SpiritStar::DeXiu] = 1;
    }
    if (HasGongLu(pillars[PillarPos::Day], pillars[PillarPos::Hour])) {
        more += "拱禄 ";
        marks += "☆拱禄 ";
        d.StarFlags[PillarPos::Day][SpiritStar::GongLu] = 1;
        d.StarFlags[PillarPos::Hour][SpiritStar::GongLu] = 1;
    }
    if (GbkWidth(more) > startWidth) text.append(more).append(kCrLf);

    // The signs block.
    const std::string& prefix = in.LinePrefix;
    // A birth exactly at the mid-term counts as after it.
    d.StarSign = static_cast<uint8_t>(SunSignOf(PillarBranch(pillars[PillarPos::Month]), in.BirthJD >= in.MidTermJD));
    const int dayStem = chart.DayStem;
    std::string e;
    // The block opens with CR LF, leaving a blank line between the star lines and the signs.
    e.append(kCrLf).append(prefix).append("星座：").append(SunSignName(d.StarSign)).append("座。 ");
    e.append("生肖：").append(kZodiacAnimals[Ix(chart.YearBranch)]).append("。");
    e.append("  二十八宿：")
        .append(LunarMansionName(LunarMansionOf(in.CalcDate.Year, in.CalcDate.Month, in.CalcDate.Day)))
        .append("。")
        .append(kCrLf);
    // The life gua uses the year of the year pillar rather than the calendar year. Of the palaces,
    // 离 坎 震 巽 (0, 1, 3, 4) are 东四命 and the rest 西四命.
    const int gua = LifeGuaOf(YearOfYearPillar(in.CalcDate.Year, pillars[PillarPos::Year]), in.IsMale);
    const bool east = gua == 0 || gua == 1 || gua == 3 || gua == 4;
    e.append(prefix).append("命主福元：").append(kLifeGuaPalaces[Ix(gua)]).append("宫，属");
    e.append(east ? "东四命。" : "西四命。").append(kCrLf);
    e.append(prefix).append(OfDayStem(kWenChangDirections, dayStem)).append("。").append(kCrLf);
    const std::string_view noble = OfDayStem(kNoblemanBranches, dayStem);
    // Each branch is one three-byte character, so the two nobleman branches are split at byte 3.
    e.append(prefix).append("天乙贵人：").append(noble.substr(0, 3)).append("、").append(noble.substr(3, 3));
    e.append("。").append(kCrLf);
    e += "空亡：";
    // One year, month, day and hour entry each, taking the two void branches of that pillar and
    // separating the entries with an ideographic space.
    for (size_t i = 0; i < 4; ++i) {
        const std::array<int, 2> voids = VoidBranchesOf(pillars[i]);
        e.append(kVoidLabels[i]).append("-").append(BranchName(voids[0])).append(BranchName(voids[1])).append("　");
    }
    e += kCrLf;
    // A day-pillar decade of 0 or 3 gives (水), 2 or 5 gives (金), and any other gives (无). The
    // block ends with two CR LF.
    const int decade = PillarDecade(pillars[PillarPos::Day]);
    e.append("四大空亡：")
        .append(decade == 0 || decade == 3   ? "(水)"
                : decade == 2 || decade == 5 ? "(金)"
                                             : "(无)")
        .append(kCrLf)
        .append(kCrLf);
    text += e;
    return d;
}

}  // namespace qorvel
