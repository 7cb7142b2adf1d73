// Printing the main window's panes: the print window (page label, page and
// zoom buttons, the page-range dialog, printing a range with copies), the
// report made once per window, and the script pane printed straight away.
#include <cmath>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QTextCursor>
#include <QTextDocument>

#include "frm_main_fixture.h"
#include "mainwindow/frm_print.h"
#include "mainwindow/frm_quick_rep.h"
#include "pdf_reader.h"

namespace qorvel {

namespace {

// Lines "行001", "行002", … of a given count.
QString NumberedLines(int count) {
    QString text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) text += '\n';
        text += QString::fromUtf8("行%1").arg(i, 3, 10, QLatin1Char('0'));
    }
    return text;
}

class PrintTest : public MainWindowTest {
protected:
    std::string Pdf() const { return home.path() + "printed.pdf"; }
    // Prints `pane` whole through the print window and runs `body` on it.
    void WithWindow(QTextEdit* pane, const std::function<void(TFrmPrint&)>& body) {
        bool ran = false;
        EXPECT_TRUE(form->PrintRichEdit(pane, true, [&](TFrmPrint& w) {
            ran = true;
            QApplication::processEvents();
            body(w);
        }));
        EXPECT_TRUE(ran);
        EXPECT_FALSE(FrmPrint);
    }
};

TEST_F(PrintTest, SelectionPrintNeedsASelectionAndLeavesItOnTheClipboard) {
    TFrmMain& f = start();
    f.RedtPingYu->setPlainText(QString::fromUtf8("评语：此命食神生财。"));
    for (const char* item : {"N39", "N41"}) {
        prompts.clear();
        f.findChild<QAction*>(item)->trigger();
        EXPECT_EQ(prompts.LastText(), "请先选择要打印的文字！") << item;
        EXPECT_FALSE(FrmPrint);
    }
    prompts.clear();
    QTextCursor c = f.RedtPingYu->textCursor();
    c.setPosition(3);
    c.setPosition(7, QTextCursor::KeepAnchor);
    f.RedtPingYu->setTextCursor(c);
    std::string shown;
    EXPECT_TRUE(f.PrintRichEdit(f.RedtPingYu, false, [&](TFrmPrint& w) {
        EXPECT_EQ(w.windowTitle().toStdString(), "打印八字");
        shown = w.TxtShow->text().toStdString();
        EXPECT_TRUE(std::filesystem::exists(w.FileName));
        EXPECT_EQ(w.FileName.find(home.path()), std::string::npos);  // not in the program folder
    }));
    EXPECT_EQ(desktop.clipboard.text, "此命食神");
    EXPECT_EQ(shown, "第1页，共1页 ");
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(PrintTest, OnePageReportButtonsAndZoomLimits) {
    TFrmMain& f = start();
    f.Redt->setPlainText(QString::fromUtf8("甲子年 乙丑月"));
    WithWindow(f.Redt, [&](TFrmPrint& w) {
        ASSERT_EQ(w.PageCount(), 1);
        EXPECT_EQ(w.Preview->pageCount(), 1);
        for (const char* button : {"ToolButton4", "ToolButton5"}) {
            w.findChild<QAction*>(button)->trigger();
            EXPECT_EQ(w.PageNumber(), 1) << button;
            EXPECT_EQ(w.TxtShow->text().toStdString(), "第1页，共1页 ");
        }
        struct Step {
            const char* button;
            int times;
            int zoom;
        };
        for (const Step& s : {Step{"ToolButton1", 5, 150}, Step{"ToolButton1", 20, 200}, Step{"ToolButton2", 5, 150},
                              Step{"ToolButton2", 30, 10}}) {
            for (int i = 0; i < s.times; ++i) w.findChild<QAction*>(s.button)->trigger();
            EXPECT_EQ(w.Zoom, s.zoom) << s.button;
            EXPECT_DOUBLE_EQ(w.Preview->zoomFactor(), s.zoom / 100.0);
        }
        // Activations after the first show the same report.
        QEvent activation(QEvent::ActivationChange);
        for (int i = 0; i < 3; ++i) {
            w.FormActivate();
            QApplication::sendEvent(&w, &activation);
        }
        EXPECT_EQ(w.ReportBuilds(), 1);
    });
    EXPECT_TRUE(prompts.calls.empty());
}

TEST_F(PrintTest, PageRangeDialogChecksTheRangeAndPrintsItWithItsCopies) {
    TFrmMain& f = start();
    f.Redt->setPlainText(NumberedLines(130));
    desktop.printDialogs.pdfPath = Pdf();
    using Answer = RecordingPrintDialogs::Answer;
    struct Case {
        Answer answer;
        bool printed;
    };
    const std::vector<Case> cases = {
        {Answer{3, 2, false, 1}, false},  // end before start
        {Answer{0, 2, false, 1}, false},  // start 0
        {Answer{0, 0, true, 1}, false},   // a selection is no page range
        {Answer{2, 3, false, 2}, true},
    };
    WithWindow(f.Redt, [&](TFrmPrint& w) {
        ASSERT_EQ(w.PageCount(), 3);
        w.findChild<QAction*>("ToolButton5")->trigger();
        EXPECT_EQ(w.TxtShow->text().toStdString(), "第2页，共3页 ");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(c.answer.fromPage) + ".." + std::to_string(c.answer.toPage));
            prompts.clear();
            std::filesystem::remove(Pdf());
            desktop.printDialogs.answers.push_back(c.answer);
            w.findChild<QAction*>("ToolButton7")->trigger();
            const auto& asked = desktop.printDialogs.requests.back();
            EXPECT_EQ(asked.minPage, 1);
            EXPECT_EQ(asked.maxPage, 3);
            EXPECT_TRUE(asked.allowPageRange);
            if (!c.printed) {
                EXPECT_EQ(prompts.LastText(), "页码选择错误：结束页码必须大于开始页码，并且页码要大于0！");
                EXPECT_FALSE(std::filesystem::exists(Pdf()));
                continue;
            }
            EXPECT_TRUE(prompts.calls.empty());
            EXPECT_EQ(w.ReportPrinter().fromPage(), 2);
            EXPECT_EQ(w.ReportPrinter().toPage(), 3);
            EXPECT_EQ(w.ReportPrinter().copyCount(), 2);
            const std::vector<std::string> pages = PdfPages(Pdf());
            ASSERT_EQ(pages.size(), 2u);
            const std::string all = Squeezed(pages[0] + pages[1]);
            EXPECT_EQ(all.find("行001"), std::string::npos);
            EXPECT_NE(Squeezed(pages[1]).find("行130"), std::string::npos);
        }
        // The preview still shows every page.
        EXPECT_EQ(w.Preview->pageCount(), 3);
    });
}

