/*
 * Turns a ChartResults into the texts, slice angles and bar heights of the distribution diagrams.
 * BuildChartDiagramModel fills the header through ChartDiagramHeader, the element pie and the two
 * count lines, the help/drain and yin/yang pies, and three bar sets. Pies go through Share, which
 * pairs a legend carrying the true percentage with a SliceSweep angle; bars go through Bars. Names
 * come from the tables of chart_tables.h, and an index outside a table prints as empty text.
 */
#include "pictures/chart_diagram_model.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "chartdata/chart_tables.h"

namespace qorvel {

namespace {

// An index outside 0..N-1 yields an empty name instead of reading past the array.
template <size_t N>
std::string_view NameAt(const std::array<std::string_view, N>& names, int i) {
    return i >= 0 && i < static_cast<int>(N) ? names[static_cast<size_t>(i)] : std::string_view();
}

// The strength part of the header.
std::string StrengthText(const ChartResults& r, bool biange) {
    // Classes 1..5 have names; 0 reads as extremely strong, and any other value as extremely weak.
    const int degree = r.StrengthClass;
    const bool named = degree >= 1 && degree <= 5;
    std::string s = "日元";
    // SpecialPattern -1 means no special pattern. Otherwise, with biange on, the pattern's name
    // follows the strength.
    if (r.SpecialPattern != -1 && biange) {
        s += named ? std::string(NameAt(kStrengthClassNames, degree)) : degree == 0 ? "极旺" : "极弱";
        s += "。";
        s += NameAt(kSpecialPatternNames, r.SpecialPattern);
        s += "。";
        return s;
    }
    if (named) return s + std::string(NameAt(kStrengthClassNames, degree)) + "。";
    return s + (degree == 0 ? "极旺，以从旺看。" : "极弱，以从弱看。");
}

// "%s-%s(%s-%s)。" of two roles.
std::string RolesText(const ChartResults& r, int first, int second) {
    const auto element = [&](int role) { return NameAt(kElementNames, r.RoleElements[static_cast<size_t>(role)]); };
    const auto group = [&](int role) { return NameAt(kDiagramGroupNames, r.RoleGroups[static_cast<size_t>(role)]); };
    std::string s(element(first));
    s += "-";
    s += element(second);
    s += "(";
    s += group(first);
    s += "-";
    s += group(second);
    s += ")。";
    return s;
}

// value / total as a percentage; 0 for a total of 0.
double Percent(double value, double total) { return total != 0 ? 100.0 * value / total : 0.0; }

PieShare Share(std::string_view name, double value, double total) {
    return PieShare{std::string(name) + PercentText(Percent(value, total), 1), SliceSweep(value, total)};
}

template <size_t N>
bool Bars(const std::array<int16_t, N>& scores, int decimals, std::array<BarShare, N>& out) {
    // Height divides by the largest score, so the tallest bar is 1 and negative scores clamp to 0.
    // The percentage divides by the sum instead: scores {2, 6} give heights 0.33 and 1 with 25%
    // and 75%.
    const double largest = *std::max_element(scores.begin(), scores.end());
    const double sum = std::accumulate(scores.begin(), scores.end(), 0.0);
    for (size_t i = 0; i < N; ++i) {
        out[i].Percent = PercentText(Percent(scores[i], sum), decimals);
        out[i].Height = largest > 0 ? std::max(0.0, scores[i] / largest) : 0.0;
    }
    return largest > 0;
}

std::string CountLine(const std::array<uint8_t, 10>& counts) {
    std::string s;
    // Yin and yang counts of each element sit side by side, so element e sums indexes 2e and 2e+1:
    // counts starting {1, 2} begin the line with "3" and the first element's name.
    for (size_t e = 0; e < 5; ++e) {
        s += std::to_string(counts[2 * e] + counts[2 * e + 1]);
        s += kElementNames[e];
        s += " ";
    }
    return s;
}

}  // namespace

std::string PercentText(double percent, int decimals) {
    char buf[64];
    // The zero of a negative total prints without its sign.
    std::snprintf(buf, sizeof buf, decimals == 0 ? "%2.0f%%" : "%2.1f%%", percent + 0.0);
    return buf;
}

double SliceSweep(double value, double total) {
    if (total <= 0 || value <= 0) return 0;
    double f = value / total;
    // A near-full share draws 0.995 of the circle (358.2°) and a tiny one 0.005 (1.8°); value 1 of
    // total 4 draws 90°.
    if (f >= 0.99) f = 0.995;
    if (f <= 0.01) f = 0.005;
    return f * 360;
}

std::string ChartDiagramHeader(const ChartResults& r, bool isMale, bool biange) {
    std::string s = isMale ? "（乾:" : "（坤:";
    for (int p = 0; p < 4; ++p) {
        if (p > 0) s += " ";
        s += StemName(r.Pillars[static_cast<size_t>(p)]);
        s += BranchName(r.Pillars[static_cast<size_t>(p)]);
    }
    s += "）得分:" + std::to_string(r.DayMasterTotal) + ",";
    s += StrengthText(r, biange);
    s += "喜用:" + RolesText(r, RolePos::Useful, RolePos::Favourable);
    s += "忌仇:" + RolesText(r, RolePos::Unfavourable, RolePos::Enemy);
    return s;
}

ChartDiagramModel BuildChartDiagramModel(const ChartResults& r, bool isMale, bool biange) {
    ChartDiagramModel m;
    m.Header = ChartDiagramHeader(r, isMale, biange);

    const double elementTotal = std::accumulate(r.ElementScores.begin(), r.ElementScores.end(), 0.0);
    for (size_t e = 0; e < 5; ++e) m.Elements[e] = Share(kElementNames[e], r.ElementScores[e], elementTotal);
    m.CountLine = CountLine(r.PolarityCounts);
    m.HiddenCountLine = CountLine(r.PolarityCountsHidden) + "(藏干)";

    const auto& g = r.GroupScores;
    // Help is groups 0 and 4 (比劫 and 印枭), and drain is the other three. When both are 0, the
    // legends read 0% and no slice is drawn.
    const double help = g[0] + g[4];
    const double drain = g[1] + g[2] + g[3];
    m.HelpDrain = {Share("生助", help, help + drain), Share("克泄", drain, help + drain)};
    const double yinYang = double(r.YinTotal) + r.YangTotal;
    m.YinYang = {Share("阴气", r.YinTotal, yinYang), Share("阳气", r.YangTotal, yinYang)};

    m.GroupBars = Bars(r.GroupScores, 0, m.Groups);
    m.StemBars = Bars(r.PolarityScores, 1, m.Stems);
    m.TenGodBars = Bars(r.TenGodScores, 1, m.TenGods);
    return m;
}

}  // namespace qorvel
