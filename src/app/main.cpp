// The program entry: the application object, the global services, the main
// window and the event loop.
#include <exception>
#include <string>

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/qorvel_application.h"
#include "drawing/drawing_hooks.h"
#include "drawing/font_setup.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/messages.h"
#include "mainwindow/qt_prompts.h"
#include "platform/program_folder_check.h"

int main(int argc, char** argv) {
    using namespace qorvel;
    QorvelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qorvel"));
    QApplication::setApplicationVersion(QStringLiteral("7.6"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kProgramTitle));
    qorvel::InstallFontSubstitutions();
    qorvel::InstallDrawingHooks();
    // Qt's own texts (context menus, standard buttons) in Chinese when the
    // translations are installed; English otherwise.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        qtTexts.load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qt"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);
    // A program folder that cannot hold the data, or whose data could not all
    // be copied into it, opens no window that cannot work.
    if (std::string problem; !qorvel::PrepareProgramFolder(&problem)) {
        ShowException(problem.c_str());
        return 1;
    }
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
