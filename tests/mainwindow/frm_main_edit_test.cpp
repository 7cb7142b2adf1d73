// The rich-edit commands of the main window's three panes: the pop-up menus,
// the edit commands through the clipboard, the style of the selection,
// saving and importing, find and replace, and the text options.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "frm_main_fixture.h"
#include "mainwindow/find_replace_dialogs.h"
#include "mainwindow/frm_quick_rep.h"
#include "mainwindow/qt_rich_text.h"
#include "pdf_reader.h"
#include "platform/encoding.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_writer.h"

namespace qorvel {

namespace {

// Reads in binary mode so GBK bytes and "\r\n" come back exactly as written; a file that cannot be
// opened yields an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of this statement, so the bytes are on disk before the
// caller's next line reads or imports them; binary mode keeps "\r\n" as given.
void WriteAll(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Flattens a menu into its labels in actions() order, with "-" for each separator, so a whole menu
// layout can be checked with one vector comparison.
std::vector<std::string> Entries(const QMenu* menu) {
    std::vector<std::string> out;
    for (const QAction* a : menu->actions()) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    return out;
}

// Adds pane and prompt helpers to the main window fixture; every helper works on `form`, the
// window that Start opened, so Start has to run first in each test.
class EditTest : public MainWindowTest {
protected:
    // Empties the chart pane so each test starts from a known text rather than whatever the window
    // shows when it opens.
    TFrmMain& Start() {
        TFrmMain& f = start();
        f.Redt->setPlainText(QString());
        return f;
    }
    // The chart pane holds `text` in one plain format, the caret at `caret`.
    void SetChartText(const char* text, int caret) {
        form->Redt->setPlainText(QString::fromUtf8(text));
        // setPlainText leaves the caret at the start, so the caret is placed afterwards; positions
        // count UTF-16 units, one per Chinese character used here.
        QTextCursor c = form->Redt->textCursor();
        c.setPosition(caret);
        form->Redt->setTextCursor(c);
    }
    // The anchor goes to `start` and the position to `start + length`; a length of 0 leaves a bare
    // caret at `start`, which the find and replace cases rely on.
    void Select(QTextEdit* pane, int start, int length) {
        QTextCursor c = pane->textCursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        pane->setTextCursor(c);
    }
    // Qt's selectedText turns paragraph breaks into U+2029, so this compares plainly only for
    // selections within one line, as every use here is.
    std::string Selected(QTextEdit* pane) const { return pane->textCursor().selectedText().toStdString(); }
    // Looks the action up by its object name, so the names in the tables below must match the
    // window's action names.
    QAction* Item(const char* name) const { return form->findChild<QAction*>(name); }
    // A chart text with colours, bold and sizes over several lines.
    void WriteFormattedChart() {
        // Each Set call applies to the lines added after it: the first line is black at 12, the
        // second red and bold, the third takes the CharFormat given, and the last returns to the
        // defaults.
        QtRichText& sink = form->RedtSink();
        sink.Clear();
        sink.SetDefaultAttributes(12, clBlack, false);
        sink.AddLines("乾造　庚午年　辛巳月　甲子日　己巳时");
        sink.SetSelColor(clRed);
        sink.SetSelBold(true);
        sink.AddLines("日主甲木生于巳月，火旺木焚。");
        sink.SetSelFormat(CharFormat{16, clBlue, false, true, false, ""});
        sink.AddLines("用神：水　喜神：金");
        sink.SetDefaultAttributes(12, clBlack, false);
        sink.AddLines("Plain ASCII line 123");
    }
    // Saves a pane through the save dialog answered with `name` and `filter`.
    void SaveAs(QAction* item, const std::string& name, int filter) {
        // Both answers are queued before the trigger because the save dialog is asked inside the
        // action and takes the next queued name and filter index.
        prompts.files.push_back(name);
        prompts.fileFilters.push_back(filter);
        item->trigger();
    }
    // Checks every recorded call, not only the last one, for an exact text match.
    bool Noticed(const std::string& text) const {
        for (const auto& c : prompts.calls)
            if (c.text == text) return true;
        return false;
    }
};

TEST_F(EditTest, PopUpMenusListTheirCommandsInOrder) {
    TFrmMain& f = Start();
    const std::vector<std::string> redt = {
        "名词解释", "-", "查找",         "替换", "-",        "撤销",   "复制", "粘帖",         "剪切",    "删除",
        "全选",     "-", "设置选中文本", "-",    "导入命稿", "另存为", "-",    "打印选择文字", "打印全部"};
    const std::vector<std::string> script = {"撤销", "-", "复制",         "粘帖", "剪切",   "删除",
                                             "全选", "-", "设置选中文本", "-",    "另存为", "打印"};
    const std::vector<std::string> remark = {"撤销",         "-",       "复制",         "粘帖", "剪切",   "删除",
                                             "全选",         "-",       "设置选中文本", "-",    "另存为", "-",
                                             "打印选择文字", "打印全部"};
    EXPECT_EQ(Entries(f.pMenuRedt), redt);
    EXPECT_EQ(Entries(f.PEdtScript), script);
    EXPECT_EQ(Entries(f.PopPingYu), remark);
    EXPECT_EQ(Entries(f.OmnuText), (std::vector<std::string>{"默认", "字体设置", "背景色设置"}));
    // The text options menu is the submenu of the first item in the Options menu.
    EXPECT_EQ(f.MenuOptions->actions().front()->menu(), f.OmnuText);
    // Each pane uses a custom context menu, so a right click shows the window's own menu above
    // rather than Qt's standard one.
    for (QTextEdit* pane : {f.Redt, f.RedtParser, static_cast<QTextEdit*>(f.RedtPingYu)})
        EXPECT_EQ(pane->contextMenuPolicy(), Qt::CustomContextMenu) << pane->objectName().toStdString();
}

TEST_F(EditTest, EditCommandsGoThroughTheClipboardAndPasteAsPlainText) {
    TFrmMain& f = Start();
    // Each pane has its own six actions, so this table runs the same clipboard checks against all
    // three panes.
    struct Pane {
        QTextEdit* edit;
        const char* undo;
        const char* copy;
        const char* paste;
        const char* cut;
        const char* del;
        const char* all;
    };
    for (const Pane& p :
         {Pane{f.Redt, "psendundo", "psendcopy", "psendpaste", "psendcut", "psenddel", "pRdtselall"},
          Pane{f.RedtParser, "MenuItem7", "MenuItem9", "MenuItem10", "MenuItem11", "MenuItem12", "MenuItem13"},
          Pane{f.RedtPingYu, "MenuItem21", "MenuItem23", "MenuItem24", "MenuItem25", "MenuItem26", "MenuItem27"}}) {
        SCOPED_TRACE(p.edit->objectName().toStdString());
        // Five characters of one unit each, so Select(1, 2) takes the second and third.
        p.edit->setPlainText(QString::fromUtf8("甲乙丙丁戊"));
        Select(p.edit, 1, 2);
        Item(p.copy)->trigger();
        // desktop.clipboard is the fixture's clipboard, so copy must go through it, not through
        // Qt's.
        EXPECT_EQ(desktop.clipboard.text, "乙丙");
        // After the copy, position 3 is the fourth character; cutting it leaves four characters.
        Select(p.edit, 3, 1);
        Item(p.cut)->trigger();
        EXPECT_EQ(desktop.clipboard.text, "丁");
        EXPECT_EQ(p.edit->toPlainText().toStdString(), "甲乙丙戊");
        // Undo bringing the cut character back shows that cut goes through the document's undo
        // stack.
        Item(p.undo)->trigger();
        EXPECT_EQ(p.edit->toPlainText().toStdString(), "甲乙丙丁戊");
        Select(p.edit, 0, 1);
        Item(p.del)->trigger();
        EXPECT_EQ(p.edit->toPlainText().toStdString(), "乙丙丁戊");
        // Markup on the clipboard comes in as its letters.
        desktop.clipboard.text = "<b>庚</b>";
        // An empty selection at 0, so the paste inserts before the first character.
        Select(p.edit, 0, 0);
        Item(p.paste)->trigger();
        EXPECT_EQ(p.edit->toPlainText().toStdString(), "<b>庚</b>乙丙丁戊");
        Item(p.all)->trigger();
        EXPECT_EQ(Selected(p.edit), "<b>庚</b>乙丙丁戊");
    }
}

TEST_F(EditTest, SelectionStyleAsksOnlyWithASelectionAndTakesFaceSizeStyleAndColour) {
    TFrmMain& f = Start();
    // The caret at 2 has no selection, so the style command must return without asking for a font.
    SetChartText("甲子乙丑", 2);
    Item("psend_setF")->trigger();
    EXPECT_TRUE(prompts.fontRequests.empty());

    Select(f.Redt, 1, 2);
    // Answers with a family, bold and italic, 20 points and a green colour.
    prompts.fonts.push_back(Prompts::FontChoice{"Noto Serif CJK SC", true, true, 20, 0x00AA00});
    Item("psend_setF")->trigger();
    ASSERT_EQ(prompts.fontRequests.size(), 1u);
    EXPECT_FALSE(prompts.fontRequests[0].sizeLocked);
    EXPECT_TRUE(prompts.fontRequests[0].withColor);
    // A cursor's charFormat is that of the character before it: position 2 reads index 1, the
    // first selected character, while position 4 reads index 3, outside the selection of [1, 3).
    QTextCursor at(f.Redt->document());
    at.setPosition(2);
    const QTextCharFormat styled = at.charFormat();
    EXPECT_EQ(styled.fontPointSize(), 20);
    EXPECT_EQ(styled.fontWeight(), QFont::Bold);
    EXPECT_TRUE(styled.fontItalic());
    EXPECT_EQ(styled.foreground().color(), QColor(0x00, 0xAA, 0x00));
    EXPECT_EQ(styled.fontFamilies().toStringList().value(0).toStdString(), "Noto Serif CJK SC");
    at.setPosition(4);
    EXPECT_NE(at.charFormat().fontPointSize(), 20);
}

TEST_F(EditTest, SavesFollowTheChosenFilterAndClaimSuccessOnlyAfterWriting) {
    TFrmMain& f = Start();
    WriteFormattedChart();
    f.RedtPingYu->setPlainText(QString::fromUtf8("评语：好"));
    // home.path() ends with a separator, since file names are appended to it directly.
    const std::string dir = home.path();
    // A folder named taken.rtf makes the RTF save of "taken" (filter 0 adds .rtf) hit a directory,
    // so that save has to fail.
    std::filesystem::create_directory(dir + "taken.rtf");
    struct Case {
        const char* item;
        std::string typed;
        int filter;
        std::string written;  // empty: the save must fail
    };
    // Filter 0 is RTF, 1 TXT and 2 PDF for the chart pane; "z.RTF" shows that the extension is
    // matched regardless of case.
    const std::vector<Case> cases = {
        {"psend_save", dir + "x.txt", 1, dir + "x.txt"},  // a name that ends with the filter's extension keeps it
        {"psend_save", dir + "y.pdf", 2, dir + "y.pdf"},
        {"psend_save", dir + "z.RTF", 0, dir + "z.RTF"},
        {"psend_save", dir + "w.rtf", 1, dir + "w.rtf.txt"},  // another extension is part of the name
        {"psend_save", dir + "chart", 0, dir + "chart.rtf"},
        {"psend_save", dir + "chart", 2, dir + "chart.pdf"},
        {"MenuItem32", dir + "remark", 1, dir + "remark.txt"},
        {"MenuItem18", dir + "script", 2, dir + "script.txt"},  // any filter but the first: .txt
        {"psend_save", dir + "taken", 0, ""},                   // the target is a folder
        {"MenuItem32", dir + "missing/remark", 0, ""},          // its folder is missing
        {"psend_save", dir + "missing/chart", 1, ""},
        {"psend_save", dir + "missing/chart", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " filter " + std::to_string(c.filter));
        // Clearing per case makes the call counts below belong to this case alone.
        prompts.clear();
        SaveAs(Item(c.item), c.typed, c.filter);
        ASSERT_EQ(prompts.fileRequests.size(), 1u);
        // Each filter entry carries one "(*.ext)", so counting '(' counts the filters: three on
        // the chart pane, two on the others.
        const int filters = std::string(c.item) == "psend_save" ? 3 : 2;
        EXPECT_EQ(std::count(prompts.fileRequests[0].filter.begin(), prompts.fileRequests[0].filter.end(), '('),
                  filters);
        if (c.written.empty()) {
            EXPECT_FALSE(Noticed("已保存！"));
            // A failed save makes exactly two calls: the save dialog, then an error message.
            ASSERT_EQ(prompts.calls.size(), 2u);
            EXPECT_EQ(prompts.calls[1].kind, RecordingPrompts::Kind::Message);
            EXPECT_EQ(prompts.calls[1].icon, Prompts::Icon::Error);
        } else {
            EXPECT_EQ(prompts.LastText(), "已保存！");
            EXPECT_TRUE(std::filesystem::is_regular_file(c.written));
        }
    }
    // A kept extension must not also get the filter's extension appended.
    for (const char* doubled : {"x.txt.txt", "y.pdf.pdf", "z.RTF.rtf"})
        EXPECT_FALSE(std::filesystem::exists(dir + doubled));
    // The TXT save wrote GBK lines; the pane kept its formats.
    EXPECT_EQ(ReadAll(dir + "x.txt").substr(0, 4), Utf8ToGbk("乾造"));
    EXPECT_NE(ReadAll(dir + "x.txt").find("Plain ASCII line 123\r\n"), std::string::npos);
    // Saving must leave the pane's formats alone: the second line is still red and bold.
    const RichDocument after = f.RedtSink().Document();
    ASSERT_GE(after.lines.size(), 2u);
    EXPECT_EQ(after.lines[1].runs[0].format.color, clRed);
    EXPECT_TRUE(after.lines[1].runs[0].format.bold);
    // The dialog remembers folder, name and filter.
    prompts.clear();
    // The last save above used filter 2 and the missing folder, and even that failed save is what
    // the next dialog opens with; the stored folder has no trailing separator.
    SaveAs(Item("psend_save"), "", 0);
    EXPECT_EQ(prompts.fileRequests[0].filterIndex, 2);
    EXPECT_EQ(prompts.fileRequests[0].folder + "/", dir + "missing/");
}

TEST_F(EditTest, TextWithACharacterGbkLacksIsRefusedAsTxtAndNoFileIsWritten) {
    TFrmMain& f = Start();
    // The emoji lies outside GBK, so a TXT save of this text cannot be encoded.
    f.Redt->setPlainText(QString::fromUtf8("甲子 😀"));
    SaveAs(Item("psend_save"), home.path() + "emoji", 1);
    EXPECT_FALSE(std::filesystem::exists(home.path() + "emoji.txt"));
    EXPECT_FALSE(Noticed("已保存！"));
    ASSERT_EQ(prompts.calls.size(), 2u);
    // Two calls again: the save dialog and a message naming the GBK problem, with no file left
    // behind.
    EXPECT_NE(prompts.calls[1].text.find("无法以GBK编码保存"), std::string::npos) << prompts.calls[1].text;
}

TEST_F(EditTest, RtfSaveAndImportKeepLinesAndFormats) {
    TFrmMain& f = Start();
    WriteFormattedChart();
    const RichDocument before = f.RedtSink().Document();
    // Filter 0 with no extension writes round.rtf, which the import below reads back.
    SaveAs(Item("psend_save"), home.path() + "round", 0);
    ASSERT_EQ(prompts.LastText(), "已保存！");
    f.Redt->setPlainText(QStringLiteral("other"));
    prompts.files.push_back(home.path() + "round.rtf");
    Item("psend_import")->trigger();
    const RichDocument after = f.RedtSink().Document();
    ASSERT_EQ(after.lines.size(), before.lines.size());
    // Lines and runs are compared one by one on colour, bold, italic and size; the font family is
    // not compared.
    for (size_t i = 0; i < before.lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after.lines[i].text(), before.lines[i].text());
        ASSERT_EQ(after.lines[i].runs.size(), before.lines[i].runs.size());
        for (size_t r = 0; r < before.lines[i].runs.size(); ++r) {
            const CharFormat& a = after.lines[i].runs[r].format;
            const CharFormat& b = before.lines[i].runs[r].format;
            EXPECT_EQ(a.color, b.color);
            EXPECT_EQ(a.bold, b.bold);
            EXPECT_EQ(a.italic, b.italic);
            EXPECT_EQ(a.size, b.size);
        }
    }
    // The import dialog offers RTF first, then TXT.
    EXPECT_EQ(prompts.fileRequests.back().filter, "All.rtf (*.rtf);;All.txt (*.txt)");
}

TEST_F(EditTest, PdfExportHoldsTheLaidOutPagesWithTheChineseText) {
    TFrmMain& f = Start();
    // Casting a chart fills the pane with a text long enough to span several A4 pages.
    TypeBirth("1990", 5, 17, 10, 30);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    prompts.clear();
    SaveAs(Item("psend_save"), home.path() + "chart", 2);
    ASSERT_EQ(prompts.LastText(), "已保存！");
    // The pages are laid out on a copy with the pane's default font, so the pane's own layout is
    // untouched while the page count can be compared with the PDF's.
    std::unique_ptr<QTextDocument> copy(f.Redt->document()->clone());
    copy->setDefaultFont(f.Redt->document()->defaultFont());
    QImage device;
    PaginateForA4(*copy, device);
    const std::vector<std::string> pages = PdfPages(home.path() + "chart.pdf");
    EXPECT_GT(copy->pageCount(), 1);
    EXPECT_EQ(int(pages.size()), copy->pageCount());
    ASSERT_FALSE(pages.empty());
    const std::string firstLine = f.Redt->document()->firstBlock().text().toStdString();
    std::string all;
    for (const auto& p : pages) all += p;
    // Both sides go through Squeezed before the search for the chart's first line in the PDF text.
    EXPECT_NE(Squeezed(all).find(Squeezed(firstLine)), std::string::npos) << firstLine;
}

TEST_F(EditTest, ImportReadsTextFilesInBlackAtThePaneSizeAndKeepsThePaneOnFailure) {
    TFrmMain& f = Start();
    // The same text is written as UTF-8 and as GBK; both must import to the same pane text, with
    // "\r\n" becoming one line break.
    const std::string text = "甲子年\r\n乙丑月 丙寅日";
    WriteAll(home.path() + "utf8.txt", text);
    WriteAll(home.path() + "gbk.txt", Utf8ToGbk(text));
    for (const char* name : {"utf8.txt", "gbk.txt"}) {
        SCOPED_TRACE(name);
        // Formatted text goes in first so the import has to replace colour, bold and sizes with
        // plain black at the pane's size.
        WriteFormattedChart();
        prompts.files.push_back(home.path() + name);
        Item("psend_import")->trigger();
        // Only the open dialog is asked; a successful import shows no message.
        EXPECT_TRUE(prompts.calls.size() == 1 && prompts.calls[0].kind == RecordingPrompts::Kind::OpenFile);
        EXPECT_EQ(f.Redt->toPlainText().toStdString(), "甲子年\n乙丑月 丙寅日");
        // Every fragment of every block is checked, so no run keeps a format from before.
        for (QTextBlock b = f.Redt->document()->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat cf = it.fragment().charFormat();
                EXPECT_EQ(cf.foreground().color(), QColor(Qt::black));
                EXPECT_EQ(cf.fontPointSize(), f.Redt->font().pointSizeF());
                EXPECT_LT(cf.fontWeight(), QFont::Bold);
                EXPECT_FALSE(cf.fontItalic());
            }
        prompts.clear();
    }

    // A broken RTF and a file that is gone leave the pane as it was.
    WriteFormattedChart();
    const RichDocument before = f.RedtSink().Document();
    WriteAll(home.path() + "broken.rtf", "not rich text at all");
    for (const std::string& path : {home.path() + "broken.rtf", home.path() + "gone.txt"}) {
        SCOPED_TRACE(path);
        prompts.clear();
        prompts.files.push_back(path);
        // Each failure makes two calls: the open dialog, then the retry message, and the document
        // stays equal to the one before.
        f.psend_importClick();
        ASSERT_EQ(prompts.calls.size(), 2u);
        EXPECT_EQ(prompts.calls[1].text, "导入文件出错,请重试一次");
        EXPECT_EQ(prompts.calls[1].caption, "重试一次");
        EXPECT_EQ(f.RedtSink().Document(), before);
    }
}

TEST_F(EditTest, FindSearchesFromTheSelectionEndToTheEndWithoutWrapping) {
    TFrmMain& f = Start();
    f.N44Click();
    ASSERT_TRUE(f.DlgFind);
    // The dialog is modeless and visible, so the test keeps working on the window while it stays
    // open.
    EXPECT_FALSE(f.DlgFind->isModal());
    EXPECT_TRUE(f.DlgFind->isVisible());
    struct Case {
        int caret, selLength;
        const char* find;
        bool matchCase, wholeWord;
        int foundAt;  // -1: "找不到这个关键字！"
    };
    //                        0123456789012345678
    const char* text = "wood Wood woodland wood";
    // "wood" starts at 0, 5, 10 and 19: from a selection of 0–4 the search starts at 4 and finds
    // "Wood" at 5; with case it skips 5 and takes "woodland" at 10; case and whole word from 6
    // skip "woodland" and reach 19; "Wood" with case after 20 finds nothing.
    const std::vector<Case> cases = {
        {23, 0, "wood", false, false, -1},  // caret at the end: not found though it occurs earlier
        {0, 0, "wood", false, false, 0},   {0, 4, "wood", false, false, 5},  // from the selection's end
        {1, 0, "wood", true, false, 10},   {1, 0, "wood", false, true, 5},
        {6, 0, "wood", true, true, 19},    {20, 0, "Wood", true, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find) + " from " + std::to_string(c.caret));
        SetChartText(text, c.caret);
        // SetChartText only places the caret; Select then adds the selection the case asks for.
        Select(f.Redt, c.caret, c.selLength);
        prompts.clear();
        f.DlgFind->EdtFind->setText(QString::fromUtf8(c.find));
        f.DlgFind->ChkCase->setChecked(c.matchCase);
        f.DlgFind->ChkWord->setChecked(c.wholeWord);
        f.DlgFind->BtnFind->click();
        if (c.foundAt < 0) {
            EXPECT_EQ(prompts.LastText(), "找不到这个关键字！");
        } else {
            // A hit selects the match and shows no message.
            EXPECT_TRUE(prompts.calls.empty());
            EXPECT_EQ(f.Redt->textCursor().selectionStart(), c.foundAt);
            EXPECT_EQ(f.Redt->textCursor().selectedText().size(), 4);
        }
    }
    // An empty find text does nothing.
    prompts.clear();
    f.DlgFind->EdtFind->clear();
    f.DlgFind->BtnFind->click();
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(EditTest, ReplaceWorksFromTheSelectionStartOnceOrToTheEnd) {
    TFrmMain& f = Start();
    f.N45Click();
    ASSERT_TRUE(f.DlgReplace);
    EXPECT_FALSE(f.DlgReplace->isModal());
    struct Case {
        int start, selLength;
        const char* find;
        const char* with;
        bool all;
        const char* result;
    };
    const char* text = "甲乙甲乙甲乙";
    // 甲 sits at 0, 2 and 4: from caret 1 the first replaced is at 2; with a selection of 2–4 its
    // start, 2, is used rather than its end; "all" from 1 replaces 2 and 4 but never 0.
    const std::vector<Case> cases = {
        {1, 0, "甲", "丙", false, "甲乙丙乙甲乙"},         // the first at or after the caret
        {2, 2, "甲", "丙", false, "甲乙丙乙甲乙"},         // a selection's start counts
        {1, 0, "甲", "丙", true, "甲乙丙乙丙乙"},          // every one from there, none before
        {0, 0, "甲", "甲甲", true, "甲甲乙甲甲乙甲甲乙"},  // goes on after what it inserted
        {0, 0, "丁", "丙", true, "甲乙甲乙甲乙"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.find) + "->" + c.with);
        SetChartText(text, c.start);
        Select(f.Redt, c.start, c.selLength);
        prompts.clear();
        f.DlgReplace->EdtFind->setText(QString::fromUtf8(c.find));
        f.DlgReplace->EdtReplace->setText(QString::fromUtf8(c.with));
        (c.all ? f.DlgReplace->BtnReplaceAll : f.DlgReplace->BtnReplace)->click();
        EXPECT_EQ(f.Redt->toPlainText().toStdString(), c.result);
        // Replace shows no message even when nothing matched, unlike find.
        EXPECT_TRUE(prompts.calls.empty());
    }

