#include "mainwindow/remark_edit.h"

#include <QMimeData>

namespace qorvel {

RemarkEdit::RemarkEdit(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(true); }

void RemarkEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    textCursor().insertText(source->text());
    ensureCursorVisible();
}

}  // namespace qorvel
