// The main window's outside tools: the menu 外部工具, attaching tool programs,
// handing the chart to the chart-paper tool and ending the tools at close. The
// tool is a small script (data/Pelmarin.qvl) that records its start and waits.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QTextEdit>

#include "chart/external_vorn.h"
#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {
namespace {

namespace fs = std::filesystem;

// The refusal text for a chosen file that is no usable tool; the refusal test compares it exactly
// with the second recorded prompt call.
constexpr const char* kNotATool = "不是合适的Qorvel外部工具程序（程序不对，或者文件名不对）";

// The result of ReadFileBytes is not checked, so a missing file reads back as an empty string, and
// the wait for the tool's log takes an empty result to mean not yet written.
std::string ReadText(const std::string& path) {
    std::string bytes;
    ReadFileBytes(path, bytes);
    return bytes;
}

class OutsideToolsTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // The log sits in this test's own temporary folder, and the variable is overwritten, so
        // each test's tool writes its start line to a fresh file; started processes inherit the
        // environment.
        log = files.path() + "starts.log";
        ::setenv("QORVEL_TOOL_LOG", log.c_str(), 1);
    }
    void TearDown() override {
        // The variable is removed only after the base teardown has run.
        MainWindowTest::TearDown();
        ::unsetenv("QORVEL_TOOL_LOG");
    }

    // A copy of the fixture tool under another file name (content replaced when given).
    std::string ToolFile(const std::string& name, const std::string& content = "") {
        const std::string path = files.path() + name;
        // Empty content means a copy of the fixture script, so this helper cannot make an empty
        // file; overwriting lets one test write the same name several times.
        if (content.empty())
            fs::copy_file(std::string(QORVEL_TEST_DATA) + "/Pelmarin.qvl", path, fs::copy_options::overwrite_existing);
        else
            std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // 挂接工具程序 with the given file chosen.
    void Hook(const std::string& file) {
        // The chosen file must be queued before the trigger opens the file dialog; with nothing
        // queued the dialog acts as cancelled.
        prompts.files.push_back(file);
        HookItem()->trigger();
    }

    // The attach item is the submenu's last action, after the separator; its data is -1.
    QAction* HookItem() { return form->MenuExternal->actions().back(); }

    // The menu as "caption|shortcut" entries ("-" for the separator).
    std::vector<std::string> MenuEntries() const {
        std::vector<std::string> out;
        for (QAction* a : form->MenuExternal->actions()) {
            if (a->isSeparator()) {
                out.push_back("-");
                continue;
            }
            std::string e = a->text().toStdString();
            // The shortcut is written in portable text, for example "Alt+D", so the expected
            // entries do not depend on the platform's native spelling.
            if (!a->shortcut().isEmpty()) e += "|" + a->shortcut().toString(QKeySequence::PortableText).toStdString();
            out.push_back(e);
        }
        return out;
    }

    QAction* Item(const char* caption) const {
        for (QAction* a : form->MenuExternal->actions())
            if (a->text().toStdString() == caption) return a;
        return nullptr;
    }

    // Casts a fixed birth so the tool items pass their check for a cast chart, then clears the
    // prompts so later checks see only what the tool item shows. An ASSERT failure here ends only
    // this helper, not the calling test.
    void Cast() {
        TypeBirth("1984", 3, 15, 10, 0);
        form->PanInput->BtnPai->click();
        ASSERT_TRUE(form->chartCast) << prompts.LastText();
        prompts.clear();
    }

    std::string Home(const std::string& rest) const { return home.path() + rest; }
    // The raw bytes of dat/external.ini, so the CRLF line ends and the order of the sections are
    // compared exactly.
    std::string ExternalIni() const { return ReadText(Home("dat/external.ini")); }

    TempDir files;
    std::string log;
};

TEST_F(OutsideToolsTest, TheMenuIsBuiltFromTheListOfAttachedTools) {
    start();
    // With no dat/external.ini the submenu holds only the separator and the attach item.
    EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"-", "挂接工具程序"}));
    CloseWindow();

    // A section whose index is no tool is left out; the others keep the file's order.
    std::ofstream(Home("dat/external.ini"), std::ios::binary)
        << "[voice]\r\nactive=1\r\nindex=1\r\n[broken]\r\nactive=1\r\nindex=9\r\n[paper]\r\nactive=1\r\nindex=0\r\n";
    // A fresh start reads the file just written. Sections keep file order: [voice] index 1 shows
    // first as Lurenta with Alt+D, [broken] index 9 is dropped, and [paper] index 0 follows as
    // Pelmarin with Alt+E.
    start();
    EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"Lurenta|Alt+D", "Pelmarin|Alt+E", "-", "挂接工具程序"}));
    EXPECT_EQ(form->MenuExternal->menuAction()->text().toStdString(), "外部工具");
    // A tool item's data is the tool's index in the table: 0 for Pelmarin.
    EXPECT_EQ(Item("Pelmarin")->data().toInt(), 0);
    EXPECT_EQ(HookItem()->data().toInt(), -1);
}

