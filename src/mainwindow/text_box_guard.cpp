/*
 * Filters events across the whole application to stop pastes and drops that would put too much
 * text into an editable text box. BoxOf maps each paste key, drop, middle-button selection paste
 * and context menu to the line or text edit it reaches. Admit then asks Refusal whether the text
 * fits the total bound, a line edit's most length and the longest-line bound; on a refusal it
 * posts a message and the filter swallows the event. The box's own context menu is rebuilt so that
 * its paste item goes through Paste and the same check.
 */
#include "mainwindow/text_box_guard.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>

#include "mainwindow/qt_prompts.h"

namespace qorvel {

namespace {

constexpr const char* kPasteCaption = "粘贴";
constexpr const char* kDropCaption = "拖放";
// The messages state the bounds in words, so this fails the build if either constant changes
// without them.
static_assert(TextBoxGuard::kMostChars == 150000 && TextBoxGuard::kMostLineChars == 8000, "the words name the bounds");

// Where an edit breaks a line: the ends a text may hold, and the paragraph
// and line separators.
bool BreaksLine(QChar c) {
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar::LineSeparator;
}

// The text's first line, its last line and its longest line (in characters).
struct TextLines {
    qsizetype first = 0, last = 0, longest = 0;
    bool several = false;
};

// Lengths exclude separators, and \r\n counts as one break. Example: "ab\ncd\r\nxyz" gives first
// 2, last 3, longest 3 and several; "abc" gives first, last and longest 3; an empty text gives all
// 0.
TextLines Lines(const QString& text) {
    TextLines lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !BreaksLine(text[i])) continue;
        const qsizetype length = i - start;
        if (!lines.several && i < text.size()) lines.first = length;
        lines.longest = std::max(lines.longest, length);
        lines.last = length;
        if (i < text.size()) {
            lines.several = true;
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        }
        start = i + 1;
    }
    // With no break, the loop sets only last, at the end, so first takes its value: the single
    // line is both first and last.
    if (!lines.several) lines.first = lines.last;
    return lines;
}

// The text of the caret's line before and after the selection, in a box.
struct AroundCaret {
    qsizetype before = 0, after = 0;
};

AroundCaret Around(const QTextCursor& c) {
    const QTextBlock first = c.document()->findBlock(c.selectionStart());
    const QTextBlock last = c.document()->findBlock(c.selectionEnd());
    // A block's length counts its closing separator, hence the -1. Example: a line "hello" with
    // the caret after "he" gives before 2 and after 3.
    return {c.selectionStart() - first.position(), last.position() + last.length() - 1 - c.selectionEnd()};
}

std::string Number(qsizetype n) {
    std::string digits = std::to_string(n);
    // Inserts a comma every three digits from the right: 1234567 becomes "1,234,567".
    for (int i = static_cast<int>(digits.size()) - 3; i > 0; i -= 3) digits.insert(static_cast<size_t>(i), ",");
    return digits;
}

}  // namespace

