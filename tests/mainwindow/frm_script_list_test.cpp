/*
 * These tests drive the main window's script list and the script editor through their menu and
 * button handlers. After each action they check the list rows, the [head] counters in script.ini,
 * the .lua files on disk and the prompts that were recorded. Each prompt is answered from queued
 * inputs, answers, files or fonts, so a queue must be filled before the handler that reads it
 * runs. The started window holds three scripts in slots 1 to 3, which is why a new script lands in
 * slot 4. WithEditor lets a callback act on the editor while the command that opened it is still
 * blocked, then checks that the editor cleared its global pointer when it closed.
 */
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "frm_main_fixture.h"
#include "mainwindow/frm_script_edit.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "windowmodels/main_settings.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// Paths are built under the temporary home's script folder. Head reads an integer from the [head]
// section of script.ini and returns -1 when the key is absent, so a missing counter can be told
// apart from a zero.
class ScriptListTest : public MainWindowTest {
protected:
    // The trailing slash lets Path and the ini name be joined by plain concatenation.
    std::string Folder() const { return home.path() + "script/"; }
    std::string Path(const std::string& name) const { return Folder() + name + ".lua"; }
    // Reading in binary keeps CRLF and GBK bytes exact for byte-for-byte comparison; a file that
    // cannot be opened reads as an empty string.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Ini() const { return Read(Folder() + "script.ini"); }
    int Head(const char* key) const { return IniFile(Folder() + "script.ini").ReadInteger("head", key, -1); }
    // Each row is rendered as column 0 (the name), a "#", then column 1 (the slot number), for
    // example "新二#2", so one vector comparison checks both order and slots.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (int i = 0; i < form->ListScript->topLevelItemCount(); ++i)
            rows.push_back(form->ListScript->topLevelItem(i)->text(0).toStdString() + "#" +
                           form->ListScript->topLevelItem(i)->text(1).toStdString());
        return rows;
    }
    // The menu handlers act on the current item, so this must run before N13Click, N12Click,
    // N5Click or N8Click.
    void Select(int row) { form->ListScript->setCurrentItem(form->ListScript->topLevelItem(row)); }
    // Runs a command that opens the editor; `act` works on it while it is shown.
    void WithEditor(const std::function<void()>& command, const std::function<void(TFrmScriptEdit&)>& act) {
        // seen proves the callback actually ran; without it, an editor that never opened would
        // pass silently.
        bool seen = false;
        // A zero-delay timer queued before command() fires only once command() enters the editor's
        // event loop, so act sees the shown editor. The editor is closed afterwards only if act
        // has not closed it already.
        QTimer::singleShot(0, [&] {
            // The ASSERT leaves only this lambda, so command() still returns once the editor is
            // closed, and the checks below still report.
            ASSERT_NE(FrmScriptEdit, nullptr);
            seen = true;
            act(*FrmScriptEdit);
            if (FrmScriptEdit && FrmScriptEdit->isVisible()) FrmScriptEdit->close();
        });
        // command() blocks until the editor closes. Afterwards the global pointer must be null
        // again, which shows the editor clears it on close.
        command();
        EXPECT_TRUE(seen);
        EXPECT_EQ(FrmScriptEdit, nullptr);
    }
    size_t FileCount() const {
        size_t n = 0;
        // Counts every entry under home recursively, so a refused name that left any file or
        // folder behind would change the count.
        for (auto& e : fs::recursive_directory_iterator(home.path())) (void)e, ++n;
        return n;
    }
};

