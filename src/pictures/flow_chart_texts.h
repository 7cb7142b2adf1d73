#pragma once
// The texts of the flow chart 流年盘, which need no drawing: the lunar date
// line, the two lines of a grid cell and the detail rows of one pillar
// column. The drawing places them (drawing/flow_chart.h).
#include <array>
#include <string>

#include "calendar/short_date.h"
#include "pictures/luck_flow_model.h"

namespace qorvel {

// "二○二四年闰五月初三子时": the year in Chinese numerals (y <= 0 shown as
// y - 1), the month ("正月", "闰" before a leap month), the day ("初" up to the
// 10th) and the branch of the hour, an odd hour counted as the next even one.
std::string LunarDateText(const TShortDate& lunar, bool leap);

// "公历:2024年5月3日7时5分", the year shown as DisplayYear.
std::string FlowSolarDateText(const TShortDate& date);

// "(北京时间)", "(真太阳时)" or "(地方时)" for the time basis 0, 1, 2.
std::string TimeBasisSuffix(int basis);

// The two text lines of a grid cell; Line2Smaller when the second line is
// written two sizes smaller (month cells).
struct FlowCellText {
    std::string Line1;
    std::string Line2;
    bool Line2Smaller = false;
};
FlowCellText FlowCellTexts(const FlowCell& cell);

// The detail rows of one pillar column, against the day stem of the chart.
struct FlowColumnText {
    std::string TenGod;       // one character, or "日元" for the natal day pillar
    std::string Stem;         // red, large
    std::string Branch;       // red, large
    std::string HiddenStems;  // the branch's hidden stems joined
    std::string HiddenGods;   // their one-character ten gods joined
    int HiddenCount = 0;      // the characters the two hidden rows are centred by
    std::string Phase;        // growth phase of the day stem at the branch (地势)
    std::string BranchGod;    // ten god of the branch's main stem (支亲)
    std::string OwnPhase;     // growth phase of the pillar's own stem at its branch (自坐)
    std::string EmptyPair;    // the two empty branches of the pillar's decade (空亡)
    std::string Nayin;        // 纳音
};

// What a column reads of the chart: the day pillar, the one-character ten god
// names (才/财 as the settings name them) and the hidden stem digits per
// branch in display order (亥 first).
struct FlowColumnNames {
    int DayPillar = 0;
    std::array<std::string, 10> TenGodShortNames;
    std::array<std::string, 12> HiddenStemOrder;
};

// The column of sexagenary pillar number p; dayMark writes "日元" as its ten god.
FlowColumnText FlowColumnOf(int p, const FlowColumnNames& names, bool dayMark);

// Everything the flow chart shows besides the grid, worked out by the engine.
struct FlowChartFacts {
    int FontSize = 12;  // the main window's text size s
    bool IsMale = true;
    std::array<std::string, 4> NatalHeader;  // 乾造 line, two 公历 lines, 农历 line
    std::array<std::string, 3> FlowHeader;   // two 公历 lines, 农历 line with the age
    std::array<FlowColumnText, 4> NatalColumns;
    std::array<FlowColumnText, 6> FlowColumns;  // luck (or small luck), year, month, day, double hour, quarter
    bool SmallLuck = false;                     // the first flow column holds a small-luck pillar
};

}  // namespace qorvel
