#include "pictures/luck_flow_model.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "calendar/my_idate_ex.h"
#include "chartdata/five_pillars.h"
#include "platform/clock.h"

namespace qorvel {

namespace {

constexpr double kMinute = 1.0 / 1440.0;

// A birth at 1990-05-20 10:27 (庚午 year, 辛巳 month), forward luck.
class LuckFlowModelTest : public ::testing::Test {
protected:
    void Build(int startAge) {
        chart.Pillars = {7, 18, 1, 1};
        chart.StartAge = startAge;
        chart.Direction = 1;
        chart.BirthPillarYear = 1990;
        chart.BirthJD = cal.DateToJD(birth);
        model.BuildLuckPeriods(cal, 0, chart);
    }
    double Lichun(int year) {
        TShortDate t;
        cal.SolarTermMoment(static_cast<int16_t>(year), 2, 1, t);
        return cal.DateToJD(t);
    }
    TShortDate Moment() {
        TShortDate d;
        model.GetFlowMoment(d);
        return d;
    }
    // The selected cell of every row holds the moment.
    void ExpectSelectionHolds(double moment) {
        for (int r = 0; r < LuckFlowModel::kRows; ++r) {
            const FlowCellList& row = model.FlowLists()[r];
            const int sel = model.FlowRows[r].Selected;
            ASSERT_GE(sel, 0);
            ASSERT_LT(sel, row.Count) << "row " << r;
            EXPECT_LE(row.Cells[sel].Start, moment) << "row " << r;
            EXPECT_GT(row.Cells[sel].End, moment) << "row " << r;
            EXPECT_EQ(model.FlowRows[r].FirstShown, sel / row.PageSize * row.PageSize);
        }
    }

