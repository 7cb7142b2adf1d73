// The main window: the File menu's commands on the case data as a whole:
// backup, restore, database export and import, and compaction.
#include <cstdio>
#include <filesystem>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTextEdit>

#include "mainwindow/app_services.h"
#include "mainwindow/busy_work.h"
#include "mainwindow/frm_export_class.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/qt_rich_text.h"
#include "platform/clock.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kBackupCaption = "请选择备份位置：";
constexpr const char* kBackupFolderTaken = "当前时间的文件夹已经存在，请稍后再备份！";
constexpr const char* kRestoreQuestion = "执行此操作将覆盖现有的案例数据，要继续吗？";
constexpr const char* kRestoreCaption = "请选择要还原的数据位置：";
constexpr const char* kNoRestoreDb = "没有要还原的的db数据文件！";
constexpr const char* kNoRestoreRemarks = "没有要还原的评语文件夹！";
constexpr const char* kRestored = "成功还原，请重新打开软件！";
constexpr const char* kExportCaption = "请选择存放位置：";
constexpr const char* kExportFileTaken = "当前时间的数据库文件已经存在，请稍后再导出！";
constexpr const char* kExportFailed = "没有可以导出的案例，或者无法创建导出数据库，导出失败，请重启软件再次试试！";
constexpr const char* kExportFailedBecause = "导出db文件失败：";
constexpr const char* kCompactFailedBecause = "整理数据失败，案例数据保持原样：";
constexpr const char* kImportMissing = "不存在这个数据库文件，无法导入！";
constexpr const char* kTooFewCases = "案例数据过少，无需整理！";
constexpr const char* kCompactQuestion =
    "只有数据库案例较多，并且经过频繁删除、改名等操作，才需要整理数据。确定要整理吗？";
constexpr const char* kBackupDamaged =
    "案例数据库文件已经损坏，备份里的db文件是它的原样副本，同样通不过检查，不能直接用来还原。备份（连同全部评语文件）"
    "已保存到";
constexpr const char* kExportDamaged = "案例数据库文件已经损坏，只导出了能读出的案例，损坏处的案例可能不在其中。";
constexpr const char* kCompactDamaged = "案例数据库文件已经损坏，只整理出了能读出的案例，损坏处的案例可能不在其中。";
constexpr const char* kRepairQuestion =
    "案例数据库文件已经损坏。打扫数据会把能读出的案例移到新的数据库文件，损坏的原文件会原样保留一份。确定要整理吗？";
// Minimum highest id for compaction. N61Click compares the value from ReadPrimaryId against it:
// 499 on an undamaged store only shows kTooFewCases, while 500 goes on to the confirmation. A
// damaged store skips this check.
constexpr int kCompactMinIds = 500;

// Adds '/' only to a non-empty folder that lacks one, so "D:/bak" becomes "D:/bak/" and "D:/bak/"
// is unchanged. Callers join file names straight onto the result, and they return on an empty
// folder before calling.
std::string WithSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Local time to the second, in Chinese units with no zero padding (month 3 prints as 3). Two
// commands in the same second give the same name, which backup and export catch with Exists. The
// 96-byte buffer truncates anything longer.
std::string Stamp(const ClockTime& t) {
    char text[96];
    std::snprintf(text, sizeof text, "%d年%d月%d日%d时%d分%d秒", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
    return text;
}

// The rows of a file that a restore or an import left out, as a sentence
// after its message; empty when none was.
std::string LeftOutText(int rows, const char* done) {
    // Zero or negative rows give an empty string, so callers append the result unconditionally.
    // For example, rows 3 with done "还原" yields one sentence naming 3 records that were not
    // restored.
    if (rows <= 0) return {};
    return "另有 " + std::to_string(rows) + " 条案例记录的出生时间无法读出或不存在，或者编号无效，没有" + done + "。";
}

// The error_code overload reports a filesystem error as false instead of throwing, so callers
// treat such a path as free.
bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

}  // namespace

