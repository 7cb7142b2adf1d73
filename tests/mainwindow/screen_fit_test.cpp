// Windows on a screen lower than they are: a fixed dialog keeps its size
// while the screen holds it, else it is cut to the screen and its contents
// scroll with the buttons in sight; the settings dialog does so.
#include "mainwindow/screen_fit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "frm_main_fixture.h"
#include "mainwindow/frm_set.h"

namespace qorvel {

namespace {

// A dialog of fixed size whose contents are `height` high, over one button.
struct TallDialog {
    explicit TallDialog(int height) {
        auto* contents = new QWidget;
        contents->setMinimumSize(400, height);
        auto* column = new QVBoxLayout(&dialog);
        area = new ContentScrollArea(contents, &dialog);
        column->addWidget(area);
        button = new QPushButton(QStringLiteral("保存设置(&S)"), &dialog);
        column->addWidget(button);
        column->setSizeConstraint(QLayout::SetFixedSize);
        dialog.adjustSize();
        FitToScreen(&dialog);
    }
    QDialog dialog;
    ContentScrollArea* area = nullptr;
    QPushButton* button = nullptr;
};

bool Inside(const QWidget* window, const QWidget* control) {
    return window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
}

}  // namespace

TEST(ScreenFit, FixedDialogKeepsItsSizeWhereTheScreenHoldsIt) {
    TallDialog small(200);
    const QSize layoutSize = small.dialog.layout()->sizeHint();
    small.dialog.show();
    QApplication::processEvents();
    EXPECT_EQ(small.dialog.size(), layoutSize);
    EXPECT_EQ(small.dialog.layout()->sizeConstraint(), QLayout::SetFixedSize);
    EXPECT_FALSE(small.area->verticalScrollBar()->isVisible());
}

TEST(ScreenFit, TallDialogIsCutToTheScreenAndItsContentsScroll) {
    const QSize room = ScreenRoom(nullptr);
    TallDialog tall(room.height() + 300);
    tall.dialog.show();
    QApplication::processEvents();
    EXPECT_LE(tall.dialog.height(), room.height());
    EXPECT_LE(tall.dialog.width(), room.width());
    EXPECT_TRUE(Inside(&tall.dialog, tall.button));
    EXPECT_TRUE(tall.area->verticalScrollBar()->isVisible());
    // The contents are whole in width: no sideways scrolling.
    EXPECT_FALSE(tall.area->horizontalScrollBar()->isVisible());
}

// The chart-settings dialog on a screen lower than it: every button in sight.
TEST_F(MainWindowTest, SettingsDialogFitsTheScreen) {
    TFrmSet dialog(prompts);
    dialog.show();
    QApplication::processEvents();
    const QSize room = ScreenRoom(&dialog);
    EXPECT_LE(dialog.height(), room.height());
    EXPECT_LE(dialog.width(), room.width());
    for (const QWidget* b : {dialog.Btnok, dialog.Btncancel, dialog.Button1, dialog.Button2})
        EXPECT_TRUE(Inside(&dialog, b)) << b->objectName().toStdString();
    dialog.reject();
}

}  // namespace qorvel
