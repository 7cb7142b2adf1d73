#pragma once
// The main() of the benchmarks that run the program's windows: an offscreen
// application (unless a display is asked for) with the program's fonts and
// drawing hooks, then the benchmarks the command line selects.
#include <benchmark/benchmark.h>
#include <QApplication>

#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"

namespace qorvel {

inline int RunWindowBenchmarks(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallFontSubstitutions();
    InstallDrawingHooks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace qorvel
