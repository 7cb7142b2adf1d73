// The fortune-curve window, opened from the main window after a cast: the
// year and month boxes, the shown-month pair, the refusals, copying, saving,
// printing to a PDF printer, and the window's lifetime.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QImageWriter>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include "chart/vorn_ex.h"
#include "frm_main_fixture.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_yun_shi.h"
#include "mainwindow/ui_font.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

class FortuneWindowTest : public MainWindowTest {
protected:
    // Casts a man's chart and opens the window with the shown pair (year, month) when given.
    TFrmYunShi& Open(const char* year, int month, int day, int pairYear = 0, int pairMonth = 0) {
        TFrmMain& f = form ? *form : start();
        TypeBirth(year, month, day, 10, 30);
        f.PanInput->BtnPai->click();
        EXPECT_TRUE(f.chartCast) << prompts.LastText();
        if (pairYear != 0) {
            f.flowYear = static_cast<int16_t>(pairYear);
            f.flowMonth = static_cast<int16_t>(pairMonth);
        }
        prompts.clear();
        f.TBtoYunShiClick();
        EXPECT_TRUE(f.FrmYunShi);
        return *f.FrmYunShi;
    }

    static std::vector<std::string> Items(const QComboBox* box) {
        std::vector<std::string> out;
        for (int i = 0; i < box->count(); ++i) out.push_back(box->itemText(i).toStdString());
        return out;
    }

    static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    static int PdfPages(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::regex page("/Type\\s*/Page[^s]");
        return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
    }
};

TEST_F(FortuneWindowTest, RefusedBeforeACast) {
    TFrmMain& f = start();
    f.TBtoYunShiClick();
    EXPECT_FALSE(f.FrmYunShi);
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "请先排一个正确的盘");
    EXPECT_EQ(prompts.calls[0].caption, "排盘");
}

// Escape closes the window, wherever the focus is in it (the month box, the
// picture), as it closes a dialog.
TEST_F(FortuneWindowTest, EscapeClosesTheWindow) {
    TFrmYunShi& w = Open("1984", 2, 4);
    QPointer<TFrmYunShi> window(&w);
    w.CboMonth->setFocus();
    QTest::keyClick(w.CboMonth, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    DeleteLater();
    EXPECT_FALSE(window);
    EXPECT_FALSE(form->FrmYunShi);
}

TEST_F(FortuneWindowTest, YearBoxListsOneHundredFiftyYearsAndSelectsTheStoredPair) {
    TFrmYunShi& w = Open("1990", 5, 15, 2024, 5);
    EXPECT_EQ(w.windowTitle().toStdString(), "运势曲线图");
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    const std::vector<std::string> years = Items(w.CboYear);
    ASSERT_EQ(years.size(), 150u);
    EXPECT_EQ(years.front(), "1990年");
    EXPECT_EQ(years.back(), "2139年");
    EXPECT_EQ(w.CboYear->currentText().toStdString(), "2024年");
    EXPECT_EQ(w.CboMonth->currentText().toStdString(), "5月");
    EXPECT_EQ(Items(w.CboMonth).front(), "1月");
    EXPECT_EQ(Items(w.CboMonth).back(), "12月");
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    // Choosing a month draws it and stores it in the main window's pair.
    w.CboMonth->setCurrentIndex(7);
    EXPECT_EQ(form->flowYear, 2024);
    EXPECT_EQ(form->flowMonth, 8);
    w.CboYear->setCurrentIndex(40);
    EXPECT_EQ(form->flowYear, 2030);
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
}

TEST_F(FortuneWindowTest, YearsBeforeTheEraSkipYearZero) {
    TFrmYunShi& w = Open("-3", 5, 15);
    const std::vector<std::string> years = Items(w.CboYear);
    ASSERT_EQ(years.size(), 150u);
    EXPECT_EQ(std::vector<std::string>(years.begin(), years.begin() + 5),
              (std::vector<std::string>{"-3年", "-2年", "-1年", "1年", "2年"}));
    // Choosing -1年 draws the astronomical year 0.
    prompts.clear();
    w.CboYear->setCurrentIndex(2);
    w.CboMonth->setCurrentIndex(0);
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
    EXPECT_EQ(form->flowYear, 0);
    EXPECT_EQ(form->flowMonth, 1);
}

TEST_F(FortuneWindowTest, AStoredYearOutsideTheListSelectsItemThirtyOne) {
    // The pair after the cast is the clock's month, 2024-03: more than 149 years after 1800.
    TFrmYunShi& w = Open("1800", 5, 15);
    EXPECT_EQ(w.CboYear->currentIndex(), 31);
    EXPECT_EQ(w.CboYear->currentText().toStdString(), "1831年");
    EXPECT_EQ(w.CboMonth->currentText().toStdString(), "3月");
    EXPECT_EQ(form->flowYear, 1831);
    EXPECT_EQ(form->flowMonth, 3);
}

TEST_F(FortuneWindowTest, ARefusedMonthShowsItsMessageAndKeepsThePairAndThePicture) {
    TFrmYunShi& w = Open("1990", 5, 15, 2024, 5);
    const QImage before = w.ImgLiuRi->Canvas.Image.copy();
    const QImage shown = w.ImgLiuRi->pixmap().toImage();
    prompts.clear();
    w.CboYear->setCurrentIndex(0);  // 1990年, 5月: the birth month, born on the 15th
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].text, "流日时间应当在出生日之后，并且岁数在150岁以内，1582年10月不可用。");
    EXPECT_EQ(prompts.calls[0].caption, "流日错误");
    EXPECT_EQ(prompts.calls[0].icon, Prompts::Icon::Error);
    EXPECT_EQ(form->flowYear, 2024);
    EXPECT_EQ(form->flowMonth, 5);
    EXPECT_EQ(w.ImgLiuRi->Canvas.Image, before);
    EXPECT_EQ(w.ImgLiuRi->pixmap().toImage(), shown);
}

