// The palace-passing luck window: opened as the main window's entry opens it
// after a cast, the age list and its steps, sizing to the screen, copying and
// printing to a PDF printer (landscape only, a tall picture squeezed).
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QScrollArea>
#include <QTabWidget>

#include "chart/vorn_ex.h"
#include "common/temp_dir.h"
#include "frm_main_fixture.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_ya_yun.h"
#include "mainwindow/frm_yun_shi.h"

namespace qorvel {

namespace {

// Windows are built outside the main window with a fixed chart and a stubbed screen size, then
// InitView selects the age.
class PalaceLuckWindowTest : public MainWindowTest {
protected:
    // A window with a chart of its own: 庚午 辛巳 戊辰 甲子, luck from 5.
    std::unique_ptr<TFrmYaYun> Open(int age, int pillarYear = 1990, QSize screen = QSize(1600, 1000)) {
        auto w = std::make_unique<TFrmYaYun>(prompts, deskServices);
        // The recording desktop is installed into the services the window was given, so copies and
        // print dialogs land in the fixture's recorders.
        desktop.InstallInto(deskServices);
        ChartResults& r = w->YaYun.Results;
        r.Pillars = {7, 18, 5, 1};
        r.FetalOrigin = 11;
        r.LifePalace = 12;
        r.BodyPalace = 7;
        r.StartAge = 5;
        r.Direction = 1;
        r.PillarYear = static_cast<int16_t>(pillarYear);
        r.VoidBranches = {11, 0};
        w->YaYun.BirthText = "1990-6-1 10:30,五月初九";
        w->YaYun.Male = 1;
        // A fixed screen size keeps the sizing checks independent of the real display.
        w->ScreenSize = [screen] { return screen; };
        w->InitView(age);
        return w;
    }

