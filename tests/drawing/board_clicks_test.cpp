// Clicks on the chart board of a real cast and the marks they draw, on the
// recording backend (14 pt: W = H = 18.667), and the minimal board (style 6).
// The recorded calls of a board with a selected year and of the minimal board
// are kept in data/board_selected_year.txt and data/board_minimal.txt
// (QORVEL_UPDATE_GOLDEN=1 rewrites them; check them by hand before
// committing); both are painted as PNG files in the build folder for a look.
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "drawing/board_marks.h"
#include "drawing/image_canvas.h"
#include "drawing_fixture.h"
#include "pictures/board_selection.h"

namespace qorvel {

namespace {

constexpr int kBoardWidth = 760;
constexpr int kYearItem = TClickVorn_Data::kFirstYearItem;

class BoardClicks : public EngineHome {
protected:
    void Settings(bool oldBk, const char* bkcolor = "16777215") {
        std::string text = "[set]\r\nbYunBefore=1\r\nbkcolor=";
        text += bkcolor;
        text += "\r\nbOldBk=";
        text += oldBk ? "1" : "0";
        text += "\r\n";
        std::ofstream(ProgramFolder() + "dat/pan.ini", std::ios::binary) << text;
    }

    std::unique_ptr<CVornEx> Cast1984() {
        std::unique_ptr<CVornEx> engine = Engine(nullptr);
        EXPECT_TRUE(Cast(*engine, Birth("张三", 1984, 6, 1, 12, 0, true, "北京", 116.4f, 39.9f)));
        return engine;
    }
    // The relation lines only: the red underline of the current age is not one.
    static int RelationLineCount(const std::vector<RecordedCall>& calls) {
        int n = 0;
        for (const RecordedCall& c : calls)
            if (c.Op == "DrawLine" && c.Pen.Width == 1.0) ++n;
        return n;
    }

    static TClickVorn_Data::Rect ItemRect(const CVornEx& engine, int index) {
        TClickVorn_Data::Rect r;
        engine.GetBoardItemRect(index, r);
        return r;
    }
    // A click in the middle of an item.
    static void ClickItem(CVornEx& engine, int index) {
        const board::Point p = board::SelectionCentre(ItemRect(engine, index));
        engine.ClickChartBoard(p.X, p.Y);
    }
    // The first year of the grid whose branch is 申: it meets the chart's 寅,
    // 巳 and 子 (甲子 己巳 丙寅 甲午).
    static int YearOfMonkey(const CVornEx& engine) {
        for (int k = 0; k < TClickVorn_Data::kYearItems; ++k)
            if (FloorMod(engine.ClickData.YearNumbers[static_cast<size_t>(k)], 12) == 9) return kYearItem + k;
        return -1;
    }

