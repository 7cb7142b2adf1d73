// The refresh of the picture pages after a cast: the palace picture, the
// board, the flow lists of both pages and the flow chart, on a shown main
// window with a cast chart. Runs offscreen.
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

#include "calendar/my_idate_ex.h"
#include "chart/vorn_ex.h"
#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"
#include "main_window_bench_main.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "platform/clock.h"
#include "platform/program_folder.h"
#include "windowmodels/flow_year_lists.h"
#include "windowmodels/prompts.h"

namespace {

class SilentPrompts final : public qorvel::Prompts {
public:
    void Notice(const std::string&) override {}
    void Message(const std::string&, const std::string&, Icon) override {}
    bool Ask(const std::string&, const std::string&, Icon, bool) override { return true; }
    bool Input(const std::string&, const std::string&, std::string&) override { return false; }
    std::string OpenFile(const FileRequest&) override { return {}; }
    std::string SaveFile(const FileRequest&) override { return {}; }
};

// A main window on a fresh copy of the data template with a chart cast.
struct CastWindow {
    CastWindow() {
        home = std::filesystem::temp_directory_path() / "qorvel-bench-pictures";
        std::filesystem::remove_all(home);
        std::filesystem::copy(std::string(QORVEL_RESOURCES) + "/program", home,
                              std::filesystem::copy_options::recursive);
        ::setenv("QORVEL_HOME", (home.string() + "/").c_str(), 1);
        qorvel::ResetProgramFolder();
        services = std::make_unique<qorvel::MainServices>();
        form = std::make_unique<qorvel::TFrmMain>(prompts, &clock);
        form->resize(1366, 708);
        form->show();
        QApplication::processEvents();
        form->PanInput->EdtYear->setText("1984");
        form->PanInput->CboM->setCurrentIndex(7);
        form->PanInput->CboD->setCurrentIndex(20);
        form->PanInput->CboH->setCurrentIndex(6);
        form->PanInput->RdoGong->setChecked(true);
        form->PanInput->BtnPai->click();
    }
    ~CastWindow() {
        form->close();
        form.reset();
        services.reset();
        std::filesystem::remove_all(home);
    }
    std::filesystem::path home;
    SilentPrompts prompts;
    qorvel::FixedClock clock{qorvel::ClockTime{2024, 3, 9, 14, 25, 0}};
    std::unique_ptr<qorvel::MainServices> services;
    std::unique_ptr<qorvel::TFrmMain> form;
};

// The after-cast refresh of the pictures and lists (age, palace picture,
// diagrams, board, both flow lists, flow moment and flow chart).
void BM_PicturePagesRefreshAfterCast(benchmark::State& state) {
    CastWindow w;
    if (!w.form->chartCast) {
        state.SkipWithError("the chart was not cast");
        return;
    }
    for (auto _ : state) {
        w.form->ShowPicturesAfterCast();
        benchmark::DoNotOptimize(w.form->CboLiuHour->count());
    }
}
BENCHMARK(BM_PicturePagesRefreshAfterCast)->Unit(benchmark::kMillisecond)->Iterations(30);

// The board page's four lists alone (a year's months, a month's days, a day's hours).
void BM_FlowYearLists(benchmark::State& state) {
    qorvel::MYiDateEx calendar;
    for (auto _ : state) {
        auto years = qorvel::FlowYearItems(1984, 5);
        auto months = qorvel::FlowMonthItems(calendar, 2024);
        qorvel::FlowDayList days;
        qorvel::FlowDayItems(calendar, 2024, 3, days);
        auto hours = qorvel::FlowHourItems(1, days.dayCycle);
        benchmark::DoNotOptimize(years.size() + months.size() + days.items.size() + hours.size());
    }
}
BENCHMARK(BM_FlowYearLists)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return qorvel::RunWindowBenchmarks(argc, argv); }