    static int PdfPages(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Requiring a character other than "s" after "/Page" counts page objects but not the
        // "/Pages" tree. For example, "/Type /Page>>" counts and "/Type /Pages" does not.
        const std::regex page("/Type\\s*/Page[^s]");
        return int(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
    }

    // The services handed to each window; a test may replace its print dialogs.
    DesktopServices deskServices;
};

TEST_F(PalaceLuckWindowTest, TheMenuEntryOpensTheCastChartModally) {
    TFrmMain& f = start();
    TypeBirth("1990", 6, 1, 10, 30);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast) << prompts.LastText();
    ChartResults results;
    uint8_t male = 0;
    const std::string birthText = gVornEx->GetResultsAndDateText(results, male);
    bool seen = false;
    // The callback runs while the window is shown modally, so every check inside sees it open.
    ShowPalaceLuckWindow(*gVornEx, prompts, f.desktop(), &f, [&](TFrmYaYun& w) {
        seen = true;
        EXPECT_TRUE(w.isModal());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle().toStdString(), "盲派串宫压运");
        EXPECT_EQ(w.YaYun.Results, results);
        EXPECT_EQ(w.YaYun.BirthText, birthText);
        EXPECT_EQ(w.YaYun.Male, 1);
        EXPECT_EQ(w.CboAge->currentIndex(), gVornEx->GetCurrentAge());
        EXPECT_EQ(w.YaYun.Computed.Age, gVornEx->GetCurrentAge());
        EXPECT_EQ(w.Memo1->toPlainText().left(8).toStdString(), "盲派断流年，以串");
        EXPECT_TRUE(w.Memo1->isReadOnly());
        EXPECT_EQ(w.PageControl1->tabText(0).toStdString(), "盘式");
        EXPECT_EQ(w.PageControl1->tabText(1).toStdString(), "说明");
        const QImage shot = w.grab().toImage();
        EXPECT_TRUE(shot.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/palace_luck_window.png")));
        w.PageControl1->setCurrentIndex(1);
        const QImage memo = w.grab().toImage();
        EXPECT_TRUE(memo.save(QString::fromStdString(std::string(QORVEL_BUILD_DIR) + "/palace_luck_memo.png")));
    });
    EXPECT_TRUE(seen);
}

TEST_F(PalaceLuckWindowTest, AgeListStepsAndOutsideAges) {
    const auto w = Open(200);
    // 命局 takes item 0 and ages 1 to 150 follow; an age of 200 lies outside and selects 命局 (mode
    // 0).
    EXPECT_EQ(w->CboAge->count(), 151);
    EXPECT_EQ(w->CboAge->currentIndex(), 0);
    EXPECT_EQ(w->CboAge->itemText(0).toStdString(), "命局");
    // Age n falls in pillar year + n - 1, so 150 years from 1990 gives 2139.
    EXPECT_EQ(w->CboAge->itemText(150).toStdString(), "150岁 2139年");
    EXPECT_EQ(w->YaYun.Computed.Mode, 0);
    // Stepping back from 命局 stays there, and stepping forward from 150 stays at 150.
    w->Button1Click();  // 上一年 on 命局
    EXPECT_EQ(w->CboAge->currentIndex(), 0);
    w->Button2Click();
    EXPECT_EQ(w->CboAge->currentIndex(), 1);
    EXPECT_EQ(w->YaYun.Computed.Age, 1);
    EXPECT_EQ(w->YaYun.Computed.Mode, 1);

    const auto last = Open(150);
    EXPECT_EQ(last->YaYun.Computed.Age, 150);
    last->Button2Click();  // 下一年 on 150岁
    EXPECT_EQ(last->CboAge->currentIndex(), 150);
    EXPECT_EQ(last->YaYun.Computed.Age, 150);
    last->Button1Click();
    EXPECT_EQ(last->YaYun.Computed.Age, 149);

    // A negative age also selects 命局.
    EXPECT_EQ(Open(-3)->CboAge->currentIndex(), 0);
}

TEST_F(PalaceLuckWindowTest, YearsUpToZeroAreShownOneLower) {
    const auto w = Open(0, -1);
    // With pillar year -1, ages 1, 2 and 3 fall in astronomical years -1, 0 and 1. Years up to 0
    // are shown one lower, giving -2, -1 and 1.
    EXPECT_EQ(w->CboAge->itemText(1).toStdString(), "1岁 -2年");
    EXPECT_EQ(w->CboAge->itemText(2).toStdString(), "2岁 -1年");
    EXPECT_EQ(w->CboAge->itemText(3).toStdString(), "3岁 1年");
}

TEST_F(PalaceLuckWindowTest, FitsThePictureOrMaximises) {
    const auto fits = Open(20);
    const QSize picture = fits->Img->size();
    EXPECT_EQ(picture, QSize(fits->Img->Canvas.Width(), fits->Img->Canvas.Height()));
    EXPECT_FALSE(fits->isMaximized());
    // On a 1600x1000 screen the picture fits, so the window is the picture plus 40 wide and plus
    // Panel1 and 80 high.
    EXPECT_EQ(fits->width(), picture.width() + 40);
    EXPECT_EQ(fits->height(), picture.height() + fits->Panel1->height() + 80);
    fits->show();
    QApplication::processEvents();
    // Centred in the scroll box, at least 3 pixels from its edges.
    const QSize box = fits->ScrollBox1->viewport()->size();
    // For a 900-wide box and an 800-wide picture, x is 50; for a 780-wide box it would be max(3,
    // -10), which is 3.
    EXPECT_EQ(fits->Img->x(), std::max(3, (box.width() - picture.width()) / 2));
    EXPECT_EQ(fits->Img->y(), std::max(3, (box.height() - picture.height()) / 2));

    const auto small = Open(20, 1990, QSize(800, 600));
    // An 800x600 screen cannot hold the window at picture size, so it is maximised instead.
    EXPECT_TRUE(small->windowState() & Qt::WindowMaximized);
    small->show();
    QApplication::processEvents();
    // Where the box is smaller than the picture, the picture sits 3 pixels from its edge.
    const QSize smallBox = small->ScrollBox1->viewport()->size();
    ASSERT_LT(smallBox.width(), picture.width());
    EXPECT_EQ(small->Img->x(), 3);
    EXPECT_EQ(small->Img->y(), std::max(3, (smallBox.height() - picture.height()) / 2));
}

TEST_F(PalaceLuckWindowTest, CopiesThePicture) {
    const auto w = Open(20);
    w->MenuItem2Click();
    EXPECT_EQ(desktop.clipboard.image, w->Img->Canvas.Image);
}

TEST_F(PalaceLuckWindowTest, PrintRectangleKeepsWidePicturesAndSqueezesTallOnes) {
    // Here the picture is 0.96 of the page wide with a 2% margin and sits 10% down: 960 wide at x
    // 20, y 70. Its 0.5 height ratio gives 480.
    EXPECT_EQ(TFrmYaYun::PrintRect(1000, 500, 1000, 700), QRect(20, 70, 960, 480));
    EXPECT_EQ(TFrmYaYun::PrintRect(1000, 900, 1000, 700), QRect(20, 70, 960, 624));  // 0.65 × 960
    // A 595/1020 ratio, about 0.583, is kept. Taller ones, 0.9 here and 1.5 below, come out at
    // 0.65 of the width.
    EXPECT_EQ(TFrmYaYun::PrintRect(1020, 595, 3000, 2000), QRect(60, 200, 2880, int(2880 * (595.0 / 1020))));
}

TEST_F(PalaceLuckWindowTest, PrintsToAPdfPrinterInLandscape) {
    TempDir out;
    const auto w = Open(20);
    // Declined, then cancelled: nothing printed.
    w->MenuItem4Click();
    prompts.answers.push_back(true);
    w->MenuItem4Click();
    EXPECT_EQ(desktop.printDialogs.requests.size(), 1u);
    EXPECT_EQ(desktop.printDialogs.requests[0].maxPage, 100);

    for (const bool tall : {false, true}) {
        SCOPED_TRACE(tall);
        if (tall) {
            // A 400x600 canvas makes the picture taller than wide for the second pass.
            w->Img->Canvas.Resize(400, 600, nullptr);
            w->Img->Refresh();
        }
        const std::string pdf = out.path() + (tall ? "tall.pdf" : "wide.pdf");
        prompts.answers.push_back(true);
        desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{});
        desktop.printDialogs.pdfPath = pdf;
        // Clearing the rectangle keeps a result from the first pass from satisfying the second.
        w->LastPrintRect = QRect();
        w->MenuItem4Click();
        ASSERT_TRUE(std::filesystem::exists(pdf));
        EXPECT_EQ(PdfPages(pdf), 1);
        const QRect r = w->LastPrintRect;
        ASSERT_FALSE(r.isEmpty());
        EXPECT_GT(r.width(), r.height());  // landscape page, picture 0.96 of it wide
        const double ratio = double(w->Img->Canvas.Height()) / w->Img->Canvas.Width();
        // The 0.002 tolerance allows for the rectangle's height being rounded to whole pixels.
        EXPECT_NEAR(double(r.height()) / r.width(), tall ? 0.65 : ratio, 0.002);
    }
}

// A print dialog whose user turns the page to portrait.
class PortraitDialogs final : public PrintDialogs {
public:
    bool Print(QPrinter& printer, PrintRequest&) override {
        // Records whether landscape was offered before switching to portrait, and names a PDF file
        // so a print that went ahead would leave a file behind.
        landscapeOffered = printer.pageLayout().orientation() == QPageLayout::Landscape;
        printer.setPageOrientation(QPageLayout::Portrait);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
        return true;
    }
    bool landscapeOffered = false;
    std::string path;
};

TEST_F(PalaceLuckWindowTest, RefusesPortrait) {
    TempDir out;
    const auto w = Open(20);
    PortraitDialogs dialogs;
    dialogs.path = out.path() + "portrait.pdf";
    // Replaces the print dialogs that Open installed, for this window only.
    deskServices.printDialogs = &dialogs;
    prompts.answers.push_back(true);
    w->MenuItem4Click();
    EXPECT_TRUE(dialogs.landscapeOffered);
    EXPECT_EQ(prompts.LastText(), "不支持纵向打印！");
    // The refusal comes before any printing, so no file is written.
    EXPECT_FALSE(std::filesystem::exists(dialogs.path));
}

}  // namespace

}  // namespace qorvel
