/*
 * A script editor dialog with two tabs: a plain-text memo for one script file, and a read-only
 * help pane beside a checkable list of script function names. The constructor builds the controls,
 * applies the form font, loads the RTF help and the names, and fits the window to the screen.
 * OpenScript must run first, because it sets the file name that SaveScript writes to. Saving turns
 * LF into CR LF, converts the text strictly to GBK and writes the file atomically, from the
 * toolbar, Ctrl+S or closing while modified. Help lookups search the help text for a name followed
 * by "(" and scroll that match to the top of the pane.
 */
#include "mainwindow/frm_script_edit.h"

#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "mainwindow/app_services.h"
#include "mainwindow/desktop_services.h"
#include "mainwindow/qt_rich_text.h"
#include "mainwindow/screen_fit.h"
#include "mainwindow/ui_font.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/rtf_reader.h"
#include "scripting/script_file_text.h"
#include "scripting/script_function_names.h"
#include "windowmodels/main_settings.h"
#include "windowmodels/prompts.h"

namespace qorvel {

TFrmScriptEdit* FrmScriptEdit = nullptr;

std::string ScriptFileTextToUtf8(const std::string& bytes) { return ScriptFileUtf8(bytes); }

// The form font is applied before LoadFunctionHelp, because that call sizes the name list at the
// window's point size plus 3.
TFrmScriptEdit::TFrmScriptEdit(Prompts& prompts, DesktopServices& desktop, IniFile* settings, QWidget* parent)
    : QDialog(parent), prompts_(prompts, this), desktop_(desktop), settings_(settings) {
    setObjectName("FrmScriptEdit");
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMaximizeButtonHint);
    resize(1000, 800);
    BuildControls();
    if (gUiFont) gUiFont->ApplyFormFont(this);
    LoadFunctionHelp();
    FitToScreen(this);
}

TFrmScriptEdit::~TFrmScriptEdit() = default;