    // Blanks only: the find button trims them away and does nothing; replace
    // searches the blanks as typed.
    SetChartText("甲  乙", 0);
    f.DlgReplace->EdtFind->setText(QStringLiteral("  "));
    f.DlgReplace->EdtReplace->setText(QStringLiteral("-"));
    f.DlgReplace->BtnFind->click();
    EXPECT_TRUE(prompts.calls.empty());
    // The trimmed find text was empty, so nothing was searched and nothing selected.
    EXPECT_FALSE(f.Redt->textCursor().hasSelection());
    f.DlgReplace->BtnReplace->click();
    // Replace took the two blanks as typed and put one "-" in their place.
    EXPECT_EQ(f.Redt->toPlainText().toStdString(), "甲-乙");

    // Its find trims the typed text and reports a miss.
    SetChartText("甲乙丙", 0);
    f.DlgReplace->EdtFind->setText(QString::fromUtf8(" 乙 "));
    f.DlgReplace->BtnFind->click();
    EXPECT_EQ(Selected(f.Redt), "乙");
    // The second search starts after the selected 乙 and finds none, so the miss message shows.
    f.DlgReplace->BtnFind->click();
    EXPECT_EQ(prompts.LastText(), "找不到这个关键字！");
}

TEST_F(EditTest, TextOptionsChangeTheChartAndScriptPanesAndTheCanvasesAndAreKept) {
    TFrmMain& f = Start();
    // The remark pane's font and palette are kept to show that the text options never touch it.
    const QFont remarkFont = f.RedtPingYu->font();
    const QPalette remarkPalette = f.RedtPingYu->palette();

    prompts.fonts.push_back(Prompts::FontChoice{"Noto Serif CJK SC", false, false, 15, 0});
    f.Omnusetfont->trigger();
    ASSERT_EQ(prompts.fontRequests.size(), 1u);
    // The pane font dialog offers no colour choice.
    EXPECT_FALSE(prompts.fontRequests[0].withColor);
    EXPECT_EQ(prompts.LastText(), "设置完成");
    // 0x336699 is read with red in the high byte, giving QColor(0x33, 0x66, 0x99) below.
    prompts.colors.push_back(0x336699);
    f.Omnusetcolor->trigger();
    EXPECT_EQ(prompts.LastText(), "设置完成");
    for (QTextEdit* pane : {f.Redt, f.RedtParser}) {
        EXPECT_EQ(pane->font().family().toStdString(), "Noto Serif CJK SC");
        EXPECT_EQ(pane->font().pointSize(), 15);
        EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(0x33, 0x66, 0x99));
    }
    // A cancelled dialog changes nothing and says nothing.
    prompts.clear();
    f.OmnusetfontClick();
    f.OmnusetcolorClick();
    // With nothing queued both dialogs return cancelled; the two calls are the dialogs alone, with
    // no confirmation message.
    EXPECT_EQ(prompts.calls.size(), 2u);
    EXPECT_EQ(f.Redt->font().pointSize(), 15);

