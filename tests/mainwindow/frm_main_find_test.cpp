// Finding stored cases from the main window: the name find in the tree, the
// fuzzy find, the name field's Enter, the same-name dialog and the merge of
// hits into the tree.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "frm_main_fixture.h"
#include "mainwindow/frm_same_name.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

using Kind = RecordingPrompts::Kind;

namespace {

constexpr const char* kBusy = "请等待案例加载完毕！";

std::string ShotPath(const char* name) { return std::string(QORVEL_BUILD_DIR) + "/" + name; }

}  // namespace

class FindCasesTest : public MainWindowTest {
protected:
    // Ids 1 to 7.
    TFrmMain& StartWithCases() {
        StoreCases(home.path() + "dat/Vorn.db", {
                                                    {"张三", {1980, 3, 4, 10, 0}},
                                                    {"张三明", {1985, 5, 6, 11, 0}},
                                                    {"张三明明", {1990, 7, 8, 12, 0}},
                                                    {"李四", {1970, 1, 2, 13, 0}},
                                                    {"王五", {1990, 2, 3, 14, 0}, "朋友", false},
                                                    {"张三", {1995, 4, 5, 15, 30}, "朋友"},
                                                    {"张三", {2001, 6, 7, 16, 0}},
                                                });
        return start();
    }
    std::vector<int> ShownSorted() const {
        std::vector<int> ids;
        form->CollectShownCaseIds(ids);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    // Runs a command that opens the same-name dialog; answer acts on the dialog
    // once it is up. False when no dialog was shown.
    bool WithDialog(const std::function<void(TFrmSameName&)>& answer, const std::function<void()>& command) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            if (!FrmSameName) return;
            shown = true;
            answer(*FrmSameName);
            if (FrmSameName && FrmSameName->isVisible()) FrmSameName->reject();
        });
        command();
        QApplication::processEvents();
        return shown;
    }
    void EnterName(const char* name) {
        form->PanInput->EdtName->setText(QString::fromUtf8(name));
        QTest::keyClick(form->PanInput->EdtName, Qt::Key_Return);
    }
};

TEST_F(FindCasesTest, FindNameInTreeLooksOnlyAtShownCases) {
    TFrmMain& f = StartWithCases();
    f.BuildCaseTree({3, 2, 4});
    prompts.inputs = {std::string("  张三 ")};
    f.N31->trigger();
    EXPECT_TRUE(gCaseStored);
    EXPECT_EQ(gCurrentCaseId, 2);  // 张三明, one character longer; 张三明明 is two
    EXPECT_TRUE(f.chartCast);
    EXPECT_EQ(f.SelectedCaseId(), 2);
    EXPECT_EQ(prompts.calls.front().caption, "表内姓名查找");
    EXPECT_EQ(prompts.calls.front().text, "请输入要查找的完整姓名：            ");

    // 张三 (ids 1, 6, 7) is stored but not shown.
    f.BuildCaseTree({3, 4});
    prompts.clear();
    prompts.inputs = {std::string("张三")};
    f.N31Click();
    EXPECT_EQ(prompts.LastText(), "没有找到！");
    EXPECT_EQ(gCurrentCaseId, 2);

    // Cancel and a blank answer end quietly.
    prompts.clear();
    prompts.inputs = {std::nullopt, std::string("   ")};
    f.N31Click();
    f.N31Click();
    EXPECT_EQ(prompts.calls.size(), 2u);
}

TEST_F(FindCasesTest, FuzzyFindListsTheCasesHoldingEveryKeyword) {
    TFrmMain& f = StartWithCases();
    prompts.inputs = {std::string("张三明    1985年")};
    int lines = -1;
    ASSERT_TRUE(WithDialog(
        [&](TFrmSameName& d) {
            lines = d.LstRecord->count();
            EXPECT_EQ(d.LstRecord->item(0)->text().toStdString(), "张三明 1985-5-6 11:0  家人");
            d.BtnSee->click();
        },
        [&] { f.N17->trigger(); }));
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(gCurrentCaseId, 2);
    EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(ShotPath("fuzzy_hit_viewed.png"))));
    EXPECT_EQ(prompts.calls.front().caption, "模糊查找");
    EXPECT_EQ(prompts.calls.front().text,
              "请输入要查找的关键字（姓名、性别、地址、类别、年-月-日-时、评语）：            ");

    prompts.clear();
    prompts.inputs = {std::string("王五 男")};
    EXPECT_FALSE(WithDialog([](TFrmSameName&) {}, [&] { f.N17Click(); }));
    EXPECT_EQ(prompts.LastText(), "没有符合的案例！");
}

