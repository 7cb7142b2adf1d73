// The main window: the category editor and the simple case search of the case
// tree's popup menu.
#include <algorithm>

#include <QAction>
#include <QMenu>

#include "mainwindow/app_services.h"
#include "mainwindow/frm_edit_class.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_search.h"
#include "records/record_base.h"

namespace qorvel {

void TFrmMain::BuildCategoryMenus() {
    N55 = new QAction(QStringLiteral("编辑类别"), PopupTree);
    N55->setObjectName("N55");
    PopupTree->insertAction(TreeSepCategory, N55);
    pop_search = new QAction(QStringLiteral("条件查找"), PopupTree);
    pop_search->setObjectName("pop_search");
    pop_search->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    PopupTree->insertAction(N17, pop_search);
    // The shortcut works in the whole window, not only while the menu is up.
    addAction(pop_search);
    connect(N55, &QAction::triggered, this, [this] { N55Click(); });
    connect(pop_search, &QAction::triggered, this, [this] { pop_searchClick(); });
}

void TFrmMain::N55Click() {
    // The editor rewrites cases, which cannot happen while the tree loads them.
    if (RefuseWhileTreeBusy()) return;
    if (!gRecordBase) return;
    TFrmEditClass editor(prompts_, *gRecordBase, this);
    FrmEditClass = &editor;
    editor.exec();
    FrmEditClass = nullptr;

    // The current case follows what happened to its row, so that a later save
    // writes neither the old category back nor a row that is gone.
    const CategoryCaseChanges& changes = editor.caseChanges;
    if (gCaseStored) {
        const auto moved = changes.newCategory.find(gCurrentCaseId);
        if (moved != changes.newCategory.end()) {
            currentCase.className = moved->second;
            savedCase.className = moved->second;
        }
        if (std::find(changes.deleted.begin(), changes.deleted.end(), gCurrentCaseId) != changes.deleted.end()) {
            gCaseStored = 0;
            currentCase.id = 0;
            currentCase.remarkFile.clear();
            savedCase.id = 0;
            ShowSaveButtonState(false);
        }
    }
    // Also after a command that did not finish: some cases did change.
    if (!editor.categoriesChanged && !editor.CasesChanged()) return;
    std::vector<int> ids;
    CollectShownCaseIds(ids);
    BuildCaseTree(ids);
}

void TFrmMain::pop_searchClick() {
    if (RefuseWhileTreeBusy()) return;
    TFrmSearch dialog(prompts_, caseQuery, gRecordBase, this);
    FrmSearch = &dialog;
    dialog.exec();
    FrmSearch = nullptr;
    if (dialog.Tag == 1) ShowSearchResults(dialog.foundIds);
}

}  // namespace qorvel