// Each name is fed to the new-script prompt in turn. Only the first case is accepted, so it alone
// takes slot 4; each refusal must show its message and leave the rows, script.ini and the file
// tree unchanged.
TEST_F(ScriptListTest, NewScriptNamesAreCheckedBeforeAnythingIsWritten) {
    TFrmMain& f = start();
    const std::string sixty(30, 'x');
    // An empty message means the name is accepted; otherwise it is the exact text the refusal must
    // show.
    struct Case {
        std::string name;
        std::string message;  // empty: accepted
    } cases[] = {
        {"好好好好好好好好好好好好好好好好好好好好好好好好好好好好好好", ""},  // 60 GBK bytes
        {"好好好好好好好好好好好好好好好好好好好好好好好好好好好好好好x", "脚本名长度在1-30个汉字之间。"},
        {"", "脚本名长度在1-30个汉字之间。"},
        {"../x", "脚本名中不能有路径符号或特殊字符！"},
        {"a/b", "脚本名中不能有路径符号或特殊字符！"},
        {"a:b", "脚本名中不能有路径符号或特殊字符！"},
        {"脚本😀", GbkRefusalMessage("😀")},
        {"四柱与节气", "已有这个脚本文件名，请另起一个名"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing first makes LastText belong to this case alone.
        prompts.clear();
        const auto rowsBefore = Rows();
        const std::string iniBefore = Ini();
        const size_t filesBefore = FileCount();
        // The new-script handler reads the name from this queued input.
        prompts.inputs.push_back(c.name);
        // For the accepted name, the editor opens titled with the name and holding the default
        // body with LF. The file is written in GBK with CRLF, a row is appended in slot 4 and
        // count becomes 4.
        if (c.message.empty()) {
            WithEditor([&] { f.N16Click(); },
                       [&](TFrmScriptEdit& e) {
                           EXPECT_EQ(e.windowTitle().toStdString(), "脚本：" + c.name);
                           EXPECT_EQ(e.Memo1->toPlainText().toStdString(), "-- 编写你的脚本\n");
                       });
            EXPECT_EQ(Read(Path(c.name)), Utf8ToGbk("-- 编写你的脚本\r\n"));
            EXPECT_EQ(Rows().back(), c.name + "#4");
            EXPECT_EQ(Head("count"), 4);
        } else {
            // A refused name opens no editor, so the handler is called directly and returns after
            // its notice.
            f.N16Click();
            EXPECT_EQ(prompts.LastText(), c.message);
            EXPECT_EQ(Rows(), rowsBefore);
            EXPECT_EQ(Ini(), iniBefore);
            EXPECT_EQ(FileCount(), filesBefore);
        }
    }
    // "../x" is refused before any path is built, so no file appears one level up in home.
    EXPECT_FALSE(fs::exists(home.path() + "x.lua"));
}

// Deletion asks twice. A No at either question keeps the row and the file; two Yes answers delete
// "农历生日" (slot 2) and set dcount to 1.
TEST_F(ScriptListTest, DeletedSlotsAreReusedAndAStrayDcountAppends) {
    TFrmMain& f = start();
    Select(1);
    // The first confirmation is declined.
    prompts.answers = {false};
    f.N13Click();
    // The first confirmation is accepted and the second declined; the script must survive this as
    // well.
    prompts.answers = {true, false};
    f.N13Click();
    EXPECT_EQ(Rows().size(), 3u);
    EXPECT_TRUE(fs::exists(Path("农历生日")));
    prompts.answers = {true, true};
    f.N13Click();
    // The second-to-last prompt is the confirmation naming the script; the last is the done
    // notice.
    EXPECT_EQ(prompts.calls[prompts.calls.size() - 2].text, "确定要删除\"农历生日\"这个脚本吗？");
    EXPECT_EQ(prompts.LastText(), "已删除！");
    EXPECT_FALSE(fs::exists(Path("农历生日")));
    EXPECT_EQ(Head("dcount"), 1);

    // With one slot marked free, the next new script takes slot 2 back: dcount drops to 0 and
    // count stays 3.
    prompts.inputs.push_back(std::string("新二"));
    WithEditor([&] { f.N16Click(); }, [](TFrmScriptEdit&) {});
    EXPECT_EQ(Rows().back(), "新二#2");
    EXPECT_EQ(Head("dcount"), 0);
    EXPECT_EQ(Head("count"), 3);

    // dcount says a slot is free, but none is marked: a new slot, not slot 0.
    IniFile(Folder() + "script.ini").WriteInteger("head", "dcount", 1);
    // With dcount forced to 1 and no slot marked deleted, the search for a free slot finds none.
    // The script therefore goes to a new slot 4, count rises to 4 and dcount is reset to 0.
    prompts.inputs.push_back(std::string("新四"));
    WithEditor([&] { f.N16Click(); }, [](TFrmScriptEdit&) {});
    EXPECT_EQ(Rows().back(), "新四#4");
    EXPECT_EQ(Head("dcount"), 0);
    EXPECT_EQ(Head("count"), 4);
}

TEST_F(ScriptListTest, AListWithoutItsHeadIsShownWithANoticeAndANewScriptTakesAFreeSlot) {
    // A list written without its [head] section, in GBK with CRLF, like a file saved elsewhere; it
    // holds slots 1 and 2.
    std::ofstream(Folder() + "script.ini", std::ios::binary)
        << Utf8ToGbk("[t1]\r\nname=四柱与节气\r\nindex=1\r\ndel=0\r\n[t2]\r\nname=农历生日\r\nindex=2\r\ndel=0\r\n");
    TFrmMain& f = start();
    // Both slots still appear in index order, and the first prompt, captioned with the list's
    // title, names the missing [head].
    EXPECT_EQ(Rows(), (std::vector<std::string>{"四柱与节气#1", "农历生日#2"}));
    ASSERT_FALSE(prompts.calls.empty());
    EXPECT_EQ(prompts.calls[0].caption, "脚本列表");
    EXPECT_NE(prompts.calls[0].text.find("[head]"), std::string::npos) << prompts.calls[0].text;
    prompts.clear();

    prompts.inputs.push_back(std::string("新的"));
    // The new script takes slot 3, one past the highest index found, and count is written as 3
    // while the existing names are kept.
    WithEditor([&] { f.N16Click(); }, [](TFrmScriptEdit&) {});
    EXPECT_EQ(Rows().back(), "新的#3");
    EXPECT_EQ(Head("count"), 3);
    IniFile ini(Folder() + "script.ini");
    EXPECT_EQ(ini.ReadString("t1", "name", ""), "四柱与节气");
    EXPECT_EQ(ini.ReadString("t2", "name", ""), "农历生日");

    // The ticked scripts of the mended list run as before.
    TypeBirth("1990", 5, 15, 10, 30);
    f.PanInput->BtnPai->click();
    prompts.clear();
    // Ticking row 1 and pressing ToolButton1 runs "农历生日". No prompt may appear, and the parser
    // output mentions the script's file name.
    f.ListScript->topLevelItem(1)->setCheckState(0, Qt::Checked);
    f.ToolButton1->click();
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_NE(f.RedtParser->toPlainText().toStdString().find("农历生日.lua"), std::string::npos);
}

// Renaming to a name already in the list is refused and the file stays. Renaming to a free name
// copies the body unchanged, removes the old file and updates both the row and the t1 name.
TEST_F(ScriptListTest, RenameImportAndDesktopEditor) {
    TFrmMain& f = start();
    Select(0);
    prompts.inputs.push_back(std::string("农历生日"));
    f.N12Click();
    EXPECT_EQ(prompts.LastText(), "已有这个脚本文件名，请另起一个名");
    EXPECT_TRUE(fs::exists(Path("四柱与节气")));
    prompts.inputs.push_back(std::string("改名"));
    const std::string body = Read(Path("四柱与节气"));
    f.N12Click();
    EXPECT_FALSE(fs::exists(Path("四柱与节气")));
    EXPECT_EQ(Read(Path("改名")), body);
    EXPECT_EQ(Rows()[0], "改名#1");
    EXPECT_EQ(IniFile(Folder() + "script.ini").ReadString("t1", "name"), "改名");

    // The same outside file is imported three times. Each later copy gets a _1, _2 suffix and the
    // next slot, here 4, 5 and 6.
    const std::string outside = home.path() + "a.lua";
    std::ofstream(outside, std::ios::binary) << "输出('hi')";
    for (int i = 0; i < 3; ++i) {
        prompts.files.push_back(outside);
        f.N15Click();
    }
    const auto rows = Rows();
    EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
              (std::vector<std::string>{"a#4", "a_1#5", "a_2#6"}));

    // N8Click hands the selected script's path to the desktop launcher. When the launcher cannot
    // open it, a notice appears instead.
    Select(0);
    f.N8Click();
    ASSERT_EQ(desktop.launcher.opened.size(), 1u);
    EXPECT_EQ(desktop.launcher.opened[0], Path("改名"));
    desktop.launcher.canOpen = false;
    f.N8Click();
    EXPECT_EQ(prompts.LastText(), "你的电脑中没有“记事本”这个系统程序，无法调用！");
}

