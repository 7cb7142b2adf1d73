/*
 * A single-selection list dialog that lets the user pick one stored case out of a set of hit
 * lines, with two check boxes the caller reads after the dialog closes. The caller fills the list
 * with SetLines before showing it. On every show the caption is set from the line count and the
 * first line is selected. 查看案例 or a double-click accepts only while a line is selected, and 返回
 * rejects.
 */
#include "mainwindow/frm_same_name.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mainwindow/ui_font.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {
constexpr const char* kChooseCaseMessage = "请点击选择要查看的案例！";
constexpr int kListFontSize = 16;
}  // namespace

// BtnSee is the default button, so Enter presses 查看案例. Only the close button is kept in the title
// bar.
TFrmSameName::TFrmSameName(qorvel::Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmSameName");
    LstRecord = new QListWidget(this);
    LstRecord->setObjectName("LstRecord");
    QFont listFont = LstRecord->font();
    listFont.setPixelSize(kListFontSize);
    LstRecord->setFont(listFont);
    LstRecord->setSelectionMode(QAbstractItemView::SingleSelection);
    ChkShow = new QCheckBox(QStringLiteral("全部显示到列表"), this);
    ChkShow->setObjectName("ChkShow");
    ChkClear = new QCheckBox(QStringLiteral("清空现有列表"), this);
    ChkClear->setObjectName("ChkClear");
    BtnSee = new QPushButton(QStringLiteral("查看案例"), this);
    BtnSee->setObjectName("BtnSee");
    BtnSee->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("返回"), this);
    BitBtn2->setObjectName("BitBtn2");

    auto* checks = new QHBoxLayout;
    checks->addWidget(ChkShow);
    checks->addWidget(ChkClear);
    checks->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnSee);
    buttons->addWidget(BitBtn2);
    auto* box = new QVBoxLayout(this);
    box->addWidget(LstRecord, 1);
    box->addLayout(checks);
    box->addLayout(buttons);
    // A dialog frame: title bar with the close button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(382, 369);

    connect(BtnSee, &QPushButton::clicked, this, [this] { BtnSeeClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(LstRecord, &QListWidget::itemDoubleClicked, this, [this] { LstRecordDblClick(); });
}

// The list is cleared first, so a second call replaces the lines rather than adding to them.
void TFrmSameName::SetLines(const QStringList& lines) {
    LstRecord->clear();
    LstRecord->addItems(lines);
}

int TFrmSameName::SelectedIndex() const {
    const QList<QListWidgetItem*> selected = LstRecord->selectedItems();
    // With single selection there is at most one selected item, and its row is the index. No
    // selection gives -1.
    return selected.isEmpty() ? -1 : LstRecord->row(selected.front());
}

void TFrmSameName::BtnSeeClick() {
    if (SelectedIndex() < 0) {
        prompts_.Notice(kChooseCaseMessage);
        return;
    }
    accept();
}

// A double-click with nothing selected is ignored silently, while BtnSeeClick shows a message in
// that case.
void TFrmSameName::LstRecordDblClick() {
    if (SelectedIndex() >= 0) accept();
}

// The caption is read when the dialog is shown, so SetLines must come before the show. For
// example, 3 lines give "3个案例". Row 0 is made current so that 查看案例 works at once.
void TFrmSameName::FormShow() {
    setWindowTitle(QStringLiteral("%1个案例").arg(LstRecord->count()));
    if (LstRecord->count() > 0) {
        LstRecord->setCurrentRow(0);
        LstRecord->setFocus();
    }
}

void TFrmSameName::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
    // FormShow runs on every show, but scaled_ makes the form font apply only once, so it is never
    // scaled twice.
    if (scaled_) return;
    scaled_ = true;
    if (gUiFont) gUiFont->ApplyFormFont(this);
}

}  // namespace qorvel
