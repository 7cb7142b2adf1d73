#include "mainwindow/program_end.h"

#include <QCoreApplication>

namespace qorvel {

void QtProgramEnd::EndProgram() {
    if (release_) release_();
    // Not quit(): that closes every window first, and a window may refuse its
    // close; exit() ends the event loops as they are.
    QCoreApplication::exit(0);
}

}  // namespace qorvel