TextBoxGuard::TextBoxGuard(Prompts& prompts) : prompts_(prompts) {
    // With no application instance yet, no filter is installed and nothing is guarded.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

TextBoxGuard::~TextBoxGuard() = default;

QWidget* TextBoxGuard::BoxOf(QObject* object) {
    if (!object || !object->isWidgetType()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    // A scroll area's viewport gets the mouse and the drops of its edit.
    if (QWidget* parent = widget->parentWidget();
        parent && (qobject_cast<QTextEdit*>(parent) || qobject_cast<QPlainTextEdit*>(parent)) &&
        static_cast<QAbstractScrollArea*>(parent)->viewport() == widget)
        widget = parent;
    // A combo box with no line edit yields null here, and the casts below then return nullptr.
    if (auto* combo = qobject_cast<QComboBox*>(widget)) widget = combo->lineEdit();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) widget = spin->findChild<QLineEdit*>();
    // A read-only box gives nullptr, so its events pass untouched.
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return line->isReadOnly() ? nullptr : line;
    if (auto* edit = qobject_cast<QTextEdit*>(widget)) return edit->isReadOnly() ? nullptr : edit;
    if (auto* plain = qobject_cast<QPlainTextEdit*>(widget)) return plain->isReadOnly() ? nullptr : plain;
    return nullptr;
}

std::string TextBoxGuard::Refusal(const QWidget* box, const QString& text, const QPoint* dropAt) {
    const std::string verb = dropAt ? "拖放" : "粘贴";
    if (text.size() > kMostChars)
        return "要" + verb + "的文字太长，共 " + Number(text.size()) +
               " 字。文本框一次最多接收 15 万字，再多窗口会停顿很久。文字没有放进去，请分几次" + verb + "。";
    const TextLines lines = Lines(text);
    qsizetype longest = lines.longest;
    if (auto* line = qobject_cast<const QLineEdit*>(box)) {
        // A line edit keeps one line, and no more than its most length.
        const qsizetype kept = line->text().size() - line->selectedText().size();
        if (kept + text.size() > line->maxLength())
            return "这个输入框最多容纳 " + Number(line->maxLength()) + " 字，" + verb + "后会有 " +
                   Number(kept + text.size()) + " 字。文字没有放进去。";
        // A line edit holds one line, so the whole resulting text is also held to the per-line
        // bound.
        longest = kept + text.size();
    } else {
        QTextCursor caret;
        if (auto* edit = qobject_cast<const QTextEdit*>(box))
            caret = dropAt ? edit->cursorForPosition(*dropAt) : edit->textCursor();
        if (auto* plain = qobject_cast<const QPlainTextEdit*>(box))
            caret = dropAt ? plain->cursorForPosition(*dropAt) : plain->textCursor();
        if (!caret.isNull()) {
            const AroundCaret around = Around(caret);
            // A text with breaks joins its first line to the start of the caret's line and its
            // last line to that line's end; a text without breaks joins both sides to its one
            // line. Example: 5,000 characters before and 3,500 after, with a 10-character paste,
            // give 8,510, which is over 8,000.
            longest = std::max(longest, lines.several ? std::max(around.before + lines.first, lines.last + around.after)
                                                      : around.before + lines.first + around.after);
        }
    }
    if (longest > kMostLineChars)
        return verb + "后会有一行长达 " + Number(longest) +
               " 字。文本框里一行最多 8 千字，再长窗口会停顿很久。文字没有放进去，请先在长行中加上换行再" + verb + "。";
    return {};
}

bool TextBoxGuard::Admit(QWidget* box, const QString& text, const QPoint* dropAt) {
    std::string why = Refusal(box, text, dropAt);
    if (why.empty()) return true;
    const bool drop = dropAt != nullptr;
    // The word comes after the event: a box must not open inside a drop.
    QTimer::singleShot(0, this, [this, window = QPointer<QWidget>(box->window()), why = std::move(why), drop] {
        WindowPrompts(prompts_, window).Message(why, drop ? kDropCaption : kPasteCaption, Prompts::Icon::Information);
    });
    return false;
}

bool TextBoxGuard::Paste(QWidget* box, const QString& text) {
    // Returns false for a null box or a refused text and leaves the box unchanged.
    if (!box || !Admit(box, text)) return false;
    if (auto* line = qobject_cast<QLineEdit*>(box)) {
        line->insert(text);
    } else if (auto* edit = qobject_cast<QTextEdit*>(box)) {
        edit->textCursor().insertText(text);
        edit->ensureCursorVisible();
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
        plain->textCursor().insertText(text);
        plain->ensureCursorVisible();
    }
    return true;
}

void TextBoxGuard::ShowGuardedMenu(QWidget* box, const QPoint& globalPos) {
    QMenu* menu = nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(box)) menu = line->createStandardContextMenu();
    if (auto* edit = qobject_cast<QTextEdit*>(box)) menu = edit->createStandardContextMenu();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) menu = plain->createStandardContextMenu();
    if (!menu) return;
    // The paste item is named in the text edits' menus; in a line edit's it
    // shows the paste keys.
    const QString pasteKeys = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().endsWith(pasteKeys)) continue;
        // Every connection of the item's triggered signal is cut, so the box's own paste does not
        // run beside the guarded one.
        QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
        connect(action, &QAction::triggered, this, [this, target = QPointer<QWidget>(box)] {
            if (target) Paste(target, QGuiApplication::clipboard()->text());
        });
    }
    // The menu deletes itself when it closes, since popup returns at once and nothing else owns
    // the menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

bool TextBoxGuard::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // Only the paste shortcut is examined; an admitted paste returns false so the box
            // pastes as usual.
            if (!key->matches(QKeySequence::Paste)) return false;
            QWidget* box = BoxOf(watched);
            if (!box || Admit(box, QGuiApplication::clipboard()->text())) return false;
            key->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            QWidget* box = BoxOf(watched);
            const QMimeData* data = drop->mimeData();
            if (!box || !data) return false;
            const QPoint at = drop->position().toPoint();
            // A drop that carries no plain text is measured by its HTML.
            if (Admit(box, data->hasText() ? data->text() : data->html(), &at)) return false;
            // Nothing is taken: a moved text stays where it was dragged from.
            drop->setDropAction(Qt::IgnoreAction);
            drop->ignore();
            QDragLeaveEvent leave;  // the box forgets the place it showed for the drop
            QCoreApplication::sendEvent(watched, &leave);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // The middle button pastes the selection where the system keeps one.
            auto* mouse = static_cast<QMouseEvent*>(event);
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection()) return false;
            QWidget* box = BoxOf(watched);
            // A refused selection paste is swallowed by returning true; an admitted one reaches
            // the box.
            return box && !Admit(box, clipboard->text(QClipboard::Selection));
        }
        case QEvent::ContextMenu: {
            QWidget* box = BoxOf(watched);
            if (!box) return false;
            // A combo or spin box shows its line edit's menu as its own; a box
            // with a menu of the program's routes its paste here itself.
            auto* widget = static_cast<QWidget*>(watched);
            const bool holder = qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractSpinBox*>(widget);
            if ((holder ? widget : box)->contextMenuPolicy() != Qt::DefaultContextMenu) return false;
            // The event is accepted and swallowed so the box does not also show its unguarded
            // standard menu.
            ShowGuardedMenu(box, static_cast<QContextMenuEvent*>(event)->globalPos());
            event->accept();
            return true;
        }
        default: return false;
    }
}

}  // namespace qorvel
