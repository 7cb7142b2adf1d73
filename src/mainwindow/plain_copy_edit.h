#pragma once
// A text pane whose copy, cut and drag carry plain text only: a long run's
// output would otherwise also go out as HTML, Markdown and ODF, many times
// its size.
//
// A line longer than an edit can lay out at once may be shown as several
// paragraphs, those after the first marked as continuing it: copying, cutting,
// dragging and saving give the line whole, as it was written.
#include <QTextEdit>

#include "platform/rich_text_sink.h"

class QTextBlock;
class QTextCursor;
class QTextDocument;

namespace qorvel {

class PlainCopyEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

// Marks the paragraph as the continuation of the one before it.
void MarkContinued(QTextBlock block);

// The plain text of the cursor's selection, and of a whole document, with no
// line break before a continuing paragraph.
QString WrittenText(const QTextCursor& selection);
QString WrittenText(const QTextDocument& document);

// The document's lines as a pane gives them (one for each paragraph), with
// every continuing paragraph joined to the line before it.
RichDocument WrittenLines(const QTextDocument& document, RichDocument shown);

}  // namespace qorvel