// Every insert uses the same anchor, so each entry lands just above 未保存案例 and the call order gives
// the final order. MenuFile and MenuForget must already exist. The new actions and menus are
// parented to MenuFile.
void TFrmMain::BuildExchangeMenus() {
    // Between the save group and 未保存案例: 还原案例数据, 备份案例数据, the
    // submenus 整理数据 and 导入导出.
    QAction* before = MenuForget->menuAction();
    N19 = new QAction(QStringLiteral("还原案例数据"), MenuFile);
    N19->setObjectName("N19");
    MenuFile->insertAction(before, N19);
    mnuF_export = new QAction(QStringLiteral("备份案例数据"), MenuFile);
    mnuF_export->setObjectName("mnuF_export");
    MenuFile->insertAction(before, mnuF_export);
    MenuTidy = new QMenu(QStringLiteral("整理数据"), MenuFile);
    MenuTidy->setObjectName("MenuTidy");
    MenuFile->insertMenu(before, MenuTidy);
    N61 = MenuTidy->addAction(QStringLiteral("打扫数据"));
    N61->setObjectName("N61");
    MenuExchange = new QMenu(QStringLiteral("导入导出"), MenuFile);
    MenuExchange->setObjectName("MenuExchange");
    MenuFile->insertMenu(before, MenuExchange);
    db1 = MenuExchange->addAction(QStringLiteral("添加db文件"));
    db1->setObjectName("db1");
    MenuExchange->addSeparator();
    db2 = MenuExchange->addAction(QStringLiteral("导出db文件"));
    db2->setObjectName("db2");

    // Each connection uses this as its context object, so it ends when the window is destroyed.
    connect(N19, &QAction::triggered, this, [this] { N19Click(); });
    connect(mnuF_export, &QAction::triggered, this, [this] { mnuF_exportClick(); });
    connect(N61, &QAction::triggered, this, [this] { N61Click(); });
    connect(db1, &QAction::triggered, this, [this] { db1Click(); });
    connect(db2, &QAction::triggered, this, [this] { db2Click(); });
}

// Returns true (refuse) only when a record base exists and MayRunWholeStoreCommand denies the
// command, after showing its lastError under the caption. With no record base it does not refuse.
bool TFrmMain::RefuseWhileStoreTaken(const char* caption) {
    if (!gRecordBase || gRecordBase->MayRunWholeStoreCommand()) return false;
    prompts_.Message(gRecordBase->lastError, caption, Prompts::Icon::Warning);
    return true;
}

// Empty when there is no record base or no remark files are left unwritten, so notices can append
// it unconditionally.
std::string TFrmMain::RemarkFilesLeftText() {
    if (!gRecordBase || !gRecordBase->RemarkFilesLeft()) return {};
    return "有些案例的评语文件没能写入，下次启动软件时会根据案例补写。";
}

// Gate for restore, import and compaction: tree busy first, then store availability, then the
// offer to save a changed remark before the store is replaced. Backup and export run only the two
// checks and never ask to save.
bool TFrmMain::StartWholeStoreCommand(const char* caption) {
    if (RefuseWhileTreeBusy() || RefuseWhileStoreTaken(caption)) return false;
    AskToSaveChangedRemark();
    return true;
}

// Backs up into a new folder named after gDbName and the current second, inside the chosen folder.
// If that name already exists, the backup is refused rather than merged into it.
void TFrmMain::mnuF_exportClick() {
    if (RefuseWhileTreeBusy() || RefuseWhileStoreTaken("备份案例数据")) return;
    std::string folder = prompts_.ChooseFolder(kBackupCaption, "");
    if (folder.empty()) return;
    folder = WithSlash(folder);
    const Clock& clock = clock_ ? *clock_ : DefaultClock();
    const std::string target = folder + gDbName + "_备份_" + Stamp(clock.LocalNow());
    if (Exists(target)) {
        prompts_.Message(kBackupFolderTaken, "备份案例数据", Prompts::Icon::Warning);
        return;
    }
    // The backup makes the folder itself, whole or not at all.
    bool done = false;
    {
        // BusyWork lives only for this block, so the busy indication ends before any result
        // message opens.
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在备份案例数据，请稍候……"));
        done = gRecordBase->BackupDatabase(target + "/");
    }
    // Failure is reported first. CopiedDamaged is consulted only after a successful backup,
    // turning the success notice into a warning that gives the same location.
    if (!done)
        prompts_.Message(gRecordBase->lastError, "备份案例数据", Prompts::Icon::Error);
    else if (gRecordBase->CopiedDamaged())
        prompts_.Message(kBackupDamaged + target + "/" + "目录下。", "备份案例数据", Prompts::Icon::Warning);
    else
        prompts_.Notice("成功备份，已保存到" + target + "/" + "目录下");
}

