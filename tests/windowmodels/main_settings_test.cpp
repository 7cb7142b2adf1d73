/*
 * Checks how MainSettings and the editor font are loaded from and saved to the GBK ini file: the
 * defaults for a missing file, round trips, range checks on window values and what a failed or
 * partly refused write leaves behind. Each test works in its own TempDir, and WriteGbk plants raw
 * file content so the loader sees exactly the keys under test. Values are checked through a new
 * IniFile on the path, so they are what the file holds after the save.
 */
#include "windowmodels/main_settings.h"

#include <fstream>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

// Binary mode keeps the \r\n line ends and the GBK bytes exactly as given.
void WriteGbk(const std::string& path, const std::string& utf8) {
    std::ofstream(path, std::ios::binary) << Utf8ToGbk(utf8);
}

}  // namespace

TEST(MainSettings, MissingFileGivesTheDefaults) {
    TempDir dir;
    // No file exists at this path, so every field comes from the loader's defaults.
    MainSettings s = LoadMainSettings(IniFile(dir.path() + "bzinit.ini"));
    EXPECT_EQ(s.province, 34);
    EXPECT_EQ(s.city, 0);
    EXPECT_EQ(s.placeName, "未知地");
    EXPECT_FLOAT_EQ(s.longitude, 120.0f);
    EXPECT_FLOAT_EQ(s.latitude, 30.0f);
    EXPECT_EQ(s.addrExtra, (std::array<int, 5>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(s.left, 10);
    EXPECT_EQ(s.width, 400);
    EXPECT_EQ(s.treeWidth, 180);
    EXPECT_EQ(s.remarkHeight, 80);
    EXPECT_EQ(s.treeFontName, "宋体");
    EXPECT_TRUE(s.inputVisible);
    EXPECT_TRUE(s.remarkVisible);
    EXPECT_FALSE(s.skinned);
    EXPECT_EQ(s.skinName, "Mx1");
    EXPECT_EQ(s.chartFontName, "宋体");
    EXPECT_EQ(s.chartFontSize, 12);
    // Colours are kept in their stored byte order; StoredColorToRgb below turns 0xC0CCD0 into
    // 0xD0CCC0.
    EXPECT_EQ(s.chartBackColor, 0xC0CCD0);
    EXPECT_EQ(s.musicFile, "");
    EXPECT_FALSE(s.musicOn);
}

TEST(MainSettings, ALayoutSurvivesCloseAndRestart) {
    TempDir dir;
    std::string path = dir.path() + "bzinit.ini";
    MainSettings s;
    s.province = 17;
    s.city = 9;
    s.placeName = "湖南省-宁乡市";
    s.longitude = 112.55f;
    s.latitude = 28.2833333f;
    s.addrExtra = {3, 1, 4, 0, -1};
    s.left = 120;
    s.top = 40;
    s.width = 1300;
    s.height = 700;
    s.treeWidth = 240;
    s.remarkHeight = 95;
    s.treeFontName = "黑体";
    s.treeFontSize = 11;
    s.treeFontColor = 0x0000FF;
    s.inputVisible = false;
    s.chartFontName = "楷体";
    s.chartFontSize = 14;
    s.chartBackColor = 0xFFFFFF;
    s.treeShowStyle = 2;
    s.treeSort = 3;
    s.musicMenuChecked = true;
    {
        IniFile ini(path);
        ASSERT_TRUE(SaveMainSettings(ini, s));
    }
    MainSettings r = LoadMainSettings(IniFile(path));
    EXPECT_EQ(r.province, 17);
    EXPECT_EQ(r.city, 9);
    EXPECT_EQ(r.placeName, "湖南省-宁乡市");
    EXPECT_EQ(r.longitude, s.longitude);  // floats come back exactly
    EXPECT_EQ(r.latitude, s.latitude);
    EXPECT_EQ(r.addrExtra, s.addrExtra);
    EXPECT_EQ(r.left, 120);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.width, 1300);
    EXPECT_EQ(r.height, 700);
    // All four window values were saved, so the reload marks the geometry as stored.
    EXPECT_TRUE(r.geometryStored);
    EXPECT_EQ(r.treeWidth, 240);
    EXPECT_EQ(r.remarkHeight, 95);
    EXPECT_EQ(r.treeFontName, "黑体");
    EXPECT_EQ(r.treeFontSize, 11);
    EXPECT_EQ(r.treeFontColor, 0x0000FF);
    EXPECT_FALSE(r.inputVisible);
    EXPECT_TRUE(r.remarkVisible);
    EXPECT_EQ(r.chartFontName, "楷体");
    EXPECT_EQ(r.chartFontSize, 14);
    EXPECT_EQ(r.chartBackColor, 0xFFFFFF);
    EXPECT_EQ(r.treeShowStyle, 2);
    EXPECT_EQ(r.treeSort, 3);
    EXPECT_TRUE(r.musicMenuChecked);

    // The file is GBK and holds the latitude under "flat".
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_NE(bytes.find(Utf8ToGbk("name=湖南省-宁乡市")), std::string::npos);
    EXPECT_NE(bytes.find("flat="), std::string::npos);
}

TEST(MainSettings, AMaximisedWindowKeepsItsLastNormalGeometry) {
    TempDir dir;
    std::string path = dir.path() + "bzinit.ini";
    WriteGbk(path, "[window]\r\nleft=50\r\ntop=60\r\nwidth=900\r\nheight=650\r\n");
    IniFile ini(path);
    // The file holds a normal geometry of 50, 60, 900 by 650; the settings then take a full-screen
    // geometry with the maximised state.
    MainSettings s = LoadMainSettings(ini);
    s.state = WindowState::kMaximised;
    s.left = 0;
    s.top = 0;
    s.width = 1920;
    s.height = 1040;
    ASSERT_TRUE(SaveMainSettings(ini, s));
    MainSettings r = LoadMainSettings(IniFile(path));
    // kMaximised is stored as 2, and the saved normal geometry is read back rather than the
    // full-screen one.
    EXPECT_EQ(r.state, 2);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.width, 900);
    EXPECT_EQ(r.height, 650);
}