    // The calls of the last drawing on the picture.
    static std::vector<RecordedCall> LastDrawing(const RecordingTarget& picture) {
        std::vector<RecordedCall> calls;
        for (const RecordedCall& c : picture.Calls) {
            if (c.Op == "Begin") calls.clear();
            calls.push_back(c);
        }
        return calls;
    }
    static int Count(const std::vector<RecordedCall>& calls, const std::string& op, const std::string& text = "") {
        int n = 0;
        for (const RecordedCall& c : calls)
            if (c.Op == op && (text.empty() || c.Text.find(text) != std::string::npos)) ++n;
        return n;
    }
};

std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void ExpectGolden(const std::vector<std::string>& got, const std::string& name) {
    const std::string path = std::string(QORVEL_TEST_DATA) + "/" + name;
    if (const char* update = std::getenv("QORVEL_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : got) out << line << '\n';
    }
    const std::vector<std::string> want = ReadLines(path);
    ASSERT_FALSE(want.empty()) << "missing " << path;
    for (size_t i = 0; i < want.size() && i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << name << " call " << i;
    EXPECT_EQ(got.size(), want.size()) << name;
}

TEST_F(BoardClicks, AClickSelectsAYearAndASecondClickClearsIt) {
    Settings(false);
    RecordingTarget picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&picture, 1);
    const int year = YearOfMonkey(*engine);
    ASSERT_GE(year, kYearItem);

    ClickItem(*engine, year);
    const TClickVorn_Data& d = engine->ClickData;
    EXPECT_EQ(d.SelectedIndex, year);
    EXPECT_EQ(d.SelectionOn, 1);
    EXPECT_EQ(d.SelectedRect, ItemRect(*engine, year));
    EXPECT_EQ(engine->SelectedYearAge(), year - kYearItem + engine->Results.StartAge);
    std::vector<RecordedCall> drawn = LastDrawing(picture);
    EXPECT_GT(RelationLineCount(drawn), 3);
    EXPECT_EQ(Count(drawn, "DrawText", "三会"), 1);
    EXPECT_EQ(Count(drawn, "DrawText", "运势:"), 1);
    int smallLuck = 0;
    for (const RecordedCall& c : drawn)
        if (c.Op == "DrawText" && c.TextColour == Rgb{0xA3, 0x51, 0x2D}) ++smallLuck;
    EXPECT_EQ(smallLuck, 1);

    // Another item takes the selection over.
    ClickItem(*engine, 2);
    EXPECT_EQ(d.SelectedIndex, 2);
    EXPECT_EQ(d.YearSelected[static_cast<size_t>(year - kYearItem)], 0);
    EXPECT_EQ(engine->SelectedYearAge(), -1);
    drawn = LastDrawing(picture);
    EXPECT_EQ(Count(drawn, "DrawText", "运势:"), 0);  // no year box for a pillar

    // The year again, twice: the second click clears it, the age stays.
    ClickItem(*engine, year);
    ClickItem(*engine, year);
    EXPECT_EQ(d.SelectionOn, 0);
    EXPECT_EQ(d.YearSelected[static_cast<size_t>(year - kYearItem)], 0);
    EXPECT_EQ(engine->SelectedYearAge(), year - kYearItem + engine->Results.StartAge);
    EXPECT_GT(d.RelationTextLength(), 0);  // collected also when cleared
    drawn = LastDrawing(picture);
    EXPECT_EQ(drawn.front().Op, "Begin");
    EXPECT_EQ(RelationLineCount(drawn), 0);
    EXPECT_EQ(Count(drawn, "DrawEllipse"), 0);
    EXPECT_EQ(Count(drawn, "DrawText", "三会"), 0);
    EXPECT_EQ(Count(drawn, "DrawText", "运势:"), 0);
    for (const RecordedCall& c : drawn)
        if (c.Op == "DrawText") {
            EXPECT_NE(c.TextColour, (Rgb{0xA3, 0x51, 0x2D})) << c.Text;
        }
}

TEST_F(BoardClicks, ClicksBetweenItemsAndInStyleSixChangeNothing) {
    Settings(false);
    RecordingTarget picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&picture, 2);
    ClickItem(*engine, 20);
    const TClickVorn_Data before = engine->ClickData;
    const size_t calls = picture.Calls.size();
    // Between two pillars, and on the right side of a year (outside it).
    const TClickVorn_Data::Rect r = ItemRect(*engine, 0);
    engine->ClickChartBoard(r.Right, r.Top);
    engine->ClickChartBoard(ItemRect(*engine, 30).Right, ItemRect(*engine, 30).Top);
    engine->ClickChartBoard(0, 0);
    EXPECT_EQ(picture.Calls.size(), calls);
    EXPECT_EQ(engine->ClickData.SelectedIndex, before.SelectedIndex);
    EXPECT_EQ(engine->ClickData.YearSelected, before.YearSelected);

    // Style 6: no click, no marks; the selection comes back with style 2.
    engine->DrawChartBoard(&picture, 6);
    EXPECT_EQ(engine->PictureState.BoardStyle, 6);
    EXPECT_EQ(engine->SelectedYearAge(), -1);
    const size_t minimalCalls = picture.Calls.size();
    ClickItem(*engine, 40);
    EXPECT_EQ(picture.Calls.size(), minimalCalls);
    EXPECT_EQ(engine->ClickData.SelectedIndex, 20);
    std::vector<RecordedCall> drawn = LastDrawing(picture);
    EXPECT_EQ(Count(drawn, "DrawLine"), 0);
    EXPECT_EQ(Count(drawn, "DrawRectangle"), 1);  // the background only
    engine->DrawChartBoard(&picture, 2);
    drawn = LastDrawing(picture);
    EXPECT_GT(Count(drawn, "DrawEllipse"), 0);
    EXPECT_EQ(engine->SelectedYearAge(), 20 - kYearItem + engine->Results.StartAge);
}

TEST_F(BoardClicks, LinesJoinTheCentreToStemAndBranchPoints) {
    // Lists set by hand over the rectangles of a drawn board.
    Settings(false);
    RecordingTarget picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&picture, 1);
    TClickVorn_Data click = engine->ClickData;
    click.SelectedRect = ItemRect(*engine, 0);
    click.RelationLists = {"1*", "", "", "", "2_3_24_*", "", "", "5*"};
    RecordingTarget target(kBoardWidth, 1200);
    MImagePlus plus;
    {
        const MImagePlus::Attachment drawing = plus.AttachDC(target);
        DrawRelationLines(plus, click, 0xFFFFFF);
    }
    const board::Point s = board::SelectionCentre(click.SelectedRect);
    auto rect = [&](int i) { return ItemRect(*engine, i); };
    // Luck pillar 5: stem point; pillar 1: branch point; year 24: branch right of its stem.
    const board::Point luckStem{rect(5).Left + (rect(5).Right - rect(5).Left) / 2,
                                rect(5).Top + (rect(5).Bottom - rect(5).Top) / 4};
    const board::Point pillarBranch{rect(1).Left + (rect(1).Right - rect(1).Left) / 2,
                                    rect(1).Top + 3 * ((rect(1).Bottom - rect(1).Top) / 4)};
    auto branch = [&](int i) { return board::RelationPoint(rect(i), i, false); };
    const board::Point yearBranch{rect(24).Left + 3 * ((rect(24).Right - rect(24).Left) / 4),
                                  rect(24).Top + (rect(24).Bottom - rect(24).Top) / 2};
    EXPECT_EQ(branch(24), yearBranch);
    auto line = [](board::Point a, board::Point b, const char* colour) {
        return "DrawLine " + std::to_string(a.X) + " " + std::to_string(a.Y) + " " + std::to_string(b.X) + " " +
               std::to_string(b.Y) + " | pen " + colour + " 1 solid | aa";
    };
    std::vector<std::string> lines;
    for (const RecordedCall& c : target.CallsOf("DrawLine")) lines.push_back(c.Line());
    const std::vector<std::string> want{
        line(s, luckStem, "00A000"),      // list 7 first
        line(s, pillarBranch, "FF0000"),  // then list 0
        line(s, branch(2), "92009F"),          line(branch(2), branch(3), "92009F"),
        line(branch(3), yearBranch, "92009F"), line(yearBranch, s, "92009F"),  // closing line
    };
    EXPECT_EQ(lines, want);
    // A circle at the centre and at every point, filled with the background.
    const std::vector<RecordedCall> circles = target.CallsOf("DrawEllipse");
    ASSERT_EQ(circles.size(), 2u + 2u + 4u);
    EXPECT_EQ(circles[0].Coords, (std::vector<double>{s.X - 2.0, s.Y - 2.0, 5, 5}));
    EXPECT_EQ(target.CallsOf("FillEllipse").size(), circles.size());
}

TEST_F(BoardClicks, YearBoxTextAndItsRange) {
    Settings(false);
    RecordingTarget picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&picture, 1);
    ClickItem(*engine, kYearItem + 30);
    const int age = engine->SelectedYearAge();
    EXPECT_EQ(age, engine->Results.StartAge + 30);
    const std::string text = engine->SelectedYearInfoText();
    EXPECT_EQ(text, "财+2.6，官+2.7，印-0.3，食-1.8，比-3.1，日元-10.7，运势:66分");
    EXPECT_EQ(int(engine->LuckTable.CombinedScores[static_cast<size_t>(age - 1)]), 66);
    // The last year of the grid still has its box; one more age has none.
    engine->ClickData.SelectedIndex = kYearItem + 99;
    EXPECT_FALSE(engine->SelectedYearInfoText().empty());
    engine->ClickData.SelectedIndex = kYearItem + 100;
    EXPECT_EQ(engine->SelectedYearAge(), engine->Results.StartAge + 100);
    EXPECT_EQ(engine->SelectedYearInfoText(), "");
    engine->ClickData.SelectedIndex = 3;
    EXPECT_EQ(engine->SelectedYearInfoText(), "");
}