// After the gate and confirmation, the chosen folder must hold both gDbName.db and the folder
// gDbName_f; either one missing stops the restore before anything is touched.
void TFrmMain::N19Click() {
    if (!StartWholeStoreCommand("还原案例数据")) return;
    if (!prompts_.Ask(kRestoreQuestion, "注意了", Prompts::Icon::Warning, true)) return;
    std::string folder = prompts_.ChooseFolder(kRestoreCaption, "");
    if (folder.empty()) return;
    folder = WithSlash(folder);
    if (!Exists(folder + gDbName + ".db")) {
        prompts_.Message(kNoRestoreDb, "还原案例数据", Prompts::Icon::Error);
        return;
    }
    if (!std::filesystem::is_directory(folder + gDbName + "_f")) {
        prompts_.Message(kNoRestoreRemarks, "还原案例数据", Prompts::Icon::Error);
        return;
    }
    bool restored = false;
    {
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在还原案例数据，请稍候……"));
        restored = gRecordBase->RestoreDatabase(folder);
    }
    if (!restored) {
        prompts_.Message(gRecordBase->lastError, "还原案例数据", Prompts::Icon::Error);
        return;
    }
    // The left-out and remark sentences are empty when there is nothing to report. The program
    // then ends, because the store it was working on has been replaced.
    prompts_.Notice(kRestored + LeftOutText(gRecordBase->LeftOutRows(), "还原") + RemarkFilesLeftText());
    desktop_.programEnd->EndProgram();
}

// FrmExportClass points at the stack dialog only while exec runs and is reset before the dialog is
// destroyed. Returns false after a category read failure (with a message) or a cancel. On accept
// it fills chosen and all.
bool TFrmMain::ChooseExportCategories(const std::string& caption, std::vector<std::string>& chosen, bool& all) {
    std::vector<std::string> categories;
    if (!gRecordBase->GetCategories(categories)) {
        prompts_.Message(gRecordBase->lastError, caption, Prompts::Icon::Error);
        return false;
    }
    TFrmExportClass dialog(prompts_, categories, this);
    FrmExportClass = &dialog;
    const int result = dialog.exec();
    FrmExportClass = nullptr;
    if (result != QDialog::Accepted) return false;
    chosen = dialog.CheckedNames();
    all = dialog.AllChecked();
    return true;
}

// Export writes a new file gDbName_<stamp>.db and, unlike import, keeps the program running. A
// count of zero or less is a failure: an empty lastError means no case could be exported,
// otherwise lastError is shown after kExportFailedBecause.
void TFrmMain::db2Click() {
    if (RefuseWhileTreeBusy() || RefuseWhileStoreTaken("导出db文件")) return;
    std::vector<std::string> chosen;
    bool all = false;
    if (!ChooseExportCategories("导出db文件", chosen, all)) return;
    std::string folder = prompts_.ChooseFolder(kExportCaption, "");
    if (folder.empty()) return;
    folder = WithSlash(folder);
    const Clock& clock = clock_ ? *clock_ : DefaultClock();
    const std::string path = folder + gDbName + "_" + Stamp(clock.LocalNow()) + ".db";
    if (Exists(path)) {
        prompts_.Message(kExportFileTaken, "导出db文件", Prompts::Icon::Warning);
        return;
    }
    PageControl->setCurrentIndex(0);
    int count = 0;
    {
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在导出案例数据，请稍候……"));
        count = gRecordBase->ExportDatabase(path, chosen, all, redtSink_.get());
    }
    if (count <= 0) {
        // No case to export, or the reason the export failed (a full disk).
        const std::string& why = gRecordBase->lastError;
        prompts_.Message(why.empty() ? std::string(kExportFailed) : kExportFailedBecause + why, "导出db文件",
                         Prompts::Icon::Error);
        return;
    }
    // A damaged source prefixes the kExportDamaged line and switches the icon to a warning.
    // Answering yes opens the folder, not the file.
    char text[64];
    std::snprintf(text, sizeof text, " %d 个案例生日文件已经保存到：", count);
    const std::string damage = gRecordBase->CopiedDamaged() ? std::string(kExportDamaged) + "\n" : std::string();
    if (prompts_.Ask(damage + text + path + "，要打开所在文件夹吗？", "打开文件夹",
                     damage.empty() ? Prompts::Icon::Information : Prompts::Icon::Warning))
        desktop_.launcher->OpenDocument(folder);
}

