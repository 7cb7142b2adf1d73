#include "judgement/climate_useful_stems.h"

#include <array>
#include <string_view>

#include "chartdata/chart_tables.h"
#include "platform/num_util.h"

namespace qorvel {

namespace judgement {

namespace {

// Rows by day stem (癸 first), columns by month branch 亥 子 丑 寅 卯 辰 巳 午 未 申 酉 戌;
// each entry the useful stems' numbers as digits, weightiest first (0 癸, 1 甲, 2 乙,
// 3 丙, 4 丁, 5 戊, 6 己, 7 庚, 8 辛, 9 壬).
// clang-format off
constexpr std::array<std::array<std::string_view, 12>, 10> kClimateStemDigits{{
    {"7854", "38",   "34",   "83",    "78",    "381",  "8",    "7890", "7890", "4",    "83",   "8190"},   // 癸
    {"7435", "473",  "473",  "30",    "73456", "749",  "047",  "047",  "047",  "749",  "743",  "71490"},  // 甲
    {"35",   "3",    "3",    "30",    "30",    "035",  "0",    "03",   "03",   "306",  "034",  "08"},     // 乙
    {"1579", "956",  "91",   "97",    "96",    "91",   "970",  "97",   "97",   "95",   "90",   "19"},     // 丙
    {"17",   "17",   "17",   "17",    "71",    "17",   "17",   "970",  "197",  "1735", "1735", "175"},    // 丁
    {"13",   "31",   "31",   "310",   "310",   "130",  "130",  "913",  "031",  "301",  "30",   "130"},    // 戊
    {"315",  "315",  "315",  "371",   "103",   "301",  "03",   "03",   "03",   "30",   "30",   "130"},    // 己
    {"43",   "413",  "341",  "51934", "4173",  "1490", "9534", "90",   "41",   "41",   "413",  "19"},     // 庚
    {"93",   "3591", "3956", "697",   "91",    "91",   "910",  "960",  "971",  "915",  "91",   "91"},     // 辛
    {"537",  "53",   "341",  "735",   "587",   "17",   "9870", "078",  "81",   "54",   "17",   "13"},     // 壬
}};
// clang-format on

std::string_view Digits(int s, int m) {
    return kClimateStemDigits[static_cast<size_t>(FloorMod(s, 10))][static_cast<size_t>(FloorMod(m, 12))];
}

}  // namespace

std::vector<int> ClimateUsefulStems(int s, int m) {
    std::vector<int> stems;
    for (char d : Digits(s, m)) stems.push_back(d - '0');
    return stems;
}

std::string ClimateUsefulStemNames(int s, int m) {
    std::string names;
    for (int stem : ClimateUsefulStems(s, m)) {
        if (!names.empty()) names += "、";
        names += StemName(stem);
    }
    return names;
}

}  // namespace judgement

}  // namespace qorvel
