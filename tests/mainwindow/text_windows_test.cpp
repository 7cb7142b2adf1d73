// The text windows on the main window: 八字断语, 名词解释 from the chart pane
// and the knowledge menu, 软件帮助 and the tips window of the start-up.
#include <deque>
#include <string>
#include <vector>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>

#include "frm_main_fixture.h"
#include "mainwindow/frm_ping_yu.h"
#include "mainwindow/frm_tips.h"
#include "mainwindow/frm_txt_help.h"
#include "mainwindow/frm_yi_explain.h"
#include "platform/random.h"
#include "texts/text_completeness.h"

namespace qorvel {
namespace {

// Returns the editor's whole plain text as a std::string, so a memo can be compared with an
// expected text in one check.
std::string Text(const QPlainTextEdit* memo) { return memo->toPlainText().toStdString(); }

// Collects every row's text from top to bottom, so a test can compare the whole contents and order
// of a list with one EXPECT_EQ.
std::vector<std::string> Rows(const QListWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->count(); ++i) rows.push_back(list->item(i)->text().toStdString());
    return rows;
}

// Delivers the pending DeferredDelete events at once, so a window closed with deleteLater is
// destroyed before the next check and any QPointer to it reads null.
void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// ---- 八字断语 ------------------------------------------------------------------------

class PhrasesTest : public MainWindowTest {
protected:
    // The phrase file inside the test's home folder; tests edit it before start() so the window
    // reads the changed data when it opens.
    std::string Phrases() const { return home.path() + "dat/bzpingyu.dat"; }
};

// 职业 gets tol 3 with key 2 removed, 财运 gets tol 0 and 官运 has no tol at all; these are rows 1, 2
// and 3 of the expected category list.
TEST_F(PhrasesTest, ListsThirteenCategoriesAndNumbersEachPhrase) {
    IniFile file(Phrases());
    ASSERT_TRUE(file.WriteInteger("职业", "tol", 3));
    ASSERT_TRUE(file.WriteString("职业", "1", "甲"));
    ASSERT_TRUE(file.DeleteKey("职业", "2"));
    ASSERT_TRUE(file.WriteString("职业", "3", "丙"));
    ASSERT_TRUE(file.WriteInteger("财运", "tol", 0));
    ASSERT_TRUE(file.DeleteKey("官运", "tol"));
    TFrmMain& f = start();
    f.smnuduan->trigger();
    ASSERT_TRUE(FrmPingYu);
    TFrmPingYu& w = *FrmPingYu;
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.isModal());
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(Rows(w.lstsel), (std::vector<std::string>{"性格", "职业", "财运", "官运", "婚姻", "学业", "祖业",
                                                        "父母兄姐", "子女", "名气", "病伤", "仪表", "僧佛艺术"}));
    EXPECT_EQ(w.lstsel->currentRow(), 0);
    // Row 0 (性格) is shown on opening: its memo starts with "1:" and runs to at least 30 numbered
    // lines.
    EXPECT_EQ(Text(w.Memlst).rfind("1:", 0), 0u);
    EXPECT_NE(Text(w.Memlst).find("\n30:"), std::string::npos);
    // Each memo line is "n:phrase\n", counting from 1 up to tol.
    struct Case {
        int row;
        std::string memo;
    } cases[] = {
        {1, "1:甲\n2: \n3:丙\n"},  // a missing phrase is a single blank
        {2, ""},                   // tol 0
        {3, ""},                   // no tol
    };
    for (const Case& c : cases) {
        w.lstsel->setCurrentRow(c.row);
        EXPECT_EQ(Text(w.Memlst), c.memo) << c.row;
    }
}

