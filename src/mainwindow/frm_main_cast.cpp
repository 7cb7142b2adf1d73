// The main window: casting a chart from the input panel and showing it.
#include "mainwindow/frm_main.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "chart/external_vorn.h"
#include "chart/vorn_ex.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_set_yong.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/messages.h"
#include "mainwindow/qt_rich_text.h"
#include "records/case_name.h"
#include "windowmodels/prompts.h"

namespace qorvel {

namespace {

constexpr int kNameMaxChars = 10;

}  // namespace

void TFrmMain::BtnPaiClick() {
    if (!gVornEx) return;
    // 1. Nothing counts as cast until the cast succeeds.
    chartCast = 0;
    ForgetPictures();
    // 2. The name.
    std::string name = PanInput->TypedName();
    if (SanitizeCaseName(name, kNameMaxChars)) {
        prompts_.Notice(kNameCleanedMessage);
        PanInput->EdtName->setText(QString::fromStdString(name));
    }
    // 3. The year.
    int year = 0;
    if (!PanInput->TypedYear(&year)) {
        prompts_.Message(kYearErrorMessage, kYearErrorCaption, Prompts::Icon::Warning);
        PanInput->EdtYear->setFocus();
        return;
    }
    // 4. The pane shows that the cast runs.
    qorvel::QtRichText& pane = *redtSink_;
    pane.Clear();
    pane.SetDefaultAttributes(Redt->font().pointSizeF(), qorvel::clBlack, false);
    pane.AddLines(kCastingText);
    // 5. The birth block.
    TMlInfo& info = currentCase.info;
    PanInput->ReadBirth(year, info);
    info.FitLimits();
    // 6. Cast.
    PanInput->BtnPai->setEnabled(false);
    const bool ok = CastIntoPane(info);
    PanInput->BtnPai->setEnabled(true);
    if (ok) {
        chartCast = 1;
        ShowChartResult();
    } else {
        ShowNoChart();
        prompts_.Message(gVornEx->ErrorText, "错误", Prompts::Icon::Error);
    }
}

void TFrmMain::ShowNoChart() {
    chartCast = 0;
    redtSink_->Clear();
    setWindowTitle(QString::fromUtf8(kProgramTitle));
    ForgetPictures();
}

bool TFrmMain::CastIntoPane(const TMlInfo& info) {
    // The reading is composed off screen and handed to the pane once.
    const QtRichText::ComposeScope compose(*redtSink_);
    const bool ok = gVornEx->CastNewChart(info);
    // A chart is shown from its first line: with the caret there, the pane
    // lays out the first page before the rest.
    if (ok) redtSink_->SetSelStart(0);
    return ok;
}

void TFrmMain::ShowChartResult() {
    // The month of the flow controls and the curve window.
    gVornEx->DefaultFlowMonth(flowYear, flowMonth);
    ShowChartViews();
    // The automatic save ([set] save of pan.ini).
    if (gVornEx->IsAutoSave()) SaveCurrentCase();
    // Show the chart from its first line.
    Redt->moveCursor(QTextCursor::Start);
    Redt->ensureCursorVisible();
}

void TFrmMain::ShowChartViews() {
    // The pillars.
    gVornEx->GetPillars(pillars);
    // The palace picture, the diagrams, the board, the flow chart and the
    // open curve window.
    ShowPicturesAfterCast();
    // The outside-tool exchange holds this chart.
    if (externalExchange) gVornEx->FillExternalData(*externalExchange);
    // The caption.
    setWindowTitle(QString::fromStdString(gVornEx->PillarSummaryLine()));
}

bool TFrmMain::UpDownHourChangingEx(TUpDown::Button button) {
    ShiftBirthHour(button == TUpDown::Button::Up ? -2 : 2);
    return false;  // the up-down stays at 0
}

void TFrmMain::ShiftBirthHour(int hours) {
    if (!chartCast || !gVornEx) return;
    TMlInfo moved = currentCase.info;
    gVornEx->InputDatePlusHours(moved, hours);
    PanInput->ShowDate(moved.Date, moved.IsLeap != 0);
    BtnPaiClick();
}

void TFrmMain::CboWatchChange() {
    PageControl->setCurrentIndex(0);
    const int item = PanInput->CboWatch->currentIndex();
    if (item < 0) return;
    const QString text = PanInput->CboWatch->currentText();
    if (text.size() <= 1) return;
    int position = 0;
    if (item > 0) {
        const QTextCursor found = Redt->document()->find(text, 0);
        if (found.isNull()) return;
        position = found.selectionStart();
    }
    Redt->setFocus();
    QTextCursor c = Redt->textCursor();
    c.movePosition(QTextCursor::End);
    Redt->setTextCursor(c);
    Redt->ensureCursorVisible();
    c.setPosition(position);
    Redt->setTextCursor(c);
    Redt->ensureCursorVisible();
}

void TFrmMain::TBtoSyongClick() {
    if (!chartCast || !gVornEx) {
        prompts_.Message("请先排一个正确的盘", "排盘", Prompts::Icon::Information);
        return;
    }
    UsefulGodInput record;
    gVornEx->GetUsefulGodInput(record);
    TFrmSetYong dialog(prompts_, record, this);
    FrmSetYong = &dialog;
    const int result = dialog.exec();
    FrmSetYong = nullptr;
    if (result != QDialog::Accepted) return;
    AskToSaveChangedRemark();
    PageControl->setCurrentIndex(0);
    bool applied = false;
    {
        const QtRichText::ComposeScope compose(*redtSink_);
        applied = gVornEx->ApplyUsefulGods(dialog.record());
    }
    if (!applied) {
        // The engine no longer holds the chart on screen.
        ShowNoChart();
        prompts_.Message(gVornEx->ErrorText, "错误", Prompts::Icon::Error);
        return;
    }
    // The pictures, the curves and the exchange show the useful gods set now,
    // as the reading does.
    ShowChartViews();
    Redt->moveCursor(QTextCursor::Start);
    Redt->ensureCursorVisible();
}

}  // namespace qorvel
