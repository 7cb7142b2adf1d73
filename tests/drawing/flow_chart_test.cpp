// The flow chart 流年盘 on real casts: the header lines for the time bases,
// the moment at 23 o'clock and before the luck start, the errors, the grid's
// arrows and clicks, the whole picture's recorded calls kept in
// data/flow_chart_male_1984.txt (QORVEL_UPDATE_GOLDEN=1 rewrites it; check it
// by hand before committing), the main window's order of calls, and a PNG in
// the build folder for a look.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/flow_chart.h"
#include "drawing/image_canvas.h"
#include "drawing_fixture.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

constexpr int kWidth = 1000;

TShortDate Moment(int y, int m, int d, int h, int mi) {
    return {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h),
            static_cast<int16_t>(mi)};
}

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class FlowChart : public EngineHome {
protected:
    // The time basis in dat/pan.ini (0 Beijing time, 1 true solar time).
    void TimeBasis(int basis) {
        std::ofstream(ProgramFolder() + "dat/pan.ini", std::ios::binary) << "[set]\r\nidate=" << basis << "\r\n";
    }

    std::unique_ptr<CVornEx> Cast1984(int basis) {
        TimeBasis(basis);
        std::unique_ptr<CVornEx> engine = Engine(nullptr);
        EXPECT_TRUE(Cast(*engine, Birth("张三", 1984, 6, 1, 12, 0, true, "北京市朝阳区", 116.4f, 39.9f)))
            << engine->ErrorText;
        return engine;
    }

    static std::vector<std::string> TextsOf(const RecordingTarget& picture) {
        std::vector<std::string> texts;
        for (const RecordedCall& call : picture.CallsOf("DrawText")) texts.push_back(call.Text);
        return texts;
    }
};

TEST_F(FlowChart, HeaderLinesForBeijingAndTrueSolarTime) {
    struct Case {
        int basis;
        std::array<const char*, 4> natal;
        std::array<const char*, 3> flow;
    };
    const Case cases[] = {
        {0,
         {"乾造：张三，北京市朝阳区", "公历:1984年6月1日12时0分(输入时间)", "公历:1984年6月1日12时0分(北京时间)",
          "农历:一九八四年五月初二午时，星期五"},
         {"公历:2026年5月3日7时5分(输入时间)", "公历:2026年5月3日7时5分(北京时间)",
          "农历:二○二六年三月十七辰时，星期日，43岁"}},
        {1,
         {"乾造：张三，北京市朝阳区(经度 116:24)", "公历:1984年6月1日12时0分(输入时间)",
          "公历:1984年6月1日11时48分(真太阳时)", "农历:一九八四年五月初二午时，星期五"},
         {"公历:2026年5月3日7时5分(输入时间)", "公历:2026年5月3日6时54分(真太阳时)",
          "农历:二○二六年三月十七卯时，星期日，43岁"}},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<CVornEx> engine = Cast1984(c.basis);
        ASSERT_TRUE(engine->SetFlowMoment(Moment(2026, 5, 3, 7, 5))) << engine->ErrorText;
        FlowChartFacts facts;
        ASSERT_TRUE(engine->FlowChartFactsOf(facts)) << engine->ErrorText;
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(facts.NatalHeader[i], c.natal[i]) << c.basis;
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(facts.FlowHeader[i], c.flow[i]) << c.basis;
    }
}

// Minutes that round to 60 carry into the degrees: never "(经度 120:60)".
TEST_F(FlowChart, LongitudeMinutesCarryIntoTheDegrees) {
    const std::unique_ptr<CVornEx> engine = Cast1984(1);
    ASSERT_TRUE(engine->SetFlowMoment(Moment(2026, 5, 3, 7, 5))) << engine->ErrorText;
    engine->Input.Longitude = 120.9999f;
    FlowChartFacts facts;
    ASSERT_TRUE(engine->FlowChartFactsOf(facts));
    EXPECT_EQ(facts.NatalHeader[0], "乾造：张三，北京市朝阳区(经度 121:0)");
}

