// The main window: birthday text files, "导出生日文件".
#include <cstdio>

#include <QAction>
#include <QMenu>

#include "mainwindow/app_services.h"
#include "mainwindow/frm_export_class.h"
#include "mainwindow/frm_main.h"
#include "records/birthday_files.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kExportFolderCaption = "请选择导出文件夹：";
constexpr const char* kExportFailed = "没有可以导出的案例，或者无法创建导出文件夹，导出失败，请重启软件再次试试！";

}  // namespace

void TFrmMain::BuildBirthdayMenus() {
    // 导出生日文件 before 导出db文件.
    N23 = new QAction(QStringLiteral("导出生日文件"), MenuExchange);
    N23->setObjectName("N23");
    MenuExchange->insertAction(db2, N23);
    connect(N23, &QAction::triggered, this, [this] { N23Click(); });
}

void TFrmMain::N23Click() {
    if (RefuseWhileTreeBusy()) return;
    std::vector<std::string> categories;
    if (!gRecordBase->GetCategories(categories)) {
        prompts_.Message(gRecordBase->lastError, "导出生日文件", Prompts::Icon::Error);
        return;
    }
    std::vector<std::string> chosen;
    bool all = false;
    {
        TFrmExportClass dialog(prompts_, categories, this);
        FrmExportClass = &dialog;
        const int result = dialog.exec();
        FrmExportClass = nullptr;
        if (result != QDialog::Accepted) return;
        chosen = dialog.CheckedNames();
        all = dialog.AllChecked();
    }
    std::string folder = prompts_.ChooseFolder(kExportFolderCaption, "");
    if (folder.empty()) return;
    if (folder.back() != '/') folder += '/';
    std::string why;
    const int count = ExportCategoryTextFiles(*gRecordBase, folder, chosen, all, &why);
    if (count <= 0) {
        prompts_.Message(why.empty() ? kExportFailed : std::string(kExportFailed) + "\n" + why, "导出生日文件",
                         Prompts::Icon::Error);
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, " %d 个案例生日文件已经导出到：", count);
    if (prompts_.Ask(text + folder + "，要打开这个文件夹吗？", "打开文件夹", Prompts::Icon::Information))
        desktop_.launcher->OpenDocument(folder);
}

}  // namespace qorvel
