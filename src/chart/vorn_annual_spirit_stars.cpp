// The annual spirit-star report: the stars that the pillars of a flow moment
// carry against the chart cast last.
#include <cstdio>

#include "chart/vorn_ex.h"
#include "chartdata/chart_tables.h"

namespace qorvel {

namespace {

constexpr const char* kNoSuchDay = "不存在这个流年日期！";
constexpr const char* kBeforeBirth = "流年时间要在出生日期之后！";
constexpr const char* kHyphenLine = "------------------------------------";
// Indexed with FloorMod(WeekdayOf(moment), 7), so any weekday value, negative ones included, lands
// on one of these seven names.
constexpr std::array<std::string_view, 7> kWeekdayNames{"日", "一", "二", "三", "四", "五", "六"};
constexpr std::array<std::string_view, 5> kPillarLabels{"大运", "流年", "流月", "流日", "流时"};
// Labels and suffixes follow the order of the pillars array: luck, year, month, day, hour. The
// hour suffix has no trailing full-width space because it ends the line.
constexpr std::array<std::string_view, 5> kPillarSuffixes{"运　", "年　", "月　", "日　", "时"};

// The two-character pillar text: stem name followed by branch name of pillar number p.
std::string PillarText(int p) { return std::string(StemName(p)) + std::string(BranchName(p)); }

// The lunar month and day and the hour's branch: "闰" before a leap month,
// "正月" for the first, "初" before the days 1..10.
std::string LunarText(const TShortDate& lunar, bool leap, int hourPillar) {
    std::string text = leap ? "闰" : "";
    text += lunar.Month == 1 ? std::string("正") : MYiDateEx::ChineseNumeral(lunar.Month);
    text += "月";
    // Only days 1 to 10 take "初"; from day 11 the numeral stands alone before "日".
    if (lunar.Day >= 1 && lunar.Day <= 10) text += "初";
    text += MYiDateEx::ChineseNumeral(lunar.Day) + "日";
    return text + std::string(BranchName(hourPillar)) + "时";
}

}  // namespace

// Sets ok to 1 first. It returns an empty report with ok 0 and ErrorText set when the moment is
// not a valid date or falls before the birth's Julian day.
std::string CVornEx::AnnualSpiritStarReport(const TShortDate& moment, bool withMarks, uint8_t& ok) {
    ok = 1;
    if (!Calendar.IsValidDate(moment)) {
        ErrorText = kNoSuchDay;
        ok = 0;
        return {};
    }
    if (Calendar.DateToJD(moment) < BirthJD) {
        ErrorText = kBeforeBirth;
        ok = 0;
        return {};
    }
    TShortDate lunar;
    // SolarToLunar reports whether the lunar month is a leap month; LunarText uses this to put "闰"
    // in front.
    const bool leap = Calendar.SolarToLunar(moment, lunar);
    std::array<int16_t, 6> flow{};
    // Fills flow with the luck, year, month, day and hour pillars of the moment and returns the
    // age shown in the header.
    const int age = FlowPillarsOfMoment(moment, moment, flow);
    // A luck value of 100 or more marks a minor-luck pillar. For example, 112 becomes pillar 12
    // and takes the label "小运" instead of "大运".
    const bool minorLuck = flow[0] >= 100;
    const std::array<int, 5> pillars{minorLuck ? flow[0] - 100 : flow[0], flow[1], flow[2], flow[3], flow[4]};

    // snprintf cuts the date line at 159 bytes. The year goes through DisplayYear rather than
    // being printed raw.
    char line[160];
    std::snprintf(line, sizeof line, "%d-%d-%d %d:%d，星期", DisplayYear(moment.Year), moment.Month, moment.Day,
                  moment.Hour, moment.Minute);
    std::string report = line;
    const int weekday = Calendar.WeekdayOf(moment);
    report += std::string(kWeekdayNames[static_cast<size_t>(FloorMod(weekday, 7))]) + "，" +
              LunarText(lunar, leap, pillars[4]) + "，" + std::to_string(age) + "岁\r\n\r\n";
    for (size_t i = 0; i < pillars.size(); ++i) report += PillarText(pillars[i]) + std::string(kPillarSuffixes[i]);
    report += "\r\n\r\n";

    // Each pillar gets a block: its label and pillar, the lucky stars, the unlucky stars, then a
    // hyphen line.
    for (size_t i = 0; i < pillars.size(); ++i) {
        std::array<uint8_t, kSpiritStarCount> flags{};
        std::array<uint8_t, kSpiritStarCount> roles{};
        PillarStarFlags(pillars[i], flags, roles);
        const std::string_view label = i == 0 && minorLuck ? std::string_view("小运") : kPillarLabels[i];
        report += std::string(label) + "：" + PillarText(pillars[i]) + "\r\n";
        std::string lucky = "吉神：";
        std::string unlucky = "凶煞：";
        for (int star = 0; star < kSpiritStarCount; ++star) {
            const auto s = static_cast<size_t>(star);
            // Stars whose flag is zero are skipped. Every kept star, the last one included, is
            // followed by "、". kUnluckyStars picks the list it goes into.
            if (flags[s] == 0) continue;
            std::string entry(SpiritStarName(star));
            // With marks on, the star's role, taken mod 5 to index kRoleMarks, is shown in
            // parentheses.
            if (withMarks) entry += "(" + std::string(kRoleMarks[static_cast<size_t>(roles[s] % 5)]) + ")";
            (kUnluckyStars[s] != 0 ? unlucky : lucky) += entry + "、";
        }
        report += lucky + "\r\n" + unlucky + "\r\n" + kHyphenLine + "\r\n";
    }
    return report;
}

}  // namespace qorvel
