#pragma once
#include <memory>
#include <string>
#include <vector>

#include <QDialog>
#include <QPointer>

#include "mainwindow/qt_prompts.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace qorvel {

class IniFile;
class Prompts;
class Random;

// 周易小知识: one tip of dat/tips.ini at a time. The start-up makes it
// unless [set] hide is set and shows it without blocking; each opening shows
// the tip after the one shown last, and closing it stores that tip in
// [set] index. The main window's close releases it.
class TFrmTips : public QDialog {
    Q_OBJECT
public:
    TFrmTips(Prompts& prompts, Random& random, QWidget* parent = nullptr);
    ~TFrmTips() override;

    QPlainTextEdit* MeoShow;
    QPushButton* BtnRandom;  // **
    QPushButton* Button1;    // <<<
    QPushButton* Button2;    // >>>
    QCheckBox* ChkShow;      // 不再显示
    QPushButton* OKButton;   // 学习了

    // The tip at `n` into the memo (tip 0 when n lies outside the list);
    // nothing with no tips.
    void ShowTip(int n);
    void ChkShowClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void OKButtonClick();

    int index() const { return index_; }
    int count() const { return static_cast<int>(tips_.size()); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();
    WindowPrompts prompts_;  // the boxes and file dialogs this window asks for are its own
    Random& random_;
    std::unique_ptr<IniFile> ini_;
    std::vector<std::string> tips_;  // the [text] lines
    int index_ = 0;
    bool shown_ = false;
};

// The tips window from the start-up until the main window closes.
extern QPointer<TFrmTips> FrmTips;

}  // namespace qorvel
