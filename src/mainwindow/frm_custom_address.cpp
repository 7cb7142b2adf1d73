/*
 * Builds the dialog that edits the usual place: a name field, a longitude field, a latitude field,
 * and buttons to accept, cancel, save the typed texts to the settings file and fetch them back.
 * The constructor lays out the controls, wires the buttons and fills the fields from the usual
 * place at once, so the fields hold its values before the dialog is ever shown. OK and save both
 * run ValidateCustomPlace first, which turns the three texts into a place or names the field to
 * blame. Only OK writes into the usual place; save and fetch touch just the settings file and the
 * fields.
 */
#include "mainwindow/frm_custom_address.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "mainwindow/dialog_frame.h"
#include "mainwindow/ui_font.h"
#include "platform/ini_file.h"
#include "windowmodels/degree_text.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmCustomAddress* FrmCustomAddress = nullptr;

namespace {

// Every text field of this dialog gets the same 150-character limit.
QLineEdit* edit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(150);
    return e;
}

// Buttons are made non-auto-default so that Enter in a field reaches only the button marked
// default (OK here); the hint becomes a tooltip only when one is given.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QString& hint = {}) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    if (!hint.isEmpty()) b->setToolTip(hint);
    return b;
}

}  // namespace

TFrmCustomAddress::TFrmCustomAddress(Prompts& prompts, qorvel::UsualPlace& usual, qorvel::IniFile& settings,
                                     QWidget* parent)
    : QDialog(parent), prompts_(prompts), usual_(usual), settings_(settings) {
    setObjectName("FrmCustomAddress");
    setWindowTitle(QStringLiteral("自定义地点、经纬度"));

    EdtAddress = edit(this, "EdtAddress");
    EdtLong = edit(this, "EdtLong");
    EdtLat = edit(this, "EdtLat");
    // The name field is kept at least as wide as 14 wide CJK characters in its current font.
    EdtAddress->setMinimumWidth(EdtAddress->fontMetrics().horizontalAdvance(QStringLiteral("国")) * 14);
    BitBtn1 = button(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn1->setDefault(true);
    BitBtn2 = button(this, "BitBtn2", QStringLiteral("取消"));
    Button1 = button(this, "Button1", QStringLiteral("保存"), QStringLiteral("保存为常用地"));
    BtoCommonly = button(this, "BtoCommonly", QStringLiteral(">"), QStringLiteral("恢复常用地"));
    // The ">" button is capped at about two CJK characters plus 16 pixels, so the grid's third
    // column stays narrow.
    BtoCommonly->setMaximumWidth(BtoCommonly->fontMetrics().horizontalAdvance(QStringLiteral("国国")) + 16);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("地名"), this), 0, 0);
    fields->addWidget(EdtAddress, 0, 1);
    fields->addWidget(BtoCommonly, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("经度"), this), 1, 0);
    fields->addWidget(EdtLong, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("纬度"), this), 2, 0);
    fields->addWidget(EdtLat, 2, 1);
    auto* hint = new QLabel(QStringLiteral("度与分之间用空格、点或逗号分开，如：120 30\n西经、南纬用负数。"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button1);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);

    auto* main = new QVBoxLayout(this);
    main->addLayout(fields);
    main->addWidget(hint);
    main->addLayout(buttons);
    FrameDialog(this);

    connect(BitBtn1, &QPushButton::clicked, this, &TFrmCustomAddress::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, &TFrmCustomAddress::Button1Click);
    connect(BtoCommonly, &QPushButton::clicked, this, &TFrmCustomAddress::BtoCommonlyClick);

    // FormShow runs here in the constructor, not on show, so the fields hold the usual place as it
    // was when the dialog was made; showing the dialog again does not reload them.
    FormShow();
}

void TFrmCustomAddress::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The form font is applied on the first show only, guarded by shown_, so showing the dialog
    // again does not apply it a second time.
    if (shown_) return;
    shown_ = true;
    if (gUiFont) gUiFont->ApplyFormFont(this);
}

void TFrmCustomAddress::FormShow() {
    EdtAddress->setText(QString::fromStdString(usual_.name));
    EdtLong->setText(QString::fromStdString(qorvel::DegreeText(usual_.longitude)));
    EdtLat->setText(QString::fromStdString(qorvel::DegreeText(usual_.latitude)));
}

// Texts are in name, longitude, latitude order and are used both for the check and for saving, so
// what is saved is the raw typed text rather than the parsed place.
qorvel::UsualPlaceTexts TFrmCustomAddress::texts() const {
    return {EdtAddress->text().toStdString(), EdtLong->text().toStdString(), EdtLat->text().toStdString()};
}

bool TFrmCustomAddress::ValidateCustomPlace(qorvel::UsualPlace& out) {
    qorvel::UsualPlaceCheck check = qorvel::ValidateCustomPlace(texts(), out);
    if (check.ok()) return true;
    prompts_.Notice(check.message);
    switch (check.field) {
        case qorvel::UsualPlaceField::Name: EdtAddress->setFocus(); break;
        case qorvel::UsualPlaceField::Longitude: EdtLong->setFocus(); break;
        case qorvel::UsualPlaceField::Latitude: EdtLat->setFocus(); break;
        // None means the refusal names no single field, so the focus stays where it was.
        case qorvel::UsualPlaceField::None: break;
    }
    return false;
}

void TFrmCustomAddress::BitBtn1Click() {
    qorvel::UsualPlace place;
    if (!ValidateCustomPlace(place)) return;
    // usual_ refers to the run's usual place, so this assignment changes it for the caller; a
    // refused check returns before this line and leaves the dialog open.
    usual_ = place;
    accept();
}

void TFrmCustomAddress::Button1Click() {
    qorvel::UsualPlace place;
    if (!ValidateCustomPlace(place)) return;
    // Saving checks the fields first but stores texts() rather than the parsed place; on failure
    // SaveUsualPlace's error text is shown and nothing else changes.
    if (std::string error; !qorvel::SaveUsualPlace(settings_, texts(), &error)) {
        prompts_.Message("无法保存常用地：" + error, "错误", Prompts::Icon::Error);
        return;
    }
    prompts_.Notice("已保存！");
}

void TFrmCustomAddress::BtoCommonlyClick() {
    // Without a saved entry the fields are left as they are.
    if (!qorvel::HasSavedUsualPlace(settings_)) {
        prompts_.Notice("没有常用地数据！");
        return;
    }
    // Fetched texts go straight into the fields without a check and without changing the usual
    // place; OK must still be pressed to take them.
    qorvel::UsualPlaceTexts t = qorvel::ReadSavedUsualPlace(settings_);
    EdtAddress->setText(QString::fromStdString(t.name));
    EdtLong->setText(QString::fromStdString(t.longitude));
    EdtLat->setText(QString::fromStdString(t.latitude));
}

}  // namespace qorvel
