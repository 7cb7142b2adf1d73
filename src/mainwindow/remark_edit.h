#pragma once
#include <QTextEdit>

namespace qorvel {

// The remark box: a rich pane whose formats (colours, bold, sizes) are kept
// and saved with the case, while anything pasted or dropped into it comes in
// as plain text in the format at the caret. A text colour that cannot be read
// on the box's background (the stored black under a dark skin) is shown in the
// box's own text colour; the document, and so the comment file, keeps the
// colour it has.
class RemarkEdit : public QTextEdit {
public:
    explicit RemarkEdit(QWidget* parent = nullptr);

    // The colour a text of colour `stored` is shown in on `background`:
    // itself when the two are far enough apart, else `readable`.
    static QColor ShownColour(const QColor& stored, const QColor& background, const QColor& readable);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void changeEvent(QEvent* event) override;

private:
    class ReadableColours;
    ReadableColours* colours_;
};

}  // namespace qorvel
