/*
 * Composes the element-balance section from precomputed chart results. Private helpers each format
 * one paragraph: balance, strength, season, patterns and the ten-god table. ElementBalanceBody
 * joins them in reading order with the month commander, the classical useful gods and the
 * classical pattern lists. WriteElementBalance puts the heading and the three count lines straight
 * into the pane, then stores the body in out.Text. Paired shares use PercentText for one side and
 * its complement for the other, so each pair adds up to 100.
 */
#include "judgement/element_balance.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "chartdata/whole_minutes.h"
#include "judgement/classical_patterns.h"
#include "judgement/month_commander.h"
#include "judgement/section_frame.h"
#include "judgement/useful_god_texts.h"

namespace qorvel::judgement {

namespace {

// This section's names of the five ten-god groups.
constexpr std::array<std::string_view, 5> kGroupNames{"比劫", "食伤", "财星", "官杀", "印枭"};

// These numbers index GroupScores and kGroupNames. TenGodTableText reads ten gods 2g and 2g + 1 as
// group g, so those tables must follow the same order.
enum : int { kPeers = 0, kOutput = 1, kWealth = 2, kPower = 3, kResource = 4 };

// Both names reduce their index modulo 5, so element arithmetic such as m + 4 in SeasonText needs
// no range check.
std::string_view ElementName(int e) { return kElementNames[static_cast<size_t>(FloorMod(e, 5))]; }
std::string_view GroupName(int g) { return kGroupNames[static_cast<size_t>(FloorMod(g, 5))]; }

template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int i) {
    // An index outside the table, such as a negative code, gives an empty name instead of reading
    // past the end.
    return i >= 0 && i < static_cast<int>(N) ? names[static_cast<size_t>(i)] : std::string_view();
}

std::string OneDecimal(double x) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%2.1f", x + 0.0);  // + 0.0: no "-0.0"
    return buf;
}

// 100 minus the share of part in whole; "0.0" when whole is 0.
std::string ComplementText(long long part, long long whole) {
    // The complement is taken from the same part rather than from the other side's own share. So
    // part 1, whole 3 gives "66.7" next to PercentText's "33.3", and the two add up to 100.0.
    return whole == 0 ? "0.0" : OneDecimal(100.0 - static_cast<double>(part) * 100.0 / static_cast<double>(whole));
}

std::string ThreeDigits(int x) {
    char buf[16];
    // Zero-pads to at least three digits: 45 prints "045", and 1234 stays "1234".
    std::snprintf(buf, sizeof buf, "%03d", x);
    return buf;
}

// The sum of the five element scores is the denominator for every share in the count lines and the
// ten-god table.
int ElementScoreSum(const ChartResults& r) {
    int sum = 0;
    for (int16_t s : r.ElementScores) sum += s;
    return sum;
}

int DayStem(const ChartResults& r) { return PillarStem(r.Pillars[PillarPos::Day]); }
int MonthBranch(const ChartResults& r) { return PillarBranch(r.Pillars[PillarPos::Month]); }

// Season name of element e in the chart's month.
std::string_view SeasonName(const ChartResults& r, int e) {
    // The month branch's element decides which season state each element is in.
    return kSeasonStateNames[static_cast<size_t>(SeasonStateOf(e, BranchElement(MonthBranch(r))))];
}

// The balance of supporting and draining forces, then yin and yang.
std::string BalanceText(const ChartResults& r) {
    // Peers and resource count as supporting; output, wealth and power count as draining. Group
    // scores 30, 10, 20, 15, 25 give w 55 and v 45, printed as 55.0% and 45.0%.
    const int w = r.GroupScores[kPeers] + r.GroupScores[kResource];
    const int v = r.GroupScores[kOutput] + r.GroupScores[kWealth] + r.GroupScores[kPower];
    const long long yin = r.YinTotal, yang = r.YangTotal;
    std::string t = "  己生助力量:" + std::to_string(w) + "(" + PercentText(w, w + v) + "%)";
    t += "  克泄耗力量:" + std::to_string(v) + "(" + ComplementText(w, w + v) + "%)。";
    t += "  阴气:" + std::to_string(yin) + "(" + PercentText(yin, yin + yang) + "%)";
    t += "  阳气:" + std::to_string(yang) + "(" + ComplementText(yin, yin + yang) + "%)。\r\n\r\n";
    return t;
}

