// The annual spirit-star window over a report-source double, the main window's
// report of its flow moment, and the report list's items 3, 4 and 5.
#include <string>
#include <vector>

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTimer>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_date_duan.h"
#include "mainwindow/frm_liu_shen_sha.h"

namespace qorvel {
namespace {

// Stands in for the main window as report source. It records each withMarks request in order and
// answers with a fixed two-line report, with (用) after the star only when marks are asked for.
class FakeReportSource : public FlowStarReportSource {
public:
    std::vector<bool> asked;
    std::string FlowSpiritStarReport(bool withMarks) override {
        asked.push_back(withMarks);
        return withMarks ? "流年：甲辰\r\n吉神：天乙(用)、\r\n" : "流年：甲辰\r\n吉神：天乙、\r\n";
    }
};

TEST(FrmLiuShenShaTest, OpensWithTheGivenTextAndTheBoxRebuildsItWithOrWithoutMarks) {
    FakeReportSource source;
    TFrmLiuShenSha window(source);
    EXPECT_EQ(window.windowTitle().toStdString(), "流年神煞");
    EXPECT_EQ(window.CheckBox1->text().toStdString(), "显示喜、忌 ");
    EXPECT_FALSE(window.CheckBox1->isChecked());
    // The bottom panel has a fixed height of 35 pixels.
    EXPECT_EQ(window.Panel1->height(), 35);
    // SetText shows the given text without asking the source, and Text() returns it with CRLF
    // turned into LF.
    window.SetText("第一行\r\n第二行\r\n");
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(window.Text(), "第一行\n第二行\n");
    EXPECT_TRUE(source.asked.empty());
    // The memo fills the window above the panel.
    EXPECT_EQ(window.Memo1->geometry().bottom() + 1, window.Panel1->geometry().top());
    EXPECT_EQ(window.Panel1->geometry().bottom() + 1, window.height());

    // Each click asks the source again with the box's new state, true when ticking and false when
    // unticking, and the memo takes the answer.
    window.CheckBox1->click();
    EXPECT_EQ(source.asked, std::vector<bool>{true});
    EXPECT_EQ(window.Text(), "流年：甲辰\n吉神：天乙(用)、\n");
    window.CheckBox1->click();
    EXPECT_EQ(source.asked, (std::vector<bool>{true, false}));
    EXPECT_EQ(window.Text(), "流年：甲辰\n吉神：天乙、\n");
}

class FlowStarsTest : public MainWindowTest {
protected:
    // Casts a chart for 1990-05-17 10:30, then clears the prompts so later checks see only their
    // own. A failing ASSERT here leaves only this helper, not the test.
    void Cast() {
        TypeBirth("1990", 5, 17, 10, 30);
        form->PanInput->BtnPai->click();
        ASSERT_TRUE(form->chartCast) << prompts.LastText();
        prompts.clear();
    }
    // Builds a TShortDate from ints, narrowing each field to int16_t.
    static TShortDate Moment(int y, int m, int d, int h, int mi) {
        return {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d), static_cast<int16_t>(h),
                static_cast<int16_t>(mi)};
    }
};

TEST_F(FlowStarsTest, TheMainWindowReportsItsFlowMomentWithTheAskedMarks) {
    TFrmMain& f = start();
    f.flowMoment = Moment(2024, 3, 9, 14, 3);
    EXPECT_EQ(f.FlowSpiritStarReport(false), "");  // nothing cast yet
    Cast();
    uint8_t ok = 0;
    const std::string plain = gVornEx->AnnualSpiritStarReport(f.flowMoment, false, ok);
    const std::string marked = gVornEx->AnnualSpiritStarReport(f.flowMoment, true, ok);
    // The two engine reports must differ; otherwise matching the marked and plain answers below
    // would prove nothing.
    ASSERT_NE(plain, marked);
    EXPECT_EQ(f.FlowSpiritStarReport(false), plain);
    EXPECT_EQ(f.FlowSpiritStarReport(true), marked);
    // 30 February is not a real date, so the report is empty instead of the engine's text.
    f.flowMoment = Moment(2024, 2, 30, 14, 3);
    EXPECT_EQ(f.FlowSpiritStarReport(true), "");
}

TEST_F(FlowStarsTest, TheWindowOpensOnTheReportAndItsBoxAsksTheMainWindow) {
    TFrmMain& f = start();
    Cast();
    const TShortDate moment = Moment(2024, 3, 9, 14, 3);
    uint8_t ok = 0;
    const std::string marked = gVornEx->AnnualSpiritStarReport(moment, true, ok);
    bool opened = false;
    // ShowFlowSpiritStars returns true once the window is up and runs the callback on it. The
    // first text is unmarked, so no '(' appears in it.
    EXPECT_TRUE(f.ShowFlowSpiritStars(moment, [&](TFrmLiuShenSha& w) {
        opened = true;
        const std::string first = w.Text();
        EXPECT_NE(first.find("流年："), std::string::npos);
        EXPECT_EQ(first.find('('), std::string::npos);
        w.CheckBox1->click();
        // Memo1 shows LF line ends, so the engine's CRLF text is converted before comparing.
        QString expected = QString::fromStdString(marked);
        expected.replace("\r\n", "\n");
        EXPECT_EQ(w.Memo1->toPlainText(), expected);
        w.CheckBox1->click();
        EXPECT_EQ(w.Text(), first);
        const std::string shot = std::string(QORVEL_BUILD_DIR) + "/flow_spirit_stars_window.png";
        EXPECT_TRUE(w.grab().save(QString::fromStdString(shot)));
    }));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(prompts.calls.empty());
    // Opening the window stores the moment as flowMoment, which the box's later requests report
    // on.
    EXPECT_EQ(f.flowMoment, moment);

    // A moment before the birth: the engine's message, no window.
    EXPECT_FALSE(f.ShowFlowSpiritStars(Moment(1980, 1, 1, 0, 3), [](TFrmLiuShenSha&) { ADD_FAILURE(); }));
    // Exactly one prompt appears, the engine's message, and the callback never runs.
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "流年时间要在出生日期之后！");
}

