// The lifetime hexagram and the chart hexagram test.
#include "chartdata/liu_yaomp.h"

#include <vector>

#include "chartdata/chart_results.h"
#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/encoding.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel {

QORVEL_TEXT_USES(kHexagramTexts, StringIds(text_id::HexagramNames, text_id::HexagramNames));

namespace {

// Turns an int into the size_t used to index arrays and strings.
size_t Ix(int n) { return static_cast<size_t>(n); }

}  // namespace

namespace hexagram {

namespace {

// Bytes of one name in text 5503: four GBK characters, padded with spaces.
constexpr int kNameBytes = 8;

// Turns line L (1 bottom .. 6 top) of a plain hexagram over.
void FlipLine(std::string& lines, int line) {
    char& c = lines[Ix(6 - line)];
    c = c == '1' ? '2' : '1';
}

// The palace search over the given trigram strings.
int SearchPalace(const std::array<std::string, 8>& trigrams, std::string_view lines, int& generation, int& world) {
    // Moving marks are read as plain lines, so a hexagram with '3' or '4' is found like its plain
    // form.
    const std::string target = PlainLines(lines);
    generation = 0;
    world = 0;
    if (target.size() != 6) return -1;
    int k = -1;
    // Each of the eight trigram strings is distinct, so at most one index matches the target's
    // upper half.
    for (size_t i = 0; i < trigrams.size(); ++i)
        if (trigrams[i] == target.substr(0, 3)) k = static_cast<int>(i);
    if (k < 0) return -1;
    // Every hexagram lies in one of the palaces k, k + 2, k + 4, k + 6.
    for (int attempt = 0; attempt < 4; ++attempt, k = (k + 2) % 8) {
        std::string candidate = trigrams[Ix(k)] + trigrams[Ix(k)];
        int w = 6;
        int g = 1;
        while (candidate != target && g != 8) {
            if (g <= 5) {
                --w;
                FlipLine(candidate, g);
            } else if (g == 6) {
                ++w;
                FlipLine(candidate, 4);
            } else {
                ++w;
                candidate.replace(3, 3, trigrams[Ix(k)]);
            }
            ++g;
        }
        if (candidate == target) {
            generation = g;
            const int line = 6 - w == 0 ? 6 : 6 - w;
            world = line - 1;
            return k;
        }
    }
    return -1;
}

// The same eight strings the object constructor builds, for the free palace search.
std::array<std::string, 8> AllTrigrams() {
    std::array<std::string, 8> t;
    for (int i = 0; i < 8; ++i) t[Ix(i)] = TrigramLines(i);
    return t;
}

}  // namespace

std::string TrigramLines(int index) {
    // FloorMod folds any index into 0..7, so -1 reads as 7. Index 3 gives a = 4: only bit 2 is
    // set, so the string is "221", with the yang line at the bottom.
    const int a = 7 - FloorMod(index, 8);
    std::string lines(3, '2');
    for (int j = 0; j < 3; ++j)
        if ((a >> j) & 1) lines[Ix(j)] = '1';
    return lines;
}

std::string PlainLines(std::string_view lines) {
    std::string plain(lines);
    // Only '3' and '4' change; every other character, including stray ones, is kept.
    for (char& c : plain) {
        if (c == '3') c = '1';
        if (c == '4') c = '2';
    }
    return plain;
}

int TrigramIndex(std::string_view lines) {
    const std::string plain = PlainLines(lines);
    // A string that is not three plain lines matches none of the eight and gives -1.
    for (int i = 0; i < 8; ++i)
        if (TrigramLines(i) == plain) return i;
    return -1;
}

std::string_view LinePicture(char line) {
    switch (line) {
        case '1': return "━━━  ";
        case '2': return "━　━  ";
        case '3': return "━━━Ｏ";
        case '4': return "━　━Ｘ";
        // Any character other than '1'..'4' gives eight blanks.
        default: return "        ";
    }
}

std::string HexagramName(int palace, int generation) {
    // The names are split once, on the first call. The text is turned into GBK so it can be cut
    // into fixed 8-byte fields, and each trimmed field is turned back into UTF-8.
    static const std::vector<std::string> names = [] {
        const std::string gbk = Utf8ToGbk(LoadStr(text_id::HexagramNames));
        std::vector<std::string> out;
        for (size_t at = 0; at < gbk.size(); at += kNameBytes) {
            std::string field = gbk.substr(at, kNameBytes);
            while (!field.empty() && field.back() == ' ') field.pop_back();
            out.push_back(GbkToUtf8(field));
        }
        return out;
    }();
    // Palace 0, generation 2 reads field 1. Any pair outside the table, such as a generation of 0,
    // gives an empty string.
    const int field = 8 * palace + generation - 1;
    return field >= 0 && field < static_cast<int>(names.size()) ? names[Ix(field)] : std::string();
}

std::array<uint8_t, 6> LineBranches(std::string_view lines) {
    std::array<uint8_t, 6> branches{};
    // The lower half is characters 3..5 and the upper half characters 0..2, because the string
    // runs from the top.
    const int halves[2] = {TrigramIndex(lines.substr(3, 3)), TrigramIndex(lines.substr(0, 3))};  // lower, upper
    for (int line = 1; line <= 6; ++line) {
        const int t = halves[line <= 3 ? 0 : 1];
        if (t < 0) continue;
        // Lines of a half that matches no trigram keep branch 0.
        const int step = kYangTrigrams[Ix(t)] ? 2 : -2;
        branches[Ix(line - 1)] = static_cast<uint8_t>(FloorMod(kFirstBranches[Ix(t)] + step * (line - 1), 12));
    }
    return branches;
}

}  // namespace hexagram

