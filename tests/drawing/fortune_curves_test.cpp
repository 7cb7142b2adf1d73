// The two pictures of the fortune-curve window: the lifetime luck curves and
// the daily curves of one month. Checked on the recording backend against the
// pictures' own formulas; the recorded calls of one cast are kept in
// data/luck_curves_male_2000.txt and data/daily_curves_male_2000.txt and
// compared call by call (QORVEL_UPDATE_GOLDEN=1 rewrites them; check a
// rewritten file by hand); both pictures of that cast are also painted into
// PNG files in the build folder for a look.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "drawing/cal_liu_ri.h"
#include "drawing/image_canvas.h"
#include "drawing/luck_curves.h"
#include "drawing/text_metrics.h"
#include "drawing_fixture.h"

namespace qorvel {

namespace {

// Font size 11: the luck picture's 宋体 12 is a 16-pixel em, so "国" is 16 × 16.
constexpr int kFontSize = 11;
constexpr double kEm = 16, kLeft = 32, kTop = 32, kBottom = 400 - 4 * kEm;

LuckCurveFacts Facts(int startAge, int birthPillarYear = 1990) {
    LuckCurveFacts f;
    f.StartAge = startAge;
    f.BirthPillarYear = birthPillarYear;
    f.Pillars = {7, 18, 5, 1};
    for (size_t i = 0; i < f.Luck.HalfDecadeScores.size(); ++i) f.Luck.HalfDecadeScores[i] = uint8_t(40 + i);
    for (size_t i = 0; i < f.Luck.AnnualScores.size(); ++i) {
        f.Luck.AnnualScores[i] = uint8_t(20 + i % 60);
        f.Luck.MinorScores[i] = uint8_t(30 + i % 40);
        f.Luck.CombinedScores[i] = uint8_t(10 + i % 80);
    }
    return f;
}

RecordingTarget RecordLuck(const LuckCurveFacts& f) {
    RecordingTarget target(3000, 400);
    MImagePlus plus;
    {
        const MImagePlus::Attachment drawing = plus.AttachDC(target);
        plus.SetTextRenderingHint(0);
        DrawLuckCurves(plus, target, f, kFontSize);
    }
    return target;
}

// The segments of the curves (pen width 1) in one colour.
std::vector<RecordedCall> Segments(const RecordingTarget& t, Rgb colour) {
    std::vector<RecordedCall> out;
    for (const RecordedCall& c : t.CallsOf("DrawLine"))
        if (c.Pen.Colour == colour && c.Pen.Width == 1) out.push_back(c);
    return out;
}

// The age dots' numbers (white text).
std::vector<std::string> DotAges(const RecordingTarget& t) {
    std::vector<std::string> out;
    for (const RecordedCall& c : t.CallsOf("DrawText"))
        if (c.TextColour == clWhite) out.push_back(c.Text);
    return out;
}

double PlotY(int score) { return kBottom - std::trunc(score * (kBottom - kTop) * 0.01); }

const Rgb kMinor{0xFF, 0xD4, 0x00};
const Rgb kOverall{0xFF, 0x00, 0x00};

TEST(LuckCurves, StartAgeOneHasNoYearsBeforeTheLuck) {
    const LuckCurveFacts f = Facts(1);
    const RecordingTarget t = RecordLuck(f);
    EXPECT_TRUE(Segments(t, kMinor).empty());
    // The overall curve: the step lines (vertical, from bottom - 10) and 99 segments from age 1 on.
    std::vector<RecordedCall> overall;
    for (const RecordedCall& c : Segments(t, kOverall))
        if (c.Coords[1] != kBottom - 10) overall.push_back(c);
    ASSERT_EQ(overall.size(), 99u);
    const double e = (3000 - kLeft) * 0.01;
    EXPECT_EQ(overall[0].Coords, (std::vector<double>{kLeft, PlotY(f.Luck.CombinedScores[0]), kLeft + std::trunc(e),
                                                      PlotY(f.Luck.CombinedScores[1])}));
    // Every point but the last has its dot: ages 1..99.
    const std::vector<std::string> ages = DotAges(t);
    ASSERT_EQ(ages.size(), 99u);
    EXPECT_EQ(ages.front(), "1");
    EXPECT_EQ(ages.back(), "99");
    EXPECT_EQ(t.CallsOf("FillEllipse").size(), 99u);
}

TEST(LuckCurves, StartAgeTwoRunsTheSmallLuckIntoTheLuckCurve) {
    const LuckCurveFacts f = Facts(2);
    const RecordingTarget t = RecordLuck(f);
    const std::vector<RecordedCall> minor = Segments(t, kMinor);
    ASSERT_EQ(minor.size(), 2u);
    const double y0 = PlotY(f.Luck.MinorScores[0]);
    // The one year before the luck: a zero-length segment at the box's left edge...
    EXPECT_EQ(minor[0].Coords, (std::vector<double>{kLeft, y0, kLeft, y0}));
    // ...joined to the first luck point, 50 pixels on.
    EXPECT_EQ(minor[1].Coords, (std::vector<double>{kLeft, y0, kLeft + 50, PlotY(f.Luck.HalfDecadeScores[0])}));
    // Dots on ages 1..100; age 101, the last point, has none. Age 1 is dotted
    // twice on the same spot: after its own zero-length segment and after the
    // segment that joins it to the luck start.
    const std::vector<std::string> ages = DotAges(t);
    ASSERT_EQ(ages.size(), 101u);
    EXPECT_EQ(ages[0], "1");
    EXPECT_EQ(ages[1], "1");
    EXPECT_EQ(ages[2], "2");
    EXPECT_EQ(ages.back(), "100");
}

TEST(LuckCurves, StepLabelsAndYearsUpToZero) {
    struct Case {
        int start, pillarYear;
        std::vector<std::string> first, tenth;
    } const cases[] = {
        {5, 1990, {"第一步", "1994年", "5岁"}, {"第十步", "2084年", "95岁"}},
        {1, 0, {"第一步", "-1年", "1岁"}, {"第十步", "90年", "91岁"}},
        {1, -5, {"第一步", "-6年", "1岁"}, {"第十步", "85年", "91岁"}},
    };
    for (const Case& c : cases) {
        const RecordingTarget t = RecordLuck(Facts(c.start, c.pillarYear));
        std::vector<std::string> labels;
        std::vector<double> xs;
        for (const RecordedCall& call : t.CallsOf("DrawText"))
            if (call.Coords[1] >= kBottom + 10) {
                labels.push_back(call.Text);
                xs.push_back(call.Coords[0]);
            }
        ASSERT_EQ(labels.size(), 30u) << c.start;
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 3), c.first);
        EXPECT_EQ(std::vector<std::string>(labels.end() - 3, labels.end()), c.tenth);
        // The years before the luck start: 50 pixels, or the spacing of all the years shown when they would crowd.
        const int years = c.start - 1;
        const double pre = years > 0 ? std::max(50, years * static_cast<int>(3000 - kLeft) / (years + 100)) : 0;
        EXPECT_EQ(xs.front(), kLeft + pre - 1.5 * kEm);
        EXPECT_EQ(xs.back(), kLeft + pre + std::trunc(90 * (3000 - kLeft - pre) * 0.01) - 1.5 * kEm);
    }
}

