// The luck section: the luck table, the years before the first luck pillar,
// the ten luck pillars and their years.
#include "judgement/luck_section.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "chartdata/strength_shares.h"
#include "judgement/chart_facts.h"
#include "judgement/explain_filter.h"
#include "judgement/luck_year_facts.h"
#include "judgement/luck_year_star.h"
#include "judgement/rule_list.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "platform/rich_text_sink.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {
namespace {

// Lists the string-table ranges and resource sections this file reads. The YUNNIAN keys 1..12 are
// the YearSentence values read by Sentence, and the DAYUN keys 1..12 match the numbers of the
// twelve rules in LuckPillarRuleTable.
QORVEL_TEXT_USES(kLuckSectionTexts, StringIds(text_id::YearHexagramVerse1, text_id::YearHexagramVerse64),
                 StringIds(text_id::GoodMonthVerse1, text_id::BadMonthVerse15),
                 StringIds(text_id::LuckPhaseGrowth, text_id::LuckPhaseNurture),
                 StringIds(text_id::YearAdvicePeerGood, text_id::YearAdviceDirectSealWeak),
                 ResourceSections("DAYUN", NumberedKeys(1, 12)), ResourceSections("YUNNIAN", NumberedKeys(1, 12)));

// Section positions in the settings' section switches. The pre-luck years use 17, and the ten luck
// pillars use 18 to 27, one position each.
constexpr int kPreLuckPosition = 17;
constexpr int kFirstLuckPosition = 18;

// Role weights by role index: useful, favourable, unfavourable, enemy, idle.
constexpr std::array<float, 5> kRoleWeight{0.95f, 0.5f, -0.95f, -0.5f, 0.0f};

// The 64 hexagrams in the eight-palace order, as the year lines name them.
constexpr std::array<std::string_view, 64> kHexagramNames{
    "乾为天",   "天风姤", "天山遁", "天地否",   "风地观",   "山地剥",   "火地晋",   "火天大有", "兑为泽", "泽水困",
    "泽地萃",   "泽山咸", "水山蹇", "地山谦",   "雷山小过", "雷泽归妹", "离为火",   "火山旅",   "火风鼎", "火水未济",
    "山水蒙",   "风水涣", "天水讼", "天火同人", "震为雷",   "雷地豫",   "雷水解",   "雷风恒",   "地风升", "水风井",
    "泽风大过", "泽雷随", "巽为风", "风天小畜", "风火家人", "风雷益",   "天雷无妄", "火雷噬嗑", "山雷颐", "山风蛊",
    "坎为水",   "水泽节", "水雷屯", "水火既济", "泽火革",   "雷火丰",   "地火明夷", "地水师",   "艮为山", "山火贲",
    "山天大畜", "山泽损", "火泽睽", "天泽履",   "风泽中孚", "风山渐",   "坤为地",   "地雷复",   "地泽临", "地天泰",
    "雷天大壮", "泽天夬", "水天需", "水地比"};

// Blade branch of each day stem (癸 first), without and with yangren.
constexpr std::array<std::array<int, 10>, 2> kBladeBranch{
    {{0, 4, 3, 7, 6, 7, 6, 10, 9, 1}, {2, 4, 5, 7, 8, 7, 8, 10, 11, 1}}};
// 禄 branch of each day stem (癸 first).
constexpr std::array<int, 10> kLuBranch{1, 3, 4, 6, 7, 6, 7, 9, 10, 0};

// Indexed by pillar position: 0 year, 1 month, 2 day, 3 hour.
constexpr std::array<std::string_view, 4> kPillarNamesShort{"年", "月", "日", "时"};
// Indexed by the kind StemCombination returns. A negative kind means the two stems do not combine
// and is skipped before this table is read.
constexpr std::array<std::string_view, 5> kCombinationKinds{"无情", "中正", "仁义", "威制", "淫匿"};

// Stars of the year's branch by the day branch's three-harmony group (亥卯未,
// 申子辰, 巳酉丑, 寅午戌): the branch of 驿马, 华盖, 桃花 and 灾煞.
constexpr std::array<std::array<int, 4>, 4> kGroupStarBranch{
    {{6, 8, 1, 10}, {3, 5, 10, 7}, {0, 2, 7, 4}, {9, 11, 4, 1}}};
// Parallel to the columns of each kGroupStarBranch row: entry k is appended when column k of the
// day branch's row equals the year branch.
constexpr std::array<std::string_view, 4> kGroupStarTexts{"驿马此年多走动", "华盖不利婚姻，利于学术研究",
                                                          "桃花会有艳遇，多有恋爱之事", "灾煞恐防有灾"};

// Each value is the key of a "[n]" section in the YUNNIAN bank, starting at 1. Reordering or
// inserting values changes which sentence each call site reads.
enum YearSentence {
    kBladeLuck = 1,
    kArrowBladeLuck,
    kSameLuckAndYear,
    kClashYearPillar,
    kClashDayPillar,
    kBladeYear,
    kArrowBladeYear,
    kTaiSuiSame,
    kTaiSuiPunish,
    kTaiSuiHarm,
    kTaiSuiDestroy,
    kTaiSuiClash,
};

// Joins the lines of the section "[key]" after trimming trailing blanks from each one. A missing
// section yields an empty string, which callers append as nothing.
std::string Sentence(int key) {
    const auto lines = TextResource::Named("YUNNIAN").Section("[" + std::to_string(key) + "]");
    std::string text;
    if (lines)
        for (const std::string& l : *lines) text += TrimRightBlanks(l);
    return text;
}

std::string Num(int v) { return std::to_string(v); }

int DayStem(const ChartResults& r) { return PillarStem(r.Pillars[PillarPos::Day]); }
int BranchOfPillar(const ChartResults& r, int i) { return PillarBranch(r.Pillars[static_cast<size_t>(i)]); }
int StemOfPillar(const ChartResults& r, int i) { return PillarStem(r.Pillars[static_cast<size_t>(i)]); }

// Row 1 when yangren is set to anything non-zero. The day stem indexes the row directly, so it
// must already lie in 0..9.
int BladeBranch(const ChartContext& c) {
    return kBladeBranch[c.Settings.yangren != 0 ? 1 : 0][static_cast<size_t>(DayStem(c.Results))];
}

// Replaces a final "，" by "。".
void CloseList(std::string& s) {
    // The comparison is on UTF-8 bytes, so only a trailing full-width comma matches. Empty or
    // shorter strings are left unchanged.
    static constexpr std::string_view kComma = "，";
    if (s.size() >= kComma.size() && s.compare(s.size() - kComma.size(), kComma.size(), kComma) == 0)
        s.replace(s.size() - kComma.size(), kComma.size(), "。");
}

// Replaces the last character (a UTF-8 sequence) by "。".
void ReplaceLastCharacter(std::string& s) {
    // Empty input stays empty, so a sentence list that collected nothing does not become a lone
    // "。".
    if (s.empty()) return;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte of the final character.
    // For a three-byte "，" this stops two bytes before the end, and the whole character is
    // replaced.
    size_t at = s.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    s.replace(at, std::string::npos, "。");
}

// Branch set of z with two more branches: "三合火局" and its kin, or empty.
std::string_view TripleKind(int z, int y1, int y2) {
    // Branch 0 (亥) counts as 12 so every branch has a distinct non-zero factor. Product and sum
    // are symmetric, so the order of the three branches does not matter. Example: 申子辰 are 9, 1 and
    // 5, giving product 45 and sum 15, which is 三合水局.
    const auto n = [](int b) { return b == 0 ? 12 : b; };
    const int product = n(z) * n(y1) * n(y2);
    const int sum = n(z) + n(y1) + n(y2);
    if (product == 231 && sum == 21) return "三合火局";
    if (product == 384 && sum == 24) return "三合木局";
    if (product == 120 && sum == 18) return "三合金局";
    if (product == 45 && sum == 15) return "三合水局";
    if (product == 176 && sum == 21) return "恃势之刑";
    if (product == 162 && sum == 18) return "无恩之刑";
    return {};
}

// The six unordered pairs of the four pillars, the lower position first, so each pair is reported
// once.
constexpr std::array<std::array<int, 2>, 6> kPillarPairs{{{0, 1}, {0, 2}, {0, 3}, {1, 2}, {1, 3}, {2, 3}}};

// "%s%s%s<who>与%s与%s<kind>，" for every pair of pillars whose branches form a set with z.
std::string TripleItems(const ChartResults& r, int z, std::string_view who) {
    std::string out;
    // One item per pair that completes a set with z. Example for a luck branch 午 with year 寅 and
    // hour 戌: "午寅戌大运与年与时三合火局，".
    for (const auto& [i, j] : kPillarPairs) {
        const int yi = BranchOfPillar(r, i), yj = BranchOfPillar(r, j);
        const std::string_view kind = TripleKind(z, yi, yj);
        if (kind.empty()) continue;
        out.append(BranchName(z)).append(BranchName(yi)).append(BranchName(yj)).append(who);
        out.append("与").append(kPillarNamesShort[static_cast<size_t>(i)]).append("与");
        out.append(kPillarNamesShort[static_cast<size_t>(j)]).append(kind).append("，");
    }
    return out;
}

// "%s%s<who>与%s<kind>之合，" for every pillar whose stem combines with s.
std::string StemCombinationItems(const ChartResults& r, int s, std::string_view who) {
    std::string out;
    // Tests s against all four pillar stems, so a stem repeated in the chart yields one item per
    // pillar.
    for (int i = 0; i < 4; ++i) {
        const int x = StemOfPillar(r, i);
        const int kind = StemCombination(s, x);
        if (kind < 0) continue;
        out.append(StemName(s)).append(StemName(x)).append(who).append("与");
        out.append(kPillarNamesShort[static_cast<size_t>(i)]).append(kCombinationKinds[static_cast<size_t>(kind)]);
        out.append("之合，");
    }
    return out;
}

// True when z is the blade branch or its arrow and both occur among the
// chart's four branches and z.
bool ArrowAndBlade(const ChartResults& r, int blade, int z) {
    // The arrow is the branch six places from the blade, i.e. the one opposite it. z must itself
    // be one of the pair; the other can come from any of the four chart branches. Example: with
    // blade 7, z = 1 needs some pillar branch equal to 7.
    const int arrow = (blade + 6) % 12;
    if (z != blade && z != arrow) return false;
    bool hasBlade = z == blade, hasArrow = z == arrow;
    for (int i = 0; i < 4; ++i) {
        hasBlade = hasBlade || BranchOfPillar(r, i) == blade;
        hasArrow = hasArrow || BranchOfPillar(r, i) == arrow;
    }
    return hasBlade && hasArrow;
}

bool IsVoid(const ChartResults& r, int z) {
    // The two void branches of the day pillar, recomputed here rather than read from the results.
    const auto v = VoidBranchesOf(r.Pillars[PillarPos::Day]);
    return z == v[0] || z == v[1];
}

// The ten-god group of a stem, taken relative to the day stem.
int GroupOfStem(const ChartResults& r, int stem) { return TenGodGroup(TenGodOf(DayStem(r), stem)); }

std::string_view RoleName(const ChartResults& r, int stem) {
    return kRoleNames[static_cast<size_t>(RoleOfStem(r, stem))];
}

// The line prefix, the text and a line break; the further lines of a text of
// several lines (the 行年 star's label, verse and notes) start as the
// collector starts the lines that continue a sentence.
std::string SectionLine(std::string_view prefix, std::string_view text) {
    // Later lines of a multi-line text get the collector's continuation indent. Only the first
    // line gets the prefix, and the whole text is closed by one line break.
    return std::string(prefix)
        .append(MExplainFilter::IndentFollowingLines(text, MExplainFilter::kContinuation))
        .append("\r\n");
}

std::string MonthVerse(const ChartResults& r, int q) {
    // n is stem index plus branch index, 0..20. rel is the element distance from the day stem's
    // element to that of the month branch's main-qi stem. Distances 0 and 4 count as
    // strengthening.
    const int n = PillarStem(q) + PillarBranch(q);
    const int rel = FloorMod(StemElement(MainQiStem(PillarBranch(q))) - StemElement(DayStem(r)), 5);
    const bool strengthens = rel == 0 || rel == 4;
    // For a chart with StrengthLevel above 4, the strengthening months are the bad ones; for any
    // other level, the non-strengthening months are.
    const bool bad = r.StrengthLevel > 4 ? strengthens : !strengthens;
    // n = 0 reads the same verse as n = 1, because max(n, 1) keeps the id from dropping below the
    // first good verse.
    if (!bad) return LoadStr(text_id::GoodMonthVerse1 - 1 + std::max(n, 1));
    // n up to 14 picks among the bad verses, so n = 14 reads BadMonthVerse15. Larger n is offset
    // from the first good verse instead, so n = 15 reads GoodMonthVerse1 + 20.
    return LoadStr(n <= 14 ? text_id::BadMonthVerse1 + n : text_id::GoodMonthVerse1 + 5 + n);
}

void AddPaneLines(RichTextSink* pane, Rgb color, std::string_view text) {
    // Without a pane nothing is written; the text strings are still built by the callers.
    if (pane == nullptr) return;
    pane->SetSelColor(color);
    pane->SetSelSize(SectionTextSize(*pane));
    pane->AddLines(text);
}

void AddPaneLines(RichTextSink* pane, std::string_view text) {
    // Unlike the overload above, this one keeps whatever colour the pane last had, so body text
    // follows the preceding coloured header unless a colour is set in between.
    if (pane == nullptr) return;
    pane->SetSelSize(SectionTextSize(*pane));
    pane->AddLines(text);
}

}  // namespace

