// The four picture pages of the main window: their places, the pictures drawn
// after a cast, the flow lists of the board and flow-chart pages, the picture
// clicks, the panels, the pop-up menus, and screenshots of the pages.
#include <filesystem>
#include <string>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTextCursor>

#include <QCheckBox>
#include <QTimer>
#include <QTreeView>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_fan_tui.h"
#include "mainwindow/frm_wnl.h"
#include "stored_cases.h"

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

void Mouse(QWidget* w, QEvent::Type type, int x, int y, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF local(x, y);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, local, w->mapToGlobal(local), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void Click(QWidget* w, int x, int y) {
    Mouse(w, QEvent::MouseButtonPress, x, y);
    Mouse(w, QEvent::MouseButtonRelease, x, y);
}

std::string Shots() {
    const std::string folder = "/work/shots/i64";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return std::filesystem::is_directory(folder) ? folder : std::string(QORVEL_BUILD_DIR);
}

struct ListState {
    int year, month, day, hour;
    friend bool operator==(const ListState&, const ListState&) = default;
};

}  // namespace

class PicturePagesTest : public MainWindowTest {
protected:
    TFrmMain& Cast(const char* year, int month, int day, int hour, int minute) {
        TFrmMain& f = form ? *form : start();
        TypeBirth(year, month, day, hour, minute);
        f.PanInput->BtnPai->click();
        EXPECT_TRUE(f.chartCast) << prompts.LastText();
        return f;
    }
    ListState BoardLists() const {
        return {form->CboLiuYear->currentIndex(), form->CboLiuMonth->currentIndex(), form->CboLiuDay->currentIndex(),
                form->CboLiuHour->currentIndex()};
    }
    std::array<int, 5> FlowChartLists() const {
        return {form->CboLiuYear2->currentIndex(), form->CboLiuMonth2->currentIndex(), form->CboLiuDay2->currentIndex(),
                form->CboLiuHour2->currentIndex(), form->CboLiuMinute2->currentIndex()};
    }
};