// The day master's score, its strength and the five roles.
std::string StrengthText(const ChartResults& r, const ChartSettings& settings) {
    std::string t = "※日主综合得分：" + std::to_string(r.DayMasterTotal) + "。 ";
    const int strength = r.StrengthClass;
    // A special pattern counts only when one exists and biange is on. The extreme wording then
    // drops the follow-strong or follow-weak phrase, and the pattern is named instead.
    const bool special = r.SpecialPattern >= 0 && settings.biange != 0;
    // Classes 0 and 6 are the two extremes. Every other class takes its name from
    // kStrengthClassNames, which is empty when the class is out of range.
    if (strength == 0)
        t += special ? "日元极旺，" : "日元极旺，以从旺看，";
    else if (strength == 6)
        t += special ? "日元极弱，" : "日元极弱，以从弱看，";
    else
        t += "日元" + std::string(NameAt(kStrengthClassNames, strength)) + "，";
    if (special) t += "命局入" + std::string(NameAt(kSpecialPatternNames, r.SpecialPattern)) + "(以变格论命)，";

    const auto& e = r.RoleElements;
    const auto& g = r.RoleGroups;
    // The useful and favourable elements come first, followed by their groups in the same order.
    // The unfavourable and enemy elements follow in the same way.
    t +=
        "喜用" + std::string(ElementName(e[RolePos::Useful])) + "，" + std::string(ElementName(e[RolePos::Favourable]));
    t += "(" + std::string(GroupName(g[RolePos::Useful])) + "、" + std::string(GroupName(g[RolePos::Favourable])) +
         ")。";
    t += "忌仇" + std::string(ElementName(e[RolePos::Unfavourable])) + "，" +
         std::string(ElementName(e[RolePos::Enemy]));
    t += "(" + std::string(GroupName(g[RolePos::Unfavourable])) + "、" + std::string(GroupName(g[RolePos::Enemy])) +
         ")。\r\n";
    return t;
}

// The day master's season, the climate remedy and the climate useful gods.
std::string SeasonText(const ChartResults& r) {
    // m is the month branch's element. The clauses name it and the other four elements at offsets
    // m+1, m+4, m+3 and m+2, which ElementName reduces modulo 5.
    const int stem = DayStem(r), month = MonthBranch(r), m = BranchElement(month);
    std::string u = "  ";
    u.append(StemName(stem)).append(ElementName(StemElement(stem))).append("生于").append(BranchName(month));
    u.append("月，").append(ElementName(m)).append("旺、");
    u.append(ElementName(m + 1)).append("相、").append(ElementName(m + 4)).append("休、");
    u.append(ElementName(m + 3)).append("囚、").append(ElementName(m + 2)).append("死。");
    // The two remarks exclude each other, and a month in any other branch gets neither.
    if (month == 0 || month == 1 || month == 2) u += "   生于寒冷冬季，八字可适当借火调候。";  // 亥 子 丑
    if (month == 6 || month == 7 || month == 8) u += "   生于炎热夏季，八字可适当借水调候。";  // 巳 午 未
    u += "\r\n  调候用神：" + ClimateGodText(stem, month);
    return u;
}

// The stems and branches of the four pillars that carry element e, joined
// by "-"; the given text when none does.
std::string PillarsOfElement(const ChartResults& r, int e, std::string_view none) {
    // Each pillar can add two names, its stem before its branch. The trailing "-" is removed after
    // the loop, as in "甲-寅-乙".
    std::string list;
    for (int16_t pillar : r.Pillars) {
        if (StemElement(PillarStem(pillar)) == e) list.append(StemName(PillarStem(pillar))).append("-");
        if (BranchElement(PillarBranch(pillar)) == e) list.append(BranchName(PillarBranch(pillar))).append("-");
    }
    if (list.empty()) return std::string(none);
    list.pop_back();
    return list;
}

// The month-order patterns, then the special pattern whatever biange says.
std::string PatternText(const ChartResults& r) {
    std::string p;
    // A negative first code means no month-order pattern. Otherwise codes are read up to the first
    // negative one or the end of the list.
    if (r.MonthPatternList[0] < 0) {
        p = "※此命局未入正格。";
    } else {
        p = "※此命局入";
        for (int16_t code : r.MonthPatternList) {
            if (code < 0) break;
            p.append(NameAt(kMonthPatternNames, code)).append("格、");
        }
        // Removes the last "、" by its encoded length, which is more than one byte.
        p.resize(p.size() - std::string_view("、").size());
        p += "。";
    }
    if (r.SpecialPattern >= 0) p += "入" + std::string(NameAt(kSpecialPatternNames, r.SpecialPattern)) + "（变格）。";
    return p + "\r\n";
}

