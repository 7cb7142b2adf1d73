// A facade made while no application object exists is not ready, for the
// whole of its life: its drawers write only the red notice, and only once an
// application exists (text cannot be drawn without one). This program makes
// its application inside the test, after the facades.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <memory>

#include "drawing/drawing_fixture.h"
#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"
#include "drawing/gong12.h"
#include "drawing/image_canvas.h"

namespace qorvel {

namespace {

class NotReady : public EngineHome {};

TEST_F(NotReady, AFacadeMadeBeforeTheApplicationDrawsOnlyTheNotice) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    InstallDrawingHooks();
    MImagePlus early;
    EXPECT_FALSE(early.IsReady());

    ImageCanvas picture(800, 600);
    RecordingTarget recording(800, 600);
    const std::unique_ptr<CVornEx> painted = Engine(&picture);
    const std::unique_ptr<CVornEx> recorded = Engine(&recording);
    const TMlInfo birth = Birth("张三", 2000, 1, 1, 12, 0, true, "北京", 116.4f, 39.9f);

    // No application: the cast goes through and nothing is drawn at all.
    ASSERT_TRUE(Cast(*painted, birth)) << painted->ErrorText;
    ASSERT_TRUE(Cast(*recorded, birth)) << recorded->ErrorText;
    EXPECT_TRUE(InkBox(picture.Image, [](QRgb c) { return c != qRgb(255, 255, 255); }).isEmpty());
    EXPECT_TRUE(recording.Calls.empty());

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int argc = 1;
    char name[] = "test_drawing_not_ready";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    InstallFontSubstitutions();

    // The facades stay not ready; the drawers write the notice in place of the diagrams.
    EXPECT_FALSE(early.IsReady());
    ASSERT_TRUE(Cast(*painted, birth));
    ASSERT_TRUE(Cast(*recorded, birth));
    EXPECT_EQ(recording.Lines(), (std::vector<std::string>{
                                     "Begin 800x600",
                                     "FillRectangle 10 10 284 27 | solid FFFFFF | aliased",
                                     "DrawText 10 10 \"请先安装 GdiPlus.dll \" | 宋体 27 regular FF0000 | aliased",
                                     "End",
                                 }));
    const QRect notice(10, 10, 284, 27);
    const QRect red = InkBox(picture.Image, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80; });
    const QRect anything = InkBox(picture.Image, [](QRgb c) { return c != qRgb(255, 255, 255); });
    ASSERT_FALSE(red.isEmpty());
    EXPECT_TRUE(notice.contains(anything))
        << anything.x() << "," << anything.y() << " " << anything.width() << "x" << anything.height();
    EXPECT_GE(red.width(), 200);  // the whole line, its Latin letters included
    EXPECT_GE(red.height(), 15);

    // The board: the notice on its picture, nothing sized, the picture and
    // the style not stored for a later redraw.
    RecordingTarget board(760, 40);
    recorded->DrawChartBoard(&board, 1);
    EXPECT_EQ(board.Lines().size(), 4u);
    EXPECT_EQ(board.Lines()[2], "DrawText 10 10 \"请先安装 GdiPlus.dll \" | 宋体 27 regular FF0000 | aliased");
    EXPECT_EQ(board.Height(), 40);
    EXPECT_EQ(recorded->PictureState.BoardImage, nullptr);
    EXPECT_EQ(recorded->PictureState.BoardStyle, 0);
    EXPECT_FALSE(recorded->FitBoardPicture(&board, 14, "宋体"));
    EXPECT_EQ(board.Height(), 40);

    // The palace pictures: false with the notice, each time; an age out of range draws nothing.
    RecordingTarget palace(800, 550);
    MGong12 gong;
    gong.BindImage(&palace);
    EXPECT_FALSE(ShowPalacePictureAfterCast(gong, *recorded, 30));
    EXPECT_FALSE(gong.DrawOnePalmPicture());
    EXPECT_EQ(palace.Lines().size(), 8u);
    EXPECT_EQ(palace.Lines()[2], board.Lines()[2]);
    EXPECT_FALSE(gong.DrawPalacePicture(0));
    EXPECT_EQ(palace.Lines().size(), 8u);

    // The facade itself draws nothing; one made now is ready.
    {
        const auto drawing = early.AttachDC(recording);
        early.Rectangle(0, 0, 10, 10);
        EXPECT_FALSE(recording.DrawingOpen());
    }
    EXPECT_TRUE(MImagePlus().IsReady());
}

}  // namespace

}  // namespace qorvel