void TFrmScriptEdit::BuildControls() {
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName("PageControl1");
    box->addWidget(PageControl1);

    TabSheet1 = new QWidget;
    auto* editBox = new QVBoxLayout(TabSheet1);
    editBox->setContentsMargins(2, 2, 2, 2);
    auto* tools = new QToolBar;
    // Each button's text doubles as its tooltip.
    auto makeButton = [&](const char* name, const char* text) {
        auto* b = new QToolButton;
        b->setObjectName(name);
        b->setText(QString::fromUtf8(text));
        b->setToolTip(QString::fromUtf8(text));
        tools->addWidget(b);
        return b;
    };
    ToolButton1 = makeButton("ToolButton1", "保存");
    ToolButton2 = makeButton("ToolButton2", "设置字体");
    tools->addSeparator();
    ToolButton4 = makeButton("ToolButton4", "函数说明");
    connect(ToolButton1, &QToolButton::clicked, this, [this] { SaveScript(); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { ChooseFont(); });
    connect(ToolButton4, &QToolButton::clicked, this, [this] { ToolButton4Click(); });
    editBox->addWidget(tools);
    Memo1 = new QPlainTextEdit;
    Memo1->setObjectName("Memo1");
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    // With this off, Tab inserts a tab character into the script instead of moving focus.
    Memo1->setTabChangesFocus(false);
    connect(Memo1, &QPlainTextEdit::cursorPositionChanged, this, [this] { ShowCaretPosition(); });
    editBox->addWidget(Memo1, 1);
    StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    editBox->addWidget(StatusBar1);
    PageControl1->addTab(TabSheet1, QStringLiteral("脚本编辑"));

    // One handler saves once per Ctrl+S: the memo's key press.
    Memo1->installEventFilter(this);

    TabSheet2 = new QWidget;
    auto* helpBox = new QHBoxLayout(TabSheet2);
    helpBox->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Horizontal);
    auto* left = new QWidget;
    auto* leftBox = new QVBoxLayout(left);
    leftBox->setContentsMargins(0, 0, 0, 0);
    ChkFun = new QListWidget;
    ChkFun->setObjectName("ChkFun");
    connect(ChkFun, &QListWidget::itemClicked, this, [this] { ChkFunClick(); });
    // Both user ticks and MarkMatchingFunctions raise itemChanged, so ticked names turn blue and
    // unticked ones return to black either way.
    connect(ChkFun, &QListWidget::itemChanged, this, [](QListWidgetItem* item) {
        item->setForeground(item->checkState() == Qt::Checked ? QColor(Qt::blue) : QColor(Qt::black));
    });
    leftBox->addWidget(ChkFun, 1);
    LblName = new QLabel(QStringLiteral("函数名"));
    LblName->setObjectName("LblName");
    leftBox->addWidget(LblName);
    EdtName = new QLineEdit;
    EdtName->setObjectName("EdtName");
    EdtName->setToolTip(QStringLiteral("回车查找"));
    // Blank input is ignored and LblName keeps the previous count. Otherwise every name that
    // contains the text (case-sensitive) is ticked, and the count is shown as "找到N个".
    connect(EdtName, &QLineEdit::returnPressed, this, [this] {
        const QString text = EdtName->text().trimmed();
        if (text.isEmpty()) return;
        const int n = MarkMatchingFunctions(text);
        LblName->setText(QStringLiteral("找到%1个").arg(n));
    });
    leftBox->addWidget(EdtName);
    split->addWidget(left);
    Redt = new QTextEdit;
    Redt->setObjectName("Redt");
    Redt->setReadOnly(true);
    Redt->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    // The custom menu replaces the standard context menu. The menu is owned by the dialog, so the
    // lambda below may keep its pointer.
    Redt->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(this);
    N2 = menu->addAction(QStringLiteral("查找"));
    menu->addSeparator();
    MenuItem9 = menu->addAction(QStringLiteral("复制"));
    MenuItem13 = menu->addAction(QStringLiteral("全选"));
    connect(N2, &QAction::triggered, this, [this] { ShowFindDialog(); });
    connect(MenuItem9, &QAction::triggered, this, [this] {
        // The selection as plain text: line ends as "\n", not the cursor's paragraph separators.
        if (desktop_.clipboard) desktop_.clipboard->SetText(Redt->textCursor().selection().toPlainText().toStdString());
    });
    connect(MenuItem13, &QAction::triggered, this, [this] { Redt->selectAll(); });
    connect(Redt, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->exec(Redt->mapToGlobal(p)); });
    split->addWidget(Redt);
    // Only the help pane grows when the window is resized. The list starts at 220 pixels.
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 1);
    split->setSizes({220, 760});
    helpBox->addWidget(split);
    PageControl1->addTab(TabSheet2, QStringLiteral("解释语言"));
}