TEST_F(FortuneWindowTest, AYearPastTheCalendarShowsTheYearMessage) {
    TFrmYunShi& w = Open("9900", 5, 15, 9950, 5);
    prompts.clear();
    w.CboYear->setCurrentIndex(120);  // 10020年
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].caption, "年份错误");
    EXPECT_EQ(prompts.calls[0].icon, Prompts::Icon::Warning);
    EXPECT_EQ(form->flowYear, 9950);
}

TEST_F(FortuneWindowTest, CopiesAndSavesBothPictures) {
    TFrmYunShi& w = Open("1990", 5, 15, 2024, 5);
    w.MenuItem2Click();
    EXPECT_EQ(desktop.clipboard.image, w.Image1->Canvas.Image);
    w.MenuItem1Click();
    EXPECT_EQ(desktop.clipboard.image, w.ImgLiuRi->Canvas.Image);

    ASSERT_TRUE(QImageWriter::supportedImageFormats().contains("jpg")) << "Qt's JPEG plug-in is missing";
    TempDir out;
    struct Case {
        std::string chosen;
        int filter;
        std::string written;
        void (TFrmYunShi::*save)();
    } const cases[] = {
        {"x.bmp", 0, "x.bmp", &TFrmYunShi::MenuItem3Click}, {"y", 0, "y.bmp", &TFrmYunShi::MenuItem5Click},
        {"Z.BMP", 0, "Z.BMP", &TFrmYunShi::MenuItem3Click}, {"p", 1, "p.jpg", &TFrmYunShi::MenuItem5Click},
        {"q.jpg", 1, "q.jpg", &TFrmYunShi::MenuItem3Click},
    };
    for (const Case& c : cases) {
        prompts.clear();
        prompts.files.push_back(out.path() + c.chosen);
        prompts.fileFilters.push_back(c.filter);
        (w.*c.save)();
        ASSERT_EQ(prompts.fileRequests.size(), 1u);
        EXPECT_EQ(prompts.fileRequests[0].filterIndex, 0);
        EXPECT_EQ(prompts.fileRequests[0].filter, "bmp格式 (*.bmp);;jpg格式 (*.jpg)");
        EXPECT_EQ(prompts.LastText(), "已保存！") << c.chosen;
        const QImage saved(QString::fromStdString(out.path() + c.written));
        EXPECT_FALSE(saved.isNull()) << c.written;
        EXPECT_FALSE(std::filesystem::exists(out.path() + c.written + ".bmp"));
    }
    EXPECT_EQ(QImage(QString::fromStdString(out.path() + "x.bmp")).size(), QSize(3000, 400));
    EXPECT_EQ(QImage(QString::fromStdString(out.path() + "y.bmp")).size(), QSize(1172, 227));

    // A cancelled dialog saves nothing; a folder that does not exist is reported.
    prompts.clear();
    w.MenuItem3Click();
    ASSERT_EQ(prompts.calls.size(), 1u);
    EXPECT_EQ(prompts.calls[0].kind, RecordingPrompts::Kind::SaveFile);
    prompts.files.push_back(out.path() + "missing/x");
    w.MenuItem3Click();
    EXPECT_EQ(prompts.calls.back().caption, "错误");
}

