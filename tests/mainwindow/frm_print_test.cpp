// Printing the main window's panes: the print window (page label, page and
// zoom buttons, the page-range dialog, printing a range with copies), the
// report made once per window, and the script pane printed straight away.
#include <algorithm>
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
    f.Redt->setPlainText(NumberedLines(90));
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
            EXPECT_NE(Squeezed(pages[1]).find("行090"), std::string::npos);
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

// The words of a printed PDF by rows: each row's words with their left edge,
// in points, from top to bottom.
struct PdfWord {
    std::string text;
    double left;
};
using PdfRows = std::vector<std::vector<PdfWord>>;

PdfRows WordRows(const std::string& pdf, int page) {
    const std::string boxes = RunCommand("pdftotext -enc UTF-8 -bbox -f " + std::to_string(page) + " -l " +
                                         std::to_string(page) + " '" + pdf + "' - 2>/dev/null");
    std::map<int, std::vector<PdfWord>> byTop;
    const std::regex word(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="[0-9.]+" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word); it != std::sregex_iterator(); ++it)
        byTop[int(std::lround(std::stod((*it)[2])))].push_back({(*it)[3], std::stod((*it)[1])});
    PdfRows rows;
    for (auto& [top, words] : byTop) {
        std::sort(words.begin(), words.end(), [](const PdfWord& a, const PdfWord& b) { return a.left < b.left; });
        rows.push_back(std::move(words));
    }
    return rows;
}

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

// The first row whose first word starts with `first`, -1 when none.
int RowOf(const PdfRows& rows, const char* first, int from = 0) {
    for (int i = from; i < int(rows.size()); ++i)
        if (!rows[i].empty() && StartsWith(rows[i][0].text, first)) return i;
    return -1;
}

// The left edges of a row's words from word `skip` on.
std::vector<double> Lefts(const std::vector<PdfWord>& row, size_t skip = 0) {
    std::vector<double> out;
    for (size_t i = skip; i < row.size(); ++i) out.push_back(row[i].left);
    return out;
}

// Every left edge of `heads` stands over one of `columns`.
void ExpectOverColumns(const std::vector<double>& heads, const std::vector<double>& columns, const char* what) {
    ASSERT_FALSE(heads.empty()) << what;
    for (double h : heads) {
        double nearest = 1e9;
        for (double c : columns) nearest = std::min(nearest, std::abs(h - c));
        EXPECT_LT(nearest, 0.6) << what << ": a head at " << h << " stands over no column";
    }
}