using namespace hexagram;

namespace {

// Six-spirit of the top line by the day stem (癸 first): 甲 乙 0, 丙 丁 1, 戊 2,
// 己 3, 庚 辛 4, 壬 癸 5.
constexpr std::array<int8_t, 10> kTopSpirit{5, 0, 0, 1, 1, 2, 3, 4, 4, 5};

// In the order of Pillars: year, month, day, hour.
constexpr std::array<std::string_view, 4> kPillarSuffixes{"年", "月", "日", "时"};

// Trigram index 1..8 counted 乾 .. 坤 from a sum (a remainder 0 gives 坤).
int TrigramOfSum(int t) {
    // Remainders 1..7 map to indexes 0..6. A remainder of 0 maps to 7 (坤), so t = 11 gives 2 (离).
    const int r = FloorMod(t, 8);
    return r == 0 ? 7 : r - 1;
}

// The relative's name, then the branch name, then the branch's element, as one line of the chart
// text.
std::string LineText(int relative, int branch) {
    std::string s(kRelativeNames[Ix(relative)]);
    s.append(BranchName(branch)).append(kElementNames[Ix(BranchElement(branch))]);
    return s;
}

}  // namespace

CLiuYaomp::CLiuYaomp(const std::array<int16_t, 4>& pillars) : Pillars(pillars) {
    for (int i = 0; i < 8; ++i) Trigrams[Ix(i)] = TrigramLines(i);
}

int CLiuYaomp::FindPalace(std::string lines, int& generation, int& world) const {
    return hexagram::SearchPalace(Trigrams, lines, generation, world);
}

// Text is cleared first because BuildText only appends.
std::string CLiuYaomp::LifetimeHexagramText(int yearPillar, const TShortDate& lunarDate, int selgua) {
    Text.clear();
    int n;
    if (selgua == 0) {
        n = PillarStem(yearPillar);
        // 癸 (stem 0) counts as 10; in the other branch, 亥 (branch 0) counts as 12.
        if (n == 0) n = 10;
    } else {
        n = PillarBranch(yearPillar);
        if (n == 0) n = 12;
    }
    int t = n + lunarDate.Month + lunarDate.Day;
    const int upper = TrigramOfSum(t);
    int hh = lunarDate.Hour;
    // An odd hour is moved to the next even hour (23 becomes 0), so hh / 2 + 1 is the double-hour
    // number 1..12, with 子 being 1.
    if (hh % 2 == 1) hh = (hh + 1) % 24;
    t += hh / 2 + 1;
    const int lower = TrigramOfSum(t);
    MainLines = Trigrams[Ix(upper)] + Trigrams[Ix(lower)];
    ChangedLines = MainLines;
    const int moving = FloorMod(t, 6) == 0 ? 6 : FloorMod(t, 6);
    char& line = MainLines[Ix(6 - moving)];
    // MainLines holds only plain lines here, so a yang line becomes '3' and a yin line '4'.
    line = line == '1' ? '3' : '4';
    char& changed = ChangedLines[Ix(6 - moving)];
    changed = changed == '1' ? '2' : '1';
    BuildText();
    return Text;
}

HexagramFacts CLiuYaomp::FactsOf(const std::string& lines) const {
    HexagramFacts f;
    int generation = 0;
    int world = 0;
    const int palace = FindPalace(lines, generation, world);
    // When the search finds no palace, palace 0 is stored, and generation and world stay at the 0
    // the search set.
    f.Palace = static_cast<uint8_t>(palace < 0 ? 0 : palace);
    f.Generation = static_cast<uint8_t>(generation);
    f.World = static_cast<uint8_t>(world);
    // The response line lies three lines from the world line: world index 0 gives 3, and 4 gives
    // 1.
    f.Response = static_cast<uint8_t>((world + 3) % 6);
    f.Upper = static_cast<uint8_t>(FloorMod(TrigramIndex(lines.substr(0, 3)), 8));
    f.Lower = static_cast<uint8_t>(FloorMod(TrigramIndex(lines.substr(3, 3)), 8));
    f.PalaceElement = static_cast<uint8_t>(kPalaceElements[f.Palace]);
    return f;
}