// If the RTF file is missing or cannot be parsed, the help pane stays empty and no message is
// shown. The name list is filled either way, each name unticked but tickable.
void TFrmScriptEdit::LoadFunctionHelp() {
    QFont listFont = ChkFun->font();
    listFont.setPointSizeF(font().pointSizeF() + 3);
    ChkFun->setFont(listFont);
    std::string bytes;
    if (ReadFileBytes(gProgramFolder + "dat/解释语言.rtf", bytes)) {
        RichDocument doc;
        if (ReadRtf(bytes, doc)) QtRichText(Redt).SetDocument(doc);
    }
    for (std::string_view name : ScriptFunctionNames()) {
        auto* item = new QListWidgetItem(QString::fromUtf8(name.data(), int(name.size())), ChkFun);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

bool TFrmScriptEdit::OpenScript(const std::string& path, std::string* error) {
    std::string bytes;
    // On a read failure the previous file name and memo text stay as they were.
    if (!ReadFileBytes(path, bytes)) {
        if (error) *error = "cannot read " + path;
        return false;
    }
    scriptFileName_ = path;
    Memo1->setPlainText(QString::fromStdString(ScriptFileTextToUtf8(bytes)));
    if (settings_) {
        const EditorFontSettings f = LoadEditorFont(*settings_);
        QFont font(QString::fromStdString(f.name));
        // A stored size of 0 or less falls back to 10 points.
        font.setPointSize(f.size > 0 ? f.size : 10);
        font.setBold(f.bold);
        Memo1->setFont(font);
        QPalette pal = Memo1->palette();
        pal.setColor(QPalette::Text, QColor::fromRgb(QRgb(StoredColorToRgb(f.color))));
        Memo1->setPalette(pal);
    }
    Memo1->setFocus();
    ShowCaretPosition();
    // The modified flag is cleared after loading, so closing without edits asks nothing.
    Memo1->document()->setModified(false);
    return true;
}

// Each '\n' gets a '\r' before it, and a non-empty text without a final newline gets a CR LF
// added. For example, "a\nb" is written as "a\r\nb\r\n", while an empty memo is written as an
// empty file. The reserve allows roughly one extra byte per 16 characters.
bool TFrmScriptEdit::SaveScript() {
    std::string text = Memo1->toPlainText().toStdString();
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
    }
    if (!crlf.empty() && crlf.back() != '\n') crlf += "\r\n";
    std::string gbk, error;
    // Strict conversion: a character with no GBK form stops the save with the converter's error,
    // and the file is not touched.
    if (!Utf8ToGbkStrict(crlf, gbk, &error)) {
        prompts_.Message(error, "保存", Prompts::Icon::Error);
        return false;
    }
    // After a failed write the modified flag stays set, so closeEvent will still offer to save.
    if (!WriteFileAtomic(scriptFileName_, gbk, &error)) {
        prompts_.Message("脚本保存失败！", "保存", Prompts::Icon::Error);
        return false;
    }
    Memo1->document()->setModified(false);
    prompts_.Notice("已保存！");
    return true;
}

// The dialog starts from the memo's current font and text colour, with the alpha byte masked off.
// A point size of 0 from the dialog keeps the current size. When storing to [edit] fails, the memo
// is left unchanged too. With no settings file, only the memo changes.
void TFrmScriptEdit::ChooseFont() {
    Prompts::FontChoice choice;
    const QFont current = Memo1->font();
    choice.family = current.family().toStdString();
    choice.bold = current.bold();
    choice.pointSize = current.pointSize();
    choice.rgb = int(Memo1->palette().color(QPalette::Text).rgb() & 0xFFFFFF);
    if (!prompts_.ChooseFont(choice)) return;
    EditorFontSettings f;
    f.name = choice.family;
    f.size = choice.pointSize > 0 ? choice.pointSize : current.pointSize();
    f.color = RgbToStoredColor(choice.rgb);
    f.bold = choice.bold;
    std::string error;
    if (settings_ && !SaveEditorFont(*settings_, f, &error)) {
        prompts_.Message(error, "字体", Prompts::Icon::Error);
        return;
    }
    QFont font(QString::fromStdString(f.name));
    font.setPointSize(f.size);
    font.setBold(f.bold);
    Memo1->setFont(font);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Text, QColor::fromRgb(QRgb(choice.rgb)));
    Memo1->setPalette(pal);
}

// Line and column are one-based. For example, the caret at the start of the third line shows "行=3
// 列=1".
void TFrmScriptEdit::ShowCaretPosition() {
    const QTextCursor c = Memo1->textCursor();
    const int line = c.blockNumber() + 1;
    const int column = c.positionInBlock() + 1;
    StatusBar1->showMessage(QStringLiteral("行=%1   列=%2").arg(line).arg(column));
}

// Every item is set again, so names ticked by an earlier search are unticked. The first hit
// becomes current, and its help entry is shown through ChkFunClick. The viewport update repaints
// the new colours.
int TFrmScriptEdit::MarkMatchingFunctions(const QString& text) {
    int count = 0;
    int first = -1;
    for (int i = 0; i < ChkFun->count(); ++i) {
        QListWidgetItem* item = ChkFun->item(i);
        const bool hit = item->text().contains(text);
        item->setCheckState(hit ? Qt::Checked : Qt::Unchecked);
        if (hit) {
            ++count;
            if (first < 0) first = i;
        }
    }
    if (first >= 0) {
        ChkFun->setCurrentRow(first);
        ChkFunClick();
    }
    ChkFun->viewport()->update();
    return count;
}

