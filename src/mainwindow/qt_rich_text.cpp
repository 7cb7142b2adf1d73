#include "mainwindow/qt_rich_text.h"

#include <algorithm>

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include "platform/memory_rich_text.h"

namespace qorvel {

namespace {

QString qs(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string utf8(const QString& s) { return s.toUtf8().toStdString(); }

QTextBlockFormat IndentFormat(int pixels) {
    QTextBlockFormat f;
    f.setTextIndent(pixels);
    return f;
}

}  // namespace

// Writes the document's lines at the cursor of an empty document: the first
// line in the first block, each line's runs with their own formats.
void QtRichText::InsertLines(QTextCursor& c, const RichDocument& doc, const std::function<void()>* between) {
    // Characters written between two calls of `between`.
    constexpr size_t kStepChars = size_t{1} << 17;
    size_t sinceStep = 0;
    // A reading has few formats and long runs of each: each is made once.
    CharFormat lastFormat;
    QTextCharFormat lastQt;
    bool haveLast = false;
    auto qtFormat = [&](const CharFormat& format) -> const QTextCharFormat& {
        if (!haveLast || !(format == lastFormat)) {
            lastFormat = format;
            lastQt = ToQt(format);
            haveLast = true;
        }
        return lastQt;
    };
    // In one edit block the cursor does not place itself after each insert,
    // which would lay out every line as it is written.
    c.beginEditBlock();
    // A line of one run in the format and indent of the line before joins
    // that line's text after a line break: the cursor opens its block with
    // the block format and character format the line would have been given.
    QString joined;
    const CharFormat* joinedFormat = nullptr;
    int joinedIndent = 0;
    const auto flush = [&] {
        if (joinedFormat != nullptr) c.insertText(joined, qtFormat(*joinedFormat));
        joined.clear();
        joinedFormat = nullptr;
    };
    bool first = true;
    for (const RichLine& line : doc.lines) {
        if (between && sinceStep >= kStepChars) {
            flush();
            (*between)();
            sinceStep = 0;
        }
        for (const TextRun& run : line.runs) sinceStep += run.text.size() + 1;
        const bool single = line.runs.size() == 1;
        if (single && !line.continues && joinedFormat != nullptr && line.firstIndent == joinedIndent &&
            line.runs.front().format == *joinedFormat) {
            joined += QChar(u'\n');
            joined += qs(line.runs.front().text);
            continue;
        }
        flush();
        QTextCharFormat lineFormat = qtFormat(line.runs.empty() ? doc.defaultFormat : line.runs.front().format);
        if (first) {
            c.setBlockFormat(IndentFormat(line.firstIndent));
            c.setBlockCharFormat(lineFormat);
        } else {
            // The format of a block's break before it is the block's own character format.
            if (line.continues) lineFormat.setProperty(kContinuesProperty, true);
            c.insertBlock(IndentFormat(line.firstIndent), lineFormat);
        }
        first = false;
        if (single) {
            joined = qs(line.runs.front().text);
            joinedFormat = &line.runs.front().format;
            joinedIndent = line.firstIndent;
            continue;
        }
        for (const TextRun& run : line.runs) c.insertText(qs(run.text), qtFormat(run.format));
    }
    flush();
    c.endEditBlock();
}

bool QtRichText::Continues(const QTextBlock& block) {
    return block.isValid() && block.position() > 0 && block.charFormat().boolProperty(kContinuesProperty);
}

QtRichText::QtRichText(QTextEdit* edit) : edit_(edit) {
    if (edit_) {
        edit_->setAcceptRichText(false);  // pasted text arrives as plain text too
        default_.size = edit_->font().pointSizeF() > 0 ? edit_->font().pointSizeF() : 10;
        sel_ = default_;
    }
}

QTextCharFormat QtRichText::ToQt(const CharFormat& format) {
    QTextCharFormat f;
    f.setFontPointSize(format.size);
    f.setForeground(QColor(format.color.r, format.color.g, format.color.b));
    f.setFontWeight(format.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(format.italic);
    f.setFontUnderline(format.underline);
    if (!format.fontName.empty()) f.setFontFamilies(QStringList{qs(format.fontName)});
    return f;
}

CharFormat QtRichText::FromQt(const QTextCharFormat& format, double paneSize) {
    CharFormat f;
    f.size = format.fontPointSize() > 0 ? format.fontPointSize() : paneSize;
    if (format.foreground().style() != Qt::NoBrush) {
        const QColor c = format.foreground().color();
        f.color = Rgb{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                      static_cast<std::uint8_t>(c.blue())};
    }
    f.bold = format.fontWeight() >= QFont::Bold;
    f.italic = format.fontItalic();
    f.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty()) f.fontName = utf8(families.front());
    }
    return f;
}

QtRichText::~QtRichText() = default;

void QtRichText::BeginCompose() {
    if (composeDepth_++ > 0) return;
    auto pane = std::make_unique<MemoryRichText>();
    const int selStart = SelStart();
    const int selLength = SelLength();
    if (!isEmpty()) pane->SetDocument(Document());
    pane->SetDefaultFormat(default_);
    pane->SetSelFormat(sel_);
    pane->SetFirstIndent(firstIndent_);
    pane->SetSelStart(selStart);
    pane->SetSelLength(selLength);
    compose_ = std::move(pane);
}

void QtRichText::EndCompose() {
    if (composeDepth_ == 0 || --composeDepth_ > 0) return;
    const std::unique_ptr<MemoryRichText> pane = std::move(compose_);
    if (!edit_) return;
    default_ = pane->DefaultFormat();
    sel_ = pane->SelFormat();
    firstIndent_ = pane->FirstIndent();
    ShowDocument(pane->Doc(), pane->SelStart(), pane->SelLength());
}

// The lines are written into a document that no edit shows yet, and the edit
// then takes it: an edit given a whole new document lays out what it shows
// at once and the rest in steps while idle, where lines written into the
// document it shows would be laid out to the last before the next paint.
void QtRichText::ShowDocument(const RichDocument& doc, int selStart, int selLength,
                              const std::function<void()>* between) {
    const QTextDocument* old = edit_->document();
    auto* fresh = new QTextDocument(edit_);
    fresh->setDefaultFont(old->defaultFont());
    fresh->setDefaultTextOption(old->defaultTextOption());
    fresh->setDocumentMargin(old->documentMargin());
    fresh->setIndentWidth(old->indentWidth());
    fresh->setUseDesignMetrics(old->useDesignMetrics());
    fresh->setDefaultStyleSheet(old->defaultStyleSheet());
    fresh->setUndoRedoEnabled(old->isUndoRedoEnabled());
    fresh->setBaseUrl(old->baseUrl());
    // The lines as the edit's own operations would have left them: the first
    // line in the document's first block, every line in one run per format.
    QTextCursor c(fresh);
    InsertLines(c, doc, between);
    fresh->clearUndoRedoStacks();
    fresh->setModified(!doc.lines.empty());
    // The edit deletes only the document it made itself (as it lets go of
    // it); the ones given to it here go when the next one takes their place.
    QTextDocument* replaced = edit_->document();
    if (replaced->parent() != edit_) replaced = nullptr;
    edit_->setDocument(fresh);
    delete replaced;
    cleared_ = doc.lines.empty();
    if (cleared_) edit_->setCurrentCharFormat(ToQt(default_));
    const int start = std::clamp(selStart, 0, textLength());
    QTextCursor caret(fresh);
    caret.setPosition(start);
    caret.setPosition(std::clamp(start + selLength, start, textLength()), QTextCursor::KeepAnchor);
    edit_->setTextCursor(caret);
}

CharFormat QtRichText::DefaultFormat() const { return compose_ ? compose_->DefaultFormat() : default_; }

void QtRichText::SetFirstIndent(int pixels) {
    if (compose_) return compose_->SetFirstIndent(pixels);
    firstIndent_ = pixels;
}

void QtRichText::SetSelFormat(const CharFormat& format) {
    if (compose_) return compose_->SetSelFormat(format);
    sel_ = format;
}

CharFormat QtRichText::SelFormat() const { return compose_ ? compose_->SelFormat() : sel_; }

bool QtRichText::isEmpty() const { return !edit_ || (cleared_ && edit_->document()->isEmpty()); }

int QtRichText::textLength() const { return edit_ ? std::max(0, edit_->document()->characterCount() - 1) : 0; }

void QtRichText::Clear() {
    if (compose_) return compose_->Clear();
    if (!edit_) return;
    edit_->clear();
    cleared_ = true;
}

void QtRichText::SetDefaultFormat(const CharFormat& format) {
    if (compose_) return compose_->SetDefaultFormat(format);
    default_ = format;
    sel_ = format;
    if (edit_ && isEmpty()) edit_->setCurrentCharFormat(ToQt(format));
}

void QtRichText::AddLines(std::string_view text) {
    if (compose_) return compose_->AddLines(text);
    if (!edit_) return;
    const bool empty = isEmpty();
    QTextCursor c(edit_->document());
    c.beginEditBlock();
    c.movePosition(QTextCursor::End);
    const QTextCharFormat fmt = ToQt(sel_);
    const auto pieces = SplitTextLines(text);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i == 0 && empty) {
            c.setBlockFormat(IndentFormat(firstIndent_));
            c.setBlockCharFormat(fmt);
        } else {
            c.insertBlock(IndentFormat(firstIndent_), fmt);
        }
        c.insertText(qs(pieces[i]), fmt);
    }
    c.endEditBlock();
    cleared_ = false;
    QTextCursor end(edit_->document());
    end.movePosition(QTextCursor::End);
    edit_->setTextCursor(end);
}

