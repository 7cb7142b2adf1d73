// The Qt prompts, answered by a timer that presses a button of the box shown.
#include "mainwindow/qt_prompts.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace qorvel {

namespace {

// Runs `act` on the first modal box once it is up.
template <class Box>
void WhenShown(std::function<void(Box*)> act) {
    QTimer::singleShot(0, [act] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<Box*>(w); box && box->isVisible()) {
                act(box);
                return;
            }
    });
}

}  // namespace

TEST(QtPrompts, QuestionWithCaptionIconAndDefaultNo) {
    QtPrompts prompts;
    QString caption, text, yes, no;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    bool noIsDefault = false;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        caption = box->windowTitle();
        text = box->text();
        icon = box->icon();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        yes = box->button(QMessageBox::Yes)->text();
        no = box->button(QMessageBox::No)->text();
        box->button(QMessageBox::Yes)->click();
    });
    EXPECT_TRUE(prompts.Ask("确定要关闭软件吗？", "关闭", Prompts::Icon::Warning, true));
    EXPECT_EQ(caption, QStringLiteral("关闭"));
    EXPECT_EQ(text, QStringLiteral("确定要关闭软件吗？"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_TRUE(noIsDefault);
    EXPECT_EQ(yes, QStringLiteral("是(&Y)"));
    EXPECT_EQ(no, QStringLiteral("否(&N)"));

    WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::No)->click(); });
    EXPECT_FALSE(prompts.Ask("<b>x</b>", "提示", Prompts::Icon::Question));
}

TEST(QtPrompts, InputBoxConfirmedAndCancelled) {
    QtPrompts prompts;
    QString okText;
    WhenShown<QInputDialog>([&okText](QInputDialog* d) {
        okText = d->okButtonText();
        d->setTextValue(QStringLiteral("宁乡"));
        d->accept();
    });
    std::string value;
    EXPECT_TRUE(prompts.Input("输入", "输入县、市、区名：", value));
    EXPECT_EQ(value, "宁乡");
    EXPECT_EQ(okText, QStringLiteral("确定"));

    WhenShown<QInputDialog>([](QInputDialog* d) { d->reject(); });
    value = "原样";
    EXPECT_FALSE(prompts.Input("输入", "输入县、市、区名：", value));
    EXPECT_EQ(value, "原样");
}

}  // namespace qorvel
