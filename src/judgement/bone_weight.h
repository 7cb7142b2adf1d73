#pragma once
// The bone-weight section (八字重量): the year pillar, the month, the lunar
// day and the hour branch each weigh a fixed number of 钱 (tenths of a 两);
// the total selects a verdict, a verse for men and prose for women. The
// section composes its own text, which the display switches do not filter.
#include <array>
#include <cstdint>

#include "judgement/chart_context.h"

namespace qorvel::judgement {

// Weights in 钱, in four blocks: 60 year pillars (甲子 first), 12 months
// (寅 = 1 when counted by the solar terms), 30 lunar days, 12 hour branches
// (子 first). Entry = block start + key − 1.
inline constexpr std::array<uint8_t, 114> BoneWeightTable{
    // year pillars 甲子 .. 癸亥
    12, 9, 6, 7, 12, 5, 9, 8, 7, 8, 15, 9, 16, 8, 8, 19, 12, 6, 8, 7, 5, 15, 6, 16, 15, 7, 9, 12, 10, 7, 15, 6, 5, 14,
    14, 9, 7, 7, 9, 12, 8, 7, 13, 5, 14, 5, 9, 17, 5, 7, 12, 8, 8, 6, 19, 6, 8, 16, 10, 7,
    // months 1 .. 12
    6, 7, 18, 9, 5, 16, 9, 15, 18, 8, 9, 5,
    // lunar days 1 .. 30
    5, 15, 8, 15, 16, 15, 8, 16, 8, 16, 9, 17, 8, 17, 10, 8, 9, 18, 5, 15, 10, 9, 8, 9, 15, 18, 7, 8, 16, 6,
    // hours 子 .. 亥
    16, 6, 7, 10, 9, 16, 10, 8, 8, 9, 6, 6};

// The four blocks of the table, in the order the parts are weighed.
enum class BonePart { Year = 0, Month = 1, Day = 2, Hour = 3 };

// The weight in 钱 of one part by its key (1-based within its block). A key
// outside its block, which no cast gives, reads the nearest entry.
int BonePartWeight(BonePart part, int key);

// The keys of the four parts of a chart: the year pillar (0 taken as 60); the
// month counted from 寅 by the month pillar when zhong is 0, else the lunar
// month (a leap month weighs as its number); the lunar day; the hour branch
// (子 = 1 .. 亥 = 12).
std::array<int, 4> BoneWeightKeys(const ChartContext& chart);

// The total weight W in 钱 (21..71 for every chart).
int BoneWeightOf(const ChartContext& chart);

// The verdict's string-table id: W + 7010 for a man, W + 7980 for a woman.
int BoneVerdictTextId(int weight, bool male);

// Writes the heading "八字重量：" into the pane (blue, bold), leaves out.Text
// holding the body ("  【%d两%d钱】 " with the four parts, then the verdict
// label and the verdict) and returns W in weight for the engine to keep.
void WriteBoneWeight(const ChartContext& chart, SectionOutput& out, int16_t& weight);

}  // namespace qorvel::judgement
