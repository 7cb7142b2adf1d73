#include "mainwindow/screen_fit.h"

#include <algorithm>

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMainWindow>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "windowmodels/window_placement.h"

namespace qorvel {

namespace {

// The frame a window manager draws around the client area before the window
// is shown and its real frame is known: the title bar and the borders.
constexpr int kBorder = 6;
constexpr int kTitleBar = 34;

QRect AvailableArea(const QWidget* window) {
    const QScreen* screen = window ? window->screen() : nullptr;
    if (!screen) screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
}

// The frame around the window's client area: the real one once the window
// is shown and framed, else the one assumed.
QMargins FrameOf(const QWidget* window) {
    if (window && window->isVisible()) {
        const QRect outer = window->frameGeometry(), inner = window->geometry();
        if (outer != inner)
            return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                    outer.bottom() - inner.bottom()};
    }
    return {kBorder, kTitleBar, kBorder, kBorder};
}

QSize FrameExtra(const QWidget* window) {
    const QMargins frame = FrameOf(window);
    return {frame.left() + frame.right(), frame.top() + frame.bottom()};
}

}  // namespace

QMargins AssumedFrame() { return FrameOf(nullptr); }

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

namespace {

// The room the controls of a window without a layout take: the extent of its
// children placed by position.
QSize PlacedExtent(const QWidget* window) {
    const QRect r = window->childrenRect();
    return QSize(std::max(0, r.right() + 1), std::max(0, r.bottom() + 1)).expandedTo(window->minimumSize());
}

// Moves the window's contents (its layout and the controls placed without
// one) into a scroll area that fills the window.
void ScrollContents(QWidget* window, const QSize& whole) {
    auto* contents = new QWidget;
    contents->setObjectName(window->objectName() + QStringLiteral("Contents"));
    QLayout* layout = window->layout();
    QList<QWidget*> placed;
    for (QWidget* child : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isWindow()) placed.append(child);
    if (layout) contents->setLayout(layout);  // takes the laid-out controls along
    for (QWidget* child : placed) {
        if (child->parentWidget() == contents) continue;
        const bool shown = !child->isHidden();
        const QPoint at = child->pos();
        child->setParent(contents);
        child->move(at);
        if (shown) child->show();
    }
    if (!layout) contents->setMinimumSize(whole);
    auto* area = new ContentScrollArea(contents, window);
    area->setObjectName(window->objectName() + QStringLiteral("Scroll"));
    auto* column = new QVBoxLayout(window);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(area);
    window->setProperty("qorvelScrolled", true);
}

// Moves a window whose frame reaches past the available area back onto it.
void KeepOnScreen(QWidget* window) {
    const QRect area = AvailableArea(window);
    const QSize extra = FrameExtra(window);
    const QSize outer = window->size() + extra;
    // A window made on screen but not yet framed has its client area, not its
    // frame, where it is moved: its frame will be above and left of it.
    const bool framed = window->geometry().topLeft() != window->pos();
    const QPoint client = window->testAttribute(Qt::WA_WState_Created) && !framed
                              ? QPoint(AssumedFrame().left(), AssumedFrame().top())
                              : QPoint();
    const QPoint at = window->pos() - client;
    const int x = std::max(area.left(), std::min(at.x(), area.right() + 1 - outer.width()));
    const int y = std::max(area.top(), std::min(at.y(), area.bottom() + 1 - outer.height()));
    if (x != at.x() || y != at.y()) window->move(QPoint(x, y) + client);
}

}  // namespace

void FitWindowToScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    const QSize room = ScreenRoom(window);
    QLayout* layout = window->layout();
    const bool mainWindow = qobject_cast<QMainWindow*>(window) != nullptr;
    const bool scrolled = window->property("qorvelScrolled").toBool();
    // The least room the controls need, and the room they ask for.
    QSize least, wanted;
    if (layout) {
        layout->activate();
        least = layout->totalMinimumSize();
        wanted = (layout->sizeConstraint() == QLayout::SetFixedSize ? layout->totalSizeHint() : window->size())
                     .expandedTo(least);
    } else {
        least = PlacedExtent(window);
        wanted = window->size().expandedTo(least);
    }
    if (mainWindow || scrolled || (least.width() <= room.width() && least.height() <= room.height())) {
        FitToScreen(window);
    } else {
        ScrollContents(window, wanted);
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        window->setMinimumSize(QSize(8 * bar, 8 * bar).boundedTo(room));
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window->resize((wanted + QSize(bar + 2, bar + 2)).boundedTo(room));
    }
    KeepOnScreen(window);
}

class ScreenFitGuard::Filter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Show || !watched->isWidgetType() || busy_) return false;
        auto* window = static_cast<QWidget*>(watched);
        // The main window keeps the place and size its settings restore.
        if (!window->isWindow() || qobject_cast<QMainWindow*>(window)) return false;
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop) return false;
        // The window handles its show first; it is fitted before it appears.
        busy_ = true;
        static_cast<QObject*>(window)->event(event);  // QObject::event is public
        busy_ = false;
        FitWindowToScreen(window);
        return true;
    }