TEST(MainSettings, SmallPanelsAndUnreadableNumbers) {
    TempDir dir;
    std::string path = dir.path() + "bzinit.ini";
    WriteGbk(path,
             "[window]\r\ntreewid=25\r\npinghei=0\r\nleft=abc\r\n"
             "[address]\r\nfLong=东经\r\niCity=2.5\r\n"
             "[minggao]\r\nbcolor=$FF\r\n");
    MainSettings r = LoadMainSettings(IniFile(path));
    // Worked cases: treewid 25 is raised to 30 and pinghei 0 to 20; left=abc, fLong=东经 and
    // iCity=2.5 fall back to 10, 120 and 0 (city 2.5 gives the default, not 2); bcolor=$FF is read
    // as hex 0xFF.
    EXPECT_EQ(r.treeWidth, 30);
    EXPECT_EQ(r.remarkHeight, 20);
    EXPECT_EQ(r.left, 10);
    EXPECT_FLOAT_EQ(r.longitude, 120.0f);
    EXPECT_EQ(r.city, 0);
    EXPECT_EQ(r.chartBackColor, 0xFF);
}

// Window values no screen can have read as their defaults, so that nothing
// later adds them into an overflow.
TEST(MainSettings, WindowValuesOutOfRangeReadAsTheirDefaults) {
    struct Case {
        const char* key;
        const char* value;
        int MainSettings::*field;
        int expected;
    };
    // The cases mark the accepted ranges: left keeps -32768 but not 32768, width keeps 32767 but
    // not 0 or -5, state keeps 2 but not 3 or -1; treewid reads as 180 when too large but is
    // raised to the minimum 30 when too small.
    const Case cases[] = {
        {"left", "2147483647", &MainSettings::left, 10},
        {"left", "-2147483648", &MainSettings::left, 10},
        {"left", "32768", &MainSettings::left, 10},
        {"left", "-32768", &MainSettings::left, -32768},
        {"top", "-40000", &MainSettings::top, 10},
        {"top", "-20", &MainSettings::top, -20},
        {"width", "2147483647", &MainSettings::width, 400},
        {"width", "0", &MainSettings::width, 400},
        {"width", "-5", &MainSettings::width, 400},
        {"width", "32767", &MainSettings::width, 32767},
        {"height", "99999", &MainSettings::height, 400},
        {"state", "3", &MainSettings::state, 0},
        {"state", "-1", &MainSettings::state, 0},
        {"state", "2", &MainSettings::state, 2},
        {"treewid", "2147483647", &MainSettings::treeWidth, 180},
        {"treewid", "-2147483648", &MainSettings::treeWidth, 30},
        {"pinghei", "2147483647", &MainSettings::remarkHeight, 80},
        {"pinghei", "32767", &MainSettings::remarkHeight, 32767},
    };
    TempDir dir;
    const std::string path = dir.path() + "bzinit.ini";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        WriteGbk(path, std::string("[window]\r\n") + c.key + "=" + c.value + "\r\n");
        // The member pointer picks the field of the freshly loaded settings that this case checks.
        EXPECT_EQ(LoadMainSettings(IniFile(path)).*c.field, c.expected);
    }
    // Any chart font size outside the accepted range, 201 included, reads as the default 12.
    for (const char* size : {"2147483647", "0", "-3", "201"}) {
        WriteGbk(path, std::string("[minggao]\r\nfsize=") + size + "\r\n");
        EXPECT_EQ(LoadMainSettings(IniFile(path)).chartFontSize, 12) << size;
    }
}

