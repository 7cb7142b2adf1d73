#include "mainwindow/remark_edit.h"

#include <cmath>

#include <QEvent>
#include <QMimeData>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextDocument>

namespace qorvel {

namespace {

// Below this contrast ratio a text is hard to read on its background.
constexpr double kReadableContrast = 3.0;

double Luminance(const QColor& c) {
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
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
    if (!stored.isValid() || Contrast(stored, background) >= kReadableContrast) return stored;
    return Contrast(readable, background) > Contrast(stored, background) ? readable : stored;
}

void RemarkEdit::insertFromMimeData(const QMimeData* source) {
    if (!source || !source->hasText()) return;
    textCursor().insertText(source->text());
    ensureCursorVisible();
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
