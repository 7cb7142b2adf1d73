#include "mainwindow/plain_copy_edit.h"

#include <QMimeData>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace qorvel {

QMimeData* PlainCopyEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(textCursor().selection().toPlainText());
    return data;
}

}  // namespace qorvel
