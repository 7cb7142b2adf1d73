// After a cast only the picture of the page in view is drawn: the others are
// drawn when their page opens or when a click, a copy or a save needs them.
#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QTabWidget>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"

namespace qorvel {

namespace {

bool Drawn(const QLabel* label) { return !label->pixmap().isNull(); }

void Click(QWidget* w, int x, int y) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const QPointF local(x, y);
        QMouseEvent event(type, local, w->mapToGlobal(local), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::MouseButtons(Qt::LeftButton) : Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }
}

}  // namespace

class CastPicturesTest : public MainWindowTest {
protected:
    TFrmMain& Cast(const char* year) {
        TFrmMain& f = form ? *form : start();
        TypeBirth(year, 8, 21, 6, 45);
        f.PanInput->BtnPai->click();
        EXPECT_TRUE(f.chartCast) << prompts.LastText();
        return f;
    }
};

TEST_F(CastPicturesTest, OnlyThePageInViewIsDrawnAndTheOthersWhenTheyOpen) {
    TFrmMain& f = Cast("1984");
    ASSERT_EQ(f.PageControl->currentIndex(), 0);
    for (QLabel* label : {f.LblVorn, f.LblGong12, f.LblVornPan, f.LblLiuShi})
        EXPECT_FALSE(Drawn(label)) << label->objectName().toStdString();
    // Each page draws its picture when it opens.
    const struct {
        int page;
        QLabel* label;
    } pages[] = {{1, f.LblVorn}, {2, f.LblGong12}, {4, f.LblVornPan}, {5, f.LblLiuShi}};
    for (const auto& p : pages) {
        f.PageControl->setCurrentIndex(p.page);
        EXPECT_TRUE(Drawn(p.label)) << p.page;
    }
    // A cast with the board in view draws the board at once, and nothing else.
    f.PageControl->setCurrentIndex(4);
    const QImage board = f.LblVornPan->pixmap().toImage();
    TypeBirth("1990", 5, 20, 10, 27);
    const qint64 palace = f.LblGong12->pixmap().cacheKey();
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    EXPECT_NE(f.LblVornPan->pixmap().toImage(), board);
    // The palace page is not drawn yet, and keeps nothing of the chart before.
    EXPECT_TRUE(f.LblGong12->pixmap().isNull());
    f.PageControl->setCurrentIndex(2);
    EXPECT_TRUE(Drawn(f.LblGong12));
    EXPECT_NE(f.LblGong12->pixmap().cacheKey(), palace);
}

// The board's click regions are there for the first click, page opened or not.
TEST_F(CastPicturesTest, ABoardClickRightAfterTheCastSelectsItsYear) {
    TFrmMain& f = Cast("1984");
    // Where the year item lies: from a board drawn the same way by another cast.
    f.PageControl->setCurrentIndex(4);
    TClickVorn_Data::Rect r;
    gVornEx->GetBoardItemRect(TClickVorn_Data::kFirstYearItem + 30, r);
    ASSERT_GT(r.Right, r.Left);
    f.PageControl->setCurrentIndex(0);
    Cast("1984");
    Click(f.LblVornPan, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    const int age = gVornEx->SelectedYearAge();
    ASSERT_GT(age, 0);
    EXPECT_EQ(f.CboLiuYear->currentIndex(), age - 1);
    EXPECT_TRUE(Drawn(f.LblVornPan));
}

// Copy and save take the picture drawn first.
TEST_F(CastPicturesTest, CopyDrawsAPictureNotYetDrawn) {
    TFrmMain& f = Cast("1984");
    ASSERT_FALSE(Drawn(f.LblGong12));
    f.findChild<QAction*>("PopMenuGongCopy")->trigger();
    EXPECT_TRUE(Drawn(f.LblGong12));
    EXPECT_EQ(desktop.clipboard.image, f.ImgGong12.Image);
    EXPECT_FALSE(desktop.clipboard.image.isNull());
}

}  // namespace qorvel