TEST_F(BoardClicks, AYearWithoutRelationsStillGetsItsBoxUnderTheNotice) {
    Settings(false);
    RecordingTarget picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&picture, 1);
    ClickItem(*engine, kYearItem + 5);
    engine->ClickData.RelationLists = {};
    engine->DrawChartBoard(&picture, 1);
    const std::vector<RecordedCall> drawn = LastDrawing(picture);
    double noticeY = -1, boxY = -1;
    for (const RecordedCall& c : drawn) {
        if (c.Op == "DrawText" && c.Text == "没有冲合关系！") noticeY = c.Coords[1];
        if (c.Op == "DrawText" && c.Text.find("运势:") != std::string::npos) boxY = c.Coords[1];
    }
    ASSERT_GE(noticeY, 0);
    EXPECT_GT(boxY, noticeY + 18);
    EXPECT_EQ(RelationLineCount(drawn), 0);
}

TEST_F(BoardClicks, ANewCastForgetsTheSelectedYear) {
    // As the main window's mouse-up and 流年分析 ask: after a click the age,
    // after a new cast -1 until the next click.
    Settings(false);
    RecordingTarget picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&picture, 0);
    ClickItem(*engine, kYearItem + 12);
    EXPECT_EQ(engine->SelectedYearAge(), engine->Results.StartAge + 12);
    ASSERT_TRUE(Cast(*engine, Birth("李四", 1990, 3, 15, 0, 10, false, "成都", 104.06f, 30.67f)));
    EXPECT_EQ(engine->SelectedYearAge(), -1);
    engine->DrawChartBoard(&picture, 0);
    ClickItem(*engine, kYearItem + 1);
    EXPECT_EQ(engine->SelectedYearAge(), engine->Results.StartAge + 1);
}

