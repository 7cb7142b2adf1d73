// The He Tu and Luo Shu window, the surname game and the child-sex window,
// each opened through its command of the main window.
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "drawing/he_luo.h"
#include "mainwindow/click_label.h"
#include "mainwindow/frm_he_luo.h"
#include "mainwindow/frm_huai_yun.h"
#include "mainwindow/frm_main_fixture.h"
#include "mainwindow/frm_test_name.h"
#include "mainwindow/knowledge_pictures.h"

namespace qorvel {
namespace {

// Runs a modal window opened by a command: the check runs once it is open, then it is closed.
template <typename Window>
void RunOpened(Window*& open, const std::function<void()>& command, const std::function<void(Window&)>& check) {
    // The timer is queued before the command because the command blocks in the window's modal
    // loop; the zero-delay timer fires inside that loop once the window is up. ASSERT_NE leaves
    // only the lambda, so ran stays false and is reported below.
    bool ran = false;
    QTimer::singleShot(0, [&] {
        ASSERT_NE(open, nullptr);
        check(*open);
        ran = true;
        // Reject ends the modal loop so the command returns; it is skipped when the check has
        // already closed the window.
        if (open && open->isVisible()) open->reject();
    });
    command();
    EXPECT_TRUE(ran);
    // The command is expected to clear the window pointer once it returns.
    EXPECT_EQ(open, nullptr);
}

void Shoot(QWidget& window, const char* name) {
    // Screenshots go to a shots folder in the build tree for inspection; whether the save succeeds
    // is not checked.
    const std::filesystem::path dir = std::filesystem::path(QORVEL_BUILD_DIR) / "shots";
    std::filesystem::create_directories(dir);
    window.grab().save(QString::fromStdString((dir / name).string()));
}

using KnowledgeWindowsTest = MainWindowTest;

TEST(KnowledgePictures, DecodeAtTheirSizes) {
    struct Case {
        const char* name;
        QSize size;
    };
    for (const Case& c : {Case{"heluo", {600, 600}}, Case{"boy", {250, 350}}, Case{"girl", {250, 350}}}) {
        const QImage picture = KnowledgePicture(c.name);
        ASSERT_FALSE(picture.isNull()) << c.name;
        EXPECT_EQ(picture.size(), c.size) << c.name;
    }
    // Any other name gives a null image.
    EXPECT_TRUE(KnowledgePicture("other").isNull());
    // The boy's background is blue, the girl's pink.
    const QColor boy = KnowledgePicture("boy").pixelColor(5, 5);
    const QColor girl = KnowledgePicture("girl").pixelColor(5, 5);
    EXPECT_GT(boy.blue(), boy.red());
    EXPECT_GT(girl.red(), girl.blue());
}

TEST_F(KnowledgeWindowsTest, HeLuoShowsTheCombinedPictureAndTheDiagrams) {
    start();
    RunOpened<TFrmHeLuo>(
        FrmHeLuo, [&] { form->mlpicClick(); },
        [&](TFrmHeLuo& w) {
            EXPECT_EQ(w.windowTitle(), "河图与洛书");
            EXPECT_EQ(w.img1->size(), QSize(600, 600));
            const QImage opened = w.Picture();
            QImage heluo = KnowledgePicture("heluo");
            ASSERT_FALSE(heluo.isNull());
            // Both images are converted to RGB32 so that only pixels are compared, not the stored
            // format.
            EXPECT_EQ(opened.convertToFormat(QImage::Format_RGB32), heluo.convertToFormat(QImage::Format_RGB32));
            Shoot(w, "heluo_combined.png");

            // Label1 shows the He Tu, which must match a fresh drawing into a new blank image
            // exactly, format included.
            w.Label1->onClick();
            QImage heTu = NewHeLuoImage();
            DrawHeTu(heTu);
            EXPECT_EQ(w.Picture(), heTu);
            Shoot(w, "heluo_hetu.png");

            w.Label2->onClick();
            QImage luoShu = NewHeLuoImage();
            DrawLuoShu(luoShu);
            EXPECT_EQ(w.Picture(), luoShu);
            Shoot(w, "heluo_luoshu.png");

            // Going through Label1 first shows that Label3 switches back from a diagram rather
            // than leaving the picture unchanged.
            w.Label1->onClick();
            w.Label3->onClick();
            EXPECT_EQ(w.Picture().convertToFormat(QImage::Format_RGB32), opened.convertToFormat(QImage::Format_RGB32));
            EXPECT_NE(w.Picture(), heTu);
        });
}

TEST_F(KnowledgeWindowsTest, SurnameGameNamesTheSurname) {
    start();
    RunOpened<TFrmTestName>(
        FrmTestName, [&] { form->TmnuTnameClick(); },
        [&](TFrmTestName& w) {
            EXPECT_EQ(w.windowTitle(), "巧猜姓氏");
            // The count starts at table 7 and falls by one with each "no".
            EXPECT_EQ(w.Panel1->text(), "倒数 第7 张表");
            EXPECT_EQ(w.GridName->item(0, 0)->text(), "孔");
            EXPECT_EQ(w.GridName->item(7, 7)->text(), "萧");
            EXPECT_TRUE(w.Timer1->isActive());
            EXPECT_EQ(w.Timer1->interval(), 500);
            // Ticks are driven directly instead of waiting for the 500 ms timer; two of them leave
            // column 1 current.
            w.Timer1Timer();
            w.Timer1Timer();
            EXPECT_EQ(w.GridName->currentColumn(), 1);
            Shoot(w, "surname_game.png");

            // Six "no" answers step from table 7 down to table 1, whose first cell is 白.
            for (int i = 0; i < 6; ++i) w.Btnno->click();
            EXPECT_EQ(w.Panel1->text(), "倒数 第1 张表");
            EXPECT_EQ(w.GridName->item(0, 0)->text(), "白");
            w.Btnok->click();
            EXPECT_EQ(w.Panel1->text(), "你姓:白");
            EXPECT_FALSE(w.Btnok->isEnabled());
            EXPECT_FALSE(w.Timer1->isActive());
            ASSERT_FALSE(prompts.calls.empty());
            EXPECT_EQ(prompts.calls.back().text, "你姓:白");
            EXPECT_EQ(prompts.calls.back().caption, "猜中");

            w.BtnReset->click();
            EXPECT_TRUE(w.Btnok->isEnabled());
            // Seven "no" answers pass every table, so no surname is left.
            for (int i = 0; i < 7; ++i) w.Btnno->click();
            EXPECT_EQ(prompts.calls.back().text, "你的姓不在本字库中!");
            EXPECT_EQ(prompts.calls.back().caption, "意外");
        });
}

TEST_F(KnowledgeWindowsTest, ChildSexWindowAnswersAndRefusesTheEmptyMonth) {
    start();
    RunOpened<TFrmHuaiYun>(
        FrmHuaiYun, [&] { form->TnumhyClick(); },
        [&](TFrmHuaiYun& w) {
            EXPECT_EQ(w.windowTitle(), "测怀孕");
            EXPECT_EQ(w.CboAge->currentText(), "25岁");
            // Thirteen rows: row r is month r+1 for the twelve months, and row 12 is the one the
            // window refuses.
            EXPECT_EQ(w.LstMonth->count(), 13);
            EXPECT_EQ(w.TxtSex->text(), "25岁二月怀孕 生男孩！");
            EXPECT_TRUE(w.ShowsBoy());
            ASSERT_FALSE(w.Img->pixmap().isNull());
            Shoot(w, "child_sex.png");

            // The age combo counts from 18: index 3 is 21 and index 27 is 45, so the default 25
            // sits at index 7.
            w.CboAge->setCurrentIndex(3);  // 21岁
            w.LstMonth->setCurrentRow(4);
            EXPECT_EQ(w.TxtSex->text(), "21岁五月怀孕 生女孩！");
            EXPECT_FALSE(w.ShowsBoy());
            Shoot(w, "child_sex_girl.png");
            // No prompt has appeared so far, so the one counted below comes from the refused
            // choice.
            EXPECT_TRUE(prompts.calls.empty());

            w.CboAge->setCurrentIndex(27);  // 45岁
            w.LstMonth->setCurrentRow(12);
            // Exactly one prompt appears, and the answer shown stays the last accepted one.
            ASSERT_EQ(prompts.calls.size(), 1u);
            EXPECT_EQ(prompts.calls[0].text, "母亲年龄在18-45岁，并且要选择怀孕月份！");
            EXPECT_EQ(prompts.calls[0].caption, "岁数");
            EXPECT_EQ(w.TxtSex->text(), "21岁五月怀孕 生女孩！");
        });
}

}  // namespace
}  // namespace qorvel
