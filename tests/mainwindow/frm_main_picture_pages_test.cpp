// The four picture pages of the main window: their places, the pictures drawn
// after a cast, the refusals without a chart and a screenshot of the pages.
#include <string>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/app_services.h"

namespace qorvel {

namespace {

// True when the picture holds more than one colour.
bool HasDrawing(const QImage& image) {
    if (image.isNull()) return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first) return true;
    return false;
}

}  // namespace

TEST_F(MainWindowTest, PicturePagesStandInTheirPlaces) {
    TFrmMain& f = start();
    const char* names[] = {"八字分析", "图解八字", "十二宫神煞", "解释程序", "八字命盘", "流日流时"};
    ASSERT_EQ(f.PageControl->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.PageControl->tabText(i).toStdString(), names[i]) << i;
    EXPECT_EQ(f.CboGongAge->count(), 150);
    EXPECT_EQ(f.CboGongAge->itemText(149).toStdString(), "150岁");
    EXPECT_EQ(f.GrpShowStyle->count(), 7);
    EXPECT_EQ(f.GrpShowStyle->itemText(6).toStdString(), "极简盘式");
}

TEST_F(MainWindowTest, RefusalsWithoutAChart) {
    TFrmMain& f = start();
    struct Case {
        const char* button;
        const char* text;
    };
    f.GrpShowStyle->setCurrentIndex(1);
    emit f.GrpShowStyle->activated(1);
    EXPECT_EQ(prompts.LastText(), "请先排一个正确的盘");
    emit f.CboGongAge->activated(3);
    EXPECT_EQ(prompts.LastText(), "请先排一个正确的八字盘！");
    for (const Case c : {Case{"BtnFlowChart", "请先输入日期，排一个正确的“八字盘”才能接着排流年盘！"},
                         Case{"BtnFlowNow", "请先输入日期，排一个正确的“八字盘”才能接着排流年盘！"}}) {
        auto* button = f.findChild<QPushButton*>(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        button->click();
        EXPECT_EQ(prompts.LastText(), c.text) << c.button;
    }
}

// "现在时间" asks first, then puts the clock's time into the birth fields and casts nothing.
TEST_F(MainWindowTest, NowTimeAsksAndCastsNothing) {
    TFrmMain& f = start();
    TypeBirth("1984", 8, 21, 6, 45);
    auto* now = f.findChild<QAction*>("N29");
    ASSERT_NE(now, nullptr);
    prompts.answers.push_back(false);
    now->trigger();
    EXPECT_EQ(prompts.LastText(), "确定要把右边出生时间改成当前电脑时间吗?");
    EXPECT_EQ(f.PanInput->EdtYear->text().toStdString(), "1984");
    prompts.answers.push_back(true);
    now->trigger();
    const ClockTime t = clock.LocalNow();
    EXPECT_EQ(f.PanInput->EdtYear->text().toInt(), t.Year);
    EXPECT_EQ(f.PanInput->CboM->currentIndex(), t.Month - 1);
    EXPECT_EQ(f.PanInput->CboD->currentIndex(), t.Day - 1);
    EXPECT_EQ(f.PanInput->CboMinute->currentIndex(), t.Minute);
    EXPECT_FALSE(f.chartCast);
}

TEST_F(MainWindowTest, PicturesAreDrawnAfterACast) {
    TFrmMain& f = start();
    f.showNormal();
    // The engine holds the board picture's height from the start.
    EXPECT_EQ(gVornEx->PictureState.BoardHeight, f.ImgVornPan.Height());
    TypeBirth("1984", 8, 21, 6, 45);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast) << prompts.LastText();

    // The palace picture of the engine's age, the board and the flow chart.
    const int age = gVornEx->GetCurrentAge();
    EXPECT_EQ(f.CboGongAge->currentIndex() + 1, (age >= 1 && age <= 150) ? age : 1);
    for (QLabel* label : {f.LblVorn, f.LblGong12, f.LblVornPan, f.LblLiuShi})
        EXPECT_TRUE(HasDrawing(label->pixmap().toImage())) << label->objectName().toStdString();

    // Another style draws the board again; another age the palace picture.
    const QImage before = f.ImgVornPan.Image.copy();
    f.GrpShowStyle->setCurrentIndex(1);
    emit f.GrpShowStyle->activated(1);
    EXPECT_NE(f.ImgVornPan.Image, before);
    const QImage palace = f.ImgGong12.Image.copy();
    f.CboGongAge->setCurrentIndex(f.CboGongAge->currentIndex() == 9 ? 10 : 9);
    emit f.CboGongAge->activated(f.CboGongAge->currentIndex());
    EXPECT_NE(f.ImgGong12.Image, palace);

    // The screenshots of the board and the flow-chart pages.
    f.resize(1366, 708);
    for (int page : {1, 2, 4, 5}) {
        f.PageControl->setCurrentIndex(page);
        QApplication::processEvents();
        const QImage shot = f.grab().toImage();
        EXPECT_TRUE(shot.save(
            QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/picture_page_" + std::to_string(page) + ".png")));
    }
}

}  // namespace qorvel