TEST(LuckCurves, LegendAndScale) {
    const RecordingTarget t = RecordLuck(Facts(3));
    std::vector<std::string> legend;
    for (const RecordedCall& c : t.CallsOf("DrawText"))
        if (c.Coords[1] == 5) legend.push_back(c.Text);
    EXPECT_EQ(legend, (std::vector<std::string>{"大运曲线", "流年曲线", "小运曲线", "实际运势曲线"}));
    std::set<std::string> scale;
    for (const RecordedCall& c : t.CallsOf("DrawText"))
        if (c.Coords[0] < kLeft && c.Coords[1] > kTop - kEm && c.TextColour == clBlack) scale.insert(c.Text);
    EXPECT_EQ(scale, (std::set<std::string>{"10", "20", "30", "40", "50", "60", "70", "80", "90"}));
    // The legend's lines are 3 wide, the middle line lies at the score 50.
    int wide = 0;
    for (const RecordedCall& c : t.CallsOf("DrawLine")) wide += c.Pen.Width == 3;
    EXPECT_EQ(wide, 4);
    const double mid = kTop + int(kBottom - kTop) / 2;
    bool middle = false;
    for (const RecordedCall& c : t.CallsOf("DrawLine"))
        middle |= c.Coords == std::vector<double>{kLeft, mid, 3000, mid};
    EXPECT_TRUE(middle);
}

