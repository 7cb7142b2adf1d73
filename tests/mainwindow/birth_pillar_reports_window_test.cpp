// The report list's 年月日时断命, 六十甲子性格断 and 一柱论命: each opens the
// report window with its caption and the engine's text of the cast chart.
#include <string>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QTimer>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_date_duan.h"

namespace qorvel {

namespace {

// Fixture that adds a cast step to the main-window fixture. The report list refuses every item
// until a chart exists, so tests must cast before choosing a report.
class BirthPillarReportWindowTest : public MainWindowTest {
protected:
    // Casts a fixed birth, 1990-05-17 10:30. The assert prints the last prompt if casting failed,
    // and clearing the prompts lets later checks count from zero.
    void Cast() {
        TypeBirth("1990", 5, 17, 10, 30);
        form->PanInput->BtnPai->click();
        ASSERT_TRUE(form->chartCast) << prompts.LastText();
        prompts.clear();
    }
};

// Drops the carriage return of each CRLF pair, so the engine's text can be compared with the
// editor's plain text. The search resumes at the same index, so adjacent pairs are both caught:
// "a\r\n\r\nb" becomes "a\n\nb".
std::string Plain(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    return text;
}

TEST_F(BirthPillarReportWindowTest, EachItemShowsItsReportUnderItsCaption) {
    TFrmMain& f = start();
    QComboBox* list = f.PanInput->CboOther;
    struct Item {
        int data;
        const char* caption;
        std::string (*report)(const CVornEx&);
        const char* shot;
    };
    // data is the item's value in the combo box, not its row; each row is found by findData.
    const Item items[] = {
        {0, "年月日时断命",
         [](const CVornEx& e) {
             std::string t;
             EXPECT_TRUE(e.BirthDateVerdictReport(t));
             return t;
         },
         "birth_date_verdict.png"},
        {2, "六十甲子性格断",
         [](const CVornEx& e) {
             std::string t;
             e.JiaziCharacterReport(t);
             return t;
         },
         "jiazi_character.png"},
        {6, "一柱论命",
         [](const CVornEx& e) {
             std::string t;
             e.OnePillarReading(t);
             return t;
         },
         "one_pillar.png"},
    };
    // Before a cast every item is refused.
    list->setCurrentIndex(list->findData(0));
    f.CboOtherClick();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请先排一个正确的盘");
    EXPECT_EQ(FrmDateDuan, nullptr);

    Cast();
    // Pictures of the three windows for a look by eye, in the build folder.
    const std::string shots = std::string(QORVEL_BUILD_DIR) + "/";
    for (const Item& item : items) {
        SCOPED_TRACE(item.caption);
        const int index = list->findData(item.data);
        ASSERT_GE(index, 0);
        EXPECT_EQ(list->itemText(index).toStdString(), item.caption);
        list->setCurrentIndex(index);
        std::string caption, text;
        // The report window opens inside CboOtherClick, so this check is queued to run from the
        // event loop while the window is up. It copies the caption and text, saves a picture and
        // closes the window.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(FrmDateDuan, nullptr);
            caption = FrmDateDuan->windowTitle().toStdString();
            text = FrmDateDuan->Memo1->toPlainText().toStdString();
            EXPECT_TRUE(FrmDateDuan->grab().toImage().save(QString::fromStdString(shots + item.shot)));
            FrmDateDuan->close();
        });
        f.CboOtherClick();
        EXPECT_EQ(FrmDateDuan, nullptr);
        EXPECT_EQ(caption, item.caption);
        // The expected text comes from the same engine, so this checks that the window shows the
        // report unchanged apart from line ends.
        const std::string want = Plain(item.report(*gVornEx));
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(text, want);
    }
    EXPECT_TRUE(prompts.calls.empty());
}

}  // namespace

}  // namespace qorvel
