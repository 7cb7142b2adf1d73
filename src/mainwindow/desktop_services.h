#pragma once
#include <memory>

#include "mainwindow/clipboard.h"
#include "mainwindow/launcher.h"
#include "mainwindow/print_dialogs.h"
#include "mainwindow/program_end.h"

namespace qorvel {

// The desktop a window's commands reach: clipboard, launcher, print dialog and
// the end of the program. Each starts as the desktop's own form; a test puts
// its doubles in place of them.
struct DesktopServices {
    DesktopServices();
    ~DesktopServices();
    DesktopServices(const DesktopServices&) = delete;
    DesktopServices& operator=(const DesktopServices&) = delete;

    Clipboard* clipboard = nullptr;
    Launcher* launcher = nullptr;
    PrintDialogs* printDialogs = nullptr;
    ProgramEnd* programEnd = nullptr;

    // The desktop's forms, used until a double replaces them.
    std::unique_ptr<QtClipboard> ownClipboard;
    std::unique_ptr<QtLauncher> ownLauncher;
    std::unique_ptr<PrintDialogs> ownPrintDialogs;
    std::unique_ptr<QtProgramEnd> ownProgramEnd;
};

}  // namespace qorvel
