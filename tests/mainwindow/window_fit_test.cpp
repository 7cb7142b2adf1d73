// Every window of the program on a 1366×768 screen at the interface font
// steps 0, +2, +5, the largest the settings offer (+10) and a small one (-5):
// the window and its frame lie on the screen, each caption (label, check box,
// radio button) shown has the width its font needs, no text is cut inside a
// list, a table or a cell of the calendar, a short list shows all its rows,
// every command button lies whole in the visible part of its window without
// scrolling, and no text shown is smaller than the least readable size.
// Runs on an offscreen screen of that size (the test
// `mainwindow.WindowFit1366x768`, and without frames as
// `mainwindow.WindowFit1366x768Unframed`); on another screen it is skipped.
#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/frm_export_class.h"
#include "mainwindow/frm_fen_lei.h"
#include "mainwindow/frm_html.h"
#include "mainwindow/frm_repeat_record.h"
#include "mainwindow/frm_same_name.h"
#include "mainwindow/frm_tips.h"
#include "mainwindow/frm_wnl.h"
#include "mainwindow/frm_ya_yun.h"
#include "mainwindow/frm_yun_shi.h"
#include "mainwindow/screen_fit.h"
#include "mainwindow/ui_font.h"
#include "platform/encoding.h"
#include "platform/random.h"
#include "records/record_base.h"