// At each font the window draws with (8 at the smallest steps, 11 at step 0,
// 16 at +5, 21 at +10) and for early and late luck starts: the picture is
// wide enough that the dots of neighbouring years stand an eighth of an em
// apart (two pixels at the least), the scale's numbers stand clear of the dots on the box's left edge
// and of each other (every second or fourth tick numbered at a large font,
// 90, 50 and 10 always), and the three lines under each step lie within the
// picture.
TEST(LuckCurves, DotsAndLabelsStandApartAtEveryFontStep) {
    for (const int fontSize : {8, 11, 16, 21}) {
        for (const int start : {1, 2, 10, 31}) {
            SCOPED_TRACE("font " + std::to_string(fontSize) + " start " + std::to_string(start));
            const LuckCurveFacts f = Facts(start);
            const LuckCurveSize size = LuckCurvePictureSize(f, fontSize);
            EXPECT_GE(size.Width, 3000);
            EXPECT_EQ(size.Height, 400);
            RecordingTarget t(size.Width, size.Height);
            MImagePlus plus;
            {
                const MImagePlus::Attachment drawing = plus.AttachDC(t);
                DrawLuckCurves(plus, t, f, fontSize);
            }
            const double em = TextMetrics::FacadeEm(fontSize + 1);
            // The dots, left to right (age 1 of a start at 2 is dotted twice on one spot).
            std::vector<RecordedCall> dots = t.CallsOf("FillEllipse");
            ASSERT_GE(dots.size(), 99u);
            for (size_t i = 1; i < dots.size(); ++i) {
                if (dots[i].Coords == dots[i - 1].Coords) continue;
                const double gap = dots[i].Coords[0] - (dots[i - 1].Coords[0] + dots[i - 1].Coords[2]);
                ASSERT_GE(gap, std::max(2.0, em / 8))
                    << "dots " << i - 1 << " and " << i << " at " << dots[i].Coords[0];
            }
            // The scale's numbers: within the picture, left of the first dot,
            // their boxes (a line high) apart.
            std::vector<RecordedCall> scale;
            std::set<std::string> numbers;
            for (const RecordedCall& c : t.CallsOf("DrawText")) {
                if (c.TextColour != clBlack || c.Text.size() != 2 || c.Text[1] != '0') continue;
                scale.push_back(c);
                numbers.insert(c.Text);
                EXPECT_GE(c.Coords[0], 0) << c.Text;
                EXPECT_LT(c.Coords[0] + c.Text.size() * em / 2, dots.front().Coords[0]) << c.Text;
            }
            for (const char* always : {"90", "50", "10"}) EXPECT_TRUE(numbers.count(always)) << always;
            EXPECT_EQ(numbers.size(), scale.size());
            for (size_t i = 1; i < scale.size(); ++i)
                EXPECT_GE(scale[i].Coords[1], scale[i - 1].Coords[1] + em) << scale[i - 1].Text << " " << scale[i].Text;
            // The lines under the steps: whole within the picture.
            int ages = 0;
            for (const RecordedCall& c : t.CallsOf("DrawText")) {
                if (c.TextColour != clBlack || c.Text.find("岁") == std::string::npos) continue;
                ++ages;
                EXPECT_LE(c.Coords[1] + em, size.Height) << c.Text;
            }
            EXPECT_EQ(ages, 10);
        }
    }
    // At the usual font the usual size holds for the luck starts of most charts.
    EXPECT_EQ(LuckCurvePictureSize(Facts(10), 11).Width, 3000);
    EXPECT_GT(LuckCurvePictureSize(Facts(10), 21).Width, 3000);
}

// Over every age dot, at the usual font and at the largest, the text under
// the mouse names that dot's age: the hover reads the box the curves were
// drawn in, and the year of the nearest point.
TEST(LuckCurves, TheHoverNamesTheAgeOfTheDotUnderTheMouse) {
    for (const int fontSize : {11, 21}) {
        for (const int start : {1, 5}) {
            SCOPED_TRACE("font " + std::to_string(fontSize) + " start " + std::to_string(start));
            const LuckCurveFacts f = Facts(start);
            const LuckCurveSize size = LuckCurvePictureSize(f, fontSize);
            RecordingTarget t(size.Width, size.Height);
            MImagePlus plus;
            {
                const MImagePlus::Attachment drawing = plus.AttachDC(t);
                DrawLuckCurves(plus, t, f, fontSize);
            }
            const std::vector<RecordedCall> dots = t.CallsOf("FillEllipse");
            std::vector<RecordedCall> ages;
            for (const RecordedCall& c : t.CallsOf("DrawText"))
                if (c.TextColour == clWhite) ages.push_back(c);
            ASSERT_EQ(dots.size(), ages.size());
            ASSERT_TRUE(t.PlotBox.has_value());
            for (size_t i = 0; i < dots.size(); ++i) {
                const double left = dots[i].Coords[0], width = dots[i].Coords[2];
                const int y = int(dots[i].Coords[1] + dots[i].Coords[3] / 2);
                for (const double x : {left + 1, left + width / 2, left + width - 1}) {
                    if (x < t.PlotBox->Left) continue;  // the first dot's left half lies left of the box
                    const std::string text = LuckCurveHover(t, f, int(x), y);
                    ASSERT_EQ(text.substr(0, text.find("岁")), ages[i].Text) << "dot " << i << " at x " << x;
                }
            }
        }
    }
}

