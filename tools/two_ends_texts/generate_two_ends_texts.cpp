// Writes resources/strings/8600_two_ends_pincers.txt and 9200_two_ends_verdicts.txt
// from the written readings in tools/two_ends_texts/readings/ (see README.md for the
// scheme of a block). Run from anywhere with the repository root as the first
// argument; "--check" compares instead of writing.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"

namespace {

using qorvel::kBranchNames;
using qorvel::kGrowthPhaseNames;
using qorvel::kNayinNames;
using qorvel::kPillarNames;
using qorvel::kStemNames;
using qorvel::kTenGodNames;

// First ids of the two generated files. Readings take 8600..9199, since 8600 + 60·9 + 6·9 + 5 =
// 9199, and verdicts take 9200..9299.
constexpr int kReadingFirst = 8600;
constexpr int kVerdictFirst = 9200;

// Trigram of each stem (癸 first): 甲 壬 乾, 乙 癸 坤, 丙 艮, 丁 兑, 戊 坎, 己 离, 庚 震, 辛 巽.
constexpr std::array<std::string_view, 10> kStemTrigram{"坤", "乾", "坤", "艮", "兑", "坎", "离", "震", "巽", "乾"};
// kTrigrams and kTrigramImages are parallel: index i of one matches index i of the other.
// TrigramIndex and HexagramOf rely on that.
constexpr std::array<std::string_view, 8> kTrigrams{"乾", "兑", "离", "震", "巽", "坎", "艮", "坤"};
constexpr std::array<std::string_view, 8> kTrigramImages{"天", "泽", "火", "雷", "风", "水", "山", "地"};
// The 64 hexagrams in the eight-palace order.
constexpr std::array<std::string_view, 64> kHexagramNames{
    "乾为天",   "天风姤", "天山遁", "天地否",   "风地观",   "山地剥",   "火地晋",   "火天大有", "兑为泽", "泽水困",
    "泽地萃",   "泽山咸", "水山蹇", "地山谦",   "雷山小过", "雷泽归妹", "离为火",   "火山旅",   "火风鼎", "火水未济",
    "山水蒙",   "风水涣", "天水讼", "天火同人", "震为雷",   "雷地豫",   "雷水解",   "雷风恒",   "地风升", "水风井",
    "泽风大过", "泽雷随", "巽为风", "风天小畜", "风火家人", "风雷益",   "天雷无妄", "火雷噬嗑", "山雷颐", "山风蛊",
    "坎为水",   "水泽节", "水雷屯", "水火既济", "泽火革",   "雷火丰",   "地火明夷", "地水师",   "艮为山", "山火贲",
    "山天大畜", "山泽损", "火泽睽", "天泽履",   "风泽中孚", "风山渐",   "坤为地",   "地雷复",   "地泽临", "地天泰",
    "雷天大壮", "泽天夬", "水天需", "水地比"};
// 天乙贵人 branches of each stem (癸 first), 禄 branch, 羊刃 branch of the yang stems (-1 for yin).
constexpr std::array<std::array<int, 2>, 10> kNobleBranches{
    {{4, 6}, {2, 8}, {1, 9}, {0, 10}, {0, 10}, {2, 8}, {1, 9}, {3, 7}, {7, 3}, {4, 6}}};
// Both tables are indexed by year stem with 癸 at 0. A -1 in kBladeBranch never equals a branch
// 0..11, so StarLine adds no blade for those stems.
constexpr std::array<int, 10> kLuBranch{1, 3, 4, 6, 7, 6, 7, 9, 10, 0};
constexpr std::array<int, 10> kBladeBranch{-1, 4, -1, 7, -1, 7, -1, 10, -1, 1};
// Reading files, in the order 甲 .. 癸 (year stems 1..9, then 0).
constexpr std::array<std::string_view, 10> kFileNames{"01_jia.txt", "02_yi.txt", "03_bing.txt", "04_ding.txt",
                                                      "05_wu.txt",  "06_ji.txt", "07_geng.txt", "08_xin.txt",
                                                      "09_ren.txt", "10_gui.txt"};
constexpr std::array<std::string_view, 10> kStemPinyin{"Gui", "Jia", "Yi",   "Bing", "Ding",
                                                       "Wu",  "Ji",  "Geng", "Xin",  "Ren"};
constexpr std::array<std::string_view, 12> kBranchPinyin{"Hai", "Zi", "Chou", "Yin",  "Mao", "Chen",
                                                         "Si",  "Wu", "Wei",  "Shen", "You", "Xu"};

// Returns -1 for a name not in kTrigrams. Every entry of kStemTrigram is one of the eight, so
// HexagramOf never sees -1.
int TrigramIndex(std::string_view name) {
    for (size_t i = 0; i < kTrigrams.size(); ++i)
        if (kTrigrams[i] == name) return static_cast<int>(i);
    return -1;
}

// A doubled trigram gives the "X为Y" name. Otherwise the upper image plus the lower image is
// matched as a prefix. Example: HexagramOf(1, 2) gives 乾 over 坤, prefix "天地", and so "天地否". It
// returns an empty string if no name matches.
std::string HexagramOf(int upperStem, int lowerStem) {
    const int u = TrigramIndex(kStemTrigram[upperStem]);
    const int l = TrigramIndex(kStemTrigram[lowerStem]);
    if (u == l) return std::string(kTrigrams[u]) + "为" + std::string(kTrigramImages[u]);
    const std::string prefix = std::string(kTrigramImages[u]) + std::string(kTrigramImages[l]);
    for (std::string_view name : kHexagramNames)
        if (name.substr(0, prefix.size()) == prefix) return std::string(name);
    return {};
}

// The pillar (0..59) of hour stem h and place k.
int HourPillar(int h, int k) {
    // Searches the 60 pillars for stem h whose branch has place k. A stem and its branch share
    // parity, so odd stems see only odd branches.
    for (int p = 0; p < 60; ++p) {
        if (p % 10 != h) continue;
        const int b = p % 12;
        // Odd branches 1,3,..,11 map to places 0..5. Even branches 2,4,..,10 map to 0..4, and
        // branch 0 maps to 5. Example: h = 1, k = 0 returns p = 1.
        const int place = (p % 2 == 1) ? (b - 1) / 2 : (b == 0 ? 5 : b / 2 - 1);
        if (place == k) return p;
    }
    return -1;
}

struct Reading {
    std::string saying, explanation;
};

// Both maps are keyed by the raw UTF-8 text of the first column, and ReadYear fills them.
struct YearTexts {
    std::map<std::string, Reading> readings;      // by hour pillar name
    std::map<std::string, std::string> verdicts;  // by hour stem name
};

bool Fail(const std::string& message) {
    std::cerr << message << "\n";
    return false;
}

bool CheckSentence(const std::string& where, const std::string& text) {
    if (text.empty()) return Fail(where + ": empty text");
    // The full stop 。 is three bytes in UTF-8, so the last three bytes are compared.
    if (text.size() < 3 || text.substr(text.size() - 3) != "。") return Fail(where + ": does not end in 。");
    // Every byte below 0x80 is an ASCII character, so any ASCII letter, digit, space or
    // punctuation is rejected.
    for (unsigned char c : text)
        if (c < 0x80) return Fail(where + ": half-width character in " + text);
    return true;
}

// std::getline drops a trailing empty field, so a line ending in a tab has one part fewer and
// fails the count check in ReadYear.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(line);
    while (std::getline(in, part, '\t')) parts.push_back(part);
    return parts;
}