// Returns the index of the first role whose element equals the stem's element, so on duplicate
// entries the earliest role wins. A stem whose element appears in no role gets index 0.
int RoleOfStem(const ChartResults& r, int stem) {
    const int e = StemElement(stem);
    for (size_t i = 0; i < r.RoleElements.size(); ++i)
        if (r.RoleElements[i] == e) return static_cast<int>(i);
    return 0;
}

namespace {

// The role weight of each stem (癸 0 .. 壬 9) in the chart.
using StemWeights = std::array<float, 10>;

// Precomputes the role weight of all ten stems once, so FillLuckTable scores every age without
// repeating RoleOfStem.
StemWeights StemWeightsOf(const ChartResults& r) {
    StemWeights w{};
    for (size_t stem = 0; stem < w.size(); ++stem)
        w[stem] = kRoleWeight[static_cast<size_t>(RoleOfStem(r, static_cast<int>(stem)))];
    return w;
}

void ScoreYear(const StemWeights& weight, int start, int age, int luckPillar, int annual, int minor,
               LuckYearTable& table) {
    // The stem weight and the weight of the branch's main-qi stem are mixed by ps and pb, scaled
    // by 50, truncated toward zero and shifted by 50. With weights within ±0.95 and ps + pb = 1,
    // the result stays within 3..97. Example: stem 0.95 and branch -0.5 at 0.35/0.65 give 50 ×
    // 0.0075 = 0.375, which truncates to 0, giving a score of 50.
    const auto score = [&](int p, float ps, float pb) {
        const float ws = weight[static_cast<size_t>(PillarStem(p))];
        const float wb = weight[static_cast<size_t>(MainQiStem(PillarBranch(p)))];
        const float s = 50.0f * (ws * ps + wb * pb);
        return static_cast<int>(s) + 50;
    };
    // d is the half-decade index since the start age. Division truncates toward zero, so ages
    // start-4 to start-1 also give d = 0, and the age >= start test keeps them out.
    const int d = (age - start) / 5;
    const bool halfInTable = age >= start && d >= 0 && d < LuckYearTable::kHalfDecades;
    // A half-decade score is written only when a luck pillar is passed in, which FillLuckTable
    // does only at ages start, start+5, start+10 and so on. In the first half of a decade (even d)
    // the stem counts 0.7; in the second half, the branch does.
    if (luckPillar >= 0 && halfInTable) {
        const bool first = d % 2 == 0;
        table.HalfDecadeScores[static_cast<size_t>(d)] =
            static_cast<uint8_t>(score(luckPillar, first ? 0.7f : 0.3f, first ? 0.3f : 0.7f));
    }
    // Annual, minor and combined scores exist only for ages 1..kAges; half-decade scores above are
    // not bounded by this test.
    if (age < 1 || age > LuckYearTable::kAges) return;
    const auto i = static_cast<size_t>(age - 1);
    table.AnnualScores[i] = static_cast<uint8_t>(score(annual, 0.35f, 0.65f));
    table.MinorScores[i] = static_cast<uint8_t>(score(minor, 0.35f, 0.65f));
    // Before the luck pillars begin, the combined score averages annual and minor. From the start
    // age on, it averages annual with its half-decade score, which must already be set:
    // FillLuckTable visits ages in ascending order, so the half-start age is scored first. Ages
    // past the table keep their reset value.
    if (age < start)
        table.CombinedScores[i] = static_cast<uint8_t>((table.AnnualScores[i] + table.MinorScores[i]) / 2);
    else if (halfInTable)
        table.CombinedScores[i] =
            static_cast<uint8_t>((table.AnnualScores[i] + table.HalfDecadeScores[static_cast<size_t>(d)]) / 2);
}

}  // namespace