TEST_F(PhrasesTest, ClosingFreesTheWindowAndTheNextCommandMakesANewOne) {
    TFrmMain& f = start();
    f.smnuduanClick();
    QPointer<TFrmPingYu> first = FrmPingYu;
    ASSERT_TRUE(first);
    f.smnuduanClick();  // an open window is only shown again
    EXPECT_EQ(FrmPingYu, first);
    // The row is moved off 0 before closing, so the later check proves the new window starts fresh
    // rather than reusing the old one.
    first->lstsel->setCurrentRow(5);
    first->close();
    // Closing clears the FrmPingYu pointer at once, while the object itself lives on until the
    // deferred delete at the next line runs.
    EXPECT_FALSE(FrmPingYu);
    DeleteLater();
    EXPECT_FALSE(first);
    f.smnuduanClick();
    ASSERT_TRUE(FrmPingYu);
    EXPECT_EQ(FrmPingYu->lstsel->currentRow(), 0);
    FrmPingYu->close();
    DeleteLater();
}

TEST_F(PhrasesTest, AMissingFileLeavesTheListEmpty) {
    std::filesystem::remove(Phrases());
    TFrmMain& f = start();
    f.smnuduanClick();
    ASSERT_TRUE(FrmPingYu);
    EXPECT_EQ(FrmPingYu->lstsel->count(), 0);
    EXPECT_EQ(Text(FrmPingYu->Memlst), "");
    FrmPingYu->close();
    DeleteLater();
}

// ---- 名词解释 ------------------------------------------------------------------------

class GlossaryTest : public MainWindowTest {
protected:
    // Puts "命局：" before the text and two spaces after it, then selects from position 3 (just past
    // those three characters) to the end. The selection is therefore the text plus two trailing
    // spaces, which the search must trim; for "" only the two spaces are selected.
    void Select(const char* text) {
        form->Redt->setPlainText(QString::fromUtf8("命局：") + QString::fromUtf8(text) + "  ");
        QTextCursor c = form->Redt->textCursor();
        c.setPosition(3);
        c.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        form->Redt->setTextCursor(c);
    }
    // A small glossary in the program folder.
    void WriteGlossary() {
        // The file is removed first so that no sections from an earlier file are left. The writes
        // are batched, and only the result of EndUpdate is checked.
        const std::string path = home.path() + "dat/explain.ini";
        std::filesystem::remove(path);
        IniFile ini(path);
        ini.BeginUpdate();
        ini.WriteInteger("head", "total", 3);
        // A key holds one or more names, each followed by "-". "七杀" appears in both item0 and
        // item1, so a search for it finds two entries.
        ini.WriteString("item0", "key", "偏官七杀-");
        ini.WriteString("item0", "explain", "较长的名称");
        ini.WriteString("item1", "key", "七杀-偏官-");
        ini.WriteString("item1", "explain", "克我而阴阳相同者");
        ini.WriteString("item2", "key", "甲-");
        ini.WriteString("item2", "explain", "十干之首");
        ASSERT_TRUE(ini.EndUpdate());
    }
    struct Seen {
        bool opened = false;
        std::string edit;
        std::vector<std::string> keys;
        std::string memo;
    };
    // The callback runs while the window is open and copies what it shows into `seen`. It captures
    // `seen` by reference, so `seen` must outlive the call.
    std::function<void(TFrmYiExplain&)> Record(Seen& seen) {
        return [&seen](TFrmYiExplain& w) {
            seen.opened = true;
            EXPECT_EQ(FrmYiExplain, &w);
            EXPECT_EQ(w.windowTitle().toStdString(), "周易知识查询");
            seen.edit = w.EdtKey->text().toStdString();
            seen.keys = Rows(w.LstKey);
            seen.memo = Text(w.MeoShow);
        };
    }
};