// Five lines, one per ten-god group: its two ten gods with their counts,
// seasons, scores and shares, then the group total.
std::string TenGodTableText(const ChartResults& r) {
    const int sum = ElementScoreSum(r);
    const int day = DayStem(r);
    std::string p;
    for (int t = 0; t < 10; ++t) {
        // The count comes from PolarityCountsHidden at the index StemPolarity gives for this ten
        // god's stem. CountLinesOf sums the same array in pairs by element.
        const int stem = StemOfTenGod(day, t);
        // Two ten gods share a line. An even t opens it with two blanks, and an odd t closes it
        // with the total of group t / 2 and a line end; for example, t 2 and 3 form group 1.
        if (t % 2 == 0) p += "  ";
        p.append(kTenGodNames[static_cast<size_t>(t)]).append(" ");
        p += std::to_string(r.PolarityCountsHidden[static_cast<size_t>(StemPolarity(stem))]) + "位";
        p.append(SeasonName(r, StemElement(stem)));
        const int score = r.TenGodScores[static_cast<size_t>(t)];
        p += "(" + ThreeDigits(score) + "," + PercentText(score, sum) + "%)，";
        if (t % 2 == 1) {
            const int group = r.GroupScores[static_cast<size_t>(t / 2)];
            p += "合计力量(" + ThreeDigits(group) + "," + PercentText(group, sum) + "%)\r\n";
        }
    }
    return p;
}

}  // namespace

// The share is computed in double. A whole of 0 gives "0.0" without dividing.
std::string PercentText(long long part, long long whole) {
    return whole == 0 ? "0.0" : OneDecimal(static_cast<double>(part) * 100.0 / static_cast<double>(whole));
}

ElementCountLines CountLinesOf(const ChartResults& r) {
    // Each line starts with its fixed label, and the loop appends one item per element, 0 to 4.
    ElementCountLines lines{"※五行个数(计入藏干)：", "  五行个数(不计藏干)：", "  五行力量："};
    const int sum = ElementScoreSum(r);
    for (int e = 0; e < 5; ++e) {
        // The polarity arrays hold two entries per element, at 2e and 2e + 1, and their sum is the
        // element's count. For example, element 2 reads entries 4 and 5.
        const auto i = static_cast<size_t>(2 * e);
        const std::string season(SeasonName(r, e));
        const std::string name(ElementName(e));
        lines.withHidden +=
            " " + std::to_string(r.PolarityCountsHidden[i] + r.PolarityCountsHidden[i + 1]) + season + name;
        lines.stemsAndBranches += " " + std::to_string(r.PolarityCounts[i] + r.PolarityCounts[i + 1]) + season + name;
        const int score = r.ElementScores[static_cast<size_t>(e)];
        lines.forces += name + std::to_string(score) + "(" + PercentText(score, sum) + "%)  ";
    }
    return lines;
}

std::string ClassicUsefulText(const ChartContext& chart) {
    const ChartResults& r = chart.Results;
    std::string t = "  穷通宝鉴喜用：" + ClassicGodText(DayStem(r), MonthBranch(r));
    // Lists the pillars that carry the useful element, then those that carry the favourable one.
    // Each list falls back to its own words when no pillar carries the element.
    t += "\r\n  四柱八字喜用：" + PillarsOfElement(r, r.RoleElements[RolePos::Useful], "无用神");
    t += "，" + PillarsOfElement(r, r.RoleElements[RolePos::Favourable], "无喜神") + "。";
    return t;
}

std::string ElementBalanceBody(const ChartContext& chart) {
    const ChartResults& r = chart.Results;
    std::string t = BalanceText(r) + StrengthText(r, chart.Settings);

    std::string u = SeasonText(r);
    // The whole minutes from the previous jie to birth go with the month branch to
    // MonthCommanderText. The season text, the commander text and the classic text form one
    // paragraph, closed by a blank line.
    u += MonthCommanderText(MonthBranch(r), WholeMinutesBetween(chart.Facts.PrevJieJD, chart.Facts.BirthJD));
    u += ClassicUsefulText(chart) + "\r\n\r\n";
    t += u;

    t += PatternText(r) + TenGodTableText(r) + "\r\n";
    // The classical pattern text comes last. When the chart fits no pattern it is empty, and the
    // section ends right after the ten-god table's blank line.
    t += ClassicalPatternText(r);
    return t;
}

void WriteElementBalance(const ChartContext& chart, SectionOutput& out) {
    RichTextSink* pane = out.Pane;
    WriteHeading(pane, FormatHeading("%s：", SectionPos::ElementBalance), clRed);
    out.Text.clear();
    // Without a pane only out.Text is produced. The three count lines go only to the pane, never
    // into the composed text.
    if (pane != nullptr) {
        const ElementCountLines lines = CountLinesOf(chart.Results);
        // The size is set again before each AddLines. The colour is switched to green only after
        // the first line, so the first line keeps the pane's current colour.
        pane->SetSelSize(SectionTextSize(*pane));
        pane->AddLines(lines.withHidden);
        pane->SetSelColor(clGreen);
        pane->SetSelSize(SectionTextSize(*pane));
        pane->AddLines(lines.stemsAndBranches);
        pane->SetSelSize(SectionTextSize(*pane));
        pane->AddLines(lines.forces);
    }
    out.Text = ElementBalanceBody(chart);
}

}  // namespace qorvel::judgement
