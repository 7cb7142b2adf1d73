// The chart-settings dialog and the end-text dialog, opened from the menu of
// the main window and answered by the tests.
#include <filesystem>
#include <fstream>
#include <functional>

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_endfo.h"
#include "mainwindow/frm_set.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "windowmodels/end_info.h"

namespace qorvel {

namespace {

// One character per row in row order, '1' for checked and '0' otherwise; this is the same form as
// the jp1, jp2 and jp3 values in pan.ini.
std::string Bits(const QListWidget* list) {
    std::string out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->checkState() == Qt::Checked ? '1' : '0');
    return out;
}

std::string FileBytes(const std::string& path) {
    std::string bytes;
    // An unreadable or absent file becomes "<missing>", so before/after byte comparisons still
    // work when pan.ini does not exist yet.
    return ReadFileBytes(path, bytes) ? bytes : std::string("<missing>");
}

class SettingsDialogTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        // Every test in this fixture starts with the main window already open.
        start();
    }

    // Opens 排盘设置 and runs `step` on the shown dialog; a dialog still open
    // afterwards is cancelled (its `stayedOpen` set).
    void WithSettings(const std::function<void(TFrmSet&)>& step) {
        // OmnuSel->trigger() runs the dialog modally; the zero-delay timer fires inside that loop
        // once the dialog is up, and a dialog left open is cancelled so trigger() returns.
        stayedOpen = false;
        QTimer::singleShot(0, [this, step] {
            ASSERT_NE(FrmSet, nullptr);
            step(*FrmSet);
            if (FrmSet && FrmSet->isVisible()) {
                stayedOpen = true;
                FrmSet->Btncancel->click();
            }
        });
        form->OmnuSel->trigger();
        // Once the dialog is closed, the window no longer holds it.
        EXPECT_EQ(FrmSet, nullptr);
    }
    void WithEndText(const std::function<void(TFrmEndfo&)>& step) {
        // Same pattern as WithSettings for the end-text dialog; BitBtn2 is clicked when the step
        // left the dialog open.
        stayedOpen = false;
        QTimer::singleShot(0, [this, step] {
            ASSERT_NE(FrmEndfo, nullptr);
            step(*FrmEndfo);
            if (FrmEndfo && FrmEndfo->isVisible()) {
                stayedOpen = true;
                FrmEndfo->BitBtn2->click();
            }
        });
        form->OmnuEnd->trigger();
    }
    void WritePan(const std::string& body) {
        // Writes the body in binary after the section line and converts it to GBK, so the \r\n
        // line ends reach the file unchanged.
        std::ofstream(PanPath(), std::ios::binary) << "[set]\r\n" << Utf8ToGbk(body);
    }
    std::string PanPath() const { return home.path() + "dat/pan.ini"; }
    std::string Key(const char* key) const { return IniFile(PanPath(), false).ReadString("set", key, "<none>"); }

    bool stayedOpen = false;
};

}  // namespace

TEST_F(SettingsDialogTest, MenuPlacesTheTwoItemsFirstInOptions) {
    const QList<QAction*> items = form->MenuOptions->actions();
    ASSERT_GE(items.size(), 6);
    // 文本设置 stands before them, 界面风格 after the separator.
    EXPECT_EQ(items[0]->menu(), form->OmnuText);
    EXPECT_EQ(items[1]->text(), QStringLiteral("排盘设置"));
    EXPECT_EQ(items[2]->text(), QStringLiteral("文本结尾信息"));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4], form->Opt_Skin->menuAction());
    EXPECT_EQ(items[5], form->menu_PanInput);
}