// ---- the daily curves --------------------------------------------------------------

class DailyCurves : public ::testing::Test {
protected:
    void Bind(const TShortDate& birth) {
        FortuneChartData data;
        data.StandardDate = birth;
        data.RoleElements = {0, 1, 2, 3, 4};
        daily.SetImagePlus(&plus);
        daily.BindImage(&target, &data);
    }
    RecordingTarget target{1172, 227};
    MImagePlus plus;
    MCalLiuRi daily;
};

// The scale's numbers of the daily picture stand at least a line apart at
// every font the window draws with, and 50, the middle, is always numbered;
// no text is smaller than the least readable size.
TEST_F(DailyCurves, ScaleNumbersNeverRunIntoEachOther) {
    Bind({1990, 5, 15, 6, 0});
    for (const int fontSize : {8, 11, 16, 21}) {
        SCOPED_TRACE("font " + std::to_string(fontSize));
        target.Calls.clear();
        ASSERT_TRUE(daily.DrawDailyCurves(2024, 5, fontSize));
        for (const RecordedCall& c : target.CallsOf("DrawText"))
            ASSERT_GE(c.Font.Em, TextMetrics::FacadeEm(kLeastTextPoints)) << c.Text;
        std::vector<double> ys;
        bool middle = false;
        for (const RecordedCall& c : target.CallsOf("DrawText")) {
            if (c.Coords[0] >= 2 * daily.CharWidth || c.Text.size() != 2 || c.Text[1] != '0') continue;
            ys.push_back(c.Coords[1]);
            middle = middle || c.Text == "50";
        }
        EXPECT_TRUE(middle);
        ASSERT_GE(ys.size(), 3u);
        std::sort(ys.begin(), ys.end());
        for (size_t i = 1; i < ys.size(); ++i) EXPECT_GE(ys[i] - ys[i - 1], daily.CharHeight) << i;
    }
}

TEST_F(DailyCurves, UnboundDrawsNothing) {
    EXPECT_FALSE(daily.DrawDailyCurves(2024, 2, kFontSize));
    daily.SetImagePlus(&plus);
    EXPECT_FALSE(daily.DrawDailyCurves(2024, 2, kFontSize));
    EXPECT_TRUE(target.Calls.empty());
}

TEST_F(DailyCurves, RefusedMonthsLeaveThePicture) {
    struct Case {
        TShortDate birth;
        int year, month;
        bool drawn;
    } const cases[] = {
        {{1999, 12, 29, 6, 0}, 2150, 1, true}, {{1999, 12, 28, 6, 0}, 2150, 1, false},
        {{1500, 3, 1, 6, 0}, 1582, 10, false}, {{1990, 5, 15, 6, 0}, 1990, 5, false},
        {{1990, 5, 1, 6, 0}, 1990, 5, true},   {{1990, 5, 15, 6, 0}, 1990, 6, true},
    };
    for (const Case& c : cases) {
        target.Calls.clear();
        Bind(c.birth);
        EXPECT_EQ(daily.DrawDailyCurves(c.year, c.month, kFontSize), c.drawn) << c.year << "-" << c.month;
        EXPECT_EQ(target.Calls.empty(), !c.drawn) << c.year << "-" << c.month;
    }
}

