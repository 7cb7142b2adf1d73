// The main window's outside tools: the menu 外部工具, attaching a tool
// program, handing the current chart to a tool and ending the tools at close.
// A tool runs as a QProcess of this window; only those processes are ever
// ended, never a process found by its name.
#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QProcess>
#include <QTextEdit>

#include "chart/external_vorn.h"
#include "chart/vorn_ex.h"
#include "chartdata/outside_tool_table.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "platform/executable_check.h"
#include "windowmodels/outside_tools.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kHookCaption = "挂接工具程序";
constexpr const char* kToolFilter = "Qorvel外部工具程序 (*.qvl)";
constexpr const char* kNotATool = "不是合适的Qorvel外部工具程序（程序不对，或者文件名不对）";
constexpr const char* kOverwriteQuestion = "已经存在这个外部工具，是否覆盖？";
constexpr const char* kOverwriteCaption = "覆盖旧版";
constexpr const char* kHooked = "成功挂接！";
constexpr const char* kCopyFailed = "请先把外部工具程序关闭，再挂接！";
constexpr const char* kNoFolder = "无法创建放置工具程序的文件夹！";
constexpr const char* kNotRecorded = "无法记录挂接的外部工具：";
constexpr const char* kInvalidTool = "不是有效的Qorvel外部工具程序！";
constexpr const char* kNoChart = "请先排一个正确的盘";

// How long the close waits for the tools it asked to end, and then for those it killed.
constexpr int kTerminateWaitMs = 3000;
constexpr int kKillWaitMs = 1000;

// The first tool gets Alt+D, the second Alt+E, and so on by menu position.
QKeySequence ToolShortcut(int position) { return QKeySequence(Qt::ALT | Qt::Key(Qt::Key_D + position)); }

}  // namespace

void TFrmMain::BuildOutsideToolsMenu() {
    MenuExternal->clear();
    int position = 0;
    // One item per attached row, in AttachedToolRows' order. Each item's data holds its
    // OutsideToolTable row, which RunOutsideTool reads back.
    for (int row : AttachedToolRows(gProgramFolder)) {
        QAction* item = MenuExternal->addAction(
            QString::fromUtf8(OutsideToolTable[static_cast<size_t>(row)].name.data(),
                              static_cast<int>(OutsideToolTable[static_cast<size_t>(row)].name.size())));
        item->setData(row);
        item->setShortcut(ToolShortcut(position++));
        connect(item, &QAction::triggered, this, [this, item] { RunOutsideTool(item); });
    }
    // The separator and the hook item carry -1, which RunOutsideTool rejects as not a tool.
    MenuExternal->addSeparator()->setData(-1);
    QAction* hook = MenuExternal->addAction(QString::fromUtf8(kHookCaption));
    hook->setObjectName("MenuHookTool");
    hook->setData(-1);
    connect(hook, &QAction::triggered, this, [this] { HookOutsideTool(); });
}

void TFrmMain::HookOutsideTool() {
    Prompts::FileRequest request;
    request.caption = kHookCaption;
    request.filter = kToolFilter;
    const std::string file = prompts_.OpenFile(request);
    if (file.empty()) return;
    const std::string baseName = ToolBaseName(file);
    // The tool is recognised by its file's base name; -1 means the name matches no table row.
    const int row = FindOutsideToolRow(baseName);
    if (row < 0 || !IsExecutableFile(file)) {
        prompts_.Notice(kNotATool);
        return;
    }
    const std::string_view toolName = OutsideToolTable[static_cast<size_t>(row)].name;
    const std::string folder = ToolFolderOf(gProgramFolder, row);

    if (IsToolAttached(gProgramFolder, row)) {
        // Declining leaves the attached copy and the menu as they are. Accepting replaces the
        // program files only: the existing menu item stays and no new one is added.
        if (!prompts_.Ask(kOverwriteQuestion, kOverwriteCaption, Prompts::Icon::Warning)) return;
        // The running copies end before their folder is cleared.
        CloseOutsideTools();
        ClearToolFolder(folder, toolName);
        prompts_.Notice(CopyToolProgram(file, folder, toolName, nullptr) ? kHooked : kCopyFailed);
        return;
    }

    std::error_code ec;
    std::filesystem::create_directories(gProgramFolder + "external", ec);
    // create_directory returns false for a folder that already exists, so a leftover folder of an
    // unrecorded tool also ends here with kNoFolder.
    if (ec || !std::filesystem::create_directory(folder, ec) || ec) {
        prompts_.Notice(kNoFolder);
        return;
    }
    if (!CopyToolProgram(file, folder, toolName, nullptr)) {
        // The folder made for it goes again, so that a later try can make it.
        std::filesystem::remove_all(folder, ec);
        prompts_.Notice(kCopyFailed);
        return;
    }
    std::string error;
    // If the attachment cannot be recorded, the copied folder is removed too, so disk and record
    // agree.
    if (!RecordAttachedTool(gProgramFolder, row, &error)) {
        std::filesystem::remove_all(folder, ec);
        prompts_.Notice(kNotRecorded + error);
        return;
    }
    // The new item goes before the last separator above 挂接工具程序.
    const QList<QAction*> items = MenuExternal->actions();
    int position = 0;
    // Scans back from the item before the last (the hook item) to the separator above it. That
    // separator's index equals the number of tool items already listed. Example: [t0, t1,
    // separator, hook] gives position 2, shortcut Alt+F, and inserts before the separator.
    for (int i = static_cast<int>(items.size()) - 2; i >= 0; --i)
        if (items[i]->isSeparator()) {
            position = i;
            break;
        }
    // The caption is the chosen file's base name; BuildOutsideToolsMenu captions the same row with
    // the table's name.
    auto* item = new QAction(QString::fromStdString(baseName), MenuExternal);
    item->setData(row);
    item->setShortcut(ToolShortcut(position));
    connect(item, &QAction::triggered, this, [this, item] { RunOutsideTool(item); });
    MenuExternal->insertAction(position < items.size() ? items[position] : nullptr, item);
    prompts_.Notice(kHooked);
}

