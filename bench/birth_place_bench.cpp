// The detailed-birthplace dialog on the shipped place file: opening it (the
// whole file read and the province list filled, at the panel's place) and a
// search that walks every place without finding one.
#include <benchmark/benchmark.h>

#include <string>

#include <QApplication>

#include "mainwindow/frm_birth_place.h"
#include "windowmodels/address_tree.h"
#include "windowmodels/prompts.h"

namespace {

const std::string kAddrFull = std::string(QORVEL_RESOURCES) + "/program/dat/AddrFull.ini";

class SilentPrompts final : public qorvel::Prompts {
public:
    void Notice(const std::string&) override {}
    void Message(const std::string&, const std::string&, Icon) override {}
    bool Ask(const std::string&, const std::string&, Icon, bool) override { return true; }
    bool Input(const std::string&, const std::string&, std::string&) override { return false; }
    std::string OpenFile(const FileRequest&) override { return {}; }
    std::string SaveFile(const FileRequest&) override { return {}; }
};

void BM_OpenBirthPlaceDialog(benchmark::State& state) {
    SilentPrompts prompts;
    for (auto _ : state) {
        qorvel::TFrmBirthPlace dialog(prompts, nullptr, kAddrFull);
        dialog.SelectByNames("湖南省", "宁乡市");
        benchmark::DoNotOptimize(dialog.placeLongitude);
    }
}
BENCHMARK(BM_OpenBirthPlaceDialog)->Unit(benchmark::kMillisecond);

void BM_SearchEveryPlace(benchmark::State& state) {
    qorvel::AddressTree tree;
    if (!tree.Load(kAddrFull)) state.SkipWithError("no AddrFull.ini");
    qorvel::AddressSelection found;
    for (auto _ : state) {
        // No place holds this name: both searches of the Enter key walk everything.
        benchmark::DoNotOptimize(tree.Search("无此地名", 0, found) || tree.Search("无此地名", 2, found));
    }
}
BENCHMARK(BM_SearchEveryPlace)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
