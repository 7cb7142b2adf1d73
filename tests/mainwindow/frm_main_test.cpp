// The main window started offscreen: casting from the input panel, the input
// checks, the panel's small commands and the settings kept across a restart.
#include <cstdio>
#include <fstream>
#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "chart/vorn_ex.h"
#include "chartdata/app_space.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_custom_address.h"
#include "platform/ini_file.h"
#include "records/old_case_file.h"

namespace qorvel {

using Kind = qorvel::RecordingPrompts::Kind;

// Starts the window with no settings file and checks what the panel shows at once. The expected
// date, time and title hold only while the fixture's start() provides them. The hour, day, minute,
// watch, report and province lists are all filled before the first paint.
TEST_F(MainWindowTest, StartFillsThePanelWithTodayAndTheLists) {
    TFrmMain& f = start();
    EXPECT_EQ(f.windowTitle().toStdString(), "Qorvel 7.6");
    EXPECT_EQ(f.PanInput->EdtYear->text(), "2024");
    EXPECT_EQ(f.PanInput->UpYear->Position(), 2024);
    EXPECT_EQ(f.PanInput->CboM->currentText().toStdString(), "3月");
    EXPECT_EQ(f.PanInput->CboD->currentText().toStdString(), "9日");
    EXPECT_EQ(f.PanInput->CboH->currentText().toStdString(), "14时未");
    EXPECT_EQ(f.PanInput->CboMinute->currentText().toStdString(), "25分");
    EXPECT_TRUE(f.PanInput->RdoGong->isChecked());
    EXPECT_TRUE(f.PanInput->RdoMan->isChecked());
    EXPECT_EQ(f.PanInput->EdtName->text().toStdString(), "某人");

    // The hour list names the branch of each clock hour: 23 and 0 are 子.
    ASSERT_EQ(f.PanInput->CboH->count(), 24);
    // Each hour item pairs the clock hour with its branch, and the index equals the hour. 1 and 2
    // share 丑, and the list wraps so that 23 joins 0 under 子.
    EXPECT_EQ(f.PanInput->CboH->itemText(0).toStdString(), "0时子");
    EXPECT_EQ(f.PanInput->CboH->itemText(1).toStdString(), "1时丑");
    EXPECT_EQ(f.PanInput->CboH->itemText(2).toStdString(), "2时丑");
    EXPECT_EQ(f.PanInput->CboH->itemText(22).toStdString(), "22时亥");
    EXPECT_EQ(f.PanInput->CboH->itemText(23).toStdString(), "23时子");
    EXPECT_EQ(f.PanInput->CboMinute->count(), 60);
    EXPECT_EQ(f.PanInput->CboD->count(), 31);
    ASSERT_EQ(f.PanInput->CboWatch->count(), 31);
    // Index 9 of the watch list is a blank entry, and the last of the 31 entries, index 30, is the
    // tenth step.
    EXPECT_EQ(f.PanInput->CboWatch->itemText(9).toStdString(), " ");
    EXPECT_EQ(f.PanInput->CboWatch->itemText(30).toStdString(), "第十步大运");
    // The report list: each report's number as its data, in ascending order,
    // 盲派串宫压运 (7) last.
    QComboBox* reports = f.PanInput->CboOther;
    ASSERT_EQ(reports->count(), 8);
    // The last item's data must be 7.
    EXPECT_EQ(reports->itemData(reports->count() - 1).toInt(), 7);
    // Data rising strictly from item to item, the seven lookups below and 7 in the last place
    // together mean that the eight items carry 0 through 7, once each, in that order.
    for (int i = 1; i < reports->count(); ++i)
        EXPECT_LT(reports->itemData(i - 1).toInt(), reports->itemData(i).toInt());
    for (const auto& [number, caption] : {std::pair{0, "年月日时断命"}, {1, "两头钳断法"}, {2, "六十甲子性格断"}, {3, "小儿关煞"},
                                          {4, "四柱五行量化"}, {5, "其他四柱量化"}, {6, "一柱论命"}}) {
        // findData gives -1 when no item carries the number. The ASSERT stops before itemText
        // could read index -1, and it names the missing number in the failure.
        const int at = reports->findData(number);
        ASSERT_GE(at, 0) << number;
        EXPECT_EQ(reports->itemText(at).toStdString(), caption);
    }
    // 35 provinces, with 未知地 at index 34; the later tests choose that index whenever they mean the
    // unknown place.
    ASSERT_EQ(f.PanInput->CboProv->count(), 35);
    EXPECT_EQ(f.PanInput->CboProv->itemText(0).toStdString(), "福建省");
    EXPECT_EQ(f.PanInput->CboProv->itemText(34).toStdString(), "未知地");

    // No settings file: the place "未知地" without opening the usual-place dialog.
    EXPECT_EQ(f.PanInput->CboProv->currentIndex(), 34);
    EXPECT_EQ(f.PanInput->CboCity->currentText().toStdString(), "未知地");
    EXPECT_EQ(f.currentCase.info.Place, "未知地");
    EXPECT_FLOAT_EQ(f.currentCase.info.Longitude, 120.0f);
    // No prompt recorded means that start-up asked nothing and opened no dialog, including the
    // usual-place dialog.
    EXPECT_TRUE(prompts.calls.empty());
    ASSERT_NE(gVornEx, nullptr);
    ASSERT_NE(gMainIni, nullptr);
    // The data template opens the window maximised.
    EXPECT_TRUE(f.isMaximized());
}

// TypeBirth fills the panel and the BtnPai click casts. The chart pane, the caption, the pillars
// and currentCase must then all agree on the typed birth.
TEST_F(MainWindowTest, CastWritesTheChartHeaderIntoTheChartPane) {
    TFrmMain& f = start();
    TypeBirth("1990", 5, 15, 10, 30);
    f.PanInput->BtnPai->click();

    // Any recorded prompt would mean the cast was refused; LastText puts that prompt into the
    // failure output.
    ASSERT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_TRUE(f.chartCast);
    EXPECT_TRUE(f.PanInput->BtnPai->isEnabled());
    const std::string text = ChartText();
    EXPECT_NE(text.find("出生公历：1990年5月15日10时30分(北京时间)"), std::string::npos) << text.substr(0, 400);
    // 1990 is a 庚午 year; 15 May lies in the 辛巳 month.
    const std::string caption = f.windowTitle().toStdString();
    // rfind with start position 0 can only match at the front, so this is a starts-with check. 乾造
    // marks a man's chart, and full-width spaces separate the pillars.
    EXPECT_EQ(caption.rfind("乾造：庚午　辛巳　", 0), 0u) << caption;
    EXPECT_EQ(f.pillars[0], 7);   // 庚午
    EXPECT_EQ(f.pillars[1], 18);  // 辛巳

    const TMlInfo& info = f.currentCase.info;
    EXPECT_EQ(info.Date.Year, 1990);
    EXPECT_EQ(info.Date.Month, 5);
    EXPECT_EQ(info.Date.Day, 15);
    EXPECT_EQ(info.Date.Hour, 10);
    EXPECT_EQ(info.Date.Minute, 30);
    // The sex is kept as the integer 1 for a man, not as a bool.
    EXPECT_EQ(info.IsMale, 1);
    EXPECT_EQ(info.Name, "某人");

    // A woman's chart.
    TypeBirth("1990", 5, 15, 10, 30, false);
    f.PanInput->BtnPai->click();
    EXPECT_EQ(f.windowTitle().toStdString().rfind("坤造：", 0), 0u);
}

TEST_F(MainWindowTest, RefusedYearShowsItsMessageAndFocusesTheYear) {
    TFrmMain& f = start();
    TypeBirth("1990", 5, 15, 10, 30);
    f.PanInput->BtnPai->click();
    // Keeps the cast's text and caption, so that each refusal below can be shown to leave both
    // untouched.
    const std::string castText = ChartText();
    const QString castCaption = f.windowTitle();

    // Year 0 (there is none), -4714 and 10000 just outside -4713..9999, a non-number and an empty
    // text all take the same refusal.
    for (const char* year : {"0", "-4714", "10000", "abc", ""}) {
        SCOPED_TRACE(year);
        prompts.clear();
        // Focus is moved away first, so the focus check below proves that the refusal itself put
        // it on the year field.
        f.PanInput->EdtName->setFocus();
        f.PanInput->EdtYear->setText(QString::fromUtf8(year));
        f.PanInput->BtnPai->click();
        ASSERT_EQ(prompts.calls.size(), 1u);
        EXPECT_EQ(prompts.calls[0].kind, Kind::Message);
        EXPECT_EQ(prompts.calls[0].text, kYearErrorMessage);
        EXPECT_EQ(prompts.calls[0].caption, "年份错误");
        EXPECT_EQ(prompts.calls[0].icon, qorvel::Prompts::Icon::Warning);
        EXPECT_EQ(f.focusWidget(), f.PanInput->EdtYear);
        // Nothing else changes, except that the chart is no longer counted as cast.
        EXPECT_EQ(ChartText(), castText);
        EXPECT_EQ(f.windowTitle(), castCaption);
        // The up-down keeps the stored year of the last cast: the refusal never writes a position.
        EXPECT_EQ(f.PanInput->UpYear->Position(), 1990);
    }
    // Pins the message text, \r\n line break included, so any change to kYearErrorMessage shows
    // here.
    EXPECT_EQ(std::string(kYearErrorMessage),
              "年份必须在-4713到9999年之间，并且没有公元0年\r\n注意：公元前用负数，比如公元前120年，就输入-120");
}

TEST_F(MainWindowTest, ShownYearsAreStoredAstronomically) {
    TFrmMain& f = start();
    struct Case {
        const char* shown;
        int stored;
    };
    // Years are shown without a year zero but stored astronomically. A negative shown year n is
    // stored as n + 1, so -1 → 0 and -120 → -119, while positive years stay as they are.
    for (const Case& c : {Case{"-1", 0}, Case{"-4713", -4712}, Case{"1", 1}, Case{"-120", -119}}) {
        SCOPED_TRACE(c.shown);
        prompts.clear();
        TypeBirth(c.shown, 6, 1, 12, 0);
        f.PanInput->BtnPai->click();
        EXPECT_EQ(f.PanInput->UpYear->Position(), c.stored);
        EXPECT_EQ(f.currentCase.info.Date.Year, c.stored);
    }
    // The up-down shows its position in the shown convention.
    for (auto [position, shown] : {std::pair{0, "-1"}, {-4712, "-4713"}, {1, "1"}, {2024, "2024"}}) {
        f.PanInput->UpYear->SetPosition(position);
        // UpYearClick rewrites the year text from the up-down's position.
        f.PanInput->UpYearClick();
        EXPECT_EQ(f.PanInput->EdtYear->text().toStdString(), shown);
    }
    // The arrows move the position and show it.
    f.PanInput->UpYear->SetPosition(1);
    // Down from 1 gives position 0, which is shown as -1, so the shown text never reads 0.
    f.PanInput->UpYear->Press(TUpDown::Button::Down);
    EXPECT_EQ(f.PanInput->UpYear->Position(), 0);
    EXPECT_EQ(f.PanInput->EdtYear->text().toStdString(), "-1");
}

// Each typed name is cleaned before the cast. Stars, angle brackets and inner spaces are dropped,
// the name is cut to ten characters, and an empty name becomes 甲. Only trimming the outer spaces
// happens without a message.
TEST_F(MainWindowTest, CleanedNameShowsItsMessage) {
    TFrmMain& f = start();
    struct Case {
        const char* typed;
        const char* cleaned;
        bool message;
    };
    for (const Case& c : {Case{"张*三<>", "张三", true}, Case{"  李四  ", "李四", false},
                          Case{"一二三四五六七八九十百", "一二三四五六七八九十", true}, Case{"", "甲", true},
                          Case{"王 五", "王五", true}}) {
        SCOPED_TRACE(c.typed);
        prompts.clear();
        TypeBirth("1990", 5, 15, 10, 30);
        f.PanInput->EdtName->setText(QString::fromUtf8(c.typed));
        f.PanInput->BtnPai->click();
        // The message counts as shown only when the first prompt is a Notice. A case without a
        // message must therefore record no Notice first.
        const bool shown = !prompts.calls.empty() && prompts.calls[0].kind == Kind::Notice;
        EXPECT_EQ(shown, c.message);
        if (shown) {
            EXPECT_EQ(prompts.calls[0].text, kNameCleanedMessage);
        }
        // The edit is checked only for cases with a message. Every case checks the stored name and
        // that the cast still went ahead.
        if (c.message) {
            EXPECT_EQ(f.PanInput->EdtName->text().toStdString(), c.cleaned);
        }
        EXPECT_EQ(f.currentCase.info.Name, c.cleaned);
        EXPECT_TRUE(f.chartCast);
    }
}

// A lunar birth with the leap flag for a month that has no leap in that year is refused by the
// engine. The refusal is a single Error prompt, the chart is not counted as cast, and the button
// is usable again.
TEST_F(MainWindowTest, EngineRefusalIsShownAsError) {
    TFrmMain& f = start();
    TypeBirth("2024", 1, 1, 10, 0);  // 2024 has no leap first month
    f.PanInput->RdoNong->setChecked(true);
    f.PanInput->ChkRun->setChecked(true);
    f.PanInput->BtnPai->click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "错误");
    EXPECT_EQ(prompts.calls[0].icon, qorvel::Prompts::Icon::Error);
    EXPECT_FALSE(prompts.calls[0].text.empty());
    EXPECT_FALSE(f.chartCast);
    EXPECT_TRUE(f.PanInput->BtnPai->isEnabled());
}

