// The tests of this folder draw with Qt Gui: an application object (offscreen
// unless told otherwise), the font substitutions and the drawing hooks, as
// the program entry sets them up.
#include <gtest/gtest.h>
#include <QGuiApplication>

#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    qorvel::InstallFontSubstitutions();
    qorvel::InstallDrawingHooks();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