TEST_F(BoardClicks, MinimalBoardHasTheFullHeightAndAPlainBackground) {
    Settings(true, "12632256");  // bkcolor C0C0C0
    RecordingTarget full(kBoardWidth, 10), minimal(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&full, 0);
    const TClickVorn_Data::Rect rect = ItemRect(*engine, kYearItem + 3);
    engine->DrawChartBoard(&minimal, 6);
    EXPECT_EQ(minimal.Height(), full.Height());
    EXPECT_EQ(engine->PictureState.BoardImage, &minimal);
    EXPECT_EQ(ItemRect(*engine, kYearItem + 3), rect);  // no click rectangles written
    const std::vector<RecordedCall> fills = minimal.CallsOf("FillRectangle");
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Line().find("solid FFFFFF") != std::string::npos, true) << fills[0].Line();
    // Black text; the years before the luck keep their grey rows (labels and four per year).
    int grey = 0;
    for (const RecordedCall& c : minimal.CallsOf("DrawText")) {
        if (c.TextColour == Rgb{0x80, 0x80, 0x80}) {
            ++grey;
            EXPECT_FALSE(c.Font.Bold) << c.Text;
        } else {
            EXPECT_EQ(c.TextColour, clBlack) << c.Text;
        }
    }
    EXPECT_EQ(grey, 4 + 4 * (engine->Results.StartAge - 1));
    EXPECT_TRUE(minimal.CallsOf("DrawImage").empty());
    EXPECT_TRUE(minimal.CallsOf("DrawLine").empty());
}

TEST_F(BoardClicks, RecordedCallsMatchTheGoldenFiles) {
    Settings(false);
    RecordingTarget picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&picture, 1);
    ClickItem(*engine, YearOfMonkey(*engine));
    ExpectGolden(RecordingTarget(picture).Lines(), "board_selected_year.txt");
    RecordingTarget minimal(kBoardWidth, 10);
    engine->DrawChartBoard(&minimal, 6);
    ExpectGolden(minimal.Lines(), "board_minimal.txt");
}

// board_selected_year.png and board_minimal.png in the build folder.
TEST_F(BoardClicks, SelectedYearAndMinimalBoardPaintAsPng) {
    Settings(false);
    ImageCanvas picture(kBoardWidth, 10);
    std::unique_ptr<CVornEx> engine = Cast1984();
    engine->DrawChartBoard(&picture, 1);
    ClickItem(*engine, YearOfMonkey(*engine));
    EXPECT_TRUE(picture.Image.save(QStringLiteral(QORVEL_BUILD_DIR "/board_selected_year.png")));
    ImageCanvas minimal(kBoardWidth, 10);
    engine->DrawChartBoard(&minimal, 6);
    EXPECT_EQ(minimal.Image.height(), picture.Image.height());
    EXPECT_TRUE(minimal.Image.save(QStringLiteral(QORVEL_BUILD_DIR "/board_minimal.png")));
    const QRect ink = InkBox(minimal.Image, Dark);
    EXPECT_GT(ink.height(), minimal.Image.height() / 2);
}

}  // namespace

}  // namespace qorvel
