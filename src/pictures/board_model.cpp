/*
 * Builds the text lines, stem and branch colours, legends, measures and click rectangles of a
 * chart board from one BoardFacts record. Each function maps the facts or the given numbers to
 * UTF-8 strings, colours or rectangles, and none of them keeps state. Colours depend on a style
 * number from 1 to 5, and any other style falls back to one plain colour. Pillars are taken modulo
 * 60 and branches modulo 12 wherever they index a name table.
 */
#include "pictures/board_model.h"

#include <algorithm>

#include "calendar/my_idate_ex.h"
#include "calendar/term_names.h"
#include "chartdata/chart_tables.h"
#include "chartdata/date_names.h"
#include "chartdata/degree_minute_text.h"
#include "chartdata/stem_branch.h"
#include "platform/encoding.h"
#include "platform/num_util.h"

namespace qorvel::board {

namespace {

std::string Num(int n) { return std::to_string(n); }

// "%d-%d-%d %d:%d", the year as displayed.
std::string DashDate(const TShortDate& d) {
    return Num(DisplayYear(d.Year)) + "-" + Num(d.Month) + "-" + Num(d.Day) + " " + Num(d.Hour) + ":" + Num(d.Minute);
}

uint32_t StyleColour(const BoardFacts& f, int style, int element, int index) {
    const int dayElement = StemElement(f.Pillars[2]);
    // The element's offset from the day stem's element, kept in 0..4: element 1 with day element 3
    // gives (1 - 3 + 10) mod 5 = 3.
    const size_t relative = static_cast<size_t>(FloorMod(element - dayElement + 10, 5));
    switch (style) {
        case 1: return kElementColours[static_cast<size_t>(element)];
        case 2: return kGroupColours[relative];
        case 3: {
            size_t j = 0;
            while (j < 5 && f.RoleElements[j] != element) ++j;
            return kRoleColours[j % 5];
        }
        case 4: return kYinYangColours[static_cast<size_t>(index % 2)];
        case 5: return kHelpDrainColours[relative == 0 || relative == 4 ? 0 : 1];
        default: return kPlainItemColour;
    }
}

// Entry 0 is empty so the index equals the style; LegendOf refuses anything outside 1..5.
constexpr std::array<Legend, 6> kLegends{{
    {},
    {10, 9, {"水", "木", "火", "土", "金"}, 5, 2, kElementColours},
    {12.25, 12, {"比劫", "食伤", "财星", "官杀", "印枭"}, 5, 2.5, kGroupColours},
    {12.25, 12, {"用神", "喜神", "忌神", "仇神", "闲神"}, 5, 2.5, kRoleColours},
    {4, 3, {"阴", "阳"}, 2, 2, {kYinYangColours[0], kYinYangColours[1]}},
    {6, 5, {"生助", "克泄"}, 2, 3, {kHelpDrainColours[0], kHelpDrainColours[1]}},
}};

std::string PalacePart(std::string_view label, int pillar) {
    return std::string(label) + std::string(kPillarNames[static_cast<size_t>(FloorMod(pillar, 60))]) + "(" +
           std::string(kNayinNames[static_cast<size_t>(NayinIndex(pillar))]) + ")  ";
}

}  // namespace

ItemColours BoardItemColours(const BoardFacts& f, int style) {
    ItemColours out;
    // Each stem and branch passes its own index, which style 4 colours by parity.
    for (int s = 0; s < 10; ++s) out.Stems[static_cast<size_t>(s)] = StyleColour(f, style, StemElement(s), s);
    for (int b = 0; b < 12; ++b) out.Branches[static_cast<size_t>(b)] = StyleColour(f, style, BranchElement(b), b);
    return out;
}

const Legend* LegendOf(int style) {
    if (style < 1 || style > 5) return nullptr;
    return &kLegends[static_cast<size_t>(style)];
}

int BoardRowCount(const BoardFacts& f) {
    const int n = int(f.ZhuMoreZhi) + int(f.ZhuMoreDi) + int(f.ZhuMoreKong) + int(f.YunMoreZhi) + int(f.YunMoreYin);
    int rows = 47 + n;
    // Two more rows come with any extra row: two flags set give 47 + 2 + 2 = 51.
    if (n > 0) rows += 2;
    if (f.YunBefore && f.LuckStartAge > 1) rows += 5;
    return rows;
}

// Counts UTF-16 units, two for a code point above 0xFFFF, and keeps the longest prefix within n;
// "..." is added only when something is cut. Example: five BMP characters with n 3 give the first
// three and "...".
std::string ShortenText(std::string_view text, int n) {
    const std::u32string chars = Utf8ToU32(text);
    int units = 0;
    size_t keep = 0;
    while (keep < chars.size()) {
        const int u = chars[keep] > 0xFFFF ? 2 : 1;
        if (units + u > n) break;
        units += u;
        ++keep;
    }
    if (keep == chars.size()) return std::string(text);
    return U32ToUtf8(std::u32string_view(chars).substr(0, keep)) + "...";
}

std::string DateLine(const BoardFacts& f) {
    std::string s = DashDate(f.CalcDate) + " 星期" + std::string(kWeekdayNames[static_cast<size_t>(f.Weekday % 7)]);
    // DateBase 0 adds nothing; 1 and any other value pick the two suffixes.
    if (f.DateBase != 0) s += (f.DateBase == 1 ? "(真太阳时)" : "(地方时)") + ("(" + DashDate(f.StandardDate) + ")");
    return s;
}

std::string LunarLine(const BoardFacts& f) {
    return MYiDateEx::ChineseNumeral(static_cast<int16_t>(DisplayYear(f.LunarDate.Year))) + "年" +
           LunarMonthText(f.LunarDate.Month, f.IsLeap) + LunarDayText(f.LunarDate.Day) +
           (f.LunarMonthDays > 29 ? "(大月)" : "(小月)");
}

std::string NameLine(const BoardFacts& f) {
    std::string s = "命主：" + f.Name;
    if (f.CurrentAge > 0) s += "(" + Num(f.CurrentAge) + "岁)";
    // The place is cut to 15 UTF-16 units.
    s += "，" + ShortenText(f.Place, 15);
    if (f.DateBase != 0) s += "(经度 " + DegreeMinuteText(f.Longitude, DegreeSplit::Floor, ":", "") + ")";
    return s;
}

std::string SolarTermLine(const BoardFacts& f) {
    // Month branch 1 gives (1 + 10) % 12 = 11, so names 22 and (22 + 2) % 24 = 0 are used,
    // wrapping round the table.
    const size_t j = static_cast<size_t>((FloorMod(f.Pillars[1], 12) + 10) % 12);
    return std::string(kSolarTermNames[2 * j]) + ":" + DashDate(f.PrevJie) + "，" +
           std::string(kSolarTermNames[(2 * j + 2) % 24]) + ":" + DashDate(f.NextJie);
}

std::string LuckStartLine(const BoardFacts& f) {
    const std::string change = Num(f.ChangeDate[1]) + "月" + Num(f.ChangeDate[2]) + "日";
    if (f.LuckMethod == 0 || f.LuckMethod == 1) {
        const int m = f.MinutesToJie;
        // Example: m = 5000 gives 5000 / 4320 = 1, 680 / 360 = 1 and 320 / 12 = 26.
        return "起大运周岁:" + Num(m / 4320) + "岁" + Num(m % 4320 / 360) + "个月" + Num(m % 360 / 12) + "天，" +
               change + "交运" + (f.LuckMethod == 0 ? "(公历)" : "(农历)");
    }
    const std::string head = "起大运岁数：" + Num(f.LuckStartAge) + "岁，每一交运年" + change;
    if (f.LuckMethod == 3) return head + std::string(kBlindLuckRuleNames[f.NayinElements[0] % 5]);
    return head + "(立春)后开始起运。";
}

std::string PalaceLine(const BoardFacts& f) {
    return PalacePart("胎元：", f.FetalOrigin) + PalacePart("命宫：", f.LifePalace) +
           PalacePart("身宫：", f.BodyPalace);
}

std::string StarLine(const BoardFacts& f, int i) {
    static constexpr std::array<std::string_view, 4> kLabels{"年", "月", "日", "时"};
    // Indexes 0 to 3 get a label, 4 is shown as it is, and any other gives an empty line.
    if (i < 0 || i > 4) return {};
    if (i == 4) return f.StarTexts[4];
    return std::string(kLabels[static_cast<size_t>(i)]) + ":" + f.StarTexts[static_cast<size_t>(i)];
}

std::string VoidPairText(int pillar) {
    const std::array<int, 2> v = VoidBranchesOf(pillar);
    return std::string(kBranchNames[static_cast<size_t>(v[0])]) + std::string(kBranchNames[static_cast<size_t>(v[1])]);
}

// +1 when IsMale matches an odd year pillar, else -1.
int LuckStep(const BoardFacts& f) { return f.IsMale == (FloorMod(f.Pillars[0], 2) == 1) ? 1 : -1; }

// Example: month pillar 10, step -1, i = 3 gives 7.
int LuckPillar(const BoardFacts& f, int i) { return FloorMod(f.Pillars[1] + i * LuckStep(f) + 120, 60); }

int FirstGridPillar(const BoardFacts& f) { return FloorMod(f.BirthPillarYear + f.LuckStartAge - 1 + 6897, 60); }

HiddenStems HiddenStemsOf(const BoardFacts& f, int branch) {
    HiddenStems out;
    // Each decimal digit of the branch's entry names one stem; any other character is skipped.
    for (char digit : f.HiddenStemOrder[static_cast<size_t>(FloorMod(branch, 12))]) {
        if (digit < '0' || digit > '9') continue;
        const int stem = digit - '0';
        out.Stems += kStemNames[static_cast<size_t>(stem)];
        out.TenGods += f.TenGodShortNames[static_cast<size_t>(TenGodOf(f.Pillars[2], stem))];
        ++out.Count;
    }
    return out;
}

Measures MeasuresOf(double w14, double h14, double w20, double h20, int pictureWidth) {
    Measures m;
    m.W = w14;
    m.H = h14;
    m.G = h14 * 0.25;
    m.L = m.H + m.G;
    m.W20 = w20;
    m.H20 = h20;
    // Example: picture width 400 with w14 20 gives C = 90 and C2 = 40.
    m.C = (pictureWidth - 2 * w14) * 0.25;
    m.C2 = pictureWidth / 10;
    return m;
}

TClickVorn_Data::Rect PillarRect(const Measures& m, int x, int y) {
    TClickVorn_Data::Rect r;
    // Centred in a column of width C: C 90, W20 30 and x 0 give Left 30 and Right 60.
    r.Left = int(x + (m.C - m.W20) / 2);
    r.Right = int(r.Left + m.W20);
    r.Top = y;
    r.Bottom = int(y + m.H20 + m.G + m.H20);
    return r;
}

TClickVorn_Data::Rect LuckRect(const Measures& m, int x, int y) {
    TClickVorn_Data::Rect r;
    // Centred in a column of width C2, starting one line below y.
    r.Left = int(x + (m.C2 - m.W) / 2);
    r.Right = int(r.Left + m.W);
    r.Top = int(y + m.L);
    r.Bottom = int(r.Top + m.L + m.H);
    return r;
}

TClickVorn_Data::Rect YearRect(const Measures& m, int x, int y) {
    TClickVorn_Data::Rect r;
    r.Left = int(x + (m.C2 - 2 * m.W) / 2);
    r.Right = int(r.Left + 2 * m.W);
    r.Top = y;
    r.Bottom = int(y + m.H);
    return r;
}

double CharacterWidth(std::string_view text, double w) { return (GbkWidth(text) / 2) * w; }

}  // namespace qorvel::board
