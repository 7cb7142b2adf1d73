/*
 * Models the rows of the flow grid: luck periods, years, months, days, double hours and ten-minute
 * quarters. Each row is a list of cells with Julian-day Start and End. BuildLuckPeriods fills row
 * 0 and marks its moments due; EnsurePeriodMoments fills them lazily from the birth and each
 * following LichunJD. Choosing a cell (ClickFlowGrid) or a moment (SetFlowMoment, SelectFlowCells)
 * rebuilds every row below it from the selection above, cut at the end of the selected year.
 * Failures leave a fixed message in ErrorText.
 */
#include "pictures/luck_flow_model.h"

#include <algorithm>
#include <cmath>

#include "calendar/my_idate_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/five_pillars.h"
#include "platform/clock.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

// Julian-day fractions: one minute here and one second below.
constexpr double kMinute = 1.0 / 1440.0;
constexpr double kSecond = 1.0 / 86400.0;

const char* const kOutsideLuck = "流年时间必须在10步运内！";
const char* const kOutOfRange = "流年时间越界！";
const char* const kNoCell = "这个时间没有对应的日期格子！";
const char* const kEmptyCell = "空白格子没有时间可以选择！";

std::string Concat(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

}  // namespace

double LuckFlowModel::JD(const TShortDate& date) const { return calendar_->DateToJD(date); }

TShortDate LuckFlowModel::DateOf(double jd) const {
    TShortDate d;
    calendar_->JDToDate(jd, d);
    return d;
}

double LuckFlowModel::LichunJD(int year) const {
    TShortDate t;
    calendar_->SolarTermMoment(static_cast<int16_t>(year), 2, 1, t);
    return JD(t);
}

// A row with more cells than columns becomes paged. Its first and last columns become page arrows,
// so a page holds FlowCellsPerRow − 2 cells, for example 10 of 12.
void LuckFlowModel::SetFlowCellCount(FlowCellList& list, int count) const {
    list.Count = static_cast<int16_t>(count);
    if (count > FlowCellsPerRow) {
        list.Paged = 1;
        list.PageSize = static_cast<int16_t>(FlowCellsPerRow - 2);
    } else {
        list.Paged = 0;
        list.PageSize = static_cast<int16_t>(count);
    }
}

bool LuckFlowModel::FlowCellLunarDate(TShortDate& date, TShortDate& lunar) const {
    // A moment at 23 o'clock takes the lunar date of the next day. date itself is advanced in
    // place, so the caller's date moves with it.
    if (date.Hour == 23) calendar_->NextDay(date);
    return calendar_->SolarToLunar(date, lunar);
}

void LuckFlowModel::BuildLuckPeriods(MYiDateEx& calendar, int zishi, const PictureChartFacts& chart) {
    calendar_ = &calendar;
    zishi_ = zishi;
    chart_ = chart;

    // Clears the selection and the moment; FlowRows = {} also clears the row rectangles that
    // ClickFlowGrid tests.
    FlowCurrentRow = 0;
    FlowRows = {};
    FlowMoment = 0;
    FlowCellsPerRow = 12;

    const int startAge = chart.StartAge;
    FlowCellList& row = lists_[0];
    // Ten luck cells, with one small-luck cell in front when the luck starts after age 1.
    SetFlowCellCount(row, startAge > 1 ? 11 : 10);
    FlowRows[0].FirstShown = 0;

    int n = 0;
    if (startAge > 1) {
        FlowCell& c = row.Cells[n++];
        c = FlowCell{};
        c.Kind = FlowCell::KindSmallLuck;
        c.Label = "小运";
        c.Year = chart.BirthPillarYear;
        c.FirstAge = 1;
        c.LastAge = static_cast<int16_t>(startAge - 1);
    }
    for (int i = 0; i < 10; ++i) {
        FlowCell& c = row.Cells[n++];
        c = FlowCell{};
        c.Kind = FlowCell::KindLuck;
        c.Label = Concat(kOrdinalNames[i], "运");
        // Luck pillar i + 1 steps from the month pillar in chart.Direction. For example, month
        // pillar 2 going backward gives 1, 0, 59, and so on.
        c.Pillar = static_cast<int16_t>(FloorMod(chart.Direction * (i + 1) + chart.MonthPillar() + 60, 60));
        const int a = startAge + 10 * i;
        c.FirstAge = static_cast<int16_t>(a);
        c.LastAge = static_cast<int16_t>(a + 9);
        // Year is the pillar year of the period's first age: BirthPillarYear + a − 1.
        c.Year = chart.BirthPillarYear + a - 1;
    }
    // Start and End need calendar calls, so they are left to EnsurePeriodMoments on first use.
    periodMomentsDue_ = true;
}