// Without pan.ini the dialog shows the defaults of its table: what a cast
// reads, but the twelve-palace stars as natal, which saving then writes.
TEST_F(SettingsDialogTest, MissingFileShowsTheDialogDefaults) {
    ASSERT_FALSE(std::filesystem::exists(PanPath()));
    WithSettings([](TFrmSet& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("设置"));
        // 8, 9 and 11 switches, all on by default.
        EXPECT_EQ(Bits(d.chkbox1), "11111111");
        EXPECT_EQ(Bits(d.chkbox2), "111111111");
        EXPECT_EQ(Bits(d.chkbox3), "11111111111");
        EXPECT_EQ(d.chkbox3->item(0)->text(), QStringLiteral("未交大运前的运势"));
        EXPECT_EQ(d.chkbox3->item(10)->text(), QStringLiteral("第十步大运"));
        EXPECT_EQ(d.chkbox1->item(4)->text(), QStringLiteral("穷通宝鉴-调侯"));
        EXPECT_EQ(d.chkbox2->item(8)->text(), QStringLiteral("金口直断"));
        EXPECT_TRUE(d.RdoHengPai->isChecked());
        EXPECT_EQ(d.Rdo12GongShenSha->checkedId(), 0);
        EXPECT_TRUE(d.ChkBianGe->isChecked());
        EXPECT_TRUE(d.ChkOld->isChecked());
        // BtoColor stays disabled while ChkOld is checked; the defaults button and a click on
        // ChkOld both enable it.
        EXPECT_FALSE(d.BtoColor->isEnabled());
        EXPECT_EQ(d.LedtLeftPos->text(), "0");
        EXPECT_EQ(d.CboUiSize->count(), 21);
        // Index = 10 - step: index 10 is step 0, index 13 is -3, and index 8 is +2.
        EXPECT_EQ(d.CboUiSize->currentIndex(), 10);
        d.Btnok->click();
    });
    EXPECT_FALSE(stayedOpen);
    EXPECT_EQ(prompts.LastText(), "已经保存软件设置，请重新排盘！");
    ChartSettings saved;
    // The file written on save holds the default settings except i12GongShenSha, which is 0.
    saved.i12GongShenSha = 0;
    EXPECT_EQ(ReadChartSettings(PanPath()), saved);
    EXPECT_EQ(Key("i12GongShenSha"), "0");
    // pai 0 goes with RdoHengPai checked; RdoShuPai gives pai 1 (see the next test).
    EXPECT_EQ(Key("pai"), "0");
}

TEST_F(SettingsDialogTest, DefaultsButtonThenSaveOrCancel) {
    // Every key holds the opposite of the defaults button's value, so each key below shows that
    // button's effect.
    WritePan(
        "jp1=00000000\r\njp2=000000000\r\njp3=00000000000\r\npai=0\r\ni12GongShenSha=0\r\n"
        "iFontSizeVar=3\r\nbChangeMenuSize=1\r\nbOldBk=1\r\nleftpos=40\r\nbExplainGood=0\r\n");
    const std::string before = FileBytes(PanPath());
    // Refused question: nothing changes in the dialog.
    prompts.answers = {false};
    WithSettings([](TFrmSet& d) {
        d.Button2->click();
        EXPECT_EQ(Bits(d.chkbox1), "00000000");
    });
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "确定要把所有选项恢复到默认值吗？");
    EXPECT_EQ(prompts.calls[0].caption, "选项恢复");
    // Defaults then 取消: nothing written.
    prompts.answers = {true};
    WithSettings([](TFrmSet& d) {
        d.Button2->click();
        EXPECT_TRUE(d.RdoShuPai->isChecked());
        d.Btncancel->click();
    });
    // Applying the defaults and then 取消 leaves pan.ini byte for byte as it was.
    EXPECT_EQ(FileBytes(PanPath()), before);
    // Defaults then 保存.
    prompts.answers = {true};
    WithSettings([](TFrmSet& d) {
        d.Button2->click();
        EXPECT_TRUE(d.BtoColor->isEnabled());
        // The button's defaults differ from the missing-file ones: vertical layout, i12GongShenSha
        // 1, font +3, ChkOld unchecked so BtoColor is enabled.
        EXPECT_EQ(d.CboUiSize->currentText(), "+3");
        EXPECT_TRUE(d.ChkMenuSize->isChecked());
        d.Btnok->click();
    });
    EXPECT_EQ(Key("jp1"), "11111111");
    EXPECT_EQ(Key("jp2"), "111111111");
    EXPECT_EQ(Key("jp3"), "11111111111");
    EXPECT_EQ(Key("pai"), "1");
    EXPECT_EQ(Key("i12GongShenSha"), "1");
    EXPECT_EQ(Key("iFontSizeVar"), "3");
    EXPECT_EQ(Key("bChangeMenuSize"), "1");
    EXPECT_EQ(Key("bOldBk"), "0");
    EXPECT_EQ(Key("leftpos"), "0");
    EXPECT_EQ(Key("bExplainGood"), "1");
    EXPECT_EQ(Key("bkcolor"), "16777215");
}

TEST_F(SettingsDialogTest, ShortSwitchKeysShowTheirMissingPositionsOn) {
    // Missing positions show as on and are padded out on save: jp1 "101" becomes "10111111".
    WritePan("jp1=101\r\njp2=0110\r\njp3=10100\r\n");
    WithSettings([](TFrmSet& d) {
        EXPECT_EQ(Bits(d.chkbox1), "10111111");
        EXPECT_EQ(Bits(d.chkbox2), "011011111");
        EXPECT_EQ(Bits(d.chkbox3), "10100111111");
        d.Btnok->click();
    });
    EXPECT_EQ(Key("jp1"), "10111111");
    EXPECT_EQ(Key("jp2"), "011011111");
    EXPECT_EQ(Key("jp3"), "10100111111");
}

