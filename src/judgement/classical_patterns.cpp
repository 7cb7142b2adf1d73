/*
 * Tests a chart's results against two fixed rule sets, nineteen inner and nineteen outer patterns,
 * and returns the bank text of each pattern met. View is a thin reader over ChartResults.
 * InnerTests and OuterTests each return a bool array in the bank's order, so index i always pairs
 * with section I(i+1) or O(i+1). Collect turns a bool array into the matching texts, which Bank()
 * loads once per process. ClassicalPatternText joins both lists under headings, and PatternKeysOf
 * reports the bare keys of the patterns met.
 */
#include "judgement/classical_patterns.h"

#include <array>
#include <string_view>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "platform/num_util.h"
#include "texts/served_texts.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {
namespace {

// The order of InnerTests must match sections [I1]..[I19], and the order of OuterTests must match
// [O1]..[O19].
constexpr int kInnerCount = 19;
constexpr int kOuterCount = 19;  // eighteen classical patterns and 弃命从财格

// Builds 38 keys, inner first then outer. PatternBank relies on this order: keys[20] is "[O2]",
// and it lands in outer[1].
std::vector<std::string> PatternBankKeys() {
    std::vector<std::string> keys;
    for (int i = 1; i <= kInnerCount; ++i) keys.push_back("[I" + std::to_string(i) + "]");
    for (int i = 1; i <= kOuterCount; ++i) keys.push_back("[O" + std::to_string(i) + "]");
    return keys;
}

// Passes the same key list the PatternBank loader reads to ResourceSections.
QORVEL_TEXT_USES(kPatternTexts, ResourceSections(kPatternBank, PatternBankKeys()));

// Stems: 0 癸 1 甲 2 乙 3 丙 4 丁 5 戊 6 己 7 庚 8 辛 9 壬.
enum : int { Gui = 0, Jia = 1, Yi = 2, Bing = 3, Ding = 4, Wu = 5, Ji = 6, Geng = 7, Xin = 8, Ren = 9 };
// Branches: 0 亥 1 子 2 丑 3 寅 4 卯 5 辰 6 巳 7 午 8 未 9 申 10 酉 11 戌.
enum : int {
    Hai = 0,
    Zi = 1,
    Chou = 2,
    Yin = 3,
    Mao = 4,
    Chen = 5,
    Si = 6,
    // Named Wux because Wu already names the stem 戊 in the enum above.
    Wux = 7,
    Wei = 8,
    Shen = 9,
    You = 10,
    Xu = 11
};
// Groups.
enum : int { GPeers = 0, GOutput = 1, GWealth = 2, GOfficer = 3, GSeal = 4 };

// Pillar positions written short for the tests below.
constexpr int Yp = PillarPos::Year, Mp = PillarPos::Month, Dp = PillarPos::Day, Hp = PillarPos::Hour;

// The texts of the bank, each section's lines joined by "\r\n".
struct PatternBank {
    std::array<std::string, kInnerCount> inner;
    std::array<std::string, kOuterCount> outer;
    // A missing section leaves its text empty, but Collect still lists that pattern with an empty
    // entry.
    PatternBank() {
        const TextResource& bank = TextResource::Named(kPatternBank);
        const auto keys = PatternBankKeys();
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string text;
            if (const auto lines = bank.Section(keys[i])) {
                for (const std::string& line : *lines) {
                    if (!text.empty()) text += "\r\n";
                    text += line;
                }
            }
            (i < kInnerCount ? inner[i] : outer[i - kInnerCount]) = std::move(text);
        }
    }
};
// Function-local static: the bank is read on first use and kept for the process, so later changes
// to the resource are not seen.
const PatternBank& Bank() {
    static const PatternBank bank;
    return bank;
}

