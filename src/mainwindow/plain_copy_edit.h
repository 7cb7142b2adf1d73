#pragma once
// A text pane whose copy, cut and drag carry plain text only: a long run's
// output would otherwise also go out as HTML, Markdown and ODF, many times
// its size.
#include <QTextEdit>

namespace qorvel {

class PlainCopyEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

}  // namespace qorvel