TEST_F(GlossaryTest, TheChartPaneSearchesItsSelection) {
    WriteGlossary();
    TFrmMain& f = start();
    struct Case {
        const char* selected;
        const char* message;  // empty when the window opens
        std::vector<std::string> keys;
        const char* memo;
    } cases[] = {
        {"", "请先选择要查看的文字！", {}, ""},
        {" a ", "请先选择要查看的文字！", {}, ""},  // one byte after trimming
        {"甲", "", {"甲-"}, "十干之首"},            // one Chinese character is two bytes
        {"七杀", "", {"七杀-偏官-", "偏官七杀-"}, "克我而阴阳相同者"},
        {"正印", "没有这个名词的解释！", {}, ""},
    };
    for (const Case& c : cases) {
        // Cleared on each case so LastText reports only this case's prompt, or an empty text when
        // there was none.
        prompts.clear();
        Select(c.selected);
        Seen seen;
        f.N32Click(Record(seen));
        EXPECT_EQ(prompts.LastText(), c.message) << c.selected;
        // The window opens exactly when no message is expected.
        EXPECT_EQ(seen.opened, std::string(c.message).empty()) << c.selected;
        EXPECT_EQ(seen.keys, c.keys) << c.selected;
        EXPECT_EQ(seen.memo, c.memo) << c.selected;
        if (seen.opened) {
            EXPECT_EQ(seen.edit, c.selected);
        }
    }
    // Once each callback has returned, the window is gone and the global pointer is null again.
    EXPECT_EQ(FrmYiExplain, nullptr);
    EXPECT_EQ(f.N32->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Y));
    EXPECT_EQ(f.pMenuRedt->actions().front(), f.N32);
}

TEST_F(GlossaryTest, TheKnowledgeMenuOpensAnEmptyWindowThatSearchesOnEnter) {
    WriteGlossary();
    TFrmMain& f = start();
    bool opened = false;
    f.N34Click([&](TFrmYiExplain& w) {
        opened = true;
        EXPECT_EQ(w.LstKey->count(), 0);
        EXPECT_EQ(Text(w.MeoShow), "");
        struct Case {
            const char* typed;
            int key;
            std::vector<std::string> keys;
            const char* message;
        } cases[] = {
            {"偏官", Qt::Key_Return, {"七杀-偏官-", "偏官七杀-"}, ""},
            {"甲", Qt::Key_Tab, {"七杀-偏官-", "偏官七杀-"}, ""},     // only Enter searches
            {" x ", Qt::Key_Enter, {"七杀-偏官-", "偏官七杀-"}, ""},  // one byte: nothing
            {"正印", Qt::Key_Enter, {"七杀-偏官-", "偏官七杀-"}, "没有这个名词的解释！"},
            {" 甲 ", Qt::Key_Enter, {"甲-"}, ""},
        };
        // All cases run in the same window, in order. A key that does not search, or a search that
        // finds nothing, leaves the previous list in place, so the last case leaves only "甲-" and
        // its explanation.
        for (const Case& c : cases) {
            prompts.clear();
            w.EdtKey->setText(QString::fromUtf8(c.typed));
            QTest::keyClick(w.EdtKey, static_cast<Qt::Key>(c.key));
            EXPECT_EQ(Rows(w.LstKey), c.keys) << c.typed;
            EXPECT_EQ(prompts.LastText(), c.message) << c.typed;
            EXPECT_TRUE(w.isVisible()) << c.typed;
        }
        EXPECT_EQ(Text(w.MeoShow), "十干之首");
        // Sets the found entries directly: row 1 becomes item0, whose explanation "较长的名称" must
        // appear once that row is selected.
        w.items = {1, 0};
        w.FillGlossaryList();
        w.LstKey->setCurrentRow(1);
        EXPECT_EQ(Text(w.MeoShow), "较长的名称");
    });
    EXPECT_TRUE(opened);
}

// With no glossary file, even a term the other tests find gives the not-found prompt, and the
// window never opens.
TEST_F(GlossaryTest, WithoutTheGlossaryFileEverySearchFindsNothing) {
    std::filesystem::remove(home.path() + "dat/explain.ini");
    TFrmMain& f = start();
    Select("七杀");
    bool opened = false;
    f.N32Click([&](TFrmYiExplain&) { opened = true; });
    EXPECT_FALSE(opened);
    EXPECT_EQ(prompts.LastText(), "没有这个名词的解释！");
}

// ---- 软件帮助 ------------------------------------------------------------------------

