// The case tree of the main window: the start-up listing, the styles and
// orders, the popup commands, the tree settings across a restart and the
// loading of every case on a worker.
#include <chrono>
#include <fstream>
#include <functional>
#include <thread>

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QSplitter>
#include <QTreeView>

#include "frm_main_fixture.h"
#include "mainwindow/case_tree_model.h"
#include "platform/ini_file.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

using Kind = RecordingPrompts::Kind;

namespace {

constexpr const char* kBusy = "请等待案例加载完毕！";

}  // namespace

class CaseTreeTest : public MainWindowTest {
protected:
    std::string DbPath() const { return home.path() + "dat/Vorn.db"; }

    // Stores cases through the database object, in one batch.
    void Store(const std::vector<Person>& people) { StoreCases(DbPath(), people); }
    // n cases named 甲 with one birth moment per id.
    void StoreMany(int n) {
        std::vector<Person> people(static_cast<size_t>(n), Person{"甲", {1990, 1, 1, 0, 0}});
        for (int i = 0; i < n; ++i) {
            people[i].date.Year = static_cast<int16_t>(1900 + i % 120);
            people[i].lunar = i % 10 < 3;
        }
        Store(people);
    }
    void Delete(std::initializer_list<int> ids) {
        MRecordBase db;
        ASSERT_GE(db.OpenDatabase(DbPath(), false), 0);
        for (int id : ids) ASSERT_TRUE(db.DeleteCase(id));
    }

    std::vector<int> ShownIds() const {
        std::vector<int> ids;
        form->CollectShownCaseIds(ids);
        return ids;
    }
    std::vector<std::string> TopCaptions() const {
        std::vector<std::string> out;
        for (int r = 0; r < form->TreeModel->rowCount(); ++r)
            out.push_back(form->TreeModel->index(r, 0).data().toString().toStdString());
        return out;
    }
    QAction* StyleItem(int i) const { return form->TreeStyleGroup->actions()[i]; }
    QAction* SortItem(int entry) const { return form->TreeSortGroup->actions()[entry - 1]; }
    void Click(QAction* item) {
        item->setChecked(true);
        form->TreeStyleMenuClick(item);
    }
    // Lets the window take what the worker hands over until the tree is no longer busy.
    bool WaitForLoad(int ms = 20000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (form->TreeBusy() && std::chrono::steady_clock::now() < end) {
            QApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return !form->TreeBusy();
    }
    int Count(Kind kind, const std::string& text) const {
        int n = 0;
        for (const auto& c : prompts.calls) n += c.kind == kind && c.text == text;
        return n;
    }
};

TEST_F(CaseTreeTest, StartListsTheNewestCasesUnderTheirCategories) {
    Store({{"张三", {1990, 4, 5, 8, 30}, "家人", true, true, true},
           {"李四", {1985, 1, 2, 3, 4}, "同学", false},
           {"王五", {2001, 12, 31, 23, 5}, "临时保存"},
           {"赵六", {1970, 6, 7, 8, 9}, "家人", false}});
    TFrmMain& f = start();
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_EQ(f.windowTitle().toStdString(), "Qorvel 7.6");
    // The listed categories in the list's order; an unlisted one after them.
    EXPECT_EQ(TopCaptions(), (std::vector<std::string>{"家人", "临时保存", "同学"}));
    EXPECT_EQ(ShownIds(), (std::vector<int>{4, 1, 3, 2}));
    EXPECT_EQ(f.shownCaseCount, 4);
    EXPECT_EQ(f.pMenuRecord->text().toStdString(), "【 4 条案例】");

    const QModelIndex family = f.TreeModel->index(0, 0);
    EXPECT_FALSE(f.Tree->isExpanded(family));  // a build expands nothing
    const QModelIndex zhang = f.FindCaseNode(1);
    ASSERT_TRUE(zhang.isValid());
    EXPECT_EQ(zhang.parent(), family);
    EXPECT_EQ(zhang.data().toString().toStdString(), "张三      农闰1990-04-05 08:30");
    EXPECT_EQ(f.CaseIdOfNode(zhang), 1);
    EXPECT_EQ(f.CaseIdOfNode(family), -1);
    EXPECT_FALSE(zhang.data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(f.FindCaseNode(99).isValid());

    // The selection: a case node gives its id, a category node none.
    EXPECT_EQ(f.SelectedCaseId(), -1);
    f.Tree->setCurrentIndex(zhang);
    EXPECT_EQ(f.SelectedCaseId(), 1);
    f.Tree->setCurrentIndex(family);
    EXPECT_EQ(f.SelectedCaseId(), -1);

    std::vector<std::string> captions;
    std::vector<QModelIndex> nodes;
    f.CollectCategoryNodes(captions, nodes);
    EXPECT_EQ(captions, TopCaptions());
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0], family);
}