// 流年神煞 on the board page: refused before a cast; after it the moment is
// the first day of the listed flow month moved on by the chosen day, at the
// chosen double hour, minute 3.
TEST_F(FlowStarsTest, TheBoardButtonOpensTheStarsOfTheListedMoment) {
    TFrmMain& f = start();
    ASSERT_NE(f.BtnLiuShen, nullptr);
    EXPECT_EQ(f.BtnLiuShen->text().toStdString(), "流年神煞");
    f.BtnLiuShenClick([](TFrmLiuShenSha&) { ADD_FAILURE(); });
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请先排一个正确的八字盘后才能看流年神煞！");
    EXPECT_EQ(prompts.calls[0].caption, "提示");
    prompts.clear();

    Cast();
    ASSERT_GT(f.CboLiuDay->count(), 3);
    f.CboLiuDay->setCurrentIndex(3);
    f.CboLiuHour->setCurrentIndex(7);
    // Day index 3 moves the flow month's first day on by three days, and hour index 7 gives hour
    // 14. So the expected moment is that first day at 14:03 plus three days, added through Julian
    // day numbers so that month ends roll over.
    TShortDate expected = Moment(f.flowMonthStart[0], f.flowMonthStart[1], f.flowMonthStart[2], 14, 3);
    expected = gVornEx->Calendar.JDToDate(gVornEx->Calendar.DateToJD(expected) + 3);
    std::string shown;
    f.BtnLiuShenClick([&](TFrmLiuShenSha& w) { shown = w.Text(); });
    // No prompt may follow the cast; the streamed text shows any stray message.
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_EQ(f.flowMoment, expected);
    uint8_t ok = 0;
    QString report = QString::fromStdString(gVornEx->AnnualSpiritStarReport(expected, false, ok));
    report.replace("\r\n", "\n");
    EXPECT_EQ(shown, report.toStdString());
}

TEST_F(FlowStarsTest, ReportListShowsTheChartReportsCaptionedWithTheirItems) {
    TFrmMain& f = start();
    Cast();
    // Each case pairs a report-list item number with the window caption and the engine method
    // whose report it should show.
    struct Case {
        int item;
        const char* caption;
        void (CVornEx::*report)(std::string&);
    };
    const Case cases[] = {{3, "小儿关煞", &CVornEx::ChildBarriersReport},
                          {4, "四柱五行量化", &CVornEx::ElementScoreReport},
                          {5, "其他四柱量化", &CVornEx::ElementBalanceReport}};
    for (const Case& c : cases) {
        std::string text;
        (gVornEx->*c.report)(text);
        QString expected = QString::fromStdString(text);
        expected.replace("\r\n", "\n");
        QComboBox* list = f.PanInput->CboOther;
        // Selects the entry by the item number stored as its data, not by its position in the
        // list.
        list->setCurrentIndex(list->findData(c.item));
        bool seen = false;
        // Queued before the activation so that it runs while FrmDateDuan is open. Closing the
        // window lets the activation return, after which the pointer is null.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmDateDuan, nullptr);
            seen = true;
            EXPECT_EQ(FrmDateDuan->windowTitle().toStdString(), c.caption);
            EXPECT_EQ(FrmDateDuan->Memo1->toPlainText(), expected);
            if (c.item == 3) {
                EXPECT_TRUE(FrmDateDuan->grab().save(
                    QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/child_barriers_report.png")));
            }
            FrmDateDuan->close();
        });
        // setCurrentIndex does not emit activated, so the signal is emitted directly, as a user's
        // choice would emit it.
        emit list->activated(list->currentIndex());
        EXPECT_TRUE(seen) << c.caption;
        EXPECT_EQ(FrmDateDuan, nullptr);
    }
    EXPECT_TRUE(prompts.calls.empty());
    EXPECT_FALSE(f.ShowChartReport(7));
}

}  // namespace
}  // namespace qorvel