TEST_F(FlowChart, LateHourAndSmallLuck) {
    const std::unique_ptr<CVornEx> engine = Cast1984(0);
    FlowChartFacts facts;
    // 23:20 belongs to the next lunar day and to the 子 hour.
    ASSERT_TRUE(engine->SetFlowMoment(Moment(2026, 5, 3, 23, 20))) << engine->ErrorText;
    ASSERT_TRUE(engine->FlowChartFactsOf(facts));
    EXPECT_EQ(facts.FlowHeader[2], "农历:二○二六年三月十八子时，星期日，43岁");
    EXPECT_FALSE(facts.SmallLuck);

    // A moment in the first year of life lies before the luck start.
    ASSERT_GT(engine->Results.StartAge, 1);
    ASSERT_TRUE(engine->SetFlowMoment(Moment(1984, 8, 1, 10, 0))) << engine->ErrorText;
    ASSERT_TRUE(engine->FlowChartFactsOf(facts));
    EXPECT_TRUE(facts.SmallLuck);
    EXPECT_EQ(engine->PictureState.Flow.FlowLists()[0].Cells[0].Kind, FlowCell::KindSmallLuck);
    // The small luck of age 1: the hour pillar moved one step in the luck's direction.
    const int smallLuck = FloorMod(engine->Results.Pillars[PillarPos::Hour] + engine->Results.Direction, 60);
    EXPECT_EQ(facts.FlowColumns[0].Stem + facts.FlowColumns[0].Branch,
              std::string(StemName(smallLuck)) + std::string(BranchName(smallLuck)));
    RecordingTarget picture(kWidth, 10);
    ASSERT_TRUE(engine->DrawFlowChart(&picture));
    const std::vector<std::string> texts = TextsOf(picture);
    EXPECT_NE(std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t == "小运"; }), texts.end());
}

TEST_F(FlowChart, ErrorsLeaveThePictureUntouched) {
    const std::unique_ptr<CVornEx> engine = Cast1984(0);
    RecordingTarget picture(kWidth, 10);
    engine->PictureState.Flow.FlowMoment = engine->BirthJD - 1;
    EXPECT_FALSE(engine->DrawFlowChart(&picture));
    EXPECT_EQ(engine->ErrorText, "流年时间要在出生日期之后！");
    engine->PictureState.Flow.FlowMoment = 1e300;
    EXPECT_FALSE(engine->DrawFlowChart(&picture));
    EXPECT_EQ(engine->ErrorText, "不存在这个流年日期！");
    EXPECT_TRUE(picture.Calls.empty());
    EXPECT_EQ(picture.Height(), 10);
}

TEST_F(FlowChart, DayRowOnItsSecondPageAndClicksOnEveryCell) {
    const std::unique_ptr<CVornEx> engine = Cast1984(0);
    ASSERT_TRUE(engine->SetFlowMoment(Moment(2026, 1, 20, 10, 0))) << engine->ErrorText;
    LuckFlowModel& flow = engine->PictureState.Flow;
    const FlowCellList& days = flow.FlowLists()[3];
    ASSERT_EQ(days.Paged, 1);
    RecordingTarget picture(kWidth, 10);
    ASSERT_TRUE(engine->DrawFlowChart(&picture));
    EXPECT_EQ(flow.FlowRows[3].FirstShown, 10);
    // Arrows in the first and last column, cells 10..19 of the row between them.
    const FlowRect row = flow.FlowRows[3].Rect;
    const int cw = kWidth / flow.FlowCellsPerRow;
    std::vector<std::string> dayTexts;
    for (const RecordedCall& call : picture.CallsOf("DrawText"))
        if (call.Coords[1] > row.Top && call.Coords[1] < row.Top + (row.Bottom - row.Top) / 2)
            dayTexts.push_back(call.Text);
    ASSERT_EQ(dayTexts.size(), 10u);
    EXPECT_EQ(dayTexts.front(), days.Cells[10].Label);
    EXPECT_EQ(dayTexts.back(), days.Cells[19].Label);
    int arrows = 0;
    for (const RecordedCall& call : picture.CallsOf("FillPolygon"))
        if (call.Coords[1] > row.Top && call.Coords[1] < row.Bottom) ++arrows;
    EXPECT_EQ(arrows, 2);

    // A click at the centre of every drawn cell selects that very cell.
    for (int r = 0; r < LuckFlowModel::kRows; ++r) {
        for (int i = 0; i < flow.FlowCellsPerRow; ++i) {
            const FlowCellList& list = flow.FlowLists()[static_cast<size_t>(r)];
            const FlowRowState& state = flow.FlowRows[static_cast<size_t>(r)];
            const bool arrow = list.Paged && (i == 0 || i == flow.FlowCellsPerRow - 1);
            const int k = state.FirstShown - (list.Paged ? 1 : 0) + i;
            if (arrow || k < 0 || k >= list.Count) continue;
            const FlowRect rc = state.Rect;
            ASSERT_EQ(engine->ClickFlowGrid(i * cw + cw / 2, (rc.Top + rc.Bottom) / 2), 0) << r << " " << i;
            EXPECT_EQ(flow.FlowRows[static_cast<size_t>(r)].Selected, k) << r << " " << i;
            ASSERT_TRUE(engine->DrawFlowChart(&picture));
        }
    }
}

