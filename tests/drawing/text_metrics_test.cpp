// The text-metrics rule on both backends: sizes at 96 dpi, one em a line, CJK
// one em wide, and a rendered glyph inside the em box the layout reserves.
#include <gtest/gtest.h>

#include <QFont>
#include <QStringList>
#include <cmath>
#include <memory>

#include "drawing/image_canvas.h"
#include "drawing/image_plus.h"
#include "drawing/picture_canvas.h"
#include "drawing/recording_backend.h"
#include "drawing/text_metrics.h"
#include "drawing_fixture.h"

namespace qorvel {

namespace {

TEST(TextMetrics, SizesAtNinetySixDpi) {
    EXPECT_DOUBLE_EQ(TextMetrics::FacadeEm(12), 16);
    EXPECT_NEAR(TextMetrics::FacadeEm(14), 18.6667, 1e-4);
    EXPECT_NEAR(TextMetrics::FacadeEm(10.5f), 14, 1e-6);
    // The canvas rounds half up to whole pixels.
    EXPECT_EQ(TextMetrics::CanvasEm(14), 19);  // 18.67
    EXPECT_EQ(TextMetrics::CanvasEm(9), 12);
    EXPECT_EQ(TextMetrics::CanvasEm(13), 17);  // 17.33
    EXPECT_EQ(TextMetrics::CanvasEm(20), 27);  // 26.67
    EXPECT_EQ(TextMetrics::CanvasEm(15), 20);
    EXPECT_EQ(TextMetrics::CanvasEm(3), 4);  // exactly 4
    EXPECT_EQ(TextMetrics::CanvasEm(1), 1);  // 1.33
}

TEST(TextMetrics, WideCharactersAndLines) {
    for (char32_t c : {U'国', U'（', U'，', U'。', U'　', U'ａ', U'가'}) EXPECT_TRUE(TextMetrics::IsWide(c)) << int(c);
    for (char32_t c : {U'a', U'1', U'%', U' ', U'é', U'·'}) EXPECT_FALSE(TextMetrics::IsWide(c)) << int(c);
    const auto half = [](char32_t) { return 5.0; };
    const TextMetrics::Size s = TextMetrics::Measure(U"ab国 \r\n国国", 10, half, TextMetrics::Trailing::Ignore);
    EXPECT_DOUBLE_EQ(s.Width, 20);
    EXPECT_DOUBLE_EQ(s.Height, 20);
    EXPECT_DOUBLE_EQ(TextMetrics::Measure(U"ab国 ", 10, half, TextMetrics::Trailing::Count).Width, 25);
    EXPECT_DOUBLE_EQ(TextMetrics::Measure(U"", 10, half, TextMetrics::Trailing::Count).Height, 0);
}

// "国" at 14 pt: 18.67 by 18.67 on the facade, 19 by 19 on the canvas, on
// either backend.
TEST(TextMetrics, GuoAtFourteenPointsOnBothBackends) {
    ImageCanvas image(60, 60);
    RecordingTarget recording(60, 60);
    for (PictureTarget* target : {static_cast<PictureTarget*>(&image), static_cast<PictureTarget*>(&recording)}) {
        MImagePlus plus;
        const auto drawing = plus.AttachDC(*target);
        plus.SetFontSize(14);
        EXPECT_NEAR(plus.TextWidth("国"), 18.6667, 1e-3);
        EXPECT_NEAR(plus.TextHeight("国"), 18.6667, 1e-3);
        EXPECT_NEAR(plus.TextWidth("国国国国国国国国国国"), 186.667, 1e-3);
        PictureCanvas canvas(*target);
        canvas.Font.Size = 14;
        EXPECT_EQ(canvas.TextWidth("国"), 19);
        EXPECT_EQ(canvas.TextHeight("国"), 19);
        EXPECT_EQ(canvas.TextWidth("国 "), 19 + (target == &recording ? 10 : canvas.TextWidth(" ")));
    }
}

TEST(TextMetrics, SongTiFacesBecomeTheCjkFaces) {
    // Qt keeps the names in lower case; the monospaced family comes first.
    const QStringList cjk{QStringLiteral("noto sans mono cjk sc"), QStringLiteral("noto serif cjk sc"),
                          QStringLiteral("noto sans cjk sc")};
    for (const char* face : {"宋体", "新宋体", "SimSun", "NSimSun"}) {
        QStringList substitutes = QFont::substitutes(QString::fromUtf8(face));
        for (QString& name : substitutes) name = name.toLower();
        EXPECT_EQ(substitutes, cjk) << face;
    }
}

// Ink of a rendered "国" stays within its em box, and fills most of it.
TEST(TextMetrics, RenderedGuoStaysInsideItsEmBox) {
    struct Case {
        const char* face;
        bool bold;
    };
    for (const Case c :
         {Case{"宋体", false}, Case{"宋体", true}, Case{"NSimSun", false}, Case{"没有这种字体", false}}) {
        ImageCanvas image(80, 80);
        MImagePlus plus;
        {
            const auto drawing = plus.AttachDC(image);
            plus.SetFontName(c.face);
            plus.SetBold(c.bold);
            plus.SetFontSize(30);  // em 40
            plus.TextOut(20, 20, "国");
        }
        const QRect ink = InkBox(image.Image, Dark);
        ASSERT_FALSE(ink.isEmpty()) << c.face;
        EXPECT_GE(ink.left(), 19) << c.face;
        EXPECT_GE(ink.top(), 19) << c.face;
        EXPECT_LE(ink.right(), 61) << c.face;
        EXPECT_LE(ink.bottom(), 61) << c.face;
        EXPECT_GE(ink.height(), 30) << c.face;
        EXPECT_GE(ink.width(), 30) << c.face;
    }
    // The canvas: 20 pt is 27 whole pixels.
    ImageCanvas image(80, 80);
    {
        PictureCanvas canvas(image);
        canvas.Font.Size = 20;
        canvas.Brush.Style = PictureCanvas::BrushStyle::Clear;
        canvas.TextOut(10, 10, "国");
    }
    const QRect ink = InkBox(image.Image, Dark);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_GE(ink.top(), 9);
    EXPECT_LE(ink.bottom(), 10 + 27);
    EXPECT_GE(ink.height(), 20);
}

// A run of CJK characters is drawn at one em a character: the ink of the
// tenth "国" starts where nine ems end.
TEST(TextMetrics, DrawnTextFollowsTheMeasuredAdvances) {
    ImageCanvas image(260, 40);
    MImagePlus plus;
    {
        const auto drawing = plus.AttachDC(image);
        plus.SetFontSize(13);  // em 17.33: not a whole number of pixels
        plus.TextOut(10, 10, "国国国国国国国国国国");
    }
    const double em = TextMetrics::FacadeEm(13);
    const int firstX = 10, lastX = int(std::lround(10 + 9 * em));
    const QRect a = InkBox(image.Image.copy(QRect(firstX, 0, 17, 40)), Dark);
    const QRect b = InkBox(image.Image.copy(QRect(lastX, 0, 17, 40)), Dark);
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NEAR(b.left() + lastX, a.left() + firstX + 9 * em, 1.0);
}

TEST(TextMetrics, LatinTextIsDrawnAndMeasuredNarrower) {
    ImageCanvas image(200, 40);
    MImagePlus plus;
    const auto drawing = plus.AttachDC(image);
    plus.SetFontSize(12);
    const float latin = plus.TextWidth("Abc123");
    EXPECT_GT(latin, 6 * 16 * 0.3);
    EXPECT_LT(latin, 6 * 16 * 0.8);
    plus.TextOut(5, 5, "Abc123");
    plus.DetachDC();
    EXPECT_FALSE(InkBox(image.Image, Dark).isEmpty());
}

}  // namespace

}  // namespace qorvel