TEST_F(PicturePagesTest, PagesStandInTheirPlaces) {
    TFrmMain& f = start();
    const char* names[] = {"八字分析", "图解八字", "十二宫神煞", "解释程序", "八字命盘", "流日流时"};
    ASSERT_EQ(f.PageControl->count(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(f.PageControl->tabText(i).toStdString(), names[i]) << i;
    EXPECT_EQ(f.CboGongAge->count(), 150);
    EXPECT_EQ(f.CboGongAge->itemText(149).toStdString(), "150岁");
    EXPECT_EQ(f.GrpShowStyle->count(), 7);
    EXPECT_EQ(f.GrpShowStyle->itemText(6).toStdString(), "极简盘式");
    EXPECT_EQ(f.RdoGong12->checkedId(), 0);
    EXPECT_EQ(f.CboLiuMonth2->count(), 12);
    EXPECT_EQ(f.CboLiuDay2->itemText(30).toStdString(), "31日");
    EXPECT_EQ(f.CboLiuHour2->itemText(23).toStdString(), "23时子");
    EXPECT_EQ(f.CboLiuMinute2->itemText(59).toStdString(), "59分");
    const char* boardMenu[] = {"复制", "另存为...", "打印", "", "流年分析", "", "选择命盘字体"};
    ASSERT_EQ(f.PopVornPan->actions().size(), 7);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(f.PopVornPan->actions()[i]->text().toStdString(), boardMenu[i]) << i;
    for (QMenu* menu : {f.Popvorn, f.PopMenuGong, f.pMenuLiuShi}) EXPECT_EQ(menu->actions().size(), 3);
}

TEST_F(PicturePagesTest, RefusalsWithoutAChart) {
    TFrmMain& f = start();
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* text;
        const char* caption;
    };
    const Case cases[] = {
        {"style", [&] { emit f.GrpShowStyle->activated(1); }, "请先排一个正确的盘", "排盘"},
        {"age", [&] { emit f.CboGongAge->activated(3); }, "请先排一个正确的盘", "排盘"},
        {"one palm", [&] { f.RdoGong12->button(1)->click(); }, "请先排一个正确的盘", "排盘"},
        {"flow analysis", [&] { f.findChild<QAction*>("N59")->trigger(); }, "请先排一个正确的盘", "排盘"},
        {"board now", [&] { f.BtoLiuNow->click(); }, "请先排一个正确的八字盘！", "提示"},
        {"flow chart", [&] { f.BtnLiuShiPan->click(); }, "请先排一个正确的八字盘！", "提示"},
        {"flow now", [&] { f.SpeedButton3->click(); }, "请先排一个正确的八字盘！", "提示"},
        {"flow click", [&] { Click(f.LblLiuShi, 5, 5); }, "请先输入日期，排一个正确的“八字盘”才能接着排流年盘！",
         "提示"},
    };
    for (const Case& c : cases) {
        prompts.clear();
        c.run();
        ASSERT_FALSE(prompts.calls.empty()) << c.what;
        EXPECT_EQ(prompts.calls.back().text, c.text) << c.what;
        EXPECT_EQ(prompts.calls.back().caption, c.caption) << c.what;
    }
    // A board click without a chart selects nothing.
    Click(f.LblVornPan, 50, 50);
    EXPECT_EQ(f.CboLiuYear->count(), 0);
}

// "现在时间" asks first, then puts the clock's time into the birth fields and casts nothing.
TEST_F(PicturePagesTest, NowTimeAsksAndCastsNothing) {
    TFrmMain& f = start();
    TypeBirth("1984", 8, 21, 6, 45);
    auto* now = f.findChild<QAction*>("N29");
    ASSERT_NE(now, nullptr);
    prompts.answers.push_back(false);
    now->trigger();
    EXPECT_EQ(prompts.LastText(), "确定要把右边出生时间改成当前电脑时间吗?");
    EXPECT_EQ(prompts.calls.back().caption, "时间修改");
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

TEST_F(PicturePagesTest, PicturesAreDrawnAfterACast) {
    TFrmMain& f = start();
    // The engine holds the board picture's height from the start.
    EXPECT_EQ(gVornEx->PictureState.BoardHeight, f.ImgVornPan.Height());
    Cast("1984", 8, 21, 6, 45);

    // The palace picture of the engine's age, the board and the flow chart.
    const int age = gVornEx->GetCurrentAge();
    EXPECT_EQ(f.CboGongAge->currentIndex() + 1, (age >= 1 && age <= 150) ? age : 1);
    for (int page : {1, 2, 4, 5}) f.PageControl->setCurrentIndex(page);  // each drawn when its page opens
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

    // The one-palm picture, and back to the palace picture by a change of age.
    const QImage ages = f.ImgGong12.Image.copy();
    f.RdoGong12->button(1)->click();
    EXPECT_NE(f.ImgGong12.Image, ages);
    emit f.CboGongAge->activated(f.CboGongAge->currentIndex());
    EXPECT_EQ(f.RdoGong12->checkedId(), 0);
    EXPECT_EQ(f.ImgGong12.Image, ages);
}

// An engine age outside 1..150 shows the palace picture of age 1.
TEST_F(PicturePagesTest, AgeOutsideTheListDrawsAgeOne) {
    for (const char* year : {"2030", "1850"}) {
        TFrmMain& f = Cast(year, 5, 5, 10, 0);
        f.PageControl->setCurrentIndex(2);  // drawn when its page opens
        const int age = gVornEx->GetCurrentAge();
        EXPECT_TRUE(age < 1 || age > 150) << year << " " << age;
        EXPECT_EQ(f.CboGongAge->currentIndex(), 0) << year;
        EXPECT_TRUE(HasDrawing(f.ImgGong12.Image)) << year;
    }
}

TEST_F(PicturePagesTest, FlowListsAfterACast) {
    TFrmMain& f = Cast("1984", 8, 21, 6, 45);
    int32_t pillarYear = 0, startAge = 0;
    gVornEx->GetLuckBase(pillarYear, startAge);
    ASSERT_EQ(f.CboLiuYear->count(), startAge + 99);
    EXPECT_EQ(f.CboLiuYear->itemText(0).toStdString().substr(0, 9), "甲子年");
    EXPECT_EQ(BoardLists(), (ListState{1, 0, 1, 6}));
    EXPECT_EQ(f.CboLiuMonth->count(), 12);
    EXPECT_EQ(f.CboLiuMonth->itemText(0).toStdString().substr(0, 9), "戊寅月");  // the 乙丑 year 1985
    EXPECT_EQ(f.CboLiuHour->count(), 12);
    EXPECT_EQ(f.flowMonthStart[0], 1985);
    EXPECT_EQ(f.flowMonthStart[1], 2);

    // The flow-chart page: 150 years from the pillar year, the lists on the clock's moment.
    ASSERT_EQ(f.CboLiuYear2->count(), 150);
    EXPECT_EQ(f.CboLiuYear2->itemText(0).toStdString(), "1984年");
    EXPECT_EQ(FlowChartLists(), (std::array<int, 5>{2024 - 1984, 2, 8, 14, 25}));

    // "现在时间" on the board page: the clock's year, month, day and hour.
    f.BtoLiuNow->click();
    EXPECT_EQ(f.CboLiuYear->currentIndex(), 2024 - 1984);
    EXPECT_EQ(f.CboLiuMonth->currentIndex(), 1);  // 丁卯, from 惊蛰 on March 5
    EXPECT_NE(f.CboLiuDay->currentText().toStdString().find("(3-9 "), std::string::npos)
        << f.CboLiuDay->currentText().toStdString();
    EXPECT_NE(f.CboLiuHour->currentText().toStdString().find("未时(13点---15点)"), std::string::npos);
    EXPECT_EQ(f.flowMonthStart[1], 3);
    EXPECT_EQ(f.flowMonthStart[2], 5);

    // A date before the first year or 150 years after it leaves the five lists.
    const auto lists = FlowChartLists();
    for (int year : {1983, 1984 + 150}) {
        f.SetFlowChartDate(TShortDate{static_cast<int16_t>(year), 1, 1, 1, 1});
        EXPECT_EQ(FlowChartLists(), lists) << year;
    }
    f.SetFlowChartDate(TShortDate{2000, 12, 31, 23, 59});
    TShortDate back;
    ASSERT_TRUE(f.GetFlowChartDate(back));
    EXPECT_EQ(back, (TShortDate{2000, 12, 31, 23, 59}));

    // 流年盘 draws the chosen moment; a moment before the birth shows the engine's text.
    const QImage drawn = f.ImgLiuShi.Image.copy();
    f.BtnLiuShiPan->click();
    TShortDate moment;
    gVornEx->GetFlowMoment(moment);
    EXPECT_EQ(moment.Year, 2000);
    EXPECT_NE(f.ImgLiuShi.Image, drawn);
    f.SetFlowChartDate(TShortDate{1984, 1, 1, 0, 0});
    const QImage kept = f.ImgLiuShi.Image.copy();
    prompts.clear();
    f.BtnLiuShiPan->click();
    EXPECT_EQ(prompts.LastText(), gVornEx->ErrorText);
    EXPECT_FALSE(gVornEx->ErrorText.empty());
    EXPECT_EQ(f.ImgLiuShi.Image, kept);
    // The flow page's "现在时间" goes back to the clock's moment.
    f.SpeedButton3->click();
    EXPECT_EQ(FlowChartLists(), (std::array<int, 5>{2024 - 1984, 2, 8, 14, 25}));
}

// With a large interface font the flow lists of both pages go on in a second
// line where the page ends: every list and button stays whole.
TEST_F(PicturePagesTest, FlowListsWrapRatherThanBeingCut) {
    TFrmMain& f = Cast("1984", 8, 21, 6, 45);
    f.resize(1366, 708);
    for (const auto& [page, name] : {std::pair{4, "RowLiu"}, std::pair{5, "RowLiuShi"}}) {
        f.PageControl->setCurrentIndex(page);
        auto* row = f.findChild<QWidget*>(name);
        ASSERT_NE(row, nullptr) << name;
        QFont large = row->font();
        large.setPointSize(large.pointSize() + 8);
        row->setFont(large);
        QApplication::processEvents();
        int lines = 0, lastTop = -1;
        for (const QWidget* w : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (!w->isVisible()) continue;
            const QRect r(w->mapTo(row, QPoint(0, 0)), w->size());
            EXPECT_TRUE(row->rect().contains(r)) << name << " " << w->objectName().toStdString();
            EXPECT_GE(w->width(), w->sizeHint().width()) << name << " " << w->objectName().toStdString();
            if (r.top() > lastTop) ++lines, lastTop = r.top();
        }
        EXPECT_GT(lines, 1) << name;
    }
}

// "现在时间" in a year after the last year item leaves the lists as they are.
TEST_F(PicturePagesTest, BoardNowAfterTheLastYearSelectsNothing) {
    TFrmMain& f = Cast("1900", 3, 3, 3, 0);
    const ListState before = BoardLists();
    const QString year = f.CboLiuYear->currentText();
    f.BtoLiuNow->click();
    EXPECT_EQ(BoardLists(), before);
    EXPECT_EQ(f.CboLiuYear->currentText(), year);
}

// A board click on a year selects it in the year list; 流年分析 then brings its heading to the top.
TEST_F(PicturePagesTest, BoardYearClickAndFlowAnalysis) {
    TFrmMain& f = Cast("1984", 8, 21, 6, 45);
    auto* analysis = f.findChild<QAction*>("N59");
    ASSERT_NE(analysis, nullptr);
    analysis->trigger();
    EXPECT_EQ(prompts.LastText(), "请先点击某个流年干支！");

    f.resize(1366, 708);
    f.PageControl->setCurrentIndex(4);
    QApplication::processEvents();
    const int item = TClickVorn_Data::kFirstYearItem + 30;
    TClickVorn_Data::Rect r;
    gVornEx->GetBoardItemRect(item, r);
    ASSERT_GT(r.Right, r.Left);
    Click(f.LblVornPan, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    const int age = gVornEx->SelectedYearAge();
    ASSERT_GT(age, 0);
    EXPECT_EQ(f.CboLiuYear->currentIndex(), age - 1);
    EXPECT_NE(f.CboLiuYear->currentText().toStdString().find("(" + std::to_string(age) + "岁"), std::string::npos);
    EXPECT_EQ(f.CboLiuMonth->currentIndex(), 0);
    // The year's strength and score show in the picture's year box, with no line over the board.
    EXPECT_EQ(f.findChild<QLabel*>("LblYearInfo"), nullptr);

    prompts.clear();
    analysis->trigger();
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_EQ(f.PageControl->currentIndex(), 0);
    const QTextCursor cursor = f.Redt->textCursor();
    EXPECT_FALSE(cursor.hasSelection());
    const std::string heading = "【" + std::to_string(age) + "岁流年：";
    const QString text = f.Redt->toPlainText();
    EXPECT_EQ(cursor.position(), text.indexOf(QString::fromStdString(heading)));
    EXPECT_GT(cursor.position(), 0);

    // A text without the heading: the message, the caret where it was.
    f.Redt->setPlainText(QStringLiteral("没有流年"));
    analysis->trigger();
    EXPECT_EQ(prompts.LastText(), "无法定位到指定流年的分析文本位置，可以手动切换到“八字分析”页面查看！");
}

// An empty cell of the flow chart shows the engine's text and keeps the chart.
TEST_F(PicturePagesTest, EmptyFlowCellKeepsTheChart) {
    TFrmMain& f = Cast("1984", 8, 21, 6, 45);
    f.PageControl->setCurrentIndex(5);  // drawn when its page opens
    const LuckFlowModel& flow = gVornEx->PictureState.Flow;
    int x = -1, y = -1;
    for (int row = 0; row < LuckFlowModel::kRows && x < 0; ++row) {
        const FlowCellList& cells = flow.FlowLists()[static_cast<size_t>(row)];
        const FlowRect& rc = flow.FlowRows[static_cast<size_t>(row)].Rect;
        const int w = (rc.Right - rc.Left) / flow.FlowCellsPerRow;
        if (cells.Paged || cells.Count >= flow.FlowCellsPerRow || w <= 0) continue;
        x = rc.Left + w * (flow.FlowCellsPerRow - 1) + w / 2;
        y = (rc.Top + rc.Bottom) / 2;
    }
    ASSERT_GE(x, 0) << "no row with empty cells";
    const QImage kept = f.ImgLiuShi.Image.copy();
    const auto lists = FlowChartLists();
    prompts.clear();
    Click(f.LblLiuShi, x, y);
    ASSERT_FALSE(prompts.calls.empty());
    EXPECT_EQ(prompts.LastText(), gVornEx->ErrorText);
    EXPECT_EQ(f.ImgLiuShi.Image, kept);
    EXPECT_EQ(FlowChartLists(), lists);
}

TEST_F(PicturePagesTest, BoardFontChangesTheFaceOnly) {
    TFrmMain& f = Cast("1984", 8, 21, 6, 45);
    const std::string before = gVornEx->Settings.cPanelFont;
    prompts.fonts.push_back(std::nullopt);
    f.findChild<QAction*>("N43")->trigger();
    EXPECT_EQ(gVornEx->Settings.cPanelFont, before);
    ASSERT_EQ(prompts.fontRequests.size(), 1u);
    EXPECT_EQ(prompts.fontRequests[0].family, before);
    EXPECT_EQ(prompts.fontRequests[0].pointSize, 14);
    prompts.fonts.push_back(Prompts::FontChoice{"黑体", true, false, 14, 0});
    f.findChild<QAction*>("N43")->trigger();
    EXPECT_EQ(gVornEx->Settings.cPanelFont, "黑体");
    gVornEx->LoadChartSettings();
    EXPECT_EQ(gVornEx->Settings.cPanelFont, "黑体");
}

TEST_F(PicturePagesTest, PanelsDragAndCentre) {
    TFrmMain& f = start();
    f.resize(1200, 800);
    f.PageControl->setCurrentIndex(4);
    QApplication::processEvents();
    // A drag started on the picture moves its panel; the picture stays at the panel's corner.
    const QPoint start = f.PanMingPan->pos();
    Mouse(f.LblVornPan, QEvent::MouseButtonPress, 10, 10);
    Mouse(f.LblVornPan, QEvent::MouseMove, 30, 25);
    EXPECT_EQ(f.PanMingPan->pos(), start + QPoint(20, 15));
    EXPECT_EQ(f.LblVornPan->pos(), QPoint(0, 0));
    // A mouse-up elsewhere does not end the drag.
    Mouse(f.LblVorn, QEvent::MouseButtonRelease, 0, 0);
    EXPECT_TRUE(f.mouseMoves[2].dragging);
    Mouse(f.LblVornPan, QEvent::MouseMove, 15, 10);
    EXPECT_EQ(f.PanMingPan->pos(), start + QPoint(25, 15));
    Mouse(f.LblVornPan, QEvent::MouseButtonRelease, 15, 10);
    EXPECT_FALSE(f.mouseMoves[2].dragging);
    Mouse(f.LblVornPan, QEvent::MouseMove, 40, 40);
    EXPECT_EQ(f.PanMingPan->pos(), start + QPoint(25, 15));
    EXPECT_EQ(f.FindDragPanel(f.PageControl), -1);
    EXPECT_EQ(f.FindDragPanel(f.LblGong12), 1);

    // Centring: a panel wider than its box at left 0, one two pixels narrower at left 1.
    const int client = f.ScrMingPan->viewport()->width();
    ImageCanvas wide(client + 40, 100);
    f.ShowPicture(f.LblVornPan, wide);
    QApplication::processEvents();
    EXPECT_EQ(f.PanMingPan->x(), 0);
    const int clientNow = f.ScrMingPan->viewport()->width();
    ImageCanvas narrow(clientNow - 2, 100);
    f.ShowPicture(f.LblVornPan, narrow);
    QApplication::processEvents();
    EXPECT_EQ(f.PanMingPan->x(), 1);
    // Resizing the window centres the panels again.
    f.PanMingPan->move(300, 300);
    f.resize(1100, 760);
    QApplication::processEvents();
    EXPECT_EQ(f.PanMingPan->x(), (f.ScrMingPan->widget()->width() - f.PanMingPan->width()) / 2);
}

TEST_F(PicturePagesTest, CopyAndSavePictures) {
    TFrmMain& f = Cast("1984", 8, 21, 6, 45);
    f.findChild<QAction*>("PopVornPanCopy")->trigger();
    EXPECT_EQ(desktop.clipboard.image, f.ImgVornPan.Image);

    // The palace picture as bitmap; the name gets its extension once.
    prompts.files.push_back(home.path() + "palace");
    prompts.fileFilters.push_back(0);
    f.findChild<QAction*>("PopMenuGongSave")->trigger();
    EXPECT_EQ(prompts.fileRequests.back().filterIndex, 0);
    EXPECT_EQ(prompts.fileRequests.back().filter, "bmp格式 (*.bmp);;jpg格式 (*.jpg)");
    EXPECT_EQ(prompts.LastText(), "已保存！");
    EXPECT_EQ(QImage(QString::fromStdString(home.path() + "palace.bmp")).size(), f.ImgGong12.Image.size());
    // The flow chart after a bitmap save still proposes JPEG; the diagrams after it keep JPEG.
    prompts.files.push_back(home.path() + "flow.jpg");
    f.findChild<QAction*>("pMenuLiuShiSave")->trigger();
    EXPECT_EQ(prompts.fileRequests.back().filterIndex, 1);
    EXPECT_TRUE(std::filesystem::exists(home.path() + "flow.jpg"));
    EXPECT_FALSE(std::filesystem::exists(home.path() + "flow.jpg.jpg"));
    prompts.files.push_back("");
    f.findChild<QAction*>("PopvornSave")->trigger();
    EXPECT_EQ(prompts.fileRequests.back().filterIndex, 1);

    // A file that cannot be written: an error, never "已保存！".
    prompts.clear();
    prompts.files.push_back(home.path() + "no-such-folder/board");
    prompts.fileFilters.push_back(1);
    f.findChild<QAction*>("PopVornPanSave")->trigger();
    EXPECT_EQ(prompts.calls.back().kind, RecordingPrompts::Kind::Message);
    EXPECT_EQ(prompts.calls.back().icon, Prompts::Icon::Error);
    EXPECT_NE(prompts.LastText().find("no-such-folder/board.jpg"), std::string::npos);
}

TEST_F(PicturePagesTest, PrintPictures) {
    TFrmMain& f = Cast("1984", 8, 21, 6, 45);
    const std::string pdf = home.path() + "board.pdf";
    desktop.printDialogs.pdfPath = pdf;
    // No to the question: no dialog.
    prompts.answers.push_back(false);
    f.findChild<QAction*>("PopVornPanPrint")->trigger();
    EXPECT_TRUE(desktop.printDialogs.requests.empty());
    // Landscape prints nothing.
    desktop.printDialogs.landscape = true;
    prompts.answers.push_back(true);
    desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{});
    f.findChild<QAction*>("PopVornPanPrint")->trigger();
    EXPECT_EQ(prompts.LastText(), "不支持横向打印！");
    EXPECT_FALSE(std::filesystem::exists(pdf));
    // Portrait prints the picture.
    desktop.printDialogs.landscape = false;
    prompts.answers.push_back(true);
    desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{});
    prompts.clear();
    f.findChild<QAction*>("PopVornPanPrint")->trigger();
    EXPECT_EQ(prompts.LastText(), "准备开始打印吗?");
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000u);
    // A printer that cannot print: the message, no crash.
    desktop.printDialogs.pdfPath = home.path() + "no-such-folder/x.pdf";
    prompts.answers.push_back(true);
    desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{});
    f.findChild<QAction*>("PopMenuGongPrint")->trigger();
    EXPECT_EQ(prompts.LastText(), "请检查打印机能否正常工作！");
    EXPECT_EQ(prompts.calls.back().caption, "打印错误");
}