TEST_F(CaseTreeTest, IdsWithoutARowAreSkipped) {
    StoreMany(9);
    Delete({1, 2, 3, 4, 6, 7, 8});
    TFrmMain& f = start();
    f.BuildCaseTree({5, 3, 9});
    EXPECT_EQ(ShownIds(), (std::vector<int>{5, 9}));
    EXPECT_EQ(f.pMenuRecord->text().toStdString(), "【 2 条案例】");
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(CaseTreeTest, StartListsAtMostTheThousandHighestIds) {
    struct Case {
        int stored;
        int first, last;
        bool countText;
    };
    int stored = 0;
    for (const Case c : {Case{0, 0, 0, false}, Case{1000, 1000, 1, false}, Case{1001, 1001, 2, true}}) {
        StoreMany(c.stored - stored);
        stored = c.stored;
        TFrmMain& f = start();
        const std::vector<int> ids = ShownIds();
        ASSERT_EQ(ids.size(), static_cast<size_t>(std::min(c.stored, 1000))) << c.stored;
        if (!ids.empty()) {
            EXPECT_EQ(ids.front(), c.first);
            EXPECT_EQ(ids.back(), c.last);
        }
        const std::string remark = f.RedtPingYu->toPlainText().toStdString();
        if (c.countText) {
            EXPECT_EQ(remark,
                      "输入自己的评语：\n\n案例总数大致：1001个，可以在树表上按鼠标右键，点击“条件查找”，然后再点“全部"
                      "案例”！");
        } else {
            EXPECT_EQ(remark, "输入自己的评语：") << c.stored;
        }
        EXPECT_FALSE(f.RedtPingYu->document()->isModified());
        CloseWindow();
    }
}

TEST_F(CaseTreeTest, StylesAndOrdersKeepTheSameCases) {
    Store({{"李四", {1980, 1, 1, 0, 0}},
           {"abc", {1990, 1, 1, 0, 0}, "同学"},
           {"曹操", {1970, 1, 1, 0, 0}},
           {"陈一", {1960, 1, 1, 0, 0}, "临时保存"},
           {"陈二", {1999, 1, 1, 0, 0}},
           {"甲", {1990, 4, 1, 0, 0}, "家人", true, true, true}});  // 1990 has no leap fourth month
    TFrmMain& f = start();
    ASSERT_EQ(f.treeShowStyle, 0);
    EXPECT_TRUE(StyleItem(0)->isChecked());
    EXPECT_TRUE(SortItem(5)->isChecked());  // 无
    const std::vector<int> byCategory = ShownIds();
    ASSERT_EQ(byCategory.size(), 6u);

    Click(StyleItem(1));  // 列表显示
    EXPECT_EQ(f.treeShowStyle, 1);
    EXPECT_EQ(f.TreeModel->rowCount(), 6);
    EXPECT_EQ(ShownIds(), (std::vector<int>{6, 5, 3, 1, 4, 2}));  // in the order the categories showed them
    std::vector<std::string> captions;
    std::vector<QModelIndex> nodes;
    f.CollectCategoryNodes(captions, nodes);
    EXPECT_TRUE(captions.empty());

    Click(StyleItem(0));
    EXPECT_EQ(ShownIds(), byCategory);
    Click(StyleItem(1));

    // 姓氏升序: 陈 (C 10), the later one first, before 曹 (C 26), 甲 (J), 李 (L), then "abc".
    // The lunar case without a solar date is left out while a sort is chosen.
    Click(SortItem(3));
    EXPECT_EQ(f.treeSort, 3);
    EXPECT_EQ(ShownIds(), (std::vector<int>{5, 4, 3, 1, 2}));
    Click(SortItem(1));  // 时间降序
    EXPECT_EQ(ShownIds(), (std::vector<int>{5, 2, 1, 3, 4}));
    Click(SortItem(5));  // 无: the order of the ids shown
    EXPECT_EQ(f.treeSort, 0);
    EXPECT_EQ(ShownIds(), (std::vector<int>{5, 2, 1, 3, 4}));
    f.N46Click();  // 刷新显示
    EXPECT_EQ(ShownIds(), (std::vector<int>{5, 2, 1, 3, 4}));
    EXPECT_TRUE(prompts.calls.empty());

    CloseWindow();
    IniFile ini(SettingsPath());
    EXPECT_EQ(ini.ReadInteger("tree", "showStyle", -1), 1);
    EXPECT_EQ(ini.ReadInteger("tree", "sort", -1), 0);
}

TEST_F(CaseTreeTest, StoredStyleAndOrderCheckTheirItems) {
    {
        IniFile ini(SettingsPath());
        ini.WriteInteger("tree", "showStyle", 1);
        ini.WriteInteger("tree", "sort", 2);
    }
    Store({{"甲", {1990, 1, 1, 0, 0}}, {"乙", {1980, 1, 1, 0, 0}}});
    start();
    EXPECT_TRUE(StyleItem(1)->isChecked());
    EXPECT_TRUE(SortItem(2)->isChecked());
    EXPECT_EQ(ShownIds(), (std::vector<int>{2, 1}));  // 时间升序
    CloseWindow();

    // Values the menu does not offer are read as the first style and no order.
    {
        IniFile ini(SettingsPath());
        ini.WriteInteger("tree", "showStyle", 7);
        ini.WriteInteger("tree", "sort", -3);
    }
    start();
    EXPECT_EQ(form->treeShowStyle, 0);
    EXPECT_EQ(form->treeSort, 0);
    EXPECT_TRUE(StyleItem(0)->isChecked());
    EXPECT_TRUE(SortItem(5)->isChecked());
}

TEST_F(CaseTreeTest, PopupMenuHoldsTheTreeCommandsInOrder) {
    TFrmMain& f = start();
    std::vector<std::string> items;
    for (QAction* a : f.PopupTree->actions()) items.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(items, (std::vector<std::string>{"显示样式", "查看命例", "移动到", "删除命例", "修改姓名", "-",
                                               "编辑类别", "-", "表内姓名查找", "条件查找", "模糊查找", "显示全部案例",
                                               "-", "调整字体", "刷新显示", "【 0 条案例】"}));
    std::vector<std::string> styles;
    for (QAction* a : f.pMenuShowStyle->actions()) styles.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(styles, (std::vector<std::string>{"分类显示", "列表显示", "-", "时间降序（近-远）", "时间升序（远-近）",
                                                "姓氏升序（a-z）", "姓氏降序（z-a）", "无"}));
    for (QAction* a : f.pMenuShowStyle->actions()) EXPECT_EQ(a->isCheckable(), !a->isSeparator());

    // With no case ever stored there is nothing to show.
    f.pop_s_all->trigger();
    EXPECT_EQ(prompts.LastText(), "没有记录，无从显示。");
    EXPECT_FALSE(f.TreeBusy());
}

TEST_F(CaseTreeTest, TreeWidthAndFontSurviveARestart) {
    {
        TFrmMain& f = start();
        f.showNormal();
        f.resize(1200, 700);  // wider than the offscreen screen, so that every panel has its width
        QApplication::processEvents();
        EXPECT_EQ(f.PanLeft->width(), 180);  // treewid's default
        QList<int> sizes = f.SplitMain->sizes();
        const int grow = 250 - sizes[0];
        sizes[0] += grow;
        sizes[1] -= grow;
        f.SplitMain->setSizes(sizes);
        QApplication::processEvents();
        ASSERT_EQ(f.PanLeft->width(), 250);

        Prompts::FontChoice chosen;
        chosen.family = "Noto Sans CJK SC";
        chosen.bold = true;
        chosen.rgb = 0xC00020;
        prompts.fonts.push_back(chosen);
        const int size = f.Tree->font().pointSize();
        f.N18->trigger();
        ASSERT_EQ(prompts.fontRequests.size(), 1u);
        EXPECT_EQ(prompts.fontRequests[0].pointSize, size);
        EXPECT_EQ(prompts.LastText(), "设置完成");
        EXPECT_EQ(f.Tree->font().family().toStdString(), "Noto Sans CJK SC");
        EXPECT_EQ(f.Tree->font().pointSize(), size);  // name and colour only
        EXPECT_FALSE(f.Tree->font().bold());
        CloseWindow();
    }
    IniFile ini(SettingsPath());
    EXPECT_EQ(ini.ReadInteger("window", "treewid", 0), 250);
    EXPECT_EQ(ini.ReadString("window", "tFontName", ""), "Noto Sans CJK SC");
    EXPECT_EQ(ini.ReadInteger("window", "tFontColor", 0), 0x2000C0);  // stored as 0x00BBGGRR

    TFrmMain& f = start();
    f.showNormal();
    f.resize(1200, 700);
    QApplication::processEvents();
    EXPECT_EQ(f.PanLeft->width(), 250);
    EXPECT_EQ(f.Tree->font().family().toStdString(), "Noto Sans CJK SC");
    EXPECT_EQ(f.Tree->palette().color(QPalette::Text), QColor(0xC0, 0x00, 0x20));

    // A cancelled dialog changes nothing and says nothing.
    prompts.clear();
    f.N18Click();
    EXPECT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(f.Tree->font().family().toStdString(), "Noto Sans CJK SC");
}

TEST_F(CaseTreeTest, UnreadableDatabaseGivesItsMessageAndAnEmptyTree) {
    std::ofstream(DbPath()) << "This is no SQLite database, only a text file with enough bytes in it to be looked at.";
    TFrmMain& f = start();
    ASSERT_EQ(prompts.calls.size(), 1u);  // what the database object reports, once
    EXPECT_EQ(prompts.calls[0].text, gRecordBase->lastError);
    EXPECT_EQ(f.TreeModel->rowCount(), 0);
    EXPECT_EQ(f.shownCaseCount, 0);
    EXPECT_EQ(f.RedtPingYu->toPlainText().toStdString(), "输入自己的评语：");
}

TEST_F(CaseTreeTest, ShowAllLoadsOnAWorkerWhileTreeCommandsRefuse) {
    StoreMany(20000);
    TFrmMain& f = start();
    EXPECT_EQ(ShownIds().size(), 1000u);
    f.savedWindowState = WindowState::kMaximised;
    f.showNormal();
    prompts.clear();

    f.pop_s_all->trigger();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "记录总数有点多，确定后请等待操作完成！");
    ASSERT_TRUE(f.TreeBusy());
    EXPECT_TRUE(f.Tree->isEnabled());  // the cases shown so far stay until the load attaches its own
    EXPECT_EQ(f.windowTitle().toStdString(), "加载.....");

    // Every tree command refuses until the load has ended.
    prompts.clear();
    Click(StyleItem(1));
    EXPECT_TRUE(StyleItem(0)->isChecked());  // the check stays with the style in force
    Click(SortItem(1));
    EXPECT_TRUE(SortItem(5)->isChecked());
    f.N46Click();
    f.N18Click();
    f.pop_s_allClick();
    f.TreeContextMenu(QPoint(5, 5));
    EXPECT_EQ(Count(Kind::Notice, kBusy), 6);
    EXPECT_EQ(prompts.calls.size(), 6u);
    EXPECT_EQ(f.treeShowStyle, 0);
    EXPECT_EQ(f.treeSort, 0);

    ASSERT_TRUE(WaitForLoad());
    EXPECT_TRUE(f.Tree->isEnabled());
    EXPECT_EQ(f.shownCaseCount, 20000);
    EXPECT_EQ(f.pMenuRecord->text().toStdString(), "【 20000 条案例】");
    EXPECT_EQ(f.windowTitle().toStdString(), "Qorvel 7.6");
    const std::vector<int> ids = ShownIds();
    ASSERT_EQ(ids.size(), 20000u);
    EXPECT_EQ(ids.front(), 20000);
    EXPECT_EQ(ids.back(), 1);
    // The first complete load applies the stored window state once.
    EXPECT_EQ(f.savedWindowState, -1);
    EXPECT_TRUE(f.isMaximized());

    // Sorted by time, a second load lists the same cases, the latest first.
    Click(SortItem(1));
    f.pop_s_all->trigger();
    ASSERT_TRUE(WaitForLoad());
    const std::vector<int> sorted = ShownIds();
    ASSERT_EQ(sorted.size(), 20000u);
    EXPECT_EQ(sorted.front(), 19920);  // born 2019-01-01, the last year; equal moments keep the read order
    f.N46Click();                      // 刷新显示 on the UI thread gives the same order
    EXPECT_EQ(ShownIds(), sorted);
}

