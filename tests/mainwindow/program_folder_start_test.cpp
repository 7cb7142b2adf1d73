// The first start in a new, empty program folder named by QORVEL_HOME: the
// folder is seeded from the data template, so the database opens and the
// place lists are there.
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>

#include "common/recording_desktop.h"
#include "common/recording_prompts.h"
#include "common/temp_dir.h"
#include "mainwindow/app_services.h"
#include "mainwindow/frm_main.h"
#include "mainwindow/input_panel.h"
#include "platform/ini_file.h"
#include "platform/program_folder.h"

namespace qorvel {

TEST(ProgramFolderStart, AnEmptyHomeIsSeededAndWorksAtTheFirstStart) {
    TempDir home;
    ASSERT_TRUE(std::filesystem::is_empty(home.path()));
    ::setenv("QORVEL_HOME", home.path().c_str(), 1);
    ResetProgramFolder();
    ASSERT_EQ(ProgramFolder(), home.path());
    ASSERT_TRUE(std::filesystem::exists(home.path() + "dat/address.ini"));
    IniFile(home.path() + "dat/tips.ini").WriteBool("set", "hide", true);  // no tips window in this test
    {
        MainServices services;
        RecordingPrompts prompts;
        RecordingDesktop desktop;
        auto form = std::make_unique<TFrmMain>(prompts);
        desktop.InstallInto(form->desktop());
        form->show();
        QApplication::processEvents();
        for (const auto& call : prompts.calls) EXPECT_EQ(call.text.find("无法"), std::string::npos) << call.text;
        EXPECT_TRUE(std::filesystem::exists(home.path() + "dat/Vorn.db"));
        const int hubei = form->PanInput->CboProv->findText(QStringLiteral("湖北省"));
        ASSERT_GE(hubei, 0);
        form->PanInput->CboProv->setCurrentIndex(hubei);
        emit form->PanInput->CboProv->activated(hubei);
        EXPECT_GE(form->PanInput->CboCity->findText(QStringLiteral("江岸区")), 0);
        prompts.answers.push_back(true);
        form->close();
    }
    ::unsetenv("QORVEL_HOME");
    ResetProgramFolder();
}

}  // namespace qorvel