// Every path that leaves the window without a cast chart leaves no picture
// page showing a chart: not the one cast before, not one an earlier cast left
// undrawn. Each path runs after a chart was drawn on every page and a second
// chart was cast with no picture page open.
TEST_F(PicturePagesTest, NoPicturePageShowsAChartTheWindowDoesNotName) {
    StoreCases(home.path() + "dat/Vorn.db",
               {{"闰月", {2024, 1, 1, 10, 0}, "家人", true, true, true}, {"远人", {10000, 1, 1, 0, 0}}});
    TFrmMain& f = start();
    auto viewStored = [&](int id) {
        const QModelIndex node = f.FindCaseNode(id);
        ASSERT_TRUE(node.isValid()) << id;
        f.Tree->setCurrentIndex(node);
        f.pop_ming_paiClick();
    };
    struct Path {
        const char* what;
        std::function<void()> run;
    };
    const Path paths[] = {
        {"impossible lunar date",
         [&] {
             TypeBirth("2024", 1, 1, 10, 0);
             f.PanInput->RdoNong->setChecked(true);
             f.PanInput->ChkRun->setChecked(true);
             f.PanInput->BtnPai->click();
             EXPECT_EQ(prompts.LastText(), "不存在这个农历日期，无法转换到公历！");
         }},
        {"year refused",
         [&] {
             TypeBirth("0", 1, 1, 10, 0);
             f.PanInput->BtnPai->click();
         }},
        {"新建",
         [&] {
             prompts.answers.push_back(true);
             f.BtoNewClick();
             f.PageControl->setCurrentIndex(0);
         }},
        {"stored case that cannot be cast", [&] { viewStored(1); }},
        {"stored case stopped before its cast", [&] { viewStored(2); }},
        {"calendar",
         [&] {
             f.CastFromCalendar(CalendarMoment{"0", 0, 0, 10, 0});
         }},
        {"reverse search",
         [&] {
             TFrmFanTui window(prompts, desktop.clipboard, &f);
             QTimer::singleShot(0, [&] {
                 window.foundDate = TShortDate{10000, 1, 1, 10, 0};
                 window.accept();
             });
             f.RunReverseSearch(window);
         }},
    };
    QLabel* labels[] = {f.LblVorn, f.LblGong12, f.LblVornPan, f.LblLiuShi};
    const int pages[] = {1, 2, 4, 5};
    for (size_t n = 0; n < std::size(paths); ++n) {
        const Path& p = paths[n];
        SCOPED_TRACE(p.what);
        f.PanInput->RdoNong->setChecked(false);
        f.PanInput->ChkRun->setChecked(false);
        Cast("1900", 1, 31, 23, 30);
        for (int page : pages) f.PageControl->setCurrentIndex(page);
        for (QLabel* label : labels) ASSERT_TRUE(HasDrawing(label->pixmap().toImage()));
        // The second chart is cast from the text page and left undrawn; every
        // other path then runs with the board of the second chart in view.
        f.PageControl->setCurrentIndex(0);
        Cast("1949", 10, 1, 10, 0);
        if (n % 2 == 1) f.PageControl->setCurrentIndex(4);
        prompts.clear();
        p.run();
        QApplication::processEvents();
        EXPECT_FALSE(f.chartCast);
        if (n % 2 == 1 && f.PageControl->currentIndex() == 4) {
            EXPECT_TRUE(f.LblVornPan->pixmap().isNull());
        }
        for (int i = 0; i < 4; ++i) {
            f.PageControl->setCurrentIndex(pages[i]);
            EXPECT_TRUE(labels[i]->pixmap().isNull()) << i;
            EXPECT_EQ(labels[i]->text().toStdString(), "请先排一个正确的八字盘！") << i;
        }
        // Copy, save and print of a picture are refused too.
        prompts.clear();
        desktop.clipboard.image = QImage();
        f.findChild<QAction*>("PopVornPanCopy")->trigger();
        EXPECT_TRUE(desktop.clipboard.image.isNull());
        EXPECT_EQ(prompts.LastText(), "请先排一个正确的盘");
        // The next cast draws its own pictures again.
        f.PageControl->setCurrentIndex(0);
        f.PanInput->RdoNong->setChecked(false);
        f.PanInput->ChkRun->setChecked(false);
        Cast("1949", 10, 1, 10, 0);
        for (int i = 0; i < 4; ++i) {
            f.PageControl->setCurrentIndex(pages[i]);
            EXPECT_TRUE(HasDrawing(labels[i]->pixmap().toImage())) << i;
        }
        f.PageControl->setCurrentIndex(0);
    }
}

