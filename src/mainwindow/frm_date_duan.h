#pragma once
#include <QDialog>
#include <QString>

class QPlainTextEdit;

namespace qorvel {

// The report window: one read-only text filling the window. Its caller sets
// the caption and the text, shows it modally and frees it.
class TFrmDateDuan : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDateDuan(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;

    // The memo's text; lines may end in CR LF.
    void SetText(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    bool shown_ = false;
};

// Set by the command that opens the window while it is open.
extern TFrmDateDuan* FrmDateDuan;

}  // namespace qorvel