TEST_F(MainWindowTest, HourUpDownMovesTheBirthTwoHoursAndCastsAgain) {
    TFrmMain& f = start();
    // Before a cast the arrows do nothing.
    TypeBirth("1990", 12, 31, 23, 30);
    // Before a cast the hour arrows change neither the hour nor the cast flag.
    f.PanInput->UpDownHour->Press(TUpDown::Button::Down);
    EXPECT_EQ(f.PanInput->CboH->currentIndex(), 23);
    EXPECT_FALSE(f.chartCast);

    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    // Down moves the birth two hours later. 23:30 on 31 December 1990 becomes 1:30 on 1 January
    // 1991, rolling over the day, month and year, keeps minute index 30 and casts again.
    f.PanInput->UpDownHour->Press(TUpDown::Button::Down);
    EXPECT_EQ(f.PanInput->UpDownHour->Position(), 0);
    EXPECT_EQ(f.PanInput->EdtYear->text(), "1991");
    EXPECT_EQ(f.PanInput->UpYear->Position(), 1991);
    EXPECT_EQ(f.PanInput->CboM->currentIndex(), 0);
    EXPECT_EQ(f.PanInput->CboD->currentIndex(), 0);
    EXPECT_EQ(f.PanInput->CboH->currentIndex(), 1);
    EXPECT_EQ(f.PanInput->CboMinute->currentIndex(), 30);
    EXPECT_TRUE(f.chartCast);
    EXPECT_NE(ChartText().find("出生公历：1991年1月1日1时30分"), std::string::npos);

    // Up takes the two hours back across the same year boundary.
    f.PanInput->UpDownHour->Press(TUpDown::Button::Up);
    EXPECT_EQ(f.PanInput->CboH->currentIndex(), 23);
    EXPECT_EQ(f.PanInput->CboD->currentIndex(), 30);
    EXPECT_EQ(f.PanInput->EdtYear->text(), "1990");
}

