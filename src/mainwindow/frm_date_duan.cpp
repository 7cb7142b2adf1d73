/*
 * Shows a report in a maximizable window holding one read-only text in blue 16-pixel type, filling
 * the window with no margins. SetText loads the text. The first show applies the form font and
 * centres the window on its parent.
 */
#include "mainwindow/frm_date_duan.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "mainwindow/ui_font.h"

namespace qorvel {

TFrmDateDuan* FrmDateDuan = nullptr;

TFrmDateDuan::TFrmDateDuan(QWidget* parent) : QDialog(parent) {
    setObjectName("FrmDateDuan");
    setWindowTitle("年月日时断命");
    // The title bar gets the system menu, maximize and close buttons; no minimize button is
    // requested.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font("宋体");
    font.setPixelSize(16);
    Memo1->setFont(font);
    QPalette palette = Memo1->palette();
    palette.setColor(QPalette::Text, Qt::blue);
    Memo1->setPalette(palette);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(Memo1);
    resize(640, 480);
}

void TFrmDateDuan::SetText(const QString& text) {
    QString plain = text;
    plain.replace("\r\n", "\n");
    Memo1->setPlainText(plain);
}

// Setup runs once and before the base handler, so the font and position are set before the window
// first appears.
void TFrmDateDuan::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrmDateDuan::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // Centred on the window that opened it, else on the screen.
    if (QWidget* owner = parentWidget()) move(owner->geometry().center() - rect().center());
}

}  // namespace qorvel
