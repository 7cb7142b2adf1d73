/*
 * Previews and prints the RTF file named by FileName on A4 pages. The constructor gives printer_
 * an A4 layout, builds the toolbar whose actions call the member handlers, and binds a preview
 * widget to printer_ that paints through the report with every page. Each show and each activation
 * call FormActivate, but the report is loaded only the first time, so FileName must be set before
 * then. Page buttons move the preview and refresh the page label. The print-settings dialog stores
 * range and copies on printer_; every print then runs on a fresh JobPrinter built from printer_.
 */
#include "mainwindow/frm_print.h"

#include <cstdio>
#include <memory>

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPrintPreviewWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "mainwindow/desktop_services.h"
#include "mainwindow/frm_quick_rep.h"
#include "mainwindow/screen_fit.h"
#include "mainwindow/ui_font.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"
#include "windowmodels/prompts.h"

namespace qorvel {

QPointer<TFrmPrint> FrmPrint;

QORVEL_TEXT_USES(kPrintTexts, StringIds(text_id::PrintFailedNoPrinter, text_id::PrintFailedNoPrinter));

namespace {

// Format of the page label: current page, then page count, e.g. "第2页，共5页 ".
constexpr const char* kPageLabel = "第%d页，共%d页 ";
constexpr const char* kRangeError = "页码选择错误：结束页码必须大于开始页码，并且页码要大于0！";
constexpr const char* kPrintErrorCaption = "打印错误";
// Zoom is in per cent, moving in steps of 10 between 10 and 200; from 100, ten zoom-in clicks
// reach 200 and an eleventh changes nothing.
constexpr int kZoomStep = 10;
constexpr int kZoomMax = 200;
constexpr int kZoomMin = 10;

// A printer for one job, set up as the window's printer is set. A job that
// fails can leave its printer active, refusing every later change (another
// printer, printing to a file); the window's printer runs no job, so the next
// print starts from a printer that no failed job holds.
std::unique_ptr<QPrinter> JobPrinter(const QPrinter& settings) {
    // Each setting is copied one by one from the window's printer onto a new high-resolution
    // printer.
    auto job = std::make_unique<QPrinter>(QPrinter::HighResolution);
    job->setOutputFormat(settings.outputFormat());
    // A printer name is copied only for native output; PDF output keeps the job's default.
    if (settings.outputFormat() == QPrinter::NativeFormat && !settings.printerName().isEmpty())
        job->setPrinterName(settings.printerName());
    // An empty output file name is not copied, so native jobs keep none.
    if (!settings.outputFileName().isEmpty()) job->setOutputFileName(settings.outputFileName());
    job->setPageLayout(settings.pageLayout());
    job->setCopyCount(settings.copyCount());
    job->setCollateCopies(settings.collateCopies());
    job->setDuplex(settings.duplex());
    job->setColorMode(settings.colorMode());
    job->setDocName(settings.docName());
    // Range and page ranges travel with the job because PrintA4Document prints only the printer's
    // page ranges unless asked for all pages.
    job->setPrintRange(settings.printRange());
    job->setPageRanges(settings.pageRanges());
    return job;
}

}  // namespace

TFrmPrint::TFrmPrint(Prompts& prompts, DesktopServices& desktop, QWidget* parent)
    : QDialog(parent), prompts_(prompts), desktop_(desktop) {
    setObjectName("FrmPrint");
    setWindowTitle(QString::fromUtf8("打印八字"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    QFont f(QString::fromUtf8("宋体"));
    f.setPixelSize(14);
    setFont(f);
    // Margins are 10 mm on every side, as PrintA4Document also sets them.
    printer_.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
                                       QPageLayout::Millimeter));

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(4, 2, 4, 2);
    TxtShow = new QLabel;
    TxtShow->setObjectName("TxtShow");
    TxtShow->setFrameShape(QFrame::Box);
    TxtShow->setMinimumWidth(150);
    TxtShow->setAlignment(Qt::AlignCenter);
    top->addWidget(TxtShow);
    ToolBar = new QToolBar;
    ToolBar->setObjectName("ToolBar1");
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes one text-only action with its object name and routes its trigger to the given member
    // function.
    auto add = [this](const char* text, const char* name, void (TFrmPrint::*handler)()) {
        QAction* a = ToolBar->addAction(QString::fromUtf8(text));
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
    };
    add("放大", "ToolButton1", &TFrmPrint::ToolButton1Click);
    add("缩小", "ToolButton2", &TFrmPrint::ToolButton2Click);
    ToolBar->addSeparator();
    add("上一页", "ToolButton4", &TFrmPrint::ToolButton4Click);
    add("下一页", "ToolButton5", &TFrmPrint::ToolButton5Click);
    ToolBar->addSeparator();
    add("　打印设置　", "ToolButton7", &TFrmPrint::ToolButton7Click);
    add("打印", "ToolBtoPrt", &TFrmPrint::ToolBtoPrtClick);
    top->addWidget(ToolBar, 1);
    box->addLayout(top);

    // The preview works on printer_; its paint request asks the report for every page (allPages
    // true), so a range chosen for printing never hides preview pages. Before a report exists
    // nothing is painted.
    Preview = new QPrintPreviewWidget(&printer_);
    Preview->setObjectName("Preview");
    Preview->setZoomMode(QPrintPreviewWidget::CustomZoom);
    // Zoom 100 gives a factor of 1.0.
    Preview->setZoomFactor(Zoom / 100.0);
    connect(Preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* printer) {
        if (rep_) rep_->Print(*printer, true);
    });
    box->addWidget(Preview, 1);
    resize(900, 760);
}

