#pragma once

class QPrinter;
class QWidget;

namespace qorvel {

// The print dialog of the program's print commands.
class PrintDialogs {
public:
    // What the user may choose and what was chosen. Pages count from 1; a
    // range of 0..0 means all pages.
    struct PrintRequest {
        int minPage = 1;
        int maxPage = 1;
        bool allowPageRange = false;
        bool allowSelection = false;
        // Chosen:
        int fromPage = 0;
        int toPage = 0;
        bool selectionOnly = false;
        int copies = 1;
        // The window that asks, which owns the dialog (else the program's
        // active window does).
        QWidget* owner = nullptr;
    };

    virtual ~PrintDialogs() = default;
    // Shows the print dialog over `printer` (which it sets up: device, page,
    // orientation, copies); true when the user chose to print.
    virtual bool Print(QPrinter& printer, PrintRequest& request) = 0;
};

}  // namespace qorvel