// Needs Pillars and both line strings set first. The text is appended to whatever Text holds.
void CLiuYaomp::BuildText() {
    // Six-spirits: the top line takes the day stem's spirit, each line below
    // the one before it in the list.
    const int top = kTopSpirit[Ix(PillarStem(Pillars[PillarPos::Day]))];
    for (int i = 0; i < 6; ++i) LineSpirits[Ix(i)] = static_cast<uint8_t>(FloorMod(top - (5 - i), 6));

    MainFacts = FactsOf(MainLines);
    ChangedFacts = FactsOf(ChangedLines);
    MainBranches = LineBranches(MainLines);
    ChangedBranches = LineBranches(ChangedLines);
    const int element = MainFacts.PalaceElement;
    // The relative is the element step from the palace to the branch, in the order 水 木 火 土 金: 0 is
    // the same element (兄弟) and 1 an element the palace produces (子孙).
    const auto relativeOf = [element](int branch) { return FloorMod(BranchElement(branch) - element, 5); };
    for (size_t i = 0; i < 6; ++i) {
        MainRelatives[i] = static_cast<uint8_t>(relativeOf(MainBranches[i]));
        ChangedRelatives[i] = static_cast<uint8_t>(relativeOf(ChangedBranches[i]));
    }

    // Hidden spirits: the relatives no main line carries, found on the lines
    // of the palace's pure hexagram.
    HiddenSpirits.clear();
    const int palace = MainFacts.Palace;
    const int step = kYangTrigrams[Ix(palace)] ? 2 : -2;
    for (int relative = 0; relative < 5; ++relative) {
        bool carried = false;
        for (uint8_t r : MainRelatives) carried = carried || r == relative;
        if (carried) continue;
        for (int line = 1; line <= 6; ++line) {
            // Both halves of a pure hexagram are the palace trigram, so its six branches run on
            // from the palace's first branch. Every line holding a missing relative is kept, as
            // row 7 − line.
            const int branch = FloorMod(kFirstBranches[Ix(palace)] + step * (line - 1), 12);
            if (relativeOf(branch) == relative) HiddenSpirits.push_back({7 - line, relative, branch});
        }
    }

    // The pillars, the two hexagrams and the void branches of the day.
    Text += "干支：";
    for (size_t i = 0; i < 4; ++i)
        Text.append(PadGbk(StemName(Pillars[i]), 4, true)).append(BranchName(Pillars[i])).append(kPillarSuffixes[i]);
    Text += "\n\n";
    Text.append("主变卦    ").append(HexagramName(palace, MainFacts.Generation));
    Text.append("(").append(kTrigramNames[Ix(palace)]).append("宫");
    // Only the main hexagram's label marks the 游魂 and 归魂 generations.
    Text += MainFacts.Generation == 7 ? "-游魂)" : MainFacts.Generation == 8 ? "-归魂)" : ")";
    Text.append("  之  ").append(HexagramName(ChangedFacts.Palace, ChangedFacts.Generation));
    Text.append("(").append(kTrigramNames[ChangedFacts.Palace]).append("宫)");
    const std::array<int, 2> voids = VoidBranchesOf(Pillars[PillarPos::Day]);
    Text.append("  [空亡:").append(BranchName(voids[0])).append("、").append(BranchName(voids[1])).append("]\n\n");

    // Six rows, the top line first.
    for (int row = 1; row <= 6; ++row) {
        const int line = 7 - row;
        const size_t i = Ix(line - 1);
        Text += kSpiritNames[LineSpirits[i]];
        // The hidden column is wider only when some hidden spirit exists. A row holding two hidden
        // spirits shows the last one.
        std::string hidden = HiddenSpirits.empty() ? "    " : "          ";
        for (const HiddenSpirit& h : HiddenSpirits)
            if (h.Row == row) hidden = " " + LineText(h.Relative, h.Branch) + " ";
        Text += hidden;
        Text.append(LinePicture(MainLines[Ix(6 - line)]))
            .append(LineText(MainRelatives[i], MainBranches[i]))
            .append(" ");
        Text += row == 6 - MainFacts.World ? "世   " : row == 6 - MainFacts.Response ? "应   " : "     ";
        Text.append(LinePicture(ChangedLines[Ix(6 - line)]))
            .append(LineText(ChangedRelatives[i], ChangedBranches[i]))
            .append(" ");
        Text += row == 6 - ChangedFacts.World ? "世 " : row == 6 - ChangedFacts.Response ? "应 " : "   ";
        Text += "\n\n";
    }
}