TFrmPrint::~TFrmPrint() = default;

void TFrmPrint::showEvent(QShowEvent* event) {
    // Font and screen fit are applied on the first show only; scaled_ stays true after it.
    if (!scaled_ && gUiFont) gUiFont->ApplyFormFont(this);
    if (!scaled_) FitToScreen(this);
    scaled_ = true;
    QDialog::showEvent(event);
    // Called after the base show so the preview exists on screen when the report is built.
    FormActivate();
}

void TFrmPrint::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only gaining activation counts; losing focus does not rebuild anything.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TFrmPrint::FormActivate() {
    // The report is made once per window; later activations show it as it is.
    if (rep_) return;
    // rep_ is kept even if loading fails, so later activations don't retry; its Rep stays empty,
    // PageCount is 0 and printing reports failure.
    rep_ = std::make_unique<TFrmQuickRep>();
    // Counts each report made for this window; with the early return it stays 1.
    ++builds_;
    std::string error;
    if (!rep_->LoadFile(FileName, &error)) prompts_.Message("无法读取要打印的文字。", "打印八字", Prompts::Icon::Error);
    // Regenerating the preview emits paintRequested, which now draws the loaded report.
    Preview->updatePreview();
    Preview->setCurrentPage(1);
    ShowPageLabel();
}

// The preview's page number, counted from 1.
int TFrmPrint::PageNumber() const { return Preview->currentPage(); }

// Zero before any report exists.
int TFrmPrint::PageCount() const { return rep_ ? rep_->PageCount() : 0; }

void TFrmPrint::ShowPageLabel() {
    char text[64];
    // The formatted UTF-8 text fits the 64-byte buffer for any two int values; snprintf would cut
    // it rather than overflow.
    std::snprintf(text, sizeof text, kPageLabel, PageNumber(), PageCount());
    TxtShow->setText(QString::fromUtf8(text));
}

void TFrmPrint::ToolButton1Click() {
    // The limit is tested before the step, so Zoom never passes 200.
    if (Zoom < kZoomMax) Zoom += kZoomStep;
    Preview->setZoomFactor(Zoom / 100.0);
}

void TFrmPrint::ToolButton2Click() {
    if (Zoom > kZoomMin) Zoom -= kZoomStep;
    Preview->setZoomFactor(Zoom / 100.0);
}

void TFrmPrint::ToolButton4Click() {
    // On page 1 the page stays and only the label is refreshed.
    if (PageNumber() > 1) Preview->setCurrentPage(PageNumber() - 1);
    ShowPageLabel();
}

void TFrmPrint::ToolButton5Click() {
    // The last page is PageCount from the report, which the preview lays out from the same
    // document.
    if (PageNumber() < PageCount()) Preview->setCurrentPage(PageNumber() + 1);
    ShowPageLabel();
}

void TFrmPrint::ToolButton7Click() {
    // Without a print-dialog service the button does nothing.
    if (!desktop_.printDialogs) return;
    PrintDialogs::PrintRequest request;
    request.owner = this;
    request.minPage = 1;
    // At least 1, so an empty report still offers page 1.
    request.maxPage = std::max(1, PageCount());
    request.allowPageRange = true;
    request.fromPage = 1;
    request.toPage = request.maxPage;
    // A cancelled dialog changes nothing on printer_.
    if (!desktop_.printDialogs->Print(printer_, request)) return;
    int start = 0, end = 0;
    // A selection-only request leaves start at 0, so the range check below rejects it with the
    // range message.
    if (request.selectionOnly) {
        start = 0;
    } else if (request.fromPage == 0 && request.toPage == 0) {
        start = request.minPage;
        end = request.maxPage;
    } else {
        start = request.fromPage;
        end = request.toPage;
    }
    // Rejects an inverted range such as from 5 to 3, or a start at or below 0.
    if (end < start || start <= 0) {
        prompts_.Message(kRangeError, "打印设置", Prompts::Icon::Warning);
        return;
    }
    // Range and copies stay on printer_, so a later plain 打印 click reuses them.
    printer_.setPrintRange(QPrinter::PageRange);
    printer_.setFromTo(start, end);
    printer_.setCopyCount(request.copies);
    ToolBtoPrtClick();
}

void TFrmPrint::ToolBtoPrtClick() {
    bool printed = false;
    if (rep_) {
        // A new printer per job; printer_ itself never runs a job.
        std::unique_ptr<QPrinter> job = JobPrinter(printer_);
        // Print with its default allPages false, so only the pages of the copied range are
        // printed.
        printed = rep_->Print(*job);
    }
    // With no printer the print fails: the message says where printing to a file is chosen.
    if (!printed) prompts_.Message(LoadStr(text_id::PrintFailedNoPrinter), kPrintErrorCaption, Prompts::Icon::Error);
}

}  // namespace qorvel
