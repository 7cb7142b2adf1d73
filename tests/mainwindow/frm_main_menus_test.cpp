// The menu bar against the program's whole menu table, the report list, the
// tool windows that stay open, the help file and the voice assistant.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_date_duan.h"
#include "mainwindow/frm_wnl.h"
#include "mainwindow/frm_ya_yun.h"
#include "mainwindow/frm_yun_shi.h"

namespace qorvel {

namespace {

// One menu of the bar: its caption and its entries in order. "-" is a
// separator; a caption ending in ">" is a submenu; "|Ctrl+S" adds a shortcut;
// "*>" stands for any number of submenus named by the program's files.
struct MenuRow {
    // Top-level rows hold the caption exactly as QAction::text gives it, mnemonic marker included;
    // submenu rows hold "<menu caption>/<submenu text>" and so never equal a menu-bar caption.
    const char* caption;
    std::vector<std::string> entries;
};

// Built once, on the first call. The bar's menus come first, in their order, and the submenu rows
// follow; the order matters because the test searches captions forward from the last match.
const std::vector<MenuRow>& MenuTable() {
    static const std::vector<MenuRow> table = {
        {"文件(&F)",
         {"保存命例|Ctrl+S", "-", "还原案例数据", "备份案例数据", "删除案例数据", "整理数据>", "导入导出>",
          "未保存案例>", "-", "退出"}},
        {"命理知识(&S)", {"八字断语", "河洛图像", "相关知识", "名词解释", "-", "*>"}},
        {"辅助工具(&T)",
         {"反推八字", "测怀孕", "巧猜姓氏", "-", "现在时间", "复制命理参数", "粘贴命理参数", "-", "经纬度修改",
          "语音助手", "万年历", "-", "外部工具>"}},
        {"选项(&O)",
         {"文本设置>", "排盘设置", "文本结尾信息", "-", "界面风格>", "输入面板", "评语框", "背景音乐>", "-",
          "Qorvel软件（电脑版）", "Qorvel软件（安卓版）"}},
        {"帮助(&H)", {"软件帮助"}},
        // Submenus: "<menu>/<submenu>".
        {"文件(&F)/整理数据", {"查找重复", "打扫数据"}},
        {"文件(&F)/导入导出",
         {"添加生日文件（单个）", "添加生日文件（多个）", "添加db文件", "-", "导出生日文件", "导出db文件"}},
    };
    return table;
}

// Writes an action in the table's notation. A separator gives "-". Otherwise it gives the text,
// then ">" if the action owns a menu, then "|" and the shortcut. For example, "保存命例" with Ctrl+S
// gives "保存命例|Ctrl+S". A submenu that had a shortcut would need ">" before the "|" part in the
// table.
std::string EntryOf(const QAction* action) {
    if (action->isSeparator()) return "-";
    std::string text = action->text().toStdString();
    if (action->menu()) text += ">";
    if (!action->shortcut().isEmpty())
        text += "|" + action->shortcut().toString(QKeySequence::PortableText).toStdString();
    return text;
}

// Index of `entry` in `entries` at or after `from`, or -1.
int FindFrom(const std::vector<std::string>& entries, const std::string& entry, int from) {
    // Returns the first match at or after `from`. A "*>" entry matches any entry ending in ">", so
    // a submenu named by a file matches it.
    for (int i = from; i < int(entries.size()); ++i)
        if (entries[i] == entry || (entries[i] == "*>" && entry.ends_with(">"))) return i;
    return -1;
}

class MenusTest : public MainWindowTest {
protected:
    // Casts a chart for 1990-5-17 10:30, Gregorian and male, and stops the test if no chart
    // results. It then clears the prompts, so later checks count only their own messages.
    void Cast() {
        TypeBirth("1990", 5, 17, 10, 30);
        form->PanInput->BtnPai->click();
        ASSERT_TRUE(form->chartCast) << prompts.LastText();
        prompts.clear();
    }
    // Runs the deletions that deleteLater has posted. A closed tool window is then really gone,
    // and its pointer reads as empty.
    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    std::string Data(const char* name) const { return home.path() + "dat/" + name; }
};

// The bar may leave out entries the table lists, because FindFrom skips ahead. It may not add an
// item, reorder items or reorder menus, since every search starts after the last match.
TEST_F(MenusTest, TheMenuBarFollowsTheTableInOrder) {
    TFrmMain& f = start();
    std::vector<std::string> tableMenus;
    for (const MenuRow& row : MenuTable()) tableMenus.push_back(row.caption);
    int menuAt = 0;
    int menusSeen = 0;
    for (QAction* top : f.menuBar()->actions()) {
        ASSERT_NE(top->menu(), nullptr);
        const std::string caption = top->text().toStdString();
        // menuAt moves past the matched row, so a later menu can never match a caption listed
        // before it.
        const int row = FindFrom(tableMenus, caption, menuAt);
        ASSERT_GE(row, 0) << "menu out of order or unknown: " << caption;
        menuAt = row + 1;
        ++menusSeen;
        const std::vector<std::string>& entries = MenuTable()[row].entries;
        int at = 0;
        for (QAction* item : top->menu()->actions()) {
            const std::string entry = EntryOf(item);
            const int found = FindFrom(entries, entry, at);
            ASSERT_GE(found, 0) << caption << ": out of order or unknown: " << entry;
            // The position stays on "*>" so that any number of file-named submenus in a row all
            // match it. Any other entry moves on, so a repeated entry must appear again further
            // down the table.
            at = entries[found] == "*>" ? found : found + 1;
            // A submenu with a row of its own follows that row too.
            const int sub = item->menu() ? FindFrom(tableMenus, caption + "/" + item->text().toStdString(), 0) : -1;
            if (sub < 0) continue;
            int subAt = 0;
            for (QAction* subItem : item->menu()->actions()) {
                const std::string subEntry = EntryOf(subItem);
                const int subFound = FindFrom(MenuTable()[sub].entries, subEntry, subAt);
                ASSERT_GE(subFound, 0) << caption << "/" << entry << ": out of order or unknown: " << subEntry;
                subAt = subFound + 1;
            }
        }
    }
    // At least four menus must show. Menus filled from files may not all be present.
    EXPECT_GE(menusSeen, 4);
    EXPECT_NE(f.findChild<QMenu*>("Opt_Skin"), nullptr);
    EXPECT_NE(f.findChild<QMenu*>("pMenuMusic"), nullptr);
    // The items this window's commands bring are all there.
    for (const char* name :
         {"mlzishi",     "N20",          "Tmnuwnl",     "Tmfangtui",    "TmnuDili", "mnuF_save", "Osetmo",
          "Omnusetfont", "Omnusetcolor", "N19",         "mnuF_export",  "N61",      "db1",       "db2",
          "N26",         "N23",          "Menu_PcSoft", "Menu_AndSoft", "smnuduan", "N34",       "N32",
          "HmnuRhelp",   "N36",          "N37",         "KnowSep"})
        EXPECT_NE(f.findChild<QAction*>(name), nullptr) << name;
}

// Before any cast, choosing an item from the other-information list gives a single refusal
// captioned "排盘". After a cast, the palace-luck window opens with no message, and its age list
// starts at the engine's current age.
TEST_F(MenusTest, MoreInformationIsRefusedBeforeACastAndOpensThePalaceLuckWindowAfterIt) {
    TFrmMain& f = start();
    EXPECT_FALSE(f.PanInput->CboOther->isHidden());
    EXPECT_FALSE(f.PanInput->LabOther->isHidden());
    emit f.PanInput->CboOther->activated(0);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请先排一个正确的盘");
    EXPECT_EQ(prompts.calls[0].caption, "排盘");

    Cast();
    // findData picks the item by its data value (7), not by its row, so the check ties that value
    // to the caption.
    f.PanInput->CboOther->setCurrentIndex(f.PanInput->CboOther->findData(7));
    ASSERT_EQ(f.PanInput->CboOther->currentText().toStdString(), "盲派串宫压运");
    bool opened = false;
    f.CboOtherClick([&](TFrmYaYun& w) {
        opened = true;
        EXPECT_EQ(w.windowTitle().toStdString(), "盲派串宫压运");
        EXPECT_EQ(w.CboAge->currentIndex(), gVornEx->GetCurrentAge());
        EXPECT_GT(gVornEx->GetCurrentAge(), 0);
    });
    EXPECT_TRUE(opened);
    EXPECT_TRUE(prompts.calls.empty());
}

// The report window is modal. The timer body therefore runs inside that window's own event loop,
// which starts within the emit below. It reads the window's caption and text, then closes it so
// the emit can return. The pointer is empty again afterwards.
TEST_F(MenusTest, TwoEndsPincersShowsTheEngineReportInANewReportWindow) {
    TFrmMain& f = start();
    QComboBox* list = f.PanInput->CboOther;
    const int item = list->findData(1);
    ASSERT_GE(item, 0);
    list->setCurrentIndex(item);
    f.CboOtherClick();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请先排一个正确的盘");
    EXPECT_EQ(FrmDateDuan, nullptr);
    prompts.calls.clear();

    Cast();
    list->setCurrentIndex(item);
    std::string want;
    gVornEx->TwoEndsPincersReport(want);
    ASSERT_FALSE(want.empty());
    std::string caption, shown;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(FrmDateDuan, nullptr);
        ASSERT_TRUE(FrmDateDuan->isModal());
        caption = FrmDateDuan->windowTitle().toStdString();
        shown = FrmDateDuan->Memo1->toPlainText().toStdString();
        QApplication::processEvents();
        EXPECT_TRUE(
            FrmDateDuan->grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/two_ends_pincers.png")));
        FrmDateDuan->close();
    });
    emit list->activated(item);
    EXPECT_EQ(caption, "两头钳断法");
    std::string plain = want;
    // Folds the report's CRLF pairs into "\n" to match toPlainText. For example, "a\r\nb" becomes
    // "a\nb".
    for (size_t at; (at = plain.find("\r\n")) != std::string::npos;) plain.replace(at, 2, "\n");
    EXPECT_EQ(shown, plain);
    EXPECT_EQ(FrmDateDuan, nullptr);
    EXPECT_TRUE(prompts.calls.empty());
}

// Year 1 stepped down gives 0, and the calendar shows it as "-1". A second command reuses the open
// window and only refreshes its year. After a close and the deferred deletion, the next command
// builds a new window.
TEST_F(MenusTest, CalendarShowsYearZeroAsMinusOneAndReusesItsWindowUntilClosed) {
    TFrmMain& f = start();
    // The year arrows from 1 down to 0, which the panel shows as -1.
    f.PanInput->UpYear->SetPosition(1);
    f.PanInput->UpYear->Press(TUpDown::Button::Down);
    ASSERT_EQ(f.PanInput->UpYear->Position(), 0);
    f.Tmnuwnl->trigger();
    ASSERT_TRUE(FrmWnl);
    EXPECT_TRUE(FrmWnl->isVisible());
    EXPECT_EQ(FrmWnl->EdtYear->text().toStdString(), "-1");

    TFrmWnl* first = FrmWnl.data();
    f.PanInput->EdtYear->setText("2024");
    f.TmnuwnlClick();
    EXPECT_EQ(FrmWnl.data(), first);
    EXPECT_EQ(FrmWnl->EdtYear->text().toStdString(), "2024");

    FrmWnl->close();
    DeleteLater();
    EXPECT_FALSE(FrmWnl);
    f.TmnuwnlClick();
    ASSERT_TRUE(FrmWnl);
    EXPECT_TRUE(FrmWnl->isVisible());
}

// The fortune window also exists only once. Clicking again while it is open keeps the same object.
TEST_F(MenusTest, FortuneButtonRefusesBeforeACastAndKeepsOneWindowUntilClosed) {
    TFrmMain& f = start();
    EXPECT_EQ(f.PanInput->BtoYunShi->toolTip().toStdString(), "运势曲线");
    f.PanInput->BtoYunShi->click();
    EXPECT_FALSE(f.FrmYunShi);
    EXPECT_EQ(prompts.LastText(), "请先排一个正确的盘");

    Cast();
    f.PanInput->BtoYunShi->click();
    ASSERT_TRUE(f.FrmYunShi);
    TFrmYunShi* first = f.FrmYunShi.data();
    f.PanInput->BtoYunShi->click();
    EXPECT_EQ(f.FrmYunShi.data(), first);
    f.FrmYunShi->close();
    DeleteLater();
    EXPECT_FALSE(f.FrmYunShi);
    f.PanInput->BtoYunShi->click();
    EXPECT_TRUE(f.FrmYunShi);
    EXPECT_TRUE(prompts.calls.empty());
}

// With no help file, nothing is opened and nothing is said. With the file present, its full path
// goes to the desktop launcher. If the launcher cannot open it, one prompt captioned "错误" follows.
TEST_F(MenusTest, HelpFileOpensWithTheDesktopWhenPresent) {
    TFrmMain& f = start();
    std::filesystem::remove(Data("bzzs.html"));
    f.mlzishi->trigger();
    EXPECT_TRUE(desktop.launcher.opened.empty());
    EXPECT_TRUE(prompts.calls.empty());

    std::ofstream(Data("bzzs.html")) << "<html><body>命理相关知识</body></html>";
    f.mlzishi->trigger();
    ASSERT_EQ(desktop.launcher.opened.size(), 1u);
    EXPECT_EQ(desktop.launcher.opened[0], Data("bzzs.html"));
    EXPECT_TRUE(prompts.calls.empty());

    desktop.launcher.canOpen = false;
    f.mlzishiClick();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "错误");
}

