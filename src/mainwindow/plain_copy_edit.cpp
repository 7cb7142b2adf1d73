#include "mainwindow/plain_copy_edit.h"

#include <vector>

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "mainwindow/qt_rich_text.h"

namespace qorvel {

namespace {

// The breaks before continuing paragraphs from position `from` to `to`, as
// offsets from `from`.
std::vector<qsizetype> ContinuedBreaks(const QTextDocument& document, int from, int to) {
    std::vector<qsizetype> breaks;
    for (QTextBlock b = document.findBlock(from).next(); b.isValid() && b.position() <= to; b = b.next()) {
        const int at = b.position() - 1;
        if (at >= from && at < to && QtRichText::Continues(b)) breaks.push_back(at - from);
    }
    return breaks;
}

// `plain` is the plain text of the document from position `from` on, one
// character for each position (a paragraph's end as "\n"): the line breaks
// before continuing paragraphs are taken out.
QString JoinContinued(const QTextDocument& document, int from, QString plain) {
    const std::vector<qsizetype> breaks = ContinuedBreaks(document, from, from + static_cast<int>(plain.size()));
    if (breaks.empty()) return plain;
    QString text;
    text.reserve(plain.size() - static_cast<qsizetype>(breaks.size()));
    qsizetype start = 0;
    for (const qsizetype at : breaks) {
        text.append(QStringView(plain).mid(start, at - start));
        start = at + 1;
    }
    text.append(QStringView(plain).mid(start));
    return text;
}

}  // namespace

PlainCopyEdit::PlainCopyEdit(QWidget* parent) : QTextEdit(parent) {
    // At the start of an empty continuing paragraph the caret takes the
    // format of the break before it: what is typed or pasted there, and a
    // break typed after it, must not carry the mark.
    connect(this, &QTextEdit::currentCharFormatChanged, this, [this](const QTextCharFormat& format) {
        if (!format.hasProperty(QtRichText::kContinuesProperty) || textCursor().hasSelection()) return;
        QTextCharFormat plain = format;
        plain.clearProperty(QtRichText::kContinuesProperty);
        setCurrentCharFormat(plain);
    });
}

QMimeData* PlainCopyEdit::SelectionData() const {
    auto* data = new QMimeData;
    data->setText(WrittenText(textCursor()));
    return data;
}

QMimeData* PlainCopyEdit::createMimeDataFromSelection() const { return SelectionData(); }

// The document's plain text has a character for each position: a slice of it
// is the selection's text, taken without copying the selection's formats.
QString WrittenText(const QTextCursor& selection) {
    const QTextDocument* document = selection.document();
    if (!selection.hasSelection() || !document) return {};
    const int start = selection.selectionStart();
    return JoinContinued(*document, start, document->toPlainText().mid(start, selection.selectionEnd() - start));
}

QString WrittenText(const QTextDocument& document) { return JoinContinued(document, 0, document.toPlainText()); }

int WrittenLength(const QTextCursor& selection) {
    const QTextDocument* document = selection.document();
    if (!selection.hasSelection() || !document) return 0;
    const int start = selection.selectionStart(), end = selection.selectionEnd();
    return end - start - static_cast<int>(ContinuedBreaks(*document, start, end).size());
}

RichDocument WrittenLines(RichDocument shown) {
    std::vector<RichLine> lines;
    lines.reserve(shown.lines.size());
    for (RichLine& line : shown.lines) {
        if (line.continues && !lines.empty()) {
            for (TextRun& run : line.runs)
                if (!run.text.empty()) lines.back().runs.push_back(std::move(run));
        } else {
            line.continues = false;
            lines.push_back(std::move(line));
        }
    }
    shown.lines = std::move(lines);
    return shown;
}

}  // namespace qorvel
