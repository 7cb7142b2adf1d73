// The diagram picture on the recording backend: the header line, the pies
// with their legends, the bars, and the places the picture's formulas give
// them (800 by 600: cw = 100, ch = 100, r = 60; font 13 pt, em 17.33).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/forces_fixture.h"
#include "drawing/image_canvas.h"
#include "drawing/text_metrics.h"
#include "drawing_fixture.h"
#include "pictures/chart_diagram_model.h"
#include "platform/colour_contrast.h"

namespace qorvel {

namespace {

constexpr double kEm = 13 * 96 / 72.0;
constexpr double kY1 = 3 + kEm + 10;
constexpr double kLegendTop = kY1 + kEm + 6;

// The chart of the header example: male 甲子 丙寅 戊辰 庚申, score 45, degree
// 2, useful 火 (印枭), favourable 土 (比劫), unfavourable 水 (财星), enemy 金 (食伤).
ChartResults ExampleChart() {
    ChartResults r{};
    r.Pillars = {static_cast<int16_t>(P("甲子")), static_cast<int16_t>(P("丙寅")), static_cast<int16_t>(P("戊辰")),
                 static_cast<int16_t>(P("庚申"))};
    r.DayMasterTotal = 45;
    r.StrengthClass = 2;
    r.SpecialPattern = -1;
    r.RoleElements = {2, 3, 0, 4, 1};
    r.RoleGroups = {4, 0, 2, 1, 3};
    r.ElementScores = {235, 300, 200, 265, 0};
    r.GroupScores = {250, 250, 250, 250, 0};
    r.PolarityScores = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
    r.TenGodScores = {100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    r.YinTotal = 300;
    r.YangTotal = 100;
    r.PolarityCounts = {1, 1, 0, 1, 2, 1, 1, 0, 0, 1};
    r.PolarityCountsHidden = {1, 2, 1, 1, 2, 1, 3, 0, 1, 1};
    return r;
}

std::vector<RecordedCall> Texts(const RecordingTarget& t) { return t.CallsOf("DrawText"); }

// The first text call of this text; fails the test when there is none.
RecordedCall TextCall(const RecordingTarget& t, const std::string& text) {
    for (const RecordedCall& c : Texts(t))
        if (c.Text == text) return c;
    ADD_FAILURE() << "no text " << text;
    return {};
}

bool HasText(const RecordingTarget& t, const std::string& text) {
    for (const RecordedCall& c : Texts(t))
        if (c.Text == text) return true;
    return false;
}

std::string Header(const RecordingTarget& t) {
    const std::vector<RecordedCall> texts = Texts(t);
    return texts.empty() ? std::string() : texts.front().Text;
}

// The slices of the pie whose bounding square starts at x: start and sweep.
std::vector<std::pair<double, double>> Slices(const RecordingTarget& t, double x) {
    std::vector<std::pair<double, double>> out;
    for (const RecordedCall& c : t.CallsOf("FillPie"))
        if (std::abs(c.Coords[0] - x) < 1e-3) out.emplace_back(c.Coords[4], c.Coords[5]);
    return out;
}

// A legend line: its text at (x, y) in a shade of the slice's colour that
// reads on the white picture (the colour itself where it does), and under it
// a thin bar in the slice's own colour, under the whole text.
void ExpectLegend(const RecordingTarget& t, const std::string& text, Rgb colour, double x, double y) {
    SCOPED_TRACE(text);
    const RecordedCall c = TextCall(t, text);
    EXPECT_DOUBLE_EQ(c.Coords[0], x);
    EXPECT_NEAR(c.Coords[1], y, 1e-3);
    EXPECT_GE(ContrastRatio(c.TextColour, clWhite), kReadableContrast);
    if (ContrastRatio(colour, clWhite) >= kReadableContrast) {
        EXPECT_EQ(c.TextColour, colour);
    } else {
        EXPECT_LT(ContrastRatio(c.TextColour, clWhite), kReadableContrast + 0.2);  // no darker than it must be
    }
    int bars = 0;
    for (const RecordedCall& r : t.CallsOf("FillRectangle"))
        if (std::abs(r.Coords[0] - x) < 1e-3 && std::abs(r.Coords[1] - (y + kEm)) < 1e-3) {
            ++bars;
            EXPECT_EQ(r.Brush.Colour, colour);
            EXPECT_GE(r.Coords[2], 2.5 * kEm);  // under the whole text
            EXPECT_LE(r.Coords[3], 3);          // a thin bar
        }
    EXPECT_EQ(bars, 1);
}

TEST(ChartDiagrams, HeaderOfTheExampleChart) {
    const RecordingTarget t = RecordDiagrams(ExampleChart());
    const RecordedCall header = Texts(t).front();
    EXPECT_EQ(header.Text,
              "（乾:甲子 丙寅 戊辰 庚申）得分:45,日元偏弱。喜用:火-土(印枭-比劫)。忌仇:水-金(财星-食伤)。");
    EXPECT_EQ(header.Line().substr(0, 8), "DrawText");
    EXPECT_DOUBLE_EQ(header.Coords[0], 3);
    EXPECT_DOUBLE_EQ(header.Coords[1], 3);
    // Red, as dark as it must be to read on white.
    EXPECT_EQ(header.TextColour, (Rgb{0xEE, 0x00, 0x00}));
    EXPECT_GE(ContrastRatio(header.TextColour, clWhite), kReadableContrast);
    EXPECT_NEAR(header.Font.Em, kEm, 1e-4);
    EXPECT_EQ(header.Font.Face, "宋体");
    EXPECT_FALSE(header.Font.Bold);
}

TEST(ChartDiagrams, HeaderStrengthAndPattern) {
    struct Case {
        bool isMale, biange;
        int16_t pattern;
        uint8_t degree;
        const char* strength;  // what follows "得分:45,"
    };
    const Case cases[] = {
        {false, true, -1, 2, "日元偏弱。喜用:"},          {true, false, 1, 0, "日元极旺，以从旺看。喜用:"},
        {true, true, 1, 0, "日元极旺。炎上格。喜用:"},    {true, true, 5, 3, "日元平和。从财格。喜用:"},
        {true, true, -1, 6, "日元极弱，以从弱看。喜用:"}, {true, true, 16, 6, "日元极弱。戊癸化火格。喜用:"},
        {true, true, 17, 5, "日元太旺。。喜用:"},  // the nameless 18th pattern
        {true, true, -1, 0, "日元极旺，以从旺看。喜用:"}, {true, true, -1, 1, "日元太弱。喜用:"},
    };
    for (const Case& c : cases) {
        ChartResults r = ExampleChart();
        r.SpecialPattern = c.pattern;
        r.StrengthClass = c.degree;
        const std::string header = Header(RecordDiagrams(r, c.isMale, c.biange));
        EXPECT_EQ(header.rfind(c.isMale ? "（乾:甲子" : "（坤:甲子", 0), 0u) << header;
        EXPECT_NE(header.find(std::string("得分:45,") + c.strength), std::string::npos) << header;
        if (!c.biange) {
            EXPECT_EQ(header.find("炎上格"), std::string::npos) << header;
        }
    }
}

TEST(ChartDiagrams, ElementPieLegendsAndSlices) {
    const RecordingTarget t = RecordDiagrams(ExampleChart());
    struct Legend {
        const char* text;
        Rgb colour;
    };
    const Legend legends[] = {{"水23.5%", clBlack},
                              {"木30.0%", Rgb{0x00, 0x80, 0x00}},
                              {"火20.0%", clRed},
                              {"土26.5%", Rgb{0xFF, 0xC0, 0x00}},
                              {"金0.0%", Rgb{0xC0, 0xC0, 0xC0}}};
    double y = kLegendTop;
    for (const Legend& l : legends) {
        ExpectLegend(t, l.text, l.colour, 3, y);
        y += kEm + 5;
    }
    // 土 and 金 keep their hue: a dark yellow and a grey.
    const Rgb earth = TextCall(t, "土26.5%").TextColour, metal = TextCall(t, "金0.0%").TextColour;
    EXPECT_GT(earth.r, earth.g);
    EXPECT_GT(earth.g, earth.b);
    EXPECT_TRUE(metal.r == metal.g && metal.g == metal.b);
    // No slice for 金; the others from 3 o'clock on, in element order.
    const auto slices = Slices(t, 100 + 20 - 60);
    ASSERT_EQ(slices.size(), 4u);
    const double sweeps[] = {84.6, 108, 72, 95.4};
    double start = 0;
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(slices[i].first, start, 1e-3) << i;
        EXPECT_NEAR(slices[i].second, sweeps[i], 1e-3) << i;
        start += sweeps[i];
    }
    const std::vector<RecordedCall> pies = t.CallsOf("FillPie");
    EXPECT_EQ(pies[0].Brush.Colour, clBlack);
    EXPECT_EQ(pies[3].Brush.Colour, (Rgb{0xFF, 0xC0, 0x00}));
}

TEST(ChartDiagrams, ExtremeSharesAreClampedForTheSlicesOnly) {
    ChartResults r = ExampleChart();
    r.ElementScores = {995, 3, 2, 0, 0};
    const RecordingTarget t = RecordDiagrams(r);
    const auto slices = Slices(t, 60);
    ASSERT_EQ(slices.size(), 3u);
    EXPECT_NEAR(slices[0].second, 358.2, 1e-3);
    EXPECT_NEAR(slices[1].second, 1.8, 1e-4);
    EXPECT_NEAR(slices[2].second, 1.8, 1e-4);
    EXPECT_NEAR(slices[2].first, 360, 1e-3);  // the slices run past a full turn
    EXPECT_TRUE(HasText(t, "水99.5%"));
    EXPECT_TRUE(HasText(t, "木0.3%"));
    EXPECT_TRUE(HasText(t, "火0.2%"));
}

TEST(ChartDiagrams, NegativeSharesAndTotalsDrawNoSlice) {
    ChartResults r = ExampleChart();
    r.ElementScores = {-50, 550, 500, 0, 0};
    r.YinTotal = -5;
    r.YangTotal = 0;
    RecordingTarget t = RecordDiagrams(r);
    auto slices = Slices(t, 60);
    ASSERT_EQ(slices.size(), 2u);  // 木 and 火
    EXPECT_NEAR(slices[0].first, 0, 1e-6);
    EXPECT_NEAR(slices[0].second, 198, 1e-3);
    EXPECT_NEAR(slices[1].second, 180, 1e-3);
    EXPECT_TRUE(HasText(t, "水-5.0%"));  // the legend keeps the true share
    EXPECT_TRUE(Slices(t, 7 * 100 + 37 - 60).empty());
    EXPECT_TRUE(HasText(t, "阴气100.0%"));
    EXPECT_TRUE(HasText(t, "阳气0.0%"));

    r.ElementScores = {-10, 5, 0, 0, 0};  // a negative total
    t = RecordDiagrams(r);
    EXPECT_TRUE(Slices(t, 60).empty());
    EXPECT_TRUE(HasText(t, "水200.0%"));
    EXPECT_TRUE(HasText(t, "木-100.0%"));
}

TEST(ChartDiagrams, PieCentresAndRadius) {
    for (const QSize size : {QSize(800, 600), QSize(640, 480), QSize(1001, 777)}) {
        const double cw = size.width() * 0.125, ch = size.height() / 6.0, r = 0.6 * cw;
        const RecordingTarget t = RecordDiagrams(ExampleChart(), true, true, 12, size.width(), size.height());
        // The last pie keeps 6 pixels from the right edge, which it would touch below a width of about 860.
        const double centres[] = {cw + 20, 5 * cw + 35, std::min(7 * cw + 37, size.width() - r - 6)};
        for (double cx : centres) {
            const float left = float(cx - r);
            std::vector<RecordedCall> pies;
            for (const RecordedCall& c : t.CallsOf("DrawPie"))
                if (std::abs(c.Coords[0] - left) < 1e-3) pies.push_back(c);
            ASSERT_FALSE(pies.empty()) << cx;
            for (const RecordedCall& c : pies) {
                // The pie's square runs from centre - r to centre + r, both edges inclusive.
                EXPECT_NEAR(c.Coords[0] + (c.Coords[2] - 1) / 2, cx, 1e-3);
                EXPECT_NEAR(c.Coords[1] + (c.Coords[3] - 1) / 2, ch, 1e-3);
                EXPECT_NEAR((c.Coords[2] - 1) / 2, r, 1e-3);
                EXPECT_EQ(c.Pen, DrawPen{});  // black, width 1, solid
            }
        }
    }
}

TEST(ChartDiagrams, HelpDrainAndYinYangPies) {
    const RecordingTarget t = RecordDiagrams(ExampleChart());
    ExpectLegend(t, "生助25.0%", Rgb{0xD2, 0x56, 0xFF}, 4 * 100 + 6, kLegendTop);
    ExpectLegend(t, "克泄75.0%", Rgb{0x99, 0x00, 0x00}, 4 * 100 + 6, kLegendTop + kEm + 2);
    const auto helpSlices = Slices(t, 5 * 100 + 35 - 60);
    ASSERT_EQ(helpSlices.size(), 2u);
    EXPECT_NEAR(helpSlices[0].second, 90, 1e-3);
    EXPECT_NEAR(helpSlices[1].first, 90, 1e-3);
    EXPECT_NEAR(helpSlices[1].second, 270, 1e-3);

    ExpectLegend(t, "阴气75.0%", Rgb{0xB0, 0xB0, 0xB0}, 6 * 100 + 6, kLegendTop);
    ExpectLegend(t, "阳气25.0%", Rgb{0x00, 0x00, 0xA0}, 6 * 100 + 6, kLegendTop + kEm + 2);
    // On this 800 pixels wide picture the pie keeps its margin from the right edge.
    EXPECT_EQ(Slices(t, 800 - 6 - 60 - 60).size(), 2u);
}

TEST(ChartDiagrams, CountLinesUnderTheElementPie) {
    const RecordingTarget t = RecordDiagrams(ExampleChart());
    const RecordedCall a = TextCall(t, "2水 1木 3火 1土 1金 ");
    EXPECT_DOUBLE_EQ(a.Coords[0], 1);
    EXPECT_DOUBLE_EQ(a.Coords[1], 100 + 60 + 8);
    EXPECT_EQ(a.TextColour, (Rgb{0xA0, 0x00, 0x00}));
    const RecordedCall b = TextCall(t, "3水 2木 3火 3土 2金 (藏干)");
    EXPECT_NEAR(b.Coords[1], 168 + kEm + 5, 1e-3);
    EXPECT_EQ(b.TextColour, clBlack);
}

TEST(ChartDiagrams, GroupBarsAreHatchedByGroup) {
    const RecordingTarget t = RecordDiagrams(ExampleChart());
    const double x0 = 3 + 200, base = 100 + 0.8 * 60, w = (200 - 8) * 0.2;
    std::vector<RecordedCall> hatches;
    for (const RecordedCall& c : t.CallsOf("FillRectangle"))
        if (c.Brush.Style == DrawBrush::Kind::Hatch && c.Coords[1] < 200) hatches.push_back(c);
    ASSERT_EQ(hatches.size(), 5u);
    const int styles[] = {3, 4, 5, 0, 1};
    const double heights[] = {72, 72, 72, 72, 0};
    const char* names[] = {"比劫", "食伤", "财星", "官杀", "印枭"};
    for (size_t g = 0; g < 5; ++g) {
        const double x = x0 + g * (w + 2);
        EXPECT_EQ(hatches[g].Brush.Hatch, styles[g]) << g;
        EXPECT_EQ(hatches[g].Brush.Colour, (Rgb{0x00, 0x80, 0x00}));
        EXPECT_EQ(hatches[g].Brush.Back, clWhite);
        EXPECT_NEAR(hatches[g].Coords[0], x, 1e-3) << g;
        EXPECT_NEAR(hatches[g].Coords[1], base - heights[g], 1e-3) << g;
        EXPECT_NEAR(hatches[g].Coords[2], w + 1, 1e-3) << g;
        EXPECT_NEAR(hatches[g].Coords[3], heights[g] + 1, 1e-3) << g;
        const RecordedCall label = TextCall(t, names[g]);
        EXPECT_NEAR(label.Coords[0], x, 1e-3);
        EXPECT_NEAR(label.Coords[1], base + 2, 1e-3);
    }
    // A quarter reads 25% over its bar, the empty group " 0%".
    const RecordedCall quarter = TextCall(t, "25%");
    EXPECT_NEAR(quarter.Coords[0], x0, 1e-3);
    EXPECT_NEAR(quarter.Coords[1], base - 72 - kEm - 2, 1e-3);
    EXPECT_EQ(quarter.TextColour, clBlack);
    EXPECT_TRUE(HasText(t, " 0%"));
    EXPECT_EQ(TextCall(t, "五行分配图").TextColour, clWhite);
}

TEST(ChartDiagrams, YinBarsDashedAndYangBarsSolid) {
    const RecordingTarget t = RecordDiagrams(ExampleChart());
    const double cw = 100, ch = 100;
    const double y2 = kY1 + 1.9 * ch, stemBase = y2 + 1.6 * ch, godBase = y2 + 2 * ch + 1.5 * ch;
    const double w = (8 * cw - 10 - 45) * 0.1;
    const std::vector<DrawPen> pens{DrawPen{clBlack, 1, {5, 5}}, DrawPen{}};
    for (size_t m = 0; m < 10; ++m) {
        const double x = 5 + m * (w + 5);
        int stems = 0, gods = 0;
        for (const RecordedCall& c : t.CallsOf("DrawRectangle")) {
            if (std::abs(c.Coords[0] - x) > 1e-3) continue;
            const double bottom = c.Coords[1] + c.Coords[3] - 1;
            if (std::abs(bottom - stemBase) < 1e-3) {
                ++stems;
                EXPECT_EQ(c.Pen, pens[m % 2]) << m;
                EXPECT_NEAR(c.Coords[3] - 1, std::trunc((m + 1) * 10 / 100.0 * ch * 2 * 0.62), 1e-3) << m;
            }
            if (std::abs(bottom - godBase) < 1e-3) {
                ++gods;
                EXPECT_EQ(c.Pen, pens[m % 2]) << m;
            }
        }
        EXPECT_EQ(stems, 1) << m;
        EXPECT_EQ(gods, 1) << m;
        const RecordedCall label = TextCall(t, std::string(kPolarityLabels[m]));
        EXPECT_NEAR(label.Coords[1], stemBase + 2, 1e-3);
    }
    // Stem bars are filled in the colour of their element.
    const Rgb elementColours[] = {clBlack, Rgb{0x00, 0x80, 0x00}, clRed, Rgb{0xFF, 0xC0, 0x00}, Rgb{0xC0, 0xC0, 0xC0}};
    int fills = 0;
    for (const RecordedCall& c : t.CallsOf("FillRectangle")) {
        if (std::abs(c.Coords[1] + c.Coords[3] - 1 - stemBase) > 1e-3) continue;
        const long m = std::lround((c.Coords[0] - 5) / (w + 5));
        EXPECT_EQ(c.Brush.Colour, elementColours[m / 2]) << m;
        ++fills;
    }
    EXPECT_EQ(fills, 10);
    EXPECT_TRUE(HasText(t, "18.2%"));  // 100 of 550 over the last stem bar
}

TEST(ChartDiagrams, AllZeroScoresDrawNoSliceOrBar) {
    const RecordingTarget t = RecordDiagrams(ChartResults{});
    EXPECT_TRUE(t.CallsOf("FillPie").empty());
    EXPECT_TRUE(t.CallsOf("DrawPie").empty());
    for (const RecordedCall& c : t.CallsOf("FillRectangle")) EXPECT_NE(c.Brush.Style, DrawBrush::Kind::Hatch);
    // Only the background, the six title boxes and the nine legend bars are rectangles.
    EXPECT_EQ(t.CallsOf("DrawRectangle").size(), 7u + 9u);
    EXPECT_TRUE(HasText(t, "水0.0%"));
    EXPECT_TRUE(HasText(t, "生助0.0%"));
    EXPECT_TRUE(HasText(t, " 0%"));
    EXPECT_TRUE(HasText(t, "0.0%"));
    EXPECT_EQ(Header(t).rfind("（乾:癸亥 癸亥 癸亥 癸亥）得分:0,日元极旺。", 0), 0u) << Header(t);
}

TEST(ChartDiagrams, LeavesTheFacadeWithASolidPenAndTheFillOn) {
    RecordingTarget target(800, 600);
    MImagePlus plus;
    const auto drawing = plus.AttachDC(target);
    DrawChartDiagrams(plus, target, ChartDiagramInput{ExampleChart(), true, true, 12});
    target.Calls.clear();
    plus.Rectangle(1, 1, 2, 2);
    EXPECT_EQ(target.Lines(), (std::vector<std::string>{"DrawRectangle 1 1 2 2 | pen 000000 1 solid | aa",
                                                        "FillRectangle 1 1 2 2 | solid FFFFFF | aa"}));
}

// Every text of the picture reads on what lies under it: the titles white on
// their blue boxes, all else on the white picture, by at least 4.5 : 1 (the
// stem labels under their bars too).
TEST(ChartDiagrams, EveryTextReadsOnItsBackground) {
    const RecordingTarget t = RecordDiagrams(ExampleChart());
    const std::set<std::string> titles{"五行分配图", "六亲形势图",     "生克分配图",
                                       "阴阳分配图", "阴阳五行形势图", "十神形势图"};
    int texts = 0;
    for (const RecordedCall& c : Texts(t)) {
        const Rgb under = titles.count(c.Text) ? clBlue : clWhite;
        EXPECT_GE(ContrastRatio(c.TextColour, under), kReadableContrast) << c.Line();
        ++texts;
    }
    EXPECT_GE(texts, 6 + 9 + 10 + 10 + 10);
    EXPECT_EQ(TextCall(t, "阴土").TextColour, TextCall(t, "土26.5%").TextColour);
}

// The painted picture: the darkest ink of each legend, left of its pie, stands
// out from the white by at least 4.5 : 1 (土 and 金 were yellow and light grey on white).
TEST(ChartDiagrams, PaintedLegendsReadOnWhite) {
    ImageCanvas picture(800, 600);
    MImagePlus plus;
    {
        const auto drawing = plus.AttachDC(picture);
        DrawChartDiagrams(plus, picture, ChartDiagramInput{ExampleChart(), true, true, 12});
    }
    const QImage& image = picture.Image;
    for (int line = 0; line < 5; ++line) {
        const int top = int(kLegendTop + line * (kEm + 5)) + 1;
        double best = 1;
        for (int y = top; y < top + int(kEm) - 2; ++y)
            for (int x = 3; x < 55; ++x) {
                const QColor c = image.pixelColor(x, y);
                best = std::max(best,
                                ContrastRatio(Rgb{uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())}, clWhite));
            }
        EXPECT_GE(best, kReadableContrast) << "legend line " << line;
    }
    EXPECT_TRUE(image.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/diagram_legends.png")));
}

TEST(ChartDiagrams, ModelOfARatedChart) {
    // A rated chart's numbers flow into the texts: the legends add up to 100 %.
    const ChartResults r = RatedChart(P("甲子"), P("丙寅"), P("戊辰"), P("庚申"));
    const ChartDiagramModel m = BuildChartDiagramModel(r, true, true);
    double sum = 0;
    for (const PieShare& s : m.Elements) sum += std::stod(s.Legend.substr(3));
    EXPECT_NEAR(sum, 100, 0.3);
    EXPECT_EQ(m.Header.rfind("（乾:甲子 丙寅 戊辰 庚申）得分:" + std::to_string(r.DayMasterTotal) + ",", 0), 0u);
    EXPECT_TRUE(m.GroupBars && m.StemBars && m.TenGodBars);
    EXPECT_EQ(PercentText(5, 0), " 5%");
    EXPECT_EQ(PercentText(23.45, 1), "23.4%");  // printf rounding of the binary value
    EXPECT_EQ(PercentText(-0.0, 1), "0.0%");
}

}  // namespace

}  // namespace qorvel