// Recomputes the stem weights on every call; FillLuckTable computes them once for its whole loop.
void ScoreLuckYear(const ChartResults& r, int start, int age, int luckPillar, int annual, int minor,
                   LuckYearTable& table) {
    ScoreYear(StemWeightsOf(r), start, age, luckPillar, annual, minor, table);
}

namespace {

int Direction(const ChartContext& c) {
    // Direction is +1 when maleness matches an odd year-pillar index, otherwise -1. It steps both
    // the minor pillars and the luck pillars.
    const bool odd = c.Results.Pillars[PillarPos::Year] % 2 != 0;
    return (c.Input.IsMale != 0) == odd ? 1 : -1;
}

// FloorMod keeps the result in 0..59 whatever the sign of the sum.
int AnnualPillar(const ChartResults& r, int age) { return FloorMod(r.PillarYear + age + 6896, 60); }

// The minor pillar moves one place per year of age from the hour pillar, forward or backward by
// dir.
int MinorPillar(const ChartResults& r, int dir, int age) {
    return FloorMod(r.Pillars[PillarPos::Hour] + dir * age, 60);
}

// The decade count plus one steps from the month pillar. Example: start 3 and age 13 give (10 /
// 10) + 1 = 2, the second luck pillar.
int LuckPillarOfAge(const ChartResults& r, int dir, int start, int age) {
    return FloorMod(r.Pillars[PillarPos::Month] + dir * ((age - start) / 10 + 1), 60);
}

// 寅-month pillar of the birth's pillar year by its year stem.
int FirstMonthPillar(const ChartResults& r) {
    // The stem table is indexed by the stem's combination group shifted by one.
    static constexpr std::array<int, 5> kByStem{51, 3, 15, 27, 39};  // 甲寅 丙寅 戊寅 庚寅 壬寅
    const int s = StemOfPillar(r, PillarPos::Year);                  // 癸 0 .. 壬 9
    const int group = FloorMod(s - 1, 5);                            // 甲己 0, 乙庚 1, 丙辛 2, 丁壬 3, 戊癸 4
    // Example: year stem 甲 (1) gives group 0, index 1, pillar 3 (丙寅). A 戊 or 癸 year gives group 4,
    // index 0, pillar 51 (甲寅).
    return kByStem[static_cast<size_t>((group + 1) % 5)];
}

}  // namespace