const std::array<FlowCellList, LuckFlowModel::kRows>& LuckFlowModel::FlowLists() const {
    EnsurePeriodMoments();
    return lists_;
}

void LuckFlowModel::EnsurePeriodMoments() const {
    // Runs once per build. Without a calendar nothing is filled and the flag stays set for a later
    // call.
    if (!periodMomentsDue_ || calendar_ == nullptr) return;
    periodMomentsDue_ = false;
    // Each period begins where the one before ends; the first at the birth.
    FlowCellList& row = lists_[0];
    double start = chart_.BirthJD;
    for (int i = 0; i < row.Count; ++i) {
        FlowCell& c = row.Cells[i];
        c.Start = start;
        // A small-luck period ends at the LichunJD of the first luck age's year, and a luck period
        // ten years after its own Year. Each next period starts there, so the periods leave no
        // gap.
        c.End = LichunJD(c.Kind == FlowCell::KindSmallLuck ? chart_.BirthPillarYear + c.LastAge : c.Year + 10);
        start = c.End;
    }
}

void LuckFlowModel::BuildYears(const FlowCell& p, FlowCellList& row) {
    // At most kMaxCells years; a period whose LastAge lies before its FirstAge gives an empty row.
    const int n = std::min<int>(p.LastAge - p.FirstAge + 1, FlowCellList::kMaxCells);
    SetFlowCellCount(row, std::max(n, 0));
    for (int i = 0; i < n; ++i) {
        FlowCell& c = row.Cells[i];
        c = FlowCell{};
        c.Kind = FlowCell::KindYear;
        c.Year = p.Year + i;
        c.Age = static_cast<int16_t>(p.FirstAge + i);
        // The first year starts with its period, which for the first period is the birth moment
        // rather than a LichunJD.
        c.Start = i == 0 ? p.Start : LichunJD(c.Year);
        c.End = LichunJD(c.Year + 1);
        c.Pillar = static_cast<int16_t>(FloorMod(c.Year + 6897, 60));
        c.Label = std::to_string(c.Age) + "岁";
    }
}

void LuckFlowModel::BuildMonths(const FlowCell& year, double bound, FlowCellList& row) {
    double s = year.Start;
    FivePillars p;
    FivePillarsOfDate(*calendar_, zishi_, DateOf(s), p);
    int m = p.MonthPillar;
    // Turns the month pillar's branch into the term-month index that SolarTermMoment takes: 寅 (3)
    // gives 2, 丑 (2) gives 1, 子 (1) gives 12 and 亥 (0) gives 11.
    int gm = m % 12 - 1;
    if (gm < 1) gm += 12;
    // The 丑 month's term (index 1) is looked up in the calendar year after the pillar year.
    int gy = p.PillarYear + (gm == 1 ? 1 : 0);

    int i = 0;
    for (;;) {
        TShortDate d;
        if (i == 0) {
            // The first month starts at the year cell's own start rather than at a term.
            d = DateOf(year.Start);
        } else {
            calendar_->SolarTermMoment(static_cast<int16_t>(gy), static_cast<int16_t>(gm), 1, d);
            s = JD(d);
        }
        // Stops at the selected year's end or when the row is full.
        if (s >= bound || i >= FlowCellList::kMaxCells) break;
        FlowCell& c = row.Cells[i];
        c = FlowCell{};
        c.Kind = FlowCell::KindMonth;
        c.Start = s;
        c.Date = d;
        c.Leap = FlowCellLunarDate(c.Date, c.LunarDate) ? 1 : 0;
        TShortDate next;
        // The term after index 12 is index 1 of the next calendar year.
        if (gm == 12)
            calendar_->SolarTermMoment(static_cast<int16_t>(gy + 1), 1, 1, next);
        else
            calendar_->SolarTermMoment(static_cast<int16_t>(gy), static_cast<int16_t>(gm + 1), 1, next);
        c.End = JD(next);
        c.Pillar = static_cast<int16_t>(m);
        c.Label = Concat(BranchName(m), "月");

        if (++gm == 13) {
            gm = 1;
            ++gy;
        }
        m = (m + 1) % 60;
        ++i;
        // The months end with 丑, because the next would be 寅 (branch 3), which opens the next
        // pillar year.
        if (m % 12 == 3) break;
    }
    SetFlowCellCount(row, i);
}