TEST_F(OutsideToolsTest, AFileThatIsNoToolChangesNothing) {
    start();
    // Two refusals: a name that is not in the table but has the right content, and the right name
    // with content that is not the tool script.
    for (const std::string& file : {ToolFile("Printer.qvl"), ToolFile("Pelmarin.qvl", "just text\n")}) {
        prompts.clear();
        Hook(file);
        // Exactly one file request and one refusal are recorded; nothing else is prompted.
        ASSERT_EQ(prompts.calls.size(), 2u);  // the file dialog, then the refusal
        EXPECT_EQ(prompts.fileRequests.back().filter, "Qorvel外部工具程序 (*.qvl)");
        EXPECT_EQ(prompts.calls[1].text, kNotATool);
    }
    // A refusal writes neither the list nor the tool's folder.
    EXPECT_FALSE(fs::exists(Home("dat/external.ini")));
    EXPECT_FALSE(fs::exists(Home("external/Pelmarin")));
    EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"-", "挂接工具程序"}));
    // A cancelled dialog says nothing.
    prompts.clear();
    // No file is queued, so only the dialog call is recorded and no message follows.
    HookItem()->trigger();
    EXPECT_EQ(prompts.calls.size(), 1u);
}

TEST_F(OutsideToolsTest, AttachingAddsItemsBeforeTheSeparatorAndReplacesAProgramOnce) {
    start();
    // Another letter case is accepted: the item shows it, folder and program take the table's.
    Hook(ToolFile("pelmarin.qvl"));
    EXPECT_EQ(prompts.LastText(), "成功挂接！");
    // The caption keeps the chosen file's "pelmarin", while the folder and program below use the
    // table's "Pelmarin".
    EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"pelmarin|Alt+D", "-", "挂接工具程序"}));
    const std::string program = Home("external/Pelmarin/Pelmarin");
    ASSERT_TRUE(fs::is_regular_file(program));
    // The program is copied with mode 0755 so it can run as a script.
    EXPECT_EQ(fs::status(program).permissions() & fs::perms::mask, fs::perms(0755));
    // Each attach appends a section holding active=1 and the tool's index; Pelmarin's is [paper]
    // with index 0.
    EXPECT_EQ(ExternalIni(), "[paper]\r\nactive=1\r\nindex=0\r\n");

    Hook(ToolFile("Lurenta.qvl"));
    EXPECT_EQ(prompts.LastText(), "成功挂接！");
    // The second tool goes after the first and before the separator, taking Alt+E.
    EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"pelmarin|Alt+D", "Lurenta|Alt+E", "-", "挂接工具程序"}));

    // Again: asked, the tool's .ndt files kept, its other files gone, the program replaced.
    for (const char* name : {"data.ini", "info.ini", "form.ndt"})
        std::ofstream(Home("external/Pelmarin/") + name) << "x";
    prompts.clear();
    // The first answer is No: the question is asked, and the folder and program stay as they were.
    prompts.answers.push_back(false);
    Hook(ToolFile("Pelmarin.qvl", "#!/bin/sh\n# second version\n"));
    EXPECT_EQ(prompts.calls.back().text, "已经存在这个外部工具，是否覆盖？");
    EXPECT_EQ(prompts.calls.back().caption, "覆盖旧版");
    EXPECT_TRUE(fs::exists(Home("external/Pelmarin/data.ini")));  // No leaves everything
    // Now Yes: the folder's non-.ndt files are removed, the program is overwritten, and form.ndt
    // stays.
    prompts.answers.push_back(true);
    Hook(ToolFile("Pelmarin.qvl", "#!/bin/sh\n# second version\n"));
    EXPECT_EQ(prompts.LastText(), "成功挂接！");
    EXPECT_EQ(ReadText(program), "#!/bin/sh\n# second version\n");
    EXPECT_TRUE(fs::exists(Home("external/Pelmarin/form.ndt")));
    EXPECT_FALSE(fs::exists(Home("external/Pelmarin/data.ini")));
    EXPECT_FALSE(fs::exists(Home("external/Pelmarin/info.ini")));
    // A replacement adds no second item, and the list keeps a single [paper] section.
    EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"pelmarin|Alt+D", "Lurenta|Alt+E", "-", "挂接工具程序"}));
    EXPECT_EQ(ExternalIni(), "[paper]\r\nactive=1\r\nindex=0\r\n[voice]\r\nactive=1\r\nindex=1\r\n");

    // A folder left without a section is not taken over.
    CloseWindow();
    // Only the list is deleted; the tool folders made earlier stay on disk.
    fs::remove(Home("dat/external.ini"));
    start();
    // Lurenta's folder already exists but no section names it, so the attach is refused and no
    // item appears.
    Hook(ToolFile("Lurenta.qvl"));
    EXPECT_EQ(prompts.LastText(), "无法创建放置工具程序的文件夹！");
    EXPECT_EQ(MenuEntries(), (std::vector<std::string>{"-", "挂接工具程序"}));
}

