// The twelve-palace and one-palm pictures: geometry, the metrics of the cell
// bands, headers, palace names, marks, the one-palm count and the clicks,
// checked on the recording backend; the recorded calls of both pictures of
// one cast are kept in data/palace_male_2000.txt and data/one_palm_male_2000.txt
// (QORVEL_UPDATE_GOLDEN=1 rewrites them; check a rewritten file by hand), and
// both pictures are painted into PNG files in the build folder for a look.
#include "drawing/gong12.h"

#include <fstream>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "drawing/image_canvas.h"
#include "drawing_fixture.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

const Rgb kRedRgb{0xFF, 0, 0};
const Rgb kGreenRgb{0, 0x80, 0};
const Rgb kDarkBlueRgb{0, 0, 0x80};

int B(std::string_view name) {
    for (int b = 0; b < 12; ++b)
        if (kBranchNames[static_cast<size_t>(b)] == name) return b;
    ADD_FAILURE() << "no branch " << name;
    return 0;
}

// 甲子 丙寅 戊辰 庚申, life palace as given, lunar month 1 day 1, pillar year 1984.
PalaceChartData Chart(bool male = true, int life = 1, std::array<int16_t, 4> pillars = {1, 3, 5, 57}) {
    PalaceChartData d;
    d.IsMale = male ? 1 : 0;
    d.Pillars = pillars;
    d.LifePalaceBranch = static_cast<int16_t>(life);
    d.BirthDate.Year = 1984;
    d.LunarDate.Month = 1;
    d.LunarDate.Day = 1;
    d.LunarText = "一九八四年正月初一日子时";
    d.i12GongShenSha = 1;
    d.bkcolor = 0xFFFFFF;
    return d;
}

std::vector<std::string> Texts(const RecordingTarget& t) {
    std::vector<std::string> out;
    for (const RecordedCall& c : t.CallsOf("DrawText")) out.push_back(c.Text);
    return out;
}

bool HasText(const RecordingTarget& t, const std::string& text) {
    for (const std::string& s : Texts(t))
        if (s == text) return true;
    return false;
}

class PalacePicture : public EngineHome {
protected:
    void Bind(const PalaceChartData& d, int width = 800, int height = 550) {
        target = std::make_unique<RecordingTarget>(width, height);
        gong.BindImage(target.get());
        gong.SetImagePlus(&plus);
        gong.SetChartData(d);
    }
    std::unique_ptr<RecordingTarget> target;
    MImagePlus plus;
    MGong12 gong;
};

TEST_F(PalacePicture, GeometryOfTheFormsPicture) {
    Bind(Chart());
    EXPECT_EQ(gong.Q, 200);
    EXPECT_EQ(gong.Qh, 137);
    EXPECT_EQ(gong.W2, 400);
    EXPECT_EQ(gong.H2, 275);
    struct Cell {
        int k, x, y;
        const char* branch;
    };
    for (const Cell& c : std::vector<Cell>{{0, 600, 138, "酉"},
                                           {4, 0, 1, "巳"},
                                           {10, 600, 412, "亥"},
                                           {7, 0, 412, "寅"},
                                           {9, 400, 412, "子"},
                                           {3, 200, 1, "午"}}) {
        EXPECT_EQ(gong.CellCorner(c.k).X, c.x) << c.k;
        EXPECT_EQ(gong.CellCorner(c.k).Y, c.y) << c.k;
        EXPECT_EQ(MGong12::CellOfBranch(B(c.branch)), c.k);
    }
}

TEST_F(PalacePicture, MetricsHoldTheCellBands) {
    Bind(Chart());
    ASSERT_TRUE(gong.DrawPalacePicture(1));
    EXPECT_EQ(gong.LineHeight, 18);
    EXPECT_EQ(gong.CharWidth, 21);
    // The palace of 巳 (cell 4 at (0, 1)) holds 岁破, 死符, 劫煞: dark blue, one character a line from Y + 46.
    std::vector<std::pair<double, double>> unlucky;
    double lowest = 0;
    for (const RecordedCall& c : target->CallsOf("DrawText"))
        if (c.TextColour == kDarkBlueRgb && c.Coords[0] < 200 && c.Coords[1] < 138) {
            unlucky.emplace_back(c.Coords[0], c.Coords[1]);
            lowest = std::max(lowest, c.Coords[1] + gong.LineHeight);
        }
    ASSERT_EQ(unlucky.size(), 6u);
    EXPECT_EQ(unlucky[0], (std::pair<double, double>{5, 47}));
    EXPECT_EQ(unlucky[1], (std::pair<double, double>{5, 65}));
    EXPECT_EQ(unlucky[2], (std::pair<double, double>{26, 47}));
    EXPECT_EQ(lowest, 1 + 82);
    // The palace names stand on the bottom line Y + 114.
    bool nameLine = false;
    for (const RecordedCall& c : target->CallsOf("DrawText"))
        if (c.Text == "巳" && c.Coords[0] == 5) nameLine = c.Coords[1] == 1 + 114;
    EXPECT_TRUE(nameLine);
    EXPECT_LT(lowest, 1 + 114);
}

