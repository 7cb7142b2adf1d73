#pragma once
// Six-line hexagrams of the eight palaces (八宫): the lifetime hexagram of a
// chart (终身卦) with its six-line text, and the chart hexagram test.
//
// Line strings: a trigram is 3 characters and a hexagram 6, the first
// character being the top line; '1' a yang line, '2' a yin line, '3' a moving
// yang line, '4' a moving yin line. Lines are numbered 1 (bottom) to 6 (top);
// a world-line index runs 0 (line 1) to 5 (line 6). Trigram indexes follow the
// order 乾 兑 离 震 巽 坎 艮 坤.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calendar/short_date.h"

namespace qorvel {

namespace hexagram {

inline constexpr std::array<std::string_view, 8> kTrigramNames{"乾", "兑", "离", "震", "巽", "坎", "艮", "坤"};
// Palace element of each trigram (0 水 1 木 2 火 3 土 4 金).
inline constexpr std::array<int8_t, 8> kPalaceElements{4, 4, 2, 1, 1, 0, 3, 3};
// First branch (纳支) of each trigram: 子 巳 卯 子 丑 寅 辰 未.
inline constexpr std::array<int8_t, 8> kFirstBranches{1, 6, 4, 1, 2, 3, 5, 8};
// Yang trigrams (乾 震 坎 艮) step their branches forward, yin ones backward.
inline constexpr std::array<bool, 8> kYangTrigrams{true, false, false, true, false, true, true, false};
// Six-relatives 0..4 and six-spirits 0..5.
inline constexpr std::array<std::string_view, 5> kRelativeNames{"兄弟", "子孙", "妻财", "官鬼", "父母"};
inline constexpr std::array<std::string_view, 6> kSpiritNames{"玄武", "青龙", "朱雀", "勾陈", "腾蛇", "白虎"};

// Line string of trigram index i: from a = 7 − i, character j (0 top) is '1'
// when bit j of a is set, else '2'.
std::string TrigramLines(int index);
// Index of a trigram's line string (moving marks read as plain lines), -1 for none.
int TrigramIndex(std::string_view lines);
// The hexagram with moving marks read as plain lines.
std::string PlainLines(std::string_view lines);
// The 8-byte picture of one line character ('1' .. '4').
std::string_view LinePicture(char line);
// Name of the hexagram of palace k (0..7) and generation g (1..8), from
// string-table text 5503 with its trailing spaces removed.
std::string HexagramName(int palace, int generation);
// Branches of lines 1..6 of a hexagram (纳支): each half from its trigram's
// first branch, two branches a line, forward for a yang trigram.
std::array<uint8_t, 6> LineBranches(std::string_view lines);

}  // namespace hexagram

// What the palace search finds for a hexagram, and its trigrams.
struct HexagramFacts {
    uint8_t Palace = 0;      // trigram index of the palace
    uint8_t Generation = 0;  // 1 pure, 2..6 the first to fifth generation, 7 游魂, 8 归魂
    uint8_t World = 0;       // world-line index 0..5
    uint8_t Response = 0;    // (World + 3) mod 6
    uint8_t Upper = 0;       // trigram index of the upper half
    uint8_t Lower = 0;       // trigram index of the lower half
    uint8_t PalaceElement = 0;

    friend bool operator==(const HexagramFacts&, const HexagramFacts&) = default;
};

// The lifetime hexagram of a chart: cast from the year number and the lunar
// month, day and hour of the birth, with one moving line, its changed
// hexagram and their six-line text.
class CLiuYaomp {
public:
    // Builds the eight trigram strings and copies the chart's year, month, day
    // and hour pillars.
    explicit CLiuYaomp(const std::array<int16_t, 4>& pillars);

    // Line string of trigram index i (see hexagram::TrigramLines).
    static std::string TrigramLines(int index) { return hexagram::TrigramLines(index); }

    // Casts the main and changed hexagrams and returns the text (also left in
    // Text). selgua 0 counts the year by its stem, otherwise by its branch.
    std::string LifetimeHexagramText(int yearPillar, const TShortDate& lunarDate, int selgua);

    // Palace index of a hexagram, with its generation and world-line index.
    // The lines are taken by value: the search reads moving lines as plain.
    int FindPalace(std::string lines, int& generation, int& world) const;

    // Fills the facts, branches, relatives, spirits and hidden spirits of
    // MainLines and ChangedLines and appends the chart text to Text.
    void BuildText();

    // A hidden spirit (伏神): the row (1 top .. 6 bottom) and the branch of a
    // line of the palace's pure hexagram holding a relative the main
    // hexagram lacks.
    struct HiddenSpirit {
        int Row = 0;
        int Relative = 0;
        int Branch = 0;
    };

    std::string Text;
    std::array<std::string, 8> Trigrams;
    std::string MainLines;     // with its moving line
    std::string ChangedLines;  // the moving line turned over
    std::array<int16_t, 4> Pillars{};
    std::array<uint8_t, 6> MainBranches{};      // lines 1..6
    std::array<uint8_t, 6> MainRelatives{};     // against the main palace
    std::array<uint8_t, 6> LineSpirits{};       // six-spirit of lines 1..6
    std::array<uint8_t, 6> ChangedBranches{};   // lines 1..6
    std::array<uint8_t, 6> ChangedRelatives{};  // against the main palace too
    HexagramFacts MainFacts;
    HexagramFacts ChangedFacts;
    std::vector<HiddenSpirit> HiddenSpirits;

private:
    HexagramFacts FactsOf(const std::string& lines) const;
};

// The palace search of CLiuYaomp::FindPalace, for code without a hexagram
// object: palace index, generation and world-line index of a line string.
int LocateHexagramLine(std::string lines, int& generation, int& world);

// The hexagram of a chart's heaven and earth numbers (the 河洛 numbers of its
// stems and branches, odd and even). calcYear is the year of the birth's
// calculation date; with the year pillar it gives the era.
std::string ChartHexagramLines(const std::array<int16_t, 4>& pillars, int calcYear, bool isMale);

// The chart hexagram test: 1 when that hexagram lies in a yang palace (乾 震
// 坎 艮), else 0.
int ChartHexagramTest(const std::array<int16_t, 4>& pillars, int calcYear, bool isMale);

}  // namespace qorvel
