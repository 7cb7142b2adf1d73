/*
 * Lays items out left to right, starting a new line wherever the next item would pass the right
 * edge, and reports the height needed for a given width. Arrange both measures (for
 * heightForWidth) and places (for setGeometry), so the two always agree. The layout owns its items
 * and deletes every one left at destruction.
 */
#include "mainwindow/wrap_layout.h"

#include <algorithm>

#include <QWidget>

namespace qorvel {

WrapLayout::WrapLayout(QWidget* parent, int spacing) : QLayout(parent), gap_(spacing) {
    setContentsMargins(0, 0, 0, 0);
}

WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void WrapLayout::addItem(QLayoutItem* item) { items_.append(item); }

int WrapLayout::count() const { return static_cast<int>(items_.size()); }

// QList::value gives null for an index out of range, as QLayout expects.
QLayoutItem* WrapLayout::itemAt(int index) const { return items_.value(index); }

QLayoutItem* WrapLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

Qt::Orientations WrapLayout::expandingDirections() const { return {}; }

bool WrapLayout::hasHeightForWidth() const { return true; }

int WrapLayout::heightForWidth(int width) const { return Arrange(QRect(0, 0, width, 0), false); }

QSize WrapLayout::minimumSize() const {
    QSize size;
    // Any item may sit alone on a line, so the minimum is the largest single item.
    for (const QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const {
    // All in one line.
    int width = 0, height = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint();
        width += (width > 0 ? gap_ : 0) + hint.width();
        height = std::max(height, hint.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}

int WrapLayout::Arrange(const QRect& rect, bool place) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.adjusted(m.left(), m.top(), -m.right(), -m.bottom());
    int x = area.x(), y = area.y(), lineHeight = 0;
    // The items of the line being laid out, to centre them on its height.
    QList<QLayoutItem*> line;
    const auto endLine = [&] {
        if (place)
            for (QLayoutItem* item : line) {
                const QRect g = item->geometry();
                // Centred once the line's height is known: a 20-pixel item on a 30-pixel line
                // moves down 5.
                item->setGeometry(QRect(QPoint(g.x(), y + (lineHeight - g.height()) / 2), g.size()));
            }
        line.clear();
    };
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize hint = item->sizeHint().boundedTo(item->maximumSize()).expandedTo(item->minimumSize());
        // x > area.x() keeps at least one item on each line even when it is wider than the area.
        // Example: width 100, gap 6, items 60 and 50: x becomes 66, and 66 + 50 > 100 starts a new
        // line.
        if (x > area.x() && x + hint.width() > area.right() + 1) {
            endLine();
            x = area.x();
            y += lineHeight + gap_;
            lineHeight = 0;
        }
        if (place) {
            // An item wider than the area is narrowed to the area's width.
            item->setGeometry(QRect(QPoint(x, y), QSize(std::min(hint.width(), area.width()), hint.height())));
            line.append(item);
        }
        x += hint.width() + gap_;
        lineHeight = std::max(lineHeight, hint.height());
    }
    endLine();
    // With no items this is just the top and bottom margins.
    return y + lineHeight - rect.y() + m.bottom();
}

}  // namespace qorvel