namespace qorvel {

namespace {

constexpr int kScreenWidth = 1366;
constexpr int kScreenHeight = 768;
// The window with its frame, as the platform reports it once shown; on a
// platform that reports no frame (as X11 before the window manager has framed
// the window, run as `mainwindow.WindowFit1366x768Unframed`), the client area
// with the frame a window manager will draw around it.
QRect Frame(const QWidget* w) {
    if (w->frameGeometry() != w->geometry()) return w->frameGeometry();
    return w->geometry().marginsAdded(AssumedFrame());
}

struct Seen {
    std::string name;
    QRect frame;
    std::vector<std::string> cutCaptions;
    std::vector<std::string> cutItems;       // texts cut in lists, tables and calendar cells
    std::vector<std::string> hiddenButtons;  // command buttons not whole in sight
    std::vector<std::string> smallTexts;     // texts below the least readable size
};

// The least readable size in pixels on this screen.
int LeastTextPixels(const QWidget* w) { return (kLeastTextPoints * w->logicalDpiY() + 36) / 72; }

// A widget that shows text in its own font: a caption, a field, a list, a
// pane, a button with a caption.
bool ShowsText(const QWidget* w) {
    if (!w->isVisible()) return false;
    if (auto* label = qobject_cast<const QLabel*>(w)) return label->pixmap().isNull() && !label->text().isEmpty();
    if (auto* button = qobject_cast<const QAbstractButton*>(w)) return !button->text().isEmpty();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QTabBar*>(w);
}

// A list of at most this many rows shows them all (a choice among the months,
// the sexes, …); longer lists scroll.
constexpr int kShortList = 12;

std::string Name(const QObject* o) {
    return o->objectName().isEmpty() ? o->metaObject()->className() : o->objectName().toStdString();
}

// Texts of a list, tree or table narrower than their column, and short lists
// whose rows do not all fit.
void CutItems(const QAbstractItemView* view, std::vector<std::string>& out) {
    if (!view->isVisible() || !view->model()) return;
    const auto* header = [&]() -> const QHeaderView* {
        if (auto* tree = qobject_cast<const QTreeView*>(view)) return tree->header();
        if (auto* table = qobject_cast<const QTableView*>(view)) return table->horizontalHeader();
        return nullptr;
    }();
    if (header) {
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            if (header->isSectionHidden(c)) continue;
            // Rows shown: the whole text of each, or of the header.
            const int need = std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
            if (view->model()->rowCount() > 0 && need > header->sectionSize(c) + 1)
                out.push_back(Name(view) + " column " + std::to_string(c) + " needs " + std::to_string(need) + " has " +
                              std::to_string(header->sectionSize(c)));
        }
    } else if (auto* list = qobject_cast<const QListView*>(view); list && !list->isWrapping()) {
        const int need = list->sizeHintForColumn(0);
        if (list->model()->rowCount() > 0 && need > list->viewport()->width() + 1)
            out.push_back(Name(view) + " needs " + std::to_string(need) + " has " +
                          std::to_string(list->viewport()->width()));
    }
    if (auto* list = qobject_cast<const QListWidget*>(view); list && list->count() <= kShortList) {
        int rows = 0;
        for (int i = 0; i < list->count(); ++i) rows += list->sizeHintForRow(i);
        if (rows > list->viewport()->height())
            out.push_back(Name(view) + " shows " + std::to_string(list->viewport()->height()) + " of " +
                          std::to_string(rows) + " for its " + std::to_string(list->count()) + " rows");
    }
}

// The calendar's page: each weekday head and each day's two texts fit their
// cell at the size the page draws them with.
void CutCalendarCells(const TFrmWnl& wnl, std::vector<std::string>& out) {
    const int w = wnl.Picture.width() / kMonthGridColumns;
    const int h = wnl.Picture.height() / kMonthGridRows;
    const auto font = [](int size) {
        QFont f(QStringLiteral("宋体"));
        f.setPointSize(size);
        return f;
    };
    const auto fits = [&](const QString& text, int size, int height) {
        const QFontMetrics m(font(size), &wnl.Picture);
        // Drawn centred: the glyphs, not the line's leading, must fit.
        return m.horizontalAdvance(text) <= w && m.tightBoundingRect(text).height() <= height;
    };
    const int base = wnl.font().pointSize();
    if (!fits(QStringLiteral("星期一"), base + 3, h)) out.push_back("FrmWnl weekday head");
    EXPECT_FALSE(wnl.Page.Cells.empty());
    for (const MonthCell& cell : wnl.Page.Cells) {
        if (std::min(cell.UpperSize, cell.LowerSize) < kLeastTextPoints)
            out.push_back("FrmWnl cell \"" + cell.Upper + "\" drawn at " +
                          std::to_string(std::min(cell.UpperSize, cell.LowerSize)) + " points");
        if (!fits(QString::fromStdString(cell.Upper), cell.UpperSize, h / 2))
            out.push_back("FrmWnl cell \"" + cell.Upper + "\"");
        if (!fits(QString::fromStdString(cell.Lower), cell.LowerSize, h - h / 2))
            out.push_back("FrmWnl cell \"" + cell.Lower + "\"");
    }
}

// A command button (push or tool button, not of a tool bar or a tab bar)
// that does not lie whole in the visible part of its window: cut by the
// window's edge or by a scroll area it must be scrolled into.
bool HiddenButton(const QWidget* w) {
    if (!qobject_cast<const QPushButton*>(w) && !qobject_cast<const QToolButton*>(w)) return false;
    if (!w->isVisible()) return false;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QToolBar*>(p) || qobject_cast<const QTabBar*>(p) || qobject_cast<const QMenuBar*>(p) ||
            qobject_cast<const QAbstractItemView*>(p))
            return false;
    return w->visibleRegion().boundingRect() != w->rect();
}