// The facts the tests read.
struct View {
    const ChartResults& r;
    int Stem(int p) const { return r.StemOf[static_cast<size_t>(p)]; }
    int Branch(int p) const { return r.BranchOf[static_cast<size_t>(p)]; }
    // FloorMod keeps the 60-cycle index in 0..59 even for a negative stored value, which the
    // DayPillar tests compare against.
    int Pillar(int p) const { return FloorMod(r.Pillars[static_cast<size_t>(p)], 60); }
    int DayStem() const { return Stem(Dp); }
    int DayPillar() const { return Pillar(Dp); }
    const BranchRecord& B(int p) const { return r.Branches[static_cast<size_t>(p)]; }
    const StemRecord& S(int p) const { return r.Stems[static_cast<size_t>(p)]; }
    // N and NG index directly with no wrapping, so callers pass 0..9 and 0..4 only.
    int N(int tenGod) const { return r.TenGodCounts[static_cast<size_t>(tenGod)]; }
    int NG(int group) const { return r.GroupCounts[static_cast<size_t>(group)]; }
    bool AnyBranch(std::initializer_list<int> bs) const {
        for (int p = 0; p < 4; ++p)
            for (int b : bs)
                if (Branch(p) == b) return true;
        return false;
    }
    int NBranch(int b) const {
        int n = 0;
        for (int p = 0; p < 4; ++p) n += Branch(p) == b ? 1 : 0;
        return n;
    }
    int NStem(int s) const {
        int n = 0;
        for (int p = 0; p < 4; ++p) n += Stem(p) == s ? 1 : 0;
        return n;
    }
    bool DayOrHourBranch(int b) const { return Branch(Dp) == b || Branch(Hp) == b; }
    // True when any branch's three-harmony slot holds element e; the branches need not be the
    // pillars a test names.
    bool AnyHarmony(int e) const {
        for (const BranchRecord& b : r.Branches)
            if (b.Relations[BranchRelation::ThreeHarmony] == e) return true;
        return false;
    }
    bool AnyMeeting(int e) const {
        for (const BranchRecord& b : r.Branches)
            if (b.Relations[BranchRelation::Directional] == e) return true;
        return false;
    }
    // A frame of element e: the four tombs for earth, a three-harmony frame
    // of e otherwise.
    bool Frame(int e) const { return e == 3 ? AnyMeeting(3) : AnyHarmony(e); }
    bool AnyStemOfGroup(int g) const {
        for (const StemRecord& s : r.Stems)
            if (s.Group == g) return true;
        return false;
    }
    // Each pair is {day pillar cycle index, hour branch}, and one matching pair is enough.
    bool DayHourPair(std::initializer_list<std::array<int, 2>> pairs) const {
        for (const auto& [day, hour] : pairs)
            if (DayPillar() == day && Branch(Hp) == hour) return true;
        return false;
    }
    bool DayPillarIn(std::initializer_list<int> days) const {
        for (int d : days)
            if (DayPillar() == d) return true;
        return false;
    }
};

bool IsTomb(int b) { return b == Chou || b == Chen || b == Wei || b == Xu; }
bool In(int x, std::initializer_list<int> xs) {
    for (int y : xs)
        if (x == y) return true;
    return false;
}

// 杂气财官格: wealth, officer and seal among the hidden stems of the tomb branches.
bool MixedWealthOfficer(const View& v) {
    // The flags build up across all tomb pillars, so wealth in 丑 and officer and seal in 辰
    // together qualify.
    bool wealth = false, officer = false, seal = false;
    for (int p = 0; p < 4; ++p) {
        if (!IsTomb(v.Branch(p))) continue;
        for (int16_t g : v.B(p).HiddenGroups) {
            wealth = wealth || g == GWealth;
            officer = officer || g == GOfficer;
            seal = seal || g == GSeal;
        }
    }
    return wealth && officer && seal;
}

// 杂气印绶格.
bool MixedSeal(const View& v) {
    const BranchRecord& m = v.B(Mp);
    bool hiddenSeal = false;
    for (int16_t g : m.HiddenGroups) hiddenSeal = hiddenSeal || g == GSeal;
    const bool sealShown = v.S(Yp).Group == GSeal || v.S(Mp).Group == GSeal || v.S(Hp).Group == GSeal;
    // The month branch must be a tomb that hides a seal without seal as its own group, with fewer
    // than two wealth. A seal must also show on the year, month or hour stem; the day stem is not
    // looked at.
    return IsTomb(v.Branch(Mp)) && hiddenSeal && m.Group != GSeal && v.NG(GWealth) < 2 && sealShown;
}

// 夹丘格: day and hour branch two apart, the tomb between them holding wealth.
bool EnclosedTomb(const View& v) {
    // step is the hour branch minus the day branch, mod 12. For example, day 子 (1) and hour 寅 (3)
    // give step 2 and mid 丑 (2), a tomb. Day 辰 (5) and hour 寅 (3) give step 10 and mid 卯 (4),
    // which fails.
    const int d = v.Branch(Dp), step = FloorMod(v.Branch(Hp) - d, 12);
    if (step != 2 && step != 10) return false;
    const int mid = FloorMod(d + (step == 2 ? 1 : -1), 12);
    if (!IsTomb(mid)) return false;
    for (int i = 0; i < HiddenStemCount(mid); ++i)
        if (TenGodOf(v.DayStem(), HiddenStem(mid, i)) / 2 == GWealth) return true;
    return false;
}

