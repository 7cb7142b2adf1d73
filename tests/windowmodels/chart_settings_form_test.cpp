/*
 * These tests cover the chart settings dialog's model. They check the font-step list and how it
 * marks the recommended step and selects the stored one, how item texts and the left-position
 * field are parsed, and how the [set] section of a GBK ini file is read and written. Reading fills
 * in the dialog's defaults and pads short switch keys. Writing sets every key in one pass, in a
 * fixed order, and what it writes must read back unchanged through both ReadChartSettings and
 * ReadChartSettingsForm.
 */
#include "windowmodels/chart_settings_form.h"

#include <fstream>

#include <gtest/gtest.h>

#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

// The list always runs from "+10" at item 0 to "-10" at item 20, so step n sits at item 10 - n;
// for example, recommended -3 is item 13. A step outside that range is added after item 20.
// Recommended 12 with stored 0 gives 22 items, with "12(推荐)" at 21. Recommended -11 with stored 12
// gives 23 items: "-11(推荐)" at 21 and "12" at 22, which is the one selected.
TEST(FontStepList, MarksTheRecommendedStepAndSelectsTheStoredOne) {
    struct Case {
        int recommended, stored;
        size_t count;
        int markedItem;
        const char* marked;
        int selected;
    } cases[] = {
        {-3, 0, 21, 13, "-3(推荐)", 10},  {0, 0, 21, 10, "0(默认)(推荐)", 10}, {10, -10, 21, 0, "+10(推荐)", 20},
        {12, 0, 22, 21, "12(推荐)", 10},  {-11, 12, 23, 21, "-11(推荐)", 22},  {4, 12, 22, 6, "+4(推荐)", 21},
        {-3, -3, 21, 13, "-3(推荐)", 13}, {12, 12, 22, 21, "12(推荐)", 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "recommended " << c.recommended << ", stored " << c.stored);
        const FontStepList list = BuildFontStepList(c.recommended, c.stored);
        ASSERT_EQ(list.items.size(), c.count);
        EXPECT_EQ(list.items.front().substr(0, 3), "+10");
        EXPECT_EQ(list.items[20].substr(0, 3), "-10");
        EXPECT_EQ(list.items[static_cast<size_t>(c.markedItem)], c.marked);
        EXPECT_EQ(list.selected, c.selected);
        // Whichever item is selected must read back as the stored step.
        EXPECT_EQ(FontStepOfItem(list.items[static_cast<size_t>(list.selected)]), c.stored);
    }
    EXPECT_EQ(BuildFontStepList(12, 12).items.back(), "12(推荐)");  // the marked item serves the stored step
    EXPECT_EQ(BuildFontStepList(0, 12).items.back(), "12");
}

TEST(FontStepList, ReadsAnItemAsItsStep) {
    // The step is the number before any parenthesis, and blanks around it are allowed. Text with
    // no number reads as 0.
    const std::pair<const char*, int> cases[] = {{"+10", 10},      {"0(默认)", 0}, {"0(默认)(推荐)", 0},
                                                 {"-3(推荐)", -3}, {" 7 ", 7},     {"(推荐)", 0},
                                                 {"abc", 0},       {"", 0},        {"12", 12}};
    for (const auto& [text, step] : cases) EXPECT_EQ(FontStepOfItem(text), step) << text;
}

TEST(LeftPos, AcceptsZeroToFiveHundredOnly) {
    // Only plain integers from 0 to 500 inclusive are accepted; an exponent form such as "1e2" is
    // refused. v starts at -7, so a success that forgot to write it would be caught.
    const std::pair<const char*, bool> cases[] = {{"0", true},   {"500", true},  {"37", true}, {"501", false},
                                                  {"-1", false}, {"abc", false}, {"", false},  {"1e2", false}};
    for (const auto& [text, ok] : cases) {
        int v = -7;
        EXPECT_EQ(ParseLeftPos(text, &v), ok) << text;
        if (ok) {
            EXPECT_EQ(v, std::stoi(text));
        }
    }
}

class ChartSettingsFormTest : public ::testing::Test {
protected:
    // The file is written in binary mode, so the CR LF line ends stay exactly as given, and the
    // body is turned into GBK as the settings file expects.
    void Write(const char* body) { std::ofstream(path, std::ios::binary) << "[set]\r\n" << Utf8ToGbk(body); }
    TempDir dir;
    // This initializer relies on dir being declared above it, since members are built in
    // declaration order and dir must exist first.
    std::string path = dir.path() + "pan.ini";
};

