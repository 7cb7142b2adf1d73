#include "mainwindow/busy_work.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QWidget>

namespace qorvel {

namespace {

int gActive = 0;

}  // namespace

BusyWork::BusyWork(QWidget* window, QLabel* note, const QString& text) : note_(note) {
    ++gActive;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (note_) {
        oldText_ = note_->text();
        oldVisible_ = note_->isVisible();
        note_->setText(text);
        note_->show();
    }
    // Only the layout that the note asks for runs here, never a timer or
    // an input event: the work starts from the state the command checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window) window->window()->repaint();
}

BusyWork::~BusyWork() {
    if (note_) {
        note_->setText(oldText_);
        note_->setVisible(oldVisible_);
    }
    QApplication::restoreOverrideCursor();
    --gActive;
}

bool BusyWork::Active() { return gActive > 0; }

}  // namespace qorvel