bool TFrmScriptEdit::SelectInHelp(const QString& text) {
    const QString all = Redt->toPlainText();
    // The lookup is case-insensitive over the plain text. A miss shows a message and leaves the
    // cursor and scroll position as they were.
    const int at = all.indexOf(text, 0, Qt::CaseInsensitive);
    if (at < 0) {
        prompts_.Notice("找不到这个函数名！");
        return false;
    }
    Redt->setFocus();
    QTextCursor c(Redt->document());
    // Jumping to the end first puts the match above the view, so ensureCursorVisible scrolls up to
    // it.
    c.movePosition(QTextCursor::End);
    Redt->setTextCursor(c);
    c.setPosition(at);
    c.setPosition(at + int(text.size()), QTextCursor::KeepAnchor);
    Redt->setTextCursor(c);
    Redt->ensureCursorVisible();
    // The entry reads downwards from its heading: bring the heading to the top of the pane
    // (the whole document laid out first, so that the scroll range reaches it).
    Redt->document()->documentLayout()->blockBoundingRect(Redt->document()->lastBlock());
    QScrollBar* bar = Redt->verticalScrollBar();
    // cursorRect is relative to the viewport, so adding its top moves the match's line to the top
    // edge. For example, a match 120 pixels down at scroll value 400 gives 520, clamped by the
    // scroll range.
    bar->setValue(bar->value() + Redt->cursorRect(c).top());
    return true;
}

void TFrmScriptEdit::ChkFunClick() {
    QListWidgetItem* item = ChkFun->currentItem();
    if (!item) return;
    // Adding "(" finds the first place where the name is followed by an opening parenthesis. For
    // example, item "Abs" searches for "Abs(".
    SelectInHelp(item->text() + "(");
}

void TFrmScriptEdit::ToolButton4Click() {
    QString name = Memo1->textCursor().selectedText();
    if (name.isEmpty()) {
        prompts_.Notice("请先选择要查看的函数名！");
        return;
    }
    // The "(" is added only when the selection lacks one. The text is checked before the tab
    // switches, so on a miss the editor page stays in front.
    if (!name.contains('(')) name += '(';
    const QString all = Redt->toPlainText();
    if (all.indexOf(name, 0, Qt::CaseInsensitive) < 0) {
        prompts_.Notice("找不到这个函数名！");
        return;
    }
    PageControl1->setCurrentWidget(TabSheet2);
    SelectInHelp(name);
}

// The search starts at the end of the current selection, so repeated 查找下一个 presses move forward.
// It does not wrap around: after the last match, it reports not found. Blank input returns false
// with no message.
bool TFrmScriptEdit::FindInHelp(const QString& raw, bool matchCase, bool wholeWord) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return false;
    QTextDocument::FindFlags flags;
    if (matchCase) flags |= QTextDocument::FindCaseSensitively;
    if (wholeWord) flags |= QTextDocument::FindWholeWords;
    const QTextCursor from = Redt->textCursor();
    const QTextCursor found = Redt->document()->find(text, from.selectionEnd(), flags);
    if (found.isNull()) {
        prompts_.Notice("找不到这个函数名！");
        return false;
    }
    Redt->setFocus();
    Redt->setTextCursor(found);
    return true;
}

void TFrmScriptEdit::ShowFindDialog() {
    // The dialog is modal and local, so the lambda's references to edit and the check boxes stay
    // valid while exec runs. The layout makes the dialog own every widget.
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("查找"));
    auto* box = new QVBoxLayout(&dialog);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("查找内容：")));
    auto* edit = new QLineEdit;
    row->addWidget(edit, 1);
    box->addLayout(row);
    auto* matchCase = new QCheckBox(QStringLiteral("区分大小写"));
    auto* wholeWord = new QCheckBox(QStringLiteral("全字匹配"));
    box->addWidget(wholeWord);
    box->addWidget(matchCase);
    auto* buttons = new QDialogButtonBox;
    QPushButton* next = buttons->addButton(QStringLiteral("查找下一个"), QDialogButtonBox::ActionRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(next, &QPushButton::clicked, &dialog,
            [&] { FindInHelp(edit->text(), matchCase->isChecked(), wholeWord->isChecked()); });
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    box->addWidget(buttons);
    dialog.exec();
}

bool TFrmScriptEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Memo1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+S is consumed even when auto-repeated, so no "s" reaches the memo. Holding the keys
        // saves only once.
        if (key->key() == Qt::Key_S && (key->modifiers() & Qt::ControlModifier)) {
            if (!key->isAutoRepeat()) SaveScript();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrmScriptEdit::closeEvent(QCloseEvent* event) {
    // A "yes" saves, and the close is cancelled only if that save fails. A "no" closes and
    // discards the edits.
    if (Memo1->document()->isModified() && prompts_.Ask("脚本已变动，要修改吗？", "提示", Prompts::Icon::Information)) {
        if (!SaveScript()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}

}  // namespace qorvel