TEST_F(PalacePicture, HeaderPalaceNamesAndMarks) {
    // Life palace 子 and a 子 year: at age 1 the annual and the small-luck palace are both 子.
    Bind(Chart(true, B("子")));
    ASSERT_TRUE(gong.DrawPalacePicture(1));
    EXPECT_TRUE(HasText(*target, "★十二宫位神煞图★"));
    EXPECT_TRUE(HasText(*target, "乾造：甲子 丙寅 戊辰 庚申"));
    EXPECT_TRUE(HasText(*target, "流年：甲子(1984年1岁)"));
    EXPECT_TRUE(HasText(*target, "小限：子"));
    EXPECT_TRUE(HasText(*target, "兄弟"));
    // Both marks in the cell of 子 (400, 412): a circle and a box, red, with 流 and 限.
    const auto inCell = [](const RecordedCall& c) {
        return c.Coords[0] >= 400 && c.Coords[0] < 600 && c.Coords[1] >= 412;
    };
    int circles = 0, boxes = 0;
    for (const RecordedCall& c : target->CallsOf("DrawEllipse")) circles += inCell(c) && c.Pen.Colour == kRedRgb;
    for (const RecordedCall& c : target->CallsOf("DrawRectangle")) boxes += inCell(c) && c.Pen.Colour == kRedRgb;
    EXPECT_EQ(circles, 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_TRUE(HasText(*target, "流"));
    EXPECT_TRUE(HasText(*target, "限"));
    // The marks stay outlines: no fill in that cell after the background.
    for (const RecordedCall& c : target->CallsOf("FillEllipse")) EXPECT_FALSE(inCell(c));
    // The relation lines: dashed red, a line and an unfilled triangle from the life palace.
    const std::vector<RecordedCall> triangles = target->CallsOf("DrawPolygon");
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles[0].Pen.Colour, kRedRgb);
    EXPECT_FALSE(triangles[0].Pen.Dashes.empty());
    EXPECT_TRUE(target->CallsOf("FillPolygon").empty());
    // 子 is cell 9: rim (500, 412); its trines 辰 (cell 5: (200, 206)) and 申 (cell 1: (600, 138)).
    EXPECT_EQ(triangles[0].Coords, (std::vector<double>{500, 412, 600, 138, 200, 206}));

    Bind(Chart(false, B("子")));
    ASSERT_TRUE(gong.DrawPalacePicture(30));
    EXPECT_TRUE(HasText(*target, "坤造：甲子 丙寅 戊辰 庚申"));
    EXPECT_TRUE(HasText(*target, "妯娌"));
    EXPECT_TRUE(HasText(*target, "父母"));
    EXPECT_FALSE(HasText(*target, "兄弟"));
    EXPECT_FALSE(HasText(*target, "田宅"));
}

TEST_F(PalacePicture, AgesOutsideOneTo150DrawNothing) {
    Bind(Chart());
    EXPECT_FALSE(gong.DrawPalacePicture(0));
    EXPECT_FALSE(gong.DrawPalacePicture(151));
    EXPECT_TRUE(target->Calls.empty());
    EXPECT_TRUE(gong.DrawPalacePicture(150));
    EXPECT_TRUE(HasText(*target, "流年：癸巳(2133年150岁)"));
}

