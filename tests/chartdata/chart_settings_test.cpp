/*
 * Checks how ChartSettings are read from a GBK-encoded INI file and how the panel font is written
 * back. Each test writes a file into a TempDir with WriteGbk, reads it with ReadChartSettings and
 * compares the fields of the result. The cases cover defaults when nothing usable is found, every
 * key in a full file, values that fall back or are stored as read, the 28 section flags built from
 * jp1, jp2 and jp3, and the 50-byte cut of WritePanelFont.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "chartdata/chart_settings.h"
#include "common/temp_dir.h"
#include "platform/encoding.h"
#include "platform/ini_file.h"

namespace qorvel {

namespace {

// Converts the UTF-8 text to GBK so the file holds the bytes the reader decodes; binary mode keeps
// the \r\n line ends exactly as given.
void WriteGbk(const std::string& path, const std::string& utf8) {
    std::ofstream out(path, std::ios::binary);
    out << qorvel::Utf8ToGbk(utf8);
}

// The defaults: all 28 section flags are '1' and SectionOn agrees for each index, and the listed
// flags are 1.
void ExpectDefaults(const ChartSettings& s) {
    EXPECT_EQ(s.SectionFlags, std::string(28, '1'));
    for (int i = 0; i < 28; ++i) EXPECT_TRUE(s.SectionOn(i)) << i;
    EXPECT_EQ(s.bYunBefore, 1);
    EXPECT_EQ(s.bPreSymbol, 1);
    EXPECT_EQ(s.bExplainNeutral, 1);
    EXPECT_EQ(s.bExplainGood, 1);
    EXPECT_EQ(s.bExplainBad, 1);
    EXPECT_EQ(s.biange, 1);
    EXPECT_EQ(s.bOldBk, 1);
    EXPECT_EQ(s.i12GongShenSha, 1);
    EXPECT_EQ(s.bkcolor, 16777215);
    EXPECT_EQ(s.cPanelFont, "宋体");
    // Every other field is 0.
    for (uint8_t v : {s.endinfo, s.zishi, s.mgong, s.zhong, s.pai, s.selgua, s.idate, s.save, s.iYunLi, s.congGe,
                      s.yangren, s.iCaiName, s.iCangGan, s.bDaylight, s.bZhuMoreZhi, s.bZhuMoreDi, s.bZhuMoreKong,
                      s.bYunMoreZhi, s.bYunMoreYin})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(s.leftpos, 0);
}

}  // namespace

// Three files give defaults: one that is absent, one that is empty, and one whose only section is
// [other], so its zishi=3 is never read. The last check ties these defaults to a value-initialized
// ChartSettings.
TEST(ChartSettings, MissingOrEmptyFileGivesDefaults) {
    TempDir dir;
    ExpectDefaults(ReadChartSettings(dir.path() + "absent.ini"));
    WriteGbk(dir.path() + "empty.ini", "");
    ExpectDefaults(ReadChartSettings(dir.path() + "empty.ini"));
    WriteGbk(dir.path() + "other.ini", "[other]\r\nzishi=3\r\n");
    ExpectDefaults(ReadChartSettings(dir.path() + "other.ini"));
    EXPECT_EQ(ReadChartSettings(dir.path() + "absent.ini"), ChartSettings{});
}

// The section is written [SET] and keys such as iyunli in a different case than the fields, so
// this also checks that names match without regard to Latin case.
TEST(ChartSettings, ReadsEveryKey) {
    TempDir dir;
    const std::string path = dir.path() + "pan.ini";
    WriteGbk(path,
             "[SET]\r\n"  // section and key names ignore Latin case
             "zishi=3\r\nbiange=0\r\nmgong=1\r\nendinfo=1\r\n"
             "jp1=10101010\r\njp2=010101010\r\njp3=00000000001\r\n"
             "pai=1\r\nzhong=1\r\nselgua=1\r\nidate=2\r\niyunli=3\r\nsave=1\r\nleftpos=250\r\n"
             "congGe=1\r\nyangren=1\r\niCaiName=1\r\niCangGan=3\r\ni12GongShenSha=0\r\n"
             "bkcolor=255\r\nbOldBk=0\r\nbDaylight=1\r\ncPanelFont=黑体\r\n"
             "bZhuMoreZhi=1\r\nbZhuMoreDi=1\r\nbZhuMoreKong=1\r\nbYunMoreZhi=1\r\nbYunMoreYin=1\r\n"
             "bYunBefore=0\r\nbPreSymbol=0\r\nbExplainNeutral=0\r\nbExplainGood=0\r\nbExplainBad=0\r\n");
    const ChartSettings s = ReadChartSettings(path);
    // The three switch keys are joined in order: jp1 gives positions 0 to 7, jp2 gives 8 to 16 and
    // jp3 gives 17 to 27. SectionOn(28) lies past the end and reads as off.
    EXPECT_EQ(s.SectionFlags,
              "10101010"
              "010101010"
              "00000000001");
    EXPECT_TRUE(s.SectionOn(0));
    EXPECT_FALSE(s.SectionOn(1));
    EXPECT_TRUE(s.SectionOn(27));
    EXPECT_FALSE(s.SectionOn(28));
    EXPECT_EQ(s.zishi, 3);
    EXPECT_EQ(s.biange, 0);
    EXPECT_EQ(s.mgong, 1);
    EXPECT_EQ(s.endinfo, 1);
    EXPECT_EQ(s.pai, 1);
    EXPECT_EQ(s.zhong, 1);
    EXPECT_EQ(s.selgua, 1);
    EXPECT_EQ(s.idate, 2);
    EXPECT_EQ(s.iYunLi, 3);
    EXPECT_EQ(s.save, 1);
    EXPECT_EQ(s.leftpos, 250);
    EXPECT_EQ(s.congGe, 1);
    EXPECT_EQ(s.yangren, 1);
    EXPECT_EQ(s.iCaiName, 1);
    EXPECT_EQ(s.iCangGan, 3);
    EXPECT_EQ(s.i12GongShenSha, 0);
    EXPECT_EQ(s.bkcolor, 255);
    EXPECT_EQ(s.bOldBk, 0);
    EXPECT_EQ(s.bDaylight, 1);
    EXPECT_EQ(s.cPanelFont, "黑体");
    EXPECT_EQ(s.bZhuMoreZhi + s.bZhuMoreDi + s.bZhuMoreKong + s.bYunMoreZhi + s.bYunMoreYin, 5);
    EXPECT_EQ(s.bYunBefore + s.bPreSymbol + s.bExplainNeutral + s.bExplainGood + s.bExplainBad, 0);
}

// A value that is not a number keeps the default, so zishi stays 0 and biange stays 1. An idate of
// 258 keeps only its low byte: 258 - 256 = 2. A bkcolor written with a 0x prefix is read as
// hexadecimal.
TEST(ChartSettings, OddValuesAreStoredAsReadOrFallBack) {
    TempDir dir;
    const std::string path = dir.path() + "pan.ini";
    WriteGbk(path,
             "[set]\r\nzishi=abc\r\niYunLi=7\r\nidate=258\r\nbPreSymbol=5\r\nleftpos=x\r\n"
             "biange=no\r\nbkcolor=0x00FF00\r\n");
    const ChartSettings s = ReadChartSettings(path);
    EXPECT_EQ(s.zishi, 0);              // not a number: default
    EXPECT_EQ(s.iYunLi, 7);             // stored as read...
    EXPECT_EQ(s.LuckStartMethod(), 0);  // ...and taken as 0 by the luck start
    EXPECT_EQ(s.idate, 2);              // low byte of 258
    EXPECT_EQ(s.bPreSymbol, 1);         // non-zero is true, stored as 1
    EXPECT_EQ(s.leftpos, 0);
    EXPECT_EQ(s.biange, 1);
    EXPECT_EQ(s.bkcolor, 0x00FF00);
}

// iYunLi values 0 to 3 pass through LuckStartMethod unchanged. The 7 in the test above is taken as
// 0.
TEST(ChartSettings, LuckStartMethodKeepsListedValues) {
    ChartSettings s;
    for (int v = 0; v <= 3; ++v) {
        s.iYunLi = static_cast<uint8_t>(v);
        EXPECT_EQ(s.LuckStartMethod(), v);
    }
}

// BuildSectionFlags fills each key to its length (8, 9 and 11) with '1' and drops any surplus, so
// the result is always 28 characters. In the file case jp1 is empty and jp2 is absent, and both
// come out all on.
TEST(ChartSettings, SwitchKeysOfOtherLengths) {
    struct Case {
        const char *jp1, *jp2, *jp3, *flags;
    };
    const Case cases[] = {
        // Short values: missing positions count as on.
        {"0", "", "0",
         "01111111"
         "111111111"
         "01111111111"},
        // Long values: surplus characters are ignored.
        {"000000000000", "0000000000", "000000000000000",
         "00000000"
         "000000000"
         "00000000000"},
        // A partial jp3 as older files hold it.
        {"11111111", "111111111", "10",
         "11111111"
         "111111111"
         "10111111111"},
    };
    for (const Case& c : cases) {
        const std::string flags = BuildSectionFlags(c.jp1, c.jp2, c.jp3);
        EXPECT_EQ(flags, c.flags) << c.jp1 << "/" << c.jp2 << "/" << c.jp3;
        EXPECT_EQ(flags.size(), 28u);
    }
    TempDir dir;
    WriteGbk(dir.path() + "pan.ini", "[set]\r\njp1=\r\njp3=0\r\n");
    EXPECT_EQ(ReadChartSettings(dir.path() + "pan.ini").SectionFlags,
              "11111111"
              "111111111"
              "01111111111");
}

// WritePanelFont changes only the cPanelFont key and returns the text it stored, limited to 50 GBK
// bytes. Each character takes 3 bytes in UTF-8 and 2 in GBK, so 25 characters are 75 UTF-8 bytes.
TEST(ChartSettings, PanelFontIsCutToFiftyGbkBytes) {
    TempDir dir;
    const std::string path = dir.path() + "pan.ini";
    WriteGbk(path, "[set]\r\nzishi=2\r\n");
    // 26 Chinese characters = 52 GBK bytes; the 26th would cross the limit.
    const std::string longName = "一二三四五六七八九十一二三四五六七八九十一二三四五六";
    bool ok = false;
    const std::string stored = WritePanelFont(path, longName, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(qorvel::GbkWidth(stored), 50);
    EXPECT_EQ(stored, longName.substr(0, 25 * 3));
    const ChartSettings s = ReadChartSettings(path);
    EXPECT_EQ(s.cPanelFont, stored);
    EXPECT_EQ(s.zishi, 2);  // the other keys stay

    // An odd byte limit never splits a character: "a" + 25 characters = 51 bytes.
    const std::string mixed = "a" + longName.substr(0, 25 * 3);
    // "a" plus 25 two-byte characters is 51 bytes. The last character would take bytes 50 and 51,
    // so it is dropped whole, leaving 49 bytes.
    EXPECT_EQ(WritePanelFont(path, mixed), "a" + longName.substr(0, 24 * 3));
}

// The folder does not exist, so the write fails. ok starts as true so the test shows that the call
// sets it to false.
TEST(ChartSettings, PanelFontWriteFailureIsReported) {
    TempDir dir;
    bool ok = true;
    WritePanelFont(dir.path() + "no/such/folder/pan.ini", "宋体", &ok);
    EXPECT_FALSE(ok);
}

}  // namespace qorvel