void FillLuckTable(const ChartResults& r, int start, int dir, LuckYearTable& table) {
    // The table is reset first, so entries the loop never writes read as zero.
    table = LuckYearTable{};
    const StemWeights weight = StemWeightsOf(r);
    // Covers ages 1 to start+99. The half starts are every fifth age from start on; only there is
    // a luck pillar passed to ScoreYear.
    for (int a = 1; a <= start + 99; ++a) {
        const bool halfStart = a - start >= 0 && (a - start) % 5 == 0;
        ScoreYear(weight, start, a, halfStart ? LuckPillarOfAge(r, dir, start, a) : -1, AnnualPillar(r, a),
                  MinorPillar(r, dir, a), table);
    }
}

// Builds the bracketed age, display year, annual pillar and minor pillar. It then names the annual
// stem's ten god, the growth phase of the annual branch, and the element and role of the annual
// stem and of the branch's main-qi stem.
std::string YearHeaderLine(const ChartResults& r, int year, int age, int annual, int minor) {
    const int s = PillarStem(annual), z = PillarBranch(annual), day = DayStem(r);
    std::string out = "【" + Num(age) + "岁流年：" + Num(year) + "年";
    out.append(StemName(s)).append(BranchName(z)).append(" 小运").append(StemName(PillarStem(minor)));
    out.append(BranchName(PillarBranch(minor))).append("】流年");
    out.append(kTenGodNames[static_cast<size_t>(TenGodOf(day, s))]).append("主事，运行");
    out.append(kGrowthPhaseNames[static_cast<size_t>(GrowthPhaseOf(day, z))]).append("之地。天干");
    out.append(StemName(s)).append(kElementNames[static_cast<size_t>(StemElement(s))]).append(RoleName(r, s));
    out.append("，地支").append(BranchName(z)).append(kElementNames[static_cast<size_t>(BranchElement(z))]);
    out.append(RoleName(r, MainQiStem(z))).append("。");
    return out;
}