TEST_F(FlowChart, RecordedCallsMatchTheGoldenFile) {
    const std::unique_ptr<CVornEx> engine = Cast1984(1);
    ASSERT_TRUE(engine->SetFlowMoment(Moment(2026, 12, 12, 12, 0))) << engine->ErrorText;
    RecordingTarget picture(kWidth, 10);
    ASSERT_TRUE(engine->DrawFlowChart(&picture));
    const std::vector<std::string> got = picture.Lines();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/flow_chart_male_1984.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : got) out << line << '\n';
    }
    const std::vector<std::string> want = ReadLines(path);
    ASSERT_FALSE(want.empty()) << "missing " << path;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "call " << i;
    EXPECT_EQ(got.size(), want.size());
}

// The main window's order after a cast: the moment now, read back, the chart
// drawn; then a click on the grid and the chart again.
TEST_F(FlowChart, AfterCastSequenceDrawsTheMomentNow) {
    const std::unique_ptr<CVornEx> engine = Cast1984(0);
    ASSERT_TRUE(engine->SetFlowMomentNow()) << engine->ErrorText;
    TShortDate moment;
    engine->GetFlowMoment(moment);
    EXPECT_EQ(moment, Moment(2026, 12, 12, 12, 0));
    ImageCanvas picture(kWidth, 10);
    ASSERT_TRUE(engine->DrawFlowChart(&picture)) << engine->ErrorText;
    FlowChartFacts facts;
    ASSERT_TRUE(engine->FlowChartFactsOf(facts));
    EXPECT_EQ(facts.FlowHeader[0], "公历:2026年12月12日12时0分(输入时间)");
    EXPECT_TRUE(picture.Image.save(QStringLiteral(QORVEL_BUILD_DIR "/flow_chart_male_1984.png")));
    const QRect ink = InkBox(picture.Image, Dark);
    EXPECT_GT(ink.height(), picture.Image.height() / 2);

    const FlowRect years = engine->PictureState.Flow.FlowRows[1].Rect;
    const int cw = kWidth / engine->PictureState.Flow.FlowCellsPerRow;
    ASSERT_EQ(engine->ClickFlowGrid(2 * cw + cw / 2, (years.Top + years.Bottom) / 2), 0) << engine->ErrorText;
    ASSERT_TRUE(engine->DrawFlowChart(&picture));
    EXPECT_EQ(engine->PictureState.Flow.FlowRows[1].Selected, 2);
}

// With the program's own font metrics the picture holds the whole grid: the
// second line of every cell of the last row and the bottom rule, at the font
// sizes the interface steps give.
TEST_F(FlowChart, PictureHoldsTheLastRowAndItsBottomRule) {
    const std::unique_ptr<CVornEx> engine = Cast1984(0);
    ASSERT_TRUE(engine->SetFlowMoment(Moment(2026, 12, 12, 12, 0))) << engine->ErrorText;
    for (const int size : {9, 11, 14, 18}) {
        engine->FontSize = size;
        ImageCanvas picture(kWidth, 10);
        ASSERT_TRUE(engine->DrawFlowChart(&picture)) << engine->ErrorText;
        const FlowRect last = engine->PictureState.Flow.FlowRows.back().Rect;
        EXPECT_LT(last.Bottom, picture.Image.height()) << size;
        // The rule is drawn across the picture on its bottom edge.
        int dark = 0;
        for (int x = 0; x < kWidth; x += 10) dark += Dark(picture.Image.pixel(x, last.Bottom)) ? 1 : 0;
        EXPECT_GT(dark, kWidth / 10 - 3) << size;
    }
}

}  // namespace

}  // namespace qorvel
