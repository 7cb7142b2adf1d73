// Renders the panes' pop-up menus, the find and replace dialogs and the
// print window on a chart text as the user sees them; the pictures go into
// the build folder for a look.
#include <string>

#include <QMenu>
#include <QPrintPreviewWidget>

#include "frm_main_fixture.h"
#include "mainwindow/find_replace_dialogs.h"
#include "mainwindow/frm_print.h"

namespace qorvel {

namespace {

std::string ShotPath(const char* name) { return std::string(QORVEL_BUILD_DIR) + "/" + name; }

bool Shoot(QWidget* widget, const char* name) {
    QApplication::processEvents();
    return widget->grab().toImage().save(QString::fromStdString(ShotPath(name)));
}

}  // namespace

TEST_F(MainWindowTest, ScreenshotsOfTheEditMenusFindReplaceAndPrintWindow) {
    TFrmMain& f = start();
    TypeBirth("1990", 5, 17, 10, 30);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);

    for (auto [menu, name] :
         {std::pair{f.pMenuRedt, "menu_chart_pane.png"}, std::pair{f.PEdtScript, "menu_script_pane.png"},
          std::pair{f.PopPingYu, "menu_remark.png"}, std::pair{f.OmnuText, "menu_text_options.png"}}) {
        menu->popup(f.mapToGlobal(QPoint(100, 100)));
        EXPECT_TRUE(Shoot(menu, name)) << name;
        EXPECT_GE(menu->width(), menu->sizeHint().width());
        menu->hide();
    }

    f.N44Click();
    f.DlgFind->EdtFind->setText(QString::fromUtf8("甲木"));
    EXPECT_GE(f.DlgFind->width(), f.DlgFind->minimumSizeHint().width());
    EXPECT_TRUE(Shoot(f.DlgFind, "find_dialog.png"));
    f.N45Click();
    f.DlgReplace->EdtFind->setText(QString::fromUtf8("甲木"));
    f.DlgReplace->EdtReplace->setText(QString::fromUtf8("日主"));
    EXPECT_TRUE(Shoot(f.DlgReplace, "replace_dialog.png"));
    f.DlgFind->close();
    f.DlgReplace->close();

    EXPECT_TRUE(f.PrintRichEdit(f.Redt, true, [](TFrmPrint& w) {
        w.resize(900, 760);
        w.ToolButton5Click();
        EXPECT_GT(w.PageCount(), 1);
        EXPECT_TRUE(Shoot(&w, "print_window.png"));
    }));
}

}  // namespace qorvel