// t is the luck pillar and b its first age. The text gathers, in order: the roles, one list of
// stem and branch relations with the chart, the blade and void notes, the arrow-and-blade sentence
// on its own line, and the DAYUN rule sentences.
std::string LuckPillarText(const ChartContext& c, MExplainFilter& explain, int t, int b) {
    const ChartResults& r = c.Results;
    const int s = PillarStem(t), z = PillarBranch(t);
    std::string text = "天干";
    text.append(StemName(s)).append(kElementNames[static_cast<size_t>(StemElement(s))]).append(RoleName(r, s));
    text.append("，地支").append(BranchName(z)).append(kElementNames[static_cast<size_t>(BranchElement(z))]);
    text.append(RoleName(r, MainQiStem(z))).append("。");

    std::string list = StemCombinationItems(r, s, "大运");
    for (int i = 0; i < 4; ++i) {
        const int y = BranchOfPillar(r, i);
        std::string_view kind;
        // For each pillar only the first matching relation is named. Self-punishment applies only
        // when the branches are equal and are 0, 5, 7 or 10. The 无礼之刑 pair 1 and 4 is tried last.
        if (y == z && (z == 0 || z == 5 || z == 7 || z == 10))
            kind = "自刑";
        else if (BranchClash(z, y) >= 0)
            kind = "相冲";
        else if (SixCombination(z, y) >= 0)
            kind = "六合";
        else if (SixHarm(z, y) >= 0)
            kind = "相害";
        else if ((z == 1 && y == 4) || (z == 4 && y == 1))
            kind = "无礼之刑";
        if (kind.empty()) continue;
        list.append(BranchName(z)).append(BranchName(y)).append("大运与");
        list.append(kPillarNamesShort[static_cast<size_t>(i)]).append(kind).append("，");
    }
    list += TripleItems(r, z, "大运");
    // Stem items, branch items and three-branch items share one list, so only its final comma
    // becomes "。".
    CloseList(list);
    text += list;

    const int blade = BladeBranch(c);
    std::string dangers;
    if (z == blade) dangers += Sentence(kBladeLuck);
    if (IsVoid(r, z)) dangers += "大运逢空亡。";
    // Ends the dangers text with "。" in place of its last character; an empty text stays empty.
    ReplaceLastCharacter(dangers);
    text += dangers;

    // Puts the pillar text on a new indented line after the growth-phase text that
    // WriteLuckSection writes just before it.
    text = "\r\n  " + c.Facts.LinePrefix + text;
    if (ArrowAndBlade(r, blade, z)) text.append("\r\n  ").append(c.Facts.LinePrefix).append(Sentence(kArrowBladeLuck));
    // LuckPillarRules clears the collector, so the rule text must be fetched after anything else
    // in it has been used.
    const std::string rules = LuckPillarRules(c, explain, t, b);
    if (!rules.empty()) text.append("\r\n").append(rules);
    return text;
}

