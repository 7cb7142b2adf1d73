// Renders the main window with a filled case tree, by category and as a list,
// and writes the pictures into the build folder for a look.
#include <string>

#include <QActionGroup>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QSplitter>
#include <QTreeView>

#include "frm_main_fixture.h"
#include "mainwindow/case_tree_model.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

// Eight cases with varied names, categories and dates, including years 155 and -550, are stored,
// and the window is shown in both tree styles. The PNGs go to QORVEL_BUILD_DIR, and only the
// results of the saves are checked.
TEST_F(MainWindowTest, ScreenshotsOfTheCaseTree) {
    StoreCases(home.path() + "dat/Vorn.db", {
                                                {"张三", {1990, 4, 5, 8, 30}, "家人", true, true, false},
                                                {"李丽", {1985, 11, 2, 23, 15}, "家人", false, false, false},
                                                {"欧阳小明", {2001, 12, 31, 6, 5}, "亲戚朋友", true, false, false},
                                                {"王芳", {1990, 5, 1, 12, 0}, "亲戚朋友", false, true, true},
                                                {"Tom", {1979, 3, 14, 9, 45}, "同学", true, false, false},
                                                {"陈一", {1960, 7, 7, 7, 7}, "临时保存", true, false, false},
                                                {"曹操", {155, 8, 1, 12, 0}, "历史人物", true, false, false},
                                                {"孔子", {-550, 9, 28, 10, 0}, "历史人物", true, false, false},
                                            });
    TFrmMain& f = start();
    f.showNormal();
    f.resize(1366, 708);
    f.Tree->expandAll();
    // Selecting case 4 gives the picture a highlighted row.
    f.Tree->setCurrentIndex(f.FindCaseNode(4));
    QApplication::processEvents();
    const std::string dir = std::string(QORVEL_BUILD_DIR) + "/";
    EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(dir + "case_tree_by_category.png")));

    // Action 1 of the style group is the list style, and action 2 of the sort group is a surname
    // order. Checking and then calling TreeStyleMenuClick acts as a click.
    QAction* list = f.TreeStyleGroup->actions()[1];
    list->setChecked(true);
    f.TreeStyleMenuClick(list);
    QAction* bySurname = f.TreeSortGroup->actions()[2];
    bySurname->setChecked(true);
    f.TreeStyleMenuClick(bySurname);
    f.Tree->setCurrentIndex(f.FindCaseNode(1));
    QList<int> sizes = f.SplitMain->sizes();  // wide enough for whole captions
    // The first pane becomes 340 wide, and the difference comes out of the second, so the total
    // stays: {180, 1186} turns into {340, 1026}.
    sizes[1] -= 340 - sizes[0];
    sizes[0] = 340;
    f.SplitMain->setSizes(sizes);
    QApplication::processEvents();
    // In list style the eight cases are eight top-level rows.
    EXPECT_EQ(f.TreeModel->rowCount(), 8);
    EXPECT_TRUE(f.PanLeft->grab().toImage().save(QString::fromStdString(dir + "case_tree_list.png")));

    // The popup menu and its style menu.
    f.PopupTree->popup(QPoint(40, 40));
    f.pMenuShowStyle->popup(QPoint(200, 40));
    // Processing events lets both menus appear before they are grabbed. They are hidden afterwards
    // so that no popup stays open after the test.
    QApplication::processEvents();
    EXPECT_TRUE(f.PopupTree->grab().toImage().save(QString::fromStdString(dir + "case_tree_menu.png")));
    EXPECT_TRUE(f.pMenuShowStyle->grab().toImage().save(QString::fromStdString(dir + "case_tree_style_menu.png")));
    f.pMenuShowStyle->hide();
    f.PopupTree->hide();
}

}  // namespace qorvel
