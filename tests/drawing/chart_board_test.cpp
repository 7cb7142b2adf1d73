// The chart board on real casts: its height, the click rectangles from the
// board's formulas on the recording backend (14 pt: W = H = 18.667, g =
// 4.667, L = 23.333; 20 pt: 26.667), the pre-luck rows, the recorded calls of
// one whole board kept in data/board_style1.txt (QORVEL_UPDATE_GOLDEN=1
// rewrites it; check it by hand before committing), and the six styles
// painted as PNG files in the build folder for a look.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/chart_board.h"
#include "drawing/image_canvas.h"
#include "drawing_fixture.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

// The facade measures in single precision, as the board's formulas do.
constexpr double kEm14 = double(float(14 * 96 / 72.0));
constexpr double kEm20 = double(float(20 * 96 / 72.0));
constexpr int kBoardWidth = 760;

class ChartBoard : public EngineHome {
protected:
    // Board settings in dat/pan.ini: the five row switches and bYunBefore.
    void BoardSettings(bool rows, bool before, int style0OldBk = 1) {
        std::string text = "[set]\r\n";
        const char* v = rows ? "1" : "0";
        for (const char* key : {"bZhuMoreZhi", "bZhuMoreDi", "bZhuMoreKong", "bYunMoreZhi", "bYunMoreYin"})
            text += std::string(key) + "=" + v + "\r\n";
        text += std::string("bYunBefore=") + (before ? "1" : "0") + "\r\n";
        text += "bOldBk=" + std::to_string(style0OldBk) + "\r\n";
        std::ofstream(ProgramFolder() + "dat/pan.ini", std::ios::binary) << text;
    }

    // A cast and its board drawn on the picture.
    std::unique_ptr<CVornEx> Drawn(PictureTarget& picture, int style, const TMlInfo& birth) {
        std::unique_ptr<CVornEx> engine = Engine(nullptr);
        EXPECT_TRUE(Cast(*engine, birth)) << engine->ErrorText;
        engine->DrawChartBoard(&picture, style);
        return engine;
    }

    static TMlInfo Male1984() { return Birth("张三", 1984, 6, 1, 12, 0, true, "北京", 116.4f, 39.9f); }
};

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(ChartBoard, HeightFollowsTheRowSwitchesAndThePreLuckRows) {
    struct Case {
        bool rows, before;
        int startAge;  // 0: as the cast gives it
        int wantRows;
    };
    const Case cases[] = {
        {true, true, 5, 59},  {false, false, 5, 47}, {true, false, 5, 54},
        {false, true, 5, 52}, {true, true, 1, 54},  // a luck start of 1 has no rows before it
    };
    for (const Case& c : cases) {
        BoardSettings(c.rows, c.before);
        RecordingTarget picture(kBoardWidth, 10);
        std::unique_ptr<CVornEx> engine = Engine(nullptr);
        ASSERT_TRUE(Cast(*engine, Male1984()));
        engine->Results.StartAge = static_cast<uint8_t>(c.startAge);
        ASSERT_TRUE(engine->FitBoardPicture(&picture, 14, "宋体"));
        EXPECT_EQ(picture.Height(), int(c.wantRows * kEm14)) << c.wantRows;
        EXPECT_EQ(engine->PictureState.BoardPanelHeight, int(int(c.wantRows * kEm14) + 3 * kEm14));
        EXPECT_FALSE(picture.DrawingOpen());
        const size_t before = picture.Calls.size();
        ASSERT_TRUE(engine->FitBoardPicture(&picture, 14, "宋体"));  // same height: nothing resized
        EXPECT_EQ(picture.Height(), int(c.wantRows * kEm14));
        EXPECT_EQ(picture.Calls.size(), before + 2);  // one measuring drawing: Begin, End
    }
}

TEST_F(ChartBoard, DrawingStoresThePictureAndStyleAndEndsItsDrawing) {
    BoardSettings(true, true);
    RecordingTarget picture(kBoardWidth, 10);
    const std::unique_ptr<CVornEx> engine = Drawn(picture, 3, Male1984());
    EXPECT_EQ(engine->PictureState.BoardImage, &picture);
    EXPECT_EQ(engine->PictureState.BoardStyle, 3);
    EXPECT_FALSE(picture.DrawingOpen());
    EXPECT_EQ(picture.Height(), int(59 * kEm14));
    // Style 6 is the minimal board: it stores its picture and style too.
    RecordingTarget other(kBoardWidth, 10);
    engine->DrawChartBoard(&other, 6);
    EXPECT_FALSE(other.Calls.empty());
    EXPECT_EQ(engine->PictureState.BoardImage, &other);
    EXPECT_EQ(engine->PictureState.BoardStyle, 6);
    // Other values draw nothing and store nothing.
    RecordingTarget none(kBoardWidth, 10);
    engine->DrawChartBoard(&none, 7);
    engine->DrawChartBoard(&none, -1);
    EXPECT_TRUE(none.Calls.empty());
    EXPECT_EQ(engine->PictureState.BoardImage, &other);
}