// A slot with an index but no name key is listed under the fallback name with its index.
TEST_F(ScriptListTest, SlotWithoutNameIsListedAsScript) {
    std::ofstream(Folder() + "script.ini", std::ios::binary) << "[head]\r\ncount=1\r\ndcount=0\r\n[t1]\r\nindex=1\r\n";
    TFrmMain& f = start();
    EXPECT_EQ(Rows(), std::vector<std::string>{"脚本#1"});
    (void)f;
}

// Ctrl+S saves once with a single notice and clears the modified mark, so closing afterwards asks
// nothing. Typing again and answering No at the close question leaves the saved file untouched.
TEST_F(ScriptListTest, EditorSavesOnceAndKeepsTheFileOnNo) {
    TFrmMain& f = start();
    Select(0);
    const std::string path = Path("四柱与节气");
    const std::string before = Read(path);
    WithEditor([&] { f.N5Click(); },
               [&](TFrmScriptEdit& e) {
                   e.Memo1->setFocus();
                   // Typing at the end puts "x" on the last line, so the saved file must end in
                   // "x\r\n".
                   e.Memo1->moveCursor(QTextCursor::End);
                   QTest::keyClicks(e.Memo1, "x");
                   EXPECT_TRUE(e.Memo1->document()->isModified());
                   prompts.clear();
                   QTest::keyClick(e.Memo1, Qt::Key_S, Qt::ControlModifier);
                   ASSERT_EQ(prompts.calls.size(), 1u);
                   EXPECT_EQ(prompts.LastText(), "已保存！");
                   EXPECT_FALSE(e.Memo1->document()->isModified());
                   prompts.clear();
               });
    EXPECT_TRUE(prompts.calls.empty());
    const std::string saved = Read(path);
    EXPECT_EQ(saved.substr(saved.size() - 3), "x\r\n");
    // Converting line ends on save must not double them: LF becomes CRLF, never LF plus an extra
    // line.
    EXPECT_EQ(saved.find("\n\n"), std::string::npos);

    WithEditor([&] { f.N5Click(); },
               [&](TFrmScriptEdit& e) {
                   QTest::keyClicks(e.Memo1, "y");
                   prompts.answers.push_back(false);
               });
    EXPECT_EQ(prompts.LastText(), "脚本已变动，要修改吗？");
    EXPECT_EQ(Read(path), saved);
    (void)before;
}

