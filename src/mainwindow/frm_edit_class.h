#pragma once
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "records/category_cases.h"

class QListWidget;
class QPushButton;
class QWidget;

namespace qorvel {

class MRecordBase;
class Prompts;

// "编辑类别": every category with the number of its stored cases. The user adds
// a category, deletes one with its cases, renames one in all its cases, moves
// the cases of one into another and reorders the list. Case changes are
// written at once, each command in one batch; the category list is stored
// when the dialog closes, and only when something changed.
class TFrmEditClass : public QDialog {
public:
    TFrmEditClass(qorvel::Prompts& prompts, qorvel::MRecordBase& db, QWidget* parent = nullptr);

    QListWidget* LstClass;  // one CategoryLine per category
    QWidget* Panel1;        // the button bar
    QPushButton* Button1;   // ▲
    QPushButton* Button2;   // ▼
    QPushButton* Button3;   // 增加
    QPushButton* BtoDelete;
    QPushButton* BtoRename;
    QPushButton* BtoMove;
    QPushButton* Button6;  // 返回

    CategoryCaseMap casesByCategory;
    bool categoriesChanged = false;  // something was changed in this run
    // What the commands did to single cases, for the main window's current case.
    CategoryCaseChanges caseChanges;
    // Some case was changed, even by a command that did not finish.
    bool CasesChanged() const { return !caseChanges.newCategory.empty() || !caseChanges.deleted.empty(); }

    void FormShow();
    void Button1Click() { MoveCategoryLine(-1); }
    void Button2Click() { MoveCategoryLine(1); }
    void Button3Click();    // add
    void BtoDeleteClick();  // delete the selected category and its cases
    void BtoRenameClick();  // rename the selected category
    void BtoMoveClick();    // move the cases of the selected category
    void FormClose();       // stores the list when something changed

    void MoveCategoryLine(int step);
    // A store that may not be written (read-only window, damaged file)
    // refuses every change before anything is asked: true when refused.
    bool RefuseWhileReadOnly();
    // The line names in list order.
    std::vector<std::string> LineNames() const;
    // The item height of the list: its font's pixel height times 1.5.
    int ItemHeight() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    // The name of the selected line and its entry; false when there is none.
    bool SelectedCategory(std::string& name, std::vector<int>*& ids);
    void LoadCategoryCases();
    void FillCategoryList();
    void SetLine(int row, const std::string& name);
    int RowOf(const std::string& name, int except) const;
    // Cleans a typed name; shows the cleaning message when it changed.
    void CleanName(std::string& name);
    bool SaveCategoryOrder();

    qorvel::Prompts& prompts_;
    qorvel::MRecordBase& db_;
    bool closed_ = false;
};

// The editor while it is open.
extern QPointer<TFrmEditClass> FrmEditClass;

}  // namespace qorvel