TEST_F(OutsideToolsTest, TheToolCommandRefusesUntilItCanRun) {
    start();
    // A [paper] section without active=1; since the window is already running, the menu is rebuilt
    // by calling BuildOutsideToolsMenu directly.
    std::ofstream(Home("dat/external.ini"), std::ios::binary) << "[paper]\r\nindex=0\r\n";
    form->BuildOutsideToolsMenu();
    QAction* paper = Item("Pelmarin");
    ASSERT_NE(paper, nullptr);
    // Before any cast the tool item refuses with the same prompt as the picture commands.
    paper->trigger();
    EXPECT_EQ(prompts.calls.back().text, "请先排一个正确的盘");
    EXPECT_EQ(prompts.calls.back().caption, "排盘");
    Cast();
    // Listed without `active`: not attached.
    paper->trigger();
    // Being listed without active=1 counts as not attached.
    EXPECT_EQ(prompts.LastText(), "没有外接“Pelmarin打印”这个外部工具！");
    std::ofstream(Home("dat/external.ini"), std::ios::binary) << "[paper]\r\nactive=1\r\nindex=0\r\n";
    paper->trigger();
    EXPECT_EQ(prompts.LastText(), "“Pelmarin打印”这个外部工具文件丢失，请重新挂接！");
    EXPECT_FALSE(fs::exists(Home("external/Pelmarin/info.ini")));
    EXPECT_TRUE(form->OutsideToolProcesses().empty());
}

TEST_F(OutsideToolsTest, AfterACastTheToolGetsTheChartAndStartsOnceInItsFolder) {
    start();
    Hook(ToolFile("Pelmarin.qvl"));
    Hook(ToolFile("Lurenta.qvl"));
    Cast();
    // The cast's step 11: the exchange holds this chart.
    MExternalVorn expected;
    // The expected exchange is filled straight from the engine and compared with the window's copy
    // made by the cast.
    gVornEx->FillExternalData(expected);
    EXPECT_EQ(form->externalExchange->Results, expected.Results);
    EXPECT_EQ(form->externalExchange->MlInfo, expected.MlInfo);

    // The text reader's item stores the judge text and starts nothing.
    form->RedtPingYu->setPlainText(QStringLiteral("身强 \"财旺\"\n宜从商"));
    // Lurenta's item only stores the judge text, with blanks, quotes and line breaks removed: "身强
    // \"财旺\"\n宜从商" becomes "身强财旺宜从商".
    Item("Lurenta")->trigger();
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_TRUE(form->OutsideToolProcesses().empty());
    EXPECT_EQ(form->externalExchange->JudgeText, "身强财旺宜从商");
    EXPECT_FALSE(fs::exists(Home("external/Pelmarin/info.ini")));
    // A note of the program's in the box is no part of the comment.
    form->RedtPingYu->AppendProgramText(QStringLiteral("\n\n案例总数大致：1001个"));
    Item("Lurenta")->trigger();
    EXPECT_EQ(form->externalExchange->JudgeText, "身强财旺宜从商");

    // Starting Pelmarin first writes data.ini with the judge text and info.ini with the pillars
    // into the tool folder.
    Item("Pelmarin")->trigger();
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    ASSERT_EQ(form->OutsideToolProcesses().size(), 1u);
    const std::string folder = Home("external/Pelmarin");
    EXPECT_EQ(IniFile(folder + "/data.ini").ReadString("input", "judge"), "身强财旺宜从商");
    EXPECT_EQ(IniFile(folder + "/info.ini").ReadString("siZhu", "zhu"), "甲子 丁卯 戊申 丁巳");
    QProcess* tool = form->OutsideToolProcesses()[0];
    // Polls up to 100 times 20 ms, about two seconds, for the script's log line; waitForFinished
    // serves as the pause because the script waits rather than ending.
    for (int i = 0; i < 100 && ReadText(log).empty(); ++i) tool->waitForFinished(20);
    // The logged folder shows the tool was started with its own folder as working directory.
    EXPECT_EQ(ReadText(log), "started|" + folder + "|0|\n");
}

