/*
 * Exercises the quick-input dialog in two ways: through the input panel's fast button, and built
 * directly with the fixture's prompts, clipboard, clock and default place book. Typed digit
 * strings fill the panel without casting. Pasted four-pillar text sets Tag to kPastedChart, with
 * stem and branch numbers counted from 1. Free text is extracted, confirmed through a queued
 * prompt answer, applied and cast. Refused input leaves Tag at kNothing with a message, and
 * ApplyParsedCase leaves each control whose part is kNotFound as it was.
 */
#include <functional>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "mainwindow/frm_fast_date.h"
#include "mainwindow/frm_main_fixture.h"
#include "windowmodels/fuzzy_input.h"
#include "windowmodels/place_book.h"

namespace qorvel {
namespace {

class QuickInputTest : public MainWindowTest {
protected:
    // Opens the dialog from the panel's button and lets `act` work on it.
    void RunDialog(const std::function<void(TFrmFastDate&)>& act) {
        // This is queued before the click so that it runs while the dialog is open. BitBtn2 closes
        // the dialog when act left it visible, so the click returns and the pointer is cleared.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmFastDate, nullptr);
            act(*FrmFastDate);
            if (FrmFastDate && FrmFastDate->isVisible()) FrmFastDate->BitBtn2->click();
        });
        form->PanInput->BtoFast->click();
        EXPECT_EQ(FrmFastDate, nullptr);
    }
    // This dialog is not opened from the panel, so its results stay on the dialog and nothing
    // reaches the main form.
    std::unique_ptr<TFrmFastDate> Dialog() {
        return std::make_unique<TFrmFastDate>(prompts, desktop.clipboard, clock, PlaceBook::DefaultPath());
    }
};

TEST_F(QuickInputTest, ATypedDateFillsThePanelWithoutACast) {
    start();
    EXPECT_EQ(form->PanInput->BtoFast->toolTip(), "快速输入");
    RunDialog([](TFrmFastDate& d) {
        // The input is read as 2022 06 01 08 30 with a trailing 3. Month 06 gives index 5, day 01
        // gives index 0, and the trailing digit leaves the panel on lunar with the leap box
        // ticked.
        d.MeoIn->setPlainText("2022060108303");
        d.Button1->click();
    });
    EXPECT_EQ(form->PanInput->EdtYear->text(), "2022");
    EXPECT_EQ(form->PanInput->CboM->currentIndex(), 5);
    EXPECT_EQ(form->PanInput->CboD->currentIndex(), 0);
    EXPECT_EQ(form->PanInput->CboH->currentIndex(), 8);
    EXPECT_EQ(form->PanInput->CboMinute->currentIndex(), 30);
    EXPECT_TRUE(form->PanInput->RdoNong->isChecked());
    EXPECT_TRUE(form->PanInput->ChkRun->isChecked());
    EXPECT_EQ(form->chartCast, 0);

    RunDialog([](TFrmFastDate& d) {
        d.MeoIn->setPlainText("-120 3 4 5 6");
        d.Button1->click();
    });
    // For a year before the era, the year spinner sits one above the shown text, so -120 shows at
    // position -119. Five fields with no sixth choose solar and clear the leap box.
    EXPECT_EQ(form->PanInput->EdtYear->text(), "-120");
    EXPECT_EQ(form->PanInput->UpYear->Position(), -119);
    EXPECT_TRUE(form->PanInput->RdoGong->isChecked());
    EXPECT_FALSE(form->PanInput->ChkRun->isChecked());
}

TEST_F(QuickInputTest, RefusedInputKeepsTheDialogOpenWithItsMessage) {
    start();
    auto d = Dialog();
    d->MeoIn->setPlainText("2022 6 1 8");
    d->Button1Click();
    // Four numbers with no minute stop at the message about the hour field.
    EXPECT_EQ(prompts.LastText(), "时输入不对！");
    d->MeoIn->setPlainText("2022 6 1 8 30 7");
    // A sixth field of 7 is refused without any prompt, so only the unchanged call count shows the
    // refusal.
    const size_t calls = prompts.calls.size();
    d->Button1Click();
    EXPECT_EQ(prompts.calls.size(), calls);  // silent
    d->MeoIn->setPlainText("20220601");
    d->Button1Click();
    // rfind from position 0 checks that the message starts with the fuzzy-input text. An
    // eight-digit date with no time leaves Tag at kNothing.
    EXPECT_EQ(prompts.LastText().rfind("这里有模糊案例数据输入", 0), 0u);
    EXPECT_EQ(d->Tag, TFrmFastDate::kNothing);
    // Empty memo and clipboard: the paste message, then the reader's own.
    d->MeoIn->clear();
    d->BitBtn3Click();
    ASSERT_GE(prompts.calls.size(), 2u);
    EXPECT_EQ(prompts.calls[prompts.calls.size() - 2].text, "没有文本可以粘贴！");
    EXPECT_EQ(prompts.LastText(), "无法从文本里面提取命例输入数据！");
    d->MeoIn->clear();
    d->Button3Click();
    EXPECT_EQ(prompts.LastText(), "请输入要查找的文本！");
    // Three lines of pillars match none of the accepted layouts, so no chart is read and Tag stays
    // kNothing.
    d->MeoIn->setPlainText("甲子\r\n乙丑\r\n丙寅");
    d->Button3Click();
    EXPECT_EQ(prompts.LastText(), "没有可以识别的八字，只支持横排、竖排、四行排八字！");
    EXPECT_EQ(d->Tag, TFrmFastDate::kNothing);
    EXPECT_TRUE(d->BtnHelp->text().isEmpty());
}