// The report is centred as one block: every line starts where the block
// starts, so the columns of a table stay under each other, and the widest line
// stands in the middle of the page.
TEST_F(PrintTest, ReportCentresTheBlockAndKeepsTheColumns) {
    TFrmMain& f = start();
    f.Redt->setPlainText(QString::fromUtf8("年柱  月柱  日柱  时柱\n甲子  乙丑  丙寅  丁卯\n大运"));
    desktop.printDialogs.pdfPath = Pdf();
    desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{1, 1, false, 1});
    WithWindow(f.Redt, [&](TFrmPrint& w) { w.ToolButton7Click(); });
    // The words with their boxes, in points; rows by their top.
    const std::string boxes = RunCommand("pdftotext -bbox '" + Pdf() + "' - 2>/dev/null");
    std::map<int, std::pair<double, double>> rows;  // top → left of the first word, right of the last
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)")re");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it) {
        const int top = int(std::lround(std::stod((*it)[2])));
        const double left = std::stod((*it)[1]), right = std::stod((*it)[3]);
        auto [row, added] = rows.try_emplace(top, left, right);
        if (!added) row->second = {std::min(row->second.first, left), std::max(row->second.second, right)};
    }
    ASSERT_EQ(rows.size(), 3u) << boxes;
    const double start = rows.begin()->second.first;
    double widest = 0, centre = 0;
    for (const auto& [top, row] : rows) {
        EXPECT_NEAR(row.first, start, 0.5) << "row at " << top;
        if (row.second - row.first > widest) {
            widest = row.second - row.first;
            centre = (row.first + row.second) / 2;
        }
    }
    EXPECT_NEAR(centre, 595.28 / 2, 2.0);
    EXPECT_GT(start, 150.0);  // a narrow block, far from the left margin
}

TEST_F(PrintTest, ScriptPanePrintsEveryPageAfterTheQuestionOrReportsTheDevice) {
    TFrmMain& f = start();
    f.RedtParser->setPlainText(NumberedLines(100));
    QAction* print = f.findChild<QAction*>("MenuItem19");
    using Answer = RecordingPrintDialogs::Answer;

    prompts.answers.push_back(false);
    print->trigger();
    EXPECT_EQ(prompts.LastText(), "准备开始打印吗?");
    EXPECT_EQ(prompts.calls.back().caption, "打印");
    EXPECT_TRUE(desktop.printDialogs.requests.empty());

    // The page range chosen is ignored: every page is printed.
    desktop.printDialogs.pdfPath = Pdf();
    prompts.answers.push_back(true);
    desktop.printDialogs.answers.push_back(Answer{2, 2, false, 1});
    print->trigger();
    ASSERT_EQ(desktop.printDialogs.requests.size(), 1u);
    EXPECT_EQ(desktop.printDialogs.requests[0].maxPage, 100);
    EXPECT_TRUE(desktop.printDialogs.requests[0].allowSelection);
    std::unique_ptr<QTextDocument> laidOut(f.RedtParser->document()->clone());
    laidOut->setDefaultFont(f.RedtParser->document()->defaultFont());
    QImage device;
    PaginateForA4(*laidOut, device);
    ASSERT_GE(laidOut->pageCount(), 2);
    const std::vector<std::string> pages = PdfPages(Pdf());
    ASSERT_EQ(int(pages.size()), laidOut->pageCount());
    EXPECT_NE(Squeezed(pages.front()).find("行001"), std::string::npos) << pages.front();
    EXPECT_NE(Squeezed(pages.back()).find("行100"), std::string::npos);

    // Cancelling the print dialog prints nothing; a device that cannot be
    // opened is reported.
    prompts.clear();
    prompts.answers.push_back(true);
    desktop.printDialogs.answers.push_back(std::nullopt);
    print->trigger();
    EXPECT_EQ(prompts.calls.size(), 1u);
    desktop.printDialogs.pdfPath = home.path() + "missing/printed.pdf";
    prompts.answers.push_back(true);
    desktop.printDialogs.answers.push_back(Answer{});
    print->trigger();
    EXPECT_EQ(prompts.LastText(), "打印错误，请检查打印设备！");
    EXPECT_EQ(prompts.calls.back().caption, "打印错误");
    EXPECT_EQ(prompts.calls.back().icon, Prompts::Icon::Error);
}

}  // namespace

}  // namespace qorvel