// A missing file shows what a cast reads, but for the twelve-palace stars,
// which the dialog shows as natal; a short switch key is padded.
TEST_F(ChartSettingsFormTest, ShowsTheDialogDefaultsAndPadsShortSwitches) {
    // A settings file that does not exist reads as a default ChartSettings, except that
    // i12GongShenSha is 0, and the font step reads as 0.
    ChartSettingsForm form = ReadChartSettingsForm(IniFile(path, false));
    ChartSettings shown;
    shown.i12GongShenSha = 0;
    EXPECT_EQ(form.settings, shown);
    EXPECT_EQ(form.fontStep, 0);
    Write("i12GongShenSha=1\r\n");
    EXPECT_EQ(ReadChartSettingsForm(IniFile(path, false)).settings.i12GongShenSha, 1);

    // The jp1, jp2 and jp3 switches are 8, 9 and 11 digits long and are joined into SectionFlags.
    // A short value is padded on the right with 1s. So "101" becomes "10111111", "0" becomes
    // "011111111", and "10101" becomes "10101111111".
    Write("jp1=101\r\njp2=0\r\njp3=10101\r\n");
    form = ReadChartSettingsForm(IniFile(path, false));
    EXPECT_EQ(form.settings.SectionFlags,
              "10111111"
              "011111111"
              "10101111111");
}

// Writing keeps every value a cast reads, in one write, in the dialog's key order.
TEST_F(ChartSettingsFormTest, WritesEveryKeyThatTheEngineReadsBack) {
    // Both keys are already in the file before the write. In the expected order below they stay
    // first, ahead of the keys the dialog writes.
    Write("cPanelFont=楷体\r\nendinfo=1\r\n");
    ChartSettingsForm form;
    ChartSettings& s = form.settings;
    s.SectionFlags =
        "01010101"
        "101010101"
        "00110011001";
    s.zishi = 3, s.biange = 0, s.mgong = 1, s.zhong = 1, s.pai = 1, s.selgua = 1, s.save = 1, s.idate = 2;
    s.iYunLi = 3, s.congGe = 1, s.yangren = 1, s.iCaiName = 1, s.iCangGan = 2, s.i12GongShenSha = 0;
    s.leftpos = 500, s.bkcolor = 0x123456, s.bOldBk = 0, s.bDaylight = 1, s.bZhuMoreZhi = 1, s.bZhuMoreDi = 1;
    s.bZhuMoreKong = 1, s.bYunMoreZhi = 1, s.bYunMoreYin = 1, s.bYunBefore = 0, s.bPreSymbol = 0;
    s.bExplainNeutral = 0, s.bExplainGood = 0, s.bExplainBad = 0;
    s.cPanelFont = "楷体", s.endinfo = 1;  // not the dialog's: kept as they are
    // These three values belong to the form, not the settings. The key list checked below includes
    // iYiZhang, iFontSizeVar and bChangeMenuSize.
    form.yiZhang = 1, form.fontStep = -4, form.changeMenuSize = true;
    IniFile ini(path);
    ASSERT_TRUE(WriteChartSettingsForm(ini, form, nullptr));

    const IniFile back(path, false);
    // The engine's own reader must give back exactly the settings that were written, including the
    // two keys the dialog does not own.
    EXPECT_EQ(ReadChartSettings(back), s);
    const ChartSettingsForm again = ReadChartSettingsForm(back);
    EXPECT_EQ(again.yiZhang, 1);
    EXPECT_EQ(again.fontStep, -4);
    EXPECT_TRUE(again.changeMenuSize);
    const std::vector<std::string> keys = back.ReadSection("set");
    const std::vector<std::string> expected{"cPanelFont",
                                            "endinfo",
                                            "leftpos",
                                            "jp1",
                                            "jp2",
                                            "jp3",
                                            "zishi",
                                            "biange",
                                            "mgong",
                                            "zhong",
                                            "pai",
                                            "selgua",
                                            "save",
                                            "idate",
                                            "iYunLi",
                                            "congGe",
                                            "yangren",
                                            "iCaiName",
                                            "iCangGan",
                                            "iYiZhang",
                                            "i12GongShenSha",
                                            "bkcolor",
                                            "bOldBk",
                                            "bDaylight",
                                            "bZhuMoreZhi",
                                            "bZhuMoreDi",
                                            "bZhuMoreKong",
                                            "bYunMoreZhi",
                                            "bYunMoreYin",
                                            "bYunBefore",
                                            "iFontSizeVar",
                                            "bChangeMenuSize",
                                            "bPreSymbol",
                                            "bExplainNeutral",
                                            "bExplainGood",
                                            "bExplainBad"};
    // The comparison is over the whole sequence, so a key that is missing, extra, repeated or out
    // of place makes it fail.
    EXPECT_EQ(keys, expected);
}

TEST_F(ChartSettingsFormTest, ReportsAFailedWrite) {
    // A directory at the file's path makes the write fail. The error text must be filled in, and
    // the directory must be left as it was.
    std::filesystem::create_directory(path);  // a folder where the file should be
    IniFile ini(path);
    std::string error;
    EXPECT_FALSE(WriteChartSettingsForm(ini, ChartSettingsForm{}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

}  // namespace qorvel
