/*
 * Puts the two arrows in a vertical layout with no margins and sends both buttons' clicks to
 * Press, which callers may also use directly; Press asks changing, moves the position one step
 * within the range, then reports through clicked.
 */
#include "mainwindow/up_down.h"

#include <algorithm>

#include <QToolButton>
#include <QVBoxLayout>

namespace qorvel {

TUpDown::TUpDown(QWidget* parent) : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    for (QToolButton* b : {up_, down_}) {
        b->setArrowType(b == up_ ? Qt::UpArrow : Qt::DownArrow);
        // Holding an arrow repeats the click, and each repeat goes through Press.
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        b->setFixedWidth(18);
        box->addWidget(b);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Press(Button::Up); });
    connect(down_, &QToolButton::clicked, this, [this] { Press(Button::Down); });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

void TUpDown::SetPosition(int p) { position_ = std::clamp(p, min_, max_); }

void TUpDown::SetRange(int min, int max) {
    min_ = min;
    // Raising max to at least min keeps std::clamp's precondition min <= max.
    max_ = std::max(min, max);
    SetPosition(position_);
}

void TUpDown::Press(Button button) {
    if (changing && !changing(button)) return;
    // At a bound the position stays, yet clicked still runs.
    SetPosition(position_ + (button == Button::Up ? 1 : -1));
    if (clicked) clicked(button);
}

}  // namespace qorvel
