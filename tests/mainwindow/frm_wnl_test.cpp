/*
 * Tests the calendar window the main window opens. Find and replace dialogs stay above it only
 * while it is shown. It opens on the input panel's date, counts days between two clicked cells and
 * jumps by a day count. It refuses impossible years and days, casts a chosen moment back into the
 * main window, and is released on close. The fixture deletes any calendar still open before the
 * main-window teardown runs. ClickDay turns a day number into a mouse press at the centre of that
 * day's grid cell in the drawn picture. Some tests use a stand-alone TFrmWnl built on the
 * fixture's prompts and clock.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "mainwindow/find_replace_dialogs.h"

#include "mainwindow/frm_main_fixture.h"
#include "mainwindow/frm_wnl.h"

namespace qorvel {
namespace {

class CalendarWindowTest : public MainWindowTest {
protected:
    void TearDown() override {
        // The guard skips a calendar that has already been released; deleting first keeps a
        // calendar left open by a test from outliving the main window torn down next.
        if (FrmWnl) delete FrmWnl.data();
        MainWindowTest::TearDown();
    }

    // Clicks the cell of a day of the shown month.
    static void ClickDay(TFrmWnl& w, int day) {
        // Cell size comes from the picture divided by the grid; if the picture were 700 wide with
        // 7 columns, each cell is 100 wide and column 2 is pressed at x = 250.
        const int cw = w.Picture.width() / kMonthGridColumns, ch = w.Picture.height() / kMonthGridRows;
        for (const MonthCell& c : w.Page.Cells) {
            if (c.Day == day) {
                w.ImgMouseDown(c.Column * cw + cw / 2, c.Row * ch + ch / 2);
                return;
            }
        }
        // A non-fatal failure, so the test carries on and reports the day it could not find.
        ADD_FAILURE() << "no cell for day " << day;
    }

    static std::string Text(const QLabel* l) { return l->text().toStdString(); }
};

// 查找, opened from the reading's menu while the calendar (a window that
// stays on top) is shown, comes above it; it goes back among the other
// windows when the calendar closes or is minimised, so it never stays above
// other programs, and comes above again when the calendar shows. A dialog
// opened while the calendar is minimised is not put above.
TEST_F(CalendarWindowTest, DialogsAreAboveTheCalendarOnlyWhileItIsShown) {
    TFrmMain& f = start();
    // The flag as the window manager is told it, and as the widget keeps it.
    auto above = [](QWidget* w) {
        // The flag is false when no native window exists yet.
        const bool native = w->windowHandle() && (w->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
        // Both must agree, so the widget's flag and what the window manager is told cannot drift
        // apart.
        EXPECT_EQ(native, bool(w->windowFlags() & Qt::WindowStaysOnTopHint)) << w->windowTitle().toStdString();
        return native;
    };
    f.ShowCalendar();
    // Events are processed before each check so shows, closes and flag changes have taken effect.
    QApplication::processEvents();
    f.N44Click();
    QApplication::processEvents();
    ASSERT_TRUE(f.DlgFind);
    EXPECT_TRUE(above(f.DlgFind));

    FrmWnl->close();
    QApplication::processEvents();
    // After the calendar closes, the find dialog stays open; only its flag is dropped.
    ASSERT_TRUE(f.DlgFind && f.DlgFind->isVisible());
    EXPECT_FALSE(above(f.DlgFind));

    f.ShowCalendar();
    QApplication::processEvents();
    EXPECT_TRUE(above(f.DlgFind));

    FrmWnl->showMinimized();
    QApplication::processEvents();
    EXPECT_FALSE(above(f.DlgFind));
    f.N45Click();
    QApplication::processEvents();
    ASSERT_TRUE(f.DlgReplace);
    // The replace dialog opened while the calendar is minimised starts without the flag.
    EXPECT_FALSE(above(f.DlgReplace));

    FrmWnl->showNormal();
    QApplication::processEvents();
    EXPECT_TRUE(above(f.DlgFind));
    EXPECT_TRUE(above(f.DlgReplace));
    // The calendar itself keeps its own flag all along.
    EXPECT_TRUE(FrmWnl->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
}

TEST_F(CalendarWindowTest, OpensOnTheInputPanelDateAndCountsDaysBetweenClicks) {
    start();
    TypeBirth("2024", 1, 1, 8, 30);
    form->ShowCalendar();
    ASSERT_TRUE(FrmWnl);
    TFrmWnl& w = *FrmWnl;
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.EdtYear->text(), "2024");
    EXPECT_EQ(w.CboH->currentIndex(), 8);
    EXPECT_EQ(Text(w.LabShow), "2024年1月");
    EXPECT_EQ(w.windowTitle(), "Qorvel万年历");
    EXPECT_TRUE(w.Compact);
    EXPECT_FALSE(w.PanRange->isVisibleTo(&w));

    // From 2024-01-01 to 2024-03-01 is 31 + 29 days in the leap year, so the count reads 60.
    ClickDay(w, 1);
    w.CboM->setCurrentIndex(2);  // March
    ClickDay(w, 1);
    EXPECT_EQ(Text(w.TxtLast), "上次日期：2024-01-01");
    EXPECT_EQ(Text(w.TxtCurrent), "当前日期：2024-03-01");
    EXPECT_EQ(w.EdtRange->text(), "60");

    w.BitBtn3Click();
    EXPECT_TRUE(w.PanRange->isVisibleTo(&w));
    // Jumping back 60 days from 1 March lands on 1 January, after which the count reads 0 and the
    // time reads 12:00.
    w.EdtRange->setText("-60");
    w.BtoRangeClick();
    EXPECT_EQ(Text(w.TxtCurrent), "当前日期：2024-01-01");
    EXPECT_EQ(w.EdtRange->text(), "0");
    EXPECT_EQ(w.CboH->currentIndex(), 12);
    EXPECT_EQ(w.CboMinute->currentIndex(), 0);
    EXPECT_EQ(Text(w.LabShow), "2024年1月");
    EXPECT_TRUE(w.Compact);
}

// The calendar opens centred on the screen, its frame included.
TEST_F(CalendarWindowTest, OpensCentredOnTheScreen) {
    start();
    form->ShowCalendar();
    ASSERT_TRUE(FrmWnl);
    const QRect area = FrmWnl->screen()->availableGeometry();
    const QRect frame = FrmWnl->frameGeometry();
    EXPECT_NEAR(frame.center().x(), area.center().x(), 12);
    EXPECT_NEAR(frame.center().y(), area.center().y(), 24);
}

TEST_F(CalendarWindowTest, JumpsNeedADateAndStayWithinTheCalendar) {
    start();
    // A calendar built apart from the main window has no clicked date yet, so a jump is refused
    // with a prompt.
    TFrmWnl fresh(prompts, clock, {});
    fresh.BtoRangeClick();
    EXPECT_EQ(prompts.LastText(), "请先点击一个日期！");

    fresh.GoToDate({9999, 12, 20, 10, 0});
    const double before = fresh.CurrentJD;
    fresh.EdtRange->setText("30");
    // 9999-12-20 plus 30 days passes the calendar's last day, so the jump is refused and the date,
    // year and day (index 19, the 20th) are kept.
    fresh.BtoRangeClick();
    EXPECT_EQ(prompts.LastText(), "年份在-4713 到 9999年之间，并且没有公元0年");
    EXPECT_EQ(fresh.CurrentJD, before);
    EXPECT_EQ(fresh.EdtYear->text(), "9999");
    EXPECT_EQ(fresh.CboD->currentIndex(), 19);

    // A year before the common era keeps its display number through a jump.
    fresh.GoToDate({-100, 5, 10, 9, 0});
    EXPECT_EQ(fresh.EdtYear->text(), "-100");
    // The spin box holds the astronomical year, which counts a year 0, so the shown -100 is -99
    // there.
    EXPECT_EQ(fresh.UpYear->Position(), -99);
    fresh.EdtRange->setText("3");
    // 10 May plus 3 days is 13 May, day index 12.
    fresh.BtoRangeClick();
    EXPECT_EQ(fresh.EdtYear->text(), "-100");
    EXPECT_EQ(fresh.CboD->currentIndex(), 12);
    EXPECT_EQ(fresh.LabShow->text(), "-100年5月");
}

TEST_F(CalendarWindowTest, RefusedYearsAndDaysKeepThePage) {
    start();
    TFrmWnl w(prompts, clock, {});
    w.GoToDate({2024, 4, 30, 0, 0});
    const QImage before = w.Picture.copy();
    w.CboD->setCurrentIndex(30);  // 31 April
    EXPECT_EQ(prompts.LastText(), "不存在这个日期，请重新输入！");
    // A refused day leaves the drawn page pixel for pixel unchanged.
    EXPECT_EQ(w.Picture, before);
    w.EdtYear->setText("0");
    w.EdtYearKeyPress();
    EXPECT_EQ(prompts.LastText(), "年份在-4713 到 9999之间");
    // The previous and next month across the missing year 0.
    w.GoToDate({1, 1, 5, 0, 0});
    // The previous month from January of year 1 is December (index 11) of year -1, since no year 0
    // exists.
    w.BitBtn2Click();
    EXPECT_EQ(w.EdtYear->text(), "-1");
    EXPECT_EQ(w.CboM->currentIndex(), 11);
    EXPECT_EQ(w.CboD->currentIndex(), 0);
    w.BitBtn1Click();
    EXPECT_EQ(w.EdtYear->text(), "1");
    w.BtoNowClick();  // the fixed clock: 2024-03-09 14:25
    EXPECT_EQ(w.LabShow->text(), "2024年3月");
    EXPECT_EQ(w.CboMinute->currentIndex(), 25);
    EXPECT_NE(w.MeoGanZhi->toPlainText().indexOf("甲辰年"), -1);
}

TEST_F(CalendarWindowTest, CastsTheChosenMomentInTheMainWindow) {
    start();
    // A lunar leap-month setting on the input panel, which the calendar's cast must replace.
    form->PanInput->RdoNong->setChecked(true);
    form->PanInput->ChkRun->setChecked(true);
    form->ShowCalendar();
    TFrmWnl& w = *FrmWnl;
    w.GoToDate({1990, 6, 15, 10, 20});
    // Casting hides the calendar and writes a Gregorian date into the input panel, clearing the
    // leap box. Month and day go in as indexes 5 and 14 for June 15, and the hour and minute
    // indexes equal 10 and 20. The chart is cast exactly once.
    w.BtnPaiClick();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(form->PanInput->EdtYear->text(), "1990");
    EXPECT_EQ(form->PanInput->CboM->currentIndex(), 5);
    EXPECT_EQ(form->PanInput->CboD->currentIndex(), 14);
    EXPECT_EQ(form->PanInput->CboH->currentIndex(), 10);
    EXPECT_EQ(form->PanInput->CboMinute->currentIndex(), 20);
    EXPECT_TRUE(form->PanInput->RdoGong->isChecked());
    EXPECT_FALSE(form->PanInput->ChkRun->isChecked());
    EXPECT_EQ(form->chartCast, 1);
    EXPECT_NE(ChartText().find("庚午"), std::string::npos);
}

TEST_F(CalendarWindowTest, AClosedCalendarIsReleasedAndANewOneStartsFresh) {
    start();
    form->ShowCalendar();
    QPointer<TFrmWnl> first = FrmWnl;
    ClickDay(*first, 3);
    first->BitBtn3Click();
    first->close();
    // The handle is cleared at close, but the window itself is destroyed only by the deferred
    // delete.
    EXPECT_FALSE(FrmWnl);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    form->ShowCalendar();
    ASSERT_TRUE(FrmWnl);
    // The new calendar is compact with no last date, so neither the clicked day 3 nor the opened
    // range panel carries over.
    EXPECT_TRUE(FrmWnl->Compact);
    EXPECT_EQ(FrmWnl->LastJD, -1);
    EXPECT_EQ(FrmWnl->TxtLast->text(), "");
}

TEST_F(CalendarWindowTest, ClosingTheMainWindowEndsTheProgramWithTheCalendarOpen) {
    start();
    form->ShowCalendar();
    ASSERT_TRUE(FrmWnl->isVisible());
    bool timedOut = false;
    // Answers yes to the main window's close question.
    prompts.answers.push_back(true);
    // Posting the close with a zero timer makes it run inside the event loop that exec starts
    // below.
    QTimer::singleShot(0, form.get(), [this] { form->close(); });
    // A timer of this test alone: it must not fire into a later test.
    QTimer limit;
    limit.setSingleShot(true);
    // If closing the main window does not end the loop within 5 seconds, the loop is quit here and
    // the timeout is recorded.
    QObject::connect(&limit, &QTimer::timeout, qApp, [&timedOut] {
        timedOut = true;
        QApplication::quit();
    });
    limit.start(5000);
    QApplication::exec();
    EXPECT_FALSE(timedOut);
    EXPECT_FALSE(FrmWnl);
    form.reset();
}

TEST_F(CalendarWindowTest, Screenshot) {
    start();
    TypeBirth("2024", 2, 4, 17, 0);
    form->ShowCalendar();
    TFrmWnl& w = *FrmWnl;
    ClickDay(w, 1);
    ClickDay(w, 10);
    w.BitBtn3Click();
    QApplication::processEvents();
    const QImage shot = w.grab().toImage();
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/calendar_window.png")));
    // The fourth cell's upper line shows day 4 with its solar term.
    EXPECT_EQ(w.Page.Cells[3].Upper, "4 立春");
}

}  // namespace
}  // namespace qorvel
