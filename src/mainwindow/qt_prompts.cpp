/*
 * Shows the program's message boxes, input boxes and file, font, colour and folder dialogs with
 * Qt, each owned by the window AskingWindow picks. Texts are cut to fixed limits by BoxText before
 * they are shown, and the standard buttons get fixed captions. WindowPrompts forwards each call to
 * another Prompts; a Scope makes its window the asking one on a QtPrompts and puts back the
 * previous one when the call returns, so nested calls unwind in order. Input boxes either block in
 * exec or, in InputOrStop, stay non-modal in their own event loop, which a stop button or a polled
 * callback can end.
 */
#include "mainwindow/qt_prompts.h"

#include <cstdint>

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "mainwindow/dialog_frame.h"
#include "platform/bounded_text.h"

namespace qorvel {

// The checks run in order: a visible asking widget gives its top-level window, and a hidden one is
// passed over.
QWidget* AskingWindow(QWidget* asking, QWidget* fallback) {
    if (asking && asking->isVisible()) return asking->window();
    // An open modal dialog comes before the active window, so a box asked while another dialog is
    // up opens over that dialog.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
    // The fallback may be null (the parent defaults to nullptr), and the box then has no owner.
    return fallback;
}

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Prompts::Icon::None, and any value the switch does not list, gets no icon.
QMessageBox::Icon BoxIcon(Prompts::Icon icon) {
    switch (icon) {
        case Prompts::Icon::Information: return QMessageBox::Information;
        case Prompts::Icon::Warning: return QMessageBox::Warning;
        case Prompts::Icon::Error: return QMessageBox::Critical;
        case Prompts::Icon::Question: return QMessageBox::Question;
        case Prompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// A box shows at most this much of its text, so that no text can make it
// freeze the window while it is laid out, or outgrow the screen. A message
// box wraps a long text at about 30 CJK characters (60 columns), and a line
// that will not wrap anywhere by itself once it reaches its widest.
constexpr BoxTextLimits kBoxLimits{600, 24, 60, SIZE_MAX};
// The input box's prompt is word-wrapped, with places to wrap in long runs.
constexpr BoxTextLimits kPromptLimits{600, 12, 80, 60};

// Texts go in as plain text, never as rich text.
int RunBox(QWidget* parent, QMessageBox::Icon icon, const std::string& caption, const std::string& text,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton) {
    // An empty caption falls back to the application's display name, and the text is cut to
    // kBoxLimits before the box is built.
    QMessageBox box(icon, q(caption.empty() ? QApplication::applicationDisplayName().toStdString() : caption),
                    q(BoxText(text, kBoxLimits)), buttons, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    // The buttons speak the interface's language whatever translations are installed.
    static const struct {
        QMessageBox::StandardButton button;
        const char* text;
    } kCaptions[] = {{QMessageBox::Ok, "确定"}, {QMessageBox::Yes, "是(&Y)"}, {QMessageBox::No, "否(&N)"}};
    // box.button returns null for a button the box lacks, so a box with only Ok renames only Ok.
    for (const auto& c : kCaptions)
        if (QAbstractButton* b = box.button(c.button)) b->setText(QString::fromUtf8(c.text));
    FrameDialog(&box);
    KeepAboveOnTopWindows(&box);
    return box.exec();
}

}  // namespace

void QtPrompts::Notice(const std::string& text) {
    RunBox(Owner(), QMessageBox::NoIcon, {}, text, QMessageBox::Ok, QMessageBox::Ok);
}

void QtPrompts::Message(const std::string& text, const std::string& caption, Icon icon) {
    RunBox(Owner(), BoxIcon(icon), caption, text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtPrompts::Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo) {
    // With defaultNo, No is the default button, so Enter declines; any result other than Yes
    // counts as false.
    return RunBox(Owner(), BoxIcon(icon), caption, text, QMessageBox::Yes | QMessageBox::No,
                  defaultNo ? QMessageBox::No : QMessageBox::Yes) == QMessageBox::Yes;
}

namespace {

// The input box with its caption, prompt (bounded) and initial text.
void SetUpInputBox(QInputDialog& dlg, const std::string& caption, const std::string& prompt, const std::string& value) {
    // An empty caption stays empty here; only the message boxes fall back to the application's
    // name.
    dlg.setWindowTitle(q(caption));
    dlg.setLabelText(q(BoxText(prompt, kPromptLimits)));
    // Word wrap goes on the first QLabel found among the dialog's children; when none is found the
    // prompt stays unwrapped.
    if (auto* label = dlg.findChild<QLabel*>()) label->setWordWrap(true);
    dlg.setTextValue(q(value));
    dlg.setOkButtonText(QString::fromUtf8("确定"));
    dlg.setCancelButtonText(QString::fromUtf8("取消"));
}

// What the stop button ends the input box with.
constexpr int kStopResult = 2;
// How often the box looks whether the task has been stopped elsewhere.
constexpr int kStopPollMs = 50;

}  // namespace

// A blocking modal box: Cancel or a close returns false, and `value` changes only on OK.
bool QtPrompts::Input(const std::string& caption, const std::string& prompt, std::string& value) {
    QInputDialog dlg(Owner());
    SetUpInputBox(dlg, caption, prompt, value);
    FrameDialog(&dlg);
    KeepAboveOnTopWindows(&dlg);
    if (dlg.exec() != QDialog::Accepted) return false;
    value = dlg.textValue().toStdString();
    return true;
}

// The box stays above the window that asks but does not block it: a close of
// that window, or its own stop button, has to reach the task while the box is
// up. It waits in an event loop of its own.
Prompts::InputEnd QtPrompts::InputOrStop(const std::string& caption, const std::string& prompt, std::string& value,
                                         const std::function<bool()>& stopped) {
    // A task that is already stopped gets kStop before any box is built.
    if (stopped && stopped()) return InputEnd::kStop;
    QInputDialog dlg(Owner());
    SetUpInputBox(dlg, caption, prompt, value);
    // Non-modal, so that a close of the owner window still gets through while the box is up.
    dlg.setWindowModality(Qt::NonModal);
    if (auto* buttons = dlg.findChild<QDialogButtonBox*>()) {
        // The stop button is added only when the dialog's button box is found; without it only the
        // polled callback can stop the box.
        QPushButton* stop = buttons->addButton(QString::fromUtf8("停止运行"), QDialogButtonBox::DestructiveRole);
        stop->setObjectName("StopRunButton");
        // Turning off auto-default keeps the stop button from becoming the default button when it
        // has focus, so Enter goes on confirming.
        stop->setAutoDefault(false);
        QObject::connect(stop, &QPushButton::clicked, &dlg, [&dlg] { dlg.done(kStopResult); });
    }
    // The timer is declared after the dialog and so destroyed before it; the lambda's references
    // to `dlg` and `stopped` are never used after they are gone.
    QTimer watch;
    if (stopped) {
        // Every 50 ms the callback is asked, and a true answer ends the box with kStopResult, as
        // the button does.
        QObject::connect(&watch, &QTimer::timeout, &dlg, [&dlg, &stopped] {
            if (stopped()) dlg.done(kStopResult);
        });
        watch.start(kStopPollMs);
    }
    FrameDialog(&dlg);
    KeepAboveOnTopWindows(&dlg);
    QEventLoop loop;
    QObject::connect(&dlg, &QDialog::finished, &loop, &QEventLoop::quit);
    dlg.show();
    dlg.raise();
    dlg.activateWindow();
    // Blocks here, handling events, until `finished` fires on OK, Cancel, a close or
    // done(kStopResult).
    loop.exec(QEventLoop::DialogExec);
    // kStopResult is neither Accepted nor Rejected, so it is checked first; any other result that
    // is not Accepted counts as cancelled and leaves `value` as it was.
    if (dlg.result() == kStopResult) return InputEnd::kStop;
    if (dlg.result() != QDialog::Accepted) return InputEnd::kCancelled;
    value = dlg.textValue().toStdString();
    return InputEnd::kConfirmed;
}

namespace {

// Preselects the request's filter and reports the one chosen.
void SelectFilter(QFileDialog& dlg, const Prompts::FileRequest& r) {
    const QStringList filters = dlg.nameFilters();
    // Index 0, negative indexes and indexes past the end select nothing, and the dialog keeps its
    // own default filter.
    if (r.filterIndex > 0 && r.filterIndex < filters.size()) dlg.selectNameFilter(filters[r.filterIndex]);
}

// Cancelling gives an invalid QColor, which callers take to mean no choice.
QColor AskColor(const QColor& initial, QWidget* owner) {
    QColorDialog dlg(initial, owner);
    dlg.setWindowTitle(QString::fromUtf8("颜色"));
    KeepAboveOnTopWindows(&dlg);
    return dlg.exec() == QDialog::Accepted ? dlg.selectedColor() : QColor();
}

void ReportFilter(const QFileDialog& dlg, const Prompts::FileRequest& r) {
    if (r.chosenFilter == nullptr) return;
    // indexOf gives -1 when the selected filter is not in the list, and that is reported as 0.
    const int index = static_cast<int>(dlg.nameFilters().indexOf(dlg.selectedNameFilter()));
    *r.chosenFilter = index < 0 ? 0 : index;
}

}  // namespace

// Only one existing file can be picked; cancelling, or accepting with nothing selected, gives an
// empty string, and the filter is reported only for a pick.
std::string QtPrompts::OpenFile(const FileRequest& r) {
    QFileDialog dlg(Owner(), q(r.caption), q(r.folder), q(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (!r.fileName.empty()) dlg.selectFile(q(r.fileName));
    SelectFilter(dlg, r);
    KeepAboveOnTopWindows(&dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    ReportFilter(dlg, r);
    return dlg.selectedFiles().first().toStdString();
}

// Several existing files; cancelling gives an empty vector, and the paths come in the order of the
// dialog's selection.
std::vector<std::string> QtPrompts::OpenFiles(const FileRequest& r) {
    QFileDialog dlg(Owner(), q(r.caption), q(r.folder), q(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFiles);
    SelectFilter(dlg, r);
    KeepAboveOnTopWindows(&dlg);
    if (dlg.exec() != QDialog::Accepted) return {};
    ReportFilter(dlg, r);
    std::vector<std::string> paths;
    for (const QString& f : dlg.selectedFiles()) paths.push_back(f.toStdString());
    return paths;
}

std::string QtPrompts::SaveFile(const FileRequest& r) {
    QFileDialog dlg(Owner(), q(r.caption), q(r.folder), q(r.filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    // The dialog adds the default suffix when the typed name has none.
    if (!r.defaultSuffix.empty()) dlg.setDefaultSuffix(q(r.defaultSuffix));
    if (!r.fileName.empty()) dlg.selectFile(q(r.fileName));
    SelectFilter(dlg, r);
    KeepAboveOnTopWindows(&dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    ReportFilter(dlg, r);
    return dlg.selectedFiles().first().toStdString();
}

bool QtPrompts::ChooseFont(FontChoice& choice) {
    QFont initial(q(choice.family));
    // A size of 0 or less keeps QFont's default size.
    if (choice.pointSize > 0) initial.setPointSize(choice.pointSize);
    initial.setBold(choice.bold);
    initial.setItalic(choice.italic);
    QFontDialog dlg(initial, Owner());
    dlg.setWindowTitle(QString::fromUtf8("字体"));
    // The size stays: a size picked in the dialog is put back at once.
    QObject::connect(&dlg, &QFontDialog::currentFontChanged, &dlg,
                     [&dlg, size = choice.sizeLocked ? initial.pointSize() : 0](const QFont& f) {
                         if (size > 0 && f.pointSize() != size) {
                             QFont kept = f;
                             kept.setPointSize(size);
                             dlg.setCurrentFont(kept);
                         }
                     });
    KeepAboveOnTopWindows(&dlg);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QFont chosen = dlg.selectedFont();
    // The colour is asked only after the font is accepted; cancelling it returns false before any
    // field of `choice` is written, so the whole choice is left unchanged.
    if (choice.withColor) {
        const QColor color = AskColor(QColor::fromRgb(static_cast<QRgb>(choice.rgb)), Owner());
        if (!color.isValid()) return false;
        // Masking drops the alpha byte: 0xFF336699 becomes 0x336699.
        choice.rgb = static_cast<int>(color.rgb() & 0xFFFFFF);
    }
    choice.family = chosen.family().toStdString();
    choice.bold = chosen.bold();
    choice.italic = chosen.italic();
    // The size is written back only when it is not locked and positive; a font sized in pixels has
    // a point size of -1 and keeps the old size.
    if (!choice.sizeLocked && chosen.pointSize() > 0) choice.pointSize = chosen.pointSize();
    return true;
}

bool QtPrompts::ChooseColor(int& rgb) {
    const QColor color = AskColor(QColor::fromRgb(static_cast<QRgb>(rgb)), Owner());
    if (!color.isValid()) return false;
    // `rgb` changes only when a colour was accepted, masked to its 24 RGB bits.
    rgb = static_cast<int>(color.rgb() & 0xFFFFFF);
    return true;
}

// Only folders are shown; cancelling gives an empty string.
std::string QtPrompts::ChooseFolder(const std::string& caption, const std::string& folder) {
    QFileDialog dlg(Owner(), q(caption), q(folder));
    dlg.setFileMode(QFileDialog::Directory);
    dlg.setOption(QFileDialog::ShowDirsOnly);
    KeepAboveOnTopWindows(&dlg);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().first().toStdString();
}

// While a window's prompts run, the program's Qt prompts know who asks.
class WindowPrompts::Scope {
public:
    // When `inner` is not a QtPrompts the scope does nothing, so a WindowPrompts wrapped around
    // another WindowPrompts leaves the owner to the inner one's window.
    Scope(Prompts& inner, QWidget* window) : qt_(dynamic_cast<QtPrompts*>(&inner)) {
        if (!qt_) return;
        // The previous asking window is kept so that when scopes are nested, the outer window is
        // put back on the way out.
        previous_ = qt_->asking();
        qt_->setAsking(window);
    }
    ~Scope() {
        if (qt_) qt_->setAsking(previous_);
    }
    // Not copyable, so the asking window is put back only once.
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    QtPrompts* qt_;
    // A QPointer, so that a previous window deleted during the call is put back as null rather
    // than as a dangling pointer.
    QPointer<QWidget> previous_;
};

void WindowPrompts::Notice(const std::string& text) {
    // The scope lives as long as the forwarded call; its destructor puts back the previous asking
    // window on return, or when the call throws.
    Scope scope(inner_, window_);
    inner_.Notice(text);
}

void WindowPrompts::Message(const std::string& text, const std::string& caption, Icon icon) {
    Scope scope(inner_, window_);
    inner_.Message(text, caption, icon);
}

bool WindowPrompts::Ask(const std::string& text, const std::string& caption, Icon icon, bool defaultNo) {
    Scope scope(inner_, window_);
    return inner_.Ask(text, caption, icon, defaultNo);
}

bool WindowPrompts::Input(const std::string& caption, const std::string& prompt, std::string& value) {
    Scope scope(inner_, window_);
    return inner_.Input(caption, prompt, value);
}

Prompts::InputEnd WindowPrompts::InputOrStop(const std::string& caption, const std::string& prompt, std::string& value,
                                             const std::function<bool()>& stopped) {
    Scope scope(inner_, window_);
    // This box is non-modal, and this window stays the asking one until the box's own event loop
    // ends.
    return inner_.InputOrStop(caption, prompt, value, stopped);
}

std::string WindowPrompts::OpenFile(const FileRequest& request) {
    Scope scope(inner_, window_);
    return inner_.OpenFile(request);
}

std::string WindowPrompts::SaveFile(const FileRequest& request) {
    Scope scope(inner_, window_);
    return inner_.SaveFile(request);
}

std::vector<std::string> WindowPrompts::OpenFiles(const FileRequest& request) {
    Scope scope(inner_, window_);
    return inner_.OpenFiles(request);
}

bool WindowPrompts::ChooseFont(FontChoice& font) {
    Scope scope(inner_, window_);
    return inner_.ChooseFont(font);
}

bool WindowPrompts::ChooseColor(int& rgb) {
    Scope scope(inner_, window_);
    return inner_.ChooseColor(rgb);
}

std::string WindowPrompts::ChooseFolder(const std::string& caption, const std::string& folder) {
    // The folder dialog, too, is owned by this window while it is open.
    Scope scope(inner_, window_);
    return inner_.ChooseFolder(caption, folder);
}

}  // namespace qorvel
