#include "judgement/child_barriers.h"

#include <optional>

#include "chartdata/chart_results.h"
#include "chartdata/chart_tables.h"
#include "platform/num_util.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {

namespace {

// What a barrier's table is keyed by.
enum class Key { YearBranch, MonthBranch, Season, DayStem };

// One barrier: its name, its key and, per key value, the hour branches that
// meet it. Branch keys run from 子 to 亥, seasons winter (亥 子 丑), spring,
// summer, autumn, stems from 甲 to 癸.
struct Barrier {
    std::string_view name;
    Key key;
    std::array<std::string_view, 12> hours;
};

constexpr std::array<Barrier, kChildBarrierCount> kBarriers{{
    // By the year branch, 子 丑 寅 卯 辰 巳 午 未 申 酉 戌 亥.
    {"短命关", Key::YearBranch, {"巳", "寅", "辰", "未", "巳", "寅", "辰", "未", "巳", "寅", "辰", "未"}},
    {"五鬼关", Key::YearBranch, {"辰", "巳", "午", "未", "申", "酉", "戌", "亥", "子", "丑", "寅", "卯"}},
    {"休庵关",
     Key::YearBranch,
     {"丑辰未戌", "子卯午酉", "亥寅巳申", "丑辰未戌", "子卯午酉", "亥寅巳申", "丑辰未戌", "子卯午酉", "亥寅巳申",
      "丑辰未戌", "子卯午酉", "亥寅巳申"}},
    {"天吊关",
     Key::YearBranch,
     {"巳午", "子卯", "辰午", "申午", "巳午", "子卯", "辰午", "申午", "巳午", "子卯", "辰午", "申午"}},
    {"鬼门关", Key::YearBranch, {"酉", "午", "未", "申", "亥", "戌", "丑", "寅", "卯", "子", "巳", "辰"}},
    {"撞命关", Key::YearBranch, {"卯", "未", "巳", "子", "午", "午", "辰", "丑", "午", "亥", "未", "酉"}},
    {"汤火关", Key::YearBranch, {"午", "未", "寅", "午", "未", "寅", "午", "未", "寅", "午", "未", "寅"}},
    {"埋儿关", Key::YearBranch, {"丑", "卯", "申", "丑", "卯", "申", "丑", "卯", "申", "丑", "卯", "申"}},
    {"天狗关", Key::YearBranch, {"戌", "亥", "子", "丑", "寅", "卯", "辰", "巳", "午", "未", "申", "酉"}},
    // By the month branch, 子 .. 亥, or by its season.
    {"四柱关",
     Key::MonthBranch,
     {"丑未", "子午", "巳亥", "辰戌", "卯酉", "寅申", "丑未", "子午", "巳亥", "辰戌", "卯酉", "寅申"}},
    {"四季关", Key::Season, {"寅戌", "巳丑", "辰申", "亥未"}},
    {"阎王关", Key::Season, {"寅卯", "丑未", "辰戌", "子午"}},
    {"水穴关", Key::Season, {"丑", "戌未", "辰丑", "酉"}},
    {"急脚煞", Key::Season, {"丑辰", "亥子", "卯未", "寅戌"}},
    {"将军箭", Key::Season, {"巳申亥", "酉戌辰", "子卯未", "丑寅午"}},
    {"无情煞", Key::Season, {"子午", "子寅酉", "巳戌亥", "申酉"}},
    {"浴盆煞", Key::Season, {"丑", "辰", "未", "戌"}},
    {"夜啼关", Key::Season, {"卯", "午", "酉", "子"}},
    {"水火关", Key::Season, {"辰未", "未戌", "丑辰", "丑辰"}},
    {"深水关", Key::Season, {"丑", "寅申", "未", "酉"}},
    {"金锁关", Key::MonthBranch, {"子", "丑", "申", "酉", "戌", "亥", "子", "丑", "申", "酉", "戌", "亥"}},
    {"断桥关", Key::MonthBranch, {"亥", "子", "寅", "卯", "申", "丑", "戌", "酉", "辰", "巳", "午", "未"}},
    {"百日关",
     Key::MonthBranch,
     {"亥寅巳申", "子卯午酉", "丑辰未戌", "亥寅巳申", "子卯午酉", "丑辰未戌", "亥寅巳申", "子卯午酉", "丑辰未戌",
      "亥寅巳申", "子卯午酉", "丑辰未戌"}},
    // By the day stem, 甲 乙 丙 丁 戊 己 庚 辛 壬 癸.
    {"午日关", Key::DayStem, {"午", "午", "申", "申", "巳", "巳", "寅", "寅", "丑寅", "丑寅"}},
    {"雷公关", Key::DayStem, {"丑", "午", "子", "子", "戌", "戌", "寅", "寅", "酉", "亥"}},
    {"落井关", Key::DayStem, {"巳", "子", "申", "戌", "卯", "巳", "子", "申", "戌", "卯"}},
    {"白虎煞", Key::DayStem, {"酉", "酉", "子", "子", "午", "午", "卯", "卯", "午", "午"}},
    {"断肠关", Key::DayStem, {"午未", "午未", "辰", "辰", "巳", "巳", "寅", "寅", "丑", "丑"}},
    {"铁蛇关", Key::DayStem, {"辰", "辰", "未申", "未申", "寅", "寅", "戌", "戌", "丑", "丑"}},
    {"鸡飞关", Key::DayStem, {"酉丑", "子巳", "子巳", "子巳", "子巳", "酉丑", "卯未亥", "卯未亥", "午戌寅", "午戌寅"}},
    {"取命关",
     Key::DayStem,
     {"申子辰", "申子辰", "申子辰", "申子辰", "亥卯未", "亥卯未", "亥卯未", "寅午戌", "寅午戌", "寅午戌"}},
}};

// True when the cell names the branch (every name is one three-byte character).
bool CellHolds(std::string_view cell, int branch) {
    const std::string_view name = BranchName(branch);
    for (size_t i = 0; i + name.size() <= cell.size(); i += name.size())
        if (cell.substr(i, name.size()) == name) return true;
    return false;
}

// Index of the barrier's cell for the chart: branches from 子, seasons from
// winter, stems from 甲.
size_t CellIndex(Key key, int yearBranch, int monthBranch, int dayStem) {
    switch (key) {
        case Key::YearBranch: return static_cast<size_t>(FloorMod(yearBranch - 1, 12));
        case Key::MonthBranch: return static_cast<size_t>(FloorMod(monthBranch - 1, 12));
        case Key::Season: return static_cast<size_t>(FloorMod(monthBranch, 12) / 3);
        case Key::DayStem: return static_cast<size_t>(FloorMod(dayStem - 1, 10));
    }
    return 0;
}

std::string Text(int key) {
    const std::optional<std::vector<std::string>> lines =
        TextResource::Named(kChildBarrierTexts).Section("[" + std::to_string(key) + "]");
    std::string text;
    if (!lines) return text;
    for (const std::string& line : *lines) text += line;
    return text;
}

}  // namespace

std::string_view ChildBarrierName(int n) {
    if (n < 1 || n > kChildBarrierCount) return {};
    return kBarriers[static_cast<size_t>(n - 1)].name;
}

std::vector<int> ChildBarriersMet(const std::array<int16_t, 4>& pillars) {
    const int year = PillarBranch(pillars[PillarPos::Year]);
    const int month = PillarBranch(pillars[PillarPos::Month]);
    const int dayStem = PillarStem(pillars[PillarPos::Day]);
    const int hour = PillarBranch(pillars[PillarPos::Hour]);
    std::vector<int> met;
    for (size_t i = 0; i < kBarriers.size(); ++i) {
        const Barrier& b = kBarriers[i];
        if (CellHolds(b.hours[CellIndex(b.key, year, month, dayStem)], hour)) met.push_back(static_cast<int>(i) + 1);
    }
    return met;
}

std::string ChildBarriersReport(const std::array<int16_t, 4>& pillars) {
    std::string text = Text(0) + "\r\n\r\n※犯有以下关煞：\r\n\r\n";
    for (int n : ChildBarriersMet(pillars)) text += "◆" + std::string(ChildBarrierName(n)) + "（" + Text(n) + "）\r\n";
    return text;
}

}  // namespace qorvel::judgement