TEST_F(CaseTreeTest, ClosingDuringALoadAsksStopsAndJoins) {
    StoreMany(20000);
    TFrmMain& f = start();
    const int before = f.TreeModel->CaseCount();
    prompts.clear();
    f.pop_s_all->trigger();
    ASSERT_TRUE(f.TreeBusy());

    // No: the window stays and keeps loading.
    f.close();
    ASSERT_EQ(prompts.calls.size(), 3u);
    EXPECT_EQ(prompts.calls[1].kind, Kind::Ask);
    EXPECT_EQ(prompts.calls[1].text, "是否停止显示案例？");
    EXPECT_EQ(prompts.calls[1].caption, "显示案例");
    EXPECT_EQ(prompts.calls[1].icon, Prompts::Icon::Warning);
    EXPECT_EQ(prompts.calls[2].text, kBusy);
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.TreeBusy());

    // Yes to stopping, No to closing: the load ends, the tree keeps what it had.
    prompts.answers = {true, false};
    f.close();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.TreeBusy());
    QApplication::processEvents();  // whatever the worker handed over is dropped
    EXPECT_EQ(f.TreeModel->CaseCount(), before);
    EXPECT_EQ(f.shownCaseCount, before);

    // A load stopped by the close in its middle: the worker is joined first.
    f.pop_s_all->trigger();
    ASSERT_TRUE(f.TreeBusy());
    prompts.answers = {true, true};
    f.close();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(gVornEx, nullptr);
    EXPECT_EQ(f.TreeModel->rowCount(), 0);
    form.reset();
}

