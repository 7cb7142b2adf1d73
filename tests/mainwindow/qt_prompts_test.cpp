// The Qt prompts, answered by a timer that presses a button of the box shown.
#include "mainwindow/qt_prompts.h"

#include "mainwindow/dialog_frame.h"
#include "mainwindow/screen_fit.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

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

// A box is wide enough for the window manager to show its whole caption,
// however short its text, and offers no resizing.
TEST(QtPrompts, BoxesAreAsWideAsTheirCaptions) {
    QtPrompts prompts;
    struct Shown {
        int width = 0, needed = 0;
        bool fixed = false;
    };
    auto measure = [](QWidget* box, Shown& shown) {
        shown.width = box->width();
        shown.needed = CaptionWidth(box, box->windowTitle());
        shown.fixed = box->minimumSize() == box->maximumSize();
    };
    Shown notice, message, ask, input;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        measure(box, notice);
        box->accept();
    });
    prompts.Notice("完成");
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        measure(box, message);
        box->accept();
    });
    prompts.Message("好", "一个相当长的标题，比正文长得多的标题", Prompts::Icon::Error);
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        measure(box, ask);
        box->button(QMessageBox::No)->click();
    });
    prompts.Ask("是否？", "关闭", Prompts::Icon::Question);
    WhenShown<QInputDialog>([&](QInputDialog* d) {
        measure(d, input);
        d->reject();
    });
    std::string value;
    prompts.Input("输入县、市、区名的一个比较长的标题", "县：", value);
    for (const Shown* s : {&notice, &message, &ask, &input}) {
        EXPECT_GE(s->width, s->needed);
        EXPECT_TRUE(s->fixed);
    }
    // The caption width grows with the caption.
    QWidget probe;
    EXPECT_GT(CaptionWidth(&probe, QStringLiteral("自定义地点、经纬度")), CaptionWidth(&probe, QStringLiteral("输入")));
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

TEST(QtPrompts, AnInputBoxOfARunningTaskCanStopItAndLeavesItsWindowFree) {
    QWidget window;
    window.show();
    QtPrompts prompts(&window);
    std::string value;
    // 停止运行 ends the box; the window behind it is not blocked meanwhile.
    bool modal = true;
    WhenShown<QInputDialog>([&modal](QInputDialog* d) {
        modal = d->isModal() || QApplication::activeModalWidget() != nullptr;
        auto* stop = d->findChild<QPushButton*>("StopRunButton");
        ASSERT_NE(stop, nullptr);
        EXPECT_EQ(stop->text(), QStringLiteral("停止运行"));
        stop->click();
    });
    EXPECT_EQ(prompts.InputOrStop("Qorvel周易软件", "?", value, [] { return false; }), Prompts::InputEnd::kStop);
    EXPECT_FALSE(modal);
    // A stop asked for elsewhere (the window's own 取消, or its close) closes the box.
    bool stopped = false;
    QTimer::singleShot(100, [&stopped] { stopped = true; });
    EXPECT_EQ(prompts.InputOrStop("Qorvel周易软件", "?", value, [&stopped] { return stopped; }),
              Prompts::InputEnd::kStop);
    // No box once the task is stopped.
    EXPECT_EQ(prompts.InputOrStop("Qorvel周易软件", "?", value, [] { return true; }), Prompts::InputEnd::kStop);
    // 确定 and 取消 as in the plain input box.
    WhenShown<QInputDialog>([](QInputDialog* d) {
        d->setTextValue(QStringLiteral("好"));
        d->accept();
    });
    EXPECT_EQ(prompts.InputOrStop("Qorvel周易软件", "?", value, [] { return false; }), Prompts::InputEnd::kConfirmed);
    EXPECT_EQ(value, "好");
    WhenShown<QInputDialog>([](QInputDialog* d) { d->reject(); });
    EXPECT_EQ(prompts.InputOrStop("Qorvel周易软件", "?", value, [] { return false; }), Prompts::InputEnd::kCancelled);
}

// A text of millions of characters, from a script or a file, reaches the box
// bounded: the box lays out a few hundred characters and fits the screen.
TEST(QtPrompts, HugeTextsAreBoundedAndTheBoxesFitTheScreen) {
    QtPrompts prompts;
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    struct Seen {
        qsizetype chars = 0;
        QSize size;
    };
    const auto fits = [&](const Seen& seen, const char* what) {
        EXPECT_GT(seen.chars, 0) << what;
        EXPECT_LE(seen.chars, 2000) << what;
        EXPECT_LE(seen.size.width(), screen.width()) << what;
        EXPECT_LE(seen.size.height(), screen.height()) << what;
    };
    std::string huge;
    for (int i = 0; i < 1000000; ++i) huge += "错";
    const std::string latin(1000000, 'x');
    std::string lines;
    for (int i = 0; i < 10000; ++i) lines += "一行\n";
    for (const std::string* text : std::initializer_list<const std::string*>{&huge, &latin, &lines}) {
        Seen seen;
        WhenShown<QMessageBox>([&seen](QMessageBox* box) {
            seen = {box->text().size(), box->size()};
            box->accept();
        });
        prompts.Notice(*text);
        fits(seen, ("notice " + text->substr(0, 6)).c_str());

        WhenShown<QInputDialog>([&seen](QInputDialog* d) {
            seen = {d->labelText().size(), d->size()};
            d->reject();
        });
        std::string value;
        EXPECT_FALSE(prompts.Input("Qorvel周易软件", *text, value));
        fits(seen, ("input " + text->substr(0, 6)).c_str());
    }
}

}  // namespace qorvel