TEST_F(MainWindowTest, NewCaseAsksThenClears) {
    TFrmMain& f = start();
    TypeBirth("1990", 5, 15, 10, 30);
    f.PanInput->BtnPai->click();
    f.RedtPingYu->setPlainText("评语");
    const std::string text = ChartText();

    // With no answer queued the question is answered No, and the chart and the cast flag stay.
    f.PanInput->BtoNew->click();  // answered No
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "确定要开始建立一个新命例吗?这将清除现有评语！");
    EXPECT_EQ(prompts.calls[0].caption, "新建");
    EXPECT_EQ(ChartText(), text);
    EXPECT_TRUE(f.chartCast);

    // A queued true answers Yes. The chart pane empties, the remark returns to its prompt text
    // unmodified, and the save button reads 存新.
    prompts.answers.push_back(true);
    f.PanInput->BtoNew->click();
    EXPECT_TRUE(f.Redt->toPlainText().isEmpty());
    EXPECT_FALSE(f.chartCast);
    EXPECT_EQ(f.RedtPingYu->toPlainText().toStdString(), "输入自己的评语：");
    EXPECT_FALSE(f.RedtPingYu->document()->isModified());
    EXPECT_EQ(f.PanInput->BtoSave->text().toStdString(), "存新");
    EXPECT_EQ(f.PanInput->EdtYear->text(), "1990");  // the input stays
}