// Searching the name list ticks exactly the names containing the typed text, shows their count and
// makes the first hit current. The font picked in one editor is kept for the next editor and is
// written to bzinit.ini when the main window closes.
TEST_F(ScriptListTest, EditorNameSearchAndFontThatLasts) {
    TFrmMain& f = start();
    Select(0);
    WithEditor([&] { f.N5Click(); },
               [&](TFrmScriptEdit& e) {
                   // The function list is filled with 193 names when the editor opens.
                   ASSERT_EQ(e.ChkFun->count(), 193);
                   e.EdtName->setText("干");
                   QTest::keyClick(e.EdtName, Qt::Key_Return);
                   int ticked = 0, first = -1;
                   for (int i = 0; i < e.ChkFun->count(); ++i) {
                       const bool has = e.ChkFun->item(i)->text().contains("干");
                       EXPECT_EQ(e.ChkFun->item(i)->checkState() == Qt::Checked, has);
                       if (has && first < 0) first = i;
                       ticked += has;
                   }
                   EXPECT_GT(ticked, 2);
                   EXPECT_EQ(e.LblName->text(), QString("找到%1个").arg(ticked));
                   EXPECT_EQ(e.ChkFun->currentRow(), first);
                   e.ShowCaretPosition();
                   EXPECT_EQ(e.StatusBar1->currentMessage(), "行=1   列=1");

                   e.PageControl1->setCurrentWidget(e.TabSheet2);
                   EXPECT_TRUE(e.grab().toImage().save(QString(QORVEL_BUILD_DIR) + "/script_editor_help.png"));
                   e.PageControl1->setCurrentWidget(e.TabSheet1);
                   EXPECT_TRUE(e.grab().toImage().save(QString(QORVEL_BUILD_DIR) + "/script_editor.png"));
                   prompts.clear();
                   // With nothing selected in the script, the help lookup refuses with a notice.
                   e.ToolButton4Click();
                   EXPECT_EQ(prompts.LastText(), "请先选择要查看的函数名！");

                   Prompts::FontChoice chosen;
                   chosen.family = "DejaVu Sans Mono";
                   chosen.bold = true;
                   chosen.rgb = 0x0000FF;
                   // ChooseFont takes this queued choice in place of a font dialog.
                   prompts.fonts.push_back(chosen);
                   e.ChooseFont();
                   EXPECT_EQ(e.Memo1->font().family(), "DejaVu Sans Mono");
               });
    Select(1);
    WithEditor([&] { f.N5Click(); },
               [&](TFrmScriptEdit& e) {
                   EXPECT_EQ(e.Memo1->font().family(), "DejaVu Sans Mono");
                   EXPECT_TRUE(e.Memo1->font().bold());
               });
    CloseWindow();
    const EditorFontSettings saved = LoadEditorFont(IniFile(home.path() + "dat/bzinit.ini"));
    EXPECT_EQ(saved.name, "DejaVu Sans Mono");
    // The colour is stored in the form RgbToStoredColor gives, not as the raw RGB value.
    EXPECT_EQ(saved.color, RgbToStoredColor(0x0000FF));
    EXPECT_TRUE(saved.bold);
}

