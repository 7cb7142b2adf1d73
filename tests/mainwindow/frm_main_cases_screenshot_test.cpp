// Renders what the case commands show: the category dialog, the unsaved-case
// list, the tree menu with "移动到", the window with a stored case, and the
// message and input boxes of the commands; the pictures go into the build
// folder for a look.
#include <functional>
#include <string>

#include <QAction>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <QTreeView>

#include "frm_main_fixture.h"
#include "mainwindow/frm_fen_lei.h"
#include "mainwindow/qt_prompts.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

namespace {

// Joins the macro QORVEL_BUILD_DIR and the picture's name with a slash, so every picture lands in
// one folder that is known before the run.
std::string ShotPath(const char* name) { return std::string(QORVEL_BUILD_DIR) + "/" + name; }

// Grabs the first visible box of the kind once it is up, then closes it.
template <class Box>
void GrabWhenShown(const char* name, bool* grabbed) {
    // The check runs from a timer set up before the box call, so it fires inside the event loop of
    // that call while the box is up. If no visible box of the kind is found then, nothing is saved
    // and `grabbed` stays false.
    QTimer::singleShot(50, [name, grabbed] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<Box*>(w); box && box->isVisible()) {
                *grabbed = box->grab().toImage().save(QString::fromStdString(ShotPath(name)));
                // Closing the box as cancelled lets the waiting call return, so the next step of
                // the caller can run.
                box->reject();
                return;
            }
    });
}

}  // namespace

TEST_F(MainWindowTest, ScreenshotsOfTheCaseCommands) {
    // Three stored cases in three categories fill the tree, so the window picture has nodes and
    // the move menu has other categories to offer.
    StoreCases(home.path() + "dat/Vorn.db", {
                                                {"李丽", {1985, 11, 2, 23, 15}, "家人", false},
                                                {"欧阳小明", {2001, 12, 31, 6, 5}, "亲戚朋友"},
                                                {"孔子", {-550, 9, 28, 10, 0}, "历史人物"},
                                            });
    TFrmMain& f = start();
    f.showNormal();
    // A fixed size keeps the pictures the same from run to run.
    f.resize(1366, 708);
    QApplication::processEvents();

    // The category dialog.
    bool dialogShot = false;
    // `SaveCurrentCase` below opens the category dialog, and this timer fires while it waits.
    // Index 0 puts the first category in the picture. Then a listed category is typed and OK
    // pressed so the save can finish. An ASSERT here only leaves the lambda.
    QTimer::singleShot(50, [&] {
        ASSERT_NE(FrmFenLei, nullptr);
        FrmFenLei->CboFenLei->setCurrentIndex(0);
        dialogShot = FrmFenLei->grab().toImage().save(QString::fromStdString(ShotPath("case_category_dialog.png")));
        FrmFenLei->CboFenLei->setEditText(QStringLiteral("亲戚朋友"));
        FrmFenLei->Btnok->click();
    });
    TypeBirth("1990", 4, 5, 8, 30);
    f.PanInput->EdtName->setText(QStringLiteral("张三"));
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.SaveCurrentCase());
    EXPECT_TRUE(dialogShot);
    f.Tree->expandAll();
    // The three stored cases take ids 1 to 3, so the case just saved is id 4.
    f.Tree->setCurrentIndex(f.FindCaseNode(4));
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(ShotPath("case_stored_window.png"))));

    // Unsaved casts under the File menu.
    const char* names[] = {"王芳", "Tom", "陈一"};
    // Each cast is left with 新建, answered Yes, and so joins the unsaved list. The third uses the
    // year -50, and the first is cast as a woman.
    for (int i = 0; i < 3; ++i) {
        f.ClearCurrentCase();
        TypeBirth(i == 2 ? "-50" : "1979", 3 + i, 14, 9, 45, i != 0);
        f.PanInput->EdtName->setText(QString::fromUtf8(names[i]));
        f.PanInput->BtnPai->click();
        // The answer is queued before the click because 新建 asks before it clears the case.
        prompts.answers.push_back(true);
        f.PanInput->BtoNew->click();
    }
    ASSERT_EQ(f.MenuForget->actions().size(), 3);
    f.MenuFile->popup(QPoint(20, 40));
    QApplication::processEvents();
    // The submenu is placed just right of the File menu, as it would open there.
    f.MenuForget->popup(QPoint(20 + f.MenuFile->width(), 40));
    QApplication::processEvents();
    EXPECT_TRUE(f.MenuFile->grab().toImage().save(QString::fromStdString(ShotPath("case_file_menu.png"))));
    EXPECT_TRUE(f.MenuForget->grab().toImage().save(QString::fromStdString(ShotPath("case_unsaved_list.png"))));
    f.MenuForget->hide();
    f.MenuFile->hide();

    // The tree menu with the other categories.
    f.Tree->setCurrentIndex(f.FindCaseNode(1));
    // A right click builds the tree menu for the selected case, including `pop_ming_move` with the
    // categories other than its own.
    f.TreeMouseDown(Qt::RightButton);
    f.PopupTree->popup(QPoint(40, 40));
    QApplication::processEvents();
    f.pop_ming_move->popup(QPoint(40 + f.PopupTree->width(), 60));
    QApplication::processEvents();
    EXPECT_TRUE(f.PopupTree->grab().toImage().save(QString::fromStdString(ShotPath("case_tree_case_menu.png"))));
    EXPECT_TRUE(f.pop_ming_move->grab().toImage().save(QString::fromStdString(ShotPath("case_move_menu.png"))));
    f.pop_ming_move->hide();
    f.PopupTree->hide();

    // The boxes of the commands, as the program shows them.
    QtPrompts boxes(&f);
    bool shot = false;
    // Each grab is set up just before its box call, and `shot` is reset in between, so a failure
    // points to one box.
    GrabWhenShown<QMessageBox>("case_box_category_refused.png", &shot);
    boxes.Message("请输入已经存在的类别名！如果要增加一个新的类别，请到案例列表上按鼠标右键-增加类别！", "错误",
                  Prompts::Icon::Error);
    EXPECT_TRUE(shot);
    shot = false;
    GrabWhenShown<QMessageBox>("case_box_remark_changed.png", &shot);
    boxes.Ask("当前命例评语已改变，要保存吗？", "提示", Prompts::Icon::Warning);
    EXPECT_TRUE(shot);
    shot = false;
    GrabWhenShown<QMessageBox>("case_box_restore.png", &shot);
    boxes.Ask("要恢复之前排盘过没有但是保存的案例吗？", "提示", Prompts::Icon::Information);
    EXPECT_TRUE(shot);
    shot = false;
    GrabWhenShown<QMessageBox>("case_box_delete.png", &shot);
    boxes.Ask("确定要删除“欧阳小明”这个命例吗？", "注意", Prompts::Icon::Warning, true);
    EXPECT_TRUE(shot);
    shot = false;
    GrabWhenShown<QInputDialog>("case_box_rename.png", &shot);
    std::string name = "欧阳小明";
    boxes.Input("修改姓名", "请输入新的姓名：      ", name);
    EXPECT_TRUE(shot);
}

}  // namespace qorvel
