#pragma once
#include <QTextEdit>

namespace qorvel {

// The remark box: a rich pane whose formats (colours, bold, sizes) are kept
// and saved with the case, while anything pasted or dropped into it comes in
// as plain text in the format at the caret.
class RemarkEdit : public QTextEdit {
public:
    explicit RemarkEdit(QWidget* parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

}  // namespace qorvel
