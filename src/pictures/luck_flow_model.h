#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "calendar/short_date.h"
#include "pictures/picture_chart_facts.h"

namespace qorvel {

class MYiDateEx;
class Clock;

// One cell of the flow grid. Fields a kind does not use are not read.
struct FlowCell {
    enum Kinds : uint8_t {
        KindSmallLuck = 0,
        KindLuck = 1,
        KindYear = 2,
        KindMonth = 3,
        KindDay = 4,
        KindDoubleHour = 5,
        KindQuarter = 6
    };

    uint8_t Kind = 0;
    std::string Label;     // first text line of the cell
    int16_t Pillar = 0;    // sexagenary number, 0 = 癸亥
    double Start = 0;      // Julian day where the cell begins
    double End = 0;        // Julian day where it ends (Start <= moment < End)
    int32_t Year = 0;      // periods: pillar year of the first year; year cells: the pillar year
    int16_t FirstAge = 0;  // periods: first nominal age
    int16_t LastAge = 0;   // periods: last nominal age
    int16_t Age = 0;       // year cells: nominal age
    TShortDate Date;       // date and time of Start (month and day cells: next day when at 23 o'clock)
    TShortDate LunarDate;  // month and day cells: lunar date of Date
    int16_t Leap = 0;      // month and day cells: 1 in a leap month
};

// One row's cells.
struct FlowCellList {
    static constexpr int kMaxCells = 35;
    uint8_t Paged = 0;  // 1 when the row shows its cells in pages
    int16_t Count = 0;
    int16_t PageSize = 0;  // cells a page
    std::array<FlowCell, kMaxCells> Cells{};
};

struct FlowRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
};

// One row's display state.
struct FlowRowState {
    FlowRect Rect;           // the row as last drawn; zero until drawn
    int16_t Selected = 0;    // index of the selected cell
    int16_t FirstShown = 0;  // first cell shown when paged
};

// The six rows of the flow chart (luck periods, years, months, days, double
// hours, ten-minute quarters) and the flow moment they select. Row 0 is built
// by every cast; the rows below follow the selection of the row above. The
// moments where the periods begin and end (a 立春 each) are found when the
// rows are first read or a moment is set, not at the cast.
class LuckFlowModel {
public:
    static constexpr int kRows = 6;

    // The rows, with the periods' moments in place.
    const std::array<FlowCellList, kRows>& FlowLists() const;
    uint8_t FlowCurrentRow = 0;    // the row whose selection changed last
    uint8_t FlowCellsPerRow = 12;  // cells a drawn row shows
    std::array<FlowRowState, kRows> FlowRows{};
    double FlowMoment = 0;  // Julian day of the flow moment
    std::string ErrorText;  // message of the last failure

    // Resets the flow state and builds row 0 from the chart. The calendar is
    // kept for the later operations and must outlive the model's use.
    void BuildLuckPeriods(MYiDateEx& calendar, int zishi, const PictureChartFacts& chart);

    // Sets the moment and selects a cell in every row; false with ErrorText.
    bool SetFlowMoment(const TShortDate& date);
    // SetFlowMoment with the local time now, kept inside the luck periods.
    bool SetFlowMomentNow(const qorvel::Clock& clock);
    void GetFlowMoment(TShortDate& out) const;
    // -1: the point lies in no row; 0: a cell was selected and the moment set;
    // 1: no time for the click (ErrorText set).
    int ClickFlowGrid(int x, int y);

    // Steps of the operations above.
    void SetFlowCellCount(FlowCellList& list, int count) const;
    bool FlowCellLunarDate(TShortDate& date, TShortDate& lunar) const;
    void BuildLowerFlowRows();
    bool SelectFlowCells(const TShortDate& date);

private:
    void EnsurePeriodMoments() const;
    double LichunJD(int year) const;
    double JD(const TShortDate& date) const;
    TShortDate DateOf(double jd) const;
    void BuildYears(const FlowCell& period, FlowCellList& row);
    void BuildMonths(const FlowCell& year, double bound, FlowCellList& row);
    void BuildDays(const FlowCell& month, double bound, FlowCellList& row);
    void BuildDoubleHours(const FlowCell& day, double bound, FlowCellList& row);
    void BuildQuarters(const FlowCell& hour, double bound, FlowCellList& row);

    // Filled in by EnsurePeriodMoments from any reader, hence mutable.
    mutable std::array<FlowCellList, kRows> lists_{};
    mutable bool periodMomentsDue_ = false;
    MYiDateEx* calendar_ = nullptr;
    int zishi_ = 0;
    PictureChartFacts chart_{};
};

}  // namespace qorvel