namespace qorvel {

// A box or file dialog is owned by the window that asks: a window that stays
// on top asks through its own prompts; a modal dialog open over the main
// window owns what the program's prompts show meanwhile. A box owned by
// another window would open behind one that stays on top.
TEST(QtPrompts, BoxesAndFileDialogsBelongToTheWindowThatAsks) {
    QWidget main;
    main.show();
    QtPrompts prompts(&main);
    QWidget onTop(nullptr, Qt::Window | Qt::WindowStaysOnTopHint);
    onTop.show();
    WindowPrompts own(prompts, &onTop);

    QWidget* owner = nullptr;
    WhenShown<QMessageBox>([&owner](QMessageBox* box) {
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    own.Message("流日时间应当在出生日之后。", "流日错误", Prompts::Icon::Error);
    EXPECT_EQ(owner, &onTop);

    owner = nullptr;
    WhenShown<QMessageBox>([&owner](QMessageBox* box) {
        owner = box->parentWidget();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(own.Ask("准备开始打印吗?", "打印", Prompts::Icon::Information));
    EXPECT_EQ(owner, &onTop);

    owner = nullptr;
    WhenShown<QFileDialog>([&owner](QFileDialog* dialog) {
        owner = dialog->parentWidget();
        dialog->reject();
    });
    Prompts::FileRequest request;
    request.caption = "另存为Bmp图片";
    request.filter = "bmp格式 (*.bmp)";
    EXPECT_EQ(own.SaveFile(request), "");
    EXPECT_EQ(owner, &onTop);

    // The program's prompts while a modal dialog is open: the dialog owns the box.
    QDialog modal(&main);
    modal.setModal(true);
    modal.show();
    QApplication::processEvents();
    owner = nullptr;
    WhenShown<QMessageBox>([&owner](QMessageBox* box) {
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    prompts.Notice("已保存！");
    EXPECT_EQ(owner, &modal);
    modal.hide();

    // A window's own prompts while it is not shown: the main window owns the box.
    onTop.hide();
    QApplication::processEvents();
    owner = nullptr;
    WhenShown<QMessageBox>([&owner](QMessageBox* box) {
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    own.Notice("已保存！");
    EXPECT_EQ(owner, &main);
}

// A box the main window asks for while a window that stays on top (the tips)
// is shown stays on top as well, so it opens above that window; so do the
// file, font, colour and folder dialogs. Without such a window it does not.
TEST(QtPrompts, BoxesComeAboveAWindowThatStaysOnTop) {
    QWidget main;
    main.show();
    QtPrompts prompts(&main);
    QWidget tips(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    auto onTop = [](QWidget* w) { return bool(w->windowFlags() & Qt::WindowStaysOnTopHint); };
    for (bool tipsShown : {true, false}) {
        SCOPED_TRACE(tipsShown);
        tips.setVisible(tipsShown);
        QApplication::processEvents();
        bool boxOnTop = !tipsShown;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            boxOnTop = onTop(box);
            box->button(QMessageBox::Ok)->click();
        });
        prompts.Message("案例数据库正被其他程序占用。", "保存", Prompts::Icon::Error);
        EXPECT_EQ(boxOnTop, tipsShown);
        bool dialogOnTop = !tipsShown;
        WhenShown<QFileDialog>([&](QFileDialog* dialog) {
            dialogOnTop = onTop(dialog);
            dialog->reject();
        });
        EXPECT_EQ(prompts.ChooseFolder("选择文件夹", "/tmp"), "");
        EXPECT_EQ(dialogOnTop, tipsShown);
        bool colourOnTop = !tipsShown;
        WhenShown<QColorDialog>([&](QColorDialog* dialog) {
            colourOnTop = onTop(dialog);
            dialog->reject();
        });
        int rgb = 0x123456;
        EXPECT_FALSE(prompts.ChooseColor(rgb));
        EXPECT_EQ(rgb, 0x123456);
        EXPECT_EQ(colourOnTop, tipsShown);
    }
}

// The program's own dialogs (a window built on QDialog, opened by its handler
// rather than through the prompts) come above such a window as well.
TEST(QtPrompts, OwnDialogsComeAboveAWindowThatStaysOnTop) {
    // As the program has them: the screen fit, which takes the show event itself, and this after it.
    ScreenFitGuard screenFit;
    const std::unique_ptr<QObject> onTop = KeepDialogsAboveOnTopWindows();
    QWidget main;
    main.show();
    QWidget tips(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint);
    for (bool tipsShown : {true, false}) {
        SCOPED_TRACE(tipsShown);
        tips.setVisible(tipsShown);
        QApplication::processEvents();
        QDialog settings(&main);
        settings.setWindowTitle(QString::fromUtf8("用神设置"));
        bool shownOnTop = !tipsShown;
        QTimer::singleShot(0, &settings, [&] {
            shownOnTop = bool(settings.windowHandle()->flags() & Qt::WindowStaysOnTopHint);
            settings.reject();
        });
        settings.exec();
        EXPECT_EQ(shownOnTop, tipsShown);
    }
}

}  // namespace qorvel