TEST_F(MainWindowTest, PlacesFollowTheProvinceAndCityLists) {
    TFrmMain& f = start();
    // Index 1 is 北京市.
    f.PanInput->CboProv->setCurrentIndex(1);  // 北京市
    f.PanInput->CboProvClick();
    ASSERT_GT(f.PanInput->CboCity->count(), 1);
    // cityLongitudes runs parallel to the city list, one entry per item, so a city index also
    // indexes its coordinates.
    EXPECT_EQ(f.PanInput->cityLongitudes.size(), static_cast<size_t>(f.PanInput->CboCity->count()));
    EXPECT_EQ(f.PanInput->CboCity->currentIndex(), 0);
    const std::string first = f.PanInput->CboCity->itemText(0).toStdString();
    EXPECT_EQ(f.currentCase.info.Place, "北京市-" + first);
    // The place reads "province-city", and the coordinates come from the chosen city's entries.
    EXPECT_NEAR(f.currentCase.info.Longitude, 116.4, 0.3);
    EXPECT_NEAR(f.currentCase.info.Latitude, 39.9, 0.3);

    // Finding a city by typing part of its name.
    const std::string second = f.PanInput->CboCity->itemText(1).toStdString();
    // SpeedButton1Click takes its search text from prompts.inputs. A matching text selects that
    // city, while a text matching nothing leaves the selection at index 1.
    prompts.inputs.push_back(second);
    f.PanInput->SpeedButton1Click();
    EXPECT_EQ(f.PanInput->CboCity->currentIndex(), 1);
    EXPECT_EQ(f.currentCase.info.Place, "北京市-" + second);
    prompts.inputs.push_back(std::string("没有这个地方"));
    f.PanInput->SpeedButton1Click();
    EXPECT_EQ(f.PanInput->CboCity->currentIndex(), 1);
    // The indexes follow the chosen place, so a close without a cast keeps both together.
    EXPECT_EQ(f.currentCase.info.Province, 1);
    EXPECT_EQ(f.currentCase.info.City, 1);

    // "未知地" set by code opens no dialog and keeps the place.
    f.PanInput->placeSetByProgram = 1;
    f.PanInput->CboProv->setCurrentIndex(34);
    f.PanInput->CboProvClick();
    f.PanInput->placeSetByProgram = 0;
    EXPECT_EQ(f.PanInput->CboCity->count(), 1);
    EXPECT_EQ(f.currentCase.info.Place, "北京市-" + second);
    // The list is then a single 未知地 entry with 120 and 30 as its coordinates.
    ASSERT_EQ(f.PanInput->cityLongitudes.size(), 1u);
    EXPECT_FLOAT_EQ(f.PanInput->cityLongitudes[0], 120.0f);
    EXPECT_FLOAT_EQ(f.PanInput->cityLatitudes[0], 30.0f);
}