TEST_F(PalacePicture, OnePalmCountsAroundTheBranches) {
    // Male, lunar month 1, day 1, hour 子 (壬子): the four palaces on the birth-year branch 子.
    Bind(Chart(true, 1, {1, 3, 5, 49}));
    ASSERT_TRUE(gong.DrawOnePalmPicture());
    EXPECT_EQ(gong.Mode(), 1);
    EXPECT_EQ(gong.OnePalmPalaces(), (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_TRUE(HasText(*target, "★一掌经图★"));
    EXPECT_TRUE(HasText(*target, "生日：一九八四年正月初一日子时"));
    EXPECT_TRUE(HasText(*target, "乾造：甲子年　丙寅月　戊辰日　壬子时"));
    EXPECT_TRUE(HasText(*target, "子　鼠"));
    EXPECT_TRUE(HasText(*target, "【佛道】【女居士】"));
    const std::vector<RecordedCall> circles = target->CallsOf("DrawEllipse");
    ASSERT_EQ(circles.size(), 4u);
    // 年 at X + CharWidth, 月 at X + 2.7 CharWidth, 日 at X + Q - 2 CharWidth, 时 at X + Q - 4 CharWidth (X = 400).
    const double rho = int(0.65 * 21), cw = 21;
    const std::vector<double> left{400 + cw, double(int(400 + 2.7 * cw)), 400 + 200 - 2 * cw, 400 + 200 - 4 * cw};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(circles[i].Pen.Colour, kRedRgb);
        EXPECT_EQ(circles[i].Coords[0], left[i] + int(cw / 2) - rho) << i;
    }
    EXPECT_TRUE(target->CallsOf("FillEllipse").empty());
    int frame = 0;
    for (const RecordedCall& c : target->CallsOf("DrawLine"))
        if (c.Pen.Colour == kGreenRgb) {
            ++frame;
            EXPECT_EQ(c.Pen.Width, 5);
            EXPECT_GE(c.Coords[0], 400);
            EXPECT_GE(c.Coords[1], 412);
        }
    EXPECT_EQ(frame, 4);

    // Female, month 2: the month palace one branch before the year branch, and on from there.
    PalaceChartData f = Chart(false, 1, {1, 3, 5, 49});
    f.LunarDate.Month = 2;
    f.LunarDate.Day = 3;
    f.Pillars[3] = 2;  // 乙丑 hour: h = 2
    Bind(f);
    ASSERT_TRUE(gong.DrawOnePalmPicture());
    EXPECT_EQ(gong.OnePalmPalaces(), (std::array<int, 4>{B("子"), B("亥"), B("酉"), B("申")}));
    PalaceChartData m = f;
    m.IsMale = 1;
    Bind(m);
    ASSERT_TRUE(gong.DrawOnePalmPicture());
    EXPECT_EQ(gong.OnePalmPalaces(), (std::array<int, 4>{B("子"), B("丑"), B("卯"), B("辰")}));
}

TEST_F(PalacePicture, OnePalmMonthByTheMonthBranchWhenSet) {
    PalaceChartData d = Chart();
    d.Pillars[1] = 2;  // 乙丑 month
    d.LunarDate.Month = 1;
    Bind(d);
    ASSERT_TRUE(gong.DrawOnePalmPicture());
    EXPECT_EQ(gong.OnePalmMonthRule(), 0);
    EXPECT_EQ(gong.OnePalmPalaces()[1], B("子"));
    {
        IniFile ini(ProgramFolder() + "dat/pan.ini");
        ASSERT_TRUE(ini.WriteInteger("set", "iYiZhang", 1));
    }
    ASSERT_TRUE(gong.DrawOnePalmPicture());
    EXPECT_EQ(gong.OnePalmMonthRule(), 1);
    // Month 12 from 子: eleven steps on, 亥.
    EXPECT_EQ(gong.OnePalmPalaces()[1], B("亥"));
}

TEST_F(PalacePicture, ClicksAnswerStarsCentreAndPalaces) {
    Bind(Chart(true, B("午")));
    std::string text = "unchanged";
    EXPECT_EQ(gong.ClickPicture(10, 10, &text), -1) << "nothing drawn yet";
    ASSERT_TRUE(gong.DrawPalacePicture(1));
    // The palace of 巳 (cell at (0, 1)): unlucky 岁破 first at column 0, lucky 月德 at column 0.
    EXPECT_EQ(gong.ClickPicture(8, 1 + 46 + 3, &text), 0);
    EXPECT_EQ(text, "岁破：主谋事不成，兼破耗。");
    EXPECT_EQ(gong.ClickPicture(8, 1 + 10, &text), 0);
    EXPECT_EQ(text, palace_stars::StarText(39));
    // 将星 stands at 子 for r = 子: cell (400, 412), the lucky band.
    EXPECT_EQ(gong.ClickPicture(410, 412 + 10, &text), 0);
    EXPECT_EQ(text, "将星：掌权司印，文武两相宜。");
    // No star at the third lucky column of 巳: redrawn with the lines of 巳 (cell 4, rim (200, 138)).
    const size_t before = target->Calls.size();
    text = "kept";
    EXPECT_EQ(gong.ClickPicture(5 + 2 * 21 + 3, 1 + 10, &text), 2);
    EXPECT_EQ(text, "kept");
    EXPECT_GT(target->Calls.size(), before);
    EXPECT_EQ(target->CallsOf("DrawPolygon").back().Coords[0], 200);
    EXPECT_EQ(target->CallsOf("DrawPolygon").back().Coords[1], 138);
    // The centre.
    EXPECT_EQ(gong.ClickPicture(400, 275, &text), 1);
    // The next palace picture draws from the life palace again (午: cell 3, rim (300, 138)).
    ASSERT_TRUE(gong.DrawPalacePicture(1));
    EXPECT_EQ(target->CallsOf("DrawPolygon").back().Coords[0], 300);

    ASSERT_TRUE(gong.DrawOnePalmPicture());
    EXPECT_EQ(gong.ClickPicture(400, 275, &text), 1);
    EXPECT_EQ(gong.ClickPicture(8, 50, &text), -1);
    EXPECT_EQ(text, "kept");
}

TEST_F(PalacePicture, TheStripOutsideTheCellsIsNoHit) {
    // 803 x 551: the cells end at 800 and 548; the centre block starts at (201, 138), so the column
    // x = 200 of the inner cells is in no border cell either.
    Bind(Chart(true, B("午")), 803, 551);
    ASSERT_TRUE(gong.DrawPalacePicture(1));
    const size_t calls = target->Calls.size();
    std::string text = "kept";
    for (const auto& [x, y] :
         std::vector<std::pair<int, int>>{{801, 300}, {10, 549}, {802, 550}, {-1, 10}, {200, 300}}) {
        EXPECT_EQ(gong.ClickPicture(x, y, &text), -1) << x << "," << y;
    }
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(target->Calls.size(), calls);
}

// ---- one cast: golden files and PNG files ---------------------------------------------

class PalaceCast : public EngineHome {
protected:
    static std::vector<std::string> ReadLines(const std::string& path) {
        std::vector<std::string> lines;
        std::ifstream in(path, std::ios::binary);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static void CompareWithGolden(const std::vector<std::string>& got, const std::string& name) {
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
    TMlInfo Male2000() const { return Birth("张三", 2000, 1, 1, 12, 0, true, "北京", 116.4f, 39.9f); }
};

TEST_F(PalaceCast, RecordedCallsMatchTheGoldenFiles) {
    const std::unique_ptr<CVornEx> engine = Engine(nullptr);
    ASSERT_TRUE(Cast(*engine, Male2000())) << engine->ErrorText;
    RecordingTarget picture(800, 550);
    MGong12 gong;
    gong.BindImage(&picture);
    ASSERT_TRUE(ShowPalacePictureAfterCast(gong, *engine, 27));
    EXPECT_FALSE(picture.DrawingOpen());
    CompareWithGolden(picture.Lines(), "palace_male_2000.txt");
    picture.Calls.clear();
    ASSERT_TRUE(gong.DrawOnePalmPicture());
    CompareWithGolden(picture.Lines(), "one_palm_male_2000.txt");

    // An age of 0 draws age 1.
    ASSERT_TRUE(ShowPalacePictureAfterCast(gong, *engine, 0));
    EXPECT_EQ(gong.Table().Age, 1);
    EXPECT_EQ(gong.Mode(), 0);
}

TEST_F(PalaceCast, PaintsBothPicturesIntoPngFiles) {
    const std::unique_ptr<CVornEx> engine = Engine(nullptr);
    ASSERT_TRUE(Cast(*engine, Male2000())) << engine->ErrorText;
    for (int oldPaper : {0, 1}) {
        ImageCanvas palace(800, 550), palm(800, 550);
        MGong12 gong;
        gong.BindImage(&palace);
        PalaceChartData data;
        engine->GetPalaceChartData(data);
        data.bOldBk = static_cast<uint8_t>(oldPaper);
        data.bkcolor = 0xE0F0F0;
        gong.SetChartData(data);
        gong.SetImagePlus(engine->ImagePlus.get());
        ASSERT_TRUE(gong.DrawPalacePicture(27));
        gong.BindImage(&palm);
        ASSERT_TRUE(gong.DrawOnePalmPicture());
        // The frame, unless the old paper is stretched over it.
        if (oldPaper == 0) {
            EXPECT_EQ(palace.Image.pixel(0, 275), qRgb(0, 0, 0));
        }
        // The one-palm picture frames the cells of its palaces in green.
        EXPECT_FALSE(
            InkBox(palm.Image, [](QRgb x) { return qGreen(x) > 100 && qRed(x) < 60 && qBlue(x) < 60; }).isEmpty());
        for (const QImage* p : {&palace.Image, &palm.Image}) {
            const QRect red = InkBox(*p, [](QRgb x) { return qRed(x) > 200 && qGreen(x) < 60 && qBlue(x) < 60; });
            EXPECT_FALSE(red.isEmpty());
        }
        // Without the old paper the background is the chosen colour; with it, the colour turns white.
        const QRgb back = palace.Image.pixel(190, 100);
        if (oldPaper == 0) {
            EXPECT_EQ(back, qRgb(0xF0, 0xF0, 0xE0));
        }
        if (oldPaper == 1) {
            EXPECT_NE(back, qRgb(0xF0, 0xF0, 0xE0));
        }
        const std::string suffix = oldPaper ? "_old_paper" : "";
        EXPECT_TRUE(palace.Image.save(
            QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/palace_male_2000" + suffix + ".png")));
        EXPECT_TRUE(palm.Image.save(
            QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/one_palm_male_2000" + suffix + ".png")));
    }
}

}  // namespace

}  // namespace qorvel
