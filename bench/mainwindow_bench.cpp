// Start-up of the main window: the global services, the window built and
// shown on a fresh copy of the data template, then closed. Runs offscreen.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>

#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "platform/program_folder.h"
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

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qorvel::InstallFontSubstitutions();
    qorvel::InstallDrawingHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
