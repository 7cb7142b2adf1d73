// The category editor opened from the case tree's popup menu, over a case
// database made through the database object.
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include "frm_main_fixture.h"
#include "mainwindow/frm_edit_class.h"
#include "records/categories.h"
#include "records/category_cases.h"
#include "records/record_base.h"
#include "stored_cases.h"

namespace qorvel {

using Kind = RecordingPrompts::Kind;

namespace {

// Expected for every name that was changed before use. In the add test that means an empty name,
// an asterisk, or a name longer than ten characters.
constexpr const char* kCleaned = "类别名中包含：\"、*、<、>、?、\\、/、|、'、：等字符。，已经处理为合适的文本！";

}  // namespace

class EditClassTest : public MainWindowTest {
protected:
    // Ids 1 to 3 in 家人, 4 and 5 in 命理学者; with carried, id 6 in 旧类, a
    // category the stored list lacks.
    TFrmMain& StartWithCases(bool carried = false) {
        // Each person is a name, a birth time and an optional category; ids follow this order.
        std::vector<Person> people = {
            {"张三", {1980, 3, 4, 10, 0}},
            {"李四", {1981, 3, 4, 10, 0}},
            {"王五", {1982, 3, 4, 10, 0}},
            {"赵六", {1983, 3, 4, 10, 0}, "命理学者"},
            {"钱七", {1984, 3, 4, 10, 0}, "命理学者"},
        };
        if (carried) people.push_back({"孙八", {1985, 3, 4, 10, 0}, "旧类"});
        // Stored before start() so that the main window loads these cases into its tree.
        StoreCases(DbPath(), people);
        return start();
    }
    std::string DbPath() const { return home.path() + "dat/Vorn.db"; }

