#include "judgement/month_commander.h"

#include <algorithm>
#include <array>

#include "chartdata/chart_tables.h"
#include "platform/num_util.h"

namespace qorvel::judgement {

namespace {

struct Commander {
    int stem, days;
};

// Rows by month branch (亥 first); each row's days add up to thirty.
// clang-format off
const std::array<std::array<Commander, 4>, 12> kCommanders{{
    {{{5, 7}, {1, 5}, {9, 18}, {0, 0}}},   // 亥: 戊 7, 甲 5, 壬 18
    {{{9, 10}, {0, 20}, {0, 0}, {0, 0}}},  // 子: 壬 10, 癸 20
    {{{0, 9}, {8, 3}, {6, 18}, {0, 0}}},   // 丑: 癸 9, 辛 3, 己 18
    {{{5, 7}, {3, 7}, {1, 16}, {0, 0}}},   // 寅: 戊 7, 丙 7, 甲 16
    {{{1, 10}, {2, 20}, {0, 0}, {0, 0}}},  // 卯: 甲 10, 乙 20
    {{{2, 9}, {0, 3}, {5, 18}, {0, 0}}},   // 辰: 乙 9, 癸 3, 戊 18
    {{{5, 5}, {7, 9}, {3, 16}, {0, 0}}},   // 巳: 戊 5, 庚 9, 丙 16
    {{{3, 10}, {6, 9}, {4, 11}, {0, 0}}},  // 午: 丙 10, 己 9, 丁 11
    {{{4, 9}, {2, 3}, {6, 18}, {0, 0}}},   // 未: 丁 9, 乙 3, 己 18
    {{{6, 7}, {5, 3}, {9, 3}, {7, 17}}},   // 申: 己 7, 戊 3, 壬 3, 庚 17
    {{{7, 10}, {8, 20}, {0, 0}, {0, 0}}},  // 酉: 庚 10, 辛 20
    {{{8, 9}, {4, 3}, {5, 18}, {0, 0}}},   // 戌: 辛 9, 丁 3, 戊 18
}};
// clang-format on

constexpr int kMaxDays = 29;
constexpr int32_t kMinutesPerDay = 1440;

// The entries of a row (those with days).
int EntryCount(const std::array<Commander, 4>& row) {
    return static_cast<int>(std::count_if(row.begin(), row.end(), [](const Commander& c) { return c.days > 0; }));
}

}  // namespace

int CommanderDays(int32_t minutesSinceJie) { return std::min(std::max(minutesSinceJie, 0) / kMinutesPerDay, kMaxDays); }

int CommanderStem(int m, int days) {
    const auto& row = kCommanders[static_cast<size_t>(FloorMod(m, 12))];
    const int n = EntryCount(row);
    int k = 0, sum = 0;
    while (k < n - 1 && sum + row[static_cast<size_t>(k)].days <= days) sum += row[static_cast<size_t>(k++)].days;
    return row[static_cast<size_t>(k)].stem;
}

std::string MonthCommanderText(int m, int32_t minutesSinceJie) {
    const int32_t minutes = std::max(minutesSinceJie, 0);
    const int32_t days = minutes / kMinutesPerDay;
    const int32_t hours = minutes % kMinutesPerDay / 60;
    const int stem = CommanderStem(m, CommanderDays(minutes));

    std::string text = "\r\n  月建司令之气采用";
    text.append(StemName(stem)).append(kElementNames[static_cast<size_t>(StemElement(stem))]);
    text.append("（").append(BranchName(m)).append("月-");
    const auto& row = kCommanders[static_cast<size_t>(FloorMod(m, 12))];
    for (int i = 0; i < EntryCount(row); ++i)
        text.append(StemName(row[static_cast<size_t>(i)].stem))
            .append(std::to_string(row[static_cast<size_t>(i)].days));
    text.append("，生日离节入")
        .append(std::to_string(days))
        .append("日")
        .append(std::to_string(hours))
        .append("时）\r\n");
    return text;
}

}  // namespace qorvel::judgement
