/*
 * Builds the optional extra rows of the chart text from the chart's three switches. Each row is a
 * label followed by one fixed-width entry per natal pillar; the luck row instead has one entry per
 * luck pillar, stepped from the month pillar.
 */
#include "pictures/extra_rows.h"

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/encoding.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

std::string_view MainTenGodName(const PictureChartFacts& chart, int pillar) {
    // Pillar mod 12 is the pillar's branch index. The table's ten god is reduced mod 10 before its
    // short name is read.
    const int tenGod = chart.BranchMainTenGod[FloorMod(pillar, 12)];
    return chart.TenGodShortNames[FloorMod(tenGod, 10)];
}

}  // namespace

std::string ExtraPillarRowsText(const PictureChartFacts& chart) {
    std::string text;
    if (chart.ZhuMoreZhi) {
        text += "支亲  ";
        for (int16_t p : chart.Pillars) {
            text += MainTenGodName(chart, p);
            text += "          ";
        }
        text += "\r\n";
    }
    if (chart.ZhuMoreDi) {
        text += "自坐  ";
        for (int i = 0; i < 4; ++i) text += qorvel::PadGbk(GrowthPhaseName(chart.PillarOwnPhase[i]), 12);
        text += "\r\n";
    }
    if (chart.ZhuMoreKong) {
        text += "空亡  ";
        for (int16_t p : chart.Pillars) {
            const std::array<int, 2> voids = VoidBranchesOf(p);
            text += BranchName(voids[0]);
            text += BranchName(voids[1]);
            text += "        ";
        }
        text += "\r\n";
    }
    return text;
}

std::string ExtraLuckRowsText(const PictureChartFacts& chart) {
    if (!chart.ZhuMoreZhi) return {};
    const bool odd = chart.YearPillar() % 2 == 1;
    // Forward (+1) for a male with an odd year pillar or a female with an even one, else backward.
    // Luck pillar i is the month pillar moved i steps that way; the +60 keeps the sum positive.
    const int direction = (chart.IsMale && odd) || (!chart.IsMale && !odd) ? 1 : -1;
    std::string text = "支亲 ";
    for (int i = 1; i <= 10; ++i) {
        text += MainTenGodName(chart, FloorMod(direction * i + chart.MonthPillar() + 60, 60));
        text += "    ";
    }
    return text;
}

}  // namespace qorvel
