#include <fstream>

#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "frm_main_fixture.h"
#include "mainwindow/qt_rich_text.h"
#include "platform/encoding.h"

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

TEST_F(MainScriptsTest, AFailingScriptShowsLuasMessageAndKeepsThePane) {
    WriteScripts({{"甲", "g = 1 输出('甲')"}, {"坏", "输出('半截') 没有的函数()"}, {"查", "输出(tostring(g))"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0});
    f.ToolButton1->click();
    const std::string before = Pane();
    Tick({0, 1});
    f.ToolButton1->click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, RecordingPrompts::Kind::Notice);
    const std::string message = prompts.calls[0].text;
    EXPECT_EQ(message.rfind(Header("坏.lua") + "\r\n错误信息：", 0), 0u) << message;
    EXPECT_NE(message.find("坏.lua:1: attempt to call a nil value (global '没有的函数')"), std::string::npos)
        << message;
    EXPECT_EQ(message.find("半截"), std::string::npos);
    EXPECT_EQ(Pane(), before);
    // A fresh state: the global of the earlier run is gone.
    prompts.clear();
    Tick({2});
    f.ToolButton1->click();
    EXPECT_NE(Pane().find("\nnil\n"), std::string::npos) << Pane();
}

TEST_F(MainScriptsTest, CancelStopsAnEndlessScript) {
    WriteScripts({{"循环", "while true do end"}, {"后", "输出('后')"}});
    TFrmMain& f = start();
    CastChart();
    Tick({0, 1});
    bool refusedClose = false;
    QTimer::singleShot(100, &f, [&] {
        EXPECT_TRUE(f.ScriptRunning());
        EXPECT_FALSE(f.ToolButton1->isEnabled());
        f.close();  // refused while the run lasts
        refusedClose = f.isVisible();
        f.scriptStop = 0;
        f.BtoProCan->click();
    });
    f.ToolButton1->click();
    EXPECT_TRUE(refusedClose);
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_EQ(Pane(), "解释程序被手工中断了！");
    EXPECT_FALSE(f.ScriptRunning());
    EXPECT_TRUE(f.ToolButton1->isEnabled());
}

}  // namespace
}  // namespace qorvel
