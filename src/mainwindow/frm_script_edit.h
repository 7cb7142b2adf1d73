#pragma once
// "脚本：" + name: the script editor. The page "脚本编辑" edits one script file
// (GBK with CR LF on disk); the page "解释语言" shows the help of the script
// functions beside a searchable, tickable list of their names.
#include <string>

#include <QDialog>
#include "mainwindow/qt_prompts.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QTextEdit;
class QToolButton;

namespace qorvel {

class IniFile;
class Prompts;
struct DesktopServices;

class TFrmScriptEdit : public QDialog {
    Q_OBJECT
public:
    // `settings` is the main window's open bzinit.ini ([edit] font), or null.
    TFrmScriptEdit(Prompts& prompts, DesktopServices& desktop, IniFile* settings, QWidget* parent = nullptr);
    ~TFrmScriptEdit() override;

    // Loads the script file (GBK, or UTF-8 as other editors save it), the
    // font of [edit] and the help; false with a message when the file cannot
    // be read.
    bool OpenScript(const std::string& path, std::string* error = nullptr);

    // Writes the memo to the file; "已保存！" only after the write succeeded.
    bool SaveScript();
    // The font dialog; on confirmation the memo's font and [edit].
    void ChooseFont();
    // "行=%d   列=%d" of the caret.
    void ShowCaretPosition();
    // Ticks the names holding `text`; the count, and the first one shown.
    int MarkMatchingFunctions(const QString& text);
    // The help entry of the selected list item.
    void ChkFunClick();
    // "函数说明": the help entry of the memo's selected name.
    void ToolButton4Click();
    // Searches the help from the current selection on (the find dialog's search).
    bool FindInHelp(const QString& text, bool matchCase, bool wholeWord);

    // ---- controls ----------------------------------------------------------------
    QTabWidget* PageControl1;
    QWidget* TabSheet1;        // 脚本编辑
    QWidget* TabSheet2;        // 解释语言
    QToolButton* ToolButton1;  // 保存
    QToolButton* ToolButton2;  // 设置字体
    QToolButton* ToolButton4;  // 函数说明
    QPlainTextEdit* Memo1;
    QStatusBar* StatusBar1;
    QListWidget* ChkFun;
    QLabel* LblName;
    QLineEdit* EdtName;
    QTextEdit* Redt;
    QAction* N2;          // 查找
    QAction* MenuItem9;   // 复制
    QAction* MenuItem13;  // 全选

    const std::string& ScriptFileName() const { return scriptFileName_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildControls();
    void LoadFunctionHelp();
    bool SelectInHelp(const QString& text);
    void ShowFindDialog();

    WindowPrompts prompts_;  // the boxes and file dialogs this window asks for are its own
    DesktopServices& desktop_;
    IniFile* settings_;
    std::string scriptFileName_;
};

// The editor while the script list shows it, else null.
extern TFrmScriptEdit* FrmScriptEdit;

// The text of a script file for the editor: UTF-8 as another
// editor saved it (ScriptFileIsUtf8; byte order mark dropped), else GBK; given as UTF-8.
std::string ScriptFileTextToUtf8(const std::string& bytes);

}  // namespace qorvel
