// The main window: birthday text files, "导出生日文件" and the two imports.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include <QAction>
#include <QMenu>

#include "mainwindow/app_services.h"
#include "mainwindow/birthday_place_lists.h"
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

}  // namespace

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
    MenuExchange->insertAction(db1, N25);
    connect(N25, &QAction::triggered, this, [this] { N25Click(); });
}

namespace {

// Imports the files as one command; the cases stored, and the first failure
// in *error.
int ImportBirthdayFiles(const std::vector<std::string>& paths, std::string* error) {
    const std::vector<BirthdayPlaceList> places = LoadProvinceCityLists(PlaceBook(PlaceBook::DefaultPath()));
    return std::max(0, ImportCategoryTextFiles(*gRecordBase, paths, places, error));
}

// The ".txt" files directly in the folder, by name.
std::vector<std::string> TextFilesIn(const std::string& folder) {
    std::vector<std::string> paths;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::string ext = entry.path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext == ".txt" && entry.is_regular_file(ec)) paths.push_back(entry.path().string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace

void TFrmMain::N22Click() {
    if (RefuseWhileTreeBusy()) return;
    Prompts::FileRequest request;
    request.caption = "添加生日文件（单个）";
    request.filter = "all.txt (*.txt)";
    const std::string path = prompts_.OpenFile(request);
    if (path.empty()) return;
    std::string why;
    const int count = ImportBirthdayFiles({path}, &why);
    if (!why.empty()) prompts_.Message(why, kImportCaption, Prompts::Icon::Error);
    FinishBirthdayImport(count);
}

void TFrmMain::N25Click() {
    if (RefuseWhileTreeBusy()) return;
    std::string folder = prompts_.ChooseFolder(kImportFolderCaption, "");
    if (folder.empty()) return;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        prompts_.Message(kNoSuchFolder, kImportCaption, Prompts::Icon::Error);
        return;
    }
    if (folder.back() != '/') folder += '/';
    const std::vector<std::string> paths = TextFilesIn(folder);
    if (paths.empty()) return;
    std::string why;
    const int count = ImportBirthdayFiles(paths, &why);
    if (!why.empty()) prompts_.Message(why, kImportCaption, Prompts::Icon::Error);
    FinishBirthdayImport(count);
}

void TFrmMain::FinishBirthdayImport(int count) {
    std::string text = "共导入 " + std::to_string(count) + " 个案例！";
    if (count <= 0) {
        prompts_.Notice(text);
        return;
    }
    prompts_.Notice(text + "请重启软件！");
    desktop_.programEnd->EndProgram();
}

void TFrmMain::N23Click() {
    if (RefuseWhileTreeBusy()) return;
    std::vector<std::string> chosen;
    bool all = false;
    if (!ChooseExportCategories("导出生日文件", chosen, all)) return;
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
