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
class RemarkEdit : public QTextEdit {
public:
    explicit RemarkEdit(QWidget* parent = nullptr);

    // The colour a text of colour `stored` is shown in on `background`:
    // itself when the two are far enough apart, else `readable`.
    static QColor ShownColour(const QColor& stored, const QColor& background, const QColor& readable);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    class ReadableColours;
    // Puts the colours on the document shown now when it is another one, and
    // on every document again when `always`.
    void FollowDocument(bool always);

    ReadableColours* colours_;  // a child of the box: it outlives every document the box shows
};

}  // namespace qorvel
