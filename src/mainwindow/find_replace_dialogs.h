#pragma once
#include <functional>

#include <QDialog>
#include <QString>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTextEdit;

namespace qorvel {

// What a find or replace button asks for.
struct FindRequest {
    QString text;
    bool matchCase = false;
    bool wholeWord = false;
};

// Finds `request.text` in the pane from `start` to the end of its text, never
// wrapping. Found: the pane gets the focus and the match is selected. An empty
// text finds nothing.
bool FindInPane(QTextEdit& pane, const FindRequest& request, int start);
// From the selection start (the caret), replaces the first match of
// `request.text` by `replacement`, or every match up to the end when `all` is
// set; the search goes on after each inserted text. The number replaced.
int ReplaceInPane(QTextEdit& pane, const FindRequest& request, const QString& replacement, bool all);

// The find dialog of the chart pane: non-modal, with match case and whole
// word and no direction choice.
class TFindDialog : public QDialog {
public:
    explicit TFindDialog(QWidget* parent = nullptr);
    FindRequest Request() const;
    std::function<void()> OnFind;  // 查找下一个

    QLineEdit* EdtFind;
    QCheckBox* ChkCase;
    QCheckBox* ChkWord;
    QPushButton* BtnFind;
};

// The replace dialog of the chart pane: non-modal.
class TReplaceDialog : public QDialog {
public:
    explicit TReplaceDialog(QWidget* parent = nullptr);
    FindRequest Request() const;
    QString Replacement() const;
    std::function<void()> OnFind;             // 查找下一个
    std::function<void(bool all)> OnReplace;  // 替换 and 全部替换

    QLineEdit* EdtFind;
    QLineEdit* EdtReplace;
    QCheckBox* ChkCase;
    QCheckBox* ChkWord;
    QPushButton* BtnFind;
    QPushButton* BtnReplace;
    QPushButton* BtnReplaceAll;
};

}  // namespace qorvel