TEST_F(MainWindowTest, PanelTogglesShowAndHide) {
    TFrmMain& f = start();
    EXPECT_TRUE(f.PanInput->isVisible());
    // Triggering the checkable action unchecks it and hides the panel, and a second trigger shows
    // the panel again.
    f.menu_PanInput->trigger();
    EXPECT_FALSE(f.menu_PanInput->isChecked());
    EXPECT_FALSE(f.PanInput->isVisible());
    f.menu_PanInput->trigger();
    EXPECT_TRUE(f.PanInput->isVisible());
    f.menu_Remark->trigger();
    EXPECT_FALSE(f.RedtPingYu->isVisible());
}

TEST_F(MainWindowTest, RefusedCloseKeepsTheWindowAndWritesNothing) {
    std::string before, after;
    // The bytes are read before start(), so a write made during start-up would also fail the
    // comparison at the end.
    ASSERT_TRUE(qorvel::ReadFileBytes(SettingsPath(), before));
    TFrmMain& f = start();
    // The close asks, and with no answer queued it is refused: the window stays, the engine global
    // stays and no settings are written.
    f.close();  // answered No
    ASSERT_FALSE(prompts.calls.empty());
    EXPECT_EQ(prompts.calls.back().text, "确定要关闭软件吗？");
    EXPECT_EQ(prompts.calls.back().caption, "关闭");
    EXPECT_TRUE(f.isVisible());
    EXPECT_NE(gVornEx, nullptr);
    ASSERT_TRUE(qorvel::ReadFileBytes(SettingsPath(), after));
    EXPECT_EQ(after, before);
}

