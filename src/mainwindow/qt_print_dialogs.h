#pragma once
#include <QPointer>
#include <QWidget>

#include "mainwindow/print_dialogs.h"

namespace qorvel {

// The print dialog of the running program: a QPrintDialog over the printer.
class QtPrintDialogs final : public PrintDialogs {
public:
    explicit QtPrintDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    bool Print(QPrinter& printer, PrintRequest& request) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace qorvel
