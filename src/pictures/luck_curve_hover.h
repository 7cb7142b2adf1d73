#pragma once
// The chart facts of the lifetime luck curves and the text shown when the
// mouse rests over the curves: the age, the year, the annual pillar and the
// luck (or small-luck) pillar of the year under the mouse.
#include <array>
#include <cstdint>
#include <string>

#include "chartdata/chart_tables.h"  // DisplayYear
#include "chartdata/luck_year_table.h"

namespace qorvel {

struct LuckCurveFacts {
    LuckYearTable Luck;                // the scores drawn
    int StartAge = 1;                  // nominal age of the first luck pillar
    int BirthPillarYear = 0;           // the year whose 立春 begins the birth's pillar year
    std::array<int16_t, 4> Pillars{};  // year, month, day, hour
    bool IsMale = true;
};

// The luck start the curves use: below 1 counts as 1, and above 31 as 31, the
// last start whose hundred years the table still holds.
int CurveStartAge(const LuckCurveFacts& facts);

// The width on the age axis of the years before the luck start, of a plot
// plotWidth wide: 50, or, when the start is so late that its years would
// crowd there, the width those years take at the spacing of all the years
// shown. 0 when the luck starts at 1.
int PreLuckWidth(const LuckCurveFacts& facts, int plotWidth);

// +1 for forward luck (a male with an odd year pillar, a female with an even
// one), else -1.
int LuckDirection(const LuckCurveFacts& facts);

// The hover text at (x, y) of a luck-curve picture width × height, whose box
// the hover measures from the canvas font's "字" (charWidth × charHeight):
// "%d岁，%d年\r\n流年：…\r\n大运：…" (小运 before the luck start) of the year whose
// point lies nearest; " " outside the box.
std::string LuckCurveHoverText(const LuckCurveFacts& facts, int width, int height, int charWidth, int charHeight, int x,
                               int y);

// The same over the box the curves were plotted in (left, top, right, bottom).
struct LuckCurveBox {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
};
std::string LuckCurveHoverTextInBox(const LuckCurveFacts& facts, const LuckCurveBox& box, int x, int y);

}  // namespace qorvel