// Every condition is evaluated while the table is built and captured as a constant by `on`. These
// rules carry only a number, class and condition; LuckPillarRules runs them with the DAYUN bank.
std::vector<Rule> LuckPillarRuleTable(const ChartContext& c, int t, int b) {
    const ChartResults& r = c.Results;
    const int s = PillarStem(t), z = PillarBranch(t), day = DayStem(r);
    const int gs = GroupOfStem(r, s), gz = GroupOfStem(r, MainQiStem(z));
    const auto luckGroup = [&](int g) { return gs == g || gz == g; };
    const auto stemsHold = [&](int x) {
        for (int i = 0; i < 4; ++i)
            if (StemOfPillar(r, i) == x) return true;
        return false;
    };
    const auto branchesHold = [&](int y) {
        for (int i = 0; i < 4; ++i)
            if (BranchOfPillar(r, i) == y) return true;
        return false;
    };
    // Needs both a GuChen-or-next star flag on some pillar and z on one of two branches derived
    // from the year branch. Example: year branch 子 (1) gives 1/3×3+3 = 3 (寅) and (3+8)%12 = 11
    // (戌).
    const auto lonely = [&] {
        bool star = false;
        for (const auto& flags : r.StarFlags)
            star = star || flags[SpiritStar::GuChen] != 0 || flags[SpiritStar::GuChen + 1] != 0;
        const int guChen = ((BranchOfPillar(r, 0) / 3) * 3 + 3) % 12;
        return star && (z == guChen || z == (guChen + 8) % 12);
    };
    // True when group 4 appears on some pillar stem but on no pillar branch.
    const auto sealShownOnly = [&] {
        bool stem = false, branch = false;
        for (size_t i = 0; i < 4; ++i) {
            stem = stem || r.Stems[i].Group == 4;
            branch = branch || r.Branches[i].Group == 4;
        }
        return stem && !branch;
    };
    // The year facts are built for age b, the first year of the luck pillar; rules 11 and 12 read
    // that year's data.
    LuckYearFacts year{};
    year.Age = static_cast<int16_t>(b);
    BuildLuckYearFacts(c, year);
    const bool male = c.Input.IsMale != 0;
    constexpr int kJiaYin = 51;
    const auto on = [](bool v) { return [v](const ChartFacts&, const RuleSite&) { return v; }; };
    return {
        {"1", RuleClass::Bad,
         on((day == 5 || day == 6) && (r.Pillars[0] == kJiaYin || r.Pillars[1] == kJiaYin || r.Pillars[3] == kJiaYin) &&
            (s == 1 || s == 2 || z == 3 || z == 4))},
        {"2", RuleClass::Good, on(b >= 60 && r.StrengthClass > 3 && r.GroupGrades[2] <= 0 && luckGroup(2))},
        {"3", RuleClass::Bad, on(b >= 60 && BranchClash(z, BranchOfPillar(r, PillarPos::Hour)) >= 0)},
        {"4", RuleClass::Bad, on(b >= 60 && luckGroup(1))},
        {"5", RuleClass::Bad, on(b >= 60 && PillarClash(t, r.Pillars[PillarPos::Day]))},
        {"6", RuleClass::Bad, on(b >= 60 && luckGroup(3))},
        {"7", RuleClass::Bad, on(b >= 20 && lonely())},
        {"8", RuleClass::Neutral, on(sealShownOnly() && luckGroup(4))},
        {"9", RuleClass::Bad,
         on(BranchOfPillar(r, PillarPos::Day) == 4 && BranchOfPillar(r, PillarPos::Hour) == 5 &&
            r.Branches[PillarPos::Day].Season < 2 && (StemElement(s) <= 1 || BranchElement(z) <= 1))},
        {"10", RuleClass::Good,
         on(b >= 20 && b + 9 <= 50 && stemsHold(1) && stemsHold(7) && branchesHold(3) && !branchesHold(9) && z == 9)},
        {"11", RuleClass::Bad,
         on(male && b >= 18 && r.GroupCounts[2] == 0 && year.StarRows[0][SpiritStar::YangRen] != 0 &&
            BranchClash(z, BranchOfPillar(r, PillarPos::Day)) >= 0)},
        {"12", RuleClass::Bad, on(!male && r.StemTenGodCounts[6] > 0 && year.Stems[0].TenGod == 7)},
    };
}

// Clears the collector before running, so earlier sentences in it are lost. The rule numbers that
// produced a sentence go to trace when given.
std::string LuckPillarRules(const ChartContext& c, MExplainFilter& explain, int t, int b,
                            std::vector<std::string>* trace) {
    const std::vector<Rule> rules = LuckPillarRuleTable(c, t, b);
    explain.Clear();
    const ChartFacts facts(c);
    RuleRun run(facts, explain, TextResource::Named("DAYUN"));
    run.RunList(rules);
    if (trace != nullptr) *trace = run.Trace();
    return explain.GetText();
}

