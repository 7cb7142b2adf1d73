// The tests of this folder need a Qt application object (fonts, widgets).
#include <gtest/gtest.h>
#include <QApplication>

#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"
#include "scripting/script_runner.h"

int main(int argc, char** argv) {
    // Listing and running the tests needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qorvel::InstallFontSubstitutions();
    qorvel::InstallDrawingHooks();
    // The test executable lives apart from the program, so the runner is named.
    qorvel::SetScriptRunnerPath(QORVEL_SCRIPT_RUNNER);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
