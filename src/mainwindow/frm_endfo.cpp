/*
 * Edits the closing text kept at EndInfoPath() and the [set] endinfo switch in the chart settings
 * ini. showEvent loads both through FormShow the first time the dialog is shown after each close,
 * because done() drops the ini handle that marks a loaded run. BtnokClick writes the text first,
 * then the switch, and closes the dialog only when both writes succeed.
 */
#include "mainwindow/frm_endfo.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "chartdata/chart_settings.h"
#include "mainwindow/dialog_frame.h"
#include "mainwindow/ui_font.h"
#include "platform/ini_file.h"
#include "windowmodels/end_info.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmEndfo* FrmEndfo = nullptr;

TFrmEndfo::TFrmEndfo(Prompts& prompts, QWidget* parent) : QDialog(parent), prompts_(prompts) {
    setObjectName("FrmEndfo");
    setWindowTitle(QStringLiteral("编辑尾部信息"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics fm = Memo1->fontMetrics();
    // Sized to about 32 wide characters by 10 lines of the memo's own font, so the minimum follows
    // that font.
    Memo1->setMinimumSize(fm.horizontalAdvance(QStringLiteral("国")) * 32, fm.lineSpacing() * 10);
    ChkAuto = new QCheckBox(QStringLiteral("加入到命稿尾部"), this);
    ChkAuto->setObjectName("ChkAuto");
    Btnok = new QPushButton(QStringLiteral("确定"), this);
    Btnok->setObjectName("Btnok");
    Btnok->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ChkAuto);
    buttons->addStretch();
    buttons->addWidget(Btnok);
    buttons->addWidget(BitBtn2);
    auto* main = new QVBoxLayout(this);
    main->addWidget(new QLabel(QStringLiteral("命稿尾部信息 "), this));
    main->addWidget(Memo1, 1);
    main->addLayout(buttons);
    FrameDialog(this);

    connect(Btnok, &QPushButton::clicked, this, &TFrmEndfo::BtnokClick);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

TFrmEndfo::~TFrmEndfo() = default;

void TFrmEndfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // ini_ is set from FormShow until done(), so a later show event in the same run does not
    // reload the file over the user's edits.
    if (ini_) return;
    FormShow();
    // The form font is applied once per dialog object, because scaled_ stays true across later
    // runs.
    if (!scaled_ && gUiFont) gUiFont->ApplyFormFont(this);
    scaled_ = true;
}

void TFrmEndfo::done(int result) {
    // Dropping the handle makes the next show reload both values.
    ini_.reset();
    QDialog::done(result);
}

void TFrmEndfo::FormShow() {
    ini_ = std::make_unique<qorvel::IniFile>(ChartSettingsPath());
    std::string text;
    ReadEndInfo(EndInfoPath(), text);
    Memo1->setPlainText(QString::fromStdString(text));
    ChkAuto->setChecked(ini_->ReadBool("set", "endinfo", false));
}

void TFrmEndfo::BtnokClick() {
    const QString text = Memo1->toPlainText();
    // Text made only of whitespace counts as empty; the dialog stays open.
    if (text.trimmed().isEmpty()) {
        prompts_.Message("输入不能为空", "信息", Prompts::Icon::Information);
        Memo1->setFocus();
        return;
    }
    // The text is written before the switch, so if the ini write then fails, the new text is
    // already stored while the dialog stays open.
    if (std::string error; !WriteEndInfo(EndInfoPath(), text.toStdString(), &error)) {
        prompts_.Message("无法保存尾部信息：" + error, "错误", Prompts::Icon::Error);
        Memo1->setFocus();
        return;
    }
    // Reopens the settings file when FormShow has not created the handle.
    if (!ini_) ini_ = std::make_unique<qorvel::IniFile>(ChartSettingsPath());
    if (!ini_->WriteBool("set", "endinfo", ChkAuto->isChecked())) {
        prompts_.Message("无法保存设置：" + ini_->lastError(), "错误", Prompts::Icon::Error);
        return;
    }
    accept();
}

}  // namespace qorvel
