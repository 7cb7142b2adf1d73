#pragma once
#include <QTextEdit>

namespace qorvel {

// The remark box: a rich pane whose formats (colours, bold, sizes) are kept
// and saved with the case, while anything pasted or dropped into it comes in
// as plain text in the format at the caret. A text colour that cannot be read
// on the box's background (the stored black under a dark skin) is shown in the
// box's own text colour; the document, and so the comment file, keeps the
// colour it has. This holds for every document the box shows: opening a case
// hands it a new one.
//
// Text the program itself puts into the box (the prompt, the note on the
// number of stored cases) is shown like any other but is no comment of the
// user's: it carries a mark of its own (IsProgramText), which whatever the
// user types, pastes or drops never takes, so that a save leaves it out and
// keeps what the user wrote around it as written.
class RemarkEdit : public QTextEdit {
public:
    explicit RemarkEdit(QWidget* parent = nullptr);

    // The box holds only this text of the program's.
    void ShowProgramText(const QString& text);
    // This text of the program's goes after what the box holds.
    void AppendProgramText(const QString& text);
    // The box holds this comment (the user's own, or a stored case's).
    void ShowComment(const QString& text);
    // Whether a character of this format was put there by the program.
    static bool IsProgramText(const QTextCharFormat& format);
    // Whether the box holds any text of the program's.
    bool HoldsProgramText() const;

    // The colour a text of colour `stored` is shown in on `background`:
    // itself when the two are far enough apart, else `readable`.
    static QColor ShownColour(const QColor& stored, const QColor& background, const QColor& readable);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class ReadableColours;
    // What is typed next at the caret (or over the selection) is the user's:
    // a caret after the program's text would otherwise give it the mark.
    void TypeAsUser();
    // Takes the mark off every character of the box.
    void UnmarkAll();
    // Puts the colours on the document shown now when it is another one, and
    // on every document again when `always`.
    void FollowDocument(bool always);

    ReadableColours* colours_;  // a child of the box: it outlives every document the box shows
};

}  // namespace qorvel