TEST(CaseTreeModel, NodeOperations) {
    CaseTreeModel m;
    m.AppendCases({{"a", "家人", true, 1}, {"b", "同学", false, 2}, {"c", "家人", true, 3}}, true);
    ASSERT_EQ(m.rowCount(), 2);
    EXPECT_EQ(m.CaseIds(1), (std::vector<int>{1, 3, 2}));
    // A category found again, whatever the case of its Latin letters.
    m.AppendCases({{"d", "IT名人", true, 4}, {"e", "it名人", true, 5}}, true);
    EXPECT_EQ(m.rowCount(), 3);
    EXPECT_EQ(m.rowCount(m.FindTopLevel("it名人")), 2);

    const QModelIndex c = m.FindCase(3, 1);
    ASSERT_TRUE(m.SetCaption(c, "c2"));
    EXPECT_EQ(c.data().toString(), "c2");
    const QModelIndex moved = m.MoveNode(c, m.FindTopLevel("同学"));
    EXPECT_EQ(moved.parent(), m.FindTopLevel("同学"));
    EXPECT_EQ(m.CaseIds(1), (std::vector<int>{1, 2, 3, 4, 5}));
    const QModelIndex added = m.AddCaseNode(m.index(0, 0), "f", false, 6);
    EXPECT_EQ(CaseTreeModel::Level(added), 1);
    EXPECT_EQ(m.CaseCount(), 6);
    ASSERT_TRUE(m.RemoveNode(m.FindTopLevel("同学")));
    EXPECT_EQ(m.CaseIds(1), (std::vector<int>{1, 6, 4, 5}));
    EXPECT_EQ(m.CaseCount(), 4);
    EXPECT_EQ(m.FindCase(4, 1).row(), 0);
    EXPECT_EQ(m.FindCase(4, 1).parent().row(), 1);  // rows follow a removal
    m.Clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_EQ(m.CaseCount(), 0);
}

}  // namespace qorvel
