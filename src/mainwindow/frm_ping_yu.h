#pragma once
#include <QDialog>
#include <QPointer>

class QListWidget;
class QPlainTextEdit;

namespace qorvel {

// 八字断语: the judgement phrases of dat/bzpingyu.dat by category. Shown
// without blocking and kept on top; closing it frees it and empties
// FrmPingYu, so the next command makes a new one.
class TFrmPingYu : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPingYu(QWidget* parent = nullptr);

    QListWidget* lstsel;     // the categories
    QPlainTextEdit* Memlst;  // the phrases of the chosen category

    // The 13 categories in their order.
    static const std::vector<QString>& Categories();
    // The memo for the chosen category: "n:phrase" lines, n = 1 … tol.
    void lstselClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormShow();
    void FormClose();
    std::string path_;
    bool shown_ = false;
};

// The phrase window while it is open.
extern QPointer<TFrmPingYu> FrmPingYu;

}  // namespace qorvel
