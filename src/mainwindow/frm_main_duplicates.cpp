// The main window: "查找重复", the duplicate-case finder.
#include <QAction>
#include <QMenu>

#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_repeat_record.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

void TFrmMain::BuildDuplicateMenu() {
    // 查找重复 before 打扫数据.
    N60 = new QAction(QStringLiteral("查找重复"), MenuTidy);
    N60->setObjectName("N60");
    // 查找重复 is inserted before N61 in the tidy menu.
    MenuTidy->insertAction(N61, N60);
    connect(N60, &QAction::triggered, this, [this] { N60Click(); });
}

void TFrmMain::N60Click() {
    // When the whole-store check refuses, the dialog never opens.
    if (!StartWholeStoreCommand("查找重复")) return;
    bool changed = false;
    {
        // Changed() is read inside the scope, before the dialog is destroyed.
        TFrmRepeatRecord dialog(prompts_, *gRecordBase, this);
        dialog.exec();
        changed = dialog.Changed();
    }
    // Any change ends the program after the notice, so the window never goes on showing the cases
    // as they were.
    if (!changed) return;
    prompts_.Notice("数据库有变动，请重启软件！");
    desktop_.programEnd->EndProgram();
}

}  // namespace qorvel