TEST_F(MainWindowTest, SettingsSurviveACloseAndARestart) {
    {
        TFrmMain& f = start();
        // The data template opens the window maximised, so it is made normal first, letting move
        // and resize set the normal geometry that is saved.
        f.showNormal();
        f.move(33, 44);
        f.resize(700, 500);                       // within the offscreen screen
        f.PanInput->CboProv->setCurrentIndex(1);  // 北京市
        f.PanInput->CboProvClick();
        f.PanInput->CboCity->setCurrentIndex(2);
        f.PanInput->CboCityClick();
        TypeBirth("1990", 5, 15, 10, 30);
        f.PanInput->BtnPai->click();  // the current case takes the province and city
        QFont font = f.Redt->font();
        font.setPointSize(15);
        f.Redt->setFont(font);
        // Triggering menu_Remark hides the remark pane, and that unchecked state must come back
        // after the restart.
        f.menu_Remark->trigger();
        // A completed close releases both globals, gVornEx and gMainIni.
        CloseWindow();
        EXPECT_EQ(gVornEx, nullptr);
        EXPECT_EQ(gMainIni, nullptr);
    }
    qorvel::IniFile ini(SettingsPath());
    EXPECT_EQ(ini.ReadInteger("window", "left", 0), 33);
    EXPECT_EQ(ini.ReadInteger("window", "width", 0), 700);
    EXPECT_EQ(ini.ReadInteger("address", "iProv", 0), 1);
    EXPECT_EQ(ini.ReadInteger("minggao", "fsize", 0), 15);
    // The stored name is 宋体 while the reopened pane shows Noto Sans Mono CJK SC. The size, not the
    // family, is what carries across here.
    EXPECT_EQ(ini.ReadString("minggao", "fname", ""), "宋体");

    TFrmMain& f = start();
    EXPECT_EQ(f.pos(), QPoint(33, 44));
    EXPECT_EQ(f.size(), QSize(700, 500));
    EXPECT_EQ(f.PanInput->CboProv->currentIndex(), 1);
    EXPECT_EQ(f.PanInput->CboCity->currentIndex(), 2);
    // The place is rebuilt from the stored province and city indexes.
    EXPECT_EQ(f.currentCase.info.Place, "北京市-" + f.PanInput->CboCity->itemText(2).toStdString());
    EXPECT_EQ(f.Redt->font().pointSize(), 15);
    EXPECT_EQ(f.Redt->font().family().toStdString(), "Noto Sans Mono CJK SC");
    EXPECT_FALSE(f.menu_Remark->isChecked());
    EXPECT_FALSE(f.RedtPingYu->isVisible());
    EXPECT_TRUE(f.PanInput->isVisible());
    EXPECT_FALSE(f.isMaximized());

    // Closed maximised: the normal geometry stays as it was, the state is kept.
    f.showMaximized();
    CloseWindow();
    qorvel::IniFile third(SettingsPath());
    EXPECT_EQ(third.ReadInteger("window", "state", 0), 2);
    EXPECT_EQ(third.ReadInteger("window", "left", 0), 33);
    EXPECT_EQ(third.ReadInteger("window", "height", 0), 500);
    EXPECT_TRUE(start().isMaximized());
}

TEST_F(MainWindowTest, UsualPlaceAtStart) {
    qorvel::IniFile ini(SettingsPath());
    ini.WriteInteger("address", "iProv", 34);
    ini.WriteString("address", "name", "某地");
    ini.WriteFloat("address", "fLong", 100.5);
    ini.WriteFloat("address", "fLat", 25.25);
    {
        // gAppTools is a global shared by the tests. It is set to the unknown place before start()
        // and put back at the end, so that each test begins from 120/30.
        gAppTools.SetPlace("未知地", 120.0f, 30.0f);
        TFrmMain& f = start();
        // Without [CommAddr] the last place of the panel becomes the usual place.
        EXPECT_EQ(gAppTools.Place, "某地");
        EXPECT_FLOAT_EQ(gAppTools.Longitude, 100.5f);
        EXPECT_EQ(f.currentCase.info.Place, "某地");
        EXPECT_EQ(f.PanInput->CboProv->currentIndex(), 34);
        CloseWindow();
    }
    qorvel::IniFile again(SettingsPath());
    again.WriteString("CommAddr", "name", "常用地");
    // Degrees and minutes are separated by a space: "121 30" is 121 + 30/60 = 121.5, and "31 15"
    // is 31.25.
    again.WriteString("CommAddr", "long", "121 30");
    again.WriteString("CommAddr", "lat", "31 15");
    start();
    EXPECT_EQ(gAppTools.Place, "常用地");
    EXPECT_FLOAT_EQ(gAppTools.Longitude, 121.5f);
    EXPECT_FLOAT_EQ(gAppTools.Latitude, 31.25f);
    gAppTools.SetPlace("未知地", 120.0f, 30.0f);
}

