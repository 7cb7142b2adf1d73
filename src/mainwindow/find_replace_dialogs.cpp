/*
 * Searches and replaces text in a QTextEdit through its QTextDocument, and builds the non-modal
 * find and replace dialogs. The dialogs never touch a pane themselves: their buttons call the
 * OnFind and OnReplace callbacks, which read Request() and Replacement() and pass them to
 * FindInPane or ReplaceInPane. Both operations search forward only, with case and whole-word flags
 * taken from the check boxes.
 */
#include "mainwindow/find_replace_dialogs.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qorvel {

namespace {

QTextDocument::FindFlags FlagsOf(const FindRequest& request) {
    // With neither box checked the flags stay empty, so the search ignores case and also matches
    // inside words.
    QTextDocument::FindFlags flags;
    if (request.matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (request.wholeWord) flags |= QTextDocument::FindWholeWords;
    return flags;
}

// The options column and the buttons column of both dialogs.
QPushButton* AddButton(QVBoxLayout* box, const char* text) {
    auto* b = new QPushButton(QString::fromUtf8(text));
    box->addWidget(b);
    return b;
}

}  // namespace

bool FindInPane(QTextEdit& pane, const FindRequest& request, int start) {
    if (request.text.isEmpty()) return false;
    // std::max turns a negative start, such as -1, into position 0.
    const QTextCursor found = pane.document()->find(request.text, std::max(0, start), FlagsOf(request));
    if (found.isNull()) return false;
    pane.setFocus();
    pane.setTextCursor(found);
    return true;
}

int ReplaceInPane(QTextEdit& pane, const FindRequest& request, const QString& replacement, bool all) {
    if (request.text.isEmpty()) return 0;
    // Starting at the selection start means a match that is already selected gets replaced itself;
    // with no selection this is the caret.
    int from = std::max(0, pane.textCursor().selectionStart());
    int count = 0;
    // One edit block wraps every insertion, so undo reverts a whole replace-all in a single step.
    QTextCursor edit(pane.document());
    edit.beginEditBlock();
    while (true) {
        QTextCursor found = pane.document()->find(request.text, from, FlagsOf(request));
        if (found.isNull()) break;
        pane.setFocus();
        found.insertText(replacement);
        // insertText leaves the cursor after the new text. Example: "ab" at 10 replaced by "xyz"
        // leaves 13. The selection is set to 10..13, and the next search starts at 13, so text
        // inside the replacement is never matched again.
        from = found.position();
        found.setPosition(from - static_cast<int>(replacement.size()));
        found.setPosition(from, QTextCursor::KeepAnchor);
        pane.setTextCursor(found);
        ++count;
        // A single replace stops after the first match; a replace-all loops until the document
        // search returns a null cursor.
        if (!all) break;
    }
    edit.endEditBlock();
    return count;
}

// Row 0 holds the label and field, the two check boxes sit below the field, and the buttons column
// spans rows 0 to 2 in column 2.
TFindDialog::TFindDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgFind");
    setWindowTitle(QString::fromUtf8("查找"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString::fromUtf8("查找内容：")), 0, 0);
    EdtFind = new QLineEdit;
    EdtFind->setObjectName("EdtFind");
    EdtFind->setMinimumWidth(220);
    grid->addWidget(EdtFind, 0, 1);
    ChkWord = new QCheckBox(QString::fromUtf8("全字匹配"));
    ChkCase = new QCheckBox(QString::fromUtf8("区分大小写"));
    grid->addWidget(ChkWord, 1, 1);
    grid->addWidget(ChkCase, 2, 1);
    auto* buttons = new QVBoxLayout;
    BtnFind = AddButton(buttons, "查找下一个");
    // Being the default button, 查找下一个 is the one Enter presses while the dialog has focus.
    BtnFind->setDefault(true);
    QPushButton* cancel = AddButton(buttons, "取消");
    buttons->addStretch(1);
    grid->addLayout(buttons, 0, 2, 3, 1);
    // The button does nothing until OnFind is assigned.
    connect(BtnFind, &QPushButton::clicked, this, [this] {
        if (OnFind) OnFind();
    });
    // Cancel only closes the dialog, so the same object can be shown again.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

// FindRequest's fields run text, matchCase, wholeWord, which is why ChkCase comes before ChkWord
// here.
FindRequest TFindDialog::Request() const { return {EdtFind->text(), ChkCase->isChecked(), ChkWord->isChecked()}; }

TReplaceDialog::TReplaceDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("DlgReplace");
    setWindowTitle(QString::fromUtf8("替换"));
    setModal(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QString::fromUtf8("查找内容：")), 0, 0);
    EdtFind = new QLineEdit;
    EdtFind->setObjectName("EdtFind");
    EdtFind->setMinimumWidth(220);
    grid->addWidget(EdtFind, 0, 1);
    grid->addWidget(new QLabel(QString::fromUtf8("替换为：")), 1, 0);
    EdtReplace = new QLineEdit;
    EdtReplace->setObjectName("EdtReplace");
    grid->addWidget(EdtReplace, 1, 1);
    ChkWord = new QCheckBox(QString::fromUtf8("全字匹配"));
    ChkCase = new QCheckBox(QString::fromUtf8("区分大小写"));
    grid->addWidget(ChkWord, 2, 1);
    grid->addWidget(ChkCase, 3, 1);
    auto* buttons = new QVBoxLayout;
    BtnFind = AddButton(buttons, "查找下一个");
    BtnFind->setDefault(true);
    BtnReplace = AddButton(buttons, "替换");
    BtnReplaceAll = AddButton(buttons, "全部替换");
    QPushButton* cancel = AddButton(buttons, "取消");
    buttons->addStretch(1);
    // The buttons column spans all four rows: find field, replace field, and the two check boxes.
    grid->addLayout(buttons, 0, 2, 4, 1);
    connect(BtnFind, &QPushButton::clicked, this, [this] {
        if (OnFind) OnFind();
    });
    // OnReplace(false) replaces one match; 全部替换 passes true to replace every match.
    connect(BtnReplace, &QPushButton::clicked, this, [this] {
        if (OnReplace) OnReplace(false);
    });
    connect(BtnReplaceAll, &QPushButton::clicked, this, [this] {
        if (OnReplace) OnReplace(true);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

FindRequest TReplaceDialog::Request() const { return {EdtFind->text(), ChkCase->isChecked(), ChkWord->isChecked()}; }

QString TReplaceDialog::Replacement() const { return EdtReplace->text(); }

}  // namespace qorvel
