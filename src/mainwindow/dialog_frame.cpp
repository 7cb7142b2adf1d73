#include "mainwindow/dialog_frame.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace qorvel {

namespace {

// The window manager's icon, buttons and padding around a caption.
constexpr int kCaptionDecorations = 130;

// A dialog put above the program's on-top windows carries this while it is
// there; a window that stays on top by its own design (the tips, the phrase
// window) does not.
constexpr const char* kRaisedProperty = "qorvelAboveOnTopWindows";

bool Raised(const QWidget* w) { return w->property(kRaisedProperty).toBool(); }

bool OwnOnTopWindow(const QWidget* w) { return (w->windowFlags() & Qt::WindowStaysOnTopHint) && !Raised(w); }

// Whether a window of the program that stays on top is really shown: visible
// and not minimised.
bool OnTopWindowShown(const QWidget* besides) {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == besides || !w->isVisible() || w->isMinimized() || !OwnOnTopWindow(w)) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
        return true;
    }
    return false;
}

// Puts a dialog above the on-top windows or takes it back among the other
// windows. Once the dialog has its native window the flag goes straight onto
// that (the window manager follows it while the dialog stays shown); a
// widget's own flag change would hide the dialog.
void SetRaised(QWidget* dialog, bool above) {
    if (Raised(dialog) == above) return;
    dialog->setProperty(kRaisedProperty, above);
    Qt::WindowFlags flags = dialog->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, above);
    QWindow* window = dialog->windowHandle();
    if (!window) {
        dialog->setWindowFlags(flags);
        return;
    }
    dialog->overrideWindowFlags(flags);
    window->setFlags(window->flags().setFlag(Qt::WindowStaysOnTopHint, above));
}

// A dialog is above the on-top windows exactly while one of them is shown:
// checked as each dialog shows, and for every shown dialog whenever an on-top
// window shows, hides, closes or is minimised or restored. The show event
// comes before the window is mapped, so the window manager reads the flag
// when it maps the dialog.
class OnTopDialogGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::Hide && type != QEvent::Close && type != QEvent::WindowStateChange)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isWindow()) return false;
        if (OwnOnTopWindow(widget)) {
            LaterPlaceShownDialogs();
            return false;
        }
        if (type == QEvent::Show && qobject_cast<QDialog*>(widget) && widget->windowHandle())
            SetRaised(widget, OnTopWindowShown(widget));
        return false;
    }

private:
    // Once the event is through: a window that hides is visible while its
    // hide event is sent.
    void LaterPlaceShownDialogs() {
        if (pending_) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] {
            pending_ = false;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible() && (qobject_cast<QDialog*>(w) || Raised(w)) && !OwnOnTopWindow(w))
                    SetRaised(w, OnTopWindowShown(w));
        });
    }

    bool pending_ = false;
};

}  // namespace

int CaptionWidth(const QWidget* window, const QString& caption) {
    // The platform appends the program's name unless the caption ends with it.
    QString shown = caption;
    const QString program = QGuiApplication::applicationDisplayName();
    if (!program.isEmpty() && !shown.endsWith(program))
        shown += (shown.isEmpty() ? QString() : QStringLiteral(" — ")) + program;
    QFont font = window ? window->font() : QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(shown) + kCaptionDecorations;
}

void FrameDialog(QWidget* dialog) {
    dialog->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QLayout* layout = dialog->layout();
    if (!layout) {
        dialog->setMinimumWidth(CaptionWidth(dialog, dialog->windowTitle()));
        return;
    }
    // A spacer of no height holds the width without adding a row of spacing.
    auto* wide =
        new QSpacerItem(CaptionWidth(dialog, dialog->windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    if (auto* grid = qobject_cast<QGridLayout*>(layout))
        grid->addItem(wide, grid->rowCount(), 0, 1, std::max(1, grid->columnCount()));
    else
        layout->addItem(wide);
    if (!qobject_cast<QMessageBox*>(dialog)) layout->setSizeConstraint(QLayout::SetFixedSize);
}

void KeepAboveOnTopWindows(QWidget* dialog) {
    if (!OwnOnTopWindow(dialog)) SetRaised(dialog, OnTopWindowShown(dialog));
}

std::unique_ptr<QObject> KeepDialogsAboveOnTopWindows() {
    auto guard = std::make_unique<OnTopDialogGuard>();
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(guard.get());
    return guard;
}

}  // namespace qorvel