int QtRichText::LineCount() const {
    if (compose_) return compose_->LineCount();
    return isEmpty() ? 0 : edit_->document()->blockCount();
}

std::string QtRichText::Line(int index) const {
    if (compose_) return compose_->Line(index);
    if (index < 0 || index >= LineCount()) return std::string();
    return utf8(edit_->document()->findBlockByNumber(index).text());
}

void QtRichText::ReplaceLine(int index, std::string_view text) {
    if (compose_) return compose_->ReplaceLine(index, text);
    if (index < 0 || index >= LineCount()) return;
    const int selStart = SelStart();
    const QTextBlock block = edit_->document()->findBlockByNumber(index);
    const QTextBlockFormat blockFormat = block.blockFormat();
    const QTextCharFormat fmt = ToQt(sel_);
    QTextCursor c(block);
    c.beginEditBlock();
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.setBlockCharFormat(fmt);
    const auto pieces = SplitTextLines(text);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) c.insertBlock(blockFormat, fmt);
        c.insertText(qs(pieces[i]), fmt);
    }
    c.endEditBlock();
    SetSelStart(selStart);
}

void QtRichText::SetSelStart(int position) {
    if (compose_) return compose_->SetSelStart(position);
    if (!edit_) return;
    const int length = SelLength();
    const int start = std::clamp(position, 0, textLength());
    QTextCursor c = edit_->textCursor();
    c.setPosition(start);
    c.setPosition(std::min(start + length, textLength()), QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
}

int QtRichText::SelStart() const {
    if (compose_) return compose_->SelStart();
    return edit_ ? edit_->textCursor().selectionStart() : 0;
}

void QtRichText::SetSelLength(int length) {
    if (compose_) return compose_->SetSelLength(length);
    if (!edit_) return;
    const int start = SelStart();
    QTextCursor c = edit_->textCursor();
    c.setPosition(start);
    c.setPosition(std::clamp(start + std::max(0, length), start, textLength()), QTextCursor::KeepAnchor);
    edit_->setTextCursor(c);
}

int QtRichText::SelLength() const {
    if (compose_) return compose_->SelLength();
    if (!edit_) return 0;
    const QTextCursor c = edit_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

RichDocument QtRichText::Document() const {
    if (compose_) return compose_->Document();
    RichDocument doc;
    doc.defaultFormat = default_;
    if (isEmpty()) return doc;
    for (QTextBlock b = edit_->document()->begin(); b.isValid(); b = b.next()) {
        RichLine line;
        line.firstIndent = static_cast<int>(b.blockFormat().textIndent());
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (frag.isValid())
                line.runs.push_back(TextRun{utf8(frag.text()), FromQt(frag.charFormat(), default_.size)});
        }
        if (line.runs.empty()) line.runs.push_back(TextRun{std::string(), FromQt(b.charFormat(), default_.size)});
        NormalizeLine(line);
        line.continues = !doc.lines.empty() && Continues(b);
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

RichDocument QtRichText::Document(bool (*leaveOut)(const QTextCharFormat&)) const {
    if (compose_ || !edit_) return Document();
    RichDocument doc;
    doc.defaultFormat = default_;
    if (isEmpty()) return doc;
    RichLine line;
    bool started = false;  // a block has begun the line
    bool anyKept = false;  // the line holds a kept character or line break
    QTextCharFormat emptyFormat;
    for (QTextBlock b = edit_->document()->begin(); b.isValid(); b = b.next()) {
        if (!started) {
            line.firstIndent = static_cast<int>(b.blockFormat().textIndent());
            emptyFormat = b.charFormat();
            started = true;
        }
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid() || leaveOut(frag.charFormat())) continue;
            line.runs.push_back(TextRun{utf8(frag.text()), FromQt(frag.charFormat(), default_.size)});
            anyKept = true;
        }
        // The block's separator has the format the next block starts with.
        const QTextBlock next = b.next();
        if (next.isValid() && leaveOut(next.charFormat())) continue;
        if (line.runs.empty()) line.runs.push_back(TextRun{std::string(), FromQt(emptyFormat, default_.size)});
        NormalizeLine(line);
        if (next.isValid() || anyKept) doc.lines.push_back(std::move(line));
        anyKept = next.isValid();
        line = RichLine();
        started = false;
    }
    return doc;
}

void QtRichText::SetDocument(const RichDocument& document) {
    if (compose_) return compose_->SetDocument(document);
    if (!edit_) return;
    default_ = document.defaultFormat;
    sel_ = default_;
    ShowDocument(document, 0, 0);
}

void QtRichText::SetDocumentInSteps(const RichDocument& document, const std::function<void()>& between) {
    if (compose_ || !edit_) return SetDocument(document);
    default_ = document.defaultFormat;
    sel_ = default_;
    ShowDocument(document, 0, 0, &between);
}

}  // namespace qorvel
