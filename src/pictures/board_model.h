#pragma once
// The chart board 八字命盘 without Qt: what it reads of a cast chart, the
// colours of its styles, the texts of its lines, the pillars of its luck
// columns and annual grid, its height in rows and the click rectangles of its
// items. The drawing library measures the font and paints from these.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "calendar/short_date.h"
#include "chartdata/click_vorn_data.h"

namespace qorvel {

// Styles 0..5 are drawn as the board; 6 is the minimal board.
enum class ChartBoardStyle : int { Plain = 0, Elements, TenGodGroups, Roles, YinYang, HelpDrain, Minimal };
inline constexpr int kBoardStyleCount = 7;

// What the board reads of the engine at every drawing.
struct BoardFacts {
    // Settings.
    std::string FontName = "宋体";   // cPanelFont
    uint32_t BackColour = 0xFFFFFF;  // bkcolor as RGB hex
    bool OldBk = false;
    int DateBase = 0;    // idate: 0 Beijing time, 1 true solar time, else local mean time
    int LuckMethod = 0;  // iYunLi as stored
    bool ZhuMoreZhi = false, ZhuMoreDi = false, ZhuMoreKong = false;
    bool YunMoreZhi = false, YunMoreYin = false;
    bool YunBefore = true;
    // The chart.
    TShortDate CalcDate{}, StandardDate{}, LunarDate{};
    int Weekday = 0;  // of CalcDate, 0 Sunday
    int LunarMonthDays = 30;
    std::string Name, Place;
    bool IsMale = true, IsLeap = false;
    double Longitude = 120;
    int CurrentAge = 0;
    std::array<int16_t, 4> Pillars{};
    std::array<uint8_t, 4> NayinElements{};
    int LuckStartAge = 1;
    int BirthPillarYear = 2000;
    std::array<int16_t, 3> ChangeDate{};  // year, month, day
    int LuckDirection = 1;
    std::array<uint8_t, 5> RoleElements{};
    int LifePalace = 0, FetalOrigin = 0, BodyPalace = 0;
    TShortDate PrevJie{}, NextJie{};  // the jie on or before the birth and the next one
    int MinutesToJie = 0;
    std::array<std::string, 5> StarTexts{};
    std::array<std::string, 10> TenGodShortNames{};
    std::array<std::string, 12> HiddenStemOrder{};  // digits of the hidden stems, by branch index
};

namespace board {

// Colours as RGB hex (0xRRGGBB).
inline constexpr std::array<uint32_t, 5> kElementColours{0x000000, 0x008000, 0xFF0000, 0xFFC000, 0xC0C0C0};
inline constexpr std::array<uint32_t, 5> kGroupColours{0x0B399B, 0x710148, 0xFFC000, 0xFC3204, 0x369605};
inline constexpr std::array<uint32_t, 5> kRoleColours{0xFF0000, 0x800000, 0x0000FF, 0x000080, 0x008000};
inline constexpr std::array<uint32_t, 2> kYinYangColours{0xB0B0B0, 0x0000A0};
inline constexpr std::array<uint32_t, 2> kHelpDrainColours{0x008000, 0x000080};
inline constexpr uint32_t kPlainItemColour = 0xFF0000;
inline constexpr uint32_t kBlack = 0x000000;
inline constexpr uint32_t kWhite = 0xFFFFFF;
inline constexpr uint32_t kBlue = 0x0000FF;
inline constexpr uint32_t kGreen = 0x008000;
inline constexpr uint32_t kGrey = 0x808080;
inline constexpr uint32_t kStarBrown = 0xC58444;
inline constexpr uint32_t kCurrentAgeColour = 0xFF0000;
inline constexpr float kCurrentAgePen = 1.8f;
inline constexpr int kBoardFontSize = 14;

struct ItemColours {
    std::array<uint32_t, 10> Stems{};
    std::array<uint32_t, 12> Branches{};
};
// The colour of each stem and branch index in a style (0..5; another gives style 0's).
ItemColours BoardItemColours(const BoardFacts& f, int style);

// The legend box of styles 1..5: its width k and text width m in W, the
// names and their step in W.
struct Legend {
    double K = 0;
    double M = 0;
    std::array<std::string_view, 5> Names{};
    int Count = 0;
    double Step = 0;
    std::array<uint32_t, 5> Colours{};
};
// Null for style 0 and the styles without a legend.
const Legend* LegendOf(int style);

// Rows of the "国" height the picture needs.
int BoardRowCount(const BoardFacts& f);

// The text, in UTF-16 units, cut from the end to at most n units and followed
// by "..." when anything was cut (a character is never split).
std::string ShortenText(std::string_view text, int n);

// Lines of the board.
std::string DateLine(const BoardFacts& f);
std::string LunarLine(const BoardFacts& f);
std::string NameLine(const BoardFacts& f);
std::string SolarTermLine(const BoardFacts& f);
std::string LuckStartLine(const BoardFacts& f);
std::string PalaceLine(const BoardFacts& f);
// 年, 月, 日, 时 and the star texts of line i (0..3); line 4 is the text itself.
std::string StarLine(const BoardFacts& f, int i);

// The two void branches of a pillar as "%s%s".
std::string VoidPairText(int pillar);
// +1 when (male and the year pillar odd) or (female and even), else -1.
int LuckStep(const BoardFacts& f);
// Luck pillar i = 1..10.
int LuckPillar(const BoardFacts& f, int i);
// Pillar of the first year of the annual grid (age LuckStartAge).
int FirstGridPillar(const BoardFacts& f);
// The hidden stems of a branch index as stem names and ten-god names, and their count.
struct HiddenStems {
    std::string Stems, TenGods;
    int Count = 0;
};
HiddenStems HiddenStemsOf(const BoardFacts& f, int branch);

// Measures of one drawing: W and H of "国" at 14 pt and W20, H20 at 20 pt,
// g = H / 4, L = H + g, the pillar column c = (w - 2W) / 4 and the luck column
// c2 = w div 10.
struct Measures {
    double W = 0, H = 0, G = 0, L = 0, W20 = 0, H20 = 0, C = 0;
    int C2 = 0;
};
Measures MeasuresOf(double w14, double h14, double w20, double h20, int pictureWidth);

// Click rectangles, each side truncated toward zero: a pillar drawn from
// column x at y, a luck pillar of column x with its ten-god row at y, a year
// of the grid column x at y.
TClickVorn_Data::Rect PillarRect(const Measures& m, int x, int y);
TClickVorn_Data::Rect LuckRect(const Measures& m, int x, int y);
TClickVorn_Data::Rect YearRect(const Measures& m, int x, int y);

// Width of a text "centred by characters": GBK bytes / 2 times W.
double CharacterWidth(std::string_view text, double w);

}  // namespace board
}  // namespace qorvel
