/*
 * Drives the reverse-search window from the main form and on its own. A test opens the window
 * through TmfangtuiClick and a queued callback, then checks the pillars the window starts with. It
 * searches the years for a moment that matches those pillars and casts the chosen moment back into
 * the input panel. The callback has to be queued with QTimer::singleShot before the click, because
 * FrmFanTui is only non-null while the click keeps the window open; after the click returns, the
 * pointer is null again. Other tests build the window directly on the fixture's recording prompts
 * and clipboard, to check refusals and pasting.
 */
#include <functional>

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>

#include "calendar/my_idate_ex.h"
#include "chartdata/five_pillars.h"
#include "mainwindow/frm_fan_tui.h"
#include "mainwindow/frm_fast_date.h"
#include "mainwindow/frm_main_fixture.h"
#include "mainwindow/up_down.h"

namespace qorvel {
namespace {

class ReverseSearchWindowTest : public MainWindowTest {
protected:
    // If act left the window open, it is rejected so the click still returns. Capturing act by
    // reference holds because the click does not return before this callback has run.
    void RunWindow(const std::function<void(TFrmFanTui&)>& act) {
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmFanTui, nullptr);
            act(*FrmFanTui);
            if (FrmFanTui && FrmFanTui->isVisible()) FrmFanTui->reject();
        });
        form->TmfangtuiClick();
        EXPECT_EQ(FrmFanTui, nullptr);
    }
};

TEST_F(ReverseSearchWindowTest, OpensWithTheChartsPillarsAndCastsTheChosenMoment) {
    start();
    TypeBirth("1990", 6, 15, 10, 20, false);
    form->BtnPaiClick();
    ASSERT_EQ(form->chartCast, 1);
    const std::array<uint8_t, 4> cast = form->pillars;
    RunWindow([&](TFrmFanTui& w) {
        EXPECT_EQ(w.CboTian0->currentText(), "庚");
        EXPECT_EQ(w.CboDi0->currentText(), "午");
        EXPECT_TRUE(w.RdoWoman->isChecked());
        EXPECT_FALSE(w.BtnPai->isEnabled());
        w.EdtYear->setText("1950");
        w.BtnInver->click();
        // A hit moves the start year on by 59 from the found year: 1990 + 59 gives 2049, ready for
        // the next search.
        ASSERT_EQ(w.LstDate->count(), 1);
        EXPECT_TRUE(w.BtnPai->isEnabled());
        EXPECT_EQ(w.EdtYear->text(), "2049");
        w.RdoMan->setChecked(true);
        w.BtnPai->click();
    });
    // The cast uses the searched moment, not the typed birth. The minute index falls from 20 to 0,
    // the man button chosen in the window is carried over, the calendar is solar, and the same
    // four pillars come out.
    EXPECT_EQ(form->PanInput->EdtYear->text(), "1990");
    EXPECT_EQ(form->PanInput->CboMinute->currentIndex(), 0);
    EXPECT_TRUE(form->PanInput->RdoMan->isChecked());
    EXPECT_TRUE(form->PanInput->RdoGong->isChecked());
    EXPECT_EQ(form->pillars, cast);
}

TEST_F(ReverseSearchWindowTest, RefusalsSearchNothing) {
    start();
    TFrmFanTui w(prompts, desktop.clipboard);
    // Years 0 and 10000 and text that is not a number are all refused before any search, each with
    // the year caption and an empty list.
    for (const char* year : {"0", "10000", "x"}) {
        w.EdtYear->setText(year);
        w.BtnInverClick();
        EXPECT_EQ(prompts.calls.back().caption, "年份错误");
        EXPECT_EQ(w.LstDate->count(), 0);
    }
    w.EdtYear->setText("1800");
    w.CboTian0->setCurrentIndex(0);
    w.CboDi0->setCurrentIndex(1);  // 甲丑
    w.BtnInverClick();
    EXPECT_EQ(prompts.LastText(), "不存在这个年柱！");
    EXPECT_EQ(prompts.calls.back().caption, "无效的八字");
    // With no date listed, casting only asks for a date first.
    w.BtnPaiClick();
    EXPECT_EQ(prompts.LastText(), "请先选择一个日期！");
    // A year before the common era: the start -1 searches from year 0, and a
    // found year 0 shows as -1.
    MYiDateEx calendar;
    FivePillars p;
    FivePillarsOfDate(calendar, 0, TShortDate{0, 6, 15, 10, 0}, p);
    w.SetPillarNumbers({static_cast<uint8_t>(p.YearPillar), static_cast<uint8_t>(p.MonthPillar),
                        static_cast<uint8_t>(p.DayPillar), static_cast<uint8_t>(p.HourPillar)},
                       true);
    w.EdtYear->setText("-1");
    w.BtnInverClick();
    ASSERT_EQ(w.LstDate->count(), 1);
    EXPECT_EQ(w.LstDate->item(0)->text(), "-1年 6月 15日 10时 0分");
    // Position 59 is the found year 0 plus 59, the same step as 1990 to 2049.
    EXPECT_EQ(w.UpYear->Position(), 59);
    EXPECT_EQ(w.EdtYear->text(), "59");
    w.EdtYear->setText("9990");
    w.BtnInverClick();
    EXPECT_EQ(prompts.LastText(), "没有符合的八字，改变起始年反推，或许可以找到。\r\n\r\n");
    EXPECT_EQ(w.LstDate->count(), 1);  // the earlier line stays
}

TEST_F(ReverseSearchWindowTest, PastedChartsFillTheLists) {
    start();
    TFrmFanTui w(prompts, desktop.clipboard);
    w.Button2Click();
    EXPECT_EQ(prompts.LastText(), "没有文本可以粘贴！");
    desktop.clipboard.text = "甲 乙 丙 丁\r\n子 丑 寅 卯";
    w.Button2Click();
    EXPECT_EQ(w.CboTian0->currentText(), "甲");
    EXPECT_EQ(w.CboDi1->currentText(), "丑");
    EXPECT_EQ(w.CboTian2->currentText(), "丙");
    EXPECT_EQ(w.CboDi3->currentText(), "卯");
}

TEST_F(ReverseSearchWindowTest, APastedChartFromTheQuickInputIsSearchedAndCast) {
    start();
    // This fires while the quick-input dialog is open. The inner callback is queued before
    // Button3, so it runs once Button3 has brought up the reverse-search window.
    QTimer::singleShot(0, [&] {
        ASSERT_NE(FrmFastDate, nullptr);
        FrmFastDate->MeoIn->setPlainText("甲子 丙寅 甲子 甲子");
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmFanTui, nullptr);
            EXPECT_EQ(FrmFanTui->CboDi1->currentText(), "寅");
            FrmFanTui->BtnInver->click();
            FrmFanTui->BtnPai->click();
        });
        FrmFastDate->Button3->click();
    });
    form->PanInput->BtoFast->click();
    EXPECT_EQ(form->chartCast, 1);
    // The expected numbers count from 1 within the sixty pairs: 甲子 is 1 and 丙寅 is 3.
    EXPECT_EQ(form->pillars, (std::array<uint8_t, 4>{1, 3, 1, 1}));
    EXPECT_EQ(FrmFanTui, nullptr);
}

}  // namespace
}  // namespace qorvel
