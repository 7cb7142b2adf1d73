// Renders the chart-settings, end-text and useful-god dialogs as the user
// sees them; the pictures go into the build folder for a look.
#include <string>

#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <QToolButton>

#include "frm_main_fixture.h"
#include "mainwindow/frm_endfo.h"
#include "mainwindow/frm_set.h"
#include "mainwindow/frm_set_yong.h"

namespace qorvel {

namespace {

std::string ShotPath(const char* name) { return std::string(QORVEL_BUILD_DIR) + "/" + name; }

// Saves the picture of a shown dialog and closes it.
template <class Dialog>
void GrabAndClose(Dialog* dialog, const char* name, bool* saved) {
    ASSERT_NE(dialog, nullptr);
    QApplication::processEvents();
    EXPECT_GE(dialog->width(), dialog->minimumSizeHint().width());
    EXPECT_GE(dialog->height(), dialog->minimumSizeHint().height());
    *saved = dialog->grab().toImage().save(QString::fromStdString(ShotPath(name)));
    dialog->reject();
}

}  // namespace

TEST_F(MainWindowTest, ScreenshotsOfTheSettingsDialogs) {
    TFrmMain& f = start();
    bool saved = false;
    QTimer::singleShot(50, [&saved] { GrabAndClose(FrmSet, "settings_dialog.png", &saved); });
    f.OmnuSel->trigger();
    EXPECT_TRUE(saved);

    saved = false;
    QTimer::singleShot(50, [&saved] { GrabAndClose(FrmEndfo, "end_text_dialog.png", &saved); });
    f.OmnuEnd->trigger();
    EXPECT_TRUE(saved);

    TypeBirth("1990", 5, 15, 10, 0);
    f.BtnPaiClick();
    ASSERT_TRUE(f.chartCast);
    saved = false;
    QTimer::singleShot(50, [&saved] { GrabAndClose(FrmSetYong, "useful_god_dialog.png", &saved); });
    f.PanInput->BtoYongShen->click();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(f.PanInput->grab().toImage().save(QString::fromStdString(ShotPath("input_panel_useful_god.png"))));
}

}  // namespace qorvel
