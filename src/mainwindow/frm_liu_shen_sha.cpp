/*
 * A read-only window showing the flow-year spirit-star report supplied by a FlowStarReportSource.
 * Toggling the checkbox asks the source for the report again, with or without likes and dislikes,
 * and replaces the memo's text. The first show applies the form font, refits the checkbox and
 * centres the window on its screen.
 */
#include "mainwindow/frm_liu_shen_sha.h"

#include <algorithm>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>

#include "mainwindow/ui_font.h"

namespace qorvel {

TFrmLiuShenSha::TFrmLiuShenSha(FlowStarReportSource& source, QWidget* parent) : QDialog(parent), source_(source) {
    setObjectName("FrmLiuShenSha");
    setWindowTitle("流年神煞");
    // Title bar, system menu and close button only; the window gets no minimise, maximise or help
    // buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont font("宋体");
    font.setPixelSize(16);
    setFont(font);
    setBackgroundRole(QPalette::Button);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(35);
    CheckBox1 = new QCheckBox("显示喜、忌 ", Panel1);
    CheckBox1->setObjectName("CheckBox1");
    CheckBox1->setChecked(false);
    CheckBox1->move(8, 8);
    CheckBox1->adjustSize();
    // The checkbox keeps at least 121 x 17 pixels even when its text needs less.
    CheckBox1->resize(std::max(121, CheckBox1->width()), std::max(17, CheckBox1->height()));
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(Memo1, 1);
    box->addWidget(Panel1);
    resize(414, 489);
}

void TFrmLiuShenSha::SetText(const std::string& text) {
    QString plain = QString::fromStdString(text);
    // Reports arrive with CR LF line ends; cutting them to LF avoids doubled breaks, and Text then
    // returns LF line ends.
    plain.replace("\r\n", "\n");
    Memo1->setPlainText(plain);
}

std::string TFrmLiuShenSha::Text() const { return Memo1->toPlainText().toStdString(); }

void TFrmLiuShenSha::showEvent(QShowEvent* event) {
    if (!shown_) {
        shown_ = true;
        FormShow();
    }
    QDialog::showEvent(event);
}

void TFrmLiuShenSha::FormShow() {
    if (gUiFont) gUiFont->ApplyFormFont(this);
    // Refits the checkbox to the font just applied.
    CheckBox1->adjustSize();
    // Centred on the screen.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

// The report is fetched afresh on every toggle, with the box's new state.
void TFrmLiuShenSha::CheckBox1Click() { SetText(source_.FlowSpiritStarReport(CheckBox1->isChecked())); }

}  // namespace qorvel
