/*
 * Runs Qt's print dialog over the given printer and writes the user's choices of page range,
 * selection and copies back into the request.
 */
#include "mainwindow/qt_print_dialogs.h"

#include <QPrintDialog>
#include <QPrinter>

#include "mainwindow/qt_prompts.h"

namespace qorvel {

bool QtPrintDialogs::Print(QPrinter& printer, PrintRequest& r) {
    // Owned by the window that asks, so that it never opens behind one that stays on top.
    QPrintDialog dlg(&printer, AskingWindow(r.owner, parent_));
    dlg.setWindowTitle(QString::fromUtf8("打印"));
    QAbstractPrintDialog::PrintDialogOptions options = dlg.options();
    options.setFlag(QAbstractPrintDialog::PrintPageRange, r.allowPageRange);
    options.setFlag(QAbstractPrintDialog::PrintSelection, r.allowSelection);
    dlg.setOptions(options);
    if (r.allowPageRange) dlg.setMinMax(r.minPage, r.maxPage);
    if (dlg.exec() != QDialog::Accepted) return false;
    // A selection and a page range exclude each other; any other range, such as all pages, is
    // stored as 0..0, which the request reads as all pages.
    r.selectionOnly = dlg.printRange() == QAbstractPrintDialog::Selection;
    if (dlg.printRange() == QAbstractPrintDialog::PageRange) {
        r.fromPage = dlg.fromPage();
        r.toPage = dlg.toPage();
    } else {
        r.fromPage = r.toPage = 0;
    }
    // The copy count is read back from the printer, which the accepted dialog has set up.
    r.copies = printer.copyCount();
    return true;
}

}  // namespace qorvel
