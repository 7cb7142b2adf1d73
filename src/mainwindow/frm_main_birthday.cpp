// The main window: birthday text files, "导出生日文件" and the two imports.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <QAction>
#include <QLabel>
#include <QMenu>

#include "mainwindow/app_services.h"
#include "mainwindow/birthday_place_lists.h"
#include "mainwindow/busy_work.h"
#include "mainwindow/frm_main.h"
#include "records/birthday_files.h"
#include "records/record_base.h"
#include "windowmodels/place_book.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr const char* kExportFolderCaption = "请选择导出文件夹：";
constexpr const char* kImportFolderCaption = "请选择导入文件夹：";
constexpr const char* kNoSuchFolder = "不存在的文件夹，无法导入！";
constexpr const char* kImportCaption = "添加生日文件";
constexpr const char* kExportFailed = "没有可以导出的案例，或者无法创建导出文件夹，导出失败，请重启软件再次试试！";
constexpr const char* kExportDamaged = "案例数据库文件已经损坏，只导出了能读出的案例，损坏处的案例可能不在其中。";

}  // namespace

// Each insertAction puts the new item just before its anchor, so 导出生日文件 lands ahead of db2, and
// N22 then N25 both land ahead of db1 in that order.
void TFrmMain::BuildBirthdayMenus() {
    // 导出生日文件 before 导出db文件.
    N23 = new QAction(QStringLiteral("导出生日文件"), MenuExchange);
    N23->setObjectName("N23");
    MenuExchange->insertAction(db2, N23);
    connect(N23, &QAction::triggered, this, [this] { N23Click(); });
    // 添加生日文件（单个）and（多个）before 添加db文件.
    N22 = new QAction(QStringLiteral("添加生日文件（单个）"), MenuExchange);
    N22->setObjectName("N22");
    MenuExchange->insertAction(db1, N22);
    connect(N22, &QAction::triggered, this, [this] { N22Click(); });
    N25 = new QAction(QStringLiteral("添加生日文件（多个）"), MenuExchange);
    N25->setObjectName("N25");
    // Inserted before db1 after N22, so N25 sits between N22 and db1 and the single import stays
    // above the multiple one.
    MenuExchange->insertAction(db1, N25);
    connect(N25, &QAction::triggered, this, [this] { N25Click(); });
}

namespace {

// The most line numbers the message lists; more end in "等".
constexpr size_t kListedLines = 20;

// The lines skipped by the import: "另有 N 行无法读取：第 17、52 行。", each
// file's lines after its name when `named`; empty when none was skipped.
std::string UnreadLinesText(const std::vector<std::pair<std::string, std::vector<int>>>& files, bool named) {
    // The total is counted over every file first, so the heading gives the full count even when
    // the listing stops at kListedLines.
    size_t total = 0;
    for (const auto& file : files) total += file.second.size();
    if (total == 0) return {};
    std::string text = "另有 " + std::to_string(total) + " 行无法读取：";
    size_t listed = 0;
    bool first = true;
    for (const auto& [name, lines] : files) {
        // Files with no skipped lines add no separator; once the cap is reached, later files are
        // skipped whole. Example: a.txt [17,52] and b.txt with 30 lines gives a total of 32, lists
        // 2 + 18 numbers, then ends in "等".
        if (lines.empty() || listed == kListedLines) continue;
        if (!first) text += "；";
        first = false;
        if (named) text += name + " ";
        text += "第 ";
        // The cap also holds inside one file, so a file's list can stop midway.
        for (size_t i = 0; i < lines.size() && listed < kListedLines; ++i, ++listed) {
            if (i > 0) text += "、";
            text += std::to_string(lines[i]);
        }
        text += " 行";
    }
    // Unnamed, one file [17,52]: "另有 2 行无法读取：第 17、52 行。"
    if (listed < total) text += "等";
    return text + "。";
}

// Imports the files as one command; the cases stored, the first failure in
// *error and the skipped lines in *unread (after each file's name when `named`).
int ImportBirthdayFiles(const std::vector<std::string>& paths, bool named, std::string* error, std::string* unread) {
    // The province and city lists are read again from the default place book on each import.
    const std::vector<BirthdayPlaceList> places = LoadProvinceCityLists(PlaceBook(PlaceBook::DefaultPath()));
    std::vector<std::vector<int>> lines;
    const int total = ImportCategoryTextFiles(*gRecordBase, paths, places, error, &lines);
    std::vector<std::pair<std::string, std::vector<int>>> skipped;
    // Each path is paired by index with its list of skipped lines; paths without a matching list
    // get no entry.
    for (size_t i = 0; i < paths.size() && i < lines.size(); ++i)
        skipped.emplace_back(std::filesystem::path(paths[i]).filename().string(), std::move(lines[i]));
    if (unread) *unread = UnreadLinesText(skipped, named);
    // A negative total from the import is reported as 0 cases.
    return std::max(0, total);
}

// The ".txt" files directly in the folder, by name.
std::vector<std::string> TextFilesIn(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    // With the error_code form, a folder that cannot be read gives no paths instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        // The extension is lowercased so that ".TXT" matches as well.
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".txt" && entry.is_regular_file(ec)) paths.push_back(entry.path().string());
    }
    // Sorting makes the import order follow the path names.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

