/*
 * Sends the program's clipboard text and pictures to the desktop clipboard of QGuiApplication,
 * converting text between UTF-8 std::string and QString.
 */
#include "mainwindow/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace qorvel {

void QtClipboard::SetText(const std::string& text) {
    // The explicit byte count means the string needs no terminator and any embedded NUL bytes are
    // kept.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

std::string QtClipboard::Text() const { return QGuiApplication::clipboard()->text().toStdString(); }

void QtClipboard::SetImage(const QImage& image) { QGuiApplication::clipboard()->setImage(image); }

QImage QtClipboard::Image() const { return QGuiApplication::clipboard()->image(); }

}  // namespace qorvel