TEST_F(ScriptListTest, Utf8ScriptFromAnotherEditorOpensAndRuns) {
    TFrmMain& f = start();
    // A UTF-8 file with a byte order mark and LF, as another editor might save it. The editor must
    // show it without the mark, and running it must print its text.
    std::ofstream(Path("四柱与节气"), std::ios::binary) << "\xEF\xBB\xBF输出('你好')\n";
    Select(0);
    WithEditor([&] { f.N5Click(); },
               [&](TFrmScriptEdit& e) { EXPECT_EQ(e.Memo1->toPlainText().toStdString(), "输出('你好')\n"); });
    TypeBirth("1990", 5, 15, 10, 30);
    f.PanInput->BtnPai->click();
    f.ListScript->topLevelItem(0)->setCheckState(0, Qt::Checked);
    prompts.clear();
    f.ToolButton1Click();
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_NE(f.RedtParser->toPlainText().toStdString().find("你好"), std::string::npos);
}

}  // namespace
}  // namespace qorvel

namespace qorvel {
namespace {

TEST_F(ScriptListTest, HelpLookupFindsTheNamesOwnHeading) {
    // Builds a code page 936 RTF help file: ASCII bytes pass through, and each GBK byte at or
    // above 0x80 becomes \'hh, so the byte 0xB5 becomes "\'b5".
    std::string rtf = "{\\rtf1\\ansi\\ansicpg936 ";
    // The heading "年干(age)" follows "天干(n)", which contains "干(" but not "年干(", and is followed by
    // a usage line that starts with "年干" but has no "(".
    for (unsigned char c : Utf8ToGbk("说明\\par 天干(n)\\par 年干(age)\\par 年干用法\\par ")) {
        if (c < 0x80) {
            rtf += char(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\'%02x", c);
            rtf += hex;
        }
    }
    rtf += "}";
    std::ofstream(home.path() + "dat/解释语言.rtf", std::ios::binary) << rtf;
    TFrmMain& f = start();
    Select(0);
    WithEditor([&] { f.N5Click(); },
               [&](TFrmScriptEdit& e) {
                   e.Memo1->setPlainText("x = 年干(1)");
                   QTextCursor c = e.Memo1->textCursor();
                   // Positions 4 to 6 of "x = 年干(1)" select "年干".
                   c.setPosition(4);
                   c.setPosition(6, QTextCursor::KeepAnchor);
                   e.Memo1->setTextCursor(c);
                   prompts.clear();
                   e.ToolButton4Click();
                   EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
                   // The lookup switches to the help page and selects the first "年干(" in the page
                   // text, which is the heading, not a near match.
                   EXPECT_EQ(e.PageControl1->currentWidget(), e.TabSheet2);
                   const QTextCursor found = e.Redt->textCursor();
                   EXPECT_EQ(found.selectedText(), "年干(");
                   EXPECT_EQ(e.Redt->toPlainText().indexOf("年干("), found.selectionStart());
                   // Selecting "x" finds no heading and shows the not-found notice.
                   c.setPosition(0);
                   c.setPosition(1, QTextCursor::KeepAnchor);
                   e.Memo1->setTextCursor(c);
                   e.ToolButton4Click();
                   EXPECT_EQ(prompts.LastText(), "找不到这个函数名！");
                   // Clearing the modified mark keeps the close in WithEditor from asking to save.
                   e.Memo1->document()->setModified(false);
               });
}

// A copy that fails leaves the old name everywhere; a save that fails keeps
// the file and the modified mark and tells why.
TEST_F(ScriptListTest, FailedCopyOrSaveChangesNothing) {
    // Removing the script file makes the copy step of the rename fail. The notice says the name
    // was kept, and the rows, script.ini and the new name's file all stay as they were; the body
    // is written back afterwards.
    TFrmMain& f = start();
    const auto rowsBefore = Rows();
    const std::string iniBefore = Ini();
    const std::string body = Read(Path("四柱与节气"));
    fs::remove(Path("四柱与节气"));
    Select(0);
    prompts.inputs.push_back(std::string("改名"));
    f.N12Click();
    EXPECT_EQ(prompts.LastText(), "脚本文件复制失败，名称未修改。");
    EXPECT_EQ(Rows(), rowsBefore);
    EXPECT_EQ(Ini(), iniBefore);
    EXPECT_FALSE(fs::exists(Path("改名")));
    std::ofstream(Path("四柱与节气"), std::ios::binary) << body;

    Select(1);
    // Row 1's file is found through its name in column 0.
    const std::string path = Path(form->ListScript->topLevelItem(1)->text(0).toStdString());
    const std::string before = Read(path);
    ASSERT_FALSE(before.empty());
    WithEditor([&] { f.N5Click(); },
               [&](TFrmScriptEdit& e) {
                   struct Case {
                       const char* what;
                       std::string text;
                       std::function<void()> breakIt, mendIt;
                       std::string message;
                   };
                   const std::string moved = home.path() + "script-moved";
                   // Each case breaks something before SaveScript and mends it before the checks.
                   // A moved folder makes the write fail; an emoji has no GBK form and is refused
                   // before anything is written.
                   const Case cases[]{
                       {"folder gone", "输出('改')", [&] { fs::rename(Folder(), moved); },
                        [&] { fs::rename(moved, Folder()); }, "脚本保存失败！"},
                       {"no GBK form", "输出('😀')", [] {}, [] {}, GbkRefusalMessage("😀")},
                   };
                   for (const Case& c : cases) {
                       SCOPED_TRACE(c.what);
                       e.Memo1->setPlainText(QString::fromStdString(c.text));
                       // Marking the text modified makes SaveScript attempt a write rather than
                       // return early.
                       e.Memo1->document()->setModified(true);
                       c.breakIt();
                       prompts.clear();
                       EXPECT_FALSE(e.SaveScript());
                       c.mendIt();
                       ASSERT_EQ(prompts.calls.size(), 1u);
                       EXPECT_EQ(prompts.LastText(), c.message);
                       // A failed save keeps the modified mark, so the change can still be saved
                       // later.
                       EXPECT_TRUE(e.Memo1->document()->isModified());
                       EXPECT_EQ(Read(path), before);
                   }
                   // Closing with Yes and a save that fails keeps the window open.
                   prompts.answers.push_back(true);
                   // The memo still holds the emoji case's text and is modified. The Yes answer
                   // triggers a save that fails, so close returns false and the editor stays
                   // shown.
                   EXPECT_FALSE(e.close());
                   EXPECT_TRUE(e.isVisible());
                   // Clearing the mark lets WithEditor close the editor without another question.
                   e.Memo1->document()->setModified(false);
               });
    EXPECT_EQ(Read(path), before);
    // No name containing ".tmp" may remain in the script folder after the failed saves.
    for (const auto& entry : fs::directory_iterator(Folder()))
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
}

// The program's own help file: every name of the list leads to its own
// heading, and the find dialog, copy and select all work on the page.
TEST_F(ScriptListTest, HelpPageFindCopyAndSelectAll) {
    TFrmMain& f = start();
    Select(0);
    WithEditor([&] { f.N5Click(); },
               [&](TFrmScriptEdit& e) {
                   ASSERT_TRUE(e.Redt->toPlainText().startsWith("脚本函数说明"));
                   prompts.clear();
                   // Clicking every listed name must select "name(" at the very start of a
                   // paragraph, so each name reaches its own heading; no prompt may appear along
                   // the way.
                   for (int i = 0; i < e.ChkFun->count(); ++i) {
                       const QString name = e.ChkFun->item(i)->text();
                       e.ChkFun->setCurrentRow(i);
                       e.ChkFunClick();
                       const QTextCursor c = e.Redt->textCursor();
                       EXPECT_EQ(c.selectedText(), name + "(");
                       EXPECT_EQ(c.selectionStart(), c.block().position()) << name.toStdString();
                   }
                   EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
                   // On the shown page the chosen heading stands at the top of the pane.
                   e.PageControl1->setCurrentWidget(e.TabSheet2);
                   // With the help tab shown, the chosen heading is scrolled to the top: its caret
                   // lies within two line heights of the pane's top edge.
                   e.ChkFun->setCurrentRow(76);  // 四柱
                   e.ChkFunClick();
                   EXPECT_LT(e.Redt->cursorRect().top(), e.Redt->fontMetrics().height() * 2);
                   EXPECT_TRUE(e.grab().toImage().save(QString(QORVEL_BUILD_DIR) + "/script_editor_entry.png"));
                   e.PageControl1->setCurrentWidget(e.TabSheet1);

                   // The same lookup from the script text must land on the block that starts with
                   // "年干(".
                   e.Memo1->setPlainText("x = 年干()");
                   QTextCursor m = e.Memo1->textCursor();
                   m.setPosition(4);
                   m.setPosition(6, QTextCursor::KeepAnchor);
                   e.Memo1->setTextCursor(m);
                   e.ToolButton4Click();
                   EXPECT_EQ(e.PageControl1->currentWidget(), e.TabSheet2);
                   EXPECT_TRUE(e.Redt->textCursor().block().text().startsWith("年干(")) << "年干's own entry";

                   // The find dialog: two hits in a row, then a word the page lacks.
                   QTextCursor top(e.Redt->document());
                   e.Redt->setTextCursor(top);
                   std::vector<int> hits;
                   QTimer::singleShot(0, [&] {
                       auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                       ASSERT_NE(dialog, nullptr);
                       auto* edit = dialog->findChild<QLineEdit*>();
                       QPushButton* next = nullptr;
                       for (auto* b : dialog->findChildren<QPushButton*>())
                           if (b->text() == "查找下一个") next = b;
                       ASSERT_TRUE(edit && next);
                       edit->setText("空亡");
                       for (int k = 0; k < 2; ++k) {
                           next->click();
                           hits.push_back(e.Redt->textCursor().selectionStart());
                           EXPECT_EQ(e.Redt->textCursor().selectedText(), "空亡");
                       }
                       prompts.clear();
                       edit->setText("没有这段文字");
                       next->click();
                       EXPECT_EQ(prompts.LastText(), "找不到这个函数名！");
                       dialog->reject();
                   });
                   e.N2->trigger();
                   ASSERT_EQ(hits.size(), 2u);
                   EXPECT_LT(hits[0], hits[1]);

                   // The last find left "空亡" selected, so copy puts exactly that on the clipboard.
                   // Select all followed by copy yields the whole page with plain newlines and no
                   // U+2029 paragraph separators.
                   e.MenuItem9->trigger();
                   EXPECT_EQ(desktop.clipboard.text, "空亡");
                   e.MenuItem13->trigger();
                   e.MenuItem9->trigger();
                   const std::string all = desktop.clipboard.text;
                   EXPECT_TRUE(all.starts_with("脚本函数说明\n"));
                   EXPECT_EQ(all.find("\u2029"), std::string::npos);
                   EXPECT_EQ(all, e.Redt->toPlainText().toStdString());
                   e.Memo1->document()->setModified(false);
               });
}

}  // namespace
}  // namespace qorvel
