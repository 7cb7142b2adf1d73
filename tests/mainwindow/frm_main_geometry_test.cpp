// The main window's place on the screen across a close and a restart, started
// offscreen; tools/window_check/restart_cycles.sh checks the same under a real
// window manager.
#include <filesystem>
#include <fstream>

#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include "frm_main_fixture.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

void WriteSettings(const std::string& path, const char* text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Utf8ToGbk(text);
}

}  // namespace

TEST_F(MainWindowTest, GeometryComesBackUnchangedOverManyRestarts) {
    WriteSettings(SettingsPath(), "[window]\r\nleft=37\r\ntop=21\r\nwidth=790\r\nheight=510\r\nstate=0\r\n");
    for (int cycle = 1; cycle <= 5; ++cycle) {
        SCOPED_TRACE(cycle);
        TFrmMain& f = start();
        EXPECT_EQ(f.frameGeometry().topLeft(), QPoint(37, 21));
        EXPECT_EQ(f.size(), QSize(790, 510));
        CloseWindow();
        IniFile ini(SettingsPath());
        EXPECT_EQ(ini.ReadInteger("window", "left", 0), 37);
        EXPECT_EQ(ini.ReadInteger("window", "top", 0), 21);
        EXPECT_EQ(ini.ReadInteger("window", "width", 0), 790);
        EXPECT_EQ(ini.ReadInteger("window", "height", 0), 510);
    }
}

TEST_F(MainWindowTest, ATitleBarOffTheScreenIsBroughtBackOnce) {
    WriteSettings(SettingsPath(), "[window]\r\nleft=-3000\r\ntop=-200\r\nwidth=700\r\nheight=500\r\nstate=0\r\n");
    QPoint first;
    {
        TFrmMain& f = start();
        first = f.frameGeometry().topLeft();
        EXPECT_TRUE(Available().contains(f.frameGeometry().topLeft())) << first.x() << "," << first.y();
        EXPECT_EQ(f.size(), QSize(700, 500));
        CloseWindow();
    }
    TFrmMain& f = start();
    EXPECT_EQ(f.frameGeometry().topLeft(), first);
}

// No settings file: the window lies whole on the screen with its title bar,
// in its normal state.
TEST_F(MainWindowTest, TheFirstStartFitsTheScreen) {
    std::filesystem::remove(SettingsPath());
    TFrmMain& f = start();
    EXPECT_FALSE(f.isMaximized());
    EXPECT_TRUE(Available().contains(f.frameGeometry()))
        << f.frameGeometry().x() << "," << f.frameGeometry().y() << " " << f.width() << "x" << f.height();
    EXPECT_GE(f.width(), f.minimumSizeHint().width());
    CloseWindow();
    EXPECT_TRUE(IniFile(SettingsPath()).ValueExists("window", "left"));
}

// Window values that no screen can have start the window as without them and
// are not written back.
TEST_F(MainWindowTest, OverflowingWindowValuesReadAsTheirDefaults) {
    WriteSettings(SettingsPath(),
                  "[window]\r\nleft=2147483647\r\ntop=2147483647\r\nwidth=2147483647\r\nheight=2147483647\r\n"
                  "state=2147483647\r\ntreewid=2147483647\r\npinghei=2147483647\r\n"
                  "[minggao]\r\nfsize=2147483647\r\n");
    TFrmMain& f = start();
    EXPECT_FALSE(f.isMaximized());
    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(Available().contains(f.frameGeometry()));
    EXPECT_EQ(f.Redt->font().pointSize(), 12);
    EXPECT_LT(f.RedtPingYu->height(), f.height());
    CloseWindow();
    IniFile ini(SettingsPath());
    EXPECT_TRUE(
        Available().contains(QPoint(ini.ReadInteger("window", "left", -1), ini.ReadInteger("window", "top", -1))));
    EXPECT_LE(ini.ReadInteger("window", "width", 0), Available().width());
    EXPECT_EQ(ini.ReadInteger("window", "state", -1), 0);
    EXPECT_LT(ini.ReadInteger("window", "pinghei", 0), Available().height());
    EXPECT_EQ(ini.ReadInteger("minggao", "fsize", 0), 12);
}

// In a low window the input panel scrolls; its scroll bar stands beside the
// panel and covers none of it.
TEST_F(MainWindowTest, AScrolledInputPanelIsNotCutByItsScrollBar) {
    TFrmMain& f = start();
    f.showNormal();
    f.resize(700, 420);
    QApplication::processEvents();
    ASSERT_TRUE(f.PanInputScroll->verticalScrollBar()->isVisible());
    EXPECT_GE(f.PanInput->width(), f.PanInput->minimumSizeHint().width());
    EXPECT_GE(f.PanInputScroll->viewport()->width(), f.PanInput->minimumSizeHint().width());
}

TEST_F(MainWindowTest, TheHourBoxKeepsItsItemsWholeAfterALargeFontStep) {
    services.reset();
    IniFile(home.path() + "dat/pan.ini").WriteInteger("set", "iFontSizeVar", 10);
    services = std::make_unique<MainServices>();
    TFrmMain& f = start();
    f.showNormal();
    f.resize(700, 420);
    QApplication::processEvents();
    // The box's least width is worked out again at the grown font, so the
    // panel's room never cuts "20时戌" to its first characters.
    EXPECT_GE(f.PanInput->CboH->width(), f.PanInput->CboH->sizeHint().width());
}

}  // namespace qorvel