    // Closing and reopening shows that the options were stored and are read back when the window
    // starts.
    CloseWindow();
    TFrmMain& again = start();
    EXPECT_EQ(again.Redt->font().family().toStdString(), "Noto Serif CJK SC");
    EXPECT_EQ(again.Redt->font().pointSize(), 15);
    EXPECT_EQ(again.RedtParser->palette().color(QPalette::Base), QColor(0x33, 0x66, 0x99));
    // The chart canvas takes the chosen font name too.
    EXPECT_EQ(again.ImgGong12.FontName, "Noto Serif CJK SC");

    prompts.clear();
    again.Osetmo->trigger();
    EXPECT_EQ(prompts.LastText(), "设置完成");
    auto checkDefault = [&](TFrmMain& w) {
        for (QTextEdit* pane : {w.Redt, w.RedtParser}) {
            EXPECT_EQ(pane->font().family().toStdString(), "Noto Sans Mono CJK SC");
            EXPECT_EQ(pane->font().pointSize(), 12);
            EXPECT_EQ(pane->palette().color(QPalette::Base), QColor(Qt::white));
        }
        EXPECT_EQ(w.ImgGong12.FontName, "宋体");
        EXPECT_EQ(w.ImgVornPan.FontName, "宋体");
        EXPECT_EQ(w.RedtPingYu->font(), remarkFont);
        EXPECT_EQ(w.RedtPingYu->palette().color(QPalette::Base), remarkPalette.color(QPalette::Base));
    };
    // Checked on this window and then on a new one, so the defaults are stored as well as shown.
    checkDefault(again);
    CloseWindow();
    checkDefault(start());
}

}  // namespace

}  // namespace qorvel