bool ReadYear(const std::filesystem::path& path, YearTexts& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Fail("cannot read " + path.string());
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // Blank lines and lines starting with # are comments and take no part in the checks.
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path.filename().string() + ":" + std::to_string(lineNo);
        const std::vector<std::string> parts = SplitTabs(line);
        // Six bytes are two three-byte CJK characters, an hour pillar name. The branch below takes
        // three bytes, one character, as an hour stem.
        if (parts.size() == 3 && parts[0].size() == 6) {
            if (!CheckSentence(where, parts[1]) || !CheckSentence(where, parts[2])) return false;
            if (!out.readings.emplace(parts[0], Reading{parts[1], parts[2]}).second)
                return Fail(where + ": hour pillar given twice");
        } else if (parts.size() == 2 && parts[0].size() == 3) {
            if (!CheckSentence(where, parts[1])) return false;
            if (parts[1].rfind("判断", 0) != 0) return Fail(where + ": a verdict opens 判断");
            if (!out.verdicts.emplace(parts[0], parts[1]).second) return Fail(where + ": hour stem given twice");
        } else {
            return Fail(where + ": malformed line");
        }
    }
    // The counts do not prove that every key is a real pillar or stem name. main still reports a
    // missing name when it looks one up.
    if (out.readings.size() != 60) return Fail(path.string() + ": 60 readings wanted");
    if (out.verdicts.size() != 10) return Fail(path.string() + ": 10 verdicts wanted");
    return true;
}

// Builds the star line for year stem y and hour pillar p. The ten-god and growth-phase names come
// from lookups on the year stem against the hour stem and the hour branch, with 贵人, 禄 and 羊刃 notes
// appended when the branch matches.
std::string StarLine(int y, int p) {
    const int b = p % 12;
    std::string line = "星：" + std::string(kTenGodNames[qorvel::TenGodOf(y, p % 10)]) + "星，" +
                       std::string(kStemNames[y]) + "临" + std::string(kBranchNames[b]) + "为" +
                       std::string(kGrowthPhaseNames[qorvel::GrowthPhaseOf(y, b)]);
    if (kNobleBranches[y][0] == b || kNobleBranches[y][1] == b) line += "，逢天乙贵人";
    if (kLuBranch[y] == b) line += "，逢" + std::string(kStemNames[y]) + "禄";
    if (kBladeBranch[y] == b) line += "，逢羊刃";
    return line + "。";
}