void TFrmMain::RunOutsideTool(QAction* sender) {
    // Every tool needs a cast chart.
    if (!chartCast || !gVornEx) {
        prompts_.Message(kNoChart, "排盘", Prompts::Icon::Information);
        return;
    }
    if (!sender) return;
    const int row = sender->data().toInt();
    if (row < 0) {
        prompts_.Notice(kInvalidTool);
        return;
    }
    // The case's comment as a save would store it: the program's own text in
    // the box is no part of it.
    std::string remark;
    const RichDocument doc = RemarkDocument();
    // Joins the lines with "\n", with none after the last line.
    for (size_t i = 0; i < doc.lines.size(); ++i) remark += (i > 0 ? "\n" : "") + doc.lines[i].text();
    // JudgeText is set for every tool row; only row kChartPaperTool goes on to pass the palace
    // chart and start a program.
    externalExchange->JudgeText = JudgeTextOf(remark);
    if (row != kChartPaperTool) return;
    PalaceChartData block;
    gVornEx->GetPalaceChartData(block);
    externalExchange->SetPalaceChart(block);
    // RunExternalTool calls this to start the program. Each process is a child of this window,
    // with its standard streams on the null device. A process that fails to start is deleted and
    // its error text is handed back.
    const auto start = [this](const std::string& program, const std::string& folder, std::string* error) {
        auto* process = new QProcess(this);
        process->setProgram(QString::fromStdString(program));
        process->setWorkingDirectory(QString::fromStdString(folder));
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        process->start();
        if (!process->waitForStarted()) {
            if (error) *error = process->errorString().toStdString();
            delete process;
            return false;
        }
        // A finished process deletes itself; toolProcesses_ holds QPointers, which become null
        // then.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
        toolProcesses_.emplace_back(process);
        return true;
    };
    if (!externalExchange->RunExternalTool(start)) prompts_.Notice(externalExchange->ErrorText);
}

std::vector<QProcess*> TFrmMain::OutsideToolProcesses() const {
    std::vector<QProcess*> running;
    for (const QPointer<QProcess>& process : toolProcesses_)
        if (process && process->state() != QProcess::NotRunning) running.push_back(process.data());
    return running;
}

void TFrmMain::CloseOutsideTools() {
    const std::vector<QProcess*> running = OutsideToolProcesses();
    for (QProcess* process : running) process->terminate();
    // Every tool is asked to end first, then all share one 3000 ms deadline. Example: if the first
    // needs 2500 ms, the second gets about 500 ms before being killed and given 1000 ms more.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kTerminateWaitMs);
    for (QProcess* process : running) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() > 0) process->waitForFinished(static_cast<int>(left.count()));
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(kKillWaitMs);
        }
    }
    // Keeps only processes still running after the kills.
    std::erase_if(toolProcesses_, [](const QPointer<QProcess>& p) { return !p || p->state() == QProcess::NotRunning; });
}

}  // namespace qorvel