TEST_F(MainWindowTest, DatabaseThatCannotBeOpenedIsReportedAndStartGoesOn) {
    // A directory at the database path cannot be opened as a database. Start-up reports it with a
    // Notice, carries on, and casting still works.
    std::filesystem::create_directories(home.path() + "dat/Vorn.db");
    TFrmMain& f = start();
    ASSERT_FALSE(prompts.calls.empty());
    EXPECT_EQ(prompts.calls[0].kind, Kind::Notice);
    EXPECT_FALSE(prompts.calls[0].text.empty());
    EXPECT_TRUE(f.isVisible());
    ASSERT_NE(gVornEx, nullptr);
    prompts.clear();
    TypeBirth("1990", 5, 15, 10, 30);
    f.PanInput->BtnPai->click();
    EXPECT_TRUE(f.chartCast);
}

TEST_F(MainWindowTest, FontStepScalesTheFormButNotTheChartPane) {
    // services is dropped before pan.ini and the settings are written and rebuilt after, so the
    // new font step is what gets read. With step 3 the panel shows 13 points, while the chart pane
    // keeps the 11 stored under minggao.
    services.reset();
    qorvel::IniFile pan(home.path() + "dat/pan.ini");
    pan.WriteInteger("set", "iFontSizeVar", 3);
    qorvel::IniFile ini(SettingsPath());
    ini.WriteInteger("minggao", "fsize", 11);
    services = std::make_unique<MainServices>();
    TFrmMain& f = start();
    EXPECT_EQ(f.PanInput->EdtYear->font().pointSize(), 13);
    EXPECT_EQ(f.PanInput->BtnPai->font().pointSize(), 13);
    EXPECT_EQ(f.Redt->font().pointSize(), 11);
    // The engine is told the window's own size.
    ASSERT_NE(gVornEx, nullptr);
    // The engine's font size follows the form's size, not the chart pane's.
    EXPECT_EQ(gVornEx->FontSize, f.FormFontSize());
}

TEST_F(MainWindowTest, UnknownPlaceTakesTheUsualPlaceFromItsDialog) {
    TFrmMain& f = start();
    f.PanInput->CboProv->setCurrentIndex(1);
    f.PanInput->CboProvClick();
    // The dialog shows the usual place; 确定 with a new place puts it into the birth block.
    QString shownLong;
    // A zero-delay single shot runs inside the event loop that the dialog opened by CboProvClick
    // waits in, so the lambda can fill and confirm that dialog. Its ASSERT leaves only the lambda.
    QTimer::singleShot(0, [&shownLong] {
        ASSERT_NE(FrmCustomAddress, nullptr);
        shownLong = FrmCustomAddress->EdtLong->text();
        FrmCustomAddress->EdtAddress->setText(QString::fromUtf8(" 某县 "));
        // "87 36" is read as 87 + 36/60 = 87.6, and "43,48" shows that a comma also separates the
        // minutes: 43.8. The address " 某县 " is trimmed.
        FrmCustomAddress->EdtLong->setText(QStringLiteral("87 36"));
        FrmCustomAddress->EdtLat->setText(QStringLiteral("43,48"));
        FrmCustomAddress->BitBtn1->click();
    });
    f.PanInput->CboProv->setCurrentIndex(34);
    f.PanInput->CboProvClick();
    // The dialog opened showing the usual place's longitude in the same degrees-and-minutes form.
    EXPECT_EQ(shownLong, QStringLiteral("120 0"));
    EXPECT_EQ(f.PanInput->CboCity->currentText().toStdString(), "未知地");
    EXPECT_EQ(f.currentCase.info.Place, "某县");
    EXPECT_FLOAT_EQ(f.currentCase.info.Longitude, 87.6f);
    EXPECT_FLOAT_EQ(f.currentCase.info.Latitude, 43.8f);
    EXPECT_EQ(f.currentCase.info.Province, 34);
    EXPECT_EQ(gAppTools.Place, "某县");

    // Cancelled: the lists show "未知地", the birth block keeps the place before.
    f.PanInput->CboProv->setCurrentIndex(1);
    f.PanInput->CboProvClick();
    const std::string beijing = f.currentCase.info.Place;
    // BitBtn2 cancels: the lists show 未知地, and the birth block keeps Beijing and province 1.
    QTimer::singleShot(0, [] { FrmCustomAddress->BitBtn2->click(); });
    f.PanInput->CboProv->setCurrentIndex(34);
    f.PanInput->CboProvClick();
    EXPECT_EQ(f.currentCase.info.Place, beijing);
    EXPECT_EQ(f.currentCase.info.Province, 1);
    gAppTools.SetPlace("未知地", 120.0f, 30.0f);
}

