// The program entry: the application object, the global services, the main
// window and the event loop.
#include <exception>

#include "app/qorvel_application.h"
#include "mainwindow/font_setup.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/qt_prompts.h"

int main(int argc, char** argv) {
    QorvelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorvel"));
    QApplication::setApplicationVersion(QStringLiteral("7.6"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kProgramTitle));
    qorvel::InstallFontSubstitutions();
    try {
        MainServices services;  // freed after the window, in reverse order
        qorvel::QtPrompts prompts;
        TFrmMain form(prompts);
        prompts.setParent(&form);
        form.show();
        return app.exec();
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("");
    }
    return 0;
}