void TFrmMain::N22Click() {
    // Refused before any dialog opens when a whole-store command cannot start now.
    if (!StartWholeStoreCommand(kImportCaption)) return;
    Prompts::FileRequest request;
    request.caption = "添加生日文件（单个）";
    request.filter = "all.txt (*.txt)";
    const std::string path = prompts_.OpenFile(request);
    if (path.empty()) return;
    std::string why, unread;
    int count = 0;
    {
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在导入生日文件，请稍候……"));
        count = ImportBirthdayFiles({path}, false, &why, &unread);
    }
    // An import error is shown, but the cases that were stored are still reported.
    if (!why.empty()) prompts_.Message(why, kImportCaption, Prompts::Icon::Error);
    FinishBirthdayImport(count, unread);
}

void TFrmMain::N25Click() {
    if (!StartWholeStoreCommand(kImportCaption)) return;
    std::string folder = prompts_.ChooseFolder(kImportFolderCaption, "");
    if (folder.empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        prompts_.Message(kNoSuchFolder, kImportCaption, Prompts::Icon::Error);
        return;
    }
    // The trailing slash is added because the folder is joined with file names.
    if (folder.back() != '/') folder += '/';
    const std::vector<std::string> paths = TextFilesIn(folder);
    // A folder with no .txt files ends the command without a message.
    if (paths.empty()) return;
    std::string why, unread;
    int count = 0;
    {
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在导入生日文件，请稍候……"));
        count = ImportBirthdayFiles(paths, true, &why, &unread);
    }
    if (!why.empty()) prompts_.Message(why, kImportCaption, Prompts::Icon::Error);
    FinishBirthdayImport(count, unread);
}

void TFrmMain::FinishBirthdayImport(int count, const std::string& unread) {
    std::string text = "共导入 " + std::to_string(count) + " 个案例！" + unread;
    // With nothing imported only the notice is shown; after any import the program ends, so the
    // window never keeps showing the old store.
    if (count <= 0) {
        prompts_.Notice(text);
        return;
    }
    prompts_.Notice(text + RemarkFilesLeftText() + "请重启软件！");
    desktop_.programEnd->EndProgram();
}

void TFrmMain::N23Click() {
    // Refused while the case tree is loading.
    if (RefuseWhileTreeBusy()) return;
    std::vector<std::string> chosen;
    bool all = false;
    // `chosen` and `all` are filled by the category dialog; a cancel stops the export.
    if (!ChooseExportCategories("导出生日文件", chosen, all)) return;
    std::string folder = prompts_.ChooseFolder(kExportFolderCaption, "");
    if (folder.empty()) return;
    if (folder.back() != '/') folder += '/';
    std::string why;
    int count = 0;
    {
        BusyWork work(this, LblStoreBusy, QStringLiteral("正在导出生日文件，请稍候……"));
        count = ExportCategoryTextFiles(*gRecordBase, folder, chosen, all, &why);
    }
    if (count <= 0) {
        // The store's reason, when there is one, follows the fixed text on its own line.
        prompts_.Message(why.empty() ? kExportFailed : std::string(kExportFailed) + "\n" + why, "导出生日文件",
                         Prompts::Icon::Error);
        return;
    }
    char text[64];
    // snprintf truncates a text longer than the 64-byte buffer instead of overflowing it.
    std::snprintf(text, sizeof text, " %d 个案例生日文件已经导出到：", count);
    // A damaged store gives only the cases that could be read.
    const std::string damage = gRecordBase->IsDamaged() ? std::string(kExportDamaged) + "\n" : std::string();
    // A damaged store puts its warning first and switches the question to the warning icon.
    if (prompts_.Ask(damage + text + folder + "，要打开这个文件夹吗？", "打开文件夹",
                     damage.empty() ? Prompts::Icon::Information : Prompts::Icon::Warning))
        desktop_.launcher->OpenDocument(folder);
}

}  // namespace qorvel
