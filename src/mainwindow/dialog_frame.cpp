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
#include <QWidget>
#include <QWindow>

namespace qorvel {

namespace {

// The window manager's icon, buttons and padding around a caption.
constexpr int kCaptionDecorations = 130;

bool OnTopWindowShown(const QWidget* besides) {
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        if (w == besides || !w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        const Qt::WindowType type = w->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen) continue;
        return true;
    }
    return false;
}

// The show event comes before the window is mapped; the flag is set on the
// native window, which the window manager reads when it maps it.
class OnTopDialogGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show) return false;
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (!dialog || !dialog->isWindow() || (dialog->windowFlags() & Qt::WindowStaysOnTopHint)) return false;
        QWindow* window = dialog->windowHandle();
        if (!window || (window->flags() & Qt::WindowStaysOnTopHint) || !OnTopWindowShown(dialog)) return false;
        window->setFlags(window->flags() | Qt::WindowStaysOnTopHint);
        return false;
    }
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
    if (OnTopWindowShown(dialog)) dialog->setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

std::unique_ptr<QObject> KeepDialogsAboveOnTopWindows() {
    auto guard = std::make_unique<OnTopDialogGuard>();
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(guard.get());
    return guard;
}

}  // namespace qorvel
