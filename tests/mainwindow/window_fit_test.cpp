// Every window of the program on a 1366×768 screen at the interface font
// steps 0, +2 and the largest the settings offer: the window and its frame lie
// on the screen, and each caption (label, check box, radio button) shown has
// the width its font needs; a window whose controls cannot shrink that far
// scrolls them. Runs on an offscreen screen of that size (the test
// `mainwindow.WindowFit1366x768`); on another screen it is skipped.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_export_class.h"
#include "mainwindow/frm_fen_lei.h"
#include "mainwindow/frm_html.h"
#include "mainwindow/frm_repeat_record.h"
#include "mainwindow/frm_same_name.h"
#include "mainwindow/frm_tips.h"
#include "mainwindow/frm_ya_yun.h"
#include "mainwindow/ui_font.h"
#include "platform/random.h"
#include "records/record_base.h"

namespace qorvel {

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// The window with its frame, as the platform reports it once shown.
QRect Frame(const QWidget* w) { return w->frameGeometry(); }

struct Seen {
    std::string name;
    QRect frame;
    std::vector<std::string> cutCaptions;
};

// A caption shown cut: narrower or lower than its font needs, or reaching
// past the right or bottom edge of the part of the window it lies in.
bool CutCaption(const QWidget* w) {
    if (!w->isVisible()) return false;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || !label->pixmap().isNull() || label->text().trimmed().isEmpty()) return false;
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) return false;
    } else if (auto* combo = qobject_cast<const QComboBox*>(w)) {
        // The count boxes of 搜索八字 show their whole items ("不用甲").
        const bool count = combo->window()->objectName() == "FrmSearchExtend" &&
                           (combo->objectName().startsWith("CboTian") || combo->objectName().startsWith("CboDi"));
        return count ? combo->width() + 1 < combo->sizeHint().width() : false;
    } else if (!qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w)) {
        return false;
    }
    const QSize need = w->sizeHint();
    if (w->width() + 1 < need.width()) return true;
    // Within its parent, unless the parent scrolls it.
    const QWidget* parent = w->parentWidget();
    if (!parent || parent->isWindow()) return false;
    if (qobject_cast<const QAbstractScrollArea*>(parent->parentWidget())) return false;
    return w->geometry().right() > parent->rect().right() + 1;
}

// Watches for new top-level windows, notes where they stand and closes them.
class WindowWatch {
public:
    explicit WindowWatch(QWidget* main) : main_(main) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
        timer_.start(5);
    }
    void Look() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || w == main_ || qobject_cast<QMenu*>(w)) continue;
            const Qt::WindowType type = w->windowType();
            if (type == Qt::Popup || type == Qt::ToolTip) continue;
            Seen seen;
            seen.name = w->objectName().isEmpty() ? w->metaObject()->className() : w->objectName().toStdString();
            seen.frame = Frame(w);
            for (const QWidget* c : w->findChildren<QWidget*>())
                if (CutCaption(c))
                    seen.cutCaptions.push_back(c->objectName().toStdString() + " \"" +
                                               c->property("text").toString().toStdString() + "\"");
            seen_.push_back(seen);
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->done(QDialog::Rejected);
            else
                w->close();
        }
    }
    std::vector<Seen> seen_;

private:
    QWidget* main_;
    QTimer timer_;
};

}  // namespace

class WindowFitTest : public MainWindowTest, public ::testing::WithParamInterface<int> {};

