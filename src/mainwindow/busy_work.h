#pragma once
#include <QPointer>
#include <QString>

class QLabel;
class QWidget;

namespace qorvel {

// A long command that runs on the window's own thread (a command on the case
// data as a whole): for as long as the object lives the pointer is the busy
// cursor and `note` shows `text`. The window is painted anew first, so that
// a dialog that has just closed over it leaves no picture behind and the
// note is on screen before the work holds the window. The note goes back to
// what it showed before. Messages about the result are shown after the end
// of the scope, under the usual pointer.
class BusyWork {
public:
    BusyWork(QWidget* window, QLabel* note, const QString& text);
    ~BusyWork();
    BusyWork(const BusyWork&) = delete;
    BusyWork& operator=(const BusyWork&) = delete;

    // Whether a BusyWork is alive now.
    static bool Active();

private:
    QPointer<QLabel> note_;
    QString oldText_;
    bool oldVisible_ = false;
};

}  // namespace qorvel
