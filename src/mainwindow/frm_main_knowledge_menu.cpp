// The knowledge menu's documents: one submenu per folder of doc/, one item
// per document, shown in the knowledge window or handed to the desktop.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include <QAction>
#include <QMenu>

#include "mainwindow/app_services.h"
#include "mainwindow/frm_html.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/launcher.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kDocFolder = "doc/";

std::string LowerExtension(const fs::path& path) {
    std::string ext = path.extension().string();
    // Bytes are lowercased through unsigned char, so ".HTM" becomes ".htm"; non-ASCII bytes are
    // left as they are.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool IsKnowledgeDocument(const fs::path& path) {
    const std::string ext = LowerExtension(path);
    // Only these six extensions become menu items; any other file in a folder is ignored.
    return ext == ".html" || ext == ".htm" || ext == ".rtf" || ext == ".txt" || ext == ".doc" || ext == ".pdf";
}

// A file name as a menu caption: "&" shown as itself, not as a mnemonic.
QString MenuCaption(const std::string& name) {
    // A doubled '&' shows literally, so "A&B.txt" keeps its '&' instead of underlining B.
    return QString::fromStdString(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

// Safe to run again: earlier folder submenus are removed and freed later, and the separator is
// added once and kept. Folders whose names contain '.' are skipped. The data fields keep raw names
// because captions have '&' doubled. Entries follow the directory iterator's order.
void TFrmMain::BuildKnowledgeMenu() {
    for (QMenu* old : KnowledgeFolders) {
        MenuKnow->removeAction(old->menuAction());
        old->deleteLater();
    }
    KnowledgeFolders.clear();
    if (!KnowSep) {
        KnowSep = MenuKnow->addSeparator();
        KnowSep->setObjectName("KnowSep");
    }
    std::error_code ec;
    fs::directory_iterator folders(fs::path(gProgramFolder + kDocFolder), ec);
    // Without a readable doc/ folder the menu keeps only the separator. A subfolder that cannot be
    // listed leaves an empty submenu.
    if (ec) return;
    for (const fs::directory_entry& folder : folders) {
        const std::string folderName = folder.path().filename().string();
        if (!folder.is_directory(ec) || folderName.find('.') != std::string::npos) continue;
        QMenu* sub = MenuKnow->addMenu(MenuCaption(folderName));
        sub->menuAction()->setData(QString::fromStdString(folderName));
        KnowledgeFolders.push_back(sub);
        fs::directory_iterator docs(folder.path(), ec);
        if (ec) continue;
        for (const fs::directory_entry& doc : docs) {
            if (doc.is_directory(ec) || !IsKnowledgeDocument(doc.path())) continue;
            const std::string name = doc.path().filename().string();
            QAction* item = sub->addAction(MenuCaption(name));
            item->setData(QString::fromStdString(name));
            connect(item, &QAction::triggered, this, [this, item] { KnowledgeItemClick(item); });
        }
    }
}

// Finds the owning submenu and rebuilds the path from the stored raw names, then checks the file
// still exists. Kinds that TFrmHtml cannot show go to the launcher.
void TFrmMain::KnowledgeItemClick(QAction* item, const std::function<void(TFrmHtml&)>& whileOpen) {
    const QMenu* folder = nullptr;
    for (const QMenu* sub : KnowledgeFolders)
        if (sub->actions().contains(item)) folder = sub;
    if (!folder) return;
    const std::string path = gProgramFolder + kDocFolder + folder->menuAction()->data().toString().toStdString() + "/" +
                             item->data().toString().toStdString();
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(path), ec)) {
        prompts_.Message("文件丢失，无法显示！", "文件丢失", Prompts::Icon::None);
        return;
    }
    if (!TFrmHtml::ShowsKind(LowerExtension(path))) {
        // Word and PDF documents open in the desktop's own application.
        if (!desktop_.launcher || !desktop_.launcher->OpenDocument(path))
            prompts_.Message("无法打开文件：" + path, "错误", Prompts::Icon::Error);
        return;
    }
    TFrmHtml window(this);
    if (std::string error; !window.Navigate(path, &error)) {
        prompts_.Message(error, "错误", Prompts::Icon::Error);
        return;
    }
    // With a callback the window is shown modelessly, the callback runs, and the window is
    // destroyed when this method returns.
    if (whileOpen) {
        window.show();
        whileOpen(window);
        return;
    }
    window.exec();
}

}  // namespace qorvel