TEST_F(FortuneWindowTest, PrintsEachPictureOnOnePage) {
    TFrmYunShi& w = Open("1990", 5, 15, 2024, 5);
    TempDir out;
    for (auto print : {&TFrmYunShi::MenuItem4Click, &TFrmYunShi::MenuItem6Click}) {
        const std::string pdf = out.path() + (print == &TFrmYunShi::MenuItem4Click ? "luck.pdf" : "daily.pdf");
        prompts.clear();
        prompts.answers.push_back(true);
        desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{});
        desktop.printDialogs.pdfPath = pdf;
        (w.*print)();
        ASSERT_FALSE(prompts.calls.empty());
        EXPECT_EQ(prompts.calls[0].text, "准备开始打印吗?");
        EXPECT_EQ(prompts.calls[0].caption, "打印");
        EXPECT_EQ(prompts.calls.size(), 1u) << prompts.LastText();
        EXPECT_EQ(PdfPages(pdf), 1) << pdf;
    }
    // No to the question: no print dialog.
    const size_t dialogs = desktop.printDialogs.requests.size();
    prompts.answers.push_back(false);
    w.MenuItem4Click();
    EXPECT_EQ(desktop.printDialogs.requests.size(), dialogs);
}

TEST_F(FortuneWindowTest, ClosingDeletesTheWindowAndTheNextOpenDrawsTheChartCastByThen) {
    TFrmYunShi& first = Open("1990", 5, 15, 2024, 5);
    QPointer<TFrmYunShi> watch(&first);
    // Just inside the box the curves were drawn in: the first year's point.
    auto firstYear = [](const TFrmYunShi& w) { return w.HoverText(w.Image1->Canvas.PlotBox->Left + 1, 200); };
    const std::string hover = firstYear(first);
    EXPECT_EQ(hover.rfind("1岁，1990年", 0), 0u) << hover;
    const QImage luck = first.Image1->Canvas.Image.copy();
    first.CboMonth->setCurrentIndex(8);  // the pair becomes (2024, 9)

    // A re-cast redraws the open window (TheOpenWindowFollowsEachCast).
    TypeBirth("1975", 2, 20, 8, 0);
    form->PanInput->BtnPai->click();
    EXPECT_NE(first.Image1->Canvas.Image, luck);
    EXPECT_EQ(firstYear(first).rfind("1岁，1975年", 0), 0u);
    form->TBtoYunShiClick();
    EXPECT_EQ(form->FrmYunShi.data(), &first);  // the open window is shown again, not remade

    first.close();
    DeleteLater();
    EXPECT_TRUE(watch.isNull());
    EXPECT_TRUE(form->FrmYunShi.isNull());
    EXPECT_EQ(CalLiuRi().Image(), nullptr);

    form->flowYear = 2024;
    form->flowMonth = 9;
    form->TBtoYunShiClick();
    ASSERT_TRUE(form->FrmYunShi);
    EXPECT_NE(form->FrmYunShi->Image1->Canvas.Image, luck);
    EXPECT_EQ(firstYear(*form->FrmYunShi).rfind("1岁，1975年", 0), 0u);
    EXPECT_EQ(form->FrmYunShi->CboYear->itemText(0).toStdString(), "1975年");
    EXPECT_EQ(form->FrmYunShi->CboMonth->currentText().toStdString(), "9月");
}