// Only a regular file passes; a missing path or a directory gets kImportMissing. As with restore,
// the program ends after a successful import.
void TFrmMain::db1Click() {
    if (!StartWholeStoreCommand("添加db文件")) return;
    Prompts::FileRequest request;
    request.caption = "添加db文件";
    request.filter = "all.db (*.db)";
    const std::string path = prompts_.OpenFile(request);
    if (path.empty()) return;
    if (!std::filesystem::is_regular_file(path)) {
        prompts_.Message(kImportMissing, "添加db文件", Prompts::Icon::Error);
        return;
    }
    PageControl->setCurrentIndex(0);
    int count = 0;
    {
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在导入案例数据，请稍候……"));
        count = gRecordBase->ImportDatabase(path, redtSink_.get());
    }
    // Computed before the count check, so the left-out sentence also appears in the "nothing to
    // import" message.
    const std::string leftOut = LeftOutText(gRecordBase->LeftOutRows(), "导入");
    if (count <= 0) {
        const std::string why =
            gRecordBase->lastError.empty() ? "没有可以导入的案例！" + leftOut : gRecordBase->lastError;
        prompts_.Message(why, "添加db文件", Prompts::Icon::Error);
        return;
    }
    std::string text =
        "共导入 " + std::to_string(count) + " 个案例！" + leftOut + RemarkFilesLeftText() + "请重启软件！";
    // A successful import can still leave a lastError, which is shown as an extra line rather than
    // as a failure.
    if (!gRecordBase->lastError.empty()) text += "\n" + gRecordBase->lastError;
    prompts_.Notice(text);
    desktop_.programEnd->EndProgram();
}

// A negative highest id means the store could not be read, and the reason is shown. A damaged
// store bypasses the kCompactMinIds threshold and gets the repair question instead.
void TFrmMain::N61Click() {
    if (!StartWholeStoreCommand("整理数据")) return;
    // The highest id as the file holds it now; a store that cannot be read
    // says why, never that it holds too few cases.
    const int highest = gRecordBase->ReadPrimaryId();
    if (highest < 0) {
        prompts_.Message(kCompactFailedBecause + gRecordBase->lastError, "整理数据", Prompts::Icon::Error);
        return;
    }
    // A damaged store is repaired this way whatever its size.
    const bool damaged = gRecordBase->IsDamaged();
    if (highest < kCompactMinIds && !damaged) {
        prompts_.Message(kTooFewCases, "整理数据", Prompts::Icon::Information);
        return;
    }
    if (!prompts_.Ask(damaged ? kRepairQuestion : kCompactQuestion, "整理数据", Prompts::Icon::Warning, true)) return;
    int count = 0;
    {
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在整理案例数据，请稍候……"));
        count = gRecordBase->CompactDatabase(remarkSink_.get());
    }
    // A failure always has its reason; an empty one is a store without cases.
    if (gRecordBase->lastError.empty() && gRecordBase->CopiedDamaged())
        prompts_.Message(" " + std::to_string(count) + " 个案例已经整理出来！" + kCompactDamaged, "整理数据",
                         Prompts::Icon::Warning);
    else if (gRecordBase->lastError.empty())
        prompts_.Notice(" " + std::to_string(count) + " 个案例已经整理出来！");
    else
        prompts_.Message(kCompactFailedBecause + gRecordBase->lastError, "整理数据", Prompts::Icon::Error);
    // Runs after every compaction that was started, including a failed one.
    desktop_.programEnd->EndProgram();
}

}  // namespace qorvel