    MYiDateEx cal;
    TShortDate birth{1990, 5, 20, 10, 27};
    PictureChartFacts chart;
    LuckFlowModel model;
};

TEST_F(LuckFlowModelTest, TenPeriodsFromTheBirthWhenLuckStartsAtOne) {
    Build(1);
    const FlowCellList& row = model.FlowLists()[0];
    ASSERT_EQ(row.Count, 10);
    EXPECT_EQ(row.Paged, 0);
    EXPECT_EQ(row.Cells[0].Label, "一运");
    EXPECT_EQ(row.Cells[0].Pillar, 19);  // 壬午
    EXPECT_EQ(row.Cells[0].Start, chart.BirthJD);
    EXPECT_EQ(row.Cells[9].Label, "十运");
    EXPECT_EQ(row.Cells[9].FirstAge, 91);
    EXPECT_EQ(row.Cells[9].LastAge, 100);
    EXPECT_EQ(row.Cells[9].End, Lichun(2090));
    for (int i = 0; i + 1 < 10; ++i) EXPECT_EQ(row.Cells[i].End, row.Cells[i + 1].Start);
}

TEST_F(LuckFlowModelTest, SmallLuckBeforeALateStart) {
    Build(5);
    const FlowCellList& row = model.FlowLists()[0];
    ASSERT_EQ(row.Count, 11);
    EXPECT_EQ(row.Cells[0].Label, "小运");
    EXPECT_EQ(row.Cells[0].Kind, FlowCell::KindSmallLuck);
    EXPECT_EQ(row.Cells[0].FirstAge, 1);
    EXPECT_EQ(row.Cells[0].LastAge, 4);
    EXPECT_EQ(row.Cells[0].End, Lichun(1994));
    EXPECT_EQ(row.Cells[1].Start, Lichun(1994));
    EXPECT_EQ(row.Cells[1].Year, 1994);

    ASSERT_TRUE(model.SetFlowMoment({1991, 8, 1, 12, 0}));
    EXPECT_EQ(model.FlowRows[0].Selected, 0);
    EXPECT_EQ(model.FlowLists()[1].Count, 4);
    EXPECT_EQ(model.FlowLists()[1].Cells[1].Label, "2岁");
    EXPECT_EQ(model.FlowLists()[1].Cells[1].Pillar, 8);  // 辛未
}

TEST_F(LuckFlowModelTest, TheBirthYearStartsEveryRowAtTheBirth) {
    Build(1);
    ASSERT_TRUE(model.SetFlowMoment(birth));
    ExpectSelectionHolds(model.FlowMoment);
    for (int r = 1; r < LuckFlowModel::kRows; ++r) {
        EXPECT_EQ(model.FlowRows[r].Selected, 0) << r;
        EXPECT_EQ(model.FlowLists()[r].Cells[0].Start, chart.BirthJD) << r;
    }
    EXPECT_EQ(model.FlowLists()[2].Cells[0].Label, "巳月");
    EXPECT_EQ(model.FlowLists()[4].Cells[0].Label, "巳时");
    // The first quarter runs from 10:27 to the regular boundary 10:30; then 酉 戌 亥.
    const FlowCellList& quarters = model.FlowLists()[5];
    ASSERT_EQ(quarters.Count, 4);
    EXPECT_EQ(quarters.Cells[0].Label, "申刻");
    EXPECT_EQ(quarters.Cells[3].Label, "亥刻");
    EXPECT_EQ(cal.JDToDate(quarters.Cells[0].End), (TShortDate{1990, 5, 20, 10, 30}));

    // A click on the shortened first quarter moves into its remaining part.
    model.FlowRows[5].Rect = {0, 100, 120, 110};
    EXPECT_EQ(model.ClickFlowGrid(5, 105), 0);
    EXPECT_EQ(Moment(), (TShortDate{1990, 5, 20, 10, 28}));
    // A regular quarter gets five minutes.
    EXPECT_EQ(model.ClickFlowGrid(15, 105), 0);
    EXPECT_EQ(Moment(), (TShortDate{1990, 5, 20, 10, 35}));
}

// A first quarter that starts on the ninth minute has no whole minutes left
// to halve: the moment goes 25 seconds into it.
TEST_F(LuckFlowModelTest, AQuarterStartingOnItsLastMinute) {
    birth = {1990, 5, 20, 10, 29};
    Build(1);
    ASSERT_TRUE(model.SetFlowMoment(birth));
    const FlowCell& first = model.FlowLists()[5].Cells[0];
    EXPECT_EQ(first.Start, chart.BirthJD);
    model.FlowRows[5].Rect = {0, 100, 120, 110};
    EXPECT_EQ(model.ClickFlowGrid(5, 105), 0);
    EXPECT_NEAR((model.FlowMoment - first.Start) * 86400.0, 25.0, 1e-3);
    EXPECT_EQ(Moment(), birth);
}

TEST_F(LuckFlowModelTest, MomentBounds) {
    Build(1);
    ASSERT_TRUE(model.SetFlowMoment({2000, 6, 1, 8, 0}));
    const double kept = model.FlowMoment;

    EXPECT_FALSE(model.SetFlowMoment({1990, 5, 20, 10, 26}));
    EXPECT_EQ(model.ErrorText, "流年时间必须在10步运内！");
    EXPECT_EQ(model.FlowMoment, kept);

    const TShortDate end = cal.JDToDate(Lichun(2090));
    EXPECT_FALSE(model.SetFlowMoment(end));
    EXPECT_EQ(model.ErrorText, "流年时间必须在10步运内！");
    const TShortDate lastMinute = cal.JDToDate(Lichun(2090) - kMinute);
    EXPECT_TRUE(model.SetFlowMoment(lastMinute)) << model.ErrorText;
    ExpectSelectionHolds(model.FlowMoment);
}

TEST_F(LuckFlowModelTest, SelectionOfAnOrdinaryMoment) {
    Build(1);
    ASSERT_TRUE(model.SetFlowMoment({2010, 6, 15, 10, 37}));
    ExpectSelectionHolds(model.FlowMoment);
    EXPECT_EQ(model.FlowLists()[1].Cells[model.FlowRows[1].Selected].Label, "21岁");
    EXPECT_EQ(model.FlowLists()[2].Cells[model.FlowRows[2].Selected].Label, "午月");
    const FlowCell& day = model.FlowLists()[3].Cells[model.FlowRows[3].Selected];
    EXPECT_EQ(day.Label.substr(0, 4), "6-15");
    EXPECT_EQ(model.FlowLists()[4].Cells[model.FlowRows[4].Selected].Label, "巳时");
    EXPECT_EQ(model.FlowLists()[5].Cells[model.FlowRows[5].Selected].Label, "酉刻");
}

TEST_F(LuckFlowModelTest, PagedDayRowAndEmptyColumns) {
    Build(1);
    ASSERT_TRUE(model.SetFlowMoment({1991, 3, 10, 12, 0}));
    const FlowCellList& days = model.FlowLists()[3];
    ASSERT_GT(days.Count, 12);
    EXPECT_EQ(days.Paged, 1);
    EXPECT_EQ(days.PageSize, 10);
    EXPECT_EQ(model.FlowRows[3].FirstShown, 0);

    for (int r = 0; r < LuckFlowModel::kRows; ++r) model.FlowRows[r].Rect = {0, r * 10, 120, r * 10 + 10};

    // The right arrow shows and selects cell 10.
    EXPECT_EQ(model.ClickFlowGrid(115, 35), 0);
    EXPECT_EQ(model.FlowRows[3].FirstShown, 10);
    EXPECT_EQ(model.FlowRows[3].Selected, 10);
    ExpectSelectionHolds(model.FlowMoment);
    EXPECT_EQ(model.FlowLists()[5].Cells[0].Start, days.Cells[10].Start);

    // On the last page the arrow keeps the selected day.
    while (model.FlowRows[3].FirstShown + days.PageSize < days.Count) ASSERT_EQ(model.ClickFlowGrid(115, 35), 0);
    const int selected = model.FlowRows[3].Selected;
    EXPECT_EQ(model.ClickFlowGrid(115, 35), 0);
    EXPECT_EQ(model.FlowRows[3].Selected, selected);
    ExpectSelectionHolds(model.FlowMoment);

    // The left arrow pages back; a middle column selects its cell.
    EXPECT_EQ(model.ClickFlowGrid(5, 35), 0);
    EXPECT_EQ(model.ClickFlowGrid(25, 35), 0);  // column 2: FirstShown + 1
    EXPECT_EQ(model.FlowRows[3].Selected, model.FlowRows[3].FirstShown + 1);

    // Column 11 of the ten-year row is empty.
    const double moment = model.FlowMoment;
    EXPECT_EQ(model.ClickFlowGrid(115, 15), 1);
    EXPECT_EQ(model.ErrorText, "空白格子没有时间可以选择！");
    EXPECT_EQ(model.FlowMoment, moment);
    EXPECT_EQ(model.FlowCurrentRow, 1);

    // Outside every row (and on a border) nothing happens.
    EXPECT_EQ(model.ClickFlowGrid(130, 5), -1);
    EXPECT_EQ(model.ClickFlowGrid(50, 10), -1);
}

TEST_F(LuckFlowModelTest, NowIsKeptInsideTheLuckPeriods) {
    Build(1);
    qorvel::FixedClock clock({2200, 1, 1, 12, 0, 0});
    ASSERT_TRUE(model.SetFlowMomentNow(clock));
    EXPECT_EQ(Moment(), (TShortDate{1990, 5, 20, 10, 29}));

    clock.Set({2000, 6, 1, 8, 0, 45});
    ASSERT_TRUE(model.SetFlowMomentNow(clock));
    EXPECT_EQ(Moment(), (TShortDate{2000, 6, 1, 8, 0}));
}

// Male, 1904-02-05 13:24, born in the shown minute of 立春 (exact 13:24:11):
// 甲辰 丙寅. His first year and its first month begin at the birth, as 甲辰 and
// as the 寅 month, and the year holds the twelve months 寅 .. 丑.
TEST_F(LuckFlowModelTest, ABirthInTheMinuteOfLichun) {
    birth = {1904, 2, 5, 13, 24};
    chart.Pillars = {41, 3, 0, 0};  // 甲辰 丙寅; day and hour are not read here
    chart.StartAge = 10;
    chart.Direction = 1;
    chart.BirthPillarYear = 1904;
    chart.BirthJD = cal.DateToJD(birth);
    model.BuildLuckPeriods(cal, 0, chart);

    ASSERT_TRUE(model.SetFlowMoment(birth)) << model.ErrorText;
    ExpectSelectionHolds(model.FlowMoment);
    const FlowCell& year = model.FlowLists()[1].Cells[0];
    EXPECT_EQ(year.Year, 1904);
    EXPECT_EQ(year.Pillar, 41);  // 甲辰
    const FlowCellList& months = model.FlowLists()[2];
    ASSERT_EQ(months.Count, 12);
    EXPECT_EQ(months.Cells[0].Label, "寅月");
    EXPECT_EQ(months.Cells[0].Pillar, 3);  // 丙寅
    EXPECT_EQ(months.Cells[0].Start, chart.BirthJD);
    EXPECT_EQ(months.Cells[11].Label, "丑月");
    EXPECT_EQ(model.FlowLists()[3].Cells[0].Label.substr(0, 3), "2-5");
}

// A jie whose exact moment lies seconds after its shown minute (立夏 2000 at
// 12:50:10): its month still starts at the shown minute, and that month's
// first day begins there, so the moment selects a cell in every row.
TEST_F(LuckFlowModelTest, AMonthWhoseJieFallsLateInItsShownMinute) {
    Build(1);
    const TShortDate jie{2000, 5, 5, 12, 50};
    TShortDate shown;
    cal.SolarTermMoment(2000, 5, 1, shown);
    ASSERT_EQ(shown, jie);
    for (const TShortDate& moment : {jie, TShortDate{2000, 5, 5, 12, 51}}) {
        ASSERT_TRUE(model.SetFlowMoment(moment)) << model.ErrorText;
        ExpectSelectionHolds(model.FlowMoment);
        const FlowCell& month = model.FlowLists()[2].Cells[model.FlowRows[2].Selected];
        EXPECT_EQ(month.Label, "巳月");
        EXPECT_EQ(month.Start, cal.DateToJD(jie));
        ASSERT_GT(model.FlowLists()[3].Count, 0);
        EXPECT_EQ(model.FlowLists()[3].Cells[0].Start, month.Start);
    }
}

TEST_F(LuckFlowModelTest, AJieLateInTheEvening) {
    Build(1);
    // The first jie after the birth that falls between 23:01 and 23:59.
    TShortDate jie;
    bool found = false;
    for (int y = 1991; y < 2080 && !found; ++y) {
        for (int m = 1; m <= 12 && !found; ++m) {
            cal.SolarTermMoment(static_cast<int16_t>(y), static_cast<int16_t>(m), 1, jie);
            found = jie.Hour == 23 && jie.Minute >= 1;
        }
    }
    ASSERT_TRUE(found);
    TShortDate nextDay = jie;
    cal.NextDay(nextDay);

    // The month opened by the jie lists its first day under the next date.
    ASSERT_TRUE(model.SetFlowMoment(nextDay));
    const FlowCell& month = model.FlowLists()[2].Cells[model.FlowRows[2].Selected];
    EXPECT_EQ(month.Start, cal.DateToJD(jie));
    EXPECT_EQ(month.Date.Day, nextDay.Day);
    const std::string label = std::to_string(nextDay.Month) + "-" + std::to_string(nextDay.Day);
    EXPECT_EQ(model.FlowLists()[3].Cells[0].Label.substr(0, label.size()), label);

    // Between 23:00 and the jie the old month has no day cell left.
    TShortDate gap = jie;
    gap.Minute = static_cast<int16_t>(jie.Minute - 1);
    EXPECT_FALSE(model.SetFlowMoment(gap));
    EXPECT_EQ(model.ErrorText, "流年时间越界！");
    EXPECT_EQ(model.FlowMoment, cal.DateToJD(gap));
}

// The day row of every month of ninety years, and of months whose next jie
// falls close to a day's first minute, is the one the pillar helper gives
// when asked for every day: same starts, pillars and ends, ending with the
// month (the row takes the month's end and the day count, not a term).
TEST_F(LuckFlowModelTest, DayRowsAsThePillarHelperGivesThem) {
    Build(1);
    MYiDateEx helper;
    const auto check = [&](const TShortDate& moment) {
        ASSERT_TRUE(model.SetFlowMoment(moment)) << moment.Year << "-" << moment.Month;
        const FlowCell& month = model.FlowLists()[2].Cells[model.FlowRows[2].Selected];
        const double bound = model.FlowLists()[1].Cells[model.FlowRows[1].Selected].End;
        const FlowCellList& days = model.FlowLists()[3];
        // The days as the helper gives them.
        double s = month.Start;
        int n = 0;
        for (;; ++n) {
            const double t = n == 0 ? s : s + 61 * kMinute;
            FivePillars p;
            FivePillarsOfDate(helper, 0, helper.JDToDate(t), p);
            if (n > 0 && p.MonthPillar != month.Pillar) break;
            ASSERT_LT(n, days.Count) << moment.Year << "-" << moment.Month;
            EXPECT_EQ(days.Cells[n].Start, s) << n;
            EXPECT_EQ(days.Cells[n].Pillar, p.DayPillar) << moment.Year << "-" << moment.Month << " day " << n;
            if (n == 0) {
                TShortDate d = helper.JDToDate(s);
                if (d.Hour == 23) d = helper.JDToDate(s + 60 * kMinute);
                d.Hour = 0;
                d.Minute = 0;
                s = helper.DateToJD(d) - 60 * kMinute;
            }
            s += 1.0;
            if (s >= bound) {
                ++n;
                break;
            }
        }
        EXPECT_EQ(days.Count, n) << moment.Year << "-" << moment.Month;
    };
    for (int y = 1991; y <= 2080; ++y)
        for (int m = 1; m <= 12; ++m) check(TShortDate{static_cast<int16_t>(y), static_cast<int16_t>(m), 15, 12, 0});
    // Months whose next jie falls within two minutes of 00:01 or of 23:00.
    int near = 0;
    for (int y = 1991; y <= 2080; ++y)
        for (int m = 1; m <= 12; ++m) {
            TShortDate jie;
            cal.SolarTermMoment(static_cast<int16_t>(y), static_cast<int16_t>(m), 1, jie);
            const int minute = jie.Hour * 60 + jie.Minute;
            if (std::abs(minute - 1) > 2 && std::abs(minute - 23 * 60) > 2) continue;
            ++near;
            check(helper.JDToDate(cal.DateToJD(jie) - 3));  // a day of the month before
        }
    EXPECT_GT(near, 0);
}

// Each luck period begins where the one before ends, at 立春 of its first year.
TEST_F(LuckFlowModelTest, PeriodsFollowOneAnother) {
    for (int startAge : {1, 4}) {
        Build(startAge);
        const FlowCellList& row = model.FlowLists()[0];
        for (int i = 1; i < row.Count; ++i) {
            EXPECT_EQ(row.Cells[i].Start, row.Cells[i - 1].End) << startAge << " " << i;
            EXPECT_EQ(row.Cells[i].Start, Lichun(row.Cells[i].Year)) << startAge << " " << i;
        }
    }
}

}  // namespace

}  // namespace qorvel