// The window keeps its saved geometry only when all four values were read.
TEST(MainSettings, GeometryCountsAsStoredOnlyWhenWhole) {
    TempDir dir;
    const std::string path = dir.path() + "bzinit.ini";
    struct Case {
        const char* window;
        bool stored;
    };
    // An off-screen left of -3000 still counts as whole; a missing, unreadable, out-of-range or
    // zero value clears the flag.
    for (const Case& c :
         {Case{"left=60\r\ntop=40\r\nwidth=1180\r\nheight=660", true},
          Case{"left=-3000\r\ntop=-200\r\nwidth=900\r\nheight=600", true},
          Case{"left=60\r\ntop=40\r\nwidth=1180", false}, Case{"left=60\r\ntop=abc\r\nwidth=1180\r\nheight=660", false},
          Case{"left=2147483647\r\ntop=40\r\nwidth=1180\r\nheight=660", false},
          Case{"left=60\r\ntop=40\r\nwidth=1180\r\nheight=0", false}, Case{"", false}}) {
        SCOPED_TRACE(c.window);
        WriteGbk(path, std::string("[window]\r\n") + c.window + "\r\n");
        EXPECT_EQ(LoadMainSettings(IniFile(path)).geometryStored, c.stored);
    }
    EXPECT_FALSE(LoadMainSettings(IniFile(dir.path() + "none.ini")).geometryStored);
}

TEST(MainSettings, SortMenuAndColours) {
    // Sort 0 maps to menu entry 5 while sort 2 maps to entry 2.
    EXPECT_EQ(TreeSortMenuEntry(0), 5);
    EXPECT_EQ(TreeSortMenuEntry(2), 2);
    // The stored form swaps the first and last bytes of RGB, and RgbToStoredColor undoes it.
    EXPECT_EQ(StoredColorToRgb(0xC0CCD0), 0xD0CCC0);
    EXPECT_EQ(RgbToStoredColor(StoredColorToRgb(0x123456)), 0x123456);
}

TEST(MainSettings, EditorFont) {
    TempDir dir;
    IniFile ini(dir.path() + "bzinit.ini");
    EditorFontSettings d = LoadEditorFont(ini);
    EXPECT_EQ(d.name, "宋体");
    EXPECT_EQ(d.size, 10);
    EXPECT_FALSE(d.bold);
    // The braces fill name, size, colour and bold in that order.
    ASSERT_TRUE(SaveEditorFont(ini, {"仿宋", 13, 255, true}));
    EditorFontSettings r = LoadEditorFont(IniFile(dir.path() + "bzinit.ini"));
    EXPECT_EQ(r.name, "仿宋");
    EXPECT_EQ(r.size, 13);
    EXPECT_EQ(r.color, 255);
    EXPECT_TRUE(r.bold);
}

TEST(MainSettings, AFailedWriteIsReported) {
    TempDir dir;
    IniFile ini(dir.path() + "no/such/folder/bzinit.ini");
    // The folder does not exist, so the save cannot write and returns false.
    EXPECT_FALSE(SaveMainSettings(ini, MainSettings{}));
}

// A text the GBK file cannot hold is left out with a message; the file keeps
// what it had (for the place name the whole last place) and the rest is saved.
TEST(MainSettings, TextsWithoutGbkFormAreLeftOutWithAMessage) {
    TempDir dir;
    const std::string path = dir.path() + "bzinit.ini";
    MainSettings before;
    before.province = 1;
    before.city = 2;
    before.placeName = "北京市-海淀区";
    before.longitude = 116.3f;
    {
        IniFile ini(path);
        ASSERT_TRUE(SaveMainSettings(ini, before));
    }
    // Province, city, place name and longitude all change so the test can show the whole last
    // place being kept.
    MainSettings s = before;
    s.province = 34;
    s.city = 0;
    s.placeName = "北京😀";
    s.longitude = 100.0f;
    s.treeFontName = "나눔고딕";
    s.left = 77;
    std::string error;
    {
        IniFile ini(path);
        // The save reports false and fills the error even though it still writes the values that
        // have a GBK form.
        EXPECT_FALSE(SaveMainSettings(ini, s, &error));
    }
    // One message per refused text, place first and tree font second, joined by a newline.
    EXPECT_EQ(error, "上次的地点没有保存：地名中的" + GbkRefusalMessage("😀") + "\n案例树字体没有保存：字体名中的" +
                         GbkRefusalMessage("나"));
    MainSettings r = LoadMainSettings(IniFile(path));
    EXPECT_EQ(r.placeName, "北京市-海淀区");
    EXPECT_EQ(r.province, 1);
    EXPECT_EQ(r.city, 2);
    EXPECT_FLOAT_EQ(r.longitude, 116.3f);
    // The tree font falls back to the default 宋体 while left, which has no text, was still written.
    EXPECT_EQ(r.treeFontName, "宋体");
    EXPECT_EQ(r.left, 77);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    // No refused character was written as a '?' substitute.
    EXPECT_EQ(bytes.find('?'), std::string::npos);

    // The editor font writes nothing when its name cannot be stored.
    IniFile ini(path);
    EXPECT_FALSE(SaveEditorFont(ini, {"나눔고딕", 13, 255, true}, &error));
    EXPECT_EQ(error, "字体名中的" + GbkRefusalMessage("나"));
    // A refused editor font name writes no edit section at all.
    EXPECT_FALSE(IniFile(path).SectionExists("edit"));
}

}  // namespace qorvel
