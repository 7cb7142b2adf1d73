/*
 * Turns dates, flow-grid cells and sexagenary pillars into the strings of the flow chart. A cell's
 * text is chosen by its kind. A column is read against the stem of the natal day pillar through
 * the ten-god and growth-phase tables, and its hidden stems come from one digit string per branch.
 */
#include "pictures/flow_chart_texts.h"

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/date_names.h"
#include "chartdata/stem_branch.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

std::string Num(int n) { return std::to_string(n); }

std::string PillarText(int p) { return std::string(StemName(p)) + std::string(BranchName(p)); }

}  // namespace

std::string LunarDateText(const TShortDate& lunar, bool leap) {
    // An odd hour moves to the next even one, wrapping 23 to 0, so hour / 2 + 1 is the branch
    // index with 1 = 子. For example, hour 1 becomes 2, which is branch 2, 丑.
    const int hour = lunar.Hour % 2 != 0 ? (lunar.Hour + 1) % 24 : lunar.Hour;
    return MYiDateEx::ChineseNumeral(static_cast<int16_t>(DisplayYear(lunar.Year))) + "年" +
           LunarMonthText(lunar.Month, leap) + LunarDayText(lunar.Day) + std::string(BranchName(hour / 2 + 1)) + "时";
}

std::string FlowSolarDateText(const TShortDate& d) {
    return "公历:" + Num(DisplayYear(d.Year)) + "年" + Num(d.Month) + "月" + Num(d.Day) + "日" + Num(d.Hour) + "时" +
           Num(d.Minute) + "分";
}

std::string TimeBasisSuffix(int basis) {
    if (basis == 1) return "(真太阳时)";
    if (basis == 2) return "(地方时)";
    return "(北京时间)";
}

FlowCellText FlowCellTexts(const FlowCell& cell) {
    FlowCellText t;
    // A cell covering a single age shows that age alone; otherwise it shows the range.
    const std::string ages =
        cell.FirstAge == cell.LastAge ? Num(cell.FirstAge) + "岁" : Num(cell.FirstAge) + "-" + Num(cell.LastAge) + "岁";
    const std::string leap = cell.Leap == 1 ? "闰" : "";
    switch (cell.Kind) {
        case FlowCell::KindSmallLuck: t = {cell.Label, ages}; break;
        case FlowCell::KindLuck: t = {cell.Label + " " + PillarText(cell.Pillar), ages}; break;
        case FlowCell::KindYear:
            t = {Num(cell.Age) + "岁", PillarText(cell.Pillar) + Num(DisplayYear(cell.Year))};
            break;
        case FlowCell::KindMonth:
            t = {cell.Label,
                 Num(cell.Date.Month) + "-" + Num(cell.Date.Day) + "(" + leap + Num(cell.LunarDate.Month) + "." +
                     Num(cell.LunarDate.Day) + ")",
                 true};
            break;
        case FlowCell::KindDay:
            t = {cell.Label, leap + "(" + Num(cell.LunarDate.Month) + "." + Num(cell.LunarDate.Day) + ")"};
            break;
        case FlowCell::KindDoubleHour:
            // The clock hour at which the double hour begins. With b = pillar mod 12 it is ((b +
            // 11) mod 12 × 2 + 23) mod 24: 子 (1) gives 23, 丑 (2) gives 1 and 亥 (0) gives 21.
            t = {cell.Label, Num(((FloorMod(cell.Pillar, 12) + 11) % 12 * 2 + 23) % 24) + "点"};
            break;
        case FlowCell::KindQuarter: t = {cell.Label, Num(cell.Date.Hour) + ":" + Num(cell.Date.Minute)}; break;
        default: break;
    }
    return t;
}

FlowColumnText FlowColumnOf(int p, const FlowColumnNames& names, bool dayMark) {
    FlowColumnText c;
    const int dayStem = PillarStem(names.DayPillar);
    const int stem = PillarStem(p);
    const int branch = PillarBranch(p);
    const auto god = [&](int s) { return names.TenGodShortNames[static_cast<size_t>(TenGodOf(dayStem, s))]; };
    c.TenGod = dayMark ? "日元" : god(stem);
    c.Stem = std::string(StemName(stem));
    c.Branch = std::string(BranchName(branch));
    // Characters other than digits are skipped. Each digit is a stem index that is named, turned
    // into its ten god and counted for centring.
    for (const char digit : names.HiddenStemOrder[static_cast<size_t>(branch)]) {
        if (digit < '0' || digit > '9') continue;
        c.HiddenStems += std::string(StemName(digit - '0'));
        c.HiddenGods += god(digit - '0');
        ++c.HiddenCount;
    }
    c.Phase = std::string(GrowthPhaseName(GrowthPhaseOf(dayStem, branch)));
    c.BranchGod = god(MainQiStem(branch));
    c.OwnPhase = std::string(GrowthPhaseName(GrowthPhaseOf(stem, branch)));
    // The void pair of the pillar's decade of ten. Pillar 0 counts as 60 so that it stays in the
    // last decade, and each later decade moves the pair back two branches. For example, p = 1
    // gives k = 11 (戌亥) and p = 11 gives k = 9 (申酉).
    int k = 11 - ((p == 0 ? 60 : p) - 1) / 10 * 2;
    if (k < 0) k += 12;
    c.EmptyPair = std::string(BranchName(k)) + std::string(BranchName((k + 1) % 12));
    // Nayin names go by pairs. An odd p reads the entry of the even number after it, so p = 1 and
    // p = 2 both read entry 1, while 59 wraps to 0 and shares entry 0 with p = 0.
    const int n = p % 2 != 0 ? (p + 1) % 60 : p;
    c.Nayin = std::string(kNayinNames[static_cast<size_t>(n / 2)]);
    return c;
}

}  // namespace qorvel