void LuckFlowModel::BuildDays(const FlowCell& month, double bound, FlowCellList& row) {
    double s = month.Start;
    int i = 0;
    for (;;) {
        if (i >= FlowCellList::kMaxCells) break;
        // Later days start at 23:00, so the probe one hour and one minute on lies at 00:01 of the
        // calendar day.
        const double t = i == 0 ? s : s + 61 * kMinute;
        const TShortDate at = DateOf(t);
        // The first day begins at the month's own start, the shown minute of
        // its jie, which may lie seconds before the jie's exact moment: it
        // belongs to the month whatever pillar that minute has. A later day
        // belongs to it while its first minute lies before the month's end,
        // the next jie; only within a minute or two of that jie does the exact
        // moment decide, and the pillar helper is asked.
        if (i > 0) {
            if (std::fabs(t - month.End) > 2 * kMinute) {
                if (t >= month.End) break;
            } else {
                FivePillars p;
                FivePillarsOfDate(*calendar_, zishi_, at, p);
                if (p.MonthPillar != month.Pillar) break;
            }
        }
        // The day pillar needs no term: the day count of the first minute,
        // moved to the next day at 23 o'clock as the zishi setting says.
        FivePillars p;
        DayAndHourPillarsOf(*calendar_, zishi_, at, p);

        FlowCell& c = row.Cells[i];
        c = FlowCell{};
        c.Kind = FlowCell::KindDay;
        c.Start = s;
        c.Pillar = p.DayPillar;
        c.Date = DateOf(s);
        c.Leap = FlowCellLunarDate(c.Date, c.LunarDate) ? 1 : 0;
        c.Label = std::to_string(c.Date.Month) + "-" + std::to_string(c.Date.Day) + Concat(BranchName(c.Pillar), "日");

        if (i == 0) {
            // Later days run from 23 o'clock to 23 o'clock.
            TShortDate d = DateOf(s);
            // A start at 23 o'clock already belongs to the next day's 子 hour, so that day is taken
            // before setting 0:00. s then becomes 23:00 of the evening before.
            if (d.Hour == 23) d = DateOf(s + 60 * kMinute);
            d.Hour = 0;
            d.Minute = 0;
            s = JD(d) - 60 * kMinute;
        }
        // Every later day is exactly one day long.
        s += 1.0;
        c.End = s;
        ++i;
        // Besides the month's end, the selected year's end also stops the days.
        if (s >= bound) break;
    }
    SetFlowCellCount(row, i);
}

void LuckFlowModel::BuildDoubleHours(const FlowCell& day, double bound, FlowCellList& row) {
    double s = day.Start;
    int h = 0;
    int i = 0;
    for (;;) {
        if (i >= FlowCellList::kMaxCells) break;
        TShortDate d = DateOf(s);
        if (i == 0) {
            FivePillars p;
            FivePillarsOfDate(*calendar_, zishi_, d, p);
            // Only the first double hour asks the pillar helper; later ones step the sexagenary
            // number by one.
            h = p.HourPillar;
        }
        FlowCell& c = row.Cells[i];
        c = FlowCell{};
        c.Kind = FlowCell::KindDoubleHour;
        c.Start = s;
        c.Pillar = static_cast<int16_t>(h);
        c.Label = Concat(BranchName(h), "时");
        c.Date = d;
        if (i == 0) {
            // The double hour's regular start: 子 23:00, 丑 1:00 .. 亥 21:00.
            if (d.Hour == 23) d = DateOf(s + 60 * kMinute);
            // The start hour is ((b + 11) mod 12) × 2 with b = h mod 12, less one hour. 子 (1)
            // gives 0, so 23:00 of the evening before, and 丑 (2) gives 2, so 1:00.
            d.Hour = static_cast<int16_t>(((h % 12 + 11) % 12) * 2);
            d.Minute = 0;
            s = JD(d) - 60 * kMinute;
        }
        s += 2.0 / 24.0;
        c.End = s;
        h = (h + 1) % 60;
        ++i;
        // The row ends before the next 子 (branch 1), so after 亥, or at the year's end.
        if (h % 12 == 1 || s >= bound) break;
    }
    SetFlowCellCount(row, i);
}

