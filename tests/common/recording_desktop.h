#pragma once
// Test doubles of the desktop services: they record what the commands hand
// over and answer from scripted values.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include <QImage>
#include <QPrinter>

#include "mainwindow/desktop_services.h"

namespace qorvel {

class RecordingClipboard final : public Clipboard {
public:
    void SetText(const std::string& value) override { text = value; }
    std::string Text() const override { return text; }
    void SetImage(const QImage& value) override { image = value; }
    QImage Image() const override { return image; }

    std::string text;
    QImage image;
};

class RecordingLauncher final : public Launcher {
public:
    struct Start {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingFolder;
    };
    bool OpenDocument(const std::string& path) override {
        opened.push_back(path);
        return canOpen;
    }
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& workingFolder = {}) override {
        started.push_back({program, arguments, workingFolder});
        return canStart;
    }

    bool canOpen = true;
    bool canStart = true;
    std::vector<std::string> opened;
    std::vector<Start> started;
};

// Answers the print dialog from `answers` (an empty queue cancels). Printing
// goes to a PDF file: `pdfPath` when set, else whatever the printer holds.
class RecordingPrintDialogs final : public PrintDialogs {
public:
    struct Answer {
        int fromPage = 0;
        int toPage = 0;
        bool selectionOnly = false;
        int copies = 1;
    };
    bool Print(QPrinter& printer, PrintRequest& request) override {
        requests.push_back(request);
        if (answers.empty() || !answers.front()) {
            if (!answers.empty()) answers.pop_front();
            return false;
        }
        const Answer a = *answers.front();
        answers.pop_front();
        request.fromPage = a.fromPage;
        request.toPage = a.toPage;
        request.selectionOnly = a.selectionOnly;
        request.copies = a.copies;
        printer.setCopyCount(a.copies);
        if (landscape) printer.setPageOrientation(QPageLayout::Landscape);
        if (!pdfPath.empty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdfPath));
        }
        return true;
    }

    std::deque<std::optional<Answer>> answers;
    std::string pdfPath;
    bool landscape = false;  // the user turned the page to landscape
    std::vector<PrintRequest> requests;
};

class RecordingProgramEnd final : public ProgramEnd {
public:
    void EndProgram() override { ++ends; }
    int ends = 0;
};

// All four doubles, to put into a window's DesktopServices.
struct RecordingDesktop {
    void InstallInto(DesktopServices& desktop) {
        desktop.clipboard = &clipboard;
        desktop.launcher = &launcher;
        desktop.printDialogs = &printDialogs;
        desktop.programEnd = &programEnd;
    }
    RecordingClipboard clipboard;
    RecordingLauncher launcher;
    RecordingPrintDialogs printDialogs;
    RecordingProgramEnd programEnd;
};

}  // namespace qorvel
