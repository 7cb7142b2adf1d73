// The script list's commands: new, edit, edit on the desktop, rename, delete
// and import. Every name stays a plain file name inside script/.
#include <filesystem>
#include <system_error>

#include <QMenu>
#include <QTreeWidget>

#include "mainwindow/app_services.h"
#include "mainwindow/desktop_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_script_edit.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "scripting/script_manage.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

// Column 0 holds the script name and column 1 the slot number that gScriptManage uses for that
// script.
constexpr int kColumnName = 0;
constexpr int kColumnSlot = 1;
constexpr const char* kNoScriptChosen = "请先选择一个脚本！";
constexpr const char* kNameTaken = "已有这个脚本文件名，请另起一个名";

// Every script lives at gProgramFolder/script/<name>.lua.
std::string ScriptFolder() { return gProgramFolder + "script/"; }
std::string ScriptPath(const std::string& name) { return ScriptFolder() + name + ".lua"; }

// The error_code overload makes a filesystem error read as "does not exist" instead of throwing.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

}  // namespace

// The menu is parented to ListScript, so it lives as long as the list. A double-click on a row
// runs the same edit command as the menu.
void TFrmMain::BuildScriptListMenu() {
    PMenuScript = new QMenu(ListScript);
    PMenuScript->setObjectName("PMenuScript");
    connect(PMenuScript->addAction(QStringLiteral("新建")), &QAction::triggered, this, [this] { N16Click(); });
    connect(PMenuScript->addAction(QStringLiteral("编辑")), &QAction::triggered, this, [this] { N5Click(); });
    connect(PMenuScript->addAction(QStringLiteral("调用《记事本》编辑")), &QAction::triggered, this,
            [this] { N8Click(); });
    PMenuScript->addSeparator();
    connect(PMenuScript->addAction(QStringLiteral("修改名称")), &QAction::triggered, this, [this] { N12Click(); });
    connect(PMenuScript->addAction(QStringLiteral("删除脚本")), &QAction::triggered, this, [this] { N13Click(); });
    PMenuScript->addSeparator();
    connect(PMenuScript->addAction(QStringLiteral("导入脚本文件")), &QAction::triggered, this, [this] { N15Click(); });
    ListScript->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListScript, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PMenuScript->exec(ListScript->viewport()->mapToGlobal(p)); });
    connect(ListScript, &QTreeWidget::itemDoubleClicked, this, [this] { N5Click(); });
}

// Runs the editor modally. FrmScriptEdit points at it only while exec runs. If the file cannot be
// opened, the user gets a message and the editor never shows.
void TFrmMain::OpenScriptEditor(const std::string& path, const std::string& name) {
    TFrmScriptEdit editor(prompts_, desktop(), gMainIni, this);
    editor.setWindowTitle(QString::fromStdString("脚本：" + name));
    std::string error;
    if (!editor.OpenScript(path, &error)) {
        prompts_.Message("找不到这个脚本，请重新启动软件。", "文件丢失", Prompts::Icon::Error);
        return;
    }
    FrmScriptEdit = &editor;
    editor.exec();
    FrmScriptEdit = nullptr;
}

// Order: validate the name, refuse an existing file, write the file, register a slot, then add and
// select the row and open the editor.
void TFrmMain::N16Click() {
    if (!gScriptManage || !gScriptManage->IsOpen()) return;
    std::string name = "新的脚本";
    if (!prompts_.Input("脚本名", "请输入新建的脚本名称：", name)) return;
    std::string error;
    if (!CheckScriptName(name, &error)) {
        prompts_.Notice(error);
        return;
    }
    const std::string path = ScriptPath(name);
    if (Exists(path)) {
        prompts_.Message(kNameTaken, "重复", Prompts::Icon::Error);
        return;
    }
    // The file first: a failed create leaves no slot and no row.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(ScriptFolder()), ec);
    // The starter text is stored as GBK with CRLF line ends.
    if (!WriteFileAtomic(path, Utf8ToGbk("-- 编写你的脚本\r\n"), &error)) {
        prompts_.Message("无法建立脚本文件！", "新建", Prompts::Icon::Error);
        return;
    }
    ScriptItem item;
    item.name = name;
    const int slot = gScriptManage->AddScript(item);
    // Slot 0 means registration failed, and the new file is removed so nothing is left behind.
    if (slot == 0) {
        std::filesystem::remove(std::filesystem::path(path), ec);
        prompts_.Message("无法写入脚本列表！", "新建", Prompts::Icon::Error);
        return;
    }
    ListScript->setCurrentItem(AddScriptRow(name, slot));
    OpenScriptEditor(path, name);
}

void TFrmMain::N5Click() {
    QTreeWidgetItem* row = ListScript->currentItem();
    if (!row) {
        prompts_.Notice(kNoScriptChosen);
        return;
    }
    const std::string name = row->text(kColumnName).toStdString();
    const std::string path = ScriptPath(name);
    // The name read back from the row is checked again before it is used in a path.
    if (!IsSafeScriptName(name) || !Exists(path)) {
        prompts_.Message("找不到这个脚本，请重新启动软件。", "文件丢失", Prompts::Icon::Error);
        return;
    }
    OpenScriptEditor(path, name);
}