// Screenshots of the four picture pages after a cast, the lists filled, and of the board's menu.
TEST_F(PicturePagesTest, Screenshots) {
    TFrmMain& f = Cast("1984", 8, 21, 6, 45);
    f.resize(1366, 708);
    const std::string folder = Shots();
    for (int page : {1, 2, 4, 5}) {
        f.PageControl->setCurrentIndex(page);
        QApplication::processEvents();
        const QImage shot = f.grab().toImage();
        EXPECT_TRUE(shot.save(QString::fromStdString(folder + "/picture_page_" + std::to_string(page) + ".png")));
    }
    f.RdoGong12->button(1)->click();
    f.PageControl->setCurrentIndex(2);
    QApplication::processEvents();
    EXPECT_TRUE(f.grab().toImage().save(QString::fromStdString(folder + "/picture_page_2_palm.png")));
    for (QMenu* menu : {f.PopVornPan, f.pMenuLiuShi}) {
        menu->popup(f.mapToGlobal(QPoint(200, 200)));
        QApplication::processEvents();
        EXPECT_TRUE(menu->grab().toImage().save(
            QString::fromStdString(folder + "/menu_" + menu->objectName().toStdString() + ".png")));
        menu->hide();
    }
    f.PageControl->setCurrentIndex(4);
    QApplication::processEvents();
    f.CboLiuDay->showPopup();
    QApplication::processEvents();
    EXPECT_TRUE(
        f.CboLiuDay->view()->window()->grab().toImage().save(QString::fromStdString(folder + "/board_day_list.png")));
    f.CboLiuDay->hidePopup();
}

}  // namespace qorvel