TEST_F(SettingsDialogTest, LeftDistanceOutsideItsRangeIsRefused) {
    WritePan("leftpos=7\r\n");
    struct Case {
        const char* text;
        bool accepted;
    } cases[] = {{"500", true}, {"501", false}, {"-1", false}, {"abc", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string before = FileBytes(PanPath());
        prompts.clear();
        bool focused = false;
        WithSettings([&](TFrmSet& d) {
            d.LedtLeftPos->setText(QString::fromUtf8(c.text));
            d.Btnok->click();
            // Focus is checked only when the dialog stayed open, that is, after a refusal.
            if (FrmSet && FrmSet->isVisible()) focused = d.focusWidget() == d.LedtLeftPos;
        });
        // A refused value keeps the dialog open, so the helper has to cancel it.
        EXPECT_EQ(stayedOpen, !c.accepted);
        if (c.accepted) {
            EXPECT_EQ(Key("leftpos"), c.text);
            continue;
        }
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].text, "文本左边距离在0-500之间");
        EXPECT_EQ(prompts.calls[0].caption, "输入错误");
        EXPECT_EQ(prompts.calls[0].icon, Prompts::Icon::Error);
        EXPECT_TRUE(focused);
        // A refusal writes nothing.
        EXPECT_EQ(FileBytes(PanPath()), before);
    }
}

TEST_F(SettingsDialogTest, FontStepListMarksTheRecommendedStep) {
    WithSettings([](TFrmSet& d) {
        // The argument picks the step marked (推荐); step 0 also carries (默认), and both lists keep
        // 21 entries, +10 down to -10.
        d.FillFontSizeList(0);
        EXPECT_EQ(d.CboUiSize->itemText(10), QStringLiteral("0(默认)(推荐)"));
        d.FillFontSizeList(-3);
        ASSERT_EQ(d.CboUiSize->count(), 21);
        EXPECT_EQ(d.CboUiSize->itemText(13), QStringLiteral("-3(推荐)"));
        EXPECT_EQ(d.CboUiSize->maxVisibleItems(), 15);
        d.CboUiSize->setCurrentIndex(13);
        d.Btnok->click();
    });
    EXPECT_EQ(Key("iFontSizeVar"), "-3");

    WritePan("iFontSizeVar=12\r\n");
    WithSettings([](TFrmSet& d) {
        d.FillFontSizeList(0);
        // A stored step outside -10..+10 is appended as a 22nd entry, selected, and saved back
        // unchanged.
        ASSERT_EQ(d.CboUiSize->count(), 22);
        EXPECT_EQ(d.CboUiSize->currentIndex(), 21);
        EXPECT_EQ(d.CboUiSize->currentText(), "12");
        d.Btnok->click();
    });
    EXPECT_EQ(Key("iFontSizeVar"), "12");
}

