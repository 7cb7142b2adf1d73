#pragma once
#include <cstdint>
#include <string>

namespace qorvel {

class IniFile;

// The chart options of dat/pan.ini, section "set". Every field bears the name
// of its key. Integer keys are stored as read (their low byte): each reader
// decides what an unlisted value means. Booleans are 0 or 1.
struct ChartSettings {
    // Section switches: positions 0-7 from jp1, 8-16 from jp2, 17-27 from jp3;
    // '1' is on, any other character off. Always exactly kSectionCount long.
    static constexpr int kSectionCount = 28;
    std::string SectionFlags = std::string(kSectionCount, '1');

    uint8_t endinfo = 0;              // append dat/EndInfo.txt after the reading
    uint8_t zishi = 0;                // hour 23: 0 明日明时, 1 明日今时, 2 今日明时, 3 今日今时
    uint8_t biange = 1;               // take the useful elements from a special pattern
    uint8_t mgong = 0;                // life/body palace: 0 from the jie, 1 from the mid-term
    uint8_t zhong = 0;                // bone-weight month: 0 solar terms, 1 lunar month
    uint8_t pai = 0;                  // header layout: 0 side by side, 1 stems over branches
    uint8_t selgua = 0;               // lifetime hexagram: 0 from the year stem, 1 from the year branch
    uint8_t idate = 0;                // time base: 0 Beijing time, 1 true solar time, 2 local mean time
    uint8_t save = 0;                 // save the case after each cast
    int32_t leftpos = 0;              // left indent of the chart text
    uint8_t iYunLi = 0;               // luck start: 0 公历精算, 1 农历精算, 2 民间简算, 3 盲派起运
    uint8_t congGe = 0;               // allow the follow patterns
    uint8_t yangren = 0;              // blade: 0 peak of every stem, 1 tomb for yin stems
    uint8_t iCaiName = 0;             // 0 偏财=才 正财=财, 1 swapped
    uint8_t iCangGan = 0;             // display order of hidden stems 0..3
    uint8_t i12GongShenSha = 1;       // twelve-palace stars: 0 natal, 1 annual
    uint8_t bOldBk = 1;               // old-style board background
    int32_t bkcolor = 16777215;       // board background colour (0x00BBGGRR), white
    uint8_t bDaylight = 0;            // remove daylight saving (1986..1991)
    std::string cPanelFont = "宋体";  // board font, at most kPanelFontMaxBytes GBK bytes
    uint8_t bZhuMoreZhi = 0;          // extra pillar row 支亲
    uint8_t bZhuMoreDi = 0;           // extra pillar row 自坐
    uint8_t bZhuMoreKong = 0;         // extra pillar row 空亡
    uint8_t bYunMoreZhi = 0;          // extra luck row 支亲
    uint8_t bYunMoreYin = 0;          // extra luck row 纳音
    uint8_t bYunBefore = 1;           // show the years before the first luck pillar
    uint8_t bPreSymbol = 1;           // sentence marks and the line prefix
    uint8_t bExplainNeutral = 1;      // show neutral sentences
    uint8_t bExplainGood = 1;         // show favourable sentences
    uint8_t bExplainBad = 1;          // show unfavourable sentences

    static constexpr int kPanelFontMaxBytes = 50;

    // Section switch at a position 0..27 (false outside).
    bool SectionOn(int position) const {
        return position >= 0 && position < static_cast<int>(SectionFlags.size()) &&
               SectionFlags[static_cast<size_t>(position)] == '1';
    }
    // Luck-start method with an unlisted value taken as 0.
    int LuckStartMethod() const { return iYunLi <= 3 ? iYunLi : 0; }

    friend bool operator==(const ChartSettings&, const ChartSettings&) = default;
};

// Section switch positions.
namespace SectionPos {
enum : int {
    LifetimeHexagram = 0,
    SpiritStars = 1,
    ElementBalance = 2,
    SanMing = 3,
    QiongTong = 4,
    TenGodPlacement = 5,
    BoneWeight = 6,
    LifePalace = 7,
    Character = 8,
    CareerWealth = 9,
    OfficeFame = 10,
    Marriage = 11,
    Ancestry = 12,
    Family = 13,
    Health = 14,
    FavourableChoices = 15,
    QuickJudgements = 16,
    LuckBeforeStart = 17,
    FirstLuckPillar = 18,  // 18..27: the first to the tenth luck pillar
};
}

// Reads the options of section "set" of the given INI file; a missing file,
// section or key gives the default, a non-numeric integer value its default.
ChartSettings ReadChartSettings(const std::string& iniPath);
// The same from an INI file already open.
ChartSettings ReadChartSettings(const qorvel::IniFile& ini);

// Writes the panel font name (cut to kPanelFontMaxBytes GBK bytes on a
// character boundary) under cPanelFont; returns the name as stored, or false in
// ok when the file could not be written.
std::string WritePanelFont(const std::string& iniPath, const std::string& fontName, bool* ok = nullptr);

// The INI file of the chart options under the program folder.
std::string ChartSettingsPath();

// Builds the 28 section switches from the three keys: each value fills its
// positions from the left; missing positions count as on, surplus characters
// are ignored.
std::string BuildSectionFlags(const std::string& jp1, const std::string& jp2, const std::string& jp3);

}  // namespace qorvel