TEST_F(FindCasesTest, ChosenHitJoinsOrReplacesTheShownCases) {
    TFrmMain& f = StartWithCases();
    // Enter on 张三 finds ids 1, 6 and 7; the second line (id 6) is chosen.
    const struct {
        bool show, clear;
        std::vector<int> before, after;
    } rows[] = {
        {false, false, {4}, {4, 6}},     {true, false, {4}, {1, 4, 6, 7}}, {false, true, {4, 5}, {6}},
        {true, true, {4, 5}, {1, 6, 7}}, {false, false, {6, 4}, {4, 6}},  // a hit already shown
        {false, false, {}, {6}},
    };
    for (const auto& row : rows) {
        f.BuildCaseTree(row.before);
        gCurrentCaseId = 0;
        ASSERT_TRUE(WithDialog(
            [&](TFrmSameName& d) {
                d.LstRecord->setCurrentRow(1);
                d.ChkShow->setChecked(row.show);
                d.ChkClear->setChecked(row.clear);
                d.BtnSee->click();
            },
            [&] { EnterName("张三"); }));
        EXPECT_EQ(ShownSorted(), row.after) << row.show << row.clear;
        EXPECT_EQ(gCurrentCaseId, 6);
        EXPECT_EQ(f.SelectedCaseId(), 6);
    }
    EXPECT_FALSE(f.TreeBusy());
}

TEST_F(FindCasesTest, SameNameDialogAndTheNameFieldsEnter) {
    TFrmMain& f = StartWithCases();
    prompts.clear();
    // Three cases of the name: caption and first line selected; 查看案例
    // without a selection keeps the dialog.
    std::string caption;
    int selected = -1;
    bool stayed = false;
    ASSERT_TRUE(WithDialog(
        [&](TFrmSameName& d) {
            caption = d.windowTitle().toStdString();
            selected = d.SelectedIndex();
            EXPECT_TRUE(d.grab().toImage().save(QString::fromStdString(ShotPath("same_name_dialog.png"))));
            d.LstRecord->clearSelection();
            d.BtnSee->click();
            stayed = d.isVisible();
            d.LstRecordDblClick();
            stayed = stayed && d.isVisible();
            d.BitBtn2->click();
        },
        [&] { EnterName(" 张三 "); }));
    EXPECT_EQ(caption, "3个案例");
    EXPECT_EQ(selected, 0);
    EXPECT_TRUE(stayed);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请点击选择要查看的案例！");
    EXPECT_FALSE(gCaseStored);  // 返回 views nothing
    EXPECT_FALSE(f.chartCast);  // and Enter in the name field does not cast

    // A blank name, and a name no case bears: no dialog, no message, no cast.
    prompts.clear();
    EXPECT_FALSE(WithDialog([](TFrmSameName&) {}, [&] { EnterName("   "); }));
    EXPECT_FALSE(WithDialog([](TFrmSameName&) {}, [&] { EnterName("无名氏"); }));
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_FALSE(f.chartCast);
    EXPECT_EQ(f.PanInput->EdtName->toolTip().toStdString(), "回车键查同名");
}

TEST_F(FindCasesTest, FindCommandsRefuseWhileTheTreeLoads) {
    std::vector<Person> people(3000, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(home.path() + "dat/Vorn.db", people);
    TFrmMain& f = start();
    f.pop_s_all->trigger();
    ASSERT_TRUE(f.TreeBusy());
    prompts.clear();
    prompts.inputs = {std::string("甲"), std::string("甲")};
    f.N31Click();
    f.N17Click();
    EnterName("甲");
    EXPECT_EQ(prompts.calls.size(), 3u);
    for (const auto& call : prompts.calls) EXPECT_EQ(call.text, kBusy);
    EXPECT_EQ(prompts.inputs.size(), 2u);  // no input box was opened
    f.StopCaseLoader();
}

// The tree menu with the find items, for a look.
TEST_F(FindCasesTest, TreeMenuPicture) {
    TFrmMain& f = StartWithCases();
    f.BuildCaseTree({1, 2});
    EXPECT_TRUE(f.PopupTree->grab().toImage().save(QString::fromStdString(ShotPath("tree_menu.png"))));
}

}  // namespace qorvel