// A chart printed through the print window keeps the columns it shows: the
// heads of the four-pillar table, of the luck table (and its years), of the
// flow-year table, of the small-luck table before the first luck and of the
// hexagram stand over their columns, as in the pane and the saved PDF.
TEST_F(PrintTest, PrintedChartKeepsTheColumnsOfItsTables) {
    TFrmMain& f = start();
    TypeBirth("1984", 2, 4, 23, 30);
    f.PanInput->BtnPai->click();
    ASSERT_TRUE(f.chartCast);
    desktop.printDialogs.pdfPath = Pdf();
    int pages = 0;
    WithWindow(f.Redt, [&](TFrmPrint& w) {
        pages = w.PageCount();
        desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{1, pages, false, 1});
        w.ToolButton7Click();
    });
    ASSERT_TRUE(std::filesystem::exists(Pdf()));
    PdfRows rows;
    for (int page = 1; page <= pages; ++page) {
        const PdfRows more = WordRows(Pdf(), page);
        rows.insert(rows.end(), more.begin(), more.end());
    }
    // The four pillars: the ten-god heads over the pillars (after 乾造).
    const int pillars = RowOf(rows, "乾造");
    ASSERT_GT(pillars, 0);
    ExpectOverColumns(Lefts(rows[pillars - 1]), Lefts(rows[pillars], 1), "four pillars");
    // The lucks: the ten-god heads over the luck pillars, the years under them.
    const int lucks = RowOf(rows, "大运", pillars + 1);
    ASSERT_GT(lucks, 0);
    ExpectOverColumns(Lefts(rows[lucks - 1]), Lefts(rows[lucks], 1), "lucks");
    const int years = RowOf(rows, "年份", lucks);
    ASSERT_GT(years, 0);
    ExpectOverColumns(Lefts(rows[years], 1), Lefts(rows[lucks], 1), "luck years");
    // The flow years: every row's pillars under the first row's.
    const int flow = RowOf(rows, "始于", years);
    ASSERT_GT(flow, 0);
    for (int r = flow + 1; r < flow + 10; ++r) ExpectOverColumns(Lefts(rows[r], 1), Lefts(rows[flow], 1), "flow years");
    const int flowEnd = RowOf(rows, "止于", flow);
    ASSERT_EQ(flowEnd, flow + 10);
    ExpectOverColumns(Lefts(rows[flowEnd], 1), Lefts(rows[flow], 1), "flow years end");
    // The small lucks before the first luck: their flow years, ages and years.
    const int before = RowOf(rows, "小运", flowEnd);
    ASSERT_GT(before, 0);
    for (int r = before + 1; r <= before + 3; ++r)
        ExpectOverColumns(Lefts(rows[r], 1), Lefts(rows[before], 1), "small lucks");
    // The hexagram: the lines of both hexagrams (a yin line is two words)
    // start in two columns, whatever stands before them.
    std::vector<double> firstLines, secondLines;
    for (const char* spirit : {"朱雀", "青龙", "玄武", "白虎", "腾蛇", "勾陈"}) {
        const int r = RowOf(rows, spirit, before);
        ASSERT_GT(r, 0) << spirit;
        std::vector<double> starts;
        bool inLine = false;
        for (const PdfWord& word : rows[r]) {
            const bool line = StartsWith(word.text, "━");
            if (line && !inLine) starts.push_back(word.left);
            inLine = line;
        }
        ASSERT_EQ(starts.size(), 2u) << spirit;
        firstLines.push_back(starts[0]);
        secondLines.push_back(starts[1]);
    }
    for (const std::vector<double>* column : {&firstLines, &secondLines})
        for (double left : *column) EXPECT_NEAR(left, column->front(), 0.6) << "hexagram";
}

// A print that fails (no printer) says where to go, and holds no printer:
// 打印设置 then prints to a file in the same window, and so does 打印 after it.
TEST_F(PrintTest, PrintToFileWorksAfterAFailedPrint) {
    TFrmMain& f = start();
    f.Redt->setPlainText(NumberedLines(30));
    WithWindow(f.Redt, [&](TFrmPrint& w) {
        // A printer that cannot start a job (as with no printer installed):
        // the failed job leaves its printer active.
        w.ReportPrinter().setOutputFormat(QPrinter::PdfFormat);
        w.ReportPrinter().setOutputFileName(QString());
        for (int attempt = 0; attempt < 2; ++attempt) {
            prompts.clear();
            w.findChild<QAction*>("ToolBtoPrt")->trigger();
            // The message says where printing to a file is chosen.
            EXPECT_EQ(prompts.LastText(),
                      "打印没有完成，请检查打印设备。如果没有打印机，请点“打印设置”，在打印机中选择“打印到文件(PDF)”，"
                      "把内容存成PDF文件。");
            EXPECT_EQ(prompts.calls.back().caption, "打印错误");
            EXPECT_NE(w.ReportPrinter().printerState(), QPrinter::Active);
        }
        prompts.clear();
        desktop.printDialogs.pdfPath = Pdf();
        desktop.printDialogs.answers.push_back(RecordingPrintDialogs::Answer{1, 1, false, 1});
        w.findChild<QAction*>("ToolButton7")->trigger();
        EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
        ASSERT_EQ(PdfPages(Pdf()).size(), 1u);
        std::filesystem::remove(Pdf());
        w.findChild<QAction*>("ToolBtoPrt")->trigger();
        EXPECT_TRUE(prompts.calls.empty()) << prompts.LastText();
        EXPECT_TRUE(std::filesystem::exists(Pdf()));
    });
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