void TFrmMain::N8Click() {
    QTreeWidgetItem* row = ListScript->currentItem();
    if (!row) {
        prompts_.Notice(kNoScriptChosen);
        return;
    }
    const std::string name = row->text(kColumnName).toStdString();
    const std::string path = ScriptPath(name);
    if (!IsSafeScriptName(name) || !Exists(path)) {
        prompts_.Message("脚本文件丢失，请重新启动软件", "找不到脚本", Prompts::Icon::Error);
        return;
    }
    if (!desktop().launcher || !desktop().launcher->OpenDocument(path))
        prompts_.Notice("你的电脑中没有“记事本”这个系统程序，无法调用！");
}

// Renames by copying to the new name, registering it, then removing the old file. If registration
// fails, only the copy is removed and the old script stays intact.
void TFrmMain::N12Click() {
    QTreeWidgetItem* row = ListScript->currentItem();
    if (!row) {
        prompts_.Notice(kNoScriptChosen);
        return;
    }
    const std::string oldName = row->text(kColumnName).toStdString();
    std::string name = oldName;
    if (!prompts_.Input("新脚本名", "请输入新的脚本名称：", name)) return;
    std::string error;
    if (!CheckScriptName(name, &error)) {
        prompts_.Notice(error);
        return;
    }
    // An unsafe old name ends the rename silently.
    if (!IsSafeScriptName(oldName)) return;
    const std::string path = ScriptPath(name);
    // Keeping the same name also lands here, since its own file exists.
    if (Exists(path)) {
        prompts_.Message(kNameTaken, "重复", Prompts::Icon::Error);
        return;
    }
    std::error_code ec;
    std::filesystem::copy_file(std::filesystem::path(ScriptPath(oldName)), std::filesystem::path(path),
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        prompts_.Message("脚本文件复制失败，名称未修改。", "修改名称", Prompts::Icon::Error);
        return;
    }
    // A slot column that is not a number reads as 0.
    if (!gScriptManage || !gScriptManage->RenameScript(row->text(kColumnSlot).toInt(), name)) {
        std::filesystem::remove(std::filesystem::path(path), ec);
        prompts_.Message("无法写入脚本列表！", "修改名称", Prompts::Icon::Error);
        return;
    }
    // A failure to remove the old file is ignored. The row still takes the new name.
    std::filesystem::remove(std::filesystem::path(ScriptPath(oldName)), ec);
    SetScriptRowName(row, name);
}

// Asks twice, removes the list entry, then deletes the file only when the name is safe. Errors in
// deleting the file are ignored, and deleting the item takes the row out of the tree.
void TFrmMain::N13Click() {
    QTreeWidgetItem* row = ListScript->currentItem();
    if (!row) {
        prompts_.Notice(kNoScriptChosen);
        return;
    }
    const std::string name = row->text(kColumnName).toStdString();
    if (!prompts_.Ask("要删除这个脚本吗？", "小心！", Prompts::Icon::Warning, true)) return;
    if (!prompts_.Ask("确定要删除\"" + name + "\"这个脚本吗？", "注意！", Prompts::Icon::Warning, true)) return;
    if (!gScriptManage || !gScriptManage->DeleteScript(row->text(kColumnSlot).toInt())) {
        prompts_.Message("无法写入脚本列表！", "删除脚本", Prompts::Icon::Error);
        return;
    }
    if (IsSafeScriptName(name)) {
        std::error_code ec;
        std::filesystem::remove(std::filesystem::path(ScriptPath(name)), ec);
    }
    delete row;
    prompts_.Notice("已删除！");
}

// Each chosen file is imported on its own. A bad name or a failed copy or registration skips that
// file and moves on to the next.
void TFrmMain::N15Click() {
    if (!gScriptManage || !gScriptManage->IsOpen()) return;
    Prompts::FileRequest request;
    request.caption = "导入脚本文件";
    request.filter = "Lua脚本 (*.lua);;所有文件 (*)";
    for (const std::string& source : prompts_.OpenFiles(request)) {
        const std::filesystem::path from(source);
        // The stem is cut to four bytes under kNameMaxBytes in GBK, which leaves room for a suffix
        // such as "_12" added by the loop below.
        std::string base = TruncGbk(from.stem().string(), ScriptItem::kNameMaxBytes - 4);
        std::string error;
        if (!CheckScriptName(base, &error)) {
            prompts_.Notice(error);
            continue;
        }
        std::string name = base;
        // Example: if a.lua and a_1.lua exist, the script is imported as a_2.
        for (int k = 1; Exists(ScriptPath(name)); ++k) name = base + "_" + std::to_string(k);
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(ScriptFolder()), ec);
        // Without overwrite options, copy_file fails when the target exists, so an existing script
        // is never replaced.
        std::filesystem::copy_file(from, std::filesystem::path(ScriptPath(name)), ec);
        if (ec) {
            prompts_.Message("无法导入" + from.filename().string() + "！", "导入脚本文件", Prompts::Icon::Error);
            continue;
        }
        ScriptItem item;
        item.name = name;
        const int slot = gScriptManage->AddScript(item);
        if (slot == 0) {
            std::filesystem::remove(std::filesystem::path(ScriptPath(name)), ec);
            prompts_.Message("无法写入脚本列表！", "导入脚本文件", Prompts::Icon::Error);
            continue;
        }
        // Imported rows are added but not selected.
        AddScriptRow(name, slot);
    }
}

}  // namespace qorvel
