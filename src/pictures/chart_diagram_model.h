#pragma once
// What the six distribution diagrams show of a cast chart: the header line,
// the shares of the three pies with their legends, the two count lines and the
// bars of the three bar diagrams. The drawing code only lays these out.
#include <array>
#include <string>
#include <string_view>

#include "chartdata/chart_results.h"

namespace qorvel {

// Names as the diagrams print them (the groups read "财星" and "印枭" here).
inline constexpr std::array<std::string_view, 5> kDiagramGroupNames{"比劫", "食伤", "财星", "官杀", "印枭"};
// Special patterns: kSpecialPatternNames of chartdata/chart_tables.h; a number
// beyond it (the 18th, never found) has no name.
// Bar labels of the stem-score diagram, by element-polarity index.
inline constexpr std::array<std::string_view, 10> kPolarityLabels{"阴水", "阳水", "阴木", "阳木", "阴火",
                                                                  "阳火", "阴土", "阳土", "阴金", "阳金"};

// One slice of a pie: its legend line with the true share, and the angle it
// is drawn over (0: no slice).
struct PieShare {
    std::string Legend;
    double Sweep = 0;
};

// One bar: its height as a share of the diagram's largest score (0 when the
// score is not positive), and the percentage of the sum written over it.
struct BarShare {
    double Height = 0;
    std::string Percent;
};

struct ChartDiagramModel {
    std::string Header;
    std::array<PieShare, 5> Elements;  // 水 木 火 土 金
    std::string CountLine;             // stems and branches
    std::string HiddenCountLine;       // stems and every hidden stem
    std::array<BarShare, 5> Groups;    // 比劫 食伤 财星 官杀 印枭
    std::array<PieShare, 2> HelpDrain;
    std::array<PieShare, 2> YinYang;
    std::array<BarShare, 10> Stems;    // by element-polarity index
    std::array<BarShare, 10> TenGods;  // 比肩 .. 正印
    // False when the largest score of that diagram is 0 or less: no bars.
    bool GroupBars = false, StemBars = false, TenGodBars = false;
};

// The header line: "（乾:" or "（坤:", the pillars, the day master's score,
// its strength (and the special pattern when biange is on), the useful and
// favourable, unfavourable and enemy elements with their groups.
std::string ChartDiagramHeader(const ChartResults& r, bool isMale, bool biange);

ChartDiagramModel BuildChartDiagramModel(const ChartResults& r, bool isMale, bool biange);

// A percentage with the given decimals and its sign: "23.5%", " 5%".
std::string PercentText(double percent, int decimals);

// The slice angle of a share v of a total: none for a total or a share of 0
// or less; shares of 99 % and more are drawn as 99.5 %, those of 1 % and less
// as 0.5 %.
double SliceSweep(double value, double total);

}  // namespace qorvel
