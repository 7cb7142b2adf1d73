/*
 * A glossary dialog over dat/explain.ini. The file is opened in the constructor and released when
 * the dialog finishes. Enter in the edit is caught by an event filter and runs LoadGlossaryIndex.
 * A hit replaces items, and FillGlossaryList lists each item's "key" value. Choosing a row shows
 * that item's "explain" value, and row i always stands for items[i]. The font and the centring
 * over the owner are applied on the first show only.
 */
#include "mainwindow/frm_yi_explain.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "mainwindow/app_services.h"
#include "mainwindow/ui_font.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "windowmodels/glossary_index.h"
#include "windowmodels/prompts.h"

namespace qorvel {

// The destructor clears this pointer when it names the window being destroyed.
TFrmYiExplain* FrmYiExplain = nullptr;

TFrmYiExplain::TFrmYiExplain(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmYiExplain");
    setWindowTitle("周易知识查询");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font("宋体");
    font.setPixelSize(16);

    LstKey = new QListWidget;
    LstKey->setObjectName("LstKey");
    LstKey->setFont(font);
    QPalette blue = LstKey->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    LstKey->setPalette(blue);
    auto* label = new QLabel("周易名词");
    EdtKey = new QLineEdit;
    EdtKey->setObjectName("EdtKey");
    EdtKey->setToolTip("回车确认");
    label->setBuddy(EdtKey);
    MeoShow = new QPlainTextEdit;
    MeoShow->setObjectName("MeoShow");
    MeoShow->setReadOnly(true);
    MeoShow->setFont(font);
    MeoShow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* left = new QVBoxLayout;
    left->addWidget(LstKey, 1);
    left->addWidget(label);
    left->addWidget(EdtKey);
    auto* leftPane = new QWidget;
    leftPane->setLayout(left);
    leftPane->setFixedWidth(200);
    left->setContentsMargins(0, 0, 0, 0);
    auto* box = new QHBoxLayout(this);
    box->addWidget(leftPane);
    box->addWidget(MeoShow, 1);
    resize(680, 420);

    EdtKey->installEventFilter(this);
    connect(LstKey, &QListWidget::currentRowChanged, this, [this](int) { LstKeyClick(); });
    connect(this, &QDialog::finished, this, [this](int) { FormClose(); });
    FormCreate();
}

TFrmYiExplain::~TFrmYiExplain() {
    if (FrmYiExplain == this) FrmYiExplain = nullptr;
}

void TFrmYiExplain::FormCreate() { ini_ = std::make_unique<IniFile>(gProgramFolder + "dat/explain.ini", false); }

// shown_ limits FormShow to the first show; later shows keep the window where the user left it.
void TFrmYiExplain::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrmYiExplain::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // Centres over the owner: the owner's centre minus the dialog's own centre gives the top-left
    // corner.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

// Every lookup below checks ini_, so after this they do nothing.
void TFrmYiExplain::FormClose() { ini_.reset(); }

bool TFrmYiExplain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdtKey && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Consuming Enter keeps the dialog's default handling from closing the window.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            EdtKeyKeyDown(key);
            return true;  // Enter searches and does not close the window
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmYiExplain::FillGlossaryList() {
    if (items.empty() || !ini_) return;
    // Blocked while the list is rebuilt, so that LstKeyClick never runs on a half-filled list.
    LstKey->blockSignals(true);
    LstKey->clear();
    // Row i gets the key of section "item" plus items[i], keeping rows and items aligned.
    for (int32_t item : items)
        LstKey->addItem(QString::fromStdString(ini_->ReadString("item" + std::to_string(item), "key")));
    LstKey->blockSignals(false);
    LstKey->setCurrentRow(0);
    LstKeyClick();
}

void TFrmYiExplain::LstKeyClick() {
    const int row = LstKey->currentRow();
    // Row -1, meaning nothing chosen, and rows past items are ignored.
    if (row < 0 || row >= static_cast<int>(items.size()) || !ini_) return;
    MeoShow->setPlainText(QString::fromStdString(ini_->ReadString("item" + std::to_string(items[row]), "explain")));
}

void TFrmYiExplain::EdtKeyKeyDown(int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return;
    const std::string text = EdtKey->text().trimmed().toStdString();
    // Text with a GbkWidth of 1 or less, empty text included, starts no search.
    if (GbkWidth(text) <= 1) return;
    std::vector<int32_t> found;
    // Only a hit replaces items; on a miss the previous list stays and a notice is shown.
    if (ini_ && LoadGlossaryIndex(*ini_, text, found) > 0) {
        items = std::move(found);
        FillGlossaryList();
    } else {
        prompts_.Notice("没有这个名词的解释！");
    }
}

}  // namespace qorvel