// a is the age, t the luck pillar or -1 before the luck pillars begin, and n the annual pillar.
// The collector is cleared, and everything is added in a fixed order, ending with GetText.
std::string YearJudgementText(const ChartContext& c, MExplainFilter& explain, int a, int t, int n) {
    const ChartResults& r = c.Results;
    const LuckYearTable& luck = c.Luck;
    const int s = PillarStem(n), z = PillarBranch(n), day = DayStem(r);
    explain.Clear();
    if (t >= 0) {
        if (t == n) explain.AddBad(Sentence(kSameLuckAndYear));
        if (PillarClash(t, n)) explain.AddBad("大运与流年天克地冲。");
    }
    // Reads a score for an age, or 0 for ages outside the table.
    const auto at = [&](const std::array<uint8_t, LuckYearTable::kAges>& v) {
        return a >= 1 && a <= LuckYearTable::kAges ? static_cast<int>(v[static_cast<size_t>(a - 1)]) : 0;
    };
    // Before the start age, the minor score is shown as well, since it feeds the combined score
    // then.
    if (a < c.Facts.StartAgeYears)
        explain.AddNeutral("小限运势：" + Num(at(luck.MinorScores)) + "分，流年运势：" + Num(at(luck.AnnualScores)) +
                           "分，实际运势：" + Num(at(luck.CombinedScores)) + "分。");
    else
        explain.AddNeutral("流年运势：" + Num(at(luck.AnnualScores)) + "分，实际运势：" + Num(at(luck.CombinedScores)) +
                           "分。");

    std::string first = StemCombinationItems(r, s, "流年");
    CloseList(first);
    std::string second;
    // A stem difference of 4 or 6 on a clashing pillar is reported as 天克地冲 instead of a plain
    // clash. A difference of 5 on a six-combining pillar is reported as 天合地合.
    for (int i = 0; i < 4; ++i) {
        const int y = BranchOfPillar(r, i), x = StemOfPillar(r, i);
        const int diff = FloorMod(s - x, 10);
        const std::string_view name = kPillarNamesShort[static_cast<size_t>(i)];
        if (BranchClash(y, z) >= 0) {
            if (diff == 4 || diff == 6)
                second.append("流年与").append(name).append("柱天克地冲，");
            else
                second.append(BranchName(z)).append(BranchName(y)).append("流年与").append(name).append("相冲，");
        }
        if (SixCombination(y, z) >= 0) {
            if (diff == 5)
                second.append("流年与").append(name).append("柱天合地合，");
            else
                second.append(BranchName(z)).append(BranchName(y)).append("流年与").append(name).append("六合，");
        }
    }
    second += TripleItems(r, z, "流年");
    CloseList(second);
    // Stem and branch lists are closed separately and added as one neutral sentence, only when
    // either holds an item.
    if (!(first + second).empty()) explain.AddNeutral(first + second);

    // Only the year (0) and day (2) pillars get the extra YUNNIAN clash sentences.
    for (const auto& [pillar, key] :
         {std::array<int, 2>{0, kClashYearPillar}, std::array<int, 2>{2, kClashDayPillar}}) {
        const int diff = FloorMod(s - StemOfPillar(r, pillar), 10);
        if (BranchClash(z, BranchOfPillar(r, pillar)) >= 0 && (diff == 4 || diff == 6)) explain.AddBad(Sentence(key));
    }

    // Two advice texts per ten god: the second is used when the combined score is below 50.
    // Example: ten god 3 with score 42 reads YearAdvicePeerGood + 7.
    if (a > 15) {
        if (z == BranchOfPillar(r, 0)) explain.AddBad("今年值本命年，凡事须小心。");
        explain.AddNeutral(
            LoadStr(text_id::YearAdvicePeerGood + 2 * TenGodOf(day, s) + (at(luck.CombinedScores) < 50 ? 1 : 0)));
    }

    const int blade = BladeBranch(c);
    std::string stars;
    if (a > 15) {
        // The day branch modulo 4 picks its three-harmony row: 亥卯未 0, 申子辰 1, 巳酉丑 2, 寅午戌 3.
        const auto& row = kGroupStarBranch[static_cast<size_t>(BranchOfPillar(r, PillarPos::Day) % 4)];
        for (size_t k = 0; k < row.size(); ++k)
            if (row[k] == z) stars.append(kGroupStarTexts[k]).append("，");
    }
    if (z == kLuBranch[static_cast<size_t>(day)]) stars += "流年行禄地，有进益之喜，";
    if (z == blade) stars += Sentence(kBladeYear);
    if (IsVoid(r, z)) stars += "流年逢空亡，竹篮打水运。";
    if (!stars.empty()) {
        stars = "流年神煞：" + stars;
        ReplaceLastCharacter(stars);
    }
    // When the arrow-and-blade case holds, its sentence replaces the whole star text gathered
    // above.
    if (ArrowAndBlade(r, blade, z)) stars = Sentence(kArrowBladeYear);
    if (!stars.empty()) explain.AddNeutral(stars);

    // Optional extra judgements, added only after age 15 and only when services are present.
    if (a > 15 && c.Services != nullptr) c.Services->LuckYearJudgements(c, a, explain);

    const int y = BranchOfPillar(r, 0);
    if (z == y) explain.AddBad(Sentence(kTaiSuiSame));
    // Punishment is skipped when the branches are equal, which the line above already reports.
    if (BranchPunishment(y, z) >= 0 && z != y) explain.AddBad(Sentence(kTaiSuiPunish));
    if (SixHarm(y, z) >= 0) explain.AddBad(Sentence(kTaiSuiHarm));
    if (SixDestruction(y, z) >= 0) explain.AddBad(Sentence(kTaiSuiDestroy));
    if (BranchClash(z, y) >= 0) explain.AddBad(Sentence(kTaiSuiClash));

    const auto& critical = c.Facts.CriticalAges;
    // Ages in CriticalAges are matched exactly against a.
    if (std::find(critical.begin(), critical.end(), a) != critical.end())
        explain.AddBad("此年是人生关口，需谨慎小心。");
    return explain.GetText();
}