// Every control changed and saved: the dialog shows the same again and the
// next cast reads it.
TEST_F(SettingsDialogTest, EveryControlRoundTripsAndReachesTheNextCast) {
    // Queues 0x336699 as the answer of the color picker opened by BtoColor.
    prompts.colors = {0x336699};
    auto change = [](TFrmSet& d) {
        for (QListWidget* l : {d.chkbox1, d.chkbox2, d.chkbox3})
            for (int i = 0; i < l->count(); i += 2) l->item(i)->setCheckState(Qt::Unchecked);
        d.CboZiShi->setCurrentIndex(2);
        d.CboSelDate->setCurrentIndex(1);
        d.RdoShuPai->setChecked(true);
        for (QButtonGroup* g : {d.RdoMingGong, d.RdoGua, d.RdoZhong, d.RdoYangRen, d.RdoCaiName, d.RdoYiZhang})
            g->button(1)->setChecked(true);
        d.RdoYunDate->button(2)->setChecked(true);
        d.RdoCangGan->button(3)->setChecked(true);
        d.Rdo12GongShenSha->button(0)->setChecked(true);
        for (QCheckBox* c :
             {d.ChkBianGe, d.ChkCongGe, d.ChkSave, d.ChkDaylight, d.ChkYunBefore, d.ChkPreSymbol, d.ChkMenuSize})
            c->toggle();
        for (QCheckBox* c : d.ChkZhuMore) c->toggle();
        for (QCheckBox* c : d.ChkYunMore) c->toggle();
        for (QCheckBox* c : d.ChkExplainShow) c->toggle();
        d.LedtLeftPos->setText("120");
        // A click rather than setChecked, so the dialog's handler runs and enables BtoColor.
        d.ChkOld->click();
        EXPECT_TRUE(d.BtoColor->isEnabled());
        d.BtoColor->click();
        // Index 8 is step +2 (10 - 8), which appears below as iFontSizeVar 2.
        d.CboUiSize->setCurrentIndex(8);
    };
    struct Shown {
        std::string jp1, jp2, jp3, left;
        int zishi, idate, color, font;
        bool vertical;
        std::vector<int> groups;
        std::vector<bool> checks;
    };
    auto read = [](TFrmSet& d) {
        Shown s{Bits(d.chkbox1),
                Bits(d.chkbox2),
                Bits(d.chkbox3),
                d.LedtLeftPos->text().toStdString(),
                d.CboZiShi->currentIndex(),
                d.CboSelDate->currentIndex(),
                d.LabelColor(),
                d.CboUiSize->currentIndex(),
                d.RdoShuPai->isChecked(),
                {},
                {}};
        for (QButtonGroup* g : {d.RdoMingGong, d.RdoGua, d.RdoZhong, d.RdoYunDate, d.RdoYangRen, d.RdoCaiName,
                                d.RdoCangGan, d.RdoYiZhang, d.Rdo12GongShenSha})
            s.groups.push_back(g->checkedId());
        for (QCheckBox* c :
             {d.ChkBianGe, d.ChkCongGe, d.ChkSave, d.ChkDaylight, d.ChkYunBefore, d.ChkPreSymbol, d.ChkMenuSize,
              d.ChkOld, d.ChkZhuMore[0], d.ChkZhuMore[1], d.ChkZhuMore[2], d.ChkYunMore[0], d.ChkYunMore[1],
              d.ChkExplainShow[0], d.ChkExplainShow[1], d.ChkExplainShow[2]})
            s.checks.push_back(c->isChecked());
        return s;
    };
    Shown saved;
    WithSettings([&](TFrmSet& d) {
        change(d);
        saved = read(d);
        d.Btnok->click();
    });
    EXPECT_EQ(saved.color, 0x996633);  // chosen as 0xRRGGBB, kept as 0x00BBGGRR
    Shown again;
    // Only reads; the helper then cancels, so these values come from the saved file.
    WithSettings([&](TFrmSet& d) { again = read(d); });
    EXPECT_EQ(again.jp1, saved.jp1);
    EXPECT_EQ(again.jp2, saved.jp2);
    EXPECT_EQ(again.jp3, saved.jp3);
    EXPECT_EQ(again.left, "120");
    EXPECT_EQ(again.zishi, 2);
    EXPECT_EQ(again.idate, 1);
    EXPECT_EQ(again.color, 0x996633);
    EXPECT_EQ(again.font, 8);
    EXPECT_TRUE(again.vertical);
    // Ids in the order read collects them: MingGong, Gua, Zhong, YunDate, YangRen, CaiName,
    // CangGan, YiZhang, 12GongShenSha.
    EXPECT_EQ(again.groups, (std::vector<int>{1, 1, 1, 2, 1, 1, 3, 1, 0}));
    EXPECT_EQ(again.groups, saved.groups);
    EXPECT_EQ(again.checks, saved.checks);

    ASSERT_NE(gVornEx, nullptr);
    // Loading through the chart object shows the next cast reads what the dialog saved.
    gVornEx->LoadChartSettings();
    const ChartSettings& s = gVornEx->Settings;
    // SectionFlags is jp1, jp2 and jp3 joined, 8 + 9 + 11 = 28 characters.
    EXPECT_EQ(s.SectionFlags,
              "01010101"
              "010101010"
              "01010101010");
    EXPECT_EQ(s.zishi, 2);
    EXPECT_EQ(s.idate, 1);
    EXPECT_EQ(s.pai, 1);
    EXPECT_EQ(s.iYunLi, 2);
    EXPECT_EQ(s.iCangGan, 3);
    EXPECT_EQ(s.i12GongShenSha, 0);
    EXPECT_EQ(s.leftpos, 120);
    EXPECT_EQ(s.bkcolor, 0x996633);
    // Each toggled or clicked check reads the opposite of its default: ChkOld and ChkBianGe
    // started checked and are now 0.
    EXPECT_EQ(s.bOldBk, 0);
    EXPECT_EQ(s.biange, 0);
    EXPECT_EQ(s.congGe, 1);
    EXPECT_EQ(s.bZhuMoreKong, 1);
    EXPECT_EQ(s.bExplainBad, 0);
    EXPECT_EQ(Key("iFontSizeVar"), "2");
    EXPECT_EQ(Key("iYiZhang"), "1");
}