TEST_F(OutsideToolsTest, AToolThatCannotStartIsReported) {
    start();
    // The shebang names a missing interpreter: the attach succeeds because the name matches, but
    // the start then fails.
    Hook(ToolFile("Pelmarin.qvl", "#!/nonexistent/interpreter\n"));
    ASSERT_EQ(prompts.LastText(), "成功挂接！");
    Cast();
    Item("Pelmarin")->trigger();
    EXPECT_EQ(prompts.LastText(), "“Pelmarin打印”这个外部工具无法启动！");
    // A failed start leaves no process in the window's list.
    EXPECT_TRUE(form->OutsideToolProcesses().empty());
}

TEST_F(OutsideToolsTest, ClosingEndsOnlyTheToolsThisRunStarted) {
    // An unrelated process of the same name, started outside the window.
    fs::create_directories(files.path() + "other");
    // Same program name in another folder, so ending tools by name would hit this process as well.
    const std::string otherProgram = files.path() + "other/Pelmarin";
    fs::copy_file(std::string(QORVEL_TEST_DATA) + "/Pelmarin.qvl", otherProgram);
    QProcess other;
    other.setProgram(QString::fromStdString(otherProgram));
    other.start();
    ASSERT_TRUE(other.waitForStarted());

    start();
    Hook(ToolFile("Pelmarin.qvl"));
    Cast();
    Item("Pelmarin")->trigger();
    // Each trigger starts a process of its own, so two triggers give two processes.
    Item("Pelmarin")->trigger();
    ASSERT_EQ(form->OutsideToolProcesses().size(), 2u);
    std::vector<qint64> pids;
    // The pids are read while the window still holds its processes.
    for (QProcess* p : form->OutsideToolProcesses()) pids.push_back(p->processId());

    CloseWindow();
    // Signal 0 only tests whether the pid exists; a nonzero result means that tool has ended.
    for (qint64 pid : pids) EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << pid;
    // The unrelated process is still running; it is then killed so it does not outlive the test.
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
}

// The tools menu with its 外部工具 submenu open, written into the build folder for a look.
TEST_F(OutsideToolsTest, MenuScreenshot) {
    start();
    Hook(ToolFile("Pelmarin.qvl"));
    Hook(ToolFile("Lurenta.qvl"));
    form->MenuTools->popup(QPoint(0, 0));
    // The submenu is popped up right of the tools menu, at that menu's hinted width.
    form->MenuExternal->popup(QPoint(form->MenuTools->sizeHint().width(), 0));
    QApplication::processEvents();
    const QImage tools = form->MenuTools->grab().toImage();
    const QImage external = form->MenuExternal->grab().toImage();
    // The top of the submenu's item in the tools menu, so the submenu is pasted level with it.
    const int top = form->MenuTools->actionGeometry(form->MenuExternal->menuAction()).top();
    // The height covers whichever is lower: the tools menu or the offset submenu.
    QImage both(tools.width() + external.width(), std::max(tools.height(), top + external.height()),
                QImage::Format_RGB32);
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, tools);
    painter.drawImage(tools.width(), top, external);
    painter.end();
    EXPECT_TRUE(both.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/outside_tools_menu.png")));
    // Every item shows its whole caption.
    for (QAction* a : form->MenuExternal->actions())
        if (!a->isSeparator()) {
            // Each item is at least as wide as its caption's text advance, so no caption is cut.
            EXPECT_GE(form->MenuExternal->actionGeometry(a).width(),
                      form->MenuExternal->fontMetrics().horizontalAdvance(a->text()))
                << a->text().toStdString();
        }
    // The popups are hidden so they do not stay open into teardown.
    form->MenuExternal->hide();
    form->MenuTools->hide();
}

}  // namespace
}  // namespace qorvel
