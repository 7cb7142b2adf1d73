/*
 * Maps a mouse position over the lifetime luck curves back to a year and writes its hover text.
 * When the luck starts after age 1, the age axis has two parts. A pre-luck strip PreLuckWidth wide
 * holds the earlier ages, followed by a hundred evenly spaced years from the start age. Each year
 * is given its annual pillar and a luck or small-luck pillar, stepped from the month or hour
 * pillar in the LuckDirection.
 */
#include "pictures/luck_curve_hover.h"

#include <algorithm>
#include <cmath>

#include "chartdata/chart_tables.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

std::string PillarText(int pillar) { return std::string(StemName(pillar)) + std::string(BranchName(pillar)); }

std::string AgeYearLine(int age, int year) {
    return std::to_string(age) + "岁，" + std::to_string(DisplayYear(year)) + "年\r\n";
}

std::string AnnualLine(int year) { return "流年：" + PillarText(FloorMod(year + 6897, 60)) + "\r\n"; }

}  // namespace

int CurveStartAge(const LuckCurveFacts& facts) { return std::clamp(facts.StartAge, 1, LuckYearTable::kAges - 99); }

int PreLuckWidth(const LuckCurveFacts& facts, int plotWidth) {
    const int start = CurveStartAge(facts);
    if (start <= 1) return 0;
    const int years = start - 1;
    // For example, a start at 21 on a 600-wide plot gives 20 × 600 / 120 = 100, which is above the
    // minimum of 50.
    return std::max(50, years * plotWidth / (years + 100));
}

int LuckDirection(const LuckCurveFacts& facts) {
    const bool odd = facts.Pillars[0] % 2 != 0;
    return (facts.IsMale && odd) || (!facts.IsMale && !odd) ? 1 : -1;
}

std::string LuckCurveHoverText(const LuckCurveFacts& facts, int width, int height, int charWidth, int charHeight, int x,
                               int y) {
    // The plot box lies two character widths in from the left and two heights down from the top.
    // It ends four character heights above the bottom.
    return LuckCurveHoverTextInBox(facts, {2 * charWidth, 2 * charHeight, width, height - 4 * charHeight}, x, y);
}

std::string LuckCurveHoverTextInBox(const LuckCurveFacts& facts, const LuckCurveBox& box, int x, int y) {
    const int left = box.Left, top = box.Top, right = box.Right, bottom = box.Bottom;
    if (x < left || x > right || y < top || y > bottom) return " ";
    const int start = CurveStartAge(facts);
    const int d = LuckDirection(facts);
    const int monthPillar = facts.Pillars[1], hourPillar = facts.Pillars[3];
    const double p = x - left;
    // The mouse names the year of the nearest point: the point of a year is
    // the centre of its dot, and half of the dot lies left of it.
    auto nearest = [](double offset, double pitch, int last) {
        return std::clamp(int(std::floor(offset / pitch + 0.5)), 0, last);
    };
    if (start == 1) {
        const double e = (right - left) * 0.01;
        // With no strip there are 100 slots of 1% of the width. For example, width 500 and x 37
        // past the left give floor(7.4 + 0.5) = 7, which is age 8.
        const int i = nearest(p, e, 99);
        const int r = facts.BirthPillarYear + i;
        return AgeYearLine(i + 1, r) + AnnualLine(r) + "大运：" +
               PillarText(FloorMod((i / 10 + 1) * d + monthPillar + 180, 60));
    }
    const int pre = PreLuckWidth(facts, right - left);
    const double preStep = double(pre) / (start - 1);
    // Points left of half a step before the strip's end belong to the pre-luck years; from there
    // on, luck years are counted from the strip's end.
    if (p < pre - preStep / 2) {
        const int i = nearest(p, preStep, start - 2);
        const int r = facts.BirthPillarYear + i;
        return AgeYearLine(i + 1, r) + AnnualLine(r) + "小运：" +
               PillarText(FloorMod((i + 1) * d + hourPillar + 180, 60));
    }
    const double e = (right - left - pre) * 0.01;
    const int a = nearest(p - pre, e, 99) + start;
    // Age a falls in the pillar year BirthPillarYear + a − 1, age 1 being the birth's own pillar
    // year.
    const int r = facts.BirthPillarYear + a - 1;
    return AgeYearLine(a, r) + AnnualLine(r) + "大运：" +
           PillarText(FloorMod(((a - start) / 10 + 1) * d + monthPillar + 180, 60));
}

}  // namespace qorvel
