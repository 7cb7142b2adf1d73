/*
 * Checks the chart engine's own life cycle and its settings file. ProgramHome points the program
 * folder at a fresh temporary directory for one test and restores it afterwards, so pan.ini reads
 * and writes never touch a shared folder. FakeCreate and FakeDestroy stand in for the drawing
 * facade through SetImagePlusHooks and count their calls, so a test can see the engine create
 * exactly one facade and destroy that same one. The cast tests at the end use CastFixture and
 * check how over-long name and place texts are cut to whole GBK characters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "cast_fixture.h"
#include "chart/vorn_ex.h"
#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"
#include "platform/memory_rich_text.h"
#include "platform/program_folder.h"

namespace qorvel {

namespace {

// A program folder of its own for each test, with dat/.
class ProgramHome {
public:
    ProgramHome() {
        // dir_.path() is joined with "dat" directly, so it must already end with a separator.
        std::filesystem::create_directories(dir_.path() + "dat");
        ::setenv("QORVEL_HOME", dir_.path().c_str(), 1);
        // Resetting makes the next program-folder lookup read QORVEL_HOME again, rather than keep
        // a folder found earlier.
        qorvel::ResetProgramFolder();
    }
    ~ProgramHome() {
        ::unsetenv("QORVEL_HOME");
        // Resetting again stops later tests from using the folder that TempDir is about to remove.
        qorvel::ResetProgramFolder();
    }
    std::string PanIni() const { return dir_.path() + "dat/pan.ini"; }
    void WritePanIni(const std::string& utf8) const {
        std::ofstream out(PanIni(), std::ios::binary);
        out << qorvel::Utf8ToGbk(utf8);
    }

private:
    TempDir dir_;
};

int gCreated = 0;
int gDestroyed = 0;
// The fakes only hand out and compare this address; the alignment keeps the cast pointer aligned
// for an 8-byte type.
alignas(8) char gFacade[8];

MImagePlus* FakeCreate() {
    ++gCreated;
    return reinterpret_cast<MImagePlus*>(gFacade);
}
void FakeDestroy(MImagePlus* p) {
    // Destruction must pass back the very pointer that FakeCreate returned.
    EXPECT_EQ(p, reinterpret_cast<MImagePlus*>(gFacade));
    ++gDestroyed;
}

}  // namespace

TEST(VornEx, ConstructionStartsEmptyAndDestructionClearsThePane) {
    qorvel::MemoryRichText pane;
    pane.AddLines("旧的内容\r\n第二行");
    {
        CVornEx engine(&pane, nullptr);
        EXPECT_EQ(engine.OutEdit, &pane);
        EXPECT_EQ(engine.DiagramImage, nullptr);
        EXPECT_TRUE(engine.WorkText.empty());
        EXPECT_TRUE(engine.LinePrefix.empty());
        EXPECT_TRUE(engine.ErrorText.empty());
        EXPECT_TRUE(engine.CriticalAges.empty());
        for (const std::string& s : engine.StarTexts) EXPECT_TRUE(s.empty());
        EXPECT_EQ(engine.Results, ChartResults{});
        EXPECT_EQ(engine.LuckTable, LuckYearTable{});
        EXPECT_EQ(engine.ImagePlus, nullptr);  // no facade maker installed
        EXPECT_EQ(engine.Explain.GetText(), "");
        // The pane still holds both old lines, so clearing it happens only at destruction.
        EXPECT_GT(pane.LineCount(), 1);  // nothing is written at construction

        engine.SetDisplayMetrics(480, 12);
        EXPECT_EQ(engine.FontSize, 12);
        EXPECT_EQ(engine.PictureState.BoardHeight, 480);
        engine.WorkText = "正在组成";
    }
    EXPECT_EQ(pane.Text(), "");
}

TEST(VornEx, OwnsTheDrawingFacade) {
    gCreated = gDestroyed = 0;
    SetImagePlusHooks({FakeCreate, FakeDestroy});
    {
        CVornEx engine(nullptr, nullptr);  // no pane: destruction must not touch one
        EXPECT_NE(engine.ImagePlus, nullptr);
        EXPECT_EQ(gCreated, 1);
        EXPECT_EQ(gDestroyed, 0);
    }
    EXPECT_EQ(gDestroyed, 1);
    // Clearing the hooks lets later engines start with no facade, as the first test expects.
    SetImagePlusHooks({});
}

TEST(VornEx, SettingsAreReadAtEveryLoad) {
    ProgramHome home;
    CVornEx engine(nullptr, nullptr);
    engine.LoadChartSettings();  // no pan.ini: the defaults
    EXPECT_EQ(engine.Settings, ChartSettings{});
    EXPECT_EQ(engine.LinePrefix, "●");

    // An all-zero jp2 turns the Character section off, yet LifePalace still reads as on.
    home.WritePanIni("[set]\r\nbPreSymbol=0\r\nzishi=1\r\njp2=000000000\r\n");
    engine.LoadChartSettings();  // a changed file is seen by the next load
    EXPECT_EQ(engine.LinePrefix, "");
    EXPECT_EQ(engine.Settings.zishi, 1);
    EXPECT_FALSE(engine.Settings.SectionOn(SectionPos::Character));
    EXPECT_TRUE(engine.Settings.SectionOn(SectionPos::LifePalace));

    home.WritePanIni("");
    engine.LoadChartSettings();
    EXPECT_EQ(engine.Settings, ChartSettings{});
    EXPECT_EQ(engine.LinePrefix, "●");
}

TEST(VornEx, SavePanelFontWritesTheKeyAndTheBlock) {
    ProgramHome home;
    home.WritePanIni("[set]\r\nidate=1\r\n");
    CVornEx engine(nullptr, nullptr);
    // The save keeps the idate key already in the file while it adds cPanelFont.
    EXPECT_TRUE(engine.SavePanelFont("微软雅黑"));
    EXPECT_EQ(engine.Settings.cPanelFont, "微软雅黑");
    qorvel::IniFile ini(home.PanIni(), false);
    EXPECT_EQ(ini.ReadString("set", "cPanelFont"), "微软雅黑");
    EXPECT_EQ(ini.ReadInteger("set", "idate", 0), 1);
    engine.LoadChartSettings();
    EXPECT_EQ(engine.Settings.cPanelFont, "微软雅黑");
}

using VornExCast = CastFixture;

TEST_F(VornExCast, FreshInputKeepsNameAndPlaceWithinTheirGbkFields) {
    TMlInfo birth = Birth(1990, 5, 20, 10, 27);
    // The name loses its last two characters, and the place keeps 北 without 京, so a character is
    // never split.
    birth.Name = "张三李四王五赵六钱七孙八";       // 24 GBK bytes
    birth.Place = std::string(300, 'a') + "北京";  // 304 GBK bytes
    ASSERT_TRUE(Cast(birth));
    EXPECT_EQ(engine->Input.Name, "张三李四王五赵六钱七");
    EXPECT_EQ(engine->Input.Place, std::string(300, 'a') + "北");  // 京 would make 304
}

}  // namespace qorvel
