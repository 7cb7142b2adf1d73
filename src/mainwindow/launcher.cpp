/*
 * Implements the desktop launcher with Qt: documents open through their URL and the desktop's
 * handler, and programs start as detached processes.
 */
#include "mainwindow/launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QUrl>

namespace qorvel {

// The path becomes a file URL, so the desktop chooses the application.
bool QtLauncher::OpenDocument(const std::string& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(path)));
}

bool QtLauncher::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                              const std::string& workingFolder) {
    QStringList args;
    for (const std::string& a : arguments) args << QString::fromStdString(a);
    const QString prog = QString::fromStdString(program);
    // With an empty folder, the program runs in the folder that holds it.
    const QString folder =
        workingFolder.empty() ? QFileInfo(prog).absolutePath() : QString::fromStdString(workingFolder);
    return QProcess::startDetached(prog, args, folder);
}

}  // namespace qorvel