TEST_F(FortuneWindowTest, ScreenshotShowsBothPicturesUnclipped) {
    TFrmYunShi& w = Open("1984", 8, 21, 2024, 5);
    QApplication::processEvents();
    // Every control lies inside the window, the boxes beside each other above the daily picture.
    // (On a screen narrower than the window its contents scroll: inside them.)
    for (QWidget* c : std::vector<QWidget*>{w.ScrollBox1, w.Label1, w.CboMonth, w.CboYear, w.ScrollBox2})
        EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry())) << c->objectName().toStdString();
    EXPECT_LE(w.CboYear->geometry().bottom(), w.ScrollBox2->geometry().top());
    EXPECT_GE(w.ScrollBox2->viewport()->height(), w.ImgLiuRi->height());
    EXPECT_LE(w.CboMonth->geometry().right(), w.CboYear->geometry().left());
    EXPECT_GE(w.ScrollBox1->viewport()->height(), 400);
    const QImage shot = w.grab().toImage();
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/fortune_window.png")));
}

// At a negative font step the month's picture draws its title, legend, scale
// numbers and days no smaller than the least readable size, as the window's
// own captions are.
TEST_F(FortuneWindowTest, TheMonthPictureKeepsTheLeastReadableSizeAtANegativeStep) {
    for (const int step : {-5, -10}) {
        SCOPED_TRACE("step " + std::to_string(step));
        services.reset();
        IniFile(home.path() + "dat/pan.ini").WriteInteger("set", "iFontSizeVar", step);
        services = std::make_unique<MainServices>();
        TFrmYunShi& w = Open("1984", 8, 21, 2024, 5);
        ASSERT_EQ(CalLiuRi().Image(), &w.ImgLiuRi->Canvas);
        EXPECT_GE(CalLiuRi().CharHeight, int(TextMetrics::FacadeEm(kLeastTextPoints)));
        // The title's ink (below the picture's frame, above the box) is as high as
        // a glyph of that size.
        const QImage& picture = w.ImgLiuRi->Canvas.Image;
        int first = -1, last = -1;
        for (int y = 1; y < 2 * CalLiuRi().CharHeight - 1; ++y)
            for (int x = 2 * CalLiuRi().CharWidth + 1; x < 8 * CalLiuRi().CharWidth; ++x)
                if (qGray(picture.pixel(x, y)) < 128) {
                    if (first < 0) first = y;
                    last = y;
                }
        ASSERT_GE(first, 0);
        EXPECT_GE(last - first + 1, int(0.8 * TextMetrics::FacadeEm(kLeastTextPoints))) << first << ".." << last;
        CloseWindow();
    }
}

TEST_F(FortuneWindowTest, ClosingTheMainWindowTakesTheCurveWindowWithIt) {
    Open("1990", 5, 15, 2024, 5);
    QPointer<TFrmYunShi> watch(form->FrmYunShi);
    CloseWindow();
    DeleteLater();
    EXPECT_TRUE(watch.isNull());
}