// A place GBK cannot hold (a case from the database may bring one) is not
// written to bzinit.ini at the close: a message says so and the last place
// stored stays; the rest of the settings is saved.
TEST_F(MainWindowTest, ClosingWithAPlaceWithoutGbkFormKeepsTheStoredPlace) {
    {
        // The block ends this IniFile before the window opens the same file.
        qorvel::IniFile ini(SettingsPath());
        ASSERT_TRUE(ini.WriteString("address", "name", "某地"));
    }
    TFrmMain& f = start();
    // The emoji has no GBK form, and province 34 goes with the changed place.
    f.currentCase.info.Place = "北京😀";
    f.currentCase.info.Province = 34;
    f.Redt->setFont(QFont(f.Redt->font().family(), 17));
    CloseWindow();
    // At least the close question and then the message; the message must be the last prompt.
    ASSERT_GE(prompts.calls.size(), 2u);
    EXPECT_EQ(prompts.calls.back().kind, Kind::Message);
    EXPECT_EQ(prompts.calls.back().text,
              "上次的地点没有保存：地名中的字符“😀”（U+1F600）无法以GBK编码保存，请删去或换用其他字符。");
    qorvel::IniFile ini(SettingsPath());
    EXPECT_EQ(ini.ReadString("address", "name"), "某地");
    // The font size is saved although the place is not.
    EXPECT_EQ(ini.ReadInteger("minggao", "fsize", 0), 17);
}

TEST_F(MainWindowTest, YearArrowsGoOnFromATypedYear) {
    TFrmMain& f = start();
    f.PanInput->EdtYear->clear();
    // keyClicks types like a user, so the arrows must go on from the typed -1, stored as 0. Up
    // gives 1, skipping 0, and two Downs from 1 give -1, then -2.
    QTest::keyClicks(f.PanInput->EdtYear, QStringLiteral("-1"));
    f.PanInput->UpYear->Press(TUpDown::Button::Up);
    EXPECT_EQ(f.PanInput->EdtYear->text(), "1");
    f.PanInput->UpYear->Press(TUpDown::Button::Down);
    f.PanInput->UpYear->Press(TUpDown::Button::Down);
    EXPECT_EQ(f.PanInput->EdtYear->text(), "-2");
    // A text that is no year leaves the arrows where they were.
    f.PanInput->EdtYear->clear();
    // "0" is no shown year, so the position stays at -1 from the shown -2, and Up moves it to 0,
    // shown as "-1".
    QTest::keyClicks(f.PanInput->EdtYear, QStringLiteral("0"));
    f.PanInput->UpYear->Press(TUpDown::Button::Up);
    EXPECT_EQ(f.PanInput->EdtYear->text(), "-1");
    // Enter in the year field casts.
    QTest::keyClick(f.PanInput->EdtYear, Qt::Key_Return);
    EXPECT_TRUE(f.chartCast);
}

TEST_F(MainWindowTest, OldCaseFileConversionKeepsItsCategoriesOutOfTheSettings) {
    {
        qorvel::IniFile ini(SettingsPath());
        ASSERT_TRUE(ini.WriteString("classes", "c1", "同事"));
    }
    // A zero-filled record image with only its deleted flag set, so Vorn.dat holds one deleted
    // record.
    OldCaseRecord::Bytes deleted{};
    deleted[OldCaseRecord::kDeleted] = 1;
    std::ofstream(home.path() + "dat/Vorn.dat", std::ios::binary)
        .write(reinterpret_cast<const char*>(deleted.data()), deleted.size());

    start();
    CloseWindow();
    // After a start and a close the old file is gone, the classes section written beforehand has
    // been removed, and the window settings are still written.
    EXPECT_FALSE(std::filesystem::exists(home.path() + "dat/Vorn.dat"));
    EXPECT_FALSE(qorvel::IniFile(SettingsPath()).SectionExists("classes"));
    EXPECT_TRUE(qorvel::IniFile(SettingsPath()).ValueExists("window", "width"));
}

}  // namespace qorvel