// 两干不杂格: stems like 甲乙甲乙, counting 癸 as 10.
bool TwoStemsUnmixed(const View& v) {
    // Mapping 癸 from 0 to 10 lets 壬癸 count as consecutive: 壬癸壬癸 gives 10 - 9 = 1.
    const auto n = [](int s) { return s == 0 ? 10 : s; };
    return v.Stem(Yp) == v.Stem(Dp) && v.Stem(Mp) == v.Stem(Hp) && n(v.Stem(Mp)) - n(v.Stem(Yp)) == 1;
}

// 五行俱足格: the four pillars' nayin and the fetal origin's nayin cover all five.
bool FiveElementsComplete(const View& v) {
    std::array<bool, 5> seen{};
    // FloorMod keeps each nayin element inside the five slots. The fetal origin adds a fifth
    // element on top of the four pillars.
    for (uint8_t e : v.r.NayinElements) seen[static_cast<size_t>(FloorMod(e, 5))] = true;
    seen[static_cast<size_t>(FloorMod(NayinElement(v.r.FetalOrigin), 5))] = true;
    for (bool s : seen)
        if (!s) return false;
    return true;
}

// Applies one accessor, passed as a member pointer, to the four pillars and requires all four
// results to be equal.
bool AllSame(const View& v, int (View::*of)(int) const) {
    return (v.*of)(Yp) == (v.*of)(Mp) && (v.*of)(Mp) == (v.*of)(Dp) && (v.*of)(Dp) == (v.*of)(Hp);
}

std::array<bool, kInnerCount> InnerTests(const View& v) {
    const int ds = v.DayStem();
    // Counts officer only among main-qi groups, which 倒冲格 and 六乙鼠贵格 require to be zero.
    const int mainOfficer = v.r.MainQiGroupCounts[GOfficer];
    return {
        v.B(Mp).TenGod == 7,                 // 正官格
        MixedWealthOfficer(v),               // 杂气财官格
        v.N(6) == 1 && v.B(Mp).TenGod == 6,  // 月上偏官格
        v.N(4) == 1 && v.S(Hp).TenGod == 4,  // 时上偏财格
        (v.AnyBranch({Yin, Wei, Xu}) && In(ds, {Geng, Ren}) && v.DayOrHourBranch(Zi)) ||
            (v.AnyBranch({Chou, Shen, You}) && In(ds, {Xin, Gui}) && v.DayOrHourBranch(Hai)),  // 飞天禄马格
        mainOfficer == 0 &&
            ((ds == Bing && v.DayOrHourBranch(Wux)) || (ds == Ding && v.DayOrHourBranch(Si))),    // 倒冲格
        mainOfficer == 0 && ds == Yi && v.Branch(Hp) == Zi,                                       // 六乙鼠贵格
        In(ds, {Wu, Gui}) && v.Branch(Hp) == Shen,                                                // 合禄格
        v.DayPillar() == 1 && v.Pillar(Hp) == 1 && v.Branch(Yp) != Chou && v.Branch(Mp) != Chou,  // 子遥巳格
        v.DayPillarIn({38, 50}),                                                                  // 丑遥巳格
        v.DayPillar() == 29 && v.AnyBranch({Yin, Chen}),                                          // 壬骑龙背格
        v.DayPillarIn({37, 57, 17}) && v.NBranch(Shen) > 0 && v.NBranch(Chen) > 0 && v.NBranch(Zi) > 0,  // 井栏叉格
        ds == Jia && v.Branch(Hp) == Yin && v.NG(GOfficer) == 0,                                         // 归禄格
        ds == Xin && (v.Pillar(Yp) == 25 || v.Pillar(Mp) == 25 || v.Pillar(Dp) == 25 || v.Pillar(Hp) == 25) &&
            v.NBranch(Zi) > 0,                                                            // 六阴朝阳格
        ds == Gui && v.Branch(Hp) == Yin,                                                 // 刑合格
        v.DayHourPair({{54, Wei}, {56, Si}, {5, Wux}, {50, Hai}, {0, Chou}}),             // 拱禄格
        v.DayHourPair({{51, Zi}, {29, Yin}, {21, Xu}, {45, Wux}, {32, You}, {38, Mao}}),  // 拱贵格
        v.B(Mp).Group == GSeal && v.NG(GWealth) < 2,                                      // 印绶格
        MixedSeal(v),                                                                     // 杂气印绶格
    };
}