TEST_F(DailyCurves, FebruaryOfALeapYearHasTwentyNinePoints) {
    Bind({1990, 5, 15, 6, 0});
    ASSERT_TRUE(daily.DrawDailyCurves(2024, 2, kFontSize));
    EXPECT_EQ(daily.DrawnDays(), 29);
    // The 流日 circles, drawn before the four curves, one a day.
    EXPECT_EQ(target.CallsOf("DrawEllipse").size(), 29u);
    const std::vector<RecordedCall> curves = target.CallsOf("DrawBeziers");
    ASSERT_EQ(curves.size(), 4u);
    // The last point lies 28 steps of (right - left) / 35 from the left: the right part stays empty.
    const double left = 2 * daily.CharWidth, step = (1172 - left) / 35;
    for (const RecordedCall& c : curves) {
        EXPECT_EQ(c.Coords.size(), size_t(2 * (1 + 3 * 28)));
        EXPECT_NEAR(c.Coords[c.Coords.size() - 2], left + 28 * step, 1e-3);
    }
    // The title and the legend.
    std::vector<std::string> top;
    for (const RecordedCall& c : target.CallsOf("DrawText"))
        if (c.Coords[1] == 5) top.push_back(c.Text);
    EXPECT_EQ(top,
              (std::vector<std::string>{"2024年2月(35岁)每日曲线", "体力曲线", "情绪曲线", "智力曲线", "流日曲线"}));
}

TEST_F(DailyCurves, YearsUpToZeroAreShownOneLower) {
    Bind({-10, 3, 1, 6, 0});
    ASSERT_TRUE(daily.DrawDailyCurves(-2, 4, kFontSize));
    EXPECT_EQ(target.CallsOf("DrawText").front().Text, "-3年4月(9岁)每日曲线");
}

// ---- one cast: golden files and PNG files ---------------------------------------------

class FortuneCast : public EngineHome {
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

TEST_F(FortuneCast, RecordedCallsMatchTheGoldenFiles) {
    const std::unique_ptr<CVornEx> engine = Engine(nullptr);
    ASSERT_TRUE(Cast(*engine, Male2000())) << engine->ErrorText;
    RecordingTarget luck(3000, 400);
    engine->DrawLuckCurve(luck, kFontSize);
    EXPECT_FALSE(luck.DrawingOpen());
    CompareWithGolden(luck.Lines(), "luck_curves_male_2000.txt");

    RecordingTarget month(1172, 227);
    MCalLiuRi daily;
    FortuneChartData data;
    engine->GetFortuneChartData(data);
    daily.SetImagePlus(engine->ImagePlus.get());
    daily.BindImage(&month, &data);
    ASSERT_TRUE(daily.DrawDailyCurves(2024, 5, kFontSize));
    CompareWithGolden(month.Lines(), "daily_curves_male_2000.txt");

    // At a large font the picture takes the width its dots need.
    RecordingTarget large(3000, 400);
    engine->DrawLuckCurve(large, 21);
    EXPECT_EQ(large.Width(), LuckCurvePictureSize(engine->LuckCurveFactsOf(), 21).Width);
    EXPECT_GT(large.Width(), 3000);

    // The engine's hover reads the same chart, over the box it was drawn in.
    std::string text;
    ASSERT_TRUE(luck.PlotBox.has_value());
    engine->LuckCurveHoverText(luck, luck.PlotBox->Left, 200, text);
    EXPECT_EQ(text.rfind("1岁，", 0), 0u) << text;
    engine->LuckCurveHoverText(luck, 24, 399, text);
    EXPECT_EQ(text, " ");
}

TEST_F(FortuneCast, PaintsBothPicturesIntoPngFiles) {
    const std::unique_ptr<CVornEx> engine = Engine(nullptr);
    ASSERT_TRUE(Cast(*engine, Male2000())) << engine->ErrorText;
    ImageCanvas luck(3000, 400);
    engine->DrawLuckCurve(luck, kFontSize);
    ImageCanvas month(1172, 227);
    MCalLiuRi daily;
    FortuneChartData data;
    engine->GetFortuneChartData(data);
    daily.SetImagePlus(engine->ImagePlus.get());
    daily.BindImage(&month, &data);
    ASSERT_TRUE(daily.DrawDailyCurves(2024, 5, kFontSize));
    for (const QImage* p : {&luck.Image, &month.Image}) {
        // A black frame around the picture, red curves and dots inside.
        EXPECT_EQ(p->pixel(0, p->height() / 2), qRgb(0, 0, 0));
        const QRect red = InkBox(*p, [](QRgb x) { return qRed(x) > 200 && qGreen(x) < 60 && qBlue(x) < 60; });
        EXPECT_FALSE(red.isEmpty());
    }
    EXPECT_TRUE(luck.Image.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/luck_curves_male_2000.png")));
    EXPECT_TRUE(
        month.Image.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/daily_curves_male_2000.png")));
}

}  // namespace

}  // namespace qorvel