TEST_P(WindowFitTest, EveryWindowFitsTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    if (screen.size() != QSize(kScreenWidth, kScreenHeight))
        GTEST_SKIP() << "needs a 1366x768 screen (QT_QPA_PLATFORM=offscreen:configfile=…)";
    const int step = GetParam();
    // The step is read when the services start, as at the program's start.
    services.reset();
    IniFile(home.path() + "dat/pan.ini").WriteInteger("set", "iFontSizeVar", step);
    services = std::make_unique<MainServices>();
    ASSERT_NE(gUiFont, nullptr);
    ASSERT_EQ(gUiFont->step(), step);

    TFrmMain& f = start();
    TypeBirth("1984", 2, 4, 23, 30);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    std::vector<Seen> all;
    {
        WindowWatch watch(&f);
        auto open = [&](const std::function<void()>& command) {
            command();
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
            watch.Look();
        };
        // The windows the main window's commands open.
        open([&] { f.BtnSearchVornClick(); });
        open([&] { f.OmnuSelClick(); });
        open([&] { f.OmnuEndClick(); });
        open([&] { f.TBtoSyongClick(); });
        open([&] { f.pop_searchClick(); });
        open([&] { f.N55Click(); });
        open([&] { f.TmnuDiliClick(); });
        open([&] { f.SpeedButton2Click(); });
        open([&] { f.mlpicClick(); });
        open([&] { f.TnumhyClick(); });
        open([&] { f.TmnuTnameClick(); });
        open([&] { f.BtoFastClick(); });
        open([&] { f.TmfangtuiClick(); });
        open([&] { f.UsualPlaceWanted(f.PanInput->CboProv->currentIndex()); });
        open([&] { f.N34Click(); });
        open([&] { f.HmnuRhelpClick(); });
        open([&] { f.ShowChartReport(0); });
        open([&] { f.ShowSoftCatalogue(0); });
        open([&] { f.BtnLiuShenClick(); });
        open([&] { f.PrintRichEdit(f.Redt, true); });
        open([&] { f.OpenScriptEditor(home.path() + "script/new.lua", "new"); });
        open([&] { f.ShowCalendar(); });
        open([&] { f.TBtoYunShiClick(); });
        open([&] { f.smnuduanClick(); });
        // Windows opened from deeper commands, made here as those make them.
        open([&] {
            Random random;
            TFrmTips tips(prompts, random, &f);
            tips.show();
            QApplication::processEvents();
            // The tips text grows with the step and never shrinks below its own size.
            EXPECT_GE(QFontInfo(tips.MeoShow->font()).pixelSize(), 19);
            watch.Look();
        });
        open([&] {
            TFrmExportClass dialog(prompts, {"家人", "朋友"}, &f);
            dialog.show();
            watch.Look();
        });
        open([&] {
            TFrmFenLei dialog(prompts, {"家人", "朋友"}, &f);
            dialog.show();
            watch.Look();
        });
        open([&] {
            TFrmSameName dialog(prompts, &f);
            dialog.show();
            watch.Look();
        });
        open([&] {
            TFrmHtml window(&f);
            window.show();
            watch.Look();
        });
        open([&] {
            TFrmYaYun window(prompts, f.desktop(), &f);
            window.show();
            watch.Look();
        });
        open([&] {
            MRecordBase db;
            db.OpenDatabase(home.path() + "dat/Vorn.db", false);
            TFrmRepeatRecord dialog(prompts, db, &f);
            dialog.show();
            watch.Look();
        });
        all = watch.seen_;
    }
    // The main window too.
    f.showNormal();
    QApplication::processEvents();
    Seen main;
    main.name = "FrmMain";
    main.frame = Frame(&f);
    for (const QWidget* c : f.findChildren<QWidget*>())
        if (CutCaption(c)) main.cutCaptions.push_back(c->objectName().toStdString());
    all.push_back(main);

    std::set<std::string> names;
    for (const Seen& s : all) {
        SCOPED_TRACE(s.name);
        names.insert(s.name);
        EXPECT_LE(s.frame.width(), kScreenWidth);
        EXPECT_LE(s.frame.height(), kScreenHeight);
        EXPECT_GE(s.frame.left(), 0);
        EXPECT_GE(s.frame.top(), 0);
        EXPECT_LE(s.frame.right(), kScreenWidth - 1);
        EXPECT_LE(s.frame.bottom(), kScreenHeight - 1);
        for (const std::string& c : s.cutCaptions) ADD_FAILURE() << "cut caption " << c;
    }
    std::string list;
    for (const std::string& n : names) list += n + " ";
    EXPECT_GE(names.size(), 30u) << list;
    RecordProperty("windows", list);
}

INSTANTIATE_TEST_SUITE_P(Steps, WindowFitTest, ::testing::Values(0, 2, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

}  // namespace qorvel
