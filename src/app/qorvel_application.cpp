/*
 * Routes every event through a catch, so an exception escaping a handler becomes a modal critical
 * message box and the event loop goes on.
 */
#include "app/qorvel_application.h"

#include <exception>

#include <QAbstractButton>
#include <QMessageBox>
#include <QString>

namespace qorvel {

QorvelApplication::QorvelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QorvelApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("");
    }
    // Reached only after an exception was shown; the event then counts as unhandled.
    return false;
}

void ShowException(const char* message) {
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), QString::fromUtf8(message),
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    box.exec();
}

}  // namespace qorvel
