/*
 * Creates the desktop's own clipboard, launcher, print dialogs and program end, owns them, and
 * points the public service pointers at them, so commands reach these until a test swaps in a
 * double.
 */
#include "mainwindow/desktop_services.h"

#include "mainwindow/qt_print_dialogs.h"

namespace qorvel {

DesktopServices::DesktopServices()
    : ownClipboard(std::make_unique<QtClipboard>()),
      ownLauncher(std::make_unique<QtLauncher>()),
      ownPrintDialogs(std::make_unique<QtPrintDialogs>()),
      ownProgramEnd(std::make_unique<QtProgramEnd>()) {
    // The pointers are aimed only after all four owned objects exist; replacing a pointer later
    // leaves the owned object in place.
    clipboard = ownClipboard.get();
    launcher = ownLauncher.get();
    printDialogs = ownPrintDialogs.get();
    programEnd = ownProgramEnd.get();
}

DesktopServices::~DesktopServices() = default;

}  // namespace qorvel