// A caption shown cut: narrower or lower than its font needs, or reaching
// past the right or bottom edge of the part of the window it lies in.
bool CutCaption(const QWidget* w) {
    if (!w->isVisible()) return false;
    if (auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || !label->pixmap().isNull() || label->text().trimmed().isEmpty()) return false;
        if (label->textFormat() == Qt::RichText || Qt::mightBeRichText(label->text())) return false;
    } else if (auto* edit = qobject_cast<const QLineEdit*>(w)) {
        // A field of fixed width (a year) shows its whole text: the frame and
        // the margins of the field take 4 pixels on each side.
        if (edit->minimumWidth() != edit->maximumWidth() || edit->text().isEmpty()) return false;
        return edit->fontMetrics().horizontalAdvance(edit->text()) + 8 > edit->width();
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

// Everything this file checks, of one window.
Seen Look(const QWidget* w) {
    Seen seen;
    seen.name = Name(w);
    seen.frame = Frame(w);
    for (const QWidget* c : w->findChildren<QWidget*>()) {
        if (CutCaption(c))
            seen.cutCaptions.push_back(c->objectName().toStdString() + " \"" +
                                       c->property("text").toString().toStdString() + "\"");
        if (auto* view = qobject_cast<const QAbstractItemView*>(c)) CutItems(view, seen.cutItems);
        if (HiddenButton(c))
            seen.hiddenButtons.push_back(c->objectName().toStdString() + " \"" +
                                         c->property("text").toString().toStdString() + "\"");
        if (ShowsText(c) && QFontInfo(c->font()).pixelSize() < LeastTextPixels(c))
            seen.smallTexts.push_back(Name(c) + " at " + std::to_string(QFontInfo(c->font()).pixelSize()) + " px");
    }
    if (auto* wnl = dynamic_cast<const TFrmWnl*>(w)) CutCalendarCells(*wnl, seen.cutItems);
    return seen;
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
            seen_.push_back(qorvel::Look(w));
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

// Drags the handle before the last part of a splitter by `by` pixels (left
// when negative), as the mouse does: as far as the parts' least and most sizes allow.
void DragSplit(QSplitter* splitter, int by) {
    struct Drag : QSplitter {
        static void Move(QSplitter* s, int pos, int index) { (s->*(&Drag::moveSplitter))(pos, index); }
    };
    const int last = splitter->count() - 1;
    Drag::Move(splitter, splitter->handle(last)->x() + by, last);
    QApplication::processEvents();
}

class WindowFitTest : public MainWindowTest, public ::testing::WithParamInterface<int> {
protected:
    static bool OnTheScreen() {
        return QGuiApplication::primaryScreen()->geometry().size() == QSize(kScreenWidth, kScreenHeight);
    }
    // The step is read when the services start, as at the program's start.
    void RestartServicesAtStep(int step) {
        services.reset();
        IniFile(home.path() + "dat/pan.ini").WriteInteger("set", "iFontSizeVar", step);
        services = std::make_unique<MainServices>();
    }
    // Casts a chart and opens the curve window on it; null when it does not open.
    TFrmYunShi* OpenCurveWindow(TFrmMain& f) {
        TypeBirth("1984", 2, 4, 23, 30);
        f.PanInput->BtnPai->click();
        if (!f.chartCast) return nullptr;
        f.TBtoYunShiClick();
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        return f.FrmYunShi;
    }

    // Moves the input panel every way a user can with the curve window open
    // (the splitter dragged either way, the main window maximized, restored,
    // moved to either side and resized) and checks after each that the window
    // lies on the screen and over none of the panel's fields, so that the
    // next cast can be typed and started. Screenshots of the screen after the
    // first drag go to the build folder as `<shot>.png`.
    void FollowThePanel(TFrmMain& f, const QRect& screen, const std::string& shot) {
        ASSERT_TRUE(OpenCurveWindow(f));
        QPointer<TFrmYunShi> w = f.FrmYunShi;
        const InputPanel& p = *f.PanInput;
        auto settle = [] {
            for (int i = 0; i < 3; ++i) QApplication::processEvents();
        };
        auto panelLeft = [&] { return f.PanInputScroll->mapToGlobal(QPoint(0, 0)).x(); };
        auto check = [&](const std::string& after) {
            SCOPED_TRACE(after);
            settle();
            ASSERT_TRUE(w);
            ASSERT_TRUE(w->isVisible());
            const QRect frame = Frame(w);
            EXPECT_TRUE(screen.contains(frame))
                << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
            for (const QWidget* field : std::vector<const QWidget*>{p.BtoNew, p.EdtYear, p.CboM, p.CboH, p.RdoMan,
                                                                    p.RdoWoman, p.EdtName, p.BtnPai}) {
                const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
                EXPECT_FALSE(frame.intersects(at)) << Name(field) << " at " << at.x() << "," << at.y() << ", window "
                                                   << frame.left() << ".." << frame.right();
            }
            // Beside the panel it stays on top, a good part of the luck picture in sight.
            EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
            EXPECT_GE(w->ScrollBox1->viewport()->width(), 250);
        };
        auto drag = [&](int by) { DragSplit(f.SplitMain, by); };

        f.showMaximized();
        check("maximized");
        const int before = panelLeft();
        drag(-130);
        settle();
        if (f.PanInputScroll->maximumWidth() > f.PanInputScroll->width() + 40) {
            EXPECT_LE(panelLeft(), before - 40) << "the panel did not move";
        }
        check("the splitter dragged left");
        QImage desk(screen.size(), QImage::Format_RGB32);
        desk.fill(Qt::darkGray);
        {
            QPainter painter(&desk);
            painter.drawPixmap(f.geometry().topLeft() - screen.topLeft(), f.grab());
            painter.drawPixmap(w->geometry().topLeft() - screen.topLeft(), w->grab());
        }
        EXPECT_TRUE(desk.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/" + shot + ".png")));
        drag(130);
        check("the splitter dragged back");

        f.showNormal();
        settle();
        const int top = screen.top() + AssumedFrame().top();
        struct Spot {
            const char* name;
            double left, width;  // shares of the screen's width
        };
        for (const Spot& spot : {Spot{"left part", 0.0, 0.6}, Spot{"right part", 0.4, 0.6},
                                 Spot{"middle, narrow", 0.2, 0.55}, Spot{"whole width", 0.0, 1.0}}) {
            const int width = int(spot.width * screen.width()) - AssumedFrame().left() - AssumedFrame().right();
            f.setGeometry(screen.left() + int(spot.left * screen.width()) + AssumedFrame().left(), top, width,
                          screen.height() * 3 / 4);
            check(spot.name);
            drag(-100);
            check(std::string(spot.name) + ", the splitter dragged left");
        }
        w->close();
    }
};

TEST_P(WindowFitTest, EveryWindowFitsTheScreen) {
    if (!OnTheScreen()) GTEST_SKIP() << "needs a 1366x768 screen (QT_QPA_PLATFORM=offscreen:configfile=…)";
    const int step = GetParam();
    RestartServicesAtStep(step);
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
        open([&] {
            f.ShowCalendar();
            if (FrmWnl) FrmWnl->BitBtn3Click();  // the day-count panel shown
        });
        open([&] { f.TBtoYunShiClick(); });
        open([&] { f.smnuduanClick(); });
        // Windows opened from deeper commands, made here as those make them.
        open([&] {
            Random random;
            TFrmTips tips(prompts, random, &f);
            tips.show();
            QApplication::processEvents();
            // The tips text grows with the step and never shrinks below its own size.
            if (step >= 0) {
                EXPECT_GE(QFontInfo(tips.MeoShow->font()).pixelSize(), 19);
            }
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
    // The main window too, showing the script list.
    f.showNormal();
    f.PageControl->setCurrentWidget(f.TabScript);
    QApplication::processEvents();
    all.push_back(Look(&f));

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
        for (const std::string& c : s.cutItems) ADD_FAILURE() << "cut text " << c;
        for (const std::string& c : s.hiddenButtons) ADD_FAILURE() << "button out of sight " << c;
        for (const std::string& c : s.smallTexts) ADD_FAILURE() << "text too small " << c;
    }
    std::string list;
    for (const std::string& n : names) list += n + " ";
    EXPECT_GE(names.size(), 30u) << list;
    RecordProperty("windows", list);
}

// The curve window opens beside the input panel: the panel stays in sight
// for the next cast (曲线, then 排八字 again), the window lies on the screen
// and shows the luck picture's whole height, its lines under the steps
// included, and it follows the cast made while it is open.
TEST_P(WindowFitTest, CurveWindowLeavesTheInputPanelInSight) {
    if (!OnTheScreen()) GTEST_SKIP() << "needs a 1366x768 screen (QT_QPA_PLATFORM=offscreen:configfile=…)";
    const int step = GetParam();
    RestartServicesAtStep(step);

    TFrmMain& f = start();
    ASSERT_TRUE(OpenCurveWindow(f));
    TFrmYunShi& w = *f.FrmYunShi;
    const QRect frame = Frame(&w);
    EXPECT_TRUE(QRect(0, 0, kScreenWidth, kScreenHeight).contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const QRect panel(f.PanInputScroll->mapToGlobal(QPoint(0, 0)), f.PanInputScroll->size());
    EXPECT_FALSE(frame.intersects(panel))
        << "panel " << panel.left() << ".." << panel.right() << ", window " << frame.left() << ".." << frame.right();
    // The whole height of the luck picture, and a good part of its width.
    EXPECT_GE(w.ScrollBox1->viewport()->height(), w.Image1->height());
    EXPECT_GE(w.ScrollBox1->viewport()->width(), 500);
    EXPECT_TRUE(w.ScrollBox2->isVisible());

    // The next cast straight from the panel: the window shows the new chart.
    const QImage before = w.Image1->Canvas.Image.copy();
    TypeBirth("1949", 10, 1, 10, 0);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    ASSERT_EQ(f.FrmYunShi, &w);
    EXPECT_NE(w.Image1->Canvas.Image, before);
    EXPECT_EQ(w.CboYear->itemText(0).toStdString(), "1949年");
    w.close();
}

// On a 1024×768 screen the free part beside the input panel is narrow at a
// large font step: the curve window keeps to it all the same, so the panel's
// fields (新建, the year, month and hour, 男/女, 姓名, 排八字) stay in sight and a
// typed year can be read; its contents scroll where they need more room.
// Runs as `mainwindow.CurveWindow1024x768` on an offscreen screen of that size.
class SmallScreenTest : public WindowFitTest {};

TEST_P(SmallScreenTest, CurveWindowLeavesThePanelsFieldsInSight) {
    if (QGuiApplication::primaryScreen()->geometry().size() != QSize(1024, 768))
        GTEST_SKIP() << "needs a 1024x768 screen (QT_QPA_PLATFORM=offscreen:configfile=…)";
    const int step = GetParam();
    RestartServicesAtStep(step);
    TFrmMain& f = start();
    f.showMaximized();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    ASSERT_TRUE(OpenCurveWindow(f));
    TFrmYunShi& w = *f.FrmYunShi;
    const QRect frame = Frame(&w);
    EXPECT_TRUE(QRect(0, 0, 1024, 768).contains(frame))
        << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    const InputPanel& p = *f.PanInput;
    for (const QWidget* field :
         std::vector<const QWidget*>{p.BtoNew, p.EdtYear, p.CboM, p.CboH, p.RdoMan, p.RdoWoman, p.EdtName, p.BtnPai}) {
        const QRect at(field->mapToGlobal(QPoint(0, 0)), field->size());
        EXPECT_FALSE(frame.intersects(at))
            << Name(field) << " at " << at.x() << "," << at.y() << ", window " << frame.left() << ".." << frame.right();
    }
    // The window stays of use: on top, a good part of the luck picture in sight.
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_GE(w.ScrollBox1->viewport()->width(), 250);
    w.close();
}

// The panel moves with the window open: the window keeps beside it.
TEST_P(WindowFitTest, CurveWindowFollowsThePanelWhereverItGoes) {
    if (!OnTheScreen()) GTEST_SKIP() << "needs a 1366x768 screen (QT_QPA_PLATFORM=offscreen:configfile=…)";
    RestartServicesAtStep(GetParam());
    FollowThePanel(start(), QRect(0, 0, kScreenWidth, kScreenHeight),
                   "curve_after_panel_moved_1366_step" + std::to_string(GetParam()));
}

TEST_P(SmallScreenTest, CurveWindowFollowsThePanelWhereverItGoes) {
    if (QGuiApplication::primaryScreen()->geometry().size() != QSize(1024, 768))
        GTEST_SKIP() << "needs a 1024x768 screen (QT_QPA_PLATFORM=offscreen:configfile=…)";
    RestartServicesAtStep(GetParam());
    FollowThePanel(start(), QRect(0, 0, 1024, 768), "curve_after_panel_moved_1024_step" + std::to_string(GetParam()));
}

// The main window's pages at every font step from -10 to +10, maximized on
// the 1366×768 screen: every page tab whole, and on 解释程序 a script of a
// long name: the list keeps within two fifths of the page, the name elided in
// the list and whole in its tooltip; dragging the split either way to the end
// leaves the list, 开始解释 and the output pane in sight.
// Runs as `mainwindow.PageRoom1366x768`.
class PageRoomTest : public WindowFitTest {};

TEST_P(PageRoomTest, EveryTabWholeAndTheScriptListWithinItsBound) {
    if (!OnTheScreen()) GTEST_SKIP() << "needs a 1366x768 screen (QT_QPA_PLATFORM=offscreen:configfile=…)";
    const int step = GetParam();
    const std::string longName = "八字流年大运逐年详细分析";
    {
        const std::string folder = home.path() + "script/";
        std::string ini = "[head]\r\ncount=2\r\ndcount=0\r\n";
        int slot = 0;
        for (const std::string& name : {longName, std::string("短")}) {
            ++slot;
            ini += "[t" + std::to_string(slot) + "]\r\nname=" + name + "\r\nindex=" + std::to_string(slot) +
                   "\r\ndel=0\r\n";
            std::ofstream(folder + name + ".lua", std::ios::binary) << "return 1\r\n";
        }
        std::ofstream(folder + "script.ini", std::ios::binary) << Utf8ToGbk(ini);
    }
    RestartServicesAtStep(step);
    TFrmMain& f = start();
    f.showMaximized();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();

    // The tabs: each as wide as its caption needs, inside the bar, none behind scroll buttons.
    const QTabBar* tabs = f.PageControl->tabBar();
    ASSERT_GE(tabs->count(), 6);
    for (int i = 0; i < tabs->count(); ++i) {
        const QRect tab = tabs->tabRect(i);
        const std::string caption = tabs->tabText(i).toStdString();
        EXPECT_GE(tab.left(), 0) << caption;
        EXPECT_LE(tab.right(), tabs->width() - 1) << caption << " ends at " << tab.right() << " of " << tabs->width();
        EXPECT_GE(tab.width(), tabs->fontMetrics().horizontalAdvance(tabs->tabText(i))) << caption;
    }

    f.PageControl->setCurrentWidget(f.TabScript);
    QApplication::processEvents();
    ASSERT_EQ(f.ListScript->topLevelItemCount(), 2);
    const QTreeWidgetItem* row = f.ListScript->topLevelItem(0);
    ASSERT_EQ(row->text(0).toStdString(), longName);
    EXPECT_EQ(row->toolTip(0).toStdString(), longName);
    const QWidget* side = f.SplitScript->widget(0);
    const int page = f.SplitScript->width();
    auto expectInSight = [&](const std::string& after) {
        SCOPED_TRACE(after);
        QApplication::processEvents();
        const QList<int> sizes{side->width(), f.SplitScript->widget(1)->width()};
        EXPECT_LE(sizes[0], page * 2 / 5) << sizes[0] << " | " << sizes[1];
        EXPECT_GE(sizes[1], page / 2) << sizes[0] << " | " << sizes[1];
        // 开始解释 whole, and the list beside it with room for a name.
        EXPECT_TRUE(f.ToolButton1->isVisible());
        EXPECT_GE(f.ToolButton1->width(), f.ToolButton1->sizeHint().width());
        EXPECT_LE(f.ToolButton1->mapTo(side, QPoint(f.ToolButton1->width(), 0)).x(), side->width());
        EXPECT_GE(f.ListScript->viewport()->width(), 4 * f.ListScript->fontMetrics().height());
        // No column reaches past the list: a long name is elided, not scrolled sideways.
        EXPECT_LE(f.ListScript->header()->length(), f.ListScript->viewport()->width());
    };
    expectInSight("as placed");
    const int nameWidth = f.ListScript->fontMetrics().horizontalAdvance(QString::fromStdString(longName));
    if (step == 10) {
        EXPECT_LT(f.ListScript->columnWidth(0), nameWidth);  // elided: the bound holds
    }
    DragSplit(f.SplitScript, -page);
    expectInSight("the split dragged to the left end");
    DragSplit(f.SplitScript, page);
    expectInSight("the split dragged to the right end");
    if (step == 10 || step == 5) {
        QApplication::processEvents();
        EXPECT_TRUE(f.grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/script_list_long_name_step" +
                                                         std::to_string(step) + ".png")));
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, PageRoomTest, ::testing::Range(-10, 11), [](const ::testing::TestParamInfo<int>& info) {
    return info.param < 0 ? "StepMinus" + std::to_string(-info.param) : "Step" + std::to_string(info.param);
});

INSTANTIATE_TEST_SUITE_P(Steps, SmallScreenTest, ::testing::Values(0, 5, 10),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Steps, WindowFitTest, ::testing::Values(0, 2, 5, 10, -5),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param < 0 ? "StepMinus" + std::to_string(-info.param)
                                                   : "Step" + std::to_string(info.param);
                         });

}  // namespace qorvel