TEST_F(QuickInputTest, PastedChartAndPasteButton) {
    start();
    auto d = Dialog();
    desktop.clipboard.text = "甲子 乙丑 丙寅 丁卯";
    d->Button2Click();
    EXPECT_EQ(d->MeoIn->toPlainText(), "甲子 乙丑 丙寅 丁卯");
    d->Button3Click();
    // Button3 reads the memo that Button2 filled. Stems and branches count from 1, so 甲子 乙丑 丙寅 丁卯
    // gives 1 to 4 in both arrays.
    EXPECT_EQ(d->Tag, TFrmFastDate::kPastedChart);
    EXPECT_EQ(d->pastedStems, (std::array<int16_t, 4>{1, 2, 3, 4}));
    EXPECT_EQ(d->pastedBranches, (std::array<int16_t, 4>{1, 2, 3, 4}));
    // A chart typed one pillar per line in the memo is read as four lines.
    auto typed = Dialog();
    typed->MeoIn->setPlainText("戊辰\n己巳\n庚午\n辛未");
    typed->Button3Click();
    EXPECT_EQ(typed->Tag, TFrmFastDate::kPastedChart);
    EXPECT_EQ(typed->pastedStems, (std::array<int16_t, 4>{5, 6, 7, 8}));
    EXPECT_EQ(typed->pastedBranches, (std::array<int16_t, 4>{5, 6, 7, 8}));
}

TEST_F(QuickInputTest, AFreeTextCaseIsConfirmedAppliedAndCast) {
    start();
    desktop.clipboard.text = "张三（1929年5月15日13时8分），男，汉族，出生于湖南省宁乡市";
    // This queues the Yes answer to the confirmation whose caption and text are checked below.
    prompts.answers.push_back(true);
    // The memo is empty here, so BitBtn3 reads the clipboard and extracts a name, a sex, a solar
    // date and a place.
    RunDialog([](TFrmFastDate& d) { d.BitBtn3->click(); });
    EXPECT_EQ(prompts.calls.back().caption, "命例数据");
    EXPECT_EQ(
        prompts.LastText(),
        "提取得到：\r\n\r\n姓名：张三，男\r\n\r\n1929年 5月 15日 13时 8分 (公历)\r\n\r\n地名：湖南省宁乡市\r\n\r\n"
        "\r\n\r\n【点“是”按钮排盘】");
    EXPECT_EQ(form->PanInput->EdtYear->text(), "1929");
    EXPECT_EQ(form->PanInput->CboH->currentIndex(), 13);
    EXPECT_EQ(form->PanInput->CboProv->currentText(), "湖南省");
    EXPECT_EQ(form->PanInput->CboCity->currentText(), "宁乡市");
    EXPECT_EQ(form->PanInput->EdtName->text(), "张三");
    EXPECT_TRUE(form->PanInput->RdoMan->isChecked());
    EXPECT_EQ(form->chartCast, 1);
    // ChartText holds the rendered chart, so finding 己巳 shows that the cast used the extracted
    // 1929 date.
    EXPECT_NE(ChartText().find("己巳"), std::string::npos);
}

TEST_F(QuickInputTest, NotFoundPartsLeaveTheirControls) {
    start();
    TypeBirth("2000", 7, 20, 10, 15, false);
    form->PanInput->CboProv->setCurrentIndex(1);
    form->PanInput->CboProvClick();
    form->PanInput->CboCity->setCurrentIndex(2);
    const QString city = form->PanInput->CboCity->currentText();
    TMlInfo record;
    // The typed birth gave month 7, hour 10 and minute 15. The record replaces only the year,
    // 1985, and the day, 3 (index 2). The kNotFound month, hour, minute, province and city leave
    // those controls as they were typed.
    record.Date = TShortDate{1985, static_cast<int16_t>(kNotFound), 3, static_cast<int16_t>(kNotFound),
                             static_cast<int16_t>(kNotFound)};
    record.Province = static_cast<int16_t>(kNotFound);
    record.City = static_cast<int16_t>(kNotFound);
    record.IsMale = 1;
    form->ApplyParsedCase(record);
    EXPECT_EQ(form->PanInput->EdtYear->text(), "1985");
    EXPECT_EQ(form->PanInput->CboM->currentIndex(), 6);
    EXPECT_EQ(form->PanInput->CboD->currentIndex(), 2);
    EXPECT_EQ(form->PanInput->CboH->currentIndex(), 10);
    EXPECT_EQ(form->PanInput->CboMinute->currentIndex(), 15);
    EXPECT_EQ(form->PanInput->CboCity->currentText(), city);
    EXPECT_TRUE(form->PanInput->RdoMan->isChecked());
    // ApplyParsedCase still casts when some parts were not found.
    EXPECT_EQ(form->chartCast, 1);
}

TEST_F(QuickInputTest, Screenshot) {
    start();
    auto d = Dialog();
    d->MeoIn->setPlainText("张三（1929年5月15日13时8分），男，汉族，出生于湖南省宁乡市");
    d->show();
    // Processing events lets the shown dialog lay itself out before grab captures it.
    QApplication::processEvents();
    EXPECT_TRUE(d->grab().toImage().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/quick_input.png")));
    const QImage panel = form->PanInput->grab().toImage();
    EXPECT_TRUE(panel.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/input_panel_quick.png")));
}

}  // namespace
}  // namespace qorvel