// Line breaks inside a block are written as the characters backslash r backslash n, so each block
// stays on its single line of the strings file. The block also ends with that pair.
std::string Block(int y, int p, const Reading& reading) {
    const std::string pillar(kPillarNames[p]);
    std::string text = std::string(kStemNames[y]) + "年" + pillar + "时：上" + std::string(kStemTrigram[y]) + "下" +
                       std::string(kStemTrigram[p % 10]) + "，得" + HexagramOf(y, p % 10) + "卦。";
    text += "\\r\\n" + StarLine(y, p);
    text += "\\r\\n时柱：" + pillar + "，纳音" + std::string(kNayinNames[qorvel::NayinIndex(p)]) + "。";
    text += "\\r\\n诗曰：" + reading.saying;
    text += "\\r\\n解曰：" + reading.explanation + "\\r\\n";
    return text;
}

// In check mode a missing file reads as empty and so counts as differing. In write mode a failed
// stream returns false without a message.
bool WriteOrCheck(const std::filesystem::path& path, const std::string& content, bool check) {
    if (check) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream now;
        now << in.rdbuf();
        if (now.str() != content) return Fail(path.string() + " differs from the readings");
        return true;
    }
    std::ofstream out(path, std::ios::binary);
    out << content;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: generate_two_ends_texts REPOSITORY [--check]\n";
        return 2;
    }
    const std::filesystem::path root = argv[1];
    // Only argv[2] is looked at; any later arguments are ignored.
    const bool check = argc > 2 && std::string_view(argv[2]) == "--check";
    // A year stem whose file is not written yet is left out (--check wants all ten).
    std::array<YearTexts, 10> years;
    std::array<bool, 10> present{};
    for (int i = 0; i < 10; ++i) {
        const std::filesystem::path file = root / "tools/two_ends_texts/readings" / kFileNames[i];
        // Skipping a missing file happens only when writing. With --check, ReadYear fails on the
        // missing file and the run ends with 1.
        if (!check && !std::filesystem::exists(file)) continue;
        // Files run 甲..癸 but stems are numbered with 癸 as 0, so file i fills slot (i + 1) % 10.
        // The tenth file, 10_gui.txt, goes to slot 0.
        if (!ReadYear(file, years[(i + 1) % 10])) return 1;
        present[(i + 1) % 10] = true;
    }

    std::string readings =
        "# Two-ends pincers: year stem y and hour pillar p, id 8600 + 60y + 6h + k (y, h the stems, 0 = 癸;\n"
        "# k the place of the hour branch among the six of its polarity). Written by\n"
        "# tools/two_ends_texts from its readings: edit those, never this file.\n";
    std::string verdicts =
        "# Two-ends pincers: the verdict of year stem y and hour stem h, id 9200 + 10y + h (0 = 癸).\n"
        "# Written by tools/two_ends_texts from its readings: edit those, never this file.\n";
    for (int y = 0; y < 10; ++y) {
        if (!present[y]) continue;
        for (int h = 0; h < 10; ++h) {
            for (int k = 0; k < 6; ++k) {
                // Rows are written in id order: for each hour stem h, places k = 0..5, then that
                // stem's verdict line.
                const int p = HourPillar(h, k);
                const std::string pillar(kPillarNames[p]);
                const auto it = years[y].readings.find(pillar);
                if (it == years[y].readings.end()) {
                    Fail(std::string(kStemNames[y]) + ": no reading for " + pillar);
                    return 1;
                }
                // Example: y = 2, h = 3, k = 4 gives 8600 + 120 + 18 + 4 = 8742.
                const int id = kReadingFirst + 60 * y + 6 * h + k;
                readings += std::to_string(id) + "\tTwoEnds" + std::string(kStemPinyin[y]) + "Hour" +
                            std::string(kStemPinyin[p % 10]) + std::string(kBranchPinyin[p % 12]) + "\t" +
                            Block(y, p, it->second) + "\n";
            }
            const auto it = years[y].verdicts.find(std::string(kStemNames[h]));
            if (it == years[y].verdicts.end()) {
                Fail(std::string(kStemNames[y]) + ": no verdict for " + std::string(kStemNames[h]));
                return 1;
            }
            // Verdict ids are 9200 + 10y + h. Example: y = 2, h = 3 gives 9223.
            verdicts += std::to_string(kVerdictFirst + 10 * y + h) + "\tTwoEndsVerdict" + std::string(kStemPinyin[y]) +
                        std::string(kStemPinyin[h]) + "\t" + it->second + "\n";
        }
    }
    const std::filesystem::path strings = root / "resources/strings";
    // The verdict file is neither checked nor written if the readings file fails.
    if (!WriteOrCheck(strings / "8600_two_ends_pincers.txt", readings, check)) return 1;
    if (!WriteOrCheck(strings / "9200_two_ends_verdicts.txt", verdicts, check)) return 1;
    return 0;
}
