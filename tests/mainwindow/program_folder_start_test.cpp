// The first start in a new, empty program folder named by QORVEL_HOME: the
// folder is seeded from the data template, so the database opens and the
// place lists are there; a seeding cut short is told and finished at the next
// start.
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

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
#include "platform/program_folder_check.h"

namespace qorvel {

namespace {

// Starts the main window on the program folder (without the tips window):
// it asks nothing, opens its database and lists the places of a province.
void StartOnTheFolder(const std::string& folder) {
    IniFile(folder + "dat/tips.ini").WriteBool("set", "hide", true);
    MainServices services;
    RecordingPrompts prompts;
    RecordingDesktop desktop;
    auto form = std::make_unique<TFrmMain>(prompts);
    desktop.InstallInto(form->desktop());
    form->show();
    QApplication::processEvents();
    for (const auto& call : prompts.calls) EXPECT_EQ(call.text.find("无法"), std::string::npos) << call.text;
    EXPECT_TRUE(std::filesystem::exists(folder + "dat/Vorn.db"));
    const int hubei = form->PanInput->CboProv->findText(QStringLiteral("湖北省"));
    EXPECT_GE(hubei, 0);
    form->PanInput->CboProv->setCurrentIndex(hubei);
    emit form->PanInput->CboProv->activated(hubei);
    EXPECT_GE(form->PanInput->CboCity->findText(QStringLiteral("江岸区")), 0);
    prompts.answers.push_back(true);
    form->close();
}

}  // namespace

TEST(ProgramFolderStart, AnEmptyHomeIsSeededAndWorksAtTheFirstStart) {
    TempDir home;
    ASSERT_TRUE(std::filesystem::is_empty(home.path()));
    ::setenv("QORVEL_HOME", home.path().c_str(), 1);
    ResetProgramFolder();
    ASSERT_EQ(ProgramFolder(), home.path());
    ASSERT_TRUE(std::filesystem::exists(home.path() + "dat/address.ini"));
    StartOnTheFolder(home.path());
    ::unsetenv("QORVEL_HOME");
    ResetProgramFolder();
}

namespace {

std::string Bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// How many files of the template the folder holds, each checked to be the
// template's whole file; and nothing else but the seeding mark is there.
int WholeTemplateFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    const std::string tmpl = TemplateFolder();
    int whole = 0;
    for (const auto& e : fs::recursive_directory_iterator(tmpl)) {
        if (!e.is_regular_file()) continue;
        const fs::path there = fs::path(folder) / fs::relative(e.path(), tmpl);
        if (!fs::exists(there)) continue;
        EXPECT_EQ(Bytes(there), Bytes(e.path())) << there;
        ++whole;
    }
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(e.path(), folder).string();
        if (e.is_regular_file() && name != ".qorvel-seeding") {
            EXPECT_TRUE(fs::exists(fs::path(tmpl) / name)) << name;
        }
    }
    return whole;
}

}  // namespace

// The first start cannot write the larger files (here no file may grow past
// 8 KB, as on a disk that fills up while the folder is seeded): it stops with
// the reason, and no file is left half-written. The next start finishes the
// seeding, and its window works on the folder.
TEST(ProgramFolderStart, ASeedingCutShortIsToldAndFinishedAtTheNextStart) {
    namespace fs = std::filesystem;
    TempDir home;
    ::setenv("QORVEL_HOME", home.path().c_str(), 1);
    ResetProgramFolder();
    std::string error;
    {
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit small = old;
        small.rlim_cur = 8192;
        const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const bool ready = PrepareProgramFolder(&error);
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldSignal);
        EXPECT_FALSE(ready);
    }
    EXPECT_EQ(error.rfind("程序目录“" + home.path().substr(0, home.path().size() - 1) + "”的数据文件没有全部复制：", 0),
              0u)
        << error;
    EXPECT_NE(error.find("请腾出磁盘空间后再启动，程序会补齐没有复制的文件。"), std::string::npos) << error;
    const int first = WholeTemplateFiles(home.path());
    EXPECT_GT(first, 0);
    EXPECT_FALSE(fs::exists(home.path() + "dat/AddrFull.ini"));

    ResetProgramFolder();
    error.clear();
    ASSERT_TRUE(PrepareProgramFolder(&error)) << error;
    EXPECT_GT(WholeTemplateFiles(home.path()), first);
    EXPECT_EQ(Bytes(home.path() + "dat/AddrFull.ini"), Bytes(TemplateFolder() + "dat/AddrFull.ini"));
    EXPECT_FALSE(fs::exists(home.path() + ".qorvel-seeding"));
    StartOnTheFolder(home.path());
    ::unsetenv("QORVEL_HOME");
    ResetProgramFolder();
}

}  // namespace qorvel
