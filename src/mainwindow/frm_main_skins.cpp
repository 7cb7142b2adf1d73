// Skins: Qt style sheets kept as skins/<name>.skn, chosen under 界面风格.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTextEdit>
#include <QToolButton>

#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "platform/ini_file.h"
#include "platform/text_file.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSkinFolder = "skins/";
constexpr int kSkinItem = 0;
constexpr int kDefaultItem = 1;

std::string SkinPath(const std::string& name) { return gProgramFolder + kSkinFolder + name + ".skn"; }

// The sheet of a skin file; false when it is missing or cannot be read.
bool ReadSkin(const std::string& name, QString& sheet) {
    std::error_code ec;
    if (!fs::is_regular_file(fs::path(SkinPath(name)), ec)) return false;
    std::string text;
    if (!ReadImportedTextFile(SkinPath(name), text)) return false;
    sheet = QString::fromStdString(text);
    return true;
}

// The sheet with the colours of the window's panes marked noskin added after
// it: a sheet rule matches them by kind too, and only a rule of their own name
// keeps the colours the program gave them.
QString WithOwnPanes(const QWidget& window, const QString& sheet) {
    QString own;
    for (const QTextEdit* pane : window.findChildren<QTextEdit*>()) {
        if (!pane->property("noskin").toBool() || pane->objectName().isEmpty()) continue;
        const QPalette& p = pane->palette();
        own += QStringLiteral("\nQTextEdit#%1 { background-color: %2; color: %3; }")
                   .arg(pane->objectName(), p.color(QPalette::Base).name(), p.color(QPalette::Text).name());
    }
    return own.isEmpty() ? sheet : sheet + "\n" + own + "\n";
}

// A sheet draws no arrow on an arrow button: under a skin the up-down
// buttons show the arrow as text, and get their arrows back without one.
void ShowArrowsAsText(const QWidget& window, bool asText) {
    for (QToolButton* b : window.findChildren<QToolButton*>()) {
        const QString kept = b->property("skinArrow").toString();
        if (asText && kept.isEmpty() && (b->arrowType() == Qt::UpArrow || b->arrowType() == Qt::DownArrow)) {
            const bool up = b->arrowType() == Qt::UpArrow;
            b->setProperty("skinArrow", up ? "up" : "down");
            b->setArrowType(Qt::NoArrow);
            b->setText(up ? QStringLiteral("▲") : QStringLiteral("▼"));
        } else if (!asText && !kept.isEmpty()) {
            b->setProperty("skinArrow", QVariant());
            b->setText(QString());
            b->setArrowType(kept == "up" ? Qt::UpArrow : Qt::DownArrow);
        }
    }
}

// Puts a sheet on the application (none for an empty one). A sheet that
// follows another leaves the widgets that inherit their font from the
// window the application's default font instead (the input panel's rows
// shrink, and stay so under 系统默认): after each sheet the window hands its
// own font down again.
void HandDownFont(QWidget& parent) {
    for (QWidget* child : parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow()) continue;
        // The arrows shown as text take their size from the sheet.
        const bool sheetFont = child->property("skinArrow").isValid();
        if (!sheetFont && !child->testAttribute(Qt::WA_SetFont) && child->font() != parent.font())
            child->setFont(parent.font());
        HandDownFont(*child);
    }
}

// The room a skin keeps above a group's frame for its title, and between the
// frame and the group's rows, grows with the window's font (the sheets give it
// in pixels for the usual font): a title keeps its whole height at every step.
QString WithGroupTitleRoom(const QWidget& window, const QString& sheet) {
    if (sheet.isEmpty()) return sheet;
    const int title = window.fontMetrics().height();
    const int above = std::max(10, title * 10 / 19);
    const int below = std::max(4, title - above - 5);
    return sheet + QStringLiteral("\nQGroupBox { margin-top: %1px; padding-top: %2px; }\n").arg(above).arg(below);
}

void ApplySheet(QWidget& window, const QString& sheet) {
    qApp->setStyleSheet(WithGroupTitleRoom(window, sheet));
    HandDownFont(window);
}

std::string CaptionOf(const QAction* item) { return item->data().toList().value(1).toString().toStdString(); }
int TagOf(const QAction* item) { return item->data().toList().value(0).toInt(); }

}  // namespace

