/*
 * Produces two element reports from four raw pillars. ElementScoreReport weights each visible and
 * hidden stem by the month's seasonal coefficient and sums the helping and draining sides.
 * ElementBalanceReport adds month-dependent stem and hidden-stem values, sums the same-kind and
 * other-kind sides, and appends a yin-yang value with its table row. Both reports fill fields of
 * the caller's ElementReportValues as well as returning text. Tables that start at 子, 甲 or 寅 are
 * reached through the index helpers, and the yin-yang tables are indexed by chart numbers
 * directly.
 */
#include "judgement/element_reports.h"

#include <cstdio>

#include "chartdata/chart_tables.h"
#include "platform/num_util.h"

namespace qorvel::judgement {

namespace {

// One hidden stem's weight, in percent, within its branch. Entries are matched by the names of
// branch and stem.
struct HiddenWeight {
    std::string_view branch, stem;
    int weight;
};

// A hidden stem's value in each of the twelve months, in MonthIndex order with 寅 first.
struct HiddenValue {
    std::string_view branch, stem;
    std::array<float, 12> byMonth;
};

// Seasonal coefficients by month branch (子 first) and element (水 木 火 土 金).
constexpr std::array<std::array<float, 5>, 12> kSeasonCoefficient{{
    {2.0f, 1.414f, 0.5f, 0.707f, 1.0f},        // 子
    {1.041f, 0.898f, 0.821f, 1.512f, 1.348f},  // 丑
    {0.862f, 1.571f, 1.548f, 0.924f, 0.716f},  // 寅
    {1.0f, 2.0f, 1.414f, 0.5f, 0.707f},        // 卯
    {0.8f, 1.166f, 1.074f, 1.421f, 1.161f},    // 辰
    {0.716f, 0.862f, 1.571f, 1.548f, 0.924f},  // 巳
    {0.645f, 0.912f, 1.7f, 1.59f, 0.774f},     // 午
    {0.612f, 0.924f, 1.341f, 1.674f, 1.069f},  // 未
    {1.498f, 0.795f, 0.674f, 1.012f, 1.641f},  // 申
    {1.414f, 0.5f, 0.707f, 1.0f, 2.0f},        // 酉
    {0.795f, 0.674f, 1.012f, 1.641f, 1.498f},  // 戌
    {1.7f, 1.59f, 0.774f, 0.645f, 0.912f},     // 亥
}};
// Hidden-stem weights (percent) by branch, in the first hidden-stem order.
constexpr std::array<HiddenWeight, 28> kHiddenWeights{{
    {"子", "癸", 100}, {"丑", "癸", 30},  {"丑", "辛", 10}, {"丑", "己", 60}, {"寅", "甲", 60},  {"寅", "丙", 30},
    {"寅", "戊", 10},  {"卯", "乙", 100}, {"辰", "乙", 30}, {"辰", "戊", 60}, {"辰", "癸", 10},  {"巳", "庚", 10},
    {"巳", "丙", 60},  {"巳", "戊", 30},  {"午", "己", 30}, {"午", "丁", 70}, {"未", "乙", 10},  {"未", "己", 60},
    {"未", "丁", 30},  {"申", "戊", 10},  {"申", "庚", 60}, {"申", "壬", 30}, {"酉", "辛", 100}, {"戌", "辛", 30},
    {"戌", "丁", 10},  {"戌", "戊", 60},  {"亥", "甲", 30}, {"亥", "壬", 70},
}};
// Stem values by month branch (子 first) and stem (甲 first).
constexpr std::array<std::array<float, 10>, 12> kStemValue{{
    {1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.2f, 1.2f},          // 子
    {1.06f, 1.06f, 1.0f, 1.0f, 1.1f, 1.1f, 1.14f, 1.14f, 1.1f, 1.1f},      // 丑
    {1.14f, 1.14f, 1.2f, 1.2f, 1.06f, 1.06f, 1.0f, 1.0f, 1.0f, 1.0f},      // 寅
    {1.2f, 1.2f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},          // 卯
    {1.1f, 1.1f, 1.06f, 1.06f, 1.1f, 1.1f, 1.1f, 1.1f, 1.04f, 1.04f},      // 辰
    {1.0f, 1.0f, 1.14f, 1.14f, 1.14f, 1.14f, 1.06f, 1.06f, 1.06f, 1.06f},  // 巳
    {1.0f, 1.0f, 1.2f, 1.2f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f},          // 午
    {1.04f, 1.04f, 1.1f, 1.1f, 1.16f, 1.16f, 1.1f, 1.1f, 1.0f, 1.0f},      // 未
    {1.06f, 1.06f, 1.0f, 1.0f, 1.0f, 1.0f, 1.14f, 1.14f, 1.2f, 1.2f},      // 申
    {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.2f, 1.2f, 1.2f, 1.2f},          // 酉
    {1.0f, 1.0f, 1.04f, 1.04f, 1.14f, 1.14f, 1.16f, 1.16f, 1.06f, 1.06f},  // 戌
    {1.2f, 1.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.14f, 1.14f},        // 亥
}};
// Hidden-stem values by branch and hidden stem, by month from 寅 to 丑.
constexpr std::array<HiddenValue, 24> kHiddenValues{{
    {"子", "癸", {1.0f, 1.0f, 1.04f, 1.06f, 1.0f, 1.0f, 1.2f, 1.2f, 1.06f, 1.14f, 1.2f, 1.1f}},
    {"丑", "癸", {0.3f, 0.3f, 0.312f, 0.318f, 0.3f, 0.3f, 0.36f, 0.36f, 0.318f, 0.342f, 0.36f, 0.33f}},
    {"丑", "辛", {0.2f, 0.2f, 0.23f, 0.212f, 0.2f, 0.22f, 0.228f, 0.248f, 0.232f, 0.2f, 0.2f, 0.228f}},
    {"丑", "己", {0.53f, 0.5f, 0.55f, 0.57f, 0.6f, 0.58f, 0.5f, 0.5f, 0.57f, 0.5f, 0.5f, 0.55f}},
    {"寅", "甲", {0.798f, 0.84f, 0.77f, 0.7f, 0.7f, 0.728f, 0.742f, 0.7f, 0.7f, 0.84f, 0.84f, 0.742f}},
    {"寅", "丙", {0.36f, 0.36f, 0.318f, 0.342f, 0.36f, 0.33f, 0.3f, 0.3f, 0.342f, 0.318f, 0.3f, 0.3f}},
    {"卯", "乙", {1.14f, 1.2f, 1.1f, 1.0f, 1.0f, 1.04f, 1.06f, 1.0f, 1.0f, 1.2f, 1.2f, 1.06f}},
    {"辰", "乙", {0.342f, 0.36f, 0.33f, 0.3f, 0.3f, 0.312f, 0.318f, 0.3f, 0.3f, 0.36f, 0.36f, 0.318f}},
    {"辰", "戊", {0.53f, 0.5f, 0.55f, 0.6f, 0.6f, 0.58f, 0.5f, 0.5f, 0.57f, 0.5f, 0.5f, 0.55f}},
    {"辰", "癸", {0.2f, 0.2f, 0.208f, 0.2f, 0.2f, 0.2f, 0.24f, 0.24f, 0.212f, 0.228f, 0.24f, 0.22f}},
    {"巳", "庚", {0.3f, 0.3f, 0.33f, 0.3f, 0.3f, 0.33f, 0.342f, 0.36f, 0.348f, 0.3f, 0.3f, 0.342f}},
    {"巳", "丙", {0.84f, 0.84f, 0.742f, 0.84f, 0.84f, 0.798f, 0.7f, 0.7f, 0.728f, 0.742f, 0.7f, 0.7f}},
    {"午", "丁", {1.2f, 1.2f, 1.06f, 1.14f, 1.2f, 1.1f, 1.0f, 1.0f, 1.04f, 1.06f, 1.0f, 1.0f}},
    {"未", "乙", {0.228f, 0.24f, 0.22f, 0.2f, 0.2f, 0.208f, 0.212f, 0.2f, 0.2f, 0.24f, 0.24f, 0.212f}},
    {"未", "己", {0.53f, 0.5f, 0.55f, 0.57f, 0.6f, 0.58f, 0.5f, 0.5f, 0.57f, 0.5f, 0.5f, 0.55f}},
    {"未", "丁", {0.36f, 0.36f, 0.318f, 0.342f, 0.36f, 0.33f, 0.3f, 0.3f, 0.312f, 0.318f, 0.3f, 0.3f}},
    {"申", "庚", {0.7f, 0.7f, 0.77f, 0.742f, 0.7f, 0.77f, 0.798f, 0.84f, 0.812f, 0.7f, 0.7f, 0.798f}},
    {"申", "壬", {0.3f, 0.3f, 0.312f, 0.318f, 0.3f, 0.3f, 0.36f, 0.36f, 0.318f, 0.342f, 0.36f, 0.33f}},
    {"酉", "辛", {1.0f, 1.0f, 1.1f, 1.06f, 1.0f, 1.1f, 1.14f, 1.2f, 1.16f, 1.0f, 1.0f, 1.14f}},
    {"戌", "辛", {0.3f, 0.3f, 0.33f, 0.318f, 0.3f, 0.33f, 0.342f, 0.36f, 0.348f, 0.3f, 0.3f, 0.342f}},
    {"戌", "丁", {0.24f, 0.24f, 0.212f, 0.228f, 0.24f, 0.22f, 0.2f, 0.2f, 0.208f, 0.212f, 0.2f, 0.2f}},
    {"戌", "戊", {0.53f, 0.5f, 0.55f, 0.57f, 0.6f, 0.58f, 0.5f, 0.5f, 0.57f, 0.5f, 0.5f, 0.55f}},
    {"亥", "甲", {0.342f, 0.36f, 0.33f, 0.3f, 0.3f, 0.312f, 0.318f, 0.3f, 0.3f, 0.36f, 0.36f, 0.318f}},
    {"亥", "壬", {0.7f, 0.7f, 0.728f, 0.742f, 0.7f, 0.7f, 0.84f, 0.84f, 0.724f, 0.798f, 0.84f, 0.77f}},
}};

// Yin-yang values of the stems (癸 first, as stems are numbered) and of the
// branches (亥 first).
constexpr std::array<int, 10> kStemYinYang{-7, 3, 1, 7, 5, 1, -1, -1, -3, -5};
// Both yin-yang arrays are indexed directly by chart number, unlike the 子-first tables above. Each
// character's value equals the value of the kYinYangRows row that lists it.
constexpr std::array<int, 12> kBranchYinYang{-5, -7, -6, 3, 1, 2, 7, 5, 6, -1, -3, -2};

// The yin-yang table: each row's value and its characters, from +7 down.
struct YinYangRowEntry {
    // The value is in whole units; YinYangRow compares it, times ten, with a total in tenths.
    int value;
    std::string_view characters;
};
// The rows must stay in descending order, because YinYangRow reads each consecutive pair as a
// half-open band.
constexpr std::array<YinYangRowEntry, 12> kYinYangRows{{
    {7, "丙、巳"},
    {6, "未"},
    {5, "丁、午"},
    {3, "甲、寅"},
    {2, "辰"},
    {1, "乙、戊、卯"},
    {-1, "己、庚、申"},
    {-2, "戌"},
    {-3, "辛、酉"},
    {-5, "壬、亥"},
    {-6, "丑"},
    {-7, "癸、子"},
}};

// Formats into a 256-byte buffer; snprintf cuts off anything longer.
std::string Format(const char* format, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// Converts chart numbering (亥 0, 子 1) to 子-first rows: 子 1 becomes 0, and 亥 0 becomes 11.
size_t ZiFirst(int branch) { return static_cast<size_t>(FloorMod(branch - 1, 12)); }
// Converts to 甲-first columns: 甲 1 becomes 0, and 癸 0 becomes 9.
size_t JiaFirst(int stem) { return static_cast<size_t>(FloorMod(stem - 1, 10)); }
// Month index of a month branch: 寅 0, 卯 1, ... 丑 11.
size_t MonthIndex(int branch) { return static_cast<size_t>(FloorMod(branch - 3, 12)); }

// A linear search by names. A pair missing from the table gives 0, which ElementScoreReport skips.
int HiddenWeightOf(int branch, int stem) {
    for (const HiddenWeight& w : kHiddenWeights)
        if (w.branch == BranchName(branch) && w.stem == StemName(stem)) return w.weight;
    return 0;
}

// The same name lookup for the month-dependent value; a pair missing from kHiddenValues gives 0.0.
float HiddenValueOf(int branch, int stem, int monthBranch) {
    for (const HiddenValue& v : kHiddenValues)
        if (v.branch == BranchName(branch) && v.stem == StemName(stem)) return v.byMonth[MonthIndex(monthBranch)];
    return 0.0f;
}

// Same element as the day master, or the element producing it.
bool IsHelping(int element, int dayElement) {
    // With day element 2, element 1 gives d 4 and counts as helping, while element 3 gives d 1 and
    // counts as draining.
    const int d = FloorMod(element - dayElement, 5);
    return d == 0 || d == 4;
}

// Both reports open this way: the name, a blank line, the four pillars as stem and branch names
// two blanks apart, then a blank line.
std::string Heading(const std::array<int16_t, 4>& pillars, std::string_view name) {
    std::string text = "命主：" + std::string(name) + "\r\n\r\n";
    text += "四柱：";
    for (size_t i = 0; i < 4; ++i) {
        if (i > 0) text += "  ";
        text += std::string(StemName(pillars[i])) + std::string(BranchName(pillars[i]));
    }
    return text + "\r\n\r\n";
}

// Element of the season a month branch belongs to (亥 子 丑 水, 寅 卯 辰 木,
// 巳 午 未 火, 申 酉 戌 金).
int SeasonElement(int monthBranch) {
    static constexpr std::array<int, 4> kBySeason{Element::Water, Element::Wood, Element::Fire, Element::Metal};
    // Each run of three branches from 亥 shares one season: 亥 子 丑 (0 to 2) map to entry 0, and 戌
    // (11) maps to entry 3.
    return kBySeason[static_cast<size_t>(FloorMod(monthBranch, 12) / 3)];
}

// The element a branch counts as for the season: 丑 辰 未 戌 close their
// seasons (丑 水, 辰 木, 未 火, 戌 金), the others are their own element.
int SeasonalBranchElement(int branch) {
    const int b = FloorMod(branch, 12);
    // b % 3 == 2 picks 丑 2, 辰 5, 未 8 and 戌 11, the last branch of each season.
    if (b % 3 == 2) return SeasonElement(b);
    return BranchElement(b);
}

}  // namespace

std::string ElementScoreReport(const std::array<int16_t, 4>& pillars, std::string_view name,
                               ElementReportValues& values) {
    // The quantities are reset first, so repeated calls on one values object do not accumulate.
    values.ElementQuantities = {};
    const int month = PillarBranch(pillars[PillarPos::Month]);
    // A single row, the month's, weights every element across all four pillars.
    const auto& coefficient = kSeasonCoefficient[ZiFirst(month)];
    for (int16_t p : pillars) {
        const int stemElement = StemElement(p);
        // Each visible stem adds 100 times its element's coefficient. In a 子 month a 水 stem adds
        // 200 and a 火 stem adds 50.
        values.ElementQuantities[static_cast<size_t>(stemElement)] +=
            100.0f * coefficient[static_cast<size_t>(stemElement)];
        const int branch = PillarBranch(p);
        for (int j = 0; j < HiddenStemCount(branch); ++j) {
            const int stem = HiddenStem(branch, j);
            const int weight = HiddenWeightOf(branch, stem);
            // A listed hidden stem adds its weight times its element's coefficient. For example,
            // 午's 丁 (70) in a 午 month adds 70 × 1.7 = 119.
            if (weight == 0) continue;
            const auto e = static_cast<size_t>(StemElement(stem));
            values.ElementQuantities[e] += static_cast<float>(weight) * coefficient[e];
        }
    }
    const int dayElement = StemElement(pillars[PillarPos::Day]);
    values.QuantityTotal = 0.0f;
    values.Helping = 0.0f;
    values.Draining = 0.0f;
    for (int e = 0; e < 5; ++e) {
        const float v = values.ElementQuantities[static_cast<size_t>(e)];
        // Every element adds to the total and to exactly one side, so Helping + Draining equals
        // QuantityTotal.
        values.QuantityTotal += v;
        (IsHelping(e, dayElement) ? values.Helping : values.Draining) += v;
    }
    // The average is a fifth of the total, one share for each of the five elements.
    values.QuantityAverage = values.QuantityTotal * 0.2f;

    const double total = values.QuantityTotal;
    const double average = values.QuantityAverage;
    std::string text = Heading(pillars, name);
    // Each element line gives its quantity, its ratio to the average and its share of the total,
    // both in percent.
    text += Format("五行总分：%0.1f，平均分：%0.1f\r\n\r\n", total, average);
    for (size_t e = 0; e < 5; ++e) {
        const double v = values.ElementQuantities[e];
        text += std::string(kElementNames[e]) +
                Format("：%0.1f，平均比%0.2f％，占%0.2f％\r\n", v, v / average * 100.0, v / total * 100.0);
    }
    text += Format("\r\n己生助力量：%0.1f，占%0.2f％\r\n", static_cast<double>(values.Helping),
                   values.Helping / total * 100.0);
    text += Format("克泄耗力量：%0.1f，占%0.2f％\r\n", static_cast<double>(values.Draining),
                   values.Draining / total * 100.0);
    return text;
}

// Adds each stem's and branch's yin-yang value in tenths. A value counts ten times, or twelve
// times when the character's element is the season's; for example, a 丙 stem in a 巳 month adds 7 ×
// 12 = 84.
int YinYangTenths(const std::array<int16_t, 4>& pillars) {
    const int season = SeasonElement(PillarBranch(pillars[PillarPos::Month]));
    int tenths = 0;
    for (int16_t p : pillars) {
        const int stem = PillarStem(p);
        const int branch = PillarBranch(p);
        tenths += kStemYinYang[static_cast<size_t>(stem)] * (StemElement(stem) == season ? 12 : 10);
        // Branches are tested with SeasonalBranchElement, so 丑 辰 未 戌 count as their season's
        // element. For example, 未 in a 午 month adds 6 × 12 = 72.
        tenths += kBranchYinYang[static_cast<size_t>(branch)] * (SeasonalBranchElement(branch) == season ? 12 : 10);
    }
    return tenths;
}

// Finds the row r whose band holds the total: next row's value × 10 ≤ tenths < row value × 10. For
// example, 45 lies in [30, 50) and gives row 2 (丁、午). Totals of 70 or more, or below -70, match no
// band and give -1.
int YinYangRow(int tenths) {
    for (size_t r = 0; r + 1 < kYinYangRows.size(); ++r)
        if (kYinYangRows[r + 1].value * 10 <= tenths && tenths < kYinYangRows[r].value * 10) return static_cast<int>(r);
    return -1;
}

std::string YinYangRowText(int row) {
    // A row outside the table gives an empty text.
    if (row < 0 || row >= static_cast<int>(kYinYangRows.size())) return {};
    return std::string(kYinYangRows[static_cast<size_t>(row)].characters);
}

std::string ElementBalanceReport(const std::array<int16_t, 4>& pillars, std::string_view name,
                                 ElementReportValues& values) {
    // The balance values are reset first, for the same reason as the quantities.
    values.BalanceValues = {};
    const int month = PillarBranch(pillars[PillarPos::Month]);
    for (int16_t p : pillars) {
        const int stem = PillarStem(p);
        // A visible stem adds the month's value from kStemValue. For example, a 甲 stem in a 寅
        // month adds 1.14.
        values.BalanceValues[static_cast<size_t>(StemElement(stem))] += kStemValue[ZiFirst(month)][JiaFirst(stem)];
        const int branch = PillarBranch(p);
        for (int j = 0; j < HiddenStemCount(branch); ++j) {
            const int hidden = HiddenStem(branch, j);
            const float v = HiddenValueOf(branch, hidden, month);
            // The 0.01 test skips pairs that kHiddenValues lacks, such as 寅 with 戊, because their
            // lookup returns 0.0.
            if (v >= 0.01f) values.BalanceValues[static_cast<size_t>(StemElement(hidden))] += v;
        }
    }
    const int dayElement = StemElement(pillars[PillarPos::Day]);
    values.BalanceTotal = 0.0f;
    values.SameSide = 0.0f;
    values.OtherSide = 0.0f;
    for (int e = 0; e < 5; ++e) {
        const float v = values.BalanceValues[static_cast<size_t>(e)];
        values.BalanceTotal += v;
        (IsHelping(e, dayElement) ? values.SameSide : values.OtherSide) += v;
    }
    values.BalanceAverage = values.BalanceTotal * 0.2f;

    const double total = values.BalanceTotal;
    const double average = values.BalanceAverage;
    std::string text = Heading(pillars, name);
    text += Format("五行总数值：%0.1f，平均数值：%0.1f\r\n\r\n", total, average);
    for (size_t e = 0; e < 5; ++e) {
        const double v = values.BalanceValues[e];
        text += std::string(kElementNames[e]) +
                Format("：%0.2f，平均比%0.2f％，占%0.2f％\r\n", v, v / average * 100.0, v / total * 100.0);
    }
    text += Format("\r\n同类数值：%0.2f，占%0.2f％\r\n", static_cast<double>(values.SameSide),
                   values.SameSide / total * 100.0);
    text += Format("异类数值：%0.2f，占%0.2f％\r\n", static_cast<double>(values.OtherSide),
                   values.OtherSide / total * 100.0);
    // Names elements by offset from the day element, modulo 5. Offsets 0 and 4 are the helping
    // ones of IsHelping, and offsets 1 to 3 are the others.
    auto elementName = [&](int k) {
        return std::string(kElementNames[static_cast<size_t>(FloorMod(dayElement + k, 5))]);
    };
    // A tie counts as strong.
    if (values.SameSide >= values.OtherSide)
        text += "同类比异类数值大，日主强，以" + elementName(1) + "、" + elementName(2) + "、" + elementName(3) +
                "为喜用（此为平衡用神）\r\n\r\n";
    else
        text +=
            "同类比异类数值小，日主弱，以" + elementName(0) + "、" + elementName(4) + "为喜用（此为平衡用神）\r\n\r\n";

    const int tenths = YinYangTenths(pillars);
    // Shown in units: a total of 84 tenths reads 8.4.
    values.YinYangValue = static_cast<float>(tenths) / 10.0f;
    text += Format("阴阳值：%0.1f", static_cast<double>(values.YinYangValue));
    const int row = YinYangRow(tenths);
    if (row >= 0) {
        // YinYangIndex is written only when a band is found; otherwise it keeps whatever value it
        // held.
        values.YinYangIndex = static_cast<int16_t>(row);
        // Names the band's two bounding rows; row 2 gives "丁、午、甲、寅". Row + 1 always exists,
        // because the search never returns the last row.
        text += "，" + YinYangRowText(row) + "、" + YinYangRowText(row + 1) + "为调候用神\r\n\r\n";
    } else {
        text += "，无调候用神\r\n\r\n";
    }
    text += "阴阳原值表：\r\n";
    // Lists all twelve rows with signed values, from "+7=丙、巳" to "-7=癸、子".
    for (const YinYangRowEntry& r : kYinYangRows) text += Format("%+d=", r.value) + std::string(r.characters) + "\r\n";
    return text;
}

}  // namespace qorvel::judgement
