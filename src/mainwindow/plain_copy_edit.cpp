#include "mainwindow/plain_copy_edit.h"

#include <vector>

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qorvel {

namespace {

// The paragraph's user state that marks it as continuing the one before.
constexpr int kContinued = 0x51C0;

bool Continued(const QTextBlock& block) { return block.userState() == kContinued; }

// `plain` is the plain text of the document from position `from` on, one
// character for each position (a paragraph's end as "\n"): the line breaks
// before continuing paragraphs are taken out.
QString JoinContinued(const QTextDocument& document, int from, QString plain) {
    const int to = from + static_cast<int>(plain.size());
    std::vector<qsizetype> breaks;
    for (QTextBlock b = document.findBlock(from).next(); b.isValid() && b.position() <= to; b = b.next()) {
        const qsizetype at = b.position() - 1 - from;
        if (Continued(b) && at >= 0 && at < plain.size() && plain[at] == u'\n') breaks.push_back(at);
    }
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

QMimeData* PlainCopyEdit::createMimeDataFromSelection() const {
    auto* data = new QMimeData;
    data->setText(WrittenText(textCursor()));
    return data;
}

void MarkContinued(QTextBlock block) { block.setUserState(kContinued); }

// The document's plain text has a character for each position: a slice of it
// is the selection's text, taken without copying the selection's formats.
QString WrittenText(const QTextCursor& selection) {
    const QTextDocument* document = selection.document();
    if (!selection.hasSelection() || !document) return {};
    const int start = selection.selectionStart();
    return JoinContinued(*document, start, document->toPlainText().mid(start, selection.selectionEnd() - start));
}

QString WrittenText(const QTextDocument& document) { return JoinContinued(document, 0, document.toPlainText()); }

RichDocument WrittenLines(const QTextDocument& document, RichDocument shown) {
    if (static_cast<int>(shown.lines.size()) != document.blockCount()) return shown;
    std::vector<RichLine> lines;
    lines.reserve(shown.lines.size());
    QTextBlock b = document.begin();
    for (RichLine& line : shown.lines) {
        if (Continued(b) && !lines.empty()) {
            for (TextRun& run : line.runs)
                if (!run.text.empty()) lines.back().runs.push_back(std::move(run));
        } else {
            lines.push_back(std::move(line));
        }
        b = b.next();
    }
    shown.lines = std::move(lines);
    return shown;
}

}  // namespace qorvel
