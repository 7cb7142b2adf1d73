// Writes the string-table files of the climate (8300 range) and classical
// (10000 range) useful gods from the table of climate useful stems and the
// reasons in climate_reasons.txt. Usage: generate_useful_god_texts <repo> [--check]
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>

#include "chartdata/chart_tables.h"
#include "judgement/climate_useful_stems.h"

namespace {

using qorvel::BranchName;
using qorvel::StemName;

// Pinyin of the stems (癸 first) and branches (亥 first) for the text names.
constexpr std::array<std::string_view, 10> kStemPinyin{"Gui", "Jia", "Yi",   "Bing", "Ding",
                                                       "Wu",  "Ji",  "Geng", "Xin",  "Ren"};
constexpr std::array<std::string_view, 12> kBranchPinyin{"Hai", "Zi", "Chou", "Yin",  "Mao", "Chen",
                                                         "Si",  "Wu", "Wei",  "Shen", "You", "Xu"};

// Linear searches that return -1 for a name that is not a stem or branch. ReadReasons rejects that
// case.
int StemNumber(std::string_view name) {
    for (int s = 0; s < 10; ++s)
        if (StemName(s) == name) return s;
    return -1;
}

int BranchNumber(std::string_view name) {
    for (int b = 0; b < 12; ++b)
        if (BranchName(b) == name) return b;
    return -1;
}

// Compares bytes, so a multi-byte ending such as 。 is matched exactly.
bool EndsWith(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Reads the reasons keyed by (stem, branch); false with a message on any fault.
bool ReadReasons(const std::string& path, std::map<std::pair<int, int>, std::string>& reasons, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::string where = path + ":" + std::to_string(lineNo) + ": ";
        // b is found only when there is a first tab, so a line with fewer than two tabs is
        // rejected. Tabs after the second one stay inside the reason.
        const size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) {
            error = where + "expected stem<TAB>branch<TAB>reason";
            return false;
        }
        const int s = StemNumber(std::string_view(line).substr(0, a));
        const int m = BranchNumber(std::string_view(line).substr(a + 1, b - a - 1));
        const std::string reason = line.substr(b + 1);
        if (s < 0 || m < 0) {
            error = where + "unknown stem or branch";
            return false;
        }
        if (!EndsWith(reason, "。")) {
            error = where + "the reason does not end in 。";
            return false;
        }
        // Each climate useful stem of the pair must appear by name somewhere in the reason text.
        for (int stem : qorvel::judgement::ClimateUsefulStems(s, m))
            if (reason.find(StemName(stem)) == std::string::npos) {
                error = where + "the reason leaves out " + std::string(StemName(stem));
                return false;
            }
        // A repeated stem-branch pair is an error, not an overwrite.
        if (!reasons.emplace(std::make_pair(s, m), reason).second) {
            error = where + "given twice";
            return false;
        }
    }
    // With s in 0..9, m in 0..11 and no duplicates, exactly 120 entries means every pair is
    // present. That is why ClimateFile's at() never misses.
    if (reasons.size() != 120) {
        error = path + ": " + std::to_string(reasons.size()) + " reasons, 120 wanted";
        return false;
    }
    return true;
}

// The stems of an entry with their elements: "丙火、癸水".
std::string StemsWithElements(int s, int m) {
    std::string out;
    for (int stem : qorvel::judgement::ClimateUsefulStems(s, m)) {
        if (!out.empty()) out += "、";
        out.append(StemName(stem)).append(qorvel::kElementNames[static_cast<size_t>(qorvel::StemElement(stem))]);
    }
    return out;
}

// Ids are 8280 + 20s + k with s = 1..10. Example: s = 1, k = 0 gives 8300, and s = 10, k = 11
// gives 8491. Each stem leaves 8 of its 20 ids unused.
std::string ClimateFile(const std::map<std::pair<int, int>, std::string>& reasons) {
    std::ostringstream out;
    out << "# Climate useful gods (调候用神) of a day stem in a month: id 8280 + 20 x s + k with\n"
           "# s = 1 (甲) .. 10 (癸) and k = 0 (寅) .. 11 (丑). Written by tools/useful_god_texts from\n"
           "# the climate useful stems table and its reasons; edit those, not this file.\n";
    for (int s = 1; s <= 10; ++s)
        for (int k = 0; k < 12; ++k) {
            // s = 10 maps to stem 0 (癸). k = 0 maps to branch 3 and k = 11 to branch 2, so the
            // months start at the branch named Yin.
            const int stem = s % 10, month = (k + 3) % 12;
            out << 8280 + 20 * s + k << '\t' << "ClimateGod" << kStemPinyin[static_cast<size_t>(stem)]
                << kBranchPinyin[static_cast<size_t>(month)] << '\t'
                << qorvel::judgement::ClimateUsefulStemNames(stem, month) << "。" << reasons.at({stem, month}) << '\n';
        }
    return out.str();
}

std::string ClassicFile() {
    std::ostringstream out;
    out << "# Classical useful gods (穷通宝鉴) of a day stem in a month: id 10000 + 20 x s + b with\n"
           "# s = 0 (癸) .. 9 (壬) and b = 0 (亥) .. 11 (戌); the part after \"_\" is shown. Written by\n"
           "# tools/useful_god_texts from the climate useful stems table; edit that, not this file.\n";
    // Ids are 10000 + 20s + b, from 10000 to 10191. Example: s = 2, b = 5 gives 10045.
    for (int s = 0; s < 10; ++s)
        for (int b = 0; b < 12; ++b)
            out << 10000 + 20 * s + b << '\t' << "ClassicGod" << kStemPinyin[static_cast<size_t>(s)]
                << kBranchPinyin[static_cast<size_t>(b)] << '\t' << StemName(s) << "日" << BranchName(b) << "月生_"
                << StemsWithElements(s, b) << "。" << '\n';
    return out.str();
}

// A missing file reads as an empty string, so check mode reports it as differing.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: generate_useful_god_texts <repository> [--check]\n";
        return 2;
    }
    // A slash is appended, so every path below is the root plus a relative path.
    const std::string root = std::string(argv[1]) + "/";
    const bool checkOnly = argc > 2 && std::string_view(argv[2]) == "--check";

    std::map<std::pair<int, int>, std::string> reasons;
    std::string error;
    if (!ReadReasons(root + "tools/useful_god_texts/climate_reasons.txt", reasons, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    const std::pair<std::string, std::string> files[] = {
        {root + "resources/strings/8300_climate_useful_gods.txt", ClimateFile(reasons)},
        {root + "resources/strings/10000_classic_useful_gods.txt", ClassicFile()},
    };
    int status = 0;
    // In check mode every file is compared and the status only records that some file differed.
    for (const auto& [path, text] : files) {
        if (checkOnly) {
            if (ReadAll(path) != text) {
                std::cerr << path << " differs from the table\n";
                status = 1;
            }
            continue;
        }
        std::ofstream(path, std::ios::binary) << text;
        std::cout << "wrote " << path << '\n';
    }
    return status;
}
