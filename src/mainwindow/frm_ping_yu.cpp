/*
 * Shows the phrases of a phrase data file, one category at a time, in a dialog that stays on top.
 * The constructor builds a category list and a read-only memo, then wires a row change to
 * lstselClick and the dialog's finish to FormClose before FormCreate fills the list. Setting row 0
 * there fires lstselClick, so the first category's phrases appear at once. FormShow runs on the
 * first show only. FormClose clears the shared FrmPingYu pointer and deletes the window.
 */
#include "mainwindow/frm_ping_yu.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "mainwindow/app_services.h"
#include "mainwindow/ui_font.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {
// Upper bound on the "tol" count; it keeps each phrase number to at most four digits.
constexpr int kMostPhrases = 9999;
}

QPointer<TFrmPingYu> FrmPingYu;

// Built once on first call; its order gives both the list rows and the INI section names, so row n
// reads section Categories()[n].
const std::vector<QString>& TFrmPingYu::Categories() {
    static const std::vector<QString> names = {"性格",     "职业", "财运", "官运", "婚姻", "学业",    "祖业",
                                               "父母兄姐", "子女", "名气", "病伤", "仪表", "僧佛艺术"};
    return names;
}

TFrmPingYu::TFrmPingYu(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmPingYu");
    setWindowTitle("八字断语");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    auto* label = new QLabel("分类 ");
    lstsel = new QListWidget;
    lstsel->setObjectName("lstsel");
    lstsel->setFixedWidth(110);
    QPalette blue = lstsel->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    lstsel->setPalette(blue);
    Memlst = new QPlainTextEdit;
    Memlst->setObjectName("Memlst");
    Memlst->setReadOnly(true);
    Memlst->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* left = new QVBoxLayout;
    left->addWidget(label);
    left->addWidget(lstsel, 1);
    auto* box = new QHBoxLayout(this);
    box->addLayout(left);
    box->addWidget(Memlst, 1);
    resize(620, 460);

    // Connected before FormCreate so that its setCurrentRow(0) already fills the memo.
    connect(lstsel, &QListWidget::currentRowChanged, this, [this](int) { lstselClick(); });
    // A QDialog closed by its close button is rejected, which emits finished, so closing reaches
    // FormClose.
    connect(this, &QDialog::finished, this, [this](int) { FormClose(); });
    FormCreate();
}

void TFrmPingYu::FormCreate() {
    path_ = gProgramFolder + "dat/bzpingyu.dat";
    std::error_code ec;
    // With no data file the list stays empty, no row is ever current, and the memo stays blank.
    if (!std::filesystem::is_regular_file(path_, ec)) return;
    for (const QString& name : Categories()) lstsel->addItem(name);
    lstsel->setCurrentRow(0);
}

void TFrmPingYu::lstselClick() {
    const int row = lstsel->currentRow();
    // Row -1 means the list is empty or has no current item.
    if (row < 0 || row >= static_cast<int>(Categories().size())) return;
    // The file is opened again on each selection, so changes to it show at the next click.
    const IniFile ini(path_, false);
    const std::string category = Categories()[row].toStdString();
    // A damaged count lists no more than a phrase file can sensibly hold.
    const int count = std::min(ini.ReadInteger(category, "tol", 0), kMostPhrases);
    QString text;
    for (int n = 1; n <= count; ++n) {
        // A missing number reads as " ", so with tol = 3 and key 2 absent the memo shows "1:…",
        // "2: ", "3:…".
        const std::string phrase = ini.ReadString(category, std::to_string(n), " ");
        text += QString::number(n) + ":" + QString::fromStdString(phrase) + "\n";
    }
    Memlst->setPlainText(text);
}

void TFrmPingYu::showEvent(QShowEvent* event) {
    // shown_ limits FormShow to the first show; a hidden and reshown window keeps its place and
    // font.
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrmPingYu::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // Centres on the owner: with owner centre (800,500) and a 620×460 dialog whose rect centre is
    // (309,229), the dialog moves to (491,271).
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

void TFrmPingYu::FormClose() {
    // Cleared only when it still points here, so a newer window held in FrmPingYu is kept;
    // deletion waits for the event loop because this runs inside the finished signal.
    if (FrmPingYu == this) FrmPingYu = nullptr;
    deleteLater();
}

}  // namespace qorvel
