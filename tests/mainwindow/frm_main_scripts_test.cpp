#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "frm_main_fixture.h"
#include "mainwindow/plain_copy_edit.h"
#include "mainwindow/qt_rich_text.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/rtf_reader.h"
#include "scripting/script_runner.h"

namespace qorvel {
namespace {

class MainScriptsTest : public MainWindowTest {
protected:
    // Replaces the script list with the given scripts (name, UTF-8 source), in slots 1..n.
    void WriteScripts(const std::vector<std::pair<std::string, std::string>>& scripts, const std::string& extra = {}) {
        const std::string folder = home.path() + "script/";
        std::string ini = "[head]\r\ncount=" + std::to_string(scripts.size()) + "\r\ndcount=0\r\n";
        for (size_t i = 0; i < scripts.size(); ++i) {
            ini += "[t" + std::to_string(i + 1) + "]\r\nname=" + scripts[i].first +
                   "\r\nindex=" + std::to_string(i + 1) + "\r\ndel=0\r\n";
            std::ofstream(folder + scripts[i].first + ".lua", std::ios::binary) << Utf8ToGbk(scripts[i].second);
        }
        std::ofstream(folder + "script.ini", std::ios::binary) << Utf8ToGbk(ini + extra);
    }
    void Tick(std::initializer_list<int> rows) {
        for (int i = 0; i < form->ListScript->topLevelItemCount(); ++i)
            form->ListScript->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        for (int r : rows) form->ListScript->topLevelItem(r)->setCheckState(0, Qt::Checked);
    }
    void CastChart() {
        TypeBirth("1990", 5, 15, 10, 30);
        form->PanInput->BtnPai->click();
        ASSERT_TRUE(form->chartCast);
        prompts.clear();
    }
    std::string Pane() const { return form->RedtParser->toPlainText().toStdString(); }
    // Ctrl+A and Ctrl+C in the pane: what the clipboard then holds.
    std::string CopyAll() {
        QApplication::clipboard()->clear();
        form->RedtParser->setFocus();
        QTest::keyClick(form->RedtParser, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form->RedtParser, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text().toStdString();
    }
    // The lines of a run's collected text as the pane shows them (each break
    // of CR LF, lone CR or lone LF as "\n", no break after the last line),
    // each long line whole.
    static std::string AsShown(const std::string& collected) {
        std::string out;
        for (size_t i = 0; i < collected.size(); ++i) {
            const char c = collected[i];
            if (c == '\r' && i + 1 < collected.size() && collected[i + 1] == '\n') continue;
            out += c == '\r' ? '\n' : c;
        }
        if (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    // The pane saved through 另存为 with the filter chosen (1 TXT, 0 RTF): the file's bytes.
    std::string SavePane(int filter) {
        prompts.files.push_back(home.path() + "out");
        prompts.fileFilters.push_back(filter);
        form->findChild<QAction*>("MenuItem18")->trigger();  // 另存为
        std::ifstream in(home.path() + (filter == 1 ? "out.txt" : "out.rtf"), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static std::string Header(const std::string& file) {
        return "***----------------------" + file + "------------------***";
    }
};

TEST_F(MainScriptsTest, SampleScriptsAreListedInSlotOrderAndRunOnAChart) {
    TFrmMain& f = start();
    ASSERT_EQ(f.ListScript->topLevelItemCount(), 3);
    const char* names[]{"四柱与节气", "农历生日", "随机数练习"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.ListScript->topLevelItem(i)->text(0).toStdString(), names[i]);
        EXPECT_EQ(f.ListScript->topLevelItem(i)->text(1).toStdString(), std::to_string(i + 1));
    }
    CastChart();
    Tick({0, 1, 2});
    f.ToolButton1->click();
    ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
    const std::string pane = Pane();
    for (const char* name : names) EXPECT_NE(pane.find(Header(std::string(name) + ".lua")), std::string::npos) << pane;
    EXPECT_NE(pane.find("命主某人的四柱：\n年柱：庚午"), std::string::npos) << pane;
    EXPECT_NE(pane.find("生肖属马"), std::string::npos) << pane;
}

TEST_F(MainScriptsTest, UnsafeSlotNamesAreNotListed) {
    WriteScripts({{"一", "输出('1')"}}, "[t2]\r\nname=../x\r\nindex=2\r\n");
    TFrmMain& f = start();
    ASSERT_EQ(f.ListScript->topLevelItemCount(), 1);
    EXPECT_EQ(f.ListScript->topLevelItem(0)->text(0).toStdString(), "一");
}

TEST_F(MainScriptsTest, RunsTickedScriptsInOrderWithRedHeaders) {
    WriteScripts({{"甲", "g = (g or 0) + 1 输出('甲' .. g)"}, {"乙", "输出('不该运行')"}, {"丙", "连接输出('丙')"}});
    TFrmMain& f = start();
    Tick({0, 2});
    f.ToolButton1->click();
    ASSERT_EQ(prompts.LastText(), "请先排一个正确的盘");
    EXPECT_EQ(prompts.calls.back().caption, "排盘");
    CastChart();
    Tick({});
    f.ToolButton1->click();
    ASSERT_EQ(prompts.LastText(), "请勾选要运行的脚本");
    EXPECT_EQ(prompts.calls.back().caption, "请先选择");
    prompts.clear();

    Tick({0, 2});
    f.ToolButton1->click();
    ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_EQ(Pane(), Header("甲.lua") + "\n甲1\n\n\n" + Header("丙.lua") + "\n丙\n");
    EXPECT_EQ(f.ProgScript->value(), 2);
    EXPECT_FALSE(f.PanProcess->isVisible());
    const RichDocument doc = f.RedtParserSink().Document();
    ASSERT_FALSE(doc.lines.empty());
    EXPECT_EQ(doc.lines[0].runs[0].text, Header("甲.lua"));
    EXPECT_EQ(doc.lines[0].runs[0].format.color, clRed);
    EXPECT_EQ(doc.lines[1].runs[0].format.color, clBlack);

    // The global survives into the next run.
    f.ToolButton1->click();
    EXPECT_NE(Pane().find("甲2"), std::string::npos) << Pane();
}

// Select all and copy in the pane after a run (red headers, black lines):
// the clipboard gets the plain text and nothing else, however long the run.
TEST_F(MainScriptsTest, SelectAllAndCopyPutsPlainTextOnly) {
    WriteScripts({{"甲", "for i = 1, 200 do 输出('第' .. i .. '行') end"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0});
    f.ToolButton1->click();
    ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
    QApplication::clipboard()->clear();
    f.RedtParser->setFocus();
    QTest::keyClick(f.RedtParser, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.RedtParser, Qt::Key_C, Qt::ControlModifier);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->formats(), QStringList{QStringLiteral("text/plain")});
    EXPECT_EQ(data->text(), f.RedtParser->toPlainText());
    EXPECT_NE(data->text().indexOf(QStringLiteral("第200行")), -1);
}

// A line longer than the pane lays out at once is shown as several
// paragraphs; the keys and the menu copy it, and 另存为 saves it as text and
// as RTF, whole, as the script wrote it.
TEST_F(MainScriptsTest, ALongLineIsCopiedAndSavedAsTheScriptWroteIt) {
    const std::string ys(100000, 'y');
    WriteScripts({{"长", "for i = 1, 3 do 输出('x') end 输出(string.rep('y', 100000)) 输出('完')"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0});
    f.ToolButton1->click();
    ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
    ASSERT_GT(f.RedtParser->document()->blockCount(), 10);  // shown split
    const std::string written = Header("长.lua") + "\nx\nx\nx\n" + ys + "\n完\n\n";

    QApplication::clipboard()->clear();
    f.RedtParser->setFocus();
    QTest::keyClick(f.RedtParser, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(f.RedtParser, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().toStdString() == written);
    f.findChild<QAction*>("MenuItem9")->trigger();  // 复制
    EXPECT_TRUE(desktop.clipboard.text == written);
    // A part of the long line, from the middle of one shown paragraph into the next.
    QTextCursor part(f.RedtParser->document());
    const int start = static_cast<int>(QString::fromStdString(Header("长.lua")).size()) + 7 + 16000;
    part.setPosition(start);
    part.setPosition(start + 1001, QTextCursor::KeepAnchor);  // 1,000 characters and a paragraph's end
    f.RedtParser->setTextCursor(part);
    f.findChild<QAction*>("MenuItem9")->trigger();
    EXPECT_TRUE(desktop.clipboard.text == std::string(1000, 'y'));

    const std::string gbkLines = Utf8ToGbk(Header("长.lua") + "\r\nx\r\nx\r\nx\r\n" + ys + "\r\n完\r\n\r\n\r\n");
    for (const int filter : {1, 0}) {
        SCOPED_TRACE(filter);
        const std::string saved = SavePane(filter);
        ASSERT_EQ(prompts.LastText(), "已保存！");
        if (filter == 1) {
            EXPECT_TRUE(saved == gbkLines);
            continue;
        }
        RichDocument read;
        ASSERT_TRUE(ReadRtf(saved, read));
        ASSERT_GE(read.lines.size(), 6u);
        EXPECT_EQ(read.lines[1].text(), "x");
        EXPECT_TRUE(read.lines[4].text() == ys);
        EXPECT_EQ(read.lines[5].text(), "完");
    }
}

// Whatever line ends a script writes (CR LF, a lone LF or CR, in any mix,
// empty lines among them) and however long its lines (just under, at and just
// over the length the pane shows as one paragraph, twice it, far over it,
// a line that ends exactly where a paragraph of it ends): the pane shows each
// written line as one paragraph, a long one as several, and the keys, the
// menu's 复制, a drag and 另存为 as text and as RTF give back exactly the
// lines shown, each long one whole.
TEST_F(MainScriptsTest, EveryKindOfLineEndAndLengthIsCopiedAndSavedAsShown) {
    const char* ends[]{"\\r\\n", "\\n", "\\r"};  // in the script's source
    const char* written[]{"\r\n", "\n", "\r"};
    std::string source = "输出('1\\n2\\n3\\n4\\n5\\n6\\n7') 输出(string.rep('y', 40000)) 输出('下一行') ";
    std::string output = "1\n2\n3\n4\n5\n6\n7\r\n" + std::string(40000, 'y') + "\r\n下一行\r\n";
    source += "连接输出('甲\\n乙\\r丙\\r\\n') 输出(string.rep('y', 16385)) ";
    output += "甲\n乙\r丙\r\n" + std::string(16385, 'y') + "\r\n";
    int k = 0;
    for (const size_t length : {0, 1, 16383, 16384, 16385, 32768, 40000}) {
        for (int e = 0; e < 3; ++e, ++k) {
            // Each length with each line end, an empty line after every
            // third, and a CJK line (three bytes a character) among them.
            const std::string end = ends[(e + k) % 3];
            source += "连接输出(string.rep('y', " + std::to_string(length) + ") .. '" + end + "') ";
            output += std::string(length, 'y') + written[(e + k) % 3];
            if (k % 3 == 2) {
                source += "连接输出('" + std::string(ends[k % 3]) + "') ";
                output += written[k % 3];
            }
        }
        source += "连接输出(string.rep('中', " + std::to_string(length / 3 + 1) + ") .. '\\r') ";
        for (size_t i = 0; i < length / 3 + 1; ++i) output += "中";
        output += "\r";
    }
    source += "输出('完')";
    output += "完\r\n";
    WriteScripts({{"行尾", source}});
    TFrmMain& f = start();
    CastChart();
    Tick({0});
    f.ToolButton1->click();
    ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
    const std::string shown = AsShown(Header("行尾.lua") + "\r\n" + output + "\r\n\r\n");

    // The pane: one paragraph for each short line, as many as it takes of at
    // most 16 KB each for a long one.
    size_t paragraphs = 0;
    for (size_t start = 0; start <= shown.size();) {
        const size_t end = std::min(shown.find('\n', start), shown.size());
        paragraphs += std::max<size_t>(1, (end - start + 16383) / 16384);
        start = end + 1;
    }
    EXPECT_EQ(static_cast<size_t>(f.RedtParser->document()->blockCount()), paragraphs);

    EXPECT_TRUE(CopyAll() == shown);
    f.findChild<QAction*>("MenuItem9")->trigger();  // 复制
    EXPECT_TRUE(desktop.clipboard.text == shown);

    // A drag of a part: a short line, the long line and the line after it.
    QTextDocument& document = *f.RedtParser->document();
    QTextCursor part(&document);
    part.setPosition(document.find(QStringLiteral("7")).selectionStart());
    part.setPosition(document.find(QStringLiteral("下一行")).selectionEnd(), QTextCursor::KeepAnchor);
    f.RedtParser->setTextCursor(part);
    const std::unique_ptr<QMimeData> dragged(dynamic_cast<PlainCopyEdit&>(*f.RedtParser).SelectionData());
    EXPECT_TRUE(dragged->text().toStdString() == "7\n" + std::string(40000, 'y') + "\n下一行");
    EXPECT_EQ(dragged->formats(), QStringList{QStringLiteral("text/plain")});

    std::string gbkLines;
    for (const char c : shown) gbkLines += c == '\n' ? std::string("\r\n") : std::string(1, c);
    gbkLines = Utf8ToGbk(gbkLines + "\r\n");
    for (const int filter : {1, 0}) {
        SCOPED_TRACE(filter);
        const std::string saved = SavePane(filter);
        ASSERT_EQ(prompts.LastText(), "已保存！");
        if (filter == 1) {
            EXPECT_TRUE(saved == gbkLines);
            continue;
        }
        RichDocument read;
        ASSERT_TRUE(ReadRtf(saved, read));
        // (Read back, the file's last paragraph mark ends the last line and
        // opens no empty one: the empty lines at the end are compared apart.)
        std::string lines;
        for (size_t i = 0; i < read.lines.size(); ++i) lines += (i ? "\n" : "") + read.lines[i].text();
        const auto trimmed = [](std::string text) {
            while (!text.empty() && text.back() == '\n') text.pop_back();
            return text;
        };
        EXPECT_TRUE(trimmed(lines) == trimmed(shown)) << lines.size() << " " << shown.size();
        EXPECT_GE(read.lines.size(), 2u);
        EXPECT_EQ(read.lines.back().text(), "");
    }
}

// Enter typed in a long line's paragraph, or the hidden break before one
// taken away, and then undone (and done again): the copy holds the typed
// break and nothing else, and after the undo the line is whole again.
TEST_F(MainScriptsTest, EditsAtALongLinesBreaksAndTheirUndoKeepTheCopyAsShown) {
    WriteScripts({{"长", "输出('1\\n2\\r3') 输出(string.rep('y', 40000)) 输出('下一行')"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0});
    const struct {
        const char* name;
        int offset;  // from the start of the long line's second paragraph
        Qt::Key key;
        bool typedBreak;  // the edit adds a break to the written text
    } edits[] = {
        {"Enter inside a continuing paragraph", 100, Qt::Key_Return, true},
        {"Enter at the start of a continuing paragraph", 0, Qt::Key_Return, true},
        {"Enter at the end of the paragraph before", -1, Qt::Key_Return, true},
        {"Backspace of the hidden break", 0, Qt::Key_Backspace, false},
        {"Delete of the hidden break", -1, Qt::Key_Delete, false},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.name);
        f.ToolButton1->click();
        ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
        const std::string written = CopyAll();
        const size_t line = written.find(std::string(40000, 'y'));
        ASSERT_NE(line, std::string::npos);
        const QTextBlock second = f.RedtParser->document()->find(QStringLiteral("3")).block().next().next();
        ASSERT_EQ(second.text().size(), 16384);  // shown in three paragraphs
        ASSERT_EQ(second.next().text().size(), 40000 - 2 * 16384);
        QTextCursor caret(f.RedtParser->document());
        caret.setPosition(second.position() + edit.offset);
        f.RedtParser->setTextCursor(caret);
        QTest::keyClick(f.RedtParser, edit.key);
        std::string edited = written;
        if (edit.typedBreak) edited.insert(line + 16384 + std::max(0, edit.offset), "\n");
        EXPECT_TRUE(CopyAll() == edited);
        QTest::keyClick(f.RedtParser, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_TRUE(CopyAll() == written);
        f.RedtParser->redo();
        EXPECT_TRUE(CopyAll() == edited);
        f.RedtParser->undo();
        EXPECT_TRUE(CopyAll() == written);
    }
}

// The bound on styling counts the characters the script wrote: a selection of
// a long line is refused past 100,000 of them, however many hidden breaks it
// holds.
TEST_F(MainScriptsTest, StylingCountsTheWrittenCharactersOfALongLine) {
    WriteScripts({{"长", "输出('a') 输出(string.rep('y', 120000))"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0});
    f.ToolButton1->click();
    ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
    const int start = f.RedtParser->document()->find(QStringLiteral("y")).selectionStart();
    for (const int n : {16384, 16385, 99995, 100000, 100001}) {
        SCOPED_TRACE(n);
        prompts.clear();
        prompts.fontRequests.clear();
        QTextCursor part(f.RedtParser->document());
        part.setPosition(start);
        part.setPosition(start + n + (n - 1) / 16384, QTextCursor::KeepAnchor);  // n written, with the breaks shown
        ASSERT_EQ(part.selectedText().count(QLatin1Char('y')), n);
        f.RedtParser->setTextCursor(part);
        prompts.fonts.push_back(Prompts::FontChoice{"Noto Serif CJK SC", false, false, 20, 0});
        f.findChild<QAction*>("MenuItem15")->trigger();
        EXPECT_EQ(prompts.fontRequests.size(), n <= 100000 ? 1u : 0u);
        if (n > 100000) {
            EXPECT_NE(prompts.LastText().find("10 万字"), std::string::npos);
        }
        prompts.fonts.clear();
    }
}

// Pictures of the pane after a script that ends its lines with a lone LF
// before a long line, of what its copy holds (each line, a long one by its
// length), and of the word that refuses the copy in the remark box; they go
// into the build folder for a look.
TEST_F(MainScriptsTest, ScreenshotsOfThePaneAndItsCopyAfterALoneLineFeed) {
    WriteScripts({{"换行", "输出('1\\n2\\n3\\n4\\n5\\n6\\n7') 输出(string.rep('y', 40000)) 输出('下一行')"}});
    TFrmMain& f = start();
    f.showNormal();
    f.resize(1366, 708);
    CastChart();
    f.PageControl->setCurrentWidget(f.TabScript);
    Tick({0});
    f.ToolButton1->click();
    ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
    QApplication::processEvents();
    const std::string folder = std::string(QORVEL_BUILD_DIR) + "/";
    EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(folder + "script_pane_lone_lf.png")));

    const QStringList lines = QString::fromStdString(CopyAll()).split(QLatin1Char('\n'));
    QString listing;
    for (int i = 0; i < lines.size(); ++i)
        listing +=
            QStringLiteral("第 %1 行：").arg(i + 1) +
            (lines[i].size() > 60 ? QStringLiteral("%1 个 %2").arg(lines[i].size()).arg(lines[i][0]) : lines[i]) +
            QLatin1Char('\n');
    QPlainTextEdit copy(listing);
    copy.setWindowTitle(QStringLiteral("复制所得"));
    copy.resize(420, 300);
    copy.show();
    QApplication::processEvents();
    EXPECT_TRUE(copy.grab().toImage().save(QString::fromStdString(folder + "script_pane_lone_lf_copy.png")));
    EXPECT_EQ(lines.size(), 12);  // the header, seven short lines, the long one, 下一行 and two empty

    f.RedtPingYu->setFocus();
    QTest::keyClick(f.RedtPingYu, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_EQ(prompts.calls.size(), 1u);
    QMessageBox box(QMessageBox::Information, QString::fromStdString(prompts.calls[0].caption),
                    QString::fromStdString(prompts.LastText()), QMessageBox::Ok, &f);
    box.show();
    QApplication::processEvents();
    EXPECT_TRUE(box.grab().toImage().save(QString::fromStdString(folder + "remark_paste_refused.png")));
}

// At every font step the output pane gets the room of the page it gets at
// step 0, the list keeps its names whole, and the line that says a run was
// cut reads on a line or two.
TEST_F(MainScriptsTest, TheOutputPaneKeepsItsRoomAtEveryFontStep) {
    WriteScripts({{"多行", "for i = 1, 100001 do 输出('x') end"}});
    double shareAtZero = 0;
    for (const int step : {0, 5, 10}) {
        SCOPED_TRACE(step);
        CloseWindow();
        services.reset();
        IniFile(home.path() + "dat/pan.ini").WriteInteger("set", "iFontSizeVar", step);
        services = std::make_unique<MainServices>();
        TFrmMain& f = start();
        f.showNormal();
        f.resize(1366, 708);
        QApplication::processEvents();
        CastChart();
        f.PageControl->setCurrentWidget(f.TabScript);
        QApplication::processEvents();
        const QList<int> sizes = f.SplitScript->sizes();
        ASSERT_EQ(sizes.size(), 2);
        const double share = double(sizes[1]) / (sizes[0] + sizes[1]);
        if (step == 0) shareAtZero = share;
        EXPECT_GE(share, shareAtZero - 0.01) << sizes[0] << " | " << sizes[1];
        EXPECT_GE(share, 0.6) << sizes[0] << " | " << sizes[1];
        EXPECT_GE(f.ListScript->viewport()->width(), f.ListScript->header()->length());

        Tick({0});
        f.ToolButton1->click();
        const QTextBlock notice = f.RedtParser->document()->find(QStringLiteral("已截断")).block();
        ASSERT_TRUE(notice.isValid());
        f.RedtParser->document()->documentLayout()->blockBoundingRect(notice);
        ASSERT_NE(notice.layout(), nullptr);
        EXPECT_LE(notice.layout()->lineCount(), 2);
    }
}

// Styling a selection too long to lay out again within about a second is
// refused with a word, before the font box opens; a shorter one is styled.
TEST_F(MainScriptsTest, StylingAVeryLongSelectionIsRefusedWithAWord) {
    TFrmMain& f = start();
    std::string lines;
    for (int i = 0; i < 4000; ++i) lines += std::string(100, 'y') + "\n";
    f.RedtParser->setPlainText(QString::fromStdString(lines));
    f.RedtParser->selectAll();
    QAction* style = f.findChild<QAction*>("MenuItem15");
    style->trigger();
    EXPECT_TRUE(prompts.fontRequests.empty());
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, RecordingPrompts::Kind::Message);
    EXPECT_NE(prompts.LastText().find("10 万字"), std::string::npos) << prompts.LastText();
    EXPECT_NE(QTextCursor(f.RedtParser->document()).charFormat().fontPointSize(), 20);

    prompts.clear();
    QTextCursor part(f.RedtParser->document());
    part.setPosition(0);
    part.setPosition(3000, QTextCursor::KeepAnchor);
    f.RedtParser->setTextCursor(part);
    prompts.fonts.push_back(Prompts::FontChoice{"Noto Serif CJK SC", false, false, 20, 0});
    style->trigger();
    EXPECT_EQ(prompts.fontRequests.size(), 1u);
    part.setPosition(1500);
    EXPECT_EQ(part.charFormat().fontPointSize(), 20);
}

TEST_F(MainScriptsTest, AFailingScriptShowsLuasMessageAndThePaneShowsTheRunUpToIt) {
    WriteScripts({{"甲", "g = 1 输出('甲')"}, {"坏", "输出('半截') 没有的函数()"}, {"查", "输出(tostring(g))"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0, 1});
    f.ToolButton1->click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, RecordingPrompts::Kind::Notice);
    const std::string message = prompts.calls[0].text;
    // The script is named by its file name, not by where the program keeps it.
    EXPECT_EQ(message, Header("坏.lua") + "\r\n错误信息：坏.lua:1: attempt to call a nil value (global '没有的函数')");
    // The output of the run up to the failure, then the failure text.
    EXPECT_EQ(Pane(), Header("甲.lua") + "\n甲\n\n\n" + Header("坏.lua") +
                          "\n半截\n错误信息：坏.lua:1: attempt to call a nil value (global '没有的函数')");
    // A fresh state: the global of the earlier run is gone.
    prompts.clear();
    Tick({2});
    f.ToolButton1->click();
    EXPECT_NE(Pane().find("\nnil\n"), std::string::npos) << Pane();
}

TEST_F(MainScriptsTest, CancelStopsAnEndlessScriptAndACloseWaitsForTheRunToEnd) {
    WriteScripts({{"循环", "while true do end"}, {"后", "输出('后')"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0, 1});
    QTimer::singleShot(100, &f, [&] {
        EXPECT_TRUE(f.ScriptRunning());
        EXPECT_FALSE(f.ToolButton1->isEnabled());
        f.BtoProCan->click();
    });
    f.ToolButton1->click();
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_EQ(Pane(), "解释程序被手工中断了！");
    EXPECT_FALSE(f.ScriptRunning());
    EXPECT_TRUE(f.ToolButton1->isEnabled());

    // Closing the window during a run stops the run, then closes as usual (here the user answers No).
    QTimer::singleShot(100, &f, [&] { f.close(); });
    f.ToolButton1->click();
    EXPECT_EQ(Pane(), "解释程序被手工中断了！");
    prompts.answers.push_back(false);
    QApplication::processEvents();
    ASSERT_FALSE(prompts.calls.empty());
    EXPECT_EQ(prompts.LastText(), "确定要关闭软件吗？");
    EXPECT_TRUE(f.isVisible());
}

TEST_F(MainScriptsTest, ClosingTheWindowDuringAPromptEndsTheRunAndCloses) {
    WriteScripts({{"问", "for i = 1, 1000 do 输入('?') end 输出('问完')"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0});
    // The window is closed while the first box is up; the user then answers Yes to the question of the close.
    prompts.whileInput = [&] { f.close(); };
    prompts.answers.push_back(true);
    f.ToolButton1->click();
    prompts.whileInput = nullptr;
    EXPECT_FALSE(f.ScriptRunning());
    EXPECT_EQ(Pane(), "解释程序被手工中断了！");
    QApplication::processEvents();
    ASSERT_EQ(prompts.calls.size(), 2u) << prompts.LastText();
    EXPECT_EQ(prompts.calls[0].kind, RecordingPrompts::Kind::Input);
    EXPECT_EQ(prompts.LastText(), "确定要关闭软件吗？");
    EXPECT_FALSE(f.isVisible());
}

// Ends the test program when a run outlives its guard, so that a freeze fails the test instead of hanging it.
// The guard is far above a run's length on a loaded machine or under the sanitizers: it catches a freeze, not
// a slow run.
constexpr std::chrono::seconds kRunGuard(30);

class HangGuard {
public:
    explicit HangGuard(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "a script run did not end within its guard\n");
                  std::_Exit(1);
              }
          }) {}
    ~HangGuard() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

TEST_F(MainScriptsTest, HostileScriptsEndWithAMessageAndTheProgramStaysUp) {
    enum class End {
        kBox,         // the "错误信息：" box holds `text`
        kStop,        // 取消 ends the run
        kPane,        // the run ends by itself; the pane holds `text`
        kPrompt,      // the script asks for input; the prompt begins with `text`
        kPromptStop,  // the script asks for input again and again; 停止运行 in the first box ends the run
    };
    struct Case {
        const char* name;
        const char* source;
        End end;
        const char* text;
        const char* pane = nullptr;  // the pane holds this too
    };
    const Case cases[]{
        {"字节码", "assert(load(string.char(27) .. 'Lua' .. string.rep(string.char(0), 40), 'x', 'b'))", End::kBox,
         "attempt to load a binary chunk (mode is 't')"},
        {"读写文件", "io.open('/tmp/x', 'w')", End::kBox, "attempt to index a nil value (global 'io')"},
        {"删除文件", "os.remove('/tmp/x')", End::kBox, "attempt to call a nil value (field 'remove')"},
        {"改名", "os.rename('/tmp/x', '/tmp/y')", End::kBox, "attempt to call a nil value (field 'rename')"},
        {"命令", "os.execute('true')", End::kBox, "attempt to call a nil value (field 'execute')"},
        {"管道", "io.popen('true')", End::kBox, "attempt to index a nil value (global 'io')"},
        {"本地库", "package.loadlib('libc.so.6', 'exit')", End::kBox,
         "attempt to index a nil value (global 'package')"},
        {"模块", "require('os')", End::kBox, "attempt to call a nil value (global 'require')"},
        {"调试库", "debug.sethook()", End::kBox, "attempt to index a nil value (global 'debug')"},
        {"执行文件", "dofile('/etc/hostname')", End::kBox, "attempt to call a nil value (global 'dofile')"},
        {"载入文件", "loadfile('/etc/hostname')", End::kBox, "attempt to call a nil value (global 'loadfile')"},
        {"转储", "string.dump(function() end)", End::kBox, "attempt to call a nil value (field 'dump')"},
        {"退出", "os.exit(0)", End::kBox, "attempt to call a nil value (field 'exit')"},
        {"大内存", "local s = string.rep('x', 2 ^ 31 - 1)", End::kBox,
         "脚本用去的内存超过了上限（256 MB），已停止运行。"},
        {"囤积内存", "local t = {} while true do t[#t + 1] = string.rep('x', 1000000) .. #t end", End::kBox,
         "脚本用去的内存超过了上限（256 MB），已停止运行。"},
        {"深递归", "local function f() return 1 + f() end f()", End::kBox, "stack overflow"},
        {"捕获死循环", "while true do pcall(function() while true do end end) end", End::kStop, nullptr},
        {"慢匹配", "string.find(string.rep('a', 3000), string.rep('.-', 12) .. 'b')", End::kStop, nullptr},
        {"处理器死循环", "while true do xpcall(function() while true do end end, function() while true do end end) end",
         End::kStop, nullptr},
        // A message of a million characters: the box shows its start, the pane the whole text.
        {"长错误", "error(string.rep('错', 1e6))", End::kBox, "长错误.lua:1: 错错错"},
        // 200 MB of output: the program takes 4 MB, stops the script and says so.
        {"大量输出", "local line = string.rep('輸', 500) for i = 1, 200000 do 输出(line) end", End::kPane,
         "（输出超过了 4 MB 或 10 万行的上限，已截断；解释程序到此停止。）"},
        {"长提示", "输入(string.rep('长', 9e6)) 输出('问过')", End::kPrompt, "长长长长"},
        // A failed script that tried to leave a finalizer that never ends, and the next run, which must not wait
        // for it.
        {"终结器", "pcall(setmetatable, {}, {__gc = function() while true do end end}) error('坏了')", End::kBox,
         "坏了"},
        {"下一个", "输出('下一个')", End::kPane, "下一个"},
        // A million short lines (3 MB, under the cap in bytes): the pane takes the cap in lines and says so.
        {"短行", "for i = 1, 1e6 do 输出('x') end", End::kPane,
         "（输出超过了 4 MB 或 10 万行的上限，已截断；解释程序到此停止。）"},
        // A failure text of a million lines: the box shows its start, the pane the start the caps allow, marked.
        {"多行错误", "error(string.rep('错\\n', 1e6))", End::kBox, "多行错误.lua:1: 错",
         "（错误信息超过了 4 MB 或 10 万行的上限，已截断。）"},
        // Scripts that succeed and would leave a finalizer that never ends (set with __gc false, then made a
        // function), twice, then an innocent script that allocates: no finalizer is left to stall it.
        {"留终结器",
         "local mt = {__gc = false} g = pcall(setmetatable, {}, mt) mt.__gc = function() while true do end end",
         End::kPane, "留终结器.lua"},
        {"再留终结器", "g = pcall(setmetatable, {}, {__gc = function() while true do end end}) 输出(tostring(g))",
         End::kPane, "false"},
        {"分配", "local t = {} for i = 1, 200000 do t[i] = 'x' .. i end t = nil collectgarbage() 输出('分配完')",
         End::kPane, "分配完"},
        {"终结器被拒", "setmetatable({}, {__gc = function() while true do end end})", End::kBox,
         "终结器被拒.lua:1: scripts may not use finalizers (a metatable with a '__gc' field)"},
        // A prompt in a loop: the box's 停止运行 ends the run.
        {"循环输入", "for i = 1, 1000 do 输入('?') end", End::kPromptStop, "?"},
        // A failure text of ten million characters: cut at the cap, and the box and the pane say so.
        {"超长错误", "error(string.rep('错', 1e7))", End::kBox, "（错误信息太长，解释程序的窗格里只放了它的开头。）",
         "（错误信息超过了 4 MB 或 10 万行的上限，已截断。）"},
        // What a script wrote before it failed is shown above the failure.
        {"出错前输出", "输出('出错前') error('出错了')", End::kBox, "出错前输出.lua:1: 出错了", "出错前\n错误信息："},
    };
    std::vector<std::pair<std::string, std::string>> scripts;
    for (const Case& c : cases) scripts.emplace_back(c.name, c.source);
    WriteScripts(scripts);
    TFrmMain& f = start();
    CastChart();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        prompts.clear();
        Tick({static_cast<int>(i)});
        if (c.end == End::kStop) QTimer::singleShot(300, &f, [&] { f.BtoProCan->click(); });
        if (c.end == End::kPromptStop) prompts.stops = {true};
        {
            HangGuard guard(kRunGuard);
            f.ToolButton1->click();
        }
        prompts.stops.clear();
        EXPECT_FALSE(f.ScriptRunning()) << c.name;
        // Whatever the script sends, the program holds at most the caps of it, and the pane has at most as many
        // paragraphs to lay out as the caps have lines, one more for every 16 KB of a long line, and a few lines
        // of its own.
        EXPECT_LE(f.scriptMachine->GetOutput().size(), kScriptOutputCap) << c.name;
        EXPECT_LE(f.scriptMachine->Written().size(), kScriptOutputCap) << c.name;
        EXPECT_LE(static_cast<size_t>(f.RedtParser->document()->characterCount()), kScriptOutputCap) << c.name;
        EXPECT_LE(static_cast<size_t>(f.RedtParser->document()->blockCount()),
                  kScriptOutputLines + (kScriptOutputCap >> 14) + 10)
            << c.name;
        if (c.pane) {
            EXPECT_NE(Pane().find(c.pane), std::string::npos) << c.name;
        }
        switch (c.end) {
            case End::kStop:
                EXPECT_TRUE(prompts.calls.empty()) << c.name << ": " << prompts.LastText();
                EXPECT_EQ(Pane(), "解释程序被手工中断了！") << c.name;
                break;
            case End::kPromptStop:
                ASSERT_EQ(prompts.calls.size(), 1u) << c.name;
                EXPECT_EQ(prompts.calls[0].text.rfind(c.text, 0), 0u) << c.name;
                EXPECT_EQ(Pane(), "解释程序被手工中断了！") << c.name;
                break;
            case End::kPane: {
                EXPECT_TRUE(prompts.calls.empty()) << c.name << ": " << prompts.LastText();
                const std::string pane = Pane();
                EXPECT_EQ(pane.rfind(Header(std::string(c.name) + ".lua"), 0), 0u) << c.name;
                EXPECT_NE(pane.find(c.text), std::string::npos) << c.name;
                break;
            }
            case End::kPrompt: {
                ASSERT_EQ(prompts.calls.size(), 1u) << c.name;
                EXPECT_EQ(prompts.calls[0].kind, RecordingPrompts::Kind::Input);
                const std::string& prompt = prompts.calls[0].text;
                EXPECT_EQ(prompt.rfind(c.text, 0), 0u) << c.name;
                EXPECT_LE(prompt.size(), kScriptPromptChars * 3 + 3) << c.name;
                EXPECT_NE(Pane().find("问过"), std::string::npos) << c.name;
                break;
            }
            case End::kBox: {
                ASSERT_EQ(prompts.calls.size(), 1u) << c.name;
                const std::string text = prompts.calls[0].text;
                EXPECT_EQ(text.rfind(Header(std::string(c.name) + ".lua") + "\r\n错误信息：", 0), 0u) << text;
                EXPECT_NE(text.find(c.text), std::string::npos) << text;
                EXPECT_EQ(text.find(home.path()), std::string::npos) << text;
                // The box holds a few hundred characters, whatever the message.
                EXPECT_LE(text.size(), 1600u) << c.name;
                break;
            }
        }
    }
    // The program is still up and runs the next script as before.
    WriteScripts({{"好", "输出('好')"}});
    prompts.clear();
    f.LoadScriptList();
    CastChart();
    Tick({0});
    f.ToolButton1->click();
    EXPECT_EQ(Pane(), Header("好.lua") + "\n好\n\n");
}

TEST_F(MainScriptsTest, ALongErrorGoesWholeToThePaneAndItsStartToTheBox) {
    WriteScripts({{"长错误", "error(string.rep('错', 1e6))"}, {"短错误", "error('短')"}, {"好", "输出('好')"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0});
    f.ToolButton1->click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    const std::string box = prompts.calls[0].text;
    EXPECT_EQ(box.rfind(Header("长错误.lua") + "\r\n错误信息：", 0), 0u) << box;
    EXPECT_NE(box.find("…\r\n（错误信息太长，全文放在了解释程序的窗格里。）"), std::string::npos) << box;
    const std::string pane = Pane();
    EXPECT_EQ(pane.rfind(Header("长错误.lua") + "\n错误信息：", 0), 0u);
    // The whole message (and the 错 of "错误信息" and of the file name, twice), in
    // paragraphs the pane can lay out a few at a time.
    size_t count = 0;
    for (size_t at = pane.find("错"); at != std::string::npos; at = pane.find("错", at + 3)) ++count;
    EXPECT_EQ(count, 1000000u + 3);
    EXPECT_GT(f.RedtParser->document()->blockCount(), 100);
    EXPECT_EQ(f.RedtParserSink().Document().lines.front().runs.front().format.color, clRed);
    // A short message: the box holds all of it and says nothing of the pane, which shows it too.
    prompts.clear();
    Tick({1});
    f.ToolButton1->click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text.find("窗格"), std::string::npos);
    EXPECT_EQ(Pane(), Header("短错误.lua") + "\n错误信息：短错误.lua:1: 短");
}

TEST_F(MainScriptsTest, OutputBeforeALongFailureGivesWayToItWithinTheCap) {
    // 3 MB of output, then a failure text of 2 MB: the pane keeps the start of the output and the whole failure.
    WriteScripts({{"多", "local line = string.rep('多', 500) for i = 1, 3000 do 输出(line) end"},
                  {"长错误", "error(string.rep('错', 1e6))"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0, 1});
    f.ToolButton1->click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_NE(prompts.calls[0].text.find("（错误信息太长，全文放在了解释程序的窗格里。）"), std::string::npos);
    const std::string pane = Pane();
    EXPECT_EQ(pane.rfind(Header("多.lua") + "\n多多多", 0), 0u);
    const std::string cut = "多\n（输出太长，已截断，以便放下后面的错误信息。）\n" + Header("长错误.lua") +
                            "\n错误信息：长错误.lua:1: 错错错";
    EXPECT_NE(pane.find(cut), std::string::npos);
    EXPECT_EQ(pane.substr(pane.size() - 6), "错错");
    EXPECT_LE(Utf8ToGbk(pane).size(), kScriptOutputCap);
}

TEST_F(MainScriptsTest, OutputPastTheCapIsCutAndTheRunStopsThere) {
    // The first script fills most of the cap, the second passes it, the third does not run.
    WriteScripts({{"前", "local line = string.rep('前', 500) for i = 1, 3000 do 输出(line) end"},
                  {"过", "local line = string.rep('过', 500) while true do 输出(line) end"},
                  {"后", "输出('后')"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0, 1, 2});
    {
        HangGuard guard(kRunGuard);
        f.ToolButton1->click();
    }
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    const std::string pane = Pane();
    EXPECT_NE(pane.find(Header("前.lua")), std::string::npos);
    EXPECT_NE(pane.find(Header("过.lua")), std::string::npos);
    EXPECT_EQ(pane.find(Header("后.lua")), std::string::npos);
    const std::string cutLine = "\n（输出超过了 4 MB 或 10 万行的上限，已截断；解释程序到此停止。）";
    ASSERT_GE(pane.size(), cutLine.size());
    EXPECT_EQ(pane.substr(pane.size() - cutLine.size()), cutLine);
    // Taken in: the cap, counted in GBK bytes (two a character here).
    EXPECT_LE(f.RedtParser->document()->characterCount() * 2, static_cast<int>(kScriptOutputCap) + 200);
    EXPECT_GE(f.RedtParser->document()->characterCount() * 2, static_cast<int>(kScriptOutputCap) - 2000);
    // The runner that was stopped at the cap is the one the next run uses, or a fresh one: either runs.
    Tick({2});
    f.ToolButton1->click();
    EXPECT_EQ(Pane(), Header("后.lua") + "\n后\n\n");
}

TEST_F(MainScriptsTest, MathRandomIsSeededOncePerRunnerFromTheScriptsGenerator) {
    WriteScripts({{"随机", "输出(math.random(1000000) .. ' ' .. math.random(1000000))"}, {"坏", "error('坏')"}});
    TFrmMain& f = start();
    CastChart();
    std::vector<std::string> draws;
    for (int round = 0; round < 3; ++round) {
        // Twice in one runner, then a failure: the next round has a fresh runner.
        for (int run = 0; run < 2; ++run) {
            Tick({0});
            f.ToolButton1->click();
            draws.push_back(Pane());
        }
        Tick({1});
        f.ToolButton1->click();
        ASSERT_EQ(prompts.calls.size(), static_cast<size_t>(round + 1));
    }
    EXPECT_EQ(f.scriptMachine->RunnerStarts(), 3);
    // The C library's unseeded sequence begins 840188 394383.
    EXPECT_EQ(draws[0].find("840188"), std::string::npos) << draws[0];
    std::sort(draws.begin(), draws.end());
    EXPECT_EQ(std::unique(draws.begin(), draws.end()), draws.end());
}

TEST_F(MainScriptsTest, ADamagedScriptListStartsAtOnceWithANotice) {
    WriteScripts({{"一", "输出('1')"}});
    {
        std::ofstream(home.path() + "script/script.ini", std::ios::binary)
            << "[head]\r\ncount=2147483647\r\ndcount=2147483647\r\n[t1]\r\nname=" + Utf8ToGbk("一") + "\r\nindex=1\r\n";
    }
    HangGuard guard(kRunGuard);
    TFrmMain& f = start();
    ASSERT_EQ(f.ListScript->topLevelItemCount(), 1);
    EXPECT_EQ(f.ListScript->topLevelItem(0)->text(0).toStdString(), "一");
    ASSERT_FALSE(prompts.calls.empty());
    EXPECT_NE(prompts.calls[0].text.find("script.ini 已损坏"), std::string::npos) << prompts.calls[0].text;
}

}  // namespace
}  // namespace qorvel
