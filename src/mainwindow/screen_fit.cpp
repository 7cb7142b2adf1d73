#include "mainwindow/screen_fit.h"

#include <algorithm>

#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace qorvel {

namespace {

// The frame a window manager draws around the client area before the window
// is shown and its real frame is known: the title bar and the borders.
constexpr int kFrameWidth = 12;
constexpr int kFrameHeight = 40;

QRect AvailableArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

QSize FrameExtra(const QWidget* window) {
    if (window && window->isVisible()) {
        const QSize extra = window->frameGeometry().size() - window->geometry().size();
        if (extra.width() > 0 || extra.height() > 0) return extra;
    }
    return {kFrameWidth, kFrameHeight};
}

}  // namespace

QSize ScreenRoom(const QWidget* window) { return AvailableArea(window).size() - FrameExtra(window); }

void FitToScreen(QWidget* window) {
    const QSize room = ScreenRoom(window);
    QLayout* layout = window->layout();
    const bool fixed = layout && layout->sizeConstraint() == QLayout::SetFixedSize;
    QSize wanted = fixed ? layout->sizeHint() : window->size();
    if (fixed) wanted = wanted.expandedTo(window->minimumSize());
    if (wanted.width() <= room.width() && wanted.height() <= room.height()) return;
    // Contents cut in height scroll and need the room of a vertical scroll bar.
    if (wanted.height() > room.height()) wanted.rwidth() += window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const QSize size = wanted.boundedTo(room);
    if (fixed) {
        layout->setSizeConstraint(QLayout::SetDefaultConstraint);
        window->setMinimumSize(layout->minimumSize().boundedTo(room));
        window->setMaximumSize(wanted);
    } else {
        window->setMinimumSize(window->minimumSize().boundedTo(room));
    }
    window->resize(size);
}

void CentreOnScreen(QWidget* window) {
    const QRect area = AvailableArea(window);
    const QSize outer = window->size() + FrameExtra(window);
    window->move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                 area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

ContentScrollArea::ContentScrollArea(QWidget* contents, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setWidget(contents);
}

QSize ContentScrollArea::sizeHint() const {
    const QWidget* contents = widget();
    if (!contents) return QScrollArea::sizeHint();
    const QSize whole =
        contents->sizeHint().expandedTo(contents->minimumSizeHint()).expandedTo(contents->minimumSize());
    return whole + QSize(2 * frameWidth(), 2 * frameWidth());
}

QSize ContentScrollArea::minimumSizeHint() const {
    // Down to a few lines either way: a screen smaller than the contents scrolls them.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return {4 * bar, 4 * bar};
}

}  // namespace qorvel