private:
    bool busy_ = false;
};

ScreenFitGuard::ScreenFitGuard() : filter_(new Filter) {
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(filter_);
}

ScreenFitGuard::~ScreenFitGuard() { delete filter_; }

namespace {

class LeastSizeWatch : public QObject {
public:
    LeastSizeWatch(QWidget* widget, std::function<void()> refit) : QObject(widget), refit_(std::move(refit)) {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::LayoutRequest || type == QEvent::FontChange || type == QEvent::StyleChange) refit_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> refit_;
};

}  // namespace

void WatchLeastSize(QWidget* widget, std::function<void()> refit) {
    if (widget) new LeastSizeWatch(widget, std::move(refit));
}

void CentreOnScreen(QWidget* window) {
    const QRect area = AvailableArea(window);
    const QSize outer = window->size() + FrameExtra(window);
    window->move(area.left() + std::max(0, (area.width() - outer.width()) / 2),
                 area.top() + std::max(0, (area.height() - outer.height()) / 2));
}

void PlaceBeside(QWidget* window, const QWidget* keep, int usableWidth) {
    if (!keep || !keep->isVisible()) {
        CentreOnScreen(window);
        return;
    }
    const QRect area = AvailableArea(window);
    const QRect kept(keep->mapToGlobal(QPoint(0, 0)), keep->size());
    const QMargins frame = FrameOf(window);
    QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
    if (QLayout* layout = window->layout()) least = least.expandedTo(layout->totalMinimumSize());
    BesideRequest request;
    request.area = {area.x(), area.y(), area.width(), area.height()};
    request.kept = {kept.x(), kept.y(), kept.width(), kept.height()};
    request.frame = {frame.left(), frame.top(), frame.right(), frame.bottom()};
    request.leastWidth = least.width();
    request.leastHeight = least.height();
    request.usableWidth = usableWidth;
    const BesidePlacement placed = PlaceBeside(request);
    if (placed.scrolls && !window->property("qorvelScrolled").toBool()) {
        // Narrower or lower than its controls: they scroll inside the window.
        ScrollContents(window, least);
        const int bar = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        window->setMinimumSize(QSize(8 * bar, 8 * bar));
    }
    // Over the kept part, the window must not hide it for good: a click on
    // the other window brings that one forward. Beside it, it stays on top.
    const bool onTop = !placed.coversKept;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
        const bool shown = window->isVisible();
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        if (shown) window->show();  // a change of flags hides the window
    }
    const WindowGeometry& g = placed.geometry;
    window->resize(g.width, g.height);
    // A window on screen that is not framed yet has its client area, not its
    // frame, where it is moved (as in KeepOnScreen).
    const bool framed = window->geometry().topLeft() != window->pos();
    const QPoint client = window->testAttribute(Qt::WA_WState_Created) && !framed
                              ? QPoint(AssumedFrame().left(), AssumedFrame().top())
                              : QPoint();
    window->move(QPoint(g.left, g.top) + client);
}

namespace {

// Places its window beside the kept part anew once the part has moved on the
// screen: the splitter beside it dragged, its window moved, resized,
// maximized or restored. A window the user has moved or resized away from
// the part stays where it is until the part comes under it.
class BesideFollower : public QObject {
public:
    BesideFollower(QWidget* window, QWidget* keep, int usableWidth)
        : QObject(window), window_(window), keep_(keep), usableWidth_(usableWidth) {
        timer_.setSingleShot(true);
        timer_.setInterval(0);  // the events of one drag step come together
        connect(&timer_, &QTimer::timeout, this, [this] { Follow(); });
        keep->installEventFilter(this);
        if (QWidget* top = keep->window(); top != keep) top->installEventFilter(this);
        Place();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::WindowStateChange:
                if (keep_) timer_.start();
                break;
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QRect Kept() const { return {keep_->mapToGlobal(QPoint(0, 0)), keep_->size()}; }

    void Place() {
        PlaceBeside(window_, keep_, usableWidth_);
        kept_ = keep_ && keep_->isVisible() ? Kept() : QRect();
        placed_ = window_->geometry();
    }

    void Follow() {
        if (!keep_ || !keep_->isVisible() || keep_->window()->isMinimized()) return;
        const QRect kept = Kept();
        if (kept == kept_) return;
        // Left where the user put it, unless the part now lies under it.
        const bool ownPlace = window_->geometry() == placed_;
        if (!ownPlace && !FrameRect(window_).intersects(kept)) {
            kept_ = kept;
            return;
        }
        Place();
    }

    static QRect FrameRect(const QWidget* window) { return window->geometry().marginsAdded(FrameOf(window)); }

    QWidget* window_;
    QPointer<QWidget> keep_;
    int usableWidth_;
    QTimer timer_;
    QRect kept_;    // where the part was at the last placing
    QRect placed_;  // the window's client area as placed then
};

}  // namespace

void KeepBeside(QWidget* window, QWidget* keep, int usableWidth) {
    if (window && keep)
        new BesideFollower(window, keep, usableWidth);
    else if (window)
        PlaceBeside(window, keep, usableWidth);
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
