// The facade: its shapes, settings and attach rules on the recording backend,
// and the placement of its shapes on real pixels.
#include <gtest/gtest.h>

#include <string>

#include "drawing/image_canvas.h"
#include "drawing/image_plus.h"
#include "drawing/recording_backend.h"
#include "drawing_fixture.h"

namespace qorvel {

namespace {

// Only the low three bytes carry the colour, so kRed records as pen or brush FF0000 and kGreen as
// 008000.
constexpr TColor kRed = ColorFromRgbHex(0xFF0000);
constexpr TColor kGreen = ColorFromRgbHex(0x008000);

// Each test gets a fresh 200x100 recording target and a fresh facade; the facade is made after the
// entry has built the application object, so it is ready.
class ImagePlusTest : public ::testing::Test {
protected:
    RecordingTarget target{200, 100};
    MImagePlus plus;

    // The calls of the drawing without its Begin and End.
    std::vector<std::string> Drawn() const {
        std::vector<std::string> lines = target.Lines();
        std::erase_if(lines, [](const std::string& l) { return l.rfind("Begin", 0) == 0 || l == "End"; });
        return lines;
    }
};

// WorkRect is x, y, width, height, with the right and bottom counted in. For Rectangle(10, 10, 20,
// 20) the width is 20 - 10 + 1 = 11, and TRect{1, 2, 5, 9} gives 5 by 8. Fractions keep the same
// rule: 3.5 - 0.5 + 1 = 4. With Filled off the fill call disappears and the outline stays.
TEST_F(ImagePlusTest, ShapesTakeRightAndBottomInclusiveAndDrawTheOutlineBeforeTheFill) {
    ASSERT_TRUE(plus.IsReady());
    {
        const auto drawing = plus.AttachDC(target);
        plus.Rectangle(10, 10, 20, 20);
        EXPECT_EQ(plus.WorkRect, (TRectF{10, 10, 11, 11}));
        plus.Ellipse(TRect{1, 2, 5, 9});
        EXPECT_EQ(plus.WorkRect, (TRectF{1, 2, 5, 8}));
        plus.SetFilled(false);
        plus.Rectangle(0.5f, 0.5f, 3.5f, 2.5f);
        EXPECT_EQ(plus.WorkRect, (TRectF{0.5f, 0.5f, 4, 3}));
    }
    EXPECT_EQ(Drawn(), (std::vector<std::string>{
                           "DrawRectangle 10 10 11 11 | pen 000000 1 solid | aa",
                           "FillRectangle 10 10 11 11 | solid FFFFFF | aa",
                           "DrawEllipse 1 2 5 8 | pen 000000 1 solid | aa",
                           "FillEllipse 1 2 5 8 | solid FFFFFF | aa",
                           "DrawRectangle 0.5 0.5 4 3 | pen 000000 1 solid | aa",
                       }));
}

// Pie takes a start angle and an end angle and records the start and the sweep. 358.2 to 360 gives
// a sweep of 1.8, and 90 to 91.8 starts at 90 with a sweep of 1.8. The box is 89 - 10 + 1 = 80
// wide.
TEST_F(ImagePlusTest, PieAnglesRunCounterClockwiseFromThreeOClockAsRealNumbers) {
    {
        const auto drawing = plus.AttachDC(target);
        plus.Pie(10, 10, 89, 89, 0, 90);
        plus.Pie(10, 10, 89, 89, 358.2f, 360);
        plus.Pie(10, 10, 89, 89, 90, 91.8f);
    }
    const std::vector<RecordedCall> pies = target.CallsOf("FillPie");
    ASSERT_EQ(pies.size(), 3u);
    EXPECT_EQ(pies[0].Line(), "FillPie 10 10 80 80 0 90 | solid FFFFFF | aa");
    EXPECT_NEAR(pies[1].Coords[5], 1.8, 1e-4);
    EXPECT_NEAR(pies[2].Coords[4], 90, 1e-6);
    EXPECT_NEAR(pies[2].Coords[5], 1.8, 1e-4);
}

TEST_F(ImagePlusTest, QuarterPieCoversTheUpperRightQuarter) {
    // With y growing downwards, 0 to 90 degrees counter-clockwise from three o'clock covers the
    // upper right quarter. (70, 30) lies in it, and (52, 15) sits just right of the vertical
    // radius. The other three quarters stay white.
    ImageCanvas image(100, 100);
    {
        const auto drawing = plus.AttachDC(image);
        plus.SetFillColor(kRed);
        plus.Pie(10, 10, 89, 89, 0, 90);  // centre (50, 50), radius 40
    }
    const QImage& p = image.Image;
    EXPECT_EQ(p.pixel(70, 30), qRgb(255, 0, 0));
    EXPECT_EQ(p.pixel(52, 15), qRgb(255, 0, 0));
    EXPECT_TRUE(IsWhite(p, 30, 30));
    EXPECT_TRUE(IsWhite(p, 30, 70));
    EXPECT_TRUE(IsWhite(p, 70, 70));
}

// Every setting changed under the first attachment is gone under the second. The rectangle and the
// text record the default pen, fill and font. Taking a second attachment closes the first drawing,
// so exactly two Begin/End pairs appear.
TEST_F(ImagePlusTest, EveryAttachRestoresTheDefaults) {
    {
        auto first = plus.AttachDC(target);
        plus.SetPenColor(kRed);
        plus.SetPenWidth(3);
        const float dashes[] = {2, 1};
        plus.SetPenDashArray(dashes, 2);
        plus.SetFillColor(kGreen);
        plus.SetFilled(false);
        plus.SetFontName("黑体");
        plus.SetFontSize(20);
        plus.SetBold(true);
        plus.SetTextColor(kRed);
        plus.SetTextRenderingHint(1);
        plus.DrawLine(0, 0, 5, 5);
        auto second = plus.AttachDC(target);  // the first drawing ends here
        plus.Rectangle(0, 0, 4, 4);
        plus.TextOut(1, 2, "字");
    }
    EXPECT_EQ(target.Lines(), (std::vector<std::string>{
                                  "Begin 200x100",
                                  "DrawLine 0 0 5 5 | pen FF0000 3 dash 2,1 | aa",
                                  "End",
                                  "Begin 200x100",
                                  "DrawRectangle 0 0 5 5 | pen 000000 1 solid | aa",
                                  "FillRectangle 0 0 5 5 | solid FFFFFF | aa",
                                  "DrawText 1 2 \"字\" | 宋体 16 regular 000000 | aa",
                                  "End",
                              }));
}

// While attached, the target refuses to resize and reports a reason. Once the attachment goes out
// of scope, the facade is detached and the drawing closed. Shapes and text then record nothing,
// and TextWidth returns 0.
TEST_F(ImagePlusTest, TheDrawingEndsWithItsAttachmentAndNothingIsDrawnAfterIt) {
    {
        const auto drawing = plus.AttachDC(target);
        EXPECT_TRUE(target.DrawingOpen());
        std::string error;
        EXPECT_FALSE(target.Resize(10, 10, &error));
        EXPECT_FALSE(error.empty());
    }
    EXPECT_FALSE(plus.Attached());
    EXPECT_FALSE(target.DrawingOpen());
    EXPECT_TRUE(target.Resize(300, 150, nullptr));
    plus.Rectangle(1, 1, 2, 2);
    plus.TextOut(1, 1, "字");
    EXPECT_EQ(plus.TextWidth("字"), 0);
    EXPECT_EQ(target.Lines(), (std::vector<std::string>{"Begin 200x100", "End"}));
}

// Hatching draws even with Filled off. The call's colour gives the lines, and the fill colour
// current at the call gives the background: FFC000 first, then 0000FF. The height is 20 - 2 + 1 =
// 19.
TEST_F(ImagePlusTest, HatchFillsWhateverFilledSaysOverTheFillColourOfTheCall) {
    {
        const auto drawing = plus.AttachDC(target);
        plus.SetFilled(false);
        plus.SetFillColor(ColorFromRgbHex(0xFFC000));
        plus.HatchRectangle(1, 2, 10, 20, 3, kGreen);
        plus.SetFillColor(ColorFromRgbHex(0x0000FF));
        plus.HatchRectangle(1, 2, 10, 20, 5, kGreen);
    }
    EXPECT_EQ(Drawn(), (std::vector<std::string>{
                           "DrawRectangle 1 2 10 19 | pen 000000 1 solid | aa",
                           "FillRectangle 1 2 10 19 | hatch 3 008000 on FFC000 | aa",
                           "DrawRectangle 1 2 10 19 | pen 000000 1 solid | aa",
                           "FillRectangle 1 2 10 19 | hatch 5 008000 on 0000FF | aa",
                       }));
}

// Colours are 0x00BBGGRR and the top byte is ignored. 0x80112233 therefore becomes red 0x33, green
// 0x22, blue 0x11, and 0xFF00000F keeps only its 0x0F as red.
TEST_F(ImagePlusTest, ColoursAreOpaqueFromTheLowThreeBytes) {
    struct Case {
        TColor colour;
        Rgb rgb;
    };
    const Case cases[] = {
        {0x00FFFFFF, clWhite},          // clWhite
        {0xFF00000F, Rgb{0x0F, 0, 0}},  // a system colour (clBtnFace): its index as red
        {0x80112233, Rgb{0x33, 0x22, 0x11}},
        {0x000000FF, clRed},  // 0x00BBGGRR
    };
    const auto drawing = plus.AttachDC(target);
    for (const Case& c : cases) {
        // Clearing the calls makes each case see just its own outline call (pen) followed by its
        // fill call (brush).
        target.Calls.clear();
        plus.SetPenColor(c.colour);
        plus.SetFillColor(c.colour);
        plus.Rectangle(0, 0, 1, 1);
        ASSERT_EQ(target.Calls.size(), 2u);
        EXPECT_EQ(target.Calls[0].Pen.Colour, c.rgb) << std::hex << c.colour;
        EXPECT_EQ(target.Calls[1].Brush.Colour, c.rgb) << std::hex << c.colour;
    }
}

// At em 20, "a" and "b" count 10 each and 国 counts 20. Trailing blanks are left out, so "ab国  " is
// 40. A leading blank counts: 10 + 10 + 10 + 20 = 50. TextHeight counts lines: 2 × 20 = 40. Each
// measure rewrites WorkRect to its width and height until the next shape sets it again.
TEST_F(ImagePlusTest, TextWidthRewritesWorkRectAndLeavesTrailingSpacesOut) {
    const auto drawing = plus.AttachDC(target);
    plus.SetFontSize(15);  // em 20 pixels
    plus.Rectangle(10, 10, 20, 20);
    EXPECT_FLOAT_EQ(plus.TextWidth("ab国  "), 40);
    EXPECT_EQ(plus.WorkRect, (TRectF{0, 0, 40, 20}));
    EXPECT_FLOAT_EQ(plus.TextWidth(" ab国"), 50);
    EXPECT_FLOAT_EQ(plus.TextHeight("国\r\n字"), 40);
    EXPECT_EQ(plus.WorkRect, (TRectF{0, 0, 20, 40}));
    EXPECT_FLOAT_EQ(plus.TextWidth("国　"), 20);  // an ideographic space too
    plus.Rectangle(10, 10, 20, 20);
    EXPECT_EQ(plus.WorkRect, (TRectF{10, 10, 11, 11}));
}

// A pattern with a zero entry is refused and 5,5 stays. Style 2 records 1,1. Style 5 returns to
// the kept custom pattern. Style 0 makes the pen solid.
TEST_F(ImagePlusTest, DashesCountInPenWidthsAndStyleZeroMakesThePenSolidAgain) {
    const auto drawing = plus.AttachDC(target);
    const float dashes[] = {5, 5};
    const float bad[] = {5, 0};
    plus.SetPenDashArray(dashes, 2);
    plus.SetPenDashArray(bad, 2);  // refused: the pattern stays
    plus.DrawLine(0, 0, 1, 0);
    plus.SetPenDashStyle(2);
    plus.DrawLine(0, 0, 1, 0);
    plus.SetPenDashStyle(5);
    plus.DrawLine(0, 0, 1, 0);
    plus.SetPenDashStyle(0);
    plus.DrawLine(0, 0, 1, 0);
    EXPECT_EQ(Drawn(), (std::vector<std::string>{
                           "DrawLine 0 0 1 0 | pen 000000 1 dash 5,5 | aa",
                           "DrawLine 0 0 1 0 | pen 000000 1 dash 1,1 | aa",
                           "DrawLine 0 0 1 0 | pen 000000 1 dash 5,5 | aa",
                           "DrawLine 0 0 1 0 | pen 000000 1 solid | aa",
                       }));
}

// With points (0,0), (30,30) and (60,0): c1 = (0,0) + (30,30)/3 = (10,10), and c2 = (30,30) -
// (60,0)/3 = (10,30). Then c1 = (30,30) + (20,0) = (50,30), and c2 = (60,0) - (30,-30)/3 =
// (50,10). This matches the recorded list.
TEST_F(ImagePlusTest, CurveBecomesCubicBeziersOfTheCardinalSpline) {
    const auto drawing = plus.AttachDC(target);
    const PointF points[] = {{0, 0}, {30, 30}, {60, 0}};
    plus.DrawCurve(points, 3, 1.0f);
    // Segment 1: c1 = P0 + (P1 - P0)/3 (P0 doubled), c2 = P1 - (P2 - P0)/3;
    // segment 2: c1 = P1 + (P2 - P0)/3, c2 = P2 - (P2 - P1)/3 (P2 doubled).
    EXPECT_EQ(Drawn(), (std::vector<std::string>{
                           "DrawBeziers 0 0 10 10 10 30 30 30 50 30 50 10 60 0 | pen 000000 1 solid | aa",
                       }));
}

TEST_F(ImagePlusTest, PolygonsFillByTheAlternateRule) {
    ImageCanvas image(100, 100);
    {
        const auto drawing = plus.AttachDC(image);
        plus.SetFillColor(kRed);
        // A five-pointed star drawn in one stroke: its centre is filled twice over, so stays empty.
        const PointF star[] = {{50, 5}, {78, 90}, {5, 37}, {95, 37}, {22, 90}};
        plus.Polygon(star, 5);
    }
    EXPECT_TRUE(IsWhite(image.Image, 50, 50));
    // (50, 20) lies in the top point and (20, 40) in the left arm; each is covered once, so both
    // are filled.
    EXPECT_EQ(image.Image.pixel(50, 20), qRgb(255, 0, 0));
    EXPECT_EQ(image.Image.pixel(20, 40), qRgb(255, 0, 0));
}

TEST_F(ImagePlusTest, HatchStylesDrawTheirLineDirections) {
    // Which neighbour of a hatch pixel is a hatch pixel too: right, below, or
    // diagonally below-right or above-right.
    struct Case {
        int style;
        bool right, below, downRight, upRight;
    };
    const Case cases[] = {
        {0, true, false, false, false},  // horizontal
        {1, false, true, false, false},  // vertical
        {2, false, false, true, false},  // forward diagonal: upper left to lower right
        {3, false, false, false, true},  // backward diagonal: lower left to upper right
        {4, true, true, false, false},   // cross
        {5, false, false, true, true},   // diagonal cross
    };
    for (const Case& c : cases) {
        // The pen is set to white so the outline leaves no green. Sampling only 8..39 keeps away
        // from the edges, and the neighbours x + 1 and y ± 1 stay inside the 48-pixel picture.
        ImageCanvas image(48, 48);
        {
            const auto drawing = plus.AttachDC(image);
            plus.SetPenColor(0x00FFFFFF);
            plus.HatchRectangle(0, 0, 47, 47, c.style, kGreen);
        }
        int right = 0, below = 0, downRight = 0, upRight = 0, ink = 0;
        const auto green = [&](int x, int y) { return image.Image.pixel(x, y) == qRgb(0, 128, 0); };
        for (int y = 8; y < 40; ++y)
            for (int x = 8; x < 40; ++x) {
                if (!green(x, y)) continue;
                ++ink;
                right += green(x + 1, y);
                below += green(x, y + 1);
                downRight += green(x + 1, y + 1);
                upRight += green(x + 1, y - 1);
            }
        ASSERT_GT(ink, 0) << c.style;
        // A direction counts when more than a third of the sampled hatch pixels have a green
        // neighbour that way. Cross styles pass for both of their directions.
        const auto most = [&](int n) { return n * 3 > ink; };  // a third of the hatch pixels and more
        EXPECT_EQ(most(right), c.right) << c.style;
        EXPECT_EQ(most(below), c.below) << c.style;
        EXPECT_EQ(most(downRight), c.downRight) << c.style;
        EXPECT_EQ(most(upRight), c.upRight) << c.style;
    }
}

// 宋 takes 2 GBK bytes, so 127 of them fill 254 and a 128th would pass 255. The face is kept as
// UTF-8, 3 bytes per character: 381. With "a" in front, 1 + 254 = 255 still fits.
TEST_F(ImagePlusTest, FontNameKeepsAtMost255GbkBytes) {
    const auto drawing = plus.AttachDC(target);
    std::string name;
    for (int i = 0; i < 200; ++i) name += "宋";
    plus.SetFontName(name);
    EXPECT_EQ(plus.Font().Face.size(), 127u * 3);  // 127 characters of 2 GBK bytes
    plus.SetFontName("a" + name);
    EXPECT_EQ(plus.Font().Face.size(), 1 + 127u * 3);
}

}  // namespace

}  // namespace qorvel
