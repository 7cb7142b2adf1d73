// The display texts of info.ini: each builder turns the chart copy of the
// exchange object into the ready-made lines the chart-paper tool shows.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calendar/term_names.h"
#include "chart/external_vorn.h"
#include "chartdata/chart_details.h"
#include "chartdata/chart_tables.h"
#include "chartdata/date_names.h"
#include "chartdata/degree_minute_text.h"
#include "chartdata/stem_branch.h"
#include "platform/encoding.h"
#include "platform/num_util.h"

namespace qorvel {

namespace {

// Names only the exchange texts use.
constexpr std::array<std::string_view, 12> kShortGrowthPhases{"生", "沐", "冠", "官", "旺", "衰",
                                                              "病", "死", "墓", "绝", "胎", "养"};
// Indexed by a decimal digit 0..9; WeightDigits looks each digit of a number up here.
constexpr std::array<std::string_view, 10> kWeightDigits{"○", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
// Indexed by the year pillar's branch in BuildSignsLine, so entry 0 goes with branch 0.
constexpr std::array<std::string_view, 12> kAnimals{"猪", "鼠", "牛", "虎", "兔", "龙",
                                                    "蛇", "马", "羊", "猴", "鸡", "狗"};
// Indexed by the number LifeGuaOf returns, 0..8.
constexpr std::array<std::string_view, 9> kTrigrams{"离", "坎", "坤", "震", "巽", "中", "乾", "兑", "艮"};
constexpr std::array<std::string_view, 12> kMalePalaces{"命宫", "财帛", "兄弟", "田宅", "子女", "奴仆",
                                                        "夫妻", "疾厄", "迁移", "官禄", "福德", "相貌"};
// Palace names by position 0..11 in the year table; the two lists differ only at positions 2 and
// 3.
constexpr std::array<std::string_view, 12> kFemalePalaces{"命宫", "财帛", "妯娌", "父母", "子女", "奴仆",
                                                          "夫妻", "疾厄", "迁移", "官禄", "福德", "相貌"};
// One title per pillar column 0..3.
constexpr std::array<std::string_view, 4> kColumnTitles{"根", "苗", "花", "果"};
// By the day stem, 癸 first: the 文昌 branch and the two 天乙 branches.
constexpr std::array<std::string_view, 10> kWenChang{"卯", "巳", "午", "申", "酉", "申", "酉", "亥", "子", "寅"};
constexpr std::array<std::string_view, 10> kTianYi{"卯-巳", "丑-未", "子-申", "亥-酉", "亥-酉",
                                                   "丑-未", "子-申", "寅-午", "寅-午", "卯-巳"};
// 桃花 by the day branch's trine, 亥 first.
constexpr std::array<std::string_view, 12> kPeachBlossom{"子", "酉", "午", "卯", "子", "酉",
                                                         "午", "卯", "子", "酉", "午", "卯"};

constexpr size_t Ix(int i) { return static_cast<size_t>(i); }

template <typename... Args>
std::string Format(const char* format, Args... args) {
    // Texts longer than 159 bytes are cut by snprintf, which still ends the buffer with a null.
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, args...);
    return buffer;
}

// A decimal number in the digits of a weight: 4 gives 四, 12 gives 一二.
std::string WeightDigits(int n) {
    // The sign is dropped, so -12 gives the same digits as 12.
    const std::string decimal = std::to_string(std::abs(n));
    std::string out;
    // Each character '0'..'9' maps to the entry of the same value.
    for (char c : decimal) out += kWeightDigits[Ix(c - '0')];
    return out;
}

// The first `count` characters of a text.
std::string FirstCharacters(std::string_view text, size_t count) {
    // Counting is done on code points after decoding, so a multibyte character is never split, and
    // a text shorter than count comes back whole.
    const std::u32string wide = Utf8ToU32(text);
    return U32ToUtf8(std::u32string_view(wide).substr(0, count));
}

std::string DateText(const TShortDate& d) {
    // The year goes through DisplayYear; hours and minutes are padded to two digits.
    return Format("公历:%d-%d-%d %02d:%02d", DisplayYear(d.Year), d.Month, d.Day, d.Hour, d.Minute);
}

std::string Coordinate(double value, const char* positive, const char* negative) {
    const DegreeMinute dm = SplitDegreeMinute(value, DegreeSplit::Magnitude);
    // The sign picks the hemisphere word while the split uses the magnitude, so -116.5 gives the
    // negative word followed by the degrees and minutes of 116.5.
    return std::string(value >= 0 ? positive : negative) + Format("%d度%d分", dm.degrees, dm.minutes);
}

}  // namespace

std::string MExternalVorn::BuildLunarLine() {
    std::string line = MlInfo.IsMale ? "乾造" : "坤造";
    line += "　" + MlInfo.Name + "　";
    line += MYiDateEx::ChineseNumeral(static_cast<int16_t>(DisplayYear(LunarBirthDate.Year)));
    line += std::string(PillarName(Results.Pillars[PillarPos::Year])) + "年";
    line += LunarMonthText(LunarBirthDate.Month, MlInfo.IsLeap != 0);
    line += LunarDayText(LunarBirthDate.Day) + "日";
    line += std::string(BranchName(HourBranchOf(LunarBirthDate.Hour))) + "时　瑞生";
    return line;
}

// Builds six rows with one field per pillar 0..3, each followed by a space. It then appends the
// star rows, solar terms, signs, element rows, the three palaces, the weight and the address under
// fixed keys in that order.
ExchangeRows MExternalVorn::BuildPillarRows() {
    const int day = Results.Pillars[PillarPos::Day];
    std::string title, tianQin, zhu, diQin, diShi, naYin;
    for (int i = 0; i < 4; ++i) {
        const int p = Results.Pillars[Ix(i)];
        const int branch = PillarBranch(p);
        title.append(kColumnTitles[Ix(i)]).append(" ");
        // The day column gets a fixed marker instead of a ten-god name, because every other
        // column's ten-god is taken relative to the day stem.
        tianQin.append(i == PillarPos::Day ? std::string("日") : TenGodNames[Ix(TenGodOf(day, PillarStem(p)))]);
        tianQin += " ";
        zhu.append(PillarName(p)).append(" ");
        // Hidden stems are stored as digit characters and anything outside '0'..'9' is skipped, so
        // one branch can add several names with no separator between them.
        for (char digit : HiddenStemDigits[Ix(branch)])
            if (digit >= '0' && digit <= '9') diQin += TenGodNames[Ix(TenGodOf(day, digit - '0'))];
        diQin += " ";
        diShi.append(kGrowthPhaseNames[Ix(GrowthPhaseOf(day, branch))]).append(" ");
        naYin.append(kNayinNames[Ix(NayinIndex(p))]).append(" ");
    }
    ExchangeRows rows{{"title", title}, {"tianQin", tianQin}, {"zhu", zhu},
                      {"diQin", diQin}, {"diShi", diShi},     {"naYin", naYin}};
    // The first four star texts become shenSha0..3; the fifth is read by BuildSignsLine.
    for (int i = 0; i < 4; ++i) rows.emplace_back("shenSha" + std::to_string(i), StarTexts[Ix(i)]);
    rows.emplace_back("jieQi", BuildSolarTermLine());
    rows.emplace_back("otherShenSha", BuildSignsLine());
    std::vector<std::string> elements;
    BuildElementRows(elements);
    for (size_t i = 0; i < elements.size(); ++i) rows.emplace_back("wx" + std::to_string(i), elements[i]);
    rows.emplace_back("mingGong", "命宫" + std::string(PillarName(Results.LifePalace)));
    rows.emplace_back("taiYuan", "胎元" + std::string(PillarName(Results.FetalOrigin)));
    rows.emplace_back("shenGong", "身宫" + std::string(PillarName(Results.BodyPalace)));
    const int weight = Results.BoneWeight;
    // The weight is split into tens and units: 47 gives the digit for 4 before the first unit and
    // the digit for 7 before the second.
    rows.emplace_back("mingZhong", WeightDigits(weight / 10) + "两" + WeightDigits(weight % 10) + "钱命");
    rows.emplace_back("address", BuildAddressLine());
    return rows;
}

std::string MExternalVorn::BuildSolarTermLine() {
    const int m = PillarBranch(Results.Pillars[PillarPos::Month]);
    // g is the month branch shifted by 10, mod 12. The line names term 2g at the previous boundary
    // and term 2g+2, wrapped to 24, at the next. For example, branch 2 gives g 0 and terms 0 and
    // 2; branch 1 gives g 11 and terms 22 and 0.
    const int g = FloorMod(m + 10, 12);
    const TShortDate prev = Calendar.JDToDate(PrevJieJD);
    const TShortDate next = Calendar.JDToDate(NextJieJD);
    std::string line(kSolarTermNames[Ix(2 * g)]);
    line += ":" + Format("%d-%d %02d:%02d，", prev.Month, prev.Day, prev.Hour, prev.Minute);
    line += std::string(kSolarTermNames[Ix((2 * g + 2) % 24)]);
    line += ":" + Format("%d-%d %02d:%02d", next.Month, next.Day, next.Hour, next.Minute);
    return line;
}

void MExternalVorn::BuildElementRows(std::vector<std::string>& rows) {
    rows.clear();
    int total = 0;
    for (int16_t score : Results.ElementScores) total += score;
    const int season = BranchElement(Results.Pillars[PillarPos::Month]);
    for (int i = 0; i < 5; ++i) {
        const std::string_view state = kSeasonStateNames[Ix(SeasonStateOf(i, season))];
        // A chart whose scores add up to nothing has no shares: every one is 0.
        const int share = total == 0 ? 0 : static_cast<int>(Results.ElementScores[Ix(i)] * 100.0 / total);
        // Each row is the visible count and season state, a space, the hidden count with the same
        // state, then the percentage.
        std::string row = Format("%d", Results.ElementCounts[Ix(i)]) + std::string(state) + " ";
        row += Format("%d", Results.ElementCountsHidden[Ix(i)]) + std::string(state);
        row += Format("%d", share) + "％";
        rows.push_back(row);
    }
}

std::string MExternalVorn::BuildAddressLine() {
    std::string line = MlInfo.Place;
    // A place whose GbkWidth exceeds 34 is cut to its first 16 characters plus an ellipsis.
    if (GbkWidth(line) > 34) line = FirstCharacters(line, 16) + "...";
    line += "*";
    line += Coordinate(MlInfo.Longitude, "东经", "西经") + ",";
    line += Coordinate(MlInfo.Latitude, "北纬", "南纬") + "*";
    const char* const weekday = "(星期";
    // When idate is non-zero, the calculation date and its weekday come first, marked one way for
    // idate 1 and another for any other value, then the entered date follows. With idate 0, only
    // the entered date and its weekday are shown.
    if (Settings.idate != 0) {
        line += DateText(CalcDate) + weekday + std::string(kWeekdayNames[Ix(Calendar.WeekdayOf(CalcDate))]) + ")";
        line += Settings.idate == 1 ? "(真)" : "(地)";
        line += "*" + DateText(InputBirthDate) + "(北京时间)";
    } else {
        line += DateText(InputBirthDate) + weekday +
                std::string(kWeekdayNames[Ix(Calendar.WeekdayOf(InputBirthDate))]) + ")";
    }
    return line;
}

std::string MExternalVorn::BuildSignsLine() const {
    std::string line = StarTexts[4];
    // When its GbkWidth exceeds 32, the fifth star text is cut to 16 characters, with no ellipsis.
    if (GbkWidth(line) > 32) line = FirstCharacters(line, 16);
    line += "*";
    const int yearPillar = Results.Pillars[PillarPos::Year];
    const int dayPillar = Results.Pillars[PillarPos::Day];
    const size_t dayStem = Ix(PillarStem(dayPillar));
    line += std::string(SunSignName(Results.StarSign)) + "座、";
    line += "属" + std::string(kAnimals[Ix(PillarBranch(yearPillar))]) + "、";
    // The year given to LifeGuaOf is derived from the calculation year and the year pillar.
    const int gua = LifeGuaOf(YearOfYearPillar(CalcDate.Year, yearPillar), MlInfo.IsMale != 0);
    // Gua numbers 0, 1, 3 and 4 form the east group; 2 and 5..8 form the west group.
    const bool east = gua == 0 || gua == 1 || gua == 3 || gua == 4;
    line += std::string(kTrigrams[Ix(gua)]) + (east ? "(东四)、" : "(西四)、");
    line += "文昌位:" + std::string(kWenChang[dayStem]) + "*";
    const std::array<int, 2> voids = VoidBranchesOf(dayPillar);
    line += "日空:" + std::string(BranchName(voids[0])) + "-" + std::string(BranchName(voids[1])) + "，";
    line += "天乙:" + std::string(kTianYi[dayStem]) + "、";
    line += "桃花:" + std::string(kPeachBlossom[Ix(PillarBranch(dayPillar))]);
    return line;
}

std::string MExternalVorn::BuildLuckStartText() const {
    const int changeMonth = Results.ChangeDate[1];
    const int changeDay = Results.ChangeDate[2];
    // iYunLi 0 and 1 share the minute-based text and differ only in the closing mark; 3 names a
    // rule by the year pillar's nayin element; 2 and any other value fall to the yearly text.
    switch (Settings.iYunLi) {
        case 0:
        case 1: {
            const int m = MinutesToJie;
            // The minutes are read with 4320 per year, 360 per month and 12 per day: 10000 gives 2
            // years, 3 months and 23 days.
            std::string text = Format("起运:%d岁%d月%d天，", m / 4320, (m % 4320) / 360, (m % 360) / 12);
            text += Format("%d月%d日交运", changeMonth, changeDay);
            return text + (Settings.iYunLi == 0 ? "(公历)" : "(农历)");
        }
        case 3: {
            const int element = NayinElement(Results.Pillars[PillarPos::Year]);
            return Format("起运:%d岁，%d月%d日", Results.StartAge, changeMonth, changeDay) +
                   std::string(kBlindLuckRuleNames[Ix(element)]) + "交运";
        }
        default:
            return Format("起运:%d岁，每一交运年%d月%d日(立春)后开始起运", Results.StartAge, changeMonth, changeDay);
    }
}

void MExternalVorn::BuildLuckRows(ExchangeRows& rows) {
    rows.clear();
    const int yearPillar = Results.Pillars[PillarPos::Year];
    const int day = Results.Pillars[PillarPos::Day];
    const bool odd = (FloorMod(yearPillar, 60) & 1) != 0;
    // The luck runs forward when a male has an odd year pillar or a female an even one, and
    // backward otherwise.
    const int direction = (MlInfo.IsMale != 0) == odd ? 1 : -1;
    std::string ganQin, zhu, diShi, age, year;
    for (int i = 1; i <= 9; ++i) {
        // Adding 600, a whole number of 60-cycles, leaves the result unchanged. The nine pillars
        // run from the month pillar plus one step to plus nine steps in the chosen direction.
        const int p = FloorMod(Results.Pillars[PillarPos::Month] + direction * i + 600, 60);
        ganQin += TenGodNames[Ix(TenGodOf(day, PillarStem(p)))] + " ";
        zhu.append(PillarName(p)).append(" ");
        diShi.append(kShortGrowthPhases[Ix(GrowthPhaseOf(day, PillarBranch(p)))]).append(" ");
        // Column i shows StartAge + 10(i-1); for example, StartAge 3 gives 03, 13 and so on up to
        // 83, with years starting at BirthYearNumber + 2.
        age += Format("%02d ", StartAge + 10 * (i - 1));
        year += Format("%04d ", DisplayYear(BirthYearNumber + StartAge - 1 + 10 * (i - 1)));
    }
    rows = {{"title", "运　　大"},
            {"ganQin", ganQin},
            {"zhu", zhu},
            {"diShi", diShi},
            {"age", age},
            {"year", year},
            {"qiYun", BuildLuckStartText()}};
}

void MExternalVorn::BuildYearPalaceRows(int age, ExchangeRows& rows) {
    rows.clear();
    // When ComputeYear fails, the rows stay empty.
    if (!PalaceCalc.ComputeYear(age, YearTable)) return;
    const PalaceYearTable& t = YearTable;
    rows.emplace_back("title", Format("%d年（%d岁）", DisplayYear(t.Year), age) +
                                   std::string(PillarName(t.AnnualPillar)) + "*小限：" +
                                   std::string(BranchName(t.SmallLuckBranch)));
    const auto& names = MlInfo.IsMale ? kMalePalaces : kFemalePalaces;
    std::array<std::string, 12> byBranch;
    for (size_t i = 0; i < 12; ++i) {
        const PalaceStarRecord& palace = t.Palaces[i];
        std::string row(names[i]);
        // Position 0 gets a full-width space after its name, and every other position gets the
        // palace suffix.
        row += i == 0 ? "　" : "宫";
        row += "　" + std::string(BranchName(palace.Branch)) + " ";
        // Each star name is split at half its byte length. The first halves are joined in one
        // string and the second halves in another, with '*' between the two.
        auto stars = [&](const auto& list, int count) {
            std::string first, second;
            for (int k = 0; k < count; ++k) {
                const std::string_view name = palace_stars::StarName(list[Ix(k)]);
                first += name.substr(0, name.size() / 2);
                second += name.substr(name.size() / 2);
            }
            return first + "*" + second;
        };
        row += stars(palace.Lucky, palace.LuckyCount) + " " + stars(palace.Unlucky, palace.UnluckyCount);
        // Rows are placed by branch mod 12 rather than by palace order, so gong1 holds branch 0.
        // If two palaces share a branch, the later one overwrites the earlier, and a branch no
        // palace uses leaves an empty row.
        byBranch[Ix(FloorMod(palace.Branch, 12))] = row;
    }
    for (size_t k = 0; k < 12; ++k) rows.emplace_back("gong" + std::to_string(k + 1), byBranch[k]);
}

}  // namespace qorvel