    // Makes the database refuse to update or delete the row of one id.
    void FailRow(int id) {
        sqlite3* db = nullptr;
        // The trigger is created on the database file itself, so it also affects the connection
        // the program keeps open.
        ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
        const std::string n = std::to_string(id);
        // Both triggers abort any update or delete of that row, so only this id's changes fail
        // within a batch.
        const std::string sql = "create trigger fail_update before update on case_data when old.id = " + n +
                                " begin select raise(abort, 'refused'); end;"
                                "create trigger fail_delete before delete on case_data when old.id = " +
                                n + " begin select raise(abort, 'refused'); end;";
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Opens the editor through its menu item, acts on it and closes it with 返回.
    void RunEditor(const std::function<void(TFrmEditClass&)>& act) {
        bool shown = false;
        // Runs once the modal editor's loop is running. If the menu item did not open the editor,
        // the lambda returns and `shown` stays false.
        QTimer::singleShot(0, [&] {
            if (!FrmEditClass) return;
            shown = true;
            act(*FrmEditClass);
            // Button6 is the 返回 button. Closing through it runs the editor's close steps, such as
            // storing a changed category list.
            if (FrmEditClass) FrmEditClass->Button6->click();
        });
        form->N55->trigger();
        QApplication::processEvents();
        EXPECT_TRUE(shown);
    }

    static void Select(TFrmEditClass& e, const std::string& name) {
        // LineNames gives the bare category names of the list lines, in row order, without their
        // counts.
        const std::vector<std::string> names = e.LineNames();
        const auto at = std::find(names.begin(), names.end(), name);
        ASSERT_NE(at, names.end()) << name;
        e.LstClass->setCurrentRow(static_cast<int>(at - names.begin()));
    }
    // Returns the full line text, or an empty string when the category is no longer listed; the
    // tests use this to check removals.
    static std::string Line(TFrmEditClass& e, const std::string& name) {
        const std::vector<std::string> names = e.LineNames();
        const auto at = std::find(names.begin(), names.end(), name);
        if (at == names.end()) return {};
        return e.LstClass->item(static_cast<int>(at - names.begin()))->text().toStdString();
    }
    std::vector<std::string> StoredCategories() const {
        std::vector<std::string> list;
        EXPECT_TRUE(gRecordBase->GetCategories(list));
        return list;
    }
    std::string CategoryOf(int id) const {
        TRecordData rec;
        // ReadCase fails for a deleted row, giving "(none)".
        return gRecordBase->ReadCase(id, rec) ? rec.className : std::string("(none)");
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        // The text of every prompt since the last clear, in the order shown.
        for (const auto& c : prompts.calls) out.push_back(c.text);
        return out;
    }
    std::vector<int> Shown() const {
        std::vector<int> ids;
        form->CollectShownCaseIds(ids);
        // Sorted because the tree's order is not what these tests compare.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

TEST_F(EditClassTest, ListsEveryCategoryWithItsCasesAndStoresCarriedOnesOnClose) {
    TFrmMain& f = StartWithCases(true);
    // In its place among the tree's commands, before the group's separator.
    const QList<QAction*> items = f.PopupTree->actions();
    // The menu item sits immediately before the separator that ends its group.
    EXPECT_EQ(items.indexOf(f.N55) + 1, items.indexOf(f.TreeSepCategory));
    RunEditor([&](TFrmEditClass& e) {
        std::vector<std::string> expected = DefaultCategories();
        expected.push_back("旧类");
        EXPECT_EQ(e.LineNames(), expected);
        // Names are padded to 14 GBK bytes before the count. 家人 is 4 bytes plus 10 spaces, and
        // IT名人 is 6 bytes plus 8 spaces.
        EXPECT_EQ(e.LstClass->item(0)->text().toStdString(), "家人          3 案例");
        EXPECT_EQ(Line(e, "IT名人"), "IT名人        0 案例");
        EXPECT_EQ(Line(e, "旧类"), "旧类          1 案例");
        EXPECT_EQ(e.windowTitle().toStdString(), "编辑类别（全部案例，共6个）");
        EXPECT_EQ(e.ItemHeight(), e.LstClass->sizeHintForRow(0));
        // True on opening because 旧类 occurs in the cases but not in the stored list. Closing
        // therefore stores the list, as checked after the editor closes.
        EXPECT_TRUE(e.categoriesChanged);
        e.LstClass->setCurrentRow(0);
        EXPECT_TRUE(e.grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/category_editor.png")));
    });
    std::vector<std::string> expected = DefaultCategories();
    expected.push_back("旧类");
    EXPECT_EQ(StoredCategories(), expected);
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(EditClassTest, ClosingWithoutAChangeDoesNotStoreTheList) {
    StartWithCases();
    RunEditor([&](TFrmEditClass& e) {
        // Nothing needs storing, so closing must leave the stored list as it finds it.
        EXPECT_FALSE(e.categoriesChanged);
        // Written by someone else while the editor is open: kept unless the editor stores its list.
        ASSERT_TRUE(gRecordBase->AddCategory("外部"));
    });
    EXPECT_EQ(StoredCategories().back(), "外部");
}

TEST_F(EditClassTest, AddCleansTheNameAndRefusesOneThatExists) {
    StartWithCases();
    const struct {
        // nullopt stands for cancelling the input box.
        std::optional<std::string> answer;
        std::vector<std::string> texts;
    } steps[] = {
        {std::string(), {kCleaned, "新增完成！"}},
        {std::string("工作*"), {kCleaned, "新增完成！"}},
        {std::string("工作"), {"工作：这个类别已经存在，请另外起一个名称！"}},
        {std::string("家人"), {"家人：这个类别已经存在，请另外起一个名称！"}},
        {std::string("一二三四五六七八九十甲"), {kCleaned, "新增完成！"}},
        {std::nullopt, {}},
    };
    RunEditor([&](TFrmEditClass& e) {
        for (const auto& step : steps) {
            prompts.clear();
            prompts.inputs = {step.answer};
            e.Button3->click();
            // Every step starts with the input prompt, followed by the step's own replies; a
            // cancel adds nothing more.
            EXPECT_EQ(Texts(), [&] {
                std::vector<std::string> all = {"请输入新的类别名称：        "};
                all.insert(all.end(), step.texts.begin(), step.texts.end());
                return all;
            }()) << step.answer.value_or("(cancel)");
            EXPECT_EQ(prompts.calls.front().caption, "新类别");
        }
        EXPECT_EQ(Line(e, "甲"), "甲            0 案例");
    });
    std::vector<std::string> expected = DefaultCategories();
    // New categories are appended in the order they were added.
    expected.insert(expected.end(), {"甲", "工作", "一二三四五六七八九十"});
    EXPECT_EQ(StoredCategories(), expected);
}

TEST_F(EditClassTest, DeleteRemovesTheCasesAndTheRebuiltTreeNoLongerShowsThem) {
    TFrmMain& f = StartWithCases();
    RunEditor([&](TFrmEditClass& e) {
        // Pressed with no line selected.
        e.BtoDelete->click();
        EXPECT_EQ(prompts.LastText(), "没有选择的类别可以删除！");
        Select(e, "家人");
        prompts.clear();
        // No answer is queued, so the confirmation is declined and nothing is deleted.
        e.BtoDelete->click();  // No
        EXPECT_EQ(Line(e, "家人"), "家人          3 案例");
        prompts.answers = {true};
        e.BtoDelete->click();
        EXPECT_EQ(Line(e, "家人"), "");
        // After the deletion the title no longer carries a total.
        EXPECT_EQ(e.windowTitle().toStdString(), "编辑类别（全部案例）");
        EXPECT_TRUE(e.BtoDelete->isEnabled());
    });
    // The prompts are the declined question, the accepted question and the completion message.
    ASSERT_GE(prompts.calls.size(), 3u);
    EXPECT_EQ(prompts.calls[0].text, "确定要删除“家人”这个类别吗？");
    EXPECT_EQ(prompts.calls[0].caption, "注意");
    EXPECT_TRUE(prompts.calls[0].defaultNo);
    EXPECT_EQ(prompts.calls[2].text, "删除完成！");
    // The cases are deleted with the category, not just uncategorised.
    for (int id : {1, 2, 3}) EXPECT_EQ(CategoryOf(id), "(none)");
    // The tree is rebuilt from the database and shows only ids 4 and 5.
    EXPECT_EQ(Shown(), (std::vector<int>{4, 5}));
    EXPECT_EQ(f.shownCaseCount, 2);
    EXPECT_FALSE(HasCategory(StoredCategories(), "家人"));
}

TEST_F(EditClassTest, PartlyFailedBatchesKeepWhatSucceededAndCountWhatIsLeft) {
    StartWithCases();
    // Id 2 can be neither updated nor deleted for the rest of the test.
    FailRow(2);
    RunEditor([&](TFrmEditClass& e) {
        Select(e, "家人");
        prompts.answers = {true};
        e.BtoDelete->click();
        // Ids 1 and 3 are deleted; the count and the case list keep only the refused id 2.
        EXPECT_EQ(prompts.LastText(), "家人：这个类别的案例没有删除完！");
        EXPECT_EQ(Line(e, "家人"), "家人          1 案例");
        EXPECT_EQ(e.casesByCategory["家人"], std::vector<int>{2});

        prompts.clear();
        Select(e, "命理学者");
        prompts.answers = {true};
        prompts.inputs = {std::string("学者")};
        e.BtoRename->click();
        EXPECT_EQ(prompts.LastText(), "改名完成！");
        // Id 2 cannot move: the move reports it and still ends.
        prompts.clear();
        Select(e, "家人");
        prompts.answers = {true};
        prompts.inputs = {std::string("学者")};
        e.BtoMove->click();
        // The move reports the id it could not move and still ends with the completion message.
        EXPECT_EQ(Texts(),
                  (std::vector<std::string>{"确定要移动“家人”这个类别吗？", "请输入要移动到目的类别名称：        ",
                                            "家人：这个类别的案例没有移动完！", "移动完成！"}));
        EXPECT_EQ(Line(e, "家人"), "家人          1 案例");
        // 学者 gained only the ids that moved; id 2 stays in 家人.
        EXPECT_EQ(Line(e, "学者"), "学者          2 案例");

        // A rename of a category holding the refused row.
        prompts.clear();
        prompts.answers = {true};
        prompts.inputs = {std::string("亲人")};
        e.BtoRename->click();
        // The failed row keeps the old name, so the category is not renamed at all.
        EXPECT_EQ(prompts.LastText(), "家人：这个类别的案例没有修改完！");
        EXPECT_EQ(Line(e, "家人"), "家人          1 案例");
        EXPECT_EQ(Line(e, "亲人"), "");
    });
    EXPECT_EQ(CategoryOf(1), "(none)");
    EXPECT_EQ(CategoryOf(2), "家人");
    EXPECT_EQ(CategoryOf(3), "(none)");
    EXPECT_EQ(CategoryOf(4), "学者");
    EXPECT_EQ(CategoryOf(5), "学者");
    // The tree shows id 2, the only case left out of the deleted category.
    EXPECT_EQ(Shown(), (std::vector<int>{2, 4, 5}));
}

TEST_F(EditClassTest, MoveRefusesItselfAndUnlistedTargetsAndEmptiesTheSource) {
    StartWithCases();
    const struct {
        const char* selected;
        std::optional<std::string> target;
        // Stored after the confirmation and the input box, which the loop strips before comparing.
        std::vector<std::string> after;  // the texts after the question and the input box
    } refusals[] = {
        {"政界名人", std::nullopt, {"这个类别没有案例可以移动！"}},
        {"家人", std::string("家人"), {"同组类别不能移动，请输入已经存在的其他类别名称！"}},
        {"家人", std::string("家*人"), {kCleaned, "同组类别不能移动，请输入已经存在的其他类别名称！"}},
        {"家人", std::string("不存在"), {"请输入已经存在的类别名称，如果不存在可以先新建一个。"}},
        {"家人", std::nullopt, {}},
    };
    RunEditor([&](TFrmEditClass& e) {
        e.BtoMove->click();
        EXPECT_EQ(prompts.LastText(), "没有选择的类别可以移动！");
        for (const auto& r : refusals) {
            prompts.clear();
            Select(e, r.selected);
            prompts.answers = {true};
            prompts.inputs = {r.target};
            e.BtoMove->click();
            std::vector<std::string> texts = Texts();
            // The two leading prompts are dropped only when the input box was actually shown.
            if (texts.size() >= 2 && texts[1] == "请输入要移动到目的类别名称：        ")
                texts.erase(texts.begin(), texts.begin() + 2);
            EXPECT_EQ(texts, r.after) << r.selected << " " << r.target.value_or("(cancel)");
        }
        // None of the refusals changed the list.
        EXPECT_FALSE(e.categoriesChanged);

        prompts.clear();
        Select(e, "家人");
        prompts.answers = {true};
        prompts.inputs = {std::string("命理学者")};
        e.BtoMove->click();
        EXPECT_EQ(prompts.LastText(), "移动完成！");
        EXPECT_EQ(prompts.calls[1].caption, "目的类别");
        // The source keeps its line with a count of 0, and it stays stored.
        EXPECT_EQ(Line(e, "家人"), "家人          0 案例");
        EXPECT_EQ(Line(e, "命理学者"), "命理学者      5 案例");
        // The moved ids are appended after the target's own ids.
        EXPECT_EQ(e.casesByCategory["命理学者"], (std::vector<int>{4, 5, 1, 2, 3}));
    });
    for (int id = 1; id <= 5; ++id) EXPECT_EQ(CategoryOf(id), "命理学者") << id;
    EXPECT_TRUE(HasCategory(StoredCategories(), "家人"));
}

TEST_F(EditClassTest, RenameRefusesAnUnchangedOrTakenNameAndRenamesEveryCase) {
    StartWithCases();
    RunEditor([&](TFrmEditClass& e) {
        e.BtoRename->click();
        EXPECT_EQ(prompts.LastText(), "没有选择的类别可以修改！");
        Select(e, "家人");
        const struct {
            std::string answer;
            std::vector<std::string> texts;
        } refusals[] = {
            {"家?人", {kCleaned, "类别名称没有改变，请输入新的名称！"}},
            {"命理学者", {"命理学者：这个类别已经存在，请另外起一个名称！"}},
        };
        for (const auto& r : refusals) {
            prompts.clear();
            prompts.answers = {true};
            prompts.inputs = {r.answer};
            e.BtoRename->click();
            std::vector<std::string> texts = Texts();
            ASSERT_GE(texts.size(), 2u);
            EXPECT_EQ(texts[0], "确定要修改“家人”这个类别吗？");
            EXPECT_EQ(texts[1], "请输入新的类别名称：        ");
            texts.erase(texts.begin(), texts.begin() + 2);
            EXPECT_EQ(texts, r.texts) << r.answer;
        }
        EXPECT_FALSE(e.categoriesChanged);
        prompts.clear();
        prompts.answers = {true};
        prompts.inputs = {std::string("亲人")};
        e.BtoRename->click();
        EXPECT_EQ(prompts.LastText(), "改名完成！");
        // The renamed line keeps its row and stays selected.
        EXPECT_EQ(e.LstClass->item(0)->text().toStdString(), "亲人          3 案例");
        EXPECT_TRUE(e.LstClass->item(0)->isSelected());
    });
    for (int id = 1; id <= 3; ++id) EXPECT_EQ(CategoryOf(id), "亲人");
    const std::vector<std::string> stored = StoredCategories();
    // The stored list keeps the renamed category at its old position.
    EXPECT_EQ(stored.front(), "亲人");
    EXPECT_FALSE(HasCategory(stored, "家人"));
}

TEST_F(EditClassTest, ArrowsSwapLinesWithinTheList) {
    StartWithCases();
    RunEditor([&](TFrmEditClass& e) {
        const struct {
            // Button1 moves the selected line up and Button2 moves it down.
            int row;  // -1: none selected
            QPushButton* button;
            const char* text;
        } refusals[] = {
            {-1, e.Button1, "请先点击选择一个类别！"},
            {0, e.Button1, "移动超出列表范围！"},
            {e.LstClass->count() - 1, e.Button2, "移动超出列表范围！"},
        };
        for (const auto& r : refusals) {
            prompts.clear();
            e.LstClass->setCurrentRow(r.row);
            // setCurrentRow(-1) alone may leave a line selected, so the selection is cleared too.
            if (r.row < 0) e.LstClass->clearSelection();
            r.button->click();
            EXPECT_EQ(Texts(), std::vector<std::string>{r.text}) << r.row;
        }
        EXPECT_FALSE(e.categoriesChanged);
        e.LstClass->setCurrentRow(0);
        e.Button2->click();
        // The selection follows the moved line.
        EXPECT_EQ(e.LstClass->currentRow(), 1);
        EXPECT_EQ(e.LineNames()[1], "家人");
    });
    const std::vector<std::string> stored = StoredCategories();
    ASSERT_GE(stored.size(), 2u);
    EXPECT_EQ(stored[0], "亲戚朋友");
    // The swap is stored on close, because it marks the list changed.
    EXPECT_EQ(stored[1], "家人");
}

TEST_F(EditClassTest, TheCurrentCaseFollowsItsRenamedMovedOrDeletedRow) {
    TFrmMain& f = StartWithCases();
    auto view = [&](int id) {
        f.Tree->setCurrentIndex(f.FindCaseNode(id));
        f.pop_ming_paiClick();
        // Viewing loads the case from the tree as the stored, current case.
        ASSERT_TRUE(gCaseStored);
        ASSERT_EQ(gCurrentCaseId, id);
    };
    view(1);
    RunEditor([&](TFrmEditClass& e) {
        Select(e, "家人");
        prompts.answers = {true};
        prompts.inputs = {std::string("亲人")};
        e.BtoRename->click();
    });
    // The rename also updates the category of the case on screen, so saving it keeps 亲人.
    EXPECT_EQ(f.currentCase.className, "亲人");
    prompts.answers = {true};
    EXPECT_TRUE(f.SaveCurrentCase());
    EXPECT_EQ(CategoryOf(1), "亲人");

    view(4);
    RunEditor([&](TFrmEditClass& e) {
        Select(e, "命理学者");
        prompts.answers = {true};
        prompts.inputs = {std::string("亲人")};
        e.BtoMove->click();
    });
    // The move updates both the current copy and the saved copy of the viewed case.
    EXPECT_EQ(f.currentCase.className, "亲人");
    EXPECT_EQ(f.savedCase.className, "亲人");

    // Deleted with its category: the case on screen is no longer stored.
    RunEditor([&](TFrmEditClass& e) {
        // 亲人 now holds all five cases, so deleting it empties the tree and removes the viewed
        // case.
        Select(e, "亲人");
        prompts.answers = {true};
        e.BtoDelete->click();
    });
    EXPECT_FALSE(gCaseStored);
    // The save button offers to store the case anew.
    EXPECT_EQ(f.PanInput->BtoSave->text().toStdString(), "存新");
    EXPECT_TRUE(Shown().empty());
}

TEST_F(EditClassTest, RefusesWhileTheTreeLoads) {
    // Enough cases that loading the whole tree is still running when the editor is requested.
    std::vector<Person> people(3000, Person{"甲", {1990, 1, 1, 0, 0}});
    StoreCases(DbPath(), people);
    TFrmMain& f = start();
    f.pop_s_all->trigger();
    ASSERT_TRUE(f.TreeBusy());
    prompts.clear();
    f.N55Click();
    // The editor is refused with the wait message and never opens.
    EXPECT_EQ(Texts(), std::vector<std::string>{"请等待案例加载完毕！"});
    EXPECT_FALSE(FrmEditClass);
    // Stops the loader so it no longer runs after the test ends.
    f.StopCaseLoader();
}

}  // namespace qorvel