// The luck table is filled before any text is written. lc carries the fresh table, so every year
// judgement reads these scores rather than c.Luck.
void WriteLuckSection(const ChartContext& c, SectionOutput& out, LuckYearTable& table) {
    const ChartResults& r = c.Results;
    const int start = c.Facts.StartAgeYears;
    const int dir = Direction(c);
    const std::string& prefix = c.Facts.LinePrefix;
    StrengthShares natal;
    forces::NatalElementShares(r, natal);
    FillLuckTable(r, start, dir, table);
    const ChartContext lc{r, c.Input, c.Settings, table, c.Facts, c.Services};
    RichTextSink* pane = out.Pane;
    const bool male = c.Input.IsMale != 0;

    const auto change = [&](int a) {
        StrengthShares year;
        forces::YearElementShares(r, forces::YearPillars(r, a), year);
        return forces::StrengthChangeText(year, natal, true);
    };
    const auto header = [&](int a) {
        return YearHeaderLine(r, DisplayYear(r.PillarYear + a - 1), a, AnnualPillar(r, a), MinorPillar(r, dir, a));
    };

    // The pre-luck years appear only when the first luck pillar starts after age 1 and position 17
    // is switched on. Only this branch clears out.Text.
    if (start > 1 && c.Settings.SectionOn(kPreLuckPosition)) {
        WriteHeading(pane, FormatHeading("%s：", kPreLuckPosition), clBlue);
        out.Text.clear();
        for (int a = 1; a < start; ++a) {
            AddPaneLines(pane, clRed, header(a));
            std::string body = YearJudgementText(lc, out.Explain, a, -1, AnnualPillar(r, a)) + "\r\n";
            body += SectionLine(prefix, change(a));
            if (lc.Services != nullptr) body += SectionLine(prefix, lc.Services->AnnualSpiritStarsLine(a));
            body += SectionLine(prefix, AgeYearStarText(male, a));
            AddPaneLines(pane, body);
        }
    }

    // Computed once; the month pillars of each age are then reached by steps of 12.
    const int firstMonth = FirstMonthPillar(r);
    for (int i = 0; i < 10; ++i) {
        const int b = start + 10 * i;
        const std::string& flags = c.Settings.SectionFlags;
        const auto position = static_cast<size_t>(kFirstLuckPosition + i);
        // A missing switch character counts as on; only an explicit '0' hides a luck pillar.
        if (position < flags.size() && flags[position] == '0') continue;
        // The same pillar LuckPillarOfAge gives for age b, computed here directly from the pillar
        // index i.
        const int t = FloorMod(r.Pillars[PillarPos::Month] + dir * (i + 1), 60);
        const int s = PillarStem(t), z = PillarBranch(t), phase = GrowthPhaseOf(DayStem(r), z);
        const std::string heading = "第" + std::string(kOrdinalNames[static_cast<size_t>(i)]) + "步大运：" +
                                    std::string(StemName(s)) + std::string(BranchName(z)) + "管 " +
                                    Num(DisplayYear(r.PillarYear + b - 1)) + "年至 " +
                                    Num(DisplayYear(r.PillarYear + b - 1 + 9)) + "年";
        WriteHeading(pane, heading, clBlue);
        std::string body = "  " + prefix + "大运" +
                           std::string(kTenGodNames[static_cast<size_t>(TenGodOf(DayStem(r), s))]) + "主事，运行" +
                           std::string(kGrowthPhaseNames[static_cast<size_t>(phase)]) + "之地。  前五年运势：" +
                           Num(table.HalfDecadeScores[static_cast<size_t>(2 * i)]) + "分，后五年运势：" +
                           Num(table.HalfDecadeScores[static_cast<size_t>(2 * i + 1)]) + "分。\r\n";
        body += "  " + prefix + LoadStr(text_id::LuckPhaseGrowth + phase);
        body += LuckPillarText(lc, out.Explain, t, b);
        AddPaneLines(pane, body);

        for (int a = b; a < b + 10; ++a) {
            const int n = AnnualPillar(r, a);
            AddPaneLines(pane, clRed, header(a));
            std::string year = YearJudgementText(lc, out.Explain, a, t, n);
            // Monthly verses are added only for ages within one year of the current age.
            if (a >= c.Facts.CurrentAge - 1 && a <= c.Facts.CurrentAge + 1) {
                year += "\r\n";
                for (int k = 1; k <= 12; ++k) {
                    // Twelve pillars per year of age from the first 寅-month pillar. Example: age
                    // 3, month 2 gives firstMonth + 25, wrapped to 0..59.
                    const int q = FloorMod(firstMonth + 12 * (a - 1) + k - 1, 60);
                    year += "[" + Num(k) + "月" + std::string(StemName(PillarStem(q))) +
                            std::string(BranchName(PillarBranch(q))) + "]" + MonthVerse(r, q) + "\r\n";
                }
            }
            year += "\r\n";
            year += SectionLine(prefix, change(a));
            if (lc.Services != nullptr) year += SectionLine(prefix, lc.Services->AnnualSpiritStarsLine(a));
            year += SectionLine(prefix, AgeYearStarText(male, a));
            if (a > 15) {
                // t is a luck pillar here and never -1, so the index stays in 0..63.
                const auto h = static_cast<size_t>(FloorMod(n + t, 64));
                year += prefix + "此年占得:" + std::string(kHexagramNames[h]) + "卦，" +
                        LoadStr(text_id::YearHexagramVerse1 + static_cast<int>(h)) + "\r\n";
            }
            AddPaneLines(pane, year);
        }
    }
}

}  // namespace qorvel::judgement
