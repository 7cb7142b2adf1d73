#pragma once
// A main window started offscreen on a fresh copy of the data template, with
// scripted prompts, a fixed clock and the tips window switched off.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include "common/recording_desktop.h"
#include "common/recording_prompts.h"
#include "common/temp_dir.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "mainwindow/messages.h"
#include "platform/clock.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::copy(std::string(QORVEL_RESOURCES) + "/program", home.path(),
                              std::filesystem::copy_options::recursive);
        ::setenv("QORVEL_HOME", home.path().c_str(), 1);
        // The tips window stays off; the tests about tips switch it on.
        qorvel::IniFile(home.path() + "dat/tips.ini").WriteBool("set", "hide", true);
        qorvel::ResetProgramFolder();
        services = std::make_unique<MainServices>();
    }

    void TearDown() override {
        CloseWindow();
        services.reset();
        ::unsetenv("QORVEL_HOME");
        qorvel::ResetProgramFolder();
    }

    // Makes and shows the main window (as the program entry does).
    TFrmMain& start() {
        form = std::make_unique<TFrmMain>(prompts, &clock);
        desktop.InstallInto(form->desktop());
        form->show();
        QApplication::processEvents();
        return *form;
    }

    // Closes it, answering Yes to the close question.
    void CloseWindow() {
        if (!form) return;
        prompts.answers.push_back(true);
        form->close();
        form.reset();
    }

    // Types a Gregorian birth moment into the input panel.
    void TypeBirth(const char* year, int month, int day, int hour, int minute, bool male = true) {
        form->PanInput->EdtYear->setText(QString::fromUtf8(year));
        form->PanInput->CboM->setCurrentIndex(month - 1);
        form->PanInput->CboD->setCurrentIndex(day - 1);
        form->PanInput->CboH->setCurrentIndex(hour);
        form->PanInput->CboMinute->setCurrentIndex(minute);
        form->PanInput->RdoGong->setChecked(true);
        (male ? form->PanInput->RdoMan : form->PanInput->RdoWoman)->setChecked(true);
    }

    std::string ChartText() const { return form->Redt->toPlainText().toStdString(); }
    std::string SettingsPath() const { return home.path() + "dat/bzinit.ini"; }

    TempDir home;
    std::unique_ptr<MainServices> services;
    qorvel::RecordingPrompts prompts;
    qorvel::RecordingDesktop desktop;
    qorvel::FixedClock clock{qorvel::ClockTime{2024, 3, 9, 14, 25, 0}};
    std::unique_ptr<TFrmMain> form;
};

}  // namespace qorvel
