#pragma once
// A text pane whose copy, cut and drag carry plain text only: a long run's
// output would otherwise also go out as HTML, Markdown and ODF, many times
// its size.
//
// A line longer than an edit can lay out at once may be shown as several
// paragraphs, those after the first marked as continuing it
// (QtRichText::kContinuesProperty): copying, cutting, dragging and saving
// give the line whole, as it was written.
#include <QTextEdit>

#include "platform/rich_text_sink.h"

class QTextCursor;
class QTextDocument;

namespace qorvel {

class PlainCopyEdit : public QTextEdit {
public:
    explicit PlainCopyEdit(QWidget* parent = nullptr);

    // What a copy, a cut or a drag of the selection carries (the caller owns it).
    QMimeData* SelectionData() const;

protected:
    QMimeData* createMimeDataFromSelection() const override;
};

// The plain text of the cursor's selection, and of a whole document, with no
// line break before a continuing paragraph.
QString WrittenText(const QTextCursor& selection);
QString WrittenText(const QTextDocument& document);

// The number of characters of the cursor's selection as written: the breaks
// before continuing paragraphs are not counted.
int WrittenLength(const QTextCursor& selection);

// The lines of a pane's document (QtRichText::Document) as they were
// written: every continuing line joined to the line before it.
RichDocument WrittenLines(RichDocument shown);

}  // namespace qorvel
