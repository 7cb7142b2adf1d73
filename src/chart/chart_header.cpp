// The chart header: fixed-width text meant for a monospaced Chinese font. Row
// labels are 6 GBK bytes wide, pillar columns 12, luck and annual columns 6;
// widths are counted in GBK bytes (a Chinese character counts 2).
#include <string>

#include "calendar/term_names.h"
#include "chart/vorn_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/date_names.h"
#include "chartdata/degree_minute_text.h"
#include "chartdata/stem_branch.h"
#include "platform/encoding.h"
#include "platform/num_util.h"
#include "platform/rich_text_sink.h"

namespace qorvel {

namespace {

// Wraps PillarName in an owned string so that pillar names can be joined with + like the other
// pieces of a row.
std::string Pillar(int p) { return std::string(PillarName(p)); }
std::string Num(int n) { return std::to_string(n); }

}  // namespace

// The year goes through DisplayYear, so an astronomical year is shown as the calendar's own year
// number; month, day, hour and minute are printed as stored.
std::string CVornEx::DateText(const TShortDate& d) {
    return Num(DisplayYear(d.Year)) + "年" + Num(d.Month) + "月" + Num(d.Day) + "日" + Num(d.Hour) + "时" +
           Num(d.Minute) + "分";
}

std::string CVornEx::PlaceAndDateText() {
    // The daylight-saving note shows only when the setting is on and the check really took an hour
    // off (DaylightRemoved == 1), not merely when the setting is on.
    const bool daylight = Settings.bDaylight && DaylightRemoved == 1;
    std::string s;
    // The standard-time base shows the weekday of InputDate; the true-solar and local-time branch
    // below shows the weekday of CalcDate, which the longitude shift may have moved to another
    // day.
    if (Settings.idate != 1 && Settings.idate != 2) {
        s += Input.Place + "。\r\n";
        s += "出生公历：" + DateText(InputDate);
        if (daylight) {
            s += "(夏令时)";
            s += "，星期" + std::string(kWeekdayNames[Calendar.WeekdayOf(InputDate)]) + "。\r\n";
            s += "出生公历：" + DateText(StandardDate) + "(北京时间)\r\n";
        } else {
            s += "(北京时间)";
            s += "，星期" + std::string(kWeekdayNames[Calendar.WeekdayOf(InputDate)]) + "。\r\n";
        }
        return s;
    }
    s += Input.Place + ",";
    s += "经度:" + DegreeMinuteText(Input.Longitude, DegreeSplit::Floor, "度", "分");
    s += ",纬度:" + DegreeMinuteText(Input.Latitude, DegreeSplit::Floor, "度", "分");
    s += "。";
    // The equation of time is printed only for true solar time; local mean time (idate 2) has
    // none.
    if (Settings.idate == 1) s += "时差:" + Num(EquationSeconds) + "秒。";
    s += "\r\n出生公历：" + DateText(InputDate);
    if (daylight)
        s += "(夏令时)\r\n出生公历：" + DateText(StandardDate) + "(北京时间)\r\n";
    else
        s += "(北京时间)\r\n";
    s += "出生公历：" + DateText(CalcDate);
    s += Settings.idate == 1 ? "(真太阳时)，" : " (地方时)，";
    s += "星期" + std::string(kWeekdayNames[Calendar.WeekdayOf(CalcDate)]) + "。\r\n";
    return s;
}

std::string CVornEx::LunarLineText() {
    std::string s = "出生农历：";
    s += MYiDateEx::ChineseNumeral(static_cast<int16_t>(DisplayYear(LunarDate.Year))) + "年";
    std::string month = LunarDate.Month == 1 ? " 正月 " : " " + MYiDateEx::ChineseNumeral(LunarDate.Month) + "月 ";
    // substr(1) drops the leading space, so " 四月 " becomes " 闰四月 " and the column keeps its width.
    if (Input.IsLeap) month = " 闰" + month.substr(1);
    s += month;
    // Days up to 10 get the 初 prefix, so day 10 reads 初十 and day 11 reads 十一.
    if (LunarDate.Day <= 10) s += "初";
    s += MYiDateEx::ChineseNumeral(LunarDate.Day) + "日";
    int h = LunarDate.Hour;
    // An odd hour is moved up to the next even one, so the pair 23/0 maps to 子 and 1/2 to 丑. For
    // example 23 becomes 0, giving branch (0 + 1) % 12 = 1 (子), and 21 becomes 22, giving 12 % 12
    // = 0 (亥).
    if (h % 2 == 1) h = (h + 1) % 24;
    s += " " + std::string(BranchName((h / 2 + 1) % 12)) + "时";
    s += LunarMonthDays > 29 ? "(大月)" : "(小月)";
    s += "\r\n";
    return s;
}

std::string CVornEx::TenGodLineText() {
    std::string s = "　　　";
    const int day = Results.Pillars[PillarPos::Day];
    for (int p = 0; p < 4; ++p) {
        // The day pillar is labelled 日元; each other column holds the ten-god of that pillar
        // against the day pillar.
        if (p == PillarPos::Day)
            s += "日元        ";
        else
            s += TenGodShortNames[TenGodOf(day, Results.Pillars[p])] + "          ";
    }
    return s;
}

std::string CVornEx::PillarLineText() {
    const std::array<int, 2> voids = VoidBranchesOf(Results.Pillars[PillarPos::Day]);
    const std::string voidText =
        " (日空" + std::string(BranchName(voids[0])) + "、" + std::string(BranchName(voids[1])) + ")";
    std::string s = Input.IsMale ? "乾造  " : "坤造  ";
    // With pai == 1, stems and branches go on separate rows, each 2-byte name followed by 10
    // spaces to fill a 12-byte column. Otherwise a single row holds the 4-byte pillar names with 8
    // spaces between them.
    if (Settings.pai == 1) {
        for (int p = 0; p < 4; ++p) s += (p ? "          " : "") + std::string(StemName(Results.Pillars[p]));
        s += voidText + "\r\n      ";
        for (int p = 0; p < 4; ++p) s += (p ? "          " : "") + std::string(BranchName(Results.Pillars[p]));
        return s;
    }
    for (int p = 0; p < 4; ++p) s += (p ? "        " : "") + Pillar(Results.Pillars[p]);
    return s + voidText;
}

std::string CVornEx::PillarRowsText() {
    const int day = Results.Pillars[PillarPos::Day];
    std::string names = "藏干  ";
    std::string gods = "      ";
    for (int p = 0; p < 4; ++p) {
        std::string n, g;
        // The pillar's branch (pillar mod 12, with 0 = 亥) picks its digit string from
        // HiddenStemOrder. Each digit is a stem number that supplies both a name and a ten-god.
        for (char digit : HiddenStemOrder[FloorMod(Results.Pillars[p], 12)]) {
            const int stem = digit - '0';
            n += StemName(stem);
            g += TenGodShortNames[TenGodOf(day, stem)];
        }
        names += PadGbk(n, 12);
        gods += PadGbk(g, 12);
    }
    std::string s = names + "\r\n" + gods;
    s += "\r\n地势  ";
    for (int p = 0; p < 4; ++p) s += PadGbk(kGrowthPhaseNames[GrowthPhaseOf(day, Results.Pillars[p])], 12);
    s += "\r\n";
    s += ExtraPillarRowsText();
    s += "纳音  ";
    for (int p = 0; p < 4; ++p) s += PadGbk(kNayinNames[NayinIndex(Results.Pillars[p])], 12);
    s += "\r\n\r\n";
    return s;
}

std::string CVornEx::SolarTermText() {
    // Maps the month branch to the index of its opening jie. For 寅 (3), k = 1 gives terms 2 and 4
    // (立春, 惊蛰). For 子 (1), k = 11 gives term 22 (大雪) and term 24 % 24 = 0 (小寒).
    const int k = (Results.Pillars[PillarPos::Month] % 12 + 10) % 12;
    std::string s = "节气：" + std::string(kSolarTermNames[2 * k]);
    s += ":" + DateText(Calendar.JDToDate(PrevJieJD)) + "，";
    s += std::string(kSolarTermNames[(2 * k + 2) % 24]);
    s += ":" + DateText(Calendar.JDToDate(NextJieJD)) + "。\r\n";
    return s;
}

std::string CVornEx::LuckStartText() {
    const auto& change = Results.ChangeDate;
    const int method = Settings.LuckStartMethod();
    // The minutes are read at 4320 minutes (3 days) per year, 360 per month and 12 per day. For
    // example 5000 minutes gives 1 year, then 680 left gives 1 month, then 320 left gives 26 days.
    if (method == 0 || method == 1) {
        const int m = MinutesToJie;
        const int y = m / 4320;
        const int mo = (m - 4320 * y) / 360;
        const int d = (m - 4320 * y - 360 * mo) / 12;
        return "起大运周岁：" + Num(y) + "岁 " + Num(mo) + "个月 " + Num(d) + "天，" + "每一交大运年 " +
               Num(change[1]) + "月 " + Num(change[2]) + "日起运" + (method == 0 ? "(公历)。" : "(农历)。");
    }
    std::string s =
        "起大运岁数：" + Num(Results.StartAge) + "岁，每一交运年" + Num(change[1]) + "月" + Num(change[2]) + "日";
    if (method == 2) return s + "(立春)后开始起运。";
    // The rule name is picked by the year pillar's nayin element modulo 5.
    return s + std::string(kBlindLuckRuleNames[Results.NayinElements[PillarPos::Year] % 5]);
}

void CVornEx::WriteLuckRows() {
    qorvel::RichTextSink* edit = OutEdit;
    if (!edit) return;
    const int day = Results.Pillars[PillarPos::Day];
    int luck[10];
    // The ten luck pillars step from the month pillar in the luck direction and wrap through 60.
    // For example, month pillar 59 going forward gives 0 and then 1.
    for (int i = 1; i <= 10; ++i) luck[i - 1] = FloorMod(Results.Pillars[PillarPos::Month] + i * Results.Direction, 60);

    edit->SetSelColor(qorvel::clBlue);
    edit->SetSelBold(true);
    edit->AddLines("\r\n排大运：");

    std::string gods = "     ";
    for (int p : luck) gods += TenGodShortNames[TenGodOf(day, p)] + "    ";
    edit->AddLines(gods);

    edit->SetSelColor(qorvel::clRed);
    std::string pillars = "大运 ";
    for (int p : luck) pillars += Pillar(p) + "  ";
    edit->AddLines(pillars);

    std::string phases = "     ";
    for (int p : luck) phases += PadGbk(kGrowthPhaseNames[GrowthPhaseOf(day, p)], 6);
    edit->AddLines(phases);

    const std::string extra = ExtraLuckRowsText();
    if (!extra.empty()) edit->AddLines(extra);

    std::string ages = "岁数 ";
    std::string years = "年份 ";
    for (int i = 0; i < 10; ++i) {
        ages += PadGbk(Num(StartAgeYears + 10 * i), 6);
        // The year of age a is PillarYear + a - 1, so age 1 is the birth pillar year.
        years += PadGbk(Num(DisplayYear(Results.PillarYear + StartAgeYears - 1 + 10 * i)), 6);
    }
    edit->AddLines(ages);
    edit->AddLines(years);
}

void CVornEx::WriteAnnualTable() {
    qorvel::RichTextSink* edit = OutEdit;
    if (!edit) return;
    edit->SetSelColor(qorvel::clBlue);
    edit->SetSelBold(true);
    edit->AddLines("\r\n排流年：");

    // Column j of the table is luck period j, and row `line` is the year at that offset within the
    // period. Each year's pillar comes from the year by a fixed offset modulo 60.
    const int first = Results.PillarYear + StartAgeYears - 1;
    std::string s;
    for (int line = 0; line < 10; ++line) {
        s += line == 0 ? "始于 " : Num(line) + "    ";
        for (int j = 0; j < 10; ++j) s += Pillar(FloorMod(first + line + 10 * j + 6897, 60)) + "  ";
        s += "\r\n";
    }
    s += "止于 ";
    for (int j = 0; j < 10; ++j) s += PadGbk(Num(DisplayYear(first + 9 + 10 * j)), 6);
    s += "\r\n\r\n";
    edit->AddLines(s);
}

void CVornEx::WritePreLuckTable() {
    qorvel::RichTextSink* edit = OutEdit;
    if (!edit) return;
    edit->SetSelColor(qorvel::clBlue);
    edit->SetSelBold(true);
    edit->AddLines("大运前：");

    std::string small = "小运　", annual = "流年　", ages = "岁数　", years = "年份　";
    // Covers only the years before the first luck pillar (ages 1 to StartAgeYears - 1). The small
    // luck steps from the hour pillar in the luck direction, and the annual pillars count on from
    // the year pillar.
    for (int i = 1; i < StartAgeYears; ++i) {
        small += Pillar(FloorMod(Results.Pillars[PillarPos::Hour] + i * Results.Direction, 60)) + "　";
        annual += Pillar(FloorMod(Results.Pillars[PillarPos::Year] + i - 1, 60)) + "　";
        ages += PadGbk(Num(i), 2) + "　　";
        years += PadGbk(Num(DisplayYear(Results.PillarYear + i - 1)), 6);
    }
    edit->AddLines(small + "\r\n" + annual + "\r\n" + ages + "\r\n" + years + "\r\n");
}

std::string CVornEx::PalaceLineText() {
    auto part = [](std::string_view label, int p) {
        return std::string(label) + Pillar(p) + "(" + std::string(kNayinNames[NayinIndex(p)]) + ")";
    };
    return part("※胎元：", Results.FetalOrigin) + "  " + part("命宫：", Results.LifePalace) + "  " +
           part("身宫：", Results.BodyPalace) + "\r\n";
}

std::string CVornEx::NameLinePrefix() {
    std::string s = "命主姓名:" + Input.Name;
    // CurrentAgeOf gives 0 for an age outside its range, and then no age is shown.
    if (CurrentAge > 0) s += "(" + Num(CurrentAge) + "岁)";
    return s + "，";
}

}  // namespace qorvel