std::array<bool, kOuterCount> OuterTests(const View& v) {
    // The frames are taken at the elements one, three and two steps after the day stem's element,
    // in StemElement's numbering.
    const int ds = v.DayStem(), el = StemElement(ds);
    return {
        ds == Ren && v.NBranch(Yin) > 1,                                                  // 六壬趋艮格
        ds == Jia && v.NBranch(Hai) > 1 && v.NG(GOfficer) == 0,                           // 六甲趋乾格
        v.DayPillarIn({15, 25, 45, 56, 36, 16}) && (v.AnyHarmony(0) || v.AnyHarmony(1)),  // 勾陈得位格
        v.DayPillarIn({39, 19, 59, 30, 20, 50}) && (v.AnyHarmony(2) || v.AnyMeeting(3)),  // 玄武当权格
        In(ds, {Bing, Ding}) && (v.AnyHarmony(2) || v.AnyMeeting(2)),                     // 炎上格
        In(ds, {Geng, Xin}) && (v.AnyHarmony(4) || v.AnyMeeting(4)),                      // 从革格
        In(ds, {Wu, Ji}) && v.AnyMeeting(3),                                              // 稼穑格
        In(ds, {Jia, Yi}) && (v.AnyHarmony(1) || v.AnyMeeting(1)),                        // 曲直格
        v.DayPillarIn({13, 49, 28, 34}) && v.NStem(Yi) > 2 && v.AnyHarmony(4),            // 日德秀气格
        v.DayPillar() == 26 && v.AnyHarmony(4),                                           // 福德格
        EnclosedTomb(v),                                                                  // 夹丘格
        TwoStemsUnmixed(v),                                                               // 两干不杂格
        FiveElementsComplete(v),                                                          // 五行俱足格
        AllSame(v, &View::Branch),                                                        // 支辰一字
        AllSame(v, &View::Stem),                                                          // 天元一气
        AllSame(v, &View::Pillar),                                                        // 凤凰池
        v.Frame(FloorMod(el + 1, 5)) && v.AnyStemOfGroup(GOfficer),                       // 伤官带杀格
        v.Frame(FloorMod(el + 3, 5)) && !v.AnyStemOfGroup(GOutput) && v.NG(GPeers) < 2,   // 弃命从杀格
        v.Frame(FloorMod(el + 2, 5)) && v.NG(GPeers) < 2 && v.r.StrengthLevel < 4,        // 弃命从财格
    };
}

template <size_t N>
void Collect(const std::array<bool, N>& found, const std::array<std::string, N>& texts, char part,
             std::vector<std::string>& list) {
    // The list is cleared first, so one vector can be reused across calls, as ClassicalPatternText
    // does.
    list.clear();
    for (size_t i = 0; i < N; ++i) {
        if (!found[i]) continue;
        list.push_back(texts[i]);
        // The bank is read once; each text is noted as served when a chart takes it.
        if (ServedTextLog::Open())
            ServedTextLog::Note(std::string(kPatternBank) + ":[" + part + std::to_string(i + 1) + "]", texts[i]);
    }
}

// An empty list writes nothing, not even its heading; each entry ends with CRLF, and a blank line
// closes the block.
void AppendList(std::string& text, std::string_view heading, const std::vector<std::string>& list) {
    if (list.empty()) return;
    text += heading;
    for (const std::string& entry : list) text += entry + "\r\n";
    text += "\r\n";
}

}  // namespace

// Replaces the contents of list with the texts of the inner patterns met, in bank order.
void InnerEighteenPatterns(const ChartResults& r, std::vector<std::string>& list) {
    Collect(InnerTests(View{r}), Bank().inner, 'I', list);
}

void OuterEighteenPatterns(const ChartResults& r, std::vector<std::string>& list) {
    Collect(OuterTests(View{r}), Bank().outer, 'O', list);
}

// Runs the same tests again without touching the bank or the served-text log. The keys carry no
// brackets, for example "I3" or "O12".
std::vector<std::string> PatternKeysOf(const ChartResults& r) {
    std::vector<std::string> keys;
    const auto inner = InnerTests(View{r});
    for (size_t i = 0; i < inner.size(); ++i)
        if (inner[i]) keys.push_back("I" + std::to_string(i + 1));
    const auto outer = OuterTests(View{r});
    for (size_t i = 0; i < outer.size(); ++i)
        if (outer[i]) keys.push_back("O" + std::to_string(i + 1));
    return keys;
}

// Inner patterns come before outer ones, and a chart that meets neither set yields an empty
// string.
std::string ClassicalPatternText(const ChartResults& r) {
    std::string text;
    std::vector<std::string> list;
    InnerEighteenPatterns(r, list);
    AppendList(text, "【内十八格】\r\n", list);
    OuterEighteenPatterns(r, list);
    AppendList(text, "【外十八格】\r\n", list);
    return text;
}

}  // namespace qorvel::judgement
