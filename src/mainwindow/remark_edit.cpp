#include "mainwindow/remark_edit.h"

#include <algorithm>
#include <cstdint>

#include <QEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/colour_contrast.h"

namespace qorvel {

namespace {

// Below this contrast ratio a text is hard to read on its background.
constexpr double kRemarkReadableContrast = 3.0;

// The character property that marks the program's own text in the box.
constexpr int kProgramTextProperty = QTextFormat::UserProperty + 0x103;

// The program's own changes of the box stay off its undo list: undoing them
// would give a comment the program's mark, or take it off the program's text.
class WithoutUndo {
public:
    explicit WithoutUndo(QTextDocument* doc) : doc_(doc), was_(doc->isUndoRedoEnabled()) {
        doc_->setUndoRedoEnabled(false);
    }
    ~WithoutUndo() { doc_->setUndoRedoEnabled(was_); }
    WithoutUndo(const WithoutUndo&) = delete;
    WithoutUndo& operator=(const WithoutUndo&) = delete;

private:
    QTextDocument* doc_;
    bool was_;
};

QTextCharFormat Unmarked(QTextCharFormat format) {
    format.clearProperty(kProgramTextProperty);
    return format;
}

QTextCharFormat Marked(QTextCharFormat format) {
    format.setProperty(kProgramTextProperty, true);
    return format;
}

// Gives every character of [from, to) of the document the format `change`
// makes of its own; a block's separator counts as the character before the
// next block.
void ReformatRange(QTextDocument* doc, int from, int to, QTextCharFormat (*change)(QTextCharFormat)) {
    QTextCursor c(doc);
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const int start = std::max(from, fragment.position());
            const int end = std::min(to, fragment.position() + fragment.length());
            if (start >= end) continue;
            c.setPosition(start);
            c.setPosition(end, QTextCursor::KeepAnchor);
            c.setCharFormat(change(fragment.charFormat()));
        }
        const QTextBlock next = b.next();
        const int separator = b.position() + b.length() - 1;
        if (next.isValid() && separator >= from && separator < to) {
            c.setPosition(separator);
            c.setPosition(separator + 1, QTextCursor::KeepAnchor);
            c.setCharFormat(change(next.charFormat()));
        }
    }
}

double Contrast(const QColor& a, const QColor& b) {
    const auto rgb = [](const QColor& c) {
        return Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                   static_cast<std::uint8_t>(c.blue())};
    };
    return ContrastRatio(rgb(a), rgb(b));
}

}  // namespace

// Draws every run whose stored colour is unreadable on the box's background in
// the box's text colour. The highlighter's formats live in the layout only:
// the document's character formats stay as they were loaded or typed.
class RemarkEdit::ReadableColours : public QSyntaxHighlighter {
public:
    // Owned by the box, not by a document: the box may drop a document (and
    // a document its highlighter) whenever it is given another.
    explicit ReadableColours(RemarkEdit* edit) : QSyntaxHighlighter(static_cast<QObject*>(edit)), edit_(edit) {}

protected:
    void highlightBlock(const QString&) override {
        const QColor background = edit_->palette().color(QPalette::Base);
        const QColor readable = edit_->palette().color(QPalette::Text);
        const QTextBlock block = currentBlock();
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid()) continue;
            const QTextCharFormat stored = fragment.charFormat();
            if (!stored.hasProperty(QTextFormat::ForegroundBrush)) continue;
            const QColor stroke = stored.foreground().color();
            const QColor shown = ShownColour(stroke, background, readable);
            if (shown == stroke) continue;
            QTextCharFormat over;
            over.setForeground(shown);
            setFormat(fragment.position() - block.position(), fragment.length(), over);
        }
    }

private:
    RemarkEdit* edit_;
};

RemarkEdit::RemarkEdit(QWidget* parent) : QTextEdit(parent), colours_(new ReadableColours(this)) {
    setAcceptRichText(true);
}

QColor RemarkEdit::ShownColour(const QColor& stored, const QColor& background, const QColor& readable) {
    if (!stored.isValid() || Contrast(stored, background) >= kRemarkReadableContrast) return stored;
    return Contrast(readable, background) > Contrast(stored, background) ? readable : stored;
}

void RemarkEdit::ShowProgramText(const QString& text) {
    ShowComment(QString());
    AppendProgramText(text);
}

void RemarkEdit::AppendProgramText(const QString& text) {
    WithoutUndo noUndo(document());
    QTextCursor c(document());
    c.movePosition(QTextCursor::End);
    const int from = c.position();
    c.insertText(text, Marked(c.charFormat()));
    // Everything inserted, the separators of new lines too.
    ReformatRange(document(), from, c.position(), Marked);
    // The caret types the user's text, wherever it stands.
    QTextCursor caret = textCursor();
    if (!caret.hasSelection()) setCurrentCharFormat(Unmarked(caret.charFormat()));
}

void RemarkEdit::ShowComment(const QString& text) {
    // setPlainText gives the new text the caret's format, which may be the
    // program's: the comment is made the user's again.
    setPlainText(text);
    UnmarkAll();
}

bool RemarkEdit::IsProgramText(const QTextCharFormat& format) { return format.property(kProgramTextProperty).toBool(); }

bool RemarkEdit::HoldsProgramText() const {
    for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().isValid() && IsProgramText(it.fragment().charFormat())) return true;
    }
    return false;
}

void RemarkEdit::UnmarkAll() {
    const bool modified = document()->isModified();
    WithoutUndo noUndo(document());
    ReformatRange(document(), 0, document()->characterCount(), Unmarked);
    QTextCursor caret = textCursor();
    if (!caret.hasSelection()) setCurrentCharFormat(Unmarked(caret.charFormat()));
    document()->setModified(modified);
}

void RemarkEdit::TypeAsUser() {
    QTextCursor caret = textCursor();
    if (caret.hasSelection()) {
        // Typing replaces the selection in the format of its end: the
        // selection goes first, as typing would take it.
        if (!IsProgramText(caret.charFormat())) return;
        caret.removeSelectedText();
        setTextCursor(caret);
    }
    const QTextCharFormat format = textCursor().charFormat();
    if (IsProgramText(format)) setCurrentCharFormat(Unmarked(format));
}

void RemarkEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    QTextCursor caret = textCursor();
    caret.insertText(source->text(), Unmarked(caret.charFormat()));
    setTextCursor(caret);
    ensureCursorVisible();
}

void RemarkEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool typed = !text.isEmpty() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) &&
                       (text.front().isPrint() || text.front() == QLatin1Char('\t') || event->key() == Qt::Key_Return ||
                        event->key() == Qt::Key_Enter);
    if (typed && !isReadOnly()) TypeAsUser();
    QTextEdit::keyPressEvent(event);
}

void RemarkEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (!event->commitString().isEmpty() && !isReadOnly()) TypeAsUser();
    QTextEdit::inputMethodEvent(event);
}

void RemarkEdit::FollowDocument(bool always) {
    QTextDocument* shown = document();
    const bool other = colours_->document() != shown;
    if (!other && !always) return;
    const bool modified = shown->isModified();
    if (other) colours_->setDocument(shown);
    colours_->rehighlight();
    shown->setModified(modified);
}

void RemarkEdit::changeEvent(QEvent* event) {
    QTextEdit::changeEvent(event);
    // A skin put on or taken off changes the background the colours are read on.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) FollowDocument(true);
}

// The box takes a new document without telling: the colours go onto it
// before it is first painted.
bool RemarkEdit::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Paint) FollowDocument(false);
    return QTextEdit::viewportEvent(event);
}

}  // namespace qorvel
