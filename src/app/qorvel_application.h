#pragma once
#include <QApplication>

namespace qorvel {

// The application object of the program. An exception that escapes an event
// handler is shown in a message box and the program goes on.
class QorvelApplication : public QApplication {
public:
    QorvelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows an exception's message (empty for one that is no std::exception).
void ShowException(const char* message);

}  // namespace qorvel