void LuckFlowModel::BuildQuarters(const FlowCell& hour, double bound, FlowCellList& row) {
    double s = hour.Start;
    int q = 0;
    int i = 0;
    for (;;) {
        if (i >= FlowCellList::kMaxCells) break;
        TShortDate d = DateOf(s);
        FivePillars p;
        if (i == 0) {
            FivePillarsOfDate(*calendar_, zishi_, d, p);
            q = p.QuarterPillar;
        }
        FlowCell& c = row.Cells[i];
        c = FlowCell{};
        c.Kind = FlowCell::KindQuarter;
        c.Start = s;
        c.Pillar = static_cast<int16_t>(q);
        c.Label = Concat(BranchName(q), "刻");
        c.Date = d;
        if (i == 0) {
            // Back to the ten-minute boundary at or before the start.
            if (d.Hour == 23) d = DateOf(s + 60 * kMinute);
            d.Hour = static_cast<int16_t>(((p.HourPillar % 12 + 11) % 12) * 2);
            d.Minute = 0;
            // After the hour start, each quarter branch past 子 adds ten minutes. For example, a 丑
            // quarter (2) adds (2 + 11) mod 12 × 10 = 10 minutes.
            s = JD(d) - 60 * kMinute + ((q % 12 + 11) % 12) * 10 * kMinute;
        }
        s += 10 * kMinute;
        c.End = s;
        q = (q + 1) % 60;
        ++i;
        // At most twelve quarters: the row stops before the next 子 quarter or at the year's end.
        if (q % 12 == 1 || s >= bound) break;
    }
    SetFlowCellCount(row, i);
}

void LuckFlowModel::BuildLowerFlowRows() {
    EnsurePeriodMoments();
    if (calendar_ == nullptr) return;
    // Null when the row's selection lies outside its cells, which includes an empty row.
    auto SelectedOf = [this](int r) -> const FlowCell* {
        const FlowCellList& l = lists_[r];
        const int sel = FlowRows[r].Selected;
        return (sel >= 0 && sel < l.Count) ? &l.Cells[sel] : nullptr;
    };
    auto reset = [this](int r) {
        FlowRows[r].Selected = 0;
        FlowRows[r].FirstShown = 0;
    };

    // Years are rebuilt only when the period row was chosen; a choice in a lower row keeps them.
    if (FlowCurrentRow == 0) {
        if (const FlowCell* period = SelectedOf(0))
            BuildYears(*period, lists_[1]);
        else
            SetFlowCellCount(lists_[1], 0);
        reset(1);
    }
    const FlowCell* yearCell = SelectedOf(1);
    const double bound = yearCell ? yearCell->End : 0;

    for (int r = 2; r < kRows; ++r) {
        // Rows at or above the chosen row keep their cells. Each row below is built from the
        // selection in the row above, which reset has just set to that row's first cell.
        if (FlowCurrentRow >= r) continue;
        const FlowCell* above = SelectedOf(r - 1);
        FlowCellList& row = lists_[r];
        if (above == nullptr || yearCell == nullptr) {
            SetFlowCellCount(row, 0);
        } else {
            switch (r) {
                case 2: BuildMonths(*above, bound, row); break;
                case 3: BuildDays(*above, bound, row); break;
                case 4: BuildDoubleHours(*above, bound, row); break;
                default: BuildQuarters(*above, bound, row); break;
            }
        }
        reset(r);
    }
}

bool LuckFlowModel::SelectFlowCells(const TShortDate& date) {
    EnsurePeriodMoments();
    // The date counts as one second past its minute, so a cell starting within that second still
    // contains it.
    const double x = JD(date) + kSecond;
    for (int r = 0; r < kRows; ++r) {
        const FlowCellList& row = lists_[r];
        int found = -1;
        for (int i = 0; i < row.Count; ++i) {
            if (row.Cells[i].Start <= x && x < row.Cells[i].End) {
                found = i;
                break;
            }
        }
        if (found < 0) {
            ErrorText = kNoCell;
            return false;
        }
        FlowRows[r].Selected = static_cast<int16_t>(found);
        // Shows the page that holds the found cell. For example, cell 13 with a page size of 10
        // shows from cell 10.
        FlowRows[r].FirstShown = static_cast<int16_t>((found / row.PageSize) * row.PageSize);
        if (r < kRows - 1) {
            FlowCurrentRow = static_cast<uint8_t>(r);
            // The rows below are rebuilt from this selection before they are searched.
            BuildLowerFlowRows();
        }
    }
    return true;
}

