// The main window's printing: a pane (whole or its selection) through the
// print window, and the script pane straight to the printer.
#include <memory>
#include <string>

#include <QPrinter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include "mainwindow/frm_main.h"
#include "mainwindow/frm_print.h"
#include "mainwindow/frm_quick_rep.h"
#include "mainwindow/qt_rich_text.h"
#include "platform/ini_file.h"
#include "platform/rtf_writer.h"

namespace qorvel {

namespace {

constexpr const char* kSelectFirst = "请先选择要打印的文字！";
constexpr const char* kPrintQuestion = "准备开始打印吗?";
constexpr const char* kPrintCaption = "打印";
constexpr const char* kPrintError = "打印错误，请检查打印设备！";
constexpr const char* kPrintErrorCaption = "打印错误";

}  // namespace

// Builds a RichDocument, writes it as RTF to a temporary file and hands that file to the print
// window. Returns false with no window shown when there is no selection or the file cannot be
// written, and true once the window has closed.
bool TFrmMain::PrintRichEdit(QTextEdit* pane, bool whole, const std::function<void(TFrmPrint&)>& whileOpen) {
    RichDocument doc;
    if (whole) {
        // For a whole pane the document comes from that pane's sink: Redt and RedtParser have
        // their own, and any other pane falls to remarkSink_.
        doc = (pane == Redt ? *redtSink_ : pane == RedtParser ? *redtParserSink_ : *remarkSink_).Document();
    } else {
        const QTextCursor selection = pane->textCursor();
        if (!selection.hasSelection()) {
            prompts_.Notice(kSelectFirst);
            return false;
        }
        // The selection goes to the clipboard, as a copy does, and its
        // formatted text into a scratch pane that is written out.
        const QTextDocumentFragment fragment = selection.selection();
        if (desktop_.clipboard) desktop_.clipboard->SetText(fragment.toPlainText().toStdString());
        // The scratch pane takes the source pane's font and default font, so text in the fragment
        // without its own font keeps the look it had on screen.
        QTextEdit scratch;
        scratch.setFont(pane->font());
        scratch.document()->setDefaultFont(pane->document()->defaultFont());
        scratch.textCursor().insertFragment(fragment);
        doc = QtRichText(&scratch).Document();
    }

    // The folder and the RTF file inside it are removed when the QTemporaryDir goes out of scope
    // at return, so the print window must be finished with the file before this method ends.
    QTemporaryDir folder;
    // An invalid folder gives an empty path, which is reported the same way as a failed write.
    const std::string path = folder.isValid() ? folder.filePath(QStringLiteral("prt_temp.rtf")).toStdString() : "";
    std::string error;
    if (path.empty() || !WriteFileAtomic(path, WriteRtf(doc), &error)) {
        prompts_.Message("无法写入打印用的临时文件。" + error, kPrintCaption, Prompts::Icon::Error);
        return false;
    }
    TFrmPrint window(prompts_, desktop_, this);
    window.FileName = path;
    FrmPrint = &window;
    // With a callback the window is shown modeless, driven by the callback, then closed. Without
    // one it runs modally.
    if (whileOpen) {
        window.show();
        whileOpen(window);
        window.close();
    } else {
        window.exec();
    }
    // The pointer is cleared before the window, a local, is destroyed.
    FrmPrint = nullptr;
    return true;
}

void TFrmMain::MenuItem19Click() {
    if (!prompts_.Ask(kPrintQuestion, kPrintCaption, Prompts::Icon::Information)) return;
    if (!desktop_.printDialogs) return;
    QPrinter printer(QPrinter::HighResolution);
    PrintDialogs::PrintRequest request;
    request.minPage = 1;
    request.maxPage = 100;
    request.allowPageRange = true;
    request.allowSelection = true;
    request.fromPage = 1;
    if (!desktop_.printDialogs->Print(printer, request)) return;
    printer.setDocName(QString());
    // The pane's document is cloned so pagination works on the copy and leaves the shown pane
    // untouched. The default font is set on the copy explicitly.
    std::unique_ptr<QTextDocument> copy(RedtParser->document()->clone());
    copy->setDefaultFont(RedtParser->document()->defaultFont());
    QImage device;
    PaginateForA4(*copy, device);
    // A failed print is reported only after the printer dialog was accepted. Cancelling it earlier
    // returns with no message.
    if (!PrintA4Document(*copy, printer, true)) prompts_.Message(kPrintError, kPrintErrorCaption, Prompts::Icon::Error);
}

}  // namespace qorvel
