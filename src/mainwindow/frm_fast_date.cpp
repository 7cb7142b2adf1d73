/*
 * Reads a birth moment from the memo in one of three ways: digits read by ReadQuickDate (快速输入), a
 * whole case parsed from free text by MFuzzyInput (模糊输入), or the four pillars of a pasted chart
 * (八字输入). Each path that succeeds fills its own public result fields and calls Close with its
 * result code, which sets Tag and accepts. The caller reads Tag after the dialog returns and then
 * the fields that code names. A failure shows a notice through prompts_ and leaves the dialog
 * open. The fuzzy and chart paths first paste the clipboard's text when the memo is empty.
 */
#include "mainwindow/frm_fast_date.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/clipboard.h"
#include "mainwindow/dialog_frame.h"
#include "mainwindow/ui_font.h"
#include "windowmodels/fuzzy_input.h"
#include "windowmodels/prompts.h"
#include "windowmodels/quick_date.h"

namespace qorvel {

TFrmFastDate* FrmFastDate = nullptr;

namespace {

// Notices shown through prompts_ when a reading or a paste finds nothing to use.
constexpr const char* kNothingExtracted = "无法从文本里面提取命例输入数据！";
constexpr const char* kNoChartText = "请输入要查找的文本！";
constexpr const char* kNoChart = "没有可以识别的八字，只支持横排、竖排、四行排八字！";
constexpr const char* kNothingToPaste = "没有文本可以粘贴！";

// The explicit byte count makes the conversion read the whole string rather than stop at a zero
// byte.
QString q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<int>(s.size())); }

// The memo's text with its line ends as CR LF: the readers count a line end
// as two breaks, as the text arrives from a file or the clipboard.
std::string MemoText(const QString& text) {
    // The order matters: existing CR LF pairs are first cut to LF, so that the second replace does
    // not turn them into CR CR LF; "a\r\nb\nc" becomes "a\nb\nc", then "a\r\nb\r\nc".
    QString crlf = text;
    crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return crlf.toStdString();
}

}  // namespace

TFrmFastDate::TFrmFastDate(Prompts& prompts, Clipboard& clipboard, const Clock& clock, std::string addressPath,
                           QWidget* parent)
    : QDialog(parent), prompts_(prompts), clipboard_(clipboard), clock_(clock), addressPath_(std::move(addressPath)) {
    setObjectName("FrmFastDate");
    setWindowTitle(QStringLiteral("快速输入"));
    MeoIn = new QPlainTextEdit(this);
    MeoIn->setObjectName("MeoIn");
    MeoIn->setLineWrapMode(QPlainTextEdit::NoWrap);
    MeoIn->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeoIn->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MeoIn->setMinimumSize(420, 150);
    // With auto-default off, a focused button does not take over the Enter key; only BitBtn3 is
    // made the dialog's default.
    const auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setAutoDefault(false);
        return b;
    };
    Button1 = button("Button1", "快速输入");
    BitBtn3 = button("BitBtn3", "模糊输入");
    BitBtn3->setDefault(true);
    Button3 = button("Button3", "八字输入");
    BitBtn2 = button("BitBtn2", "返回");
    BtnHelp = new QToolButton(this);
    BtnHelp->setObjectName("BtnHelp");
    BtnHelp->setText(QString());  // the caption is emptied; the icon says it
    BtnHelp->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    BtnHelp->setToolTip(QStringLiteral("帮助"));
    Button2 = new QToolButton(this);
    Button2->setObjectName("Button2");
    Button2->setText(QStringLiteral("∨"));
    Button2->setToolTip(QStringLiteral("粘贴"));

    auto* memoRow = new QHBoxLayout;
    memoRow->addWidget(MeoIn, 1);
    auto* side = new QVBoxLayout;
    side->addWidget(Button2);
    side->addStretch(1);
    memoRow->addLayout(side);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BtnHelp);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(Button3);
    buttons->addWidget(BitBtn2);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(memoRow, 1);
    whole->addLayout(buttons);

    connect(BtnHelp, &QToolButton::clicked, this, [this] { BtnHelpClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { BitBtn3Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    // Returning rejects without Close, so Tag keeps kNothing.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { reject(); });
    connect(Button2, &QToolButton::clicked, this, [this] { Button2Click(); });
}

// The shown_ guard applies the form font and focuses the memo on the first show only; later shows
// keep what the user left.
void TFrmFastDate::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    if (gUiFont) gUiFont->ApplyFormFont(this);
    MeoIn->setFocus();
}

// Tag is set before accept, so it already holds the code when the caller's exec returns.
void TFrmFastDate::Close(int code) {
    Tag = code;
    accept();
}

void TFrmFastDate::BtnHelpClick() { prompts_.Notice(QuickInputHelpText()); }

// Unlike the other two readers, this one does not paste when the memo is empty. The text is
// trimmed first, and each date field is copied only on Done; Help and Message show their text and
// return focus to the memo, and Silent does nothing at all.
void TFrmFastDate::Button1Click() {
    const std::string text = MeoIn->toPlainText().trimmed().toStdString();
    const QuickDateResult r = ReadQuickDate(text);
    switch (r.outcome) {
        case QuickDateOutcome::Done:
            quickYear = r.date.year;
            quickMonth = r.date.month;
            quickDay = r.date.day;
            quickHour = r.date.hour;
            quickMinute = r.date.minute;
            calendarKind = r.date.calendarKind;
            Close(kTypedDate);
            return;
        case QuickDateOutcome::Help:
        case QuickDateOutcome::Message:
            prompts_.Notice(r.message);
            MeoIn->setFocus();
            return;
        case QuickDateOutcome::Silent: return;
    }
}

void TFrmFastDate::BitBtn3Click() {
    if (MeoIn->toPlainText().isEmpty()) PasteIntoMemo();
    MFuzzyInput fuzzy(clock_, addressPath_);
    // The reader receives the CR LF form of the whole memo with one space appended.
    const std::string summary = fuzzy.ParseCaseText(MemoText(MeoIn->toPlainText()) + " ");
    if (summary.empty()) {
        prompts_.Notice(kNothingExtracted);
        return;
    }
    // parsedCase is taken once a summary exists; it stays set even when the user answers no and
    // the dialog stays open.
    parsedCase = fuzzy.Result();
    const std::string question = "提取得到：\r\n\r\n" + summary + "\r\n\r\n【点“是”按钮排盘】";
    if (prompts_.Ask(question, "命例数据", Prompts::Icon::Information)) Close(kTextCase);
}

void TFrmFastDate::Button3Click() {
    if (MeoIn->toPlainText().isEmpty()) PasteIntoMemo();
    const QString text = MeoIn->toPlainText().trimmed();
    if (text.isEmpty()) {
        prompts_.Notice(kNoChartText);
        MeoIn->setFocus();
        return;
    }
    // On success the stems and branches arrays hold the chart and the dialog closes with
    // kPastedChart.
    if (ParsePastedChart(MemoText(text), pastedStems, pastedBranches)) {
        Close(kPastedChart);
        return;
    }
    prompts_.Notice(kNoChart);
}

void TFrmFastDate::Button2Click() { PasteIntoMemo(); }

// The clipboard text replaces the memo's entire contents rather than being inserted at the cursor.
bool TFrmFastDate::PasteIntoMemo() {
    const std::string text = clipboard_.Text();
    if (text.empty()) {
        prompts_.Notice(kNothingToPaste);
        return false;
    }
    MeoIn->setPlainText(q(text));
    return true;
}

}  // namespace qorvel
