// Renders the main window after a cast at the two common screen sizes and
// writes the pictures into the build folder for a look.
#include <string>

#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QTextCursor>
#include <QTextEdit>

#include "frm_main_fixture.h"

namespace qorvel {

TEST_F(MainWindowTest, ScreenshotsAfterACast) {
    TFrmMain& f = start();
    f.showNormal();
    f.PanInput->CboProv->setCurrentIndex(17);  // 湖南省
    f.PanInput->CboProvClick();
    TypeBirth("1984", 8, 21, 6, 45);
    f.PanInput->EdtName->setText(QString::fromUtf8("李明"));
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast) << prompts.LastText();

    struct Size {
        int w, h;
    };
    for (const Size s : {Size{1366, 768}, Size{1920, 1080}}) {
        f.resize(s.w, s.h - 60);  // leave room for a title bar and a task bar
        QApplication::processEvents();
        const QImage shot = f.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const std::string path =
            std::string(QORVEL_BUILD_DIR) + "/main_window_" + std::to_string(s.w) + "x" + std::to_string(s.h) + ".png";
        EXPECT_TRUE(shot.save(QString::fromStdString(path)));
        // The input panel keeps its width; the chart pane takes the rest.
        EXPECT_TRUE(f.PanInput->isVisible());
        EXPECT_GE(f.Redt->width(), s.w / 2);
        EXPECT_LE(f.PanInputScroll->width(), 330);
    }

    // The reading after the header: the chart pane scrolled to its end.
    f.resize(1366, 708);
    f.Redt->moveCursor(QTextCursor::End);
    f.Redt->ensureCursorVisible();
    QApplication::processEvents();
    const QImage reading = f.Redt->grab().toImage();
    EXPECT_TRUE(reading.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/chart_reading.png")));
}

}  // namespace qorvel