void TFrmMain::MarkUnskinnedPanes() {
    // The chart and script panes keep the colours the settings give them, the
    // picture pages their pictures.
    for (QWidget* w : std::initializer_list<QWidget*>{Redt, RedtParser, LblVorn, LblGong12, LblVornPan, LblLiuShi})
        if (w) w->setProperty("noskin", true);
}

void TFrmMain::BuildSkinMenu(QMenu* menu) {
    if (!menu) return;
    MarkUnskinnedPanes();
    menu->clear();
    // The skins in the order of their names, whatever order the folder lists them in.
    std::vector<std::string> captions;
    std::error_code ec;
    fs::directory_iterator files(fs::path(gProgramFolder + kSkinFolder), ec);
    if (!ec) {
        for (const fs::directory_entry& file : files) {
            const fs::path& p = file.path();
            if (file.is_directory(ec) || p.extension() != ".skn") continue;
            const std::string fileName = p.filename().string();
            captions.push_back(fileName.substr(0, fileName.find('.')));
        }
    }
    if (captions.empty()) return;
    std::sort(captions.begin(), captions.end());
    for (const std::string& caption : captions) {
        QAction* item = menu->addAction(QString::fromStdString(caption).replace('&', QStringLiteral("&&")));
        item->setCheckable(true);
        item->setData(QVariantList{kSkinItem, QString::fromStdString(caption)});
        connect(item, &QAction::triggered, this, [this, item] { SkinItemClick(item); });
    }
    menu->addSeparator();
    QAction* plain = menu->addAction(QStringLiteral("系统默认"));
    plain->setObjectName("Opt_SkinDefault");
    plain->setCheckable(true);
    plain->setData(QVariantList{kDefaultItem, QStringLiteral("系统默认")});
    connect(plain, &QAction::triggered, this, [this, plain] { SkinItemClick(plain); });
}

void TFrmMain::SkinItemClick(QAction* item) {
    QMenu* menu = Opt_Skin;
    if (!menu || !item) return;
    QAction* before = nullptr;
    for (QAction* a : menu->actions()) {
        if (a != item && a->isChecked()) before = a;
        a->setChecked(a == item);
    }
    if (TagOf(item) == kDefaultItem) {
        ApplySheet(*this, QString());
        ShowArrowsAsText(*this, false);
        settings_.skinned = false;
        if (gMainIni) gMainIni->WriteBool("window", "skined", false);
        return;
    }
    const std::string name = CaptionOf(item);
    QString sheet;
    if (!ReadSkin(name, sheet)) {
        prompts_.Notice("对应的皮肤文件已经丢失，请关闭软件，再重新打开软件！");
        // The skin did not go on: the menu shows the one that still holds.
        item->setChecked(false);
        if (before) before->setChecked(true);
        return;
    }
    ShowArrowsAsText(*this, true);
    ApplySheet(*this, WithOwnPanes(*this, sheet));
    settings_.skinned = true;
    settings_.skinName = name;
    if (gMainIni) {
        gMainIni->WriteString("window", "skinname", name);
        gMainIni->WriteBool("window", "skined", true);
    }
}

void TFrmMain::RestoreSkin() {
    skinPending_ = false;
    skinSheet_.clear();
    if (!Opt_Skin) return;
    const QList<QAction*> items = Opt_Skin->actions();
    if (settings_.skinned) {
        for (QAction* a : items)
            if (!a->isSeparator()) a->setChecked(TagOf(a) == kSkinItem && CaptionOf(a) == settings_.skinName);
        QString sheet;
        if (ReadSkin(settings_.skinName, sheet)) {
            skinSheet_ = sheet.toStdString();
            skinPending_ = true;
        }
        return;
    }
    // Skins off: "系统默认" is ticked when there is a choice of skins.
    int skins = 0;
    for (const QAction* a : items)
        if (!a->isSeparator() && TagOf(a) == kSkinItem) ++skins;
    if (skins >= 2) items.back()->setChecked(true);
}

void TFrmMain::ActivateSkin() {
    if (!skinPending_) return;
    skinPending_ = false;
    ShowArrowsAsText(*this, true);
    ApplySheet(*this, WithOwnPanes(*this, QString::fromStdString(skinSheet_)));
}

}  // namespace qorvel
