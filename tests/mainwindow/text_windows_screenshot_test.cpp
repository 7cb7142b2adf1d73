// Renders the phrase, glossary, help and tips windows with the shipped texts
// as the user sees them; the pictures go into the build folder for a look.
#include <string>

#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>

#include "frm_main_fixture.h"
#include "mainwindow/frm_ping_yu.h"
#include "mainwindow/frm_tips.h"
#include "mainwindow/frm_txt_help.h"
#include "mainwindow/frm_yi_explain.h"

namespace qorvel {

namespace {

// Pictures are written into the build folder, where they replace the ones from the run before.
std::string ShotPath(const char* name) { return std::string(QORVEL_BUILD_DIR) + "/" + name; }

// Pending events run first, so that layout and painting have settled before the grab; returns
// whether the image file was saved.
bool Shoot(QWidget* widget, const char* name) {
    QApplication::processEvents();
    return widget->grab().toImage().save(QString::fromStdString(ShotPath(name)));
}

// Every line of a plain text fits the memo's width without a horizontal bar.
void ExpectNoSidewaysScroll(const QPlainTextEdit* memo) {
    EXPECT_FALSE(memo->horizontalScrollBar()->isVisible()) << memo->objectName().toStdString();
}

}  // namespace

TEST_F(MainWindowTest, ScreenshotsOfTheTextWindows) {
    TFrmMain& f = start();
    f.smnuduanClick();
    ASSERT_TRUE(FrmPingYu);
    // Row 4 opens the fifth phrase category, whose lines must fit the memo's width.
    FrmPingYu->lstsel->setCurrentRow(4);
    ExpectNoSidewaysScroll(FrmPingYu->Memlst);
    EXPECT_TRUE(Shoot(FrmPingYu, "phrases_window.png"));
    FrmPingYu->close();

    f.Redt->setPlainText(QString::fromUtf8("日主甲木，月上七杀透出。"));
    QTextCursor c = f.Redt->textCursor();
    // In "日主甲木，月上七杀透出。" positions 7 to 9 select "七杀", the term the glossary window is opened on.
    c.setPosition(7);
    c.setPosition(9, QTextCursor::KeepAnchor);
    f.Redt->setTextCursor(c);
    bool glossary = false;
    // The flag shows that the callback ran at all; if it did not, the last prompt is printed to
    // show why.
    f.N32Click([&](TFrmYiExplain& w) {
        glossary = true;
        EXPECT_GT(w.LstKey->count(), 0);
        EXPECT_TRUE(Shoot(&w, "glossary_window.png"));
    });
    EXPECT_TRUE(glossary) << prompts.LastText();
    f.pMenuRedt->popup(f.mapToGlobal(QPoint(100, 100)));
    EXPECT_TRUE(Shoot(f.pMenuRedt, "menu_chart_pane_glossary.png"));
    f.pMenuRedt->hide();
    f.MenuKnow->popup(f.mapToGlobal(QPoint(100, 100)));
    EXPECT_TRUE(Shoot(f.MenuKnow, "menu_knowledge.png"));
    f.MenuKnow->hide();

    f.HmnuRhelpClick([&](TFrmTxtHelp& w) {
        const char* names[] = {"help_usage.png", "help_history.png", "help_companions.png"};
        for (int i = 0; i < w.PageControl->count(); ++i) {
            w.PageControl->setCurrentIndex(i);
            ExpectNoSidewaysScroll(qobject_cast<QPlainTextEdit*>(w.PageControl->widget(i)));
            EXPECT_TRUE(Shoot(&w, names[i]));
        }
    });

    // Writes hide=false into the test home's tips file, so that after the window is closed and
    // started again the tips window appears.
    IniFile(home.path() + "dat/tips.ini").WriteBool("set", "hide", false);
    CloseWindow();
    TFrmMain& g = start();
    (void)g;
    ASSERT_TRUE(FrmTips);
    ExpectNoSidewaysScroll(FrmTips->MeoShow);
    EXPECT_TRUE(Shoot(FrmTips, "tips_window.png"));
}

}  // namespace qorvel