bool LuckFlowModel::SetFlowMoment(const TShortDate& date) {
    EnsurePeriodMoments();
    const FlowCellList& periods = lists_[0];
    if (calendar_ == nullptr || periods.Count == 0) {
        ErrorText = kOutsideLuck;
        return false;
    }
    const double j = JD(date);
    // Moments before the birth or at or after the last period's end are refused before FlowMoment
    // or any selection changes.
    if (j < chart_.BirthJD || j >= periods.Cells[periods.Count - 1].End) {
        ErrorText = kOutsideLuck;
        return false;
    }
    // FlowMoment is kept even when the search below fails.
    FlowMoment = j;
    if (!SelectFlowCells(date)) {
        ErrorText = kOutOfRange;
        return false;
    }
    return true;
}

bool LuckFlowModel::SetFlowMomentNow(const qorvel::Clock& clock) {
    EnsurePeriodMoments();
    const FlowCellList& periods = lists_[0];
    if (calendar_ == nullptr || periods.Count == 0) {
        ErrorText = kOutsideLuck;
        return false;
    }
    const qorvel::ClockTime now = clock.LocalNow();
    TShortDate today{static_cast<int16_t>(now.Year), static_cast<int16_t>(now.Month), static_cast<int16_t>(now.Day),
                     static_cast<int16_t>(now.Hour), static_cast<int16_t>(now.Minute)};
    double j = JD(today);
    const double b = periods.Cells[0].Start + 2 * kMinute;
    // A present moment outside the periods falls back to two minutes after the birth, inside the
    // first period.
    if (j < b || j >= periods.Cells[periods.Count - 1].End) j = b;
    return SetFlowMoment(DateOf(j));
}

void LuckFlowModel::GetFlowMoment(TShortDate& out) const {
    if (calendar_ != nullptr) calendar_->JDToDate(FlowMoment, out);
}

int LuckFlowModel::ClickFlowGrid(int x, int y) {
    EnsurePeriodMoments();
    int r = 0;
    for (; r < kRows; ++r) {
        const FlowRect& rc = FlowRows[r].Rect;
        // The bounds are strict, so a click on a row's edge hits no row.
        if (rc.Left < x && x < rc.Right && rc.Top < y && y < rc.Bottom) break;
    }
    if (r == kRows) return -1;
    const FlowRect& rc = FlowRows[r].Rect;
    const int w = (rc.Right - rc.Left) / FlowCellsPerRow;
    if (w <= 0) return -1;  // a row too narrow to hold its columns

    FlowCurrentRow = static_cast<uint8_t>(r);
    const int column = ((x - rc.Left) / w) % FlowCellsPerRow;
    FlowCellList& row = lists_[r];
    FlowRowState& state = FlowRows[r];

    int index;
    if (row.Paged) {
        if (column == 0 || column == FlowCellsPerRow - 1) {
            // In a paged row the edge columns page backward or forward by PageSize and select the
            // new page's first cell. A page that would leave the list keeps the current selection.
            const int k = column == 0 ? state.FirstShown - row.PageSize : state.FirstShown + row.PageSize;
            if (k >= 0 && k < row.Count) {
                state.FirstShown = static_cast<int16_t>(k);
                index = k;
            } else {
                index = state.Selected;
            }
        } else {
            // A middle column c shows cell FirstShown + c − 1, since column 0 is the backward
            // arrow.
            index = state.FirstShown + column - 1;
        }
    } else {
        index = column;
    }
    if (index < 0 || index >= row.Count) {
        ErrorText = kEmptyCell;
        // Returns −1 for a click outside every row, 1 for an empty cell with ErrorText set, and 0
        // once a moment has been chosen.
        return 1;
    }
    state.Selected = static_cast<int16_t>(index);
    // Rebuilding resets every lower selection to its first cell, so the moment comes from that
    // row's first quarter.
    if (r < kRows - 1) BuildLowerFlowRows();

    const FlowCellList& quarters = lists_[kRows - 1];
    const int q = FlowRows[kRows - 1].Selected;
    if (q < 0 || q >= quarters.Count) {
        ErrorText = kEmptyCell;
        return 1;
    }
    const FlowCell& cell = quarters.Cells[q];
    // The moment is placed inside the quarter according to its start minute. Minute 0 gives 5
    // minutes in, 3 gives 3 minutes, and 9 gives 0, which becomes 25 seconds.
    const int minutes = (10 - cell.Date.Minute % 10) / 2;
    FlowMoment = cell.Start + (minutes == 0 ? 25 * kSecond : minutes * kMinute);
    return 0;
}

}  // namespace qorvel
