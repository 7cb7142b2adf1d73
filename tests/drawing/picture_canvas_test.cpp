// The canvas: the class library's aliased drawing rules on real pixels, its
// text cell, and one drawing shared with the facade.
#include <gtest/gtest.h>

#include "drawing/drawing_hooks.h"
#include "drawing/image_canvas.h"
#include "drawing/image_plus.h"
#include "drawing/picture_canvas.h"
#include "drawing/recording_backend.h"
#include "drawing_fixture.h"

namespace qorvel {

namespace {

// Default pen black, brush red where set: the pixels the canvas tests compare against.
const QRgb kBlackPixel = qRgb(0, 0, 0);
const QRgb kRedPixel = qRgb(255, 0, 0);

TEST(PictureCanvas, RectanglesLeaveOutTheirRightAndBottomEdges) {
    ImageCanvas image(40, 40);
    {
        // The canvas leaves out the right and bottom edges: the outline covers 5..14 by 5..11 and
        // the red brush fills inside it. FillRect draws no outline. Seen in the 10x10 copy taken
        // from (18, 18), its black box starts at (2, 2) and is 3 by 2.
        PictureCanvas canvas(image);
        canvas.Brush.Color = clRed;
        canvas.Rectangle(5, 5, 15, 12);  // outline on 5..14 by 5..11
        canvas.Brush.Color = clBlack;
        canvas.FillRect(20, 20, 23, 22);  // pixels 20..22 by 20..21
    }
    const QImage& p = image.Image;
    for (const QPoint q : {QPoint(5, 5), QPoint(14, 5), QPoint(5, 11), QPoint(14, 11), QPoint(9, 11)})
        EXPECT_EQ(p.pixel(q), kBlackPixel) << q.x() << "," << q.y();
    EXPECT_EQ(p.pixel(6, 6), kRedPixel);
    EXPECT_EQ(p.pixel(13, 10), kRedPixel);
    for (const QPoint q : {QPoint(15, 5), QPoint(5, 12), QPoint(15, 12), QPoint(4, 4)})
        EXPECT_TRUE(IsWhite(p, q.x(), q.y()));
    EXPECT_EQ(InkBox(p.copy(18, 18, 10, 10), [](QRgb c) { return c == kBlackPixel; }), QRect(2, 2, 3, 2));
}

TEST(PictureCanvas, LineToLeavesOutItsEndPixel) {
    ImageCanvas image(40, 40);
    {
        // The pen position moves to each end point. The end pixel (15, 5) of the first line is
        // left out but drawn as the start of the next. (15, 20) and (30, 30) stay white.
        PictureCanvas canvas(image);
        canvas.MoveTo(5, 5);
        canvas.LineTo(15, 5);
        canvas.LineTo(15, 20);
        canvas.MoveTo(20, 20);
        canvas.LineTo(30, 30);
    }
    const QImage& p = image.Image;
    EXPECT_EQ(p.pixel(5, 5), kBlackPixel);
    EXPECT_EQ(p.pixel(14, 5), kBlackPixel);
    EXPECT_EQ(p.pixel(15, 5), kBlackPixel);  // drawn as the start of the second line
    EXPECT_EQ(p.pixel(15, 19), kBlackPixel);
    EXPECT_TRUE(IsWhite(p, 15, 20));
    EXPECT_TRUE(IsWhite(p, 16, 5));
    EXPECT_TRUE(IsWhite(p, 4, 5));
    EXPECT_EQ(p.pixel(20, 20), kBlackPixel);
    EXPECT_EQ(p.pixel(29, 29), kBlackPixel);
    EXPECT_TRUE(IsWhite(p, 30, 30));
}

TEST(PictureCanvas, TextPaintsItsCellOnlyWithASolidBrush) {
    RecordingTarget target(200, 100);
    {
        // With the default solid white brush, TextOut first fills the text cell. "国a " is 20 + 10
        // + 10 = 40 wide here, its trailing blank counted, and one em, 20, high. A clear brush
        // drops the cell and leaves a polygon outline-only. The dot pen records as dash 1,2.
        PictureCanvas canvas(target);
        canvas.Font.Size = 15;  // em 20
        canvas.Font.Color = clRed;
        canvas.TextOut(10, 10, "国a ");
        canvas.Brush.Style = PictureCanvas::BrushStyle::Clear;
        canvas.Pen.Style = PictureCanvas::PenStyle::Dot;
        canvas.TextOut(10, 40, "国");
        canvas.MoveTo(0, 0);
        canvas.LineTo(10, 0);
        canvas.Polygon({{0, 0}, {10, 0}, {5, 8}});
    }
    EXPECT_EQ(target.Lines(), (std::vector<std::string>{
                                  "Begin 200x100",
                                  "FillRectangle 10 10 40 20 | solid FFFFFF | aliased",
                                  "DrawText 10 10 \"国a \" | 宋体 20 regular FF0000 | aliased",
                                  "DrawText 10 40 \"国\" | 宋体 20 regular FF0000 | aliased",
                                  "DrawLine 0 0 10 0 | pen 000000 1 dash 1,2 | aliased",
                                  "DrawPolygon 0 0 10 0 5 8 | pen 000000 1 dash 1,2 | aliased",
                                  "End",
                              }));
}

TEST(PictureCanvas, StretchesAPictureOverItsRectangle) {
    QImage paper(4, 4, QImage::Format_RGB32);
    paper.fill(qRgb(200, 180, 120));
    ImageCanvas image(30, 30);
    {
        PictureCanvas canvas(image);
        // The 4x4 paper is stretched to the right- and bottom-exclusive box, 25 - 5 by 15 - 5 = 20
        // by 10.
        canvas.StretchDraw(5, 5, 25, 15, paper);
    }
    const QRect box = InkBox(image.Image, [](QRgb c) { return c == qRgb(200, 180, 120); });
    EXPECT_EQ(box, QRect(5, 5, 20, 10));
}

// The facade and the canvas draw on one drawing of the picture; each switches
// the antialiasing to its own.
TEST(PictureCanvas, SharesTheFacadesDrawing) {
    // The canvas joins the drawing the facade opened, so only one Begin/End appears. Ending the
    // canvas leaves the drawing open, and the attachment closes it. The canvas fills before its
    // outline (0..99) and records aliased; the facade's lines record aa.
    RecordingTarget target(100, 100);
    MImagePlus plus;
    {
        const auto drawing = plus.AttachDC(target);
        {
            PictureCanvas canvas(target);
            canvas.Rectangle(0, 0, 100, 100);
            plus.DrawLine(1, 1, 2, 2);
            canvas.FillRect(0, 0, 2, 2);
        }
        plus.DrawLine(3, 3, 4, 4);
        EXPECT_TRUE(target.DrawingOpen());
    }
    EXPECT_FALSE(target.DrawingOpen());
    EXPECT_EQ(target.Lines(), (std::vector<std::string>{
                                  "Begin 100x100",
                                  "FillRectangle 0 0 100 100 | solid FFFFFF | aliased",
                                  "DrawRectangle 0 0 99 99 | pen 000000 1 solid | aliased",
                                  "DrawLine 1 1 2 2 | pen 000000 1 solid | aa",
                                  "FillRectangle 0 0 2 2 | solid FFFFFF | aliased",
                                  "DrawLine 3 3 4 4 | pen 000000 1 solid | aa",
                                  "End",
                              }));
}

TEST(PictureCanvas, AnEndedDrawingAsksForARepaint) {
    // Two canvases on one picture end together, and Changed fires once, at that end, never while
    // drawing. A resize gives a white picture at 3780 dots per metre, about 96 per inch.
    ImageCanvas image(10, 10);
    int repaints = 0;
    image.Changed = [&] { ++repaints; };
    {
        PictureCanvas canvas(image);
        PictureCanvas second(image);
        canvas.FillRect(0, 0, 2, 2);
        EXPECT_EQ(repaints, 0);
    }
    EXPECT_EQ(repaints, 1);
    EXPECT_TRUE(image.Resize(20, 30, nullptr));
    EXPECT_EQ(image.Image.size(), QSize(20, 30));
    EXPECT_EQ(image.Image.dotsPerMeterX(), 3780);
    EXPECT_TRUE(IsWhite(image.Image, 19, 29));
}

TEST(PictureCanvas, NotReadyNoticeIsRedTextInAWhiteCell) {
    RecordingTarget target(400, 300);
    // Cell width: 4 × 27 = 108 plus 13 × 13.5 = 175.5, giving 283.5, recorded as 284.
    DrawNotReadyNotice(target);
    EXPECT_EQ(target.Lines(), (std::vector<std::string>{
                                  "Begin 400x300",
                                  // 4 CJK characters of 27 pixels and 13 others of 13.5, the final blank counted
                                  "FillRectangle 10 10 284 27 | solid FFFFFF | aliased",
                                  "DrawText 10 10 \"请先安装 GdiPlus.dll \" | 宋体 27 regular FF0000 | aliased",
                                  "End",
                              }));
}

}  // namespace

}  // namespace qorvel
