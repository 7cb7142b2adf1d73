#include "mainwindow/program_end.h"

#include <QCoreApplication>

namespace qorvel {

void QtProgramEnd::EndProgram() {
    if (release_) release_();
    QCoreApplication::quit();
}

}  // namespace qorvel
