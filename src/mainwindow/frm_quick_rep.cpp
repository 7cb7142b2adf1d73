/*
 * Loads an RTF file into a hidden rich text edit, copies its document into Rep and lays that copy
 * out on A4 pages, so the preview and the printer share one page count. The free functions go in
 * order: PaginateForA4 fixes page size and measuring device, CentreBlockForA4 may narrow the page
 * to the widest line, and PrintA4Document paints each page scaled onto the device. device_ is a
 * member because Rep's layout keeps measuring on it for as long as Rep lives.
 */
#include "mainwindow/frm_quick_rep.h"

#include <algorithm>
#include <cmath>

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QPageLayout>
#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>

#include "mainwindow/pdf_text_map.h"
#include "mainwindow/qt_rich_text.h"
#include "platform/ini_file.h"
#include "platform/rtf_reader.h"

namespace qorvel {

namespace {

// Layout units are pixels at 96 dpi: the 190 mm text width is 190 / 25.4 × 96 ≈ 718.1 px and the
// 277 mm height ≈ 1046.9 px.
constexpr double kLayoutDpi = 96.0;
constexpr int kReportFontPixels = 16;

double MmToPixels(double mm) { return mm / 25.4 * kLayoutDpi; }

QFont ReportFont() {
    QFont f(QString::fromUtf8("宋体"));
    f.setPixelSize(kReportFontPixels);
    return f;
}

}  // namespace

void PaginateForA4(QTextDocument& document, QImage& device) {
    // The measuring device is made once: a 1×1 image whose resolution, 96 / 0.0254 + 0.5 = 3780
    // dots per metre, makes font metrics follow kLayoutDpi and not the screen.
    if (device.isNull()) {
        device = QImage(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = static_cast<int>(kLayoutDpi / 0.0254 + 0.5);
        device.setDotsPerMeterX(dotsPerMeter);
        device.setDotsPerMeterY(dotsPerMeter);
    }
    document.documentLayout()->setPaintDevice(&device);
    // Margin 0 leaves the whole page size for text; the 10 mm margins belong to the printer's page
    // layout.
    document.setDocumentMargin(0);
    // Setting a page size makes the layout paginate, so pageCount now counts A4 pages.
    document.setPageSize(
        QSizeF(MmToPixels(kA4WidthMm - 2 * kPrintMarginMm), MmToPixels(kA4HeightMm - 2 * kPrintMarginMm)));
}

void CentreBlockForA4(QTextDocument& document) {
    const double full = MmToPixels(kA4WidthMm - 2 * kPrintMarginMm);
    const QSizeF page = document.pageSize();
    // The widest line as laid out on the whole width; the lines keep their
    // breaks on a width that holds it. A pixel of room against rounding.
    const double widest = std::ceil(document.idealWidth()) + 1;
    // Only narrows: with idealWidth 500.3 the page becomes ceil(500.3) + 1 = 502 px wide, while
    // text as wide as 718.1 px or wider keeps the full width.
    if (widest < full) document.setPageSize(QSizeF(widest, page.height()));
}

bool PrintA4Document(QTextDocument& document, QPagedPaintDevice& printer, bool allPages) {
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(kPrintMarginMm, kPrintMarginMm, kPrintMarginMm, kPrintMarginMm),
                                      QPageLayout::Millimeter));
    const int count = document.pageCount();
    // Examples: no ranges prints 1 to count; a range of 2 to 9 on a 5-page document prints 2 to 5.
    const QPageRanges ranges = allPages ? QPageRanges() : printer.pageRanges();
    const int from = ranges.isEmpty() ? 1 : std::max(1, ranges.firstPage());
    const int to = ranges.isEmpty() ? count : std::min(count, ranges.lastPage());
    QPainter painter;
    // A device that cannot be opened makes the whole print fail.
    if (!painter.begin(&printer)) return false;
    const QSizeF page = document.pageSize();
    // The page is the whole printable width; a narrower document (a centred
    // block) stands in its middle.
    const double full = std::max(page.width(), MmToPixels(kA4WidthMm - 2 * kPrintMarginMm));
    // The left offset centres a narrowed page, e.g. (718.1 − 502) / 2 ≈ 108 px.
    const double left = (full - page.width()) / 2;
    // Scale factors map layout pixels to device pixels across the full text width and one page
    // height.
    const double sx = painter.device()->width() / full;
    const double sy = painter.device()->height() / page.height();
    for (int n = from; n <= to; ++n) {
        // A new page comes only between pages, never before the first.
        if (n > from && !printer.newPage()) return false;
        // Page n in document coordinates: page 3 begins at 2 × 1046.9 px.
        const QRectF view(0, (n - 1) * page.height(), page.width(), page.height());
        painter.save();
        painter.scale(sx, sy);
        // Moves page n's top to the device top and shifts it right by the centring offset.
        painter.translate(left, -view.top());
        // The clip keeps lines of neighbouring pages off this one.
        painter.setClipRect(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view;
        // Text is always painted black, whatever the palette.
        context.palette.setColor(QPalette::Text, Qt::black);
        document.documentLayout()->draw(&painter, context);
        painter.restore();
    }
    if (!painter.end()) return false;
    // A PDF file: its text reads back as printed.
    if (auto* file = dynamic_cast<QPrinter*>(&printer);
        file && file->outputFormat() == QPrinter::PdfFormat && !file->outputFileName().isEmpty())
        MapPdfTextToDocumentInFile(file->outputFileName(), document);
    return true;
}

// Redt is owned here and never shown; it only holds the document as read.
TFrmQuickRep::TFrmQuickRep() : Redt(std::make_unique<QTextEdit>()) {
    Redt->setObjectName("Redt");
    Redt->setFont(ReportFont());
    Redt->document()->setDefaultFont(ReportFont());
}

TFrmQuickRep::~TFrmQuickRep() = default;

bool TFrmQuickRep::LoadFile(const std::string& path, std::string* error) {
    std::string bytes;
    // A file that cannot be read sets the error and leaves Redt and Rep as they were.
    if (!ReadFileBytes(path, bytes)) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    RichDocument doc;
    if (!ReadRtf(bytes, doc, error)) return false;
    QtRichText(Redt.get()).SetDocument(doc);

    // A clone, so Rep's measuring device and narrowed page never touch Redt's layout; a second
    // load replaces the earlier report.
    Rep.reset(Redt->document()->clone());
    Rep->setDefaultFont(ReportFont());
    // The text is centred as one block: its lines keep their own alignment,
    // so the columns of the pillar and luck tables stay under each other.
    PaginateForA4(*Rep, device_);
    CentreBlockForA4(*Rep);
    return true;
}

// Zero until a load succeeds.
int TFrmQuickRep::PageCount() const { return Rep ? Rep->pageCount() : 0; }

bool TFrmQuickRep::Print(QPagedPaintDevice& printer, bool allPages) {
    // False when nothing has been loaded.
    return Rep && PrintA4Document(*Rep, printer, allPages);
}

}  // namespace qorvel