// The clipboard text goes to the program as one argument, even when it starts like an option. When
// the program file is gone, the launcher is not called at all: the started list keeps its two
// earlier entries.
TEST_F(MenusTest, VoiceAssistantStartsWithTheClipboardTextOrSaysItIsMissing) {
    TFrmMain& f = start();
    desktop.clipboard.text = "-w 甲子年";
    ASSERT_TRUE(std::filesystem::exists(Data("voice")));
    f.N20->trigger();
    ASSERT_EQ(desktop.launcher.started.size(), 1u);
    EXPECT_EQ(desktop.launcher.started[0].program, Data("voice"));
    EXPECT_EQ(desktop.launcher.started[0].arguments, std::vector<std::string>{"-w 甲子年"});
    EXPECT_TRUE(prompts.calls.empty());

    desktop.launcher.canStart = false;
    f.N20Click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "错误");

    prompts.clear();
    std::filesystem::remove(Data("voice"));
    f.N20Click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "语音助手程序丢失，请重新安装软件！");
    EXPECT_EQ(desktop.launcher.started.size(), 2u);
}

// The companion script itself: speech to a WAV file, for a plain text and
// for one that looks like an option.
TEST(VoiceScript, WritesSpeechForAnyText) {
    // Runs the script from the resources tree rather than from the copied home folder.
    const std::string script = std::string(QORVEL_RESOURCES) + "/program/dat/voice";
    TempDir dir;
    for (const char* text : {"你好", "-w 你好", "\"它说\" '好'"}) {
        const std::string wav = dir.path() + "out.wav";
        std::filesystem::remove(wav);
        // The shell expands "$VOICE_TEXT" inside double quotes into one argument without parsing
        // it again. Quotes and a leading "-w" therefore reach the script intact. The paths sit in
        // single quotes, and output is discarded, so only the exit status counts.
        const std::string command = "'" + script + "' \"$VOICE_TEXT\" '" + wav + "' >/dev/null 2>&1";
        ::setenv("VOICE_TEXT", text, 1);
        ASSERT_EQ(std::system(command.c_str()), 0) << text;
        ::unsetenv("VOICE_TEXT");
        ASSERT_TRUE(std::filesystem::exists(wav)) << text;
        // A size above 1000 bytes and the "RIFF" start of a WAV file show that real audio was
        // written, not just an empty header.
        EXPECT_GT(std::filesystem::file_size(wav), 1000u) << text;
        std::ifstream in(wav, std::ios::binary);
        char head[4] = {};
        in.read(head, 4);
        EXPECT_EQ(std::string(head, 4), "RIFF") << text;
    }
}

}  // namespace

}  // namespace qorvel
