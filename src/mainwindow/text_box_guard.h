#pragma once
// What a paste or a drop may put into a text box.
//
// An edit lays out a whole paragraph at once, and a text of many thousand
// lines in one go: a long line or a long text pasted or dropped into a box
// would hold the window still for seconds, or minutes. Every text box of the
// program (line edits, the line edits of combo and spin boxes, rich and
// plain text edits) takes a paste or a drop only within the bounds below;
// a text beyond them is refused whole with a word saying so, and the box
// keeps what it held. The guard watches the application's events, so it
// covers every route that Qt gives a box (the keys, the box's own menu, a
// drop, the middle button's selection paste) in every window, and
// `Paste` is the route for the program's own paste commands.
#include <string>

#include <QObject>

class QMimeData;
class QPoint;
class QWidget;

namespace qorvel {

class Prompts;

class TextBoxGuard final : public QObject {
public:
    // Most characters (UTF-16 units) that one paste or drop puts into a box.
    static constexpr qsizetype kMostChars = 150000;
    // Most characters of a line that a paste or drop leaves in a box: its
    // longest line with the text of the line it goes into.
    static constexpr qsizetype kMostLineChars = 8000;

    // Installs itself on the application; the word of a refusal goes through
    // `prompts`, owned by the box's window.
    explicit TextBoxGuard(Prompts& prompts);
    ~TextBoxGuard() override;

    // The editable text box that an event sent to `object` reaches (the
    // object itself, the edit of a scroll area's viewport, the line edit of a
    // combo or spin box), or null.
    static QWidget* BoxOf(QObject* object);

    // Why `text` may not go into `box` at its caret (over its selection), or
    // dropped at `dropAt` (in the coordinates of the edit's viewport): empty
    // when it may.
    static std::string Refusal(const QWidget* box, const QString& text, const QPoint* dropAt = nullptr);

    // Pastes `text` into `box` at its caret, as the box's own paste does, or
    // refuses it with a word: true when it went in.
    bool Paste(QWidget* box, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // True when the text may go in; else the word is shown once the event
    // that brought the text is over.
    bool Admit(QWidget* box, const QString& text, const QPoint* dropAt = nullptr);
    // The box's own context menu, with its paste guarded.
    void ShowGuardedMenu(QWidget* box, const QPoint& globalPos);

    Prompts& prompts_;
};

}  // namespace qorvel