TEST_F(MainWindowTest, HelpShowsItsThreePagesReadOnly) {
    TFrmMain& f = start();
    bool opened = false;
    f.HmnuRhelpClick([&](TFrmTxtHelp& w) {
        opened = true;
        EXPECT_EQ(FrmTxtHelp, &w);
        EXPECT_EQ(w.windowTitle().toStdString(), "软件帮助");
        ASSERT_EQ(w.PageControl->count(), 3);
        const char* captions[] = {"使用说明", "升级改进历史", "配套工具"};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(w.PageControl->tabText(i).toStdString(), captions[i]);
            auto* memo = qobject_cast<QPlainTextEdit*>(w.PageControl->widget(i));
            ASSERT_NE(memo, nullptr);
            EXPECT_TRUE(memo->isReadOnly());
            EXPECT_NE(Text(memo).find(captions[i]), std::string::npos) << captions[i];
            // Each page names its own caption and holds more than 300 characters, so an empty or
            // wrongly assigned page fails.
            EXPECT_GT(memo->toPlainText().size(), 300) << captions[i];
        }
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(FrmTxtHelp, nullptr);
    // Expects no findings about the program's texts once help has been shown.
    EXPECT_EQ(CheckAllTextUses(), std::vector<std::string>{});
}

// ---- 周易小知识 ----------------------------------------------------------------------

class TipsTest : public MainWindowTest {
protected:
    // Every test starts with the tips set to show, so the window opens unless a test turns it off.
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(Tips().WriteBool("set", "hide", false));
    }
    // Builds a new IniFile on each call; tests use it to read back what the window wrote.
    IniFile Tips() const { return IniFile(home.path() + "dat/tips.ini"); }
    // Five tips of our own in [text].
    void WriteFiveTips() {
        IniFile tips = Tips();
        // The value of t1 itself contains "=", so the text is whatever follows the first "=".
        ASSERT_TRUE(tips.WriteSectionLines("text", {"t0=零号", "t1=一号=带等号", "t2=二号", "t3=三号", "t4=四号"}));
    }
    // Starts the main window as the program does, with the tips' draws given.
    TFrmTips* StartWithDraws(std::deque<int> draws = {}) {
        // Queued draws answer the window's random requests in order. The main window is built
        // fresh, and tipsRandom is set before show, because the tips window is made when the main
        // window shows. A null result means no tips window opened.
        random = std::make_unique<FixedRandom>(std::move(draws));
        form = std::make_unique<TFrmMain>(prompts, &clock);
        desktop.InstallInto(form->desktop());
        form->tipsRandom = random.get();
        form->show();
        QApplication::processEvents();
        return FrmTips.data();
    }
    std::unique_ptr<FixedRandom> random;
};

// The shown index is the stored one plus 1, wrapping after the last tip: stored 3 shows 4, stored
// 4 wraps to 0. A missing or non-numeric value shows 0, while -7 and 123 both end at 4.
TEST_F(TipsTest, EachOpeningShowsTheTipAfterTheOneShownLast) {
    WriteFiveTips();
    struct Case {
        const char* stored;  // [set] index, null for none
        int index;
        const char* tip;
    } cases[] = {
        {nullptr, 0, "零号"}, {"0", 1, "一号=带等号"}, {"3", 4, "四号"}, {"4", 0, "零号"},
        {"-7", 4, "四号"},    {"123", 4, "四号"},      {"x", 0, "零号"},  // not a number: as if none were stored
    };
    for (const Case& c : cases) {
        IniFile tips = Tips();
        if (c.stored)
            ASSERT_TRUE(tips.WriteString("set", "index", c.stored));
        else
            ASSERT_TRUE(tips.DeleteKey("set", "index"));
        TFrmTips* w = StartWithDraws();
        ASSERT_NE(w, nullptr) << (c.stored ? c.stored : "none");
        EXPECT_TRUE(w->isVisible());
        EXPECT_FALSE(w->isModal());
        EXPECT_EQ(w->index(), c.index) << (c.stored ? c.stored : "none");
        EXPECT_EQ(Text(w->MeoShow), c.tip) << (c.stored ? c.stored : "none");
        // OK hides the window and writes the index it showed, which the next start reads.
        w->OKButton->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(Tips().ReadInteger("set", "index", -1), c.index);
        // Closing the main window also frees the tips window, so every case starts from a new one.
        CloseWindow();
        EXPECT_FALSE(FrmTips);
    }
}