// The open window follows the main window's casts. After another cast it
// shows that chart's curves, as a window opened on it draws them; pressing
// 曲线 again keeps them; after a failed cast and after 新建 it shows no
// chart until the next cast.
TEST_F(FortuneWindowTest, TheOpenWindowFollowsEachCast) {
    TFrmMain& f = start();
    auto cast = [&](const char* year, int month, int day, int hour, int minute) {
        TypeBirth(year, month, day, hour, minute);
        f.PanInput->BtnPai->click();
        ASSERT_TRUE(f.chartCast) << prompts.LastText();
    };
    // The luck curves a window opened on the engine's chart draws.
    auto freshCurves = [&] {
        MCalLiuRi daily;
        TFrmYunShi fresh(*gVornEx, ShownMonthLink{}, prompts, f.desktop(), nullptr, daily);
        return fresh.Image1->Canvas.Image.copy();
    };
    auto shown = [](const PictureLabel* p) { return p->pixmap().toImage().convertToFormat(p->Canvas.Image.format()); };
    auto expectNoChart = [&](const char* after) {
        SCOPED_TRACE(after);
        ASSERT_TRUE(f.FrmYunShi);
        TFrmYunShi& w = *f.FrmYunShi;
        for (const PictureLabel* p : {w.Image1, w.ImgLiuRi}) {
            EXPECT_TRUE(p->pixmap().isNull());
            EXPECT_EQ(p->text().toStdString(), "请先排一个正确的八字盘！");
            QImage white(p->Canvas.Image.size(), p->Canvas.Image.format());
            white.fill(Qt::white);
            EXPECT_EQ(p->Canvas.Image, white);
        }
        EXPECT_EQ(w.CboYear->count(), 0);
        EXPECT_FALSE(w.CboYear->isEnabled());
        EXPECT_FALSE(w.CboMonth->isEnabled());
        EXPECT_EQ(w.HoverText(300, 200), "");
    };

    cast("1900", 1, 31, 23, 30);
    f.PanInput->BtoYunShi->click();
    ASSERT_TRUE(f.FrmYunShi);
    TFrmYunShi* w = f.FrmYunShi;
    const QImage of1900 = w->Image1->Canvas.Image.copy();
    EXPECT_EQ(w->CboYear->itemText(0).toStdString(), "1900年");

    cast("1949", 10, 1, 10, 0);
    ASSERT_EQ(f.FrmYunShi, w);
    const QImage of1949 = freshCurves();
    EXPECT_NE(of1949, of1900);
    EXPECT_EQ(w->Image1->Canvas.Image, of1949);
    EXPECT_EQ(shown(w->Image1), of1949);
    EXPECT_EQ(w->CboYear->itemText(0).toStdString(), "1949年");
    EXPECT_EQ(w->CboYear->currentText().toStdString(), "2024年");  // the clock's month
    QApplication::processEvents();
    EXPECT_TRUE(w->grab().save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/curve_after_recast.png")));
    EXPECT_EQ(shown(w->ImgLiuRi), w->ImgLiuRi->Canvas.Image);
    EXPECT_NE(w->HoverText(300, 200), "");
    prompts.clear();
    f.PanInput->BtoYunShi->click();
    ASSERT_EQ(f.FrmYunShi, w);
    EXPECT_EQ(w->Image1->Canvas.Image, of1949);
    EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();

    // A failed cast: 2024 has no leap first month.
    TypeBirth("2024", 1, 1, 10, 0);
    f.PanInput->RdoNong->setChecked(true);
    f.PanInput->ChkRun->setChecked(true);
    f.PanInput->BtnPai->click();
    ASSERT_FALSE(f.chartCast);
    expectNoChart("a failed cast");
    f.PanInput->ChkRun->setChecked(false);

    cast("1949", 10, 1, 10, 0);
    EXPECT_EQ(w->Image1->Canvas.Image, of1949);
    EXPECT_EQ(shown(w->Image1), of1949);
    EXPECT_TRUE(w->CboYear->isEnabled());
    EXPECT_EQ(w->CboYear->count(), 150);

    prompts.answers.push_back(true);
    f.PanInput->BtoNew->click();
    expectNoChart("新建");
}

}  // namespace

}  // namespace qorvel