int LocateHexagramLine(std::string lines, int& generation, int& world) {
    // Built on the first call and shared by later calls.
    static const std::array<std::string, 8> trigrams = hexagram::AllTrigrams();
    return hexagram::SearchPalace(trigrams, lines, generation, world);
}

namespace {

// The 河洛 numbers of the stems (癸 first) and the two of each branch (亥 first).
constexpr std::array<int8_t, 10> kStemNumbers{2, 6, 2, 8, 7, 1, 9, 3, 4, 6};
constexpr std::array<std::array<int8_t, 2>, 12> kBranchNumbers{{
    {1, 6},   // 亥
    {1, 6},   // 子
    {5, 10},  // 丑
    {3, 8},   // 寅
    {3, 8},   // 卯
    {5, 10},  // 辰
    {2, 7},   // 巳
    {2, 7},   // 午
    {5, 10},  // 未
    {4, 9},   // 申
    {4, 9},   // 酉
    {5, 10},  // 戌
}};
// A result 5 by sex (man, woman), s (false, true) and era (上元, 中元, 下元).
constexpr int kFiveReplaced[2][2][3]{{{8, 2, 0}, {8, 8, 0}}, {{2, 8, 7}, {2, 2, 7}}};
// Trigram index of a Luo Shu number 0..8 (5 never stands here).
constexpr std::array<int8_t, 9> kLuoShuTrigram{2, 5, 7, 3, 4, -1, 0, 1, 6};

// A sum reduced to a Luo Shu number: by cycles of `cycle`, a full cycle giving
// `full`, a multiple of ten its tens, else its last digit mod 9.
int ReduceSum(int sum, int cycle, int full) {
    // x folds a positive sum into 1..cycle. With cycle 25, a sum of 37 gives x 12 and the result
    // 2, and a sum of 25 gives the full value 5. With cycle 30, a sum of 40 gives x 10 and the
    // result 1. A last digit of 9 gives 0.
    const int x = sum - cycle * ((sum - 1) / cycle);
    if (x == cycle) return full;
    if (x % 10 == 0) return x / 10;
    return (x % 10) % 9;
}

}  // namespace

std::string ChartHexagramLines(const std::array<int16_t, 4>& pillars, int calcYear, bool isMale) {
    int heaven = 0;
    int earth = 0;
    // Odd numbers add to heaven and even ones to earth; each pillar adds one stem number and two
    // branch numbers.
    const auto add = [&](int v) { (v % 2 != 0 ? heaven : earth) += v; };
    for (int16_t p : pillars) {
        add(kStemNumbers[Ix(PillarStem(p))]);
        for (int8_t v : kBranchNumbers[Ix(PillarBranch(p))]) add(v);
    }
    const int year = YearOfYearPillar(calcYear, pillars[PillarPos::Year]);
    const int era = FloorMod((year + 17936) / 60, 3);
    // s is true when the year pillar number is odd for a man or even for a woman. It picks the
    // replacement row and decides which trigram goes on top.
    const bool s = (FloorMod(pillars[PillarPos::Year], 60) % 2 == 1) == isMale;
    int heavenResult = ReduceSum(heaven, 25, 5);
    int earthResult = ReduceSum(earth, 30, 3);
    const int five = kFiveReplaced[isMale ? 0 : 1][s ? 1 : 0][era];
    if (heavenResult == 5) heavenResult = five;
    // The replacements are never 5, so the -1 entry of kLuoShuTrigram is never reached.
    if (earthResult == 5) earthResult = five;
    const std::string heavenLines = TrigramLines(kLuoShuTrigram[Ix(heavenResult)]);
    const std::string earthLines = TrigramLines(kLuoShuTrigram[Ix(earthResult)]);
    // The first three characters are the upper half: heaven is on top when s holds, earth
    // otherwise.
    return s ? heavenLines + earthLines : earthLines + heavenLines;
}

int ChartHexagramTest(const std::array<int16_t, 4>& pillars, int calcYear, bool isMale) {
    int generation = 0;
    int world = 0;
    const int palace = LocateHexagramLine(ChartHexagramLines(pillars, calcYear, isMale), generation, world);
    // A hexagram that lies in no palace counts as 0.
    return palace >= 0 && kYangTrigrams[Ix(palace)] ? 1 : 0;
}

}  // namespace qorvel