// Button1 steps back from 0 to 4, and Button2 steps forward from 4 to 0 and then to 1. Each random
// draw d picks 5 × d ÷ 32767, truncated and taken mod 5.
TEST_F(TipsTest, ButtonsStepAroundTheListAndDrawThroughTheRandomInterface) {
    WriteFiveTips();
    TFrmTips* w = StartWithDraws({32767, 16384, 6553, 0});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), "周易小知识");
    EXPECT_TRUE(w->OKButton->isDefault());
    struct Step {
        QPushButton* button;
        int index;
    } steps[] = {
        {w->Button1, 4},   {w->Button2, 0}, {w->Button2, 1}, {w->BtnRandom, 0},  // 5 × 32767 ÷ 32767 = 5, mod 5
        {w->BtnRandom, 2},                                                       // 5 × 16384 ÷ 32767 = 2.5
        {w->BtnRandom, 0},                                                       // 5 × 6553 ÷ 32767 = 0.99…
        {w->BtnRandom, 0},
    };
    const char* names[] = {"零号", "一号=带等号", "二号", "三号", "四号"};
    for (const Step& s : steps) {
        s.button->click();
        EXPECT_EQ(w->index(), s.index) << s.button->text().toStdString();
        EXPECT_EQ(Text(w->MeoShow), names[s.index]);
    }
    // The main window's close closes it too, which stores the tip.
    w->Button2->click();
    CloseWindow();
    EXPECT_FALSE(FrmTips);
    EXPECT_EQ(Tips().ReadInteger("set", "index", -1), 1);
}

// Ticking the box writes hide=true at once and shows the notice; unticking writes false with no
// prompt. It is ticked again before closing, so the next start opens no tips window.
TEST_F(TipsTest, NotShowingAgainIsWrittenAtOnceWithItsNotice) {
    WriteFiveTips();
    TFrmTips* w = StartWithDraws();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->ChkShow->isChecked());
    w->ChkShow->click();
    EXPECT_TRUE(Tips().ReadBool("set", "hide", false));
    EXPECT_EQ(prompts.LastText(), "点击菜单“选项-排盘设置”，再点击窗口左下角的“显示启动窗口”，可以再次打开！");
    prompts.clear();
    w->ChkShow->click();
    EXPECT_FALSE(Tips().ReadBool("set", "hide", true));
    EXPECT_TRUE(prompts.calls.empty());
    w->ChkShow->click();
    CloseWindow();
    // Hidden: the next start shows no tips.
    EXPECT_EQ(StartWithDraws(), nullptr);
}

// With an empty [text] section the window keeps its built-in text and index 0, and no button
// changes it. The queued draw of 100 is never taken.
TEST_F(TipsTest, WithoutTipsTheInitialTextStaysAndTheButtonsDoNothing) {
    ASSERT_TRUE(Tips().EraseSection("text"));
    TFrmTips* w = StartWithDraws({100});
    ASSERT_NE(w, nullptr);
    for (QPushButton* b : {w->Button1, w->Button2, w->BtnRandom}) {
        b->click();
        EXPECT_EQ(w->index(), 0);
        EXPECT_EQ(Text(w->MeoShow), "Qorvel周易软件");
    }
    CloseWindow();
    // Without the file the window opens all the same.
    std::filesystem::remove(home.path() + "dat/tips.ini");
    w = StartWithDraws();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(Text(w->MeoShow), "Qorvel周易软件");
}

// Uses the tips file as installed, with only hide changed by SetUp. The first tip is shown without
// the "key=" part, cut at the first "=".
TEST_F(TipsTest, TheShippedTipsOpenAtTheFirstTip) {
    TFrmTips* w = StartWithDraws();
    ASSERT_NE(w, nullptr);
    EXPECT_GE(w->count(), 150);
    const std::string first = Tips().ReadSectionLines("text").front();
    EXPECT_EQ(Text(w->MeoShow), first.substr(first.find('=') + 1));
}

}  // namespace
}  // namespace qorvel
