/*
 * Asks which existing category a new case is saved under. The constructor fills an editable combo
 * with the given categories in order. On the first show it applies the form font and selects the
 * first entry. BtnokClick accepts only text that HasCategory finds among the combo's items, keeps
 * it in chosenCategory and accepts; 取消 rejects and leaves chosenCategory empty.
 */
#include "mainwindow/frm_fen_lei.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/dialog_frame.h"
#include "mainwindow/ui_font.h"
#include "records/categories.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmFenLei* FrmFenLei = nullptr;

namespace {

// The most characters the combo's edit takes, and the rows the drop-down shows before scrolling.
constexpr int kMaxTypedChars = 13;
constexpr int kListLines = 16;

constexpr const char* kNotListedMessage =
    "请输入已经存在的类别名！如果要增加一个新的类别，请到案例列表上按鼠标右键-增加类别！";

}  // namespace

TFrmFenLei::TFrmFenLei(Prompts& prompts, const std::vector<std::string>& categories, QWidget* parent)
    : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmFenLei");
    setWindowTitle(QStringLiteral("分类保存"));

    Label1 = new QLabel(QStringLiteral("保存类别"), this);
    Label1->setObjectName("Label1");
    CboFenLei = new QComboBox(this);
    CboFenLei->setObjectName("CboFenLei");
    CboFenLei->setEditable(true);
    // NoInsert keeps a typed name out of the item list, so the list stays the stored categories
    // that BtnokClick checks against.
    CboFenLei->setInsertPolicy(QComboBox::NoInsert);
    CboFenLei->setMaxVisibleItems(kListLines);
    CboFenLei->lineEdit()->setMaxLength(kMaxTypedChars);
    // The combo is at least twelve full-width characters wide.
    CboFenLei->setMinimumWidth(CboFenLei->fontMetrics().horizontalAdvance(QStringLiteral("国")) * 12);
    QPalette blue = CboFenLei->palette();
    blue.setColor(QPalette::Text, Qt::blue);
    CboFenLei->setPalette(blue);
    for (const std::string& c : categories) CboFenLei->addItem(QString::fromStdString(c));

    Btnok = new QPushButton(QStringLiteral("确定"), this);
    Btnok->setObjectName("Btnok");
    Btnok->setDefault(true);
    Btnno = new QPushButton(QStringLiteral("取消"), this);
    Btnno->setObjectName("Btnno");
    Btnno->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(CboFenLei, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Btnok);
    buttons->addWidget(Btnno);
    auto* main = new QVBoxLayout(this);
    main->addLayout(row);
    main->addLayout(buttons);
    FrameDialog(this);

    connect(Btnok, &QPushButton::clicked, this, [this] { BtnokClick(); });
    connect(Btnno, &QPushButton::clicked, this, &QDialog::reject);
}

// The guard runs FormShow on the first show only.
void TFrmFenLei::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TFrmFenLei::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // With an empty list the edit stays empty, and 确定 then always shows the error.
    if (CboFenLei->count() > 0) CboFenLei->setCurrentIndex(0);
}

// The check runs against the combo's current items, which equal the constructor's list because
// typing inserts nothing. The stored value is the trimmed typed text, not the listed spelling:
// typing "  Abc " stores "Abc".
void TFrmFenLei::BtnokClick() {
    const std::string typed = CboFenLei->currentText().trimmed().toStdString();
    std::vector<std::string> listed;
    for (int i = 0; i < CboFenLei->count(); ++i) listed.push_back(CboFenLei->itemText(i).toStdString());
    // Empty text and unlisted text both keep the dialog open behind the error message.
    if (typed.empty() || !HasCategory(listed, typed)) {
        prompts_.Message(kNotListedMessage, "错误", Prompts::Icon::Error);
        return;
    }
    chosenCategory = typed;
    accept();
}

}  // namespace qorvel