TEST_F(ChartBoard, ClickRectanglesFollowTheFormulas) {
    BoardSettings(true, true);
    RecordingTarget picture(kBoardWidth, 10);
    const std::unique_ptr<CVornEx> engine = Drawn(picture, 1, Male1984());
    const TClickVorn_Data& d = engine->ClickData;
    const double w = kEm14, h = kEm14, g = h / 4, l = h + g, w20 = kEm20;
    const double c = (kBoardWidth - 2 * w) * 0.25;
    const int c2 = kBoardWidth / 10;
    // Pillars: columns from trunc(W) by c; rows from the recorded stem texts.
    int x = int(w);
    for (size_t p = 0; p < 4; ++p) {
        const TClickVorn_Data::Rect r = d.PillarRects[p];
        EXPECT_EQ(r.Left, int(x + (c - w20) / 2)) << p;
        EXPECT_EQ(r.Right, int(r.Left + w20)) << p;
        EXPECT_EQ(r.Bottom, int(r.Top + w20 + g + w20)) << p;
        EXPECT_EQ(r.Top, d.PillarRects[0].Top);
        x = int(x + c);
    }
    for (size_t i = 0; i < 10; ++i) {
        const TClickVorn_Data::Rect r = d.LuckRects[i];
        EXPECT_EQ(r.Left, int(int(i) * c2 + (c2 - w) / 2)) << i;
        EXPECT_EQ(r.Right, int(r.Left + w)) << i;
        EXPECT_EQ(r.Bottom, int(r.Top + l + h)) << i;
    }
    // The grid: item k = 10 l + r; the first row starts one pixel right.
    for (int k = 0; k < 100; ++k) {
        const int row = k % 10, col = k / 10;
        const TClickVorn_Data::Rect r = d.YearRects[static_cast<size_t>(k)];
        const int x0 = (row == 0 ? 1 : 0) + col * c2;
        EXPECT_EQ(r.Left, int(x0 + (c2 - 2 * w) / 2)) << k;
        EXPECT_EQ(r.Right, int(r.Left + 2 * w)) << k;
        EXPECT_EQ(r.Bottom, int(r.Top + h)) << k;
        EXPECT_EQ(r.Top, d.YearRects[static_cast<size_t>(row)].Top) << k;
        if (row > 0) {
            EXPECT_EQ(r.Top, int(d.YearRects[static_cast<size_t>(k - 1)].Top + l)) << k;
        }
    }
    EXPECT_EQ(d.YearRects[0].Left, d.YearRects[1].Left + 1);
    // The texts stand where their rectangles say: the grid's first stem.
    bool found = false;
    for (const RecordedCall& call : picture.CallsOf("DrawText"))
        if (std::abs(call.Coords[0] - (1 + (c2 - 2 * w) / 2)) < 1e-3 && call.Coords[1] == d.YearRects[0].Top)
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(ChartBoard, TheCurrentAgeIsUnderlinedInRedOnlyInsideTheGrid) {
    BoardSettings(false, false);
    RecordingTarget picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Engine(nullptr);
    ASSERT_TRUE(Cast(*engine, Male1984()));
    const int k = 7;
    engine->CurrentAge = engine->Results.StartAge + k;
    engine->DrawChartBoard(&picture, 0);
    const std::vector<RecordedCall> lines = picture.CallsOf("DrawLine");
    ASSERT_EQ(lines.size(), 1u);
    const TClickVorn_Data::Rect r = engine->ClickData.YearRects[k];
    EXPECT_EQ(lines[0].Line(), "DrawLine " + std::to_string(r.Left) + " " + std::to_string(r.Bottom) + " " +
                                   std::to_string(r.Right) + " " + std::to_string(r.Bottom) +
                                   " | pen FF0000 1.8 solid | aa");
    for (const int age : {0, int(engine->Results.StartAge) + 100}) {
        RecordingTarget again(kBoardWidth, 10);
        engine->CurrentAge = age;
        engine->DrawChartBoard(&again, 0);
        EXPECT_TRUE(again.CallsOf("DrawLine").empty()) << age;
    }
}

TEST_F(ChartBoard, StyleZeroGridIsBlackWhileItsPillarsAreRed) {
    BoardSettings(false, false);
    RecordingTarget picture(kBoardWidth, 10);
    const std::unique_ptr<CVornEx> engine = Drawn(picture, 0, Male1984());
    const TClickVorn_Data& d = engine->ClickData;
    int gridTexts = 0, luckTexts = 0;
    for (const RecordedCall& c : picture.CallsOf("DrawText")) {
        const double y = c.Coords[1];
        if (y >= d.YearRects[0].Top && y <= d.YearRects[9].Top && std::abs(c.Font.Em - kEm14) < 1e-6) {
            EXPECT_EQ(c.TextColour, clBlack) << c.Text;
            ++gridTexts;
        }
        if (int(y) == d.LuckRects[0].Top) {
            EXPECT_EQ(c.TextColour, clRed) << c.Text;
            ++luckTexts;
        }
    }
    EXPECT_EQ(gridTexts, 200);
    EXPECT_EQ(luckTexts, 10);
}

TEST_F(ChartBoard, PreLuckRowsSpreadTheYearsBeforeTheLuck) {
    BoardSettings(false, true);
    std::unique_ptr<CVornEx> engine = Engine(nullptr);
    ASSERT_TRUE(Cast(*engine, Male1984()));
    const int width = 600;
    RecordingTarget picture(width, 600);
    engine->Results.StartAge = 1;
    EXPECT_EQ(engine->DrawPreLuckRows(&picture, 100), 0);
    engine->Results.StartAge = 12;
    const int rh = int(kEm14 * 1.1);
    const int y = 100 + rh / 2;
    EXPECT_EQ(engine->DrawPreLuckRows(&picture, 100), y + 4 * rh + rh / 2);
    const double label = 2 * kEm14;  // "小运" without its trailing full-width space
    const int cw = std::min(int((width - 3 - label) / 11), int(3 * kEm14));
    EXPECT_LT(cw, int(3 * kEm14));  // eleven columns of three 国 do not fit
    std::vector<std::string> ages;
    for (const RecordedCall& c : picture.CallsOf("DrawText"))
        if (c.Coords[1] == y + 2 * rh) ages.push_back(c.Text);
    EXPECT_EQ(ages, (std::vector<std::string>{"岁数　", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}));
    // The last column: age 11 centred in column 10.
    for (const RecordedCall& c : picture.CallsOf("DrawText"))
        if (c.Text == "11" && c.Coords[1] == y + 2 * rh) {
            EXPECT_NEAR(c.Coords[0], int(label + 3) + 10 * cw + (cw - kEm14) / 2, 1e-3);
        }
}

TEST_F(ChartBoard, AChartCastAgainForgetsTheSelection) {
    BoardSettings(false, false);
    std::unique_ptr<CVornEx> engine = Engine(nullptr);
    ASSERT_TRUE(Cast(*engine, Male1984()));
    TClickVorn_Data& d = engine->ClickData;
    d.SelectedIndex = 20;
    d.SelectionOn = 1;
    d.YearSelected[6] = 1;
    d.SelectedRect = {1, 2, 3, 4};
    d.RelationLists[1] = "4,15";
    ASSERT_TRUE(Cast(*engine, Birth("李四", 1990, 3, 15, 0, 10, false, "成都", 104.06f, 30.67f)));
    EXPECT_EQ(d.SelectedIndex, -1);
    EXPECT_EQ(d.SelectionOn, 0);
    EXPECT_EQ(d.YearSelected[6], 0);
    EXPECT_EQ(d.SelectedRect, TClickVorn_Data::Rect{});
    EXPECT_EQ(d.RelationTextLength(), 0);
}

TEST_F(ChartBoard, RecordedCallsMatchTheGoldenFile) {
    BoardSettings(true, true);
    RecordingTarget picture(kBoardWidth, 10);
    TMlInfo birth = Male1984();
    birth.Place = "北京市朝阳区";
    const std::unique_ptr<CVornEx> engine = Drawn(picture, 1, birth);
    const std::vector<std::string> got = picture.Lines();
    const std::string path = std::string(QORVEL_TEST_DATA) + "/board_style1.txt";
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : got) out << line << '\n';
    }
    const std::vector<std::string> want = ReadLines(path);
    ASSERT_FALSE(want.empty()) << "missing " << path;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "call " << i;
    EXPECT_EQ(got.size(), want.size());
}

// Paints every style (style 0 with and without the old paper) into the build
// folder as board_style<N>.png for a look at the picture.
TEST_F(ChartBoard, EveryStylePaintsAsPng) {
    for (int style = -1; style <= 5; ++style) {
        BoardSettings(true, true, style == -1 ? 1 : 0);
        ImageCanvas picture(kBoardWidth, 10);
        std::unique_ptr<CVornEx> engine = Engine(nullptr);
        ASSERT_TRUE(Cast(*engine, Male1984()));
        engine->DrawChartBoard(&picture, style < 0 ? 0 : style);
        ASSERT_EQ(picture.Image.height(), engine->PictureState.BoardHeight);
        const std::string name =
            style < 0 ? "board_style0_old_paper.png" : "board_style" + std::to_string(style) + ".png";
        EXPECT_TRUE(picture.Image.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/" + name))) << name;
        // Something was drawn over the background in the middle of the grid.
        const QRect ink = InkBox(picture.Image, Dark);
        EXPECT_GT(ink.height(), picture.Image.height() / 2) << style;
    }
}

}  // namespace

}  // namespace qorvel