TEST_F(SettingsDialogTest, FailedWriteIsReportedAndTheDialogStaysOpen) {
    // A directory in place of pan.ini makes the write fail.
    std::filesystem::create_directory(PanPath());
    WithSettings([](TFrmSet& d) { d.Btnok->click(); });
    EXPECT_TRUE(stayedOpen);
    ASSERT_FALSE(prompts.calls.empty());
    EXPECT_EQ(prompts.calls.back().caption, "错误");
    // rfind with position 0 equals 0 only when the text starts with that prefix.
    EXPECT_EQ(prompts.calls.back().text.rfind("无法保存软件设置：", 0), 0u);
}

TEST_F(SettingsDialogTest, StartWindowButtonClearsTheHideSwitch) {
    {
        // Scoped so the IniFile is gone before the dialog touches tips.ini.
        IniFile tips(home.path() + "dat/tips.ini");
        ASSERT_TRUE(tips.WriteBool("set", "hide", true));
    }
    WithSettings([](TFrmSet& d) { d.Button1->click(); });
    EXPECT_EQ(IniFile(home.path() + "dat/tips.ini", false).ReadString("set", "hide"), "0");
    EXPECT_EQ(prompts.LastText(), "重启软件，就可以看到启动窗口了！");
    // Button1 writes only tips.ini; pan.ini is still never created.
    EXPECT_FALSE(std::filesystem::exists(PanPath()));  // nothing else written
}

// ---- the end text -----------------------------------------------------------------------------

TEST_F(SettingsDialogTest, EndTextIsSavedWithItsSwitch) {
    const std::string path = EndInfoPath();
    WithEndText([](TFrmEndfo& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("编辑尾部信息"));
        EXPECT_TRUE(d.Memo1->toPlainText().startsWith(QStringLiteral("以上论断")));  // the template's note
        EXPECT_FALSE(d.ChkAuto->isChecked());
        d.Memo1->setPlainText(QStringLiteral("仅供参考。\n某某批"));
        d.Btnok->click();
    });
    EXPECT_FALSE(stayedOpen);
    // Saved in GBK, with each \n turned into \r\n and a line end added after the last line.
    EXPECT_EQ(FileBytes(path), Utf8ToGbk("仅供参考。\r\n某某批\r\n"));
    // The switch was left off, so endinfo is written as "0".
    EXPECT_EQ(Key("endinfo"), "0");
    TypeBirth("1990", 5, 15, 10, 0);
    form->BtnPaiClick();
    EXPECT_EQ(ChartText().find("某某批"), std::string::npos);  // switched off: not in the chart text

    WithEndText([](TFrmEndfo& d) {
        EXPECT_EQ(d.Memo1->toPlainText(), QStringLiteral("仅供参考。\n某某批"));
        d.ChkAuto->setChecked(true);
        d.Btnok->click();
    });
    EXPECT_EQ(Key("endinfo"), "1");
    form->BtnPaiClick();
    EXPECT_NE(ChartText().find("仅供参考。\n某某批"), std::string::npos);  // the next cast ends with it
}

TEST_F(SettingsDialogTest, EndTextRefusesAnEmptyMemoAndAFailedWrite) {
    const std::string path = EndInfoPath();
    const std::string before = FileBytes(path);
    bool focused = false;
    WithEndText([&](TFrmEndfo& d) {
        // Whitespace-only text counts as empty.
        d.Memo1->setPlainText(QStringLiteral(" \n "));
        d.ChkAuto->setChecked(true);
        d.Btnok->click();
        focused = d.focusWidget() == d.Memo1;
    });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(focused);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "输入不能为空");
    EXPECT_EQ(prompts.calls[0].caption, "信息");
    EXPECT_EQ(prompts.calls[0].icon, Prompts::Icon::Information);
    EXPECT_EQ(FileBytes(path), before);
    // A refused save writes no endinfo key at all.
    EXPECT_EQ(Key("endinfo"), "<none>");

    // A character GBK cannot hold: refused, the file as it was, the dialog open.
    prompts.clear();
    WithEndText([](TFrmEndfo& d) {
        // The emoji has no GBK form, so conversion fails and the save is refused.
        d.Memo1->setPlainText(QStringLiteral("批语😀"));
        d.ChkAuto->setChecked(true);
        d.Btnok->click();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "错误");
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(Key("endinfo"), "<none>");
}

}  // namespace qorvel
