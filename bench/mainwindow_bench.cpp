// Start-up of the main window: the global services, the window built and
// shown on a fresh copy of the data template, then closed. Runs offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"
#include "main_window_bench_main.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/frm_print.h"
#include "mainwindow/frm_search_extend.h"
#include "mainwindow/frm_wnl.h"
#include "mainwindow/input_panel.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"
#include "platform/random.h"
#include "platform/rtf_writer.h"
#include "records/record_base.h"
#include "windowmodels/prompts.h"

namespace {

// Answers every question with Yes and shows nothing.
class SilentPrompts final : public qorvel::Prompts {
public:
    void Notice(const std::string&) override {}
    void Message(const std::string&, const std::string&, Icon) override {}
    bool Ask(const std::string&, const std::string&, Icon, bool) override { return true; }
    bool Input(const std::string&, const std::string&, std::string&) override { return false; }
    std::string OpenFile(const FileRequest&) override { return {}; }
    std::string SaveFile(const FileRequest&) override { return {}; }
};

// One month page of the perpetual calendar laid out and painted onto its
// image, as every change of month, day or time does.
void BM_CalendarDrawMonth(benchmark::State& state) {
    SilentPrompts prompts;
    qorvel::FixedClock clock{qorvel::ClockTime{2024, 3, 9, 14, 25, 0}};
    qorvel::TFrmWnl window(prompts, clock, {});
    window.GoToDate({2024, 2, 4, 16, 0});
    int month = 0;
    for (auto _ : state) {
        window.CboM->setCurrentIndex(month);  // redraws the page
        month = (month + 1) % 12;
        benchmark::DoNotOptimize(window.Picture.constBits());
    }
}
BENCHMARK(BM_CalendarDrawMonth)->Unit(benchmark::kMillisecond);

void BM_StartupToShownWindow(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "qorvel-bench-home";
    std::filesystem::remove_all(home);
    std::filesystem::copy(std::string(QORVEL_RESOURCES) + "/program", home, std::filesystem::copy_options::recursive);
    ::setenv("QORVEL_HOME", (home.string() + "/").c_str(), 1);
    qorvel::ResetProgramFolder();
    SilentPrompts prompts;
    for (auto _ : state) {
        auto services = std::make_unique<qorvel::MainServices>();
        auto form = std::make_unique<qorvel::TFrmMain>(prompts);
        form->show();
        QApplication::processEvents();
        state.PauseTiming();
        form->close();
        form.reset();
        services.reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_StartupToShownWindow)->Unit(benchmark::kMillisecond)->Iterations(10);

// 排八字 pressed in the shown main window (1366 × 708, offscreen) until the
// window has been painted again: the cast into the reading pane, the refresh
// of the pictures and lists, and the paint of what is visible.
void BM_PressCast(benchmark::State& state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "qorvel-bench-press";
    std::filesystem::remove_all(home);
    std::filesystem::copy(std::string(QORVEL_RESOURCES) + "/program", home, std::filesystem::copy_options::recursive);
    ::setenv("QORVEL_HOME", (home.string() + "/").c_str(), 1);
    qorvel::ResetProgramFolder();
    SilentPrompts prompts;
    qorvel::FixedClock clock{qorvel::ClockTime{2024, 3, 9, 14, 25, 0}};
    {
        auto services = std::make_unique<qorvel::MainServices>();
        auto form = std::make_unique<qorvel::TFrmMain>(prompts, &clock);
        form->resize(1366, 708);
        form->show();
        QApplication::processEvents();
        form->PanInput->EdtYear->setText("1984");
        form->PanInput->CboM->setCurrentIndex(7);
        form->PanInput->CboD->setCurrentIndex(20);
        form->PanInput->CboH->setCurrentIndex(6);
        form->PanInput->RdoGong->setChecked(true);
        for (auto _ : state) {
            form->PanInput->BtnPai->click();
            QApplication::processEvents();
        }
        if (!form->chartCast) state.SkipWithError("the chart was not cast");
        form->close();
    }
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_PressCast)->Unit(benchmark::kMillisecond)->Iterations(30);

// A program folder with a database of n cases (30 % lunar) and the window
// shown on it, for the case tree's figures.
struct TreeBench {
    explicit TreeBench(int n) {
        home = std::filesystem::temp_directory_path() / "qorvel-bench-tree";
        std::filesystem::remove_all(home);
        std::filesystem::copy(std::string(QORVEL_RESOURCES) + "/program", home,
                              std::filesystem::copy_options::recursive);
        ::setenv("QORVEL_HOME", (home.string() + "/").c_str(), 1);
        qorvel::ResetProgramFolder();
        {
            qorvel::MRecordBase db;
            db.OpenDatabase(qorvel::MRecordBase::DefaultDatabasePath(), false);
            db.OpenDb();
            for (int i = 0; i < n; ++i) {
                qorvel::TRecordData rec;
                rec.info.Name = std::string(i % 2 ? "陈" : "王") + "某" + std::to_string(i % 100);
                rec.info.Date = {int16_t(1900 + i % 120), int16_t(1 + i % 12), int16_t(1 + i % 28), int16_t(i % 24),
                                 int16_t(i % 60)};
                rec.info.IsLunar = i % 10 < 3;
                rec.info.IsMale = i % 2;
                rec.className = i % 3 ? "家人" : "亲戚朋友";
                db.InsertCaseInOpenDb(rec);
            }
            db.CloseDb();
        }
        services = std::make_unique<qorvel::MainServices>();
        form = std::make_unique<qorvel::TFrmMain>(prompts);
        form->show();
        QApplication::processEvents();
    }
    ~TreeBench() {
        form->close();
        form.reset();
        services.reset();
        std::filesystem::remove_all(home);
    }
    std::filesystem::path home;
    SilentPrompts prompts;
    std::unique_ptr<qorvel::MainServices> services;
    std::unique_ptr<qorvel::TFrmMain> form;
};

// The start-up build: the 1,000 newest cases, sorted by time, into the tree.
void BM_TreeBuild1000(benchmark::State& state) {
    TreeBench bench(1000);
    bench.form->treeSort = 1;
    std::vector<int> ids;
    for (int id = 1000; id >= 1; --id) ids.push_back(id);
    for (auto _ : state) bench.form->BuildCaseTree(ids);
    if (bench.form->shownCaseCount != 1000) state.SkipWithError("not every case was shown");
}
BENCHMARK(BM_TreeBuild1000)->Unit(benchmark::kMillisecond)->Iterations(20);

// "显示全部案例" of 100,000 cases sorted by time: from the command until the
// tree holds them all.
void BM_ShowAllCases100k(benchmark::State& state) {
    TreeBench bench(100000);
    bench.form->treeSort = 1;
    for (auto _ : state) {
        bench.form->pop_s_allClick();
        while (bench.form->TreeBusy()) QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    if (bench.form->shownCaseCount != 100000) state.SkipWithError("not every case was shown");
}
BENCHMARK(BM_ShowAllCases100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// A chosen search hit merged into a tree that shows 100,000 cases: the merge,
// the rebuild and the node of the hit.
void BM_MergeAndShowCases100k(benchmark::State& state) {
    TreeBench bench(100001);
    bench.form->treeSort = 1;
    std::vector<int> shown;
    for (int id = 1; id <= 100000; ++id) shown.push_back(id);
    const std::vector<int> found{100001, 5};
    for (auto _ : state) {
        const QModelIndex node = bench.form->MergeAndShowCases(shown, found, 100001);
        if (!node.isValid()) state.SkipWithError("the hit is not in the tree");
    }
    if (bench.form->shownCaseCount != 100001) state.SkipWithError("not every case was shown");
}
BENCHMARK(BM_MergeAndShowCases100k)->Unit(benchmark::kMillisecond)->Iterations(3);

// The extended search from its button to the filled list, with the progress
// bar updated as in use: state.range(0) is the source (0 stored cases, 1 random
// birthdays, 2 five years from 1990), state.range(1) the workers (0: one per core).
void BM_ExtendedSearch(benchmark::State& state) {
    const int source = static_cast<int>(state.range(0));
    TreeBench bench(source == 0 ? 10000 : 0);
    qorvel::SearchRequest request;
    qorvel::ResetSearchRequest(request, 2024);
    qorvel::MVornSearchExtend reference;
    reference.BeginSearch(qorvel::ChartSettings{});
    qorvel::TMlInfo ref;
    ref.Name = "对照";
    ref.Date = {1984, 6, 15, 10, 30};
    ref.IsMale = 1;
    ref.Longitude = 120;
    ref.Latitude = 30;
    reference.CastCandidate(ref);
    request.hasReference = 1;
    request.refInfo = ref;
    request.refChart = reference.chart;
    request.caption = qorvel::SearchCaption(ref, reference.chart.Pillars);
    request.source = static_cast<uint8_t>(source);
    request.startYear = 1990;
    request.yearRange = 5;
    std::vector<qorvel::SearchHit> results;
    qorvel::DesktopServices desktop;
    qorvel::FixedClock clock{qorvel::ClockTime{2024, 3, 9, 14, 25, 0}};
    qorvel::Random random;
    random.Seed(2024);
    qorvel::TFrmSearchExtend window({bench.prompts,
                                     desktop,
                                     clock,
                                     random,
                                     qorvel::gRecordBase->DbPath(),
                                     [] { return qorvel::gRecordBase->GetMaxId(); },
                                     {},
                                     {}},
                                    request, results);
    window.threads = static_cast<int>(state.range(1));
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.BtnSimilar->click();
        while (window.Busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["hits"] = static_cast<double>(results.size());
}
BENCHMARK(BM_ExtendedSearch)
    ->ArgNames({"source", "workers"})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The similarity search (40 % and above) over n stored cases with one
// worker, from the button to the filled list; the cases per second are the
// figure that must not fall as n grows.
void BM_StoredSearchOneWorker(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TreeBench bench(n);
    qorvel::SearchRequest request;
    qorvel::ResetSearchRequest(request, 2024);
    qorvel::MVornSearchExtend reference;
    reference.BeginSearch(qorvel::ChartSettings{});
    qorvel::TMlInfo ref;
    ref.Name = "对照";
    ref.Date = {1984, 6, 15, 10, 30};
    ref.IsMale = 1;
    ref.Longitude = 120;
    ref.Latitude = 30;
    reference.CastCandidate(ref);
    request.hasReference = 1;
    request.refInfo = ref;
    request.refChart = reference.chart;
    request.caption = qorvel::SearchCaption(ref, reference.chart.Pillars);
    request.source = 0;
    request.minSimilarity = 40;
    std::vector<qorvel::SearchHit> results;
    qorvel::DesktopServices desktop;
    qorvel::FixedClock clock{qorvel::ClockTime{2024, 3, 9, 14, 25, 0}};
    qorvel::Random random;
    random.Seed(2024);
    qorvel::TFrmSearchExtend window({bench.prompts,
                                     desktop,
                                     clock,
                                     random,
                                     qorvel::gRecordBase->DbPath(),
                                     [] { return qorvel::gRecordBase->GetMaxId(); },
                                     {},
                                     {}},
                                    request, results);
    window.threads = 1;
    window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        window.BtnSimilar->click();
        while (window.Busy()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    state.counters["hits"] = static_cast<double>(results.size());
    state.counters["cases"] = benchmark::Counter(static_cast<double>(n) * static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StoredSearchOneWorker)
    ->ArgName("cases")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The print window opened on a chart text of 30 A4 pages: the RTF read back,
// the report laid out and the preview drawn, as "打印全部" does.
void BM_PrintPreview30Pages(benchmark::State& state) {
    qorvel::RichDocument doc;
    doc.defaultFormat.size = 12;
    const qorvel::Rgb colours[] = {qorvel::clBlack, qorvel::clRed, qorvel::clBlue, qorvel::clGreen};
    for (int i = 0; i < 1280; ++i) {
        qorvel::RichLine line;
        qorvel::CharFormat f;
        f.size = i % 10 == 0 ? 14 : 12;
        f.bold = i % 10 == 0;
        f.color = colours[i % 4];
        line.runs.push_back({"第" + std::to_string(i + 1) + "行　", f});
        f.bold = false;
        line.runs.push_back({"日主甲木生于巳月，火旺木焚，喜水润局，忌火土。", f});
        doc.lines.push_back(line);
    }
    const std::string path = (std::filesystem::temp_directory_path() / "qorvel-bench-print.rtf").string();
    qorvel::WriteFileAtomic(path, qorvel::WriteRtf(doc));
    SilentPrompts prompts;
    qorvel::DesktopServices desktop;
    int pages = 0;
    for (auto _ : state) {
        qorvel::TFrmPrint window(prompts, desktop);
        window.FileName = path;
        window.show();
        QApplication::processEvents();
        pages = window.PageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    std::filesystem::remove(path);
}
BENCHMARK(BM_PrintPreview30Pages)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) { return qorvel::RunWindowBenchmarks(argc, argv); }
