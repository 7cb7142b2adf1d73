/*
 * Builds the character section. A fixed sequence of rule blocks is run over a ChartFacts view of
 * the chart by one RuleRun, which sends the sentences of the rules that hold to the explain
 * collector under a green heading. Conditions are lambdas written with WHEN over the facts f and
 * the site s. Rules with no sentence function are registered under their number as bank sections
 * of kCharacterBank. Computed sentences come from string-table ids or from keyed pieces of
 * kCharacterPiecesBank. Blocks() and AllRules() are built once and shared by the writer and by the
 * text registration. After the last block, the character extra rules run on the same RuleRun, and
 * its trace is copied out on request.
 */
#include "judgement/character_section.h"

#include <array>
#include <cstdlib>
#include <initializer_list>

#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/explain_filter.h"
#include "judgement/extra_rules.h"
#include "judgement/rule_names.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {
namespace {

using Facts = ChartFacts;
using Site = RuleSite;

// Element codes, ten gods, groups, stems (癸 = 0) and branches (亥 = 0).
using namespace rule_names;

// The day stem is left out, so StemTGAmong, StemGroupAmong and rule 57 look only at these three
// stems.
constexpr std::array<int, 3> kStemPlaces{Y, M, H};  // the stems that carry a ten god

// Pieces are keyed bank sections like the rule sentences.
const SectionRules kPieceRules{SectionRules::Trim::Right, true, false};

// Reads one piece by key from the pieces bank. A missing section returns an empty string, which
// ElementSentence and rule 172 treat as "no sentence". Lines are joined directly, except for keys
// starting with "172" (the day-stem verses): those get "\r\n" between lines, so the verse keeps
// its line breaks.
std::string Piece(std::string_view key) {
    const auto lines = TextResource::Named(kCharacterPiecesBank).Section("[" + std::string(key) + "]", kPieceRules);
    if (!lines) return {};
    std::string text;
    for (const std::string& line : *lines) {
        if (!text.empty() && key.starts_with("172")) text += "\r\n";
        text += line;
    }
    return text;
}

// Reduces the stored pillar to 0..59 whatever its sign, so day-pillar sets such as rule 100's can
// list 0 for the last pillar.
int Pillar(const Facts& f, int p) { return FloorMod(f.Results().Pillars[static_cast<size_t>(p)], 60); }
int Nayin(const Facts& f, int p) { return f.Results().NayinElements[static_cast<size_t>(p)]; }
// Stem numbers have 癸 = 0. (s + 1) / 2 % 5 gives 癸 0 → 0, 甲 1 and 乙 2 → 1, 丙 3 and 丁 4 → 2, 戊 and
// 己 → 3, 庚 and 辛 → 4, and 壬 9 → 5 % 5 = 0. This follows the order of kLooksKeys.
int StemElementOf(int s) { return ((FloorMod(s, 10) + 1) / 2) % 5; }
// k is a group code compared with the chart's useful and favourable groups.
bool UseOrFav(const Facts& f, int k) { return f.Useful() == k || f.Favourable() == k; }
bool UnfOrEne(const Facts& f, int k) { return f.Unfavourable() == k || f.Enemy() == k; }
// Order-free match: PairIs(a, b, x, y) and PairIs(b, a, x, y) agree, so a rule can name two ten
// gods without caring which stem or branch holds which.
bool PairIs(int a, int b, int x, int y) { return (a == x && b == y) || (a == y && b == x); }
bool HasBranch(const Facts& f, int b) { return f.NBranch(b) > 0; }
bool HasStem(const Facts& f, int s) { return f.NStem(s) > 0; }
bool In(int x, std::initializer_list<int> set) {
    for (int v : set)
        if (v == x) return true;
    return false;
}
// Counts pillars, not distinct branches: two 巳 and one 午 give 3 for {巳, 午}.
int NBranchIn(const Facts& f, std::initializer_list<int> set) {
    int n = 0;
    for (int p : kPillars) n += In(f.Branch(p), set) ? 1 : 0;
    return n;
}
template <class Test>
bool AnyPillar(Test test) {
    for (int p : kPillars)
        if (test(p)) return true;
    return false;
}
template <class Test>
int CountPillars(Test test) {
    int n = 0;
    for (int p : kPillars) n += test(p) ? 1 : 0;
    return n;
}
bool StemTGAmong(const Facts& f, int g) {
    for (int p : kStemPlaces)
        if (f.StemTG(p) == g) return true;
    return false;
}
bool StemGroupAmong(const Facts& f, int k) {
    for (int p : kStemPlaces)
        if (f.StemGroup(p) == k) return true;
    return false;
}
bool Blade(const Facts& f, int p) { return f.Star(p, SpiritStar::YangRen); }
// A negative index means no combination of that kind. The pillar counts as uncombined only when
// all four kinds are absent.
bool NoCombination(const Facts& f, int p) {
    return f.Six(p) < 0 && f.Trine(p) < 0 && f.Half(p) < 0 && f.Assembly(p) < 0;
}
// Compares the ten gods of the two stems of a stem-pair site in either order.
bool StemPair(const Facts& f, const Site& s, int x, int y) {
    return PairIs(f.StemTG(s.first), f.StemTG(s.second), x, y);
}

// Rule 57: how many of wealth, 正官, 正印 and 食神 show among the year,
// month and hour stems.
int WealthOfficerSealFood(const Facts& f) {
    // Each kind counts once however many stems show it, so the result is 0..4. Rule 57 needs
    // exactly 3.
    return (StemGroupAmong(f, gWealth) ? 1 : 0) + (StemTGAmong(f, kOfficer) ? 1 : 0) + (StemTGAmong(f, kSeal) ? 1 : 0) +
           (StemTGAmong(f, kEating) ? 1 : 0);
}
// Rule 96: combined stems plus combined branches over the four pillars.
int CombinedStemsAndBranches(const Facts& f) {
    // Each pillar adds one for a combined stem and one for a branch in any six, trine, half or
    // assembly combination, up to 8 in all. Rule 96 fires above 4.
    return CountPillars([&](int p) { return f.StemComb(p) >= 0; }) +
           CountPillars([&](int p) { return !NoCombination(f, p); });
}
// Rule 121: per pillar one for a combined stem and one for a combined branch
// (six, three harmony or half).
int CombinationCount(const Facts& f) {
    // Assembly is not counted here, unlike in CombinedStemsAndBranches, so the two counts can
    // differ on the same chart.
    int n = 0;
    for (int p : kPillars) {
        n += f.StemComb(p) >= 0 ? 1 : 0;
        n += (f.Six(p) >= 0 || f.Trine(p) >= 0 || f.Half(p) >= 0) ? 1 : 0;
    }
    return n;
}
// Rules 155 and 190: a 亥 or 戌 branch with 华盖 or 太极, or standing as a
// seal or as 伤官.
bool MysticXuHai(const Facts& f) {
    return AnyPillar([&](int p) {
        // Only 亥 or 戌 branches qualify. Each then needs one of the two stars, a seal-group branch
        // or a 伤官 branch ten god.
        if (f.Branch(p) != bHai && f.Branch(p) != bXu) return false;
        return f.Star(p, SpiritStar::HuaGai) || f.Star(p, SpiritStar::TaiJi) || f.BranchGroup(p) == gSeals ||
               f.BranchTG(p) == kHurting;
    });
}
// Rule 190: rule 155's sentence with a comma before "必懂".
std::string MysticSecondForm(std::string text) {
    // Example: "...必懂..." becomes "...，必懂...". A text without "必懂" comes back unchanged.
    const size_t at = text.find("必懂");
    if (at == std::string::npos) return text;
    return text.insert(at, "，");
}
// Rules 192 to 192c over the three strongest groups: 0 when two of them are
// 官杀 or 印枭 (the mother's side), 1 when two are 食伤 or 财星 (the
// father's), else 2.
int ResemblanceOf(const Facts& f) {
    // Ranks 2..4 are the three slots counted. Both tallies cannot reach 2 over three slots, and
    // the power/seal tally is tested first.
    int power = 0, output = 0;
    for (int i = 2; i <= 4; ++i) {
        const int k = f.GroupRank(i);
        power += (k == gPower || k == gSeals) ? 1 : 0;
        output += (k == gOutput || k == gWealth) ? 1 : 0;
    }
    if (power >= 2) return 0;
    return output >= 2 ? 1 : 2;
}
// Rule 206: the branch that counts against the year branch's trine.
int KillingBranchOfYear(int yearBranch) {
    // Each year branch's trine maps to one branch: 亥卯未 → 丑, 申子辰 → 戌, 巳酉丑 → 未, and the rest (寅午戌) →
    // 辰. FloorMod makes any stored branch value fall into one of these cases.
    switch (FloorMod(yearBranch, 12)) {
        case bHai:
        case bMao:
        case bWei: return bChou;
        case bShen:
        case bZi:
        case bChen: return bXu;
        case bSi:
        case bYou:
        case bChou: return bWei;
        default: return bChen;  // 寅 午 戌
    }
}

// The unnumbered rule: the hour pillar void, and the day branch one of the
// year pillar's two void branches.
bool DayAndHourVoid(const Facts& f) {
    // Requires two things together: the hour pillar carries the KongWang flag, and the day branch
    // equals one of the two branches returned for the year pillar.
    const auto yearVoid = VoidBranchesOf(Pillar(f, Y));
    const int day = f.Branch(D);
    return f.Star(H, SpiritStar::KongWang) && (day == yearVoid[0] || day == yearVoid[1]);
}

// Rule 4: 0 balanced, 1 yin too heavy, 2 yang too heavy. With no yin and no
// yang at all (a user's score choice can zero both) the chart counts as
// balanced.
int YinYangLean(const Facts& f) {
    const int total = f.Yin() + f.Yang();
    // d is the yin–yang gap as a whole percentage of the total, with integer division. Example:
    // yin 60, yang 40 gives 20 → balanced. Yin 61, yang 39 gives 22 → 1.
    const int d = total > 0 ? std::abs(f.Yin() - f.Yang()) * 100 / total : 0;
    if (d <= 20) return 0;
    return f.Yin() > f.Yang() ? 1 : 2;
}

// Each key array is indexed by the value its rule computes: kLeanKeys by YinYangLean, kLooksKeys
// by StemElementOf, kSleepKeys by SleepClass and kVerseKeys by the day stem with 癸 = 0.
// kGradeWords is indexed by ElementSentence's kind. Every key must also appear in
// CharacterPieceKeys to be registered.
constexpr std::array<std::string_view, 3> kLeanKeys{"4和", "4阴", "4阳"};
constexpr std::array<std::string_view, 5> kLooksKeys{"11壬癸", "11甲乙", "11丙丁", "11戊己", "11庚辛"};
constexpr std::array<std::string_view, 3> kSleepKeys{"33子午卯酉", "33寅申巳亥", "33辰戌丑未"};
constexpr std::array<std::string_view, 10> kVerseKeys{"172癸", "172甲", "172乙", "172丙", "172丁",
                                                      "172戊", "172己", "172庚", "172辛", "172壬"};
constexpr std::array<std::string_view, 3> kGradeWords{"旺相", "不及", "太过"};

// Rule 33: the hour branch's class: 子午卯酉 0, 寅申巳亥 1, 辰戌丑未 2.
int SleepClass(int branch) {
    // FloorMod keeps any stored value in 0..11, so every branch falls into exactly one of the
    // three classes, and 辰戌丑未 is the remainder.
    const int b = FloorMod(branch, 12);
    if (In(b, {bZi, bWu, bMao, bYou})) return 0;
    if (In(b, {bYin, bShen, bSi, bHai})) return 1;
    return 2;
}

// List rules run once. Pillars rules read the site's pillar. StemPairs rules read its first and
// second stems. MarkedTenGods carries no rules and hands the run to RunMarkedTenGods.
enum class Pass { List, Pillars, StemPairs, MarkedTenGods };

// Blocks run in vector order, which fixes the order of the sentences.
struct Block {
    Pass pass;
    std::vector<Rule> rules;
};

constexpr RuleClass N = RuleClass::Neutral;
constexpr RuleClass G = RuleClass::Good;
constexpr RuleClass B = RuleClass::Bad;

// A condition over the facts f and the site s, as the rule tables write it.
#define WHEN(...) [](const Facts& f, [[maybe_unused]] const Site& s) -> bool { return __VA_ARGS__; }

std::vector<Block> OpeningBlocks() {
    std::vector<Block> blocks;
    blocks.push_back({Pass::List,
                      {
                          {"1", N, nullptr,
                           [](const Facts& f, const Site&, const RuleRun&) {
                               // Stems number 癸 as 0, but the day-master ids run from 甲 to 癸. So 癸
                               // is moved to 10: 甲 1 reads CharacterDayMasterJia, and 癸 reads
                               // CharacterDayMasterJia + 9.
                               const int stem = f.DayStem() == sGui ? 10 : f.DayStem();
                               return LoadStr(text_id::CharacterDayMasterJia - 1 + stem);
                           }},
                          {"2", N, nullptr,
                           [](const Facts& f, const Site&, const RuleRun&) {
                               // The month branch's ten god is used as an offset from
                               // CharacterTenGodPeer.
                               return LoadStr(text_id::CharacterTenGodPeer + f.BranchTG(M));
                           }},
                          {"3", N, nullptr,
                           [](const Facts& f, const Site&, const RuleRun&) {
                               // The growth phase of the day stem at the month branch is an offset
                               // from CharacterPhaseGrowth.
                               return "日干坐月支，" +
                                      LoadStr(text_id::CharacterPhaseGrowth + GrowthPhaseOf(f.DayStem(), f.Branch(M)));
                           }},
                          {"4", N, nullptr,
                           [](const Facts& f, const Site&, const RuleRun&) {
                               // YinYangLean's 0, 1 or 2 picks the "4和", "4阴" or "4阳" piece.
                               return Piece(kLeanKeys[static_cast<size_t>(YinYangLean(f))]);
                           }},
                      }});
    // This block has no rules, so AllRules, and with it the bank registration, holds no 5, 5b or
    // 6. RunMarkedTenGods adds their text from string ids.
    blocks.push_back({Pass::MarkedTenGods, {}});  // rules 5, 5b and 6
    blocks.push_back(
        {Pass::Pillars,
         {
             {"7", G, WHEN(f.Female() && f.StemTG(s.pillar) == kHurting && f.Grade() > 3)},
             {"8", G, WHEN(f.Female() && f.StemTG(s.pillar) == kEating && f.Grade() > 3 && f.NStemTG(kOwl) == 0)},
             {"9", G, WHEN(f.Male() && f.StemTG(s.pillar) == kSeal && f.DayStem() == sWu && f.Grade() > 2)},
         }});
    blocks.push_back(
        {Pass::List,
         {
             // The chart details keep the chart's 三奇; no pillar carries a star flag for it.
             {"10", G, WHEN(f.Wonders() != ThreeWonders::None)},
             {"11", N, nullptr,
              [](const Facts& f, const Site&, const RuleRun&) {
                  return Piece(kLooksKeys[static_cast<size_t>(StemElementOf(f.DayStem()))]);
              }},
             {"12", G, WHEN(f.Grade() >= 2 && f.Grade() <= 4),
              [](const Facts& f, const Site&, const RuleRun&) {
                  return ElementSentence(StemElementOf(f.DayStem()), f.Grade());
              }},
             {"12b", B, WHEN(f.Grade() <= 1),
              [](const Facts& f, const Site&, const RuleRun&) {
                  return ElementSentence(StemElementOf(f.DayStem()), f.Grade());
              }},
             {"12c", B, WHEN(f.Grade() >= 5),
              [](const Facts& f, const Site&, const RuleRun&) {
                  return ElementSentence(StemElementOf(f.DayStem()), f.Grade());
              }},
             {"13", N, WHEN(NBranchIn(f, {bChou, bYin}) > 2 || NBranchIn(f, {bXu, bHai}) > 2)},
             {"14", N, WHEN(f.NBranch(bMao) > 2 || f.NBranch(bChen) > 2)},
             {"15", B, WHEN(NBranchIn(f, {bSi, bWu}) > 2)},
             {"16", N, WHEN(f.NElem(kWater) > 2)},
             {"17", N, WHEN(f.NElem(kWood) > 2)},
             {"18", B, WHEN(f.NElem(kFire) > 2)},
             {"19", B, WHEN(f.NElem(kMetal) > 2)},
             {"20", N,
              WHEN(In(f.StemTG(Y), {kIndWealth, kSeven, kOwl}) && In(f.StemTG(M), {kIndWealth, kSeven, kOwl}) &&
                   In(f.StemTG(H), {kIndWealth, kSeven, kOwl}))},
             {"21", B, WHEN(f.NStemGroup(gSeals) > 0 && f.NTG(kIndWealth) == 0 && f.NTGh(kIndWealth) > 0)},
         }});
    return blocks;
}

std::vector<Block> FirstSeriesBlocks() {
    std::vector<Block> blocks;
    blocks.push_back({Pass::Pillars,
                      {
                          {"22", N, WHEN(f.StemTG(s.pillar) == kPeer && f.BranchTG(s.pillar) == kOfficer)},
                          {"23", B,
                           WHEN(f.StemTG(s.pillar) == kSeven && f.StemComb(s.pillar) == -1 && f.NStemTG(kEating) == 0 &&
                                f.NTG(kSeven) > 2)},
                      }});
    blocks.push_back(
        {Pass::List,
         {
             {"24", B, WHEN(f.NStemTG(kPeer) > 0 && f.NGroup(gPeers) > 2 && f.NGroup(gPower) == 0)},
             {"25", B, WHEN(f.NStemTG(kRob) > 0 && f.NGroup(gPeers) > 2 && UnfOrEne(f, gPeers))},
             {"26", B,
              WHEN(f.BranchTG(M) == kPeer && f.NStemGroup(gPower) == 0 && f.BranchGroup(Y) != gPower &&
                   f.BranchGroup(D) != gPower)},
             {"27", G, WHEN((f.StemTG(M) == kSeal || f.StemTG(H) == kSeal) && f.NStemTG(kOwl) == 0)},
             {"28", B, WHEN(f.StemTG(M) == kHurting && f.NStemTG(kSeal) == 0 && f.NStemGroup(gWealth) == 0)},
             {"29", B, WHEN(f.NStemGroup(gOutput) > 0 && f.NGroup(gOutput) > 3 && f.NGroup(gSeals) == 0)},
             {"30", B, WHEN(f.NStemTG(kEating) > 0 && f.NTG(kEating) > 3)},
         }});
    blocks.push_back({Pass::Pillars, {{"31", G, WHEN(f.Star(s.pillar, SpiritStar::HuaGai))}}});
    blocks.push_back({Pass::List,
                      {
                          {"32", B, WHEN(HasStem(f, sRen) && HasStem(f, sGui) && HasStem(f, sJia))},
                          {"33", N, nullptr,
                           [](const Facts& f, const Site&, const RuleRun&) {
                               return Piece(kSleepKeys[static_cast<size_t>(SleepClass(f.Branch(H)))]);
                           }},
                          {"34", G, WHEN(f.Strength(f.Useful()) > 89 || f.Strength(f.Favourable()) > 89)},
                          {"35", G, WHEN(f.Male() && f.Grade() > 3 && f.Strength(gPower) == 0 && f.NTG(kHurting) > 0)},
                      }});
    blocks.push_back({Pass::Pillars,
                      {
                          {"36", G, WHEN(f.StemTG(s.pillar) == kSeal && f.Star(s.pillar, SpiritStar::TaoHua))},
                          {"37", G, WHEN(f.StemTG(s.pillar) == kHurting && f.StemClass(s.pillar) == 0)},
                          {"38", B, WHEN(f.Female() && f.StemTG(s.pillar) == kHurting)},
                      }});
    blocks.push_back({Pass::List,
                      {
                          {"39", B, WHEN(f.ScoreTG(kHurting) > 100 && f.Strength(gWealth) < 10)},
                          {"40", N, WHEN(f.ScoreTG(kHurting) > 100 && f.Strength(gSeals) < 10)},
                          {"41", N, WHEN(f.HasMonthPattern(6) && StemTGAmong(f, kOwl))},
                      }});
    blocks.push_back(
        {Pass::StemPairs,
         {
             {"42", G, WHEN(f.StemTG(s.first) == kHurting && f.StemGroup(s.second) == gWealth)},
             {"43", G, WHEN(f.StemTG(s.first) == kEating && f.StemGroup(s.second) == gWealth && f.NStemTG(kOwl) == 0)},
             {"44", G, WHEN(f.StemTG(s.first) == kOfficer && f.StemTG(s.second) == kSeal)},
             {"45", G, WHEN(f.Female() && f.StemTG(s.first) == kOwl && f.StemTG(s.second) == kRob)},
         }});
    blocks.push_back({Pass::List,
                      {
                          {"46", G, WHEN(f.StemComb(D) == 2)},
                          {"47", G, WHEN(f.StemComb(D) == 1 && f.Grade() > 3)},
                          {"48", G, WHEN(f.DayStem() == sJia && In(f.Branch(M), {bYin, bMao, bChen}))},
                          {"49", G, WHEN(f.Female() && f.Grade() >= 1 && f.Grade() <= 3)},
                          {"50", G, WHEN(f.StemComb(D) == 3 && f.DayStem() == sBing && In(f.Branch(M), {bHai, bZi}))},
                          {"51", N, WHEN(f.NElem(kMetal) > 2)},
                          {"52", G, WHEN(f.ScoreElem(kWood) > 89)},
                          {"53", G, WHEN(f.NElem(kWater) > 2)},
                          {"54", N, WHEN(f.Grade() == 3)},
                          {"55", N, WHEN(f.ScoreElem(kFire) > 89)},
                          {"56", G, WHEN(f.Strength(gWealth) > 149 && f.Grade() <= 2)},
                          {"57", G, WHEN(WealthOfficerSealFood(f) == 3)},
                      }});
    blocks.push_back(
        {Pass::Pillars,
         {
             {"58", G,
              WHEN(f.StemTG(s.pillar) == kOfficer && f.Star(s.pillar, SpiritStar::YiMa) && f.NStemTG(kHurting) == 0)},
             {"59", G,
              WHEN(f.StemTG(s.pillar) == kOfficer && f.Star(s.pillar, SpiritStar::YiMa) && f.ScoreTG(kOfficer) > 89 &&
                   f.BranchSeason(s.pillar) < 2 && f.NStemTG(kHurting) == 0)},
         }});
    blocks.push_back({Pass::List,
                      {
                          {"60", N, WHEN(CountPillars([&](int p) {
                                             // Each pillar's decade is compared with the year
                                             // pillar's, so all four must share it.
                                             return PillarDecade(Pillar(f, p)) == PillarDecade(Pillar(f, Y));
                                         }) == 4)},
                          {"61", N, WHEN(f.Star(D, SpiritStar::TianYi))},
                          {"62", N, WHEN(f.BranchTG(D) == kSeven)},
                          {"63", B, WHEN((f.NTG(kOfficer) > 2 || f.NTG(kSeven) > 2) && UnfOrEne(f, gPower))},
                      }});
    blocks.push_back(
        {Pass::Pillars,
         {
             {"64", G,
              WHEN(f.StemTG(s.pillar) == kOfficer && f.StemComb(s.pillar) >= 0 &&
                   f.StemComb(s.pillar) == f.StemComb(D) && f.Stem(s.pillar) != f.DayStem())},
             {"65", B,
              WHEN(f.StemGroup(s.pillar) == gSeals && f.NGroup(gSeals) > 2 && f.Grade() > 3 &&
                   f.StemClass(s.pillar) == 1)},
             {"66", B, WHEN(f.StemTG(s.pillar) == kSeal && f.BranchTG(s.pillar) == kOwl && f.StemClass(s.pillar) != 0)},
             {"67", B, WHEN(f.StemTG(s.pillar) == kOwl && f.StemPhase(s.pillar) == 8 && f.StemClass(s.pillar) != 0)},
         }});
    blocks.push_back(
        {Pass::List,
         {
             {"68", N, WHEN(f.Male() && f.NStemTG(kOfficer) > 0 && f.NStemTG(kSeven) > 0 && f.Strength(gPower) > 89)},
             {"69", G,
              WHEN(f.StemTG(M) == kOwl && f.StemClass(M) == 0 && f.Star(M, SpiritStar::TianDe) &&
                   f.Star(M, SpiritStar::YueDe))},
             {"70", N, WHEN(f.NStemGroup(gPeers) > 0 && f.Strength(gPeers) > 89 && f.Strength(gWealth) < 30)},
             {"71", B, WHEN(f.BranchTG(M) == kPeer && f.BranchClass(M) == 1 && f.NGroup(gPower) == 0)},
         }});
    blocks.push_back(
        {Pass::Pillars,
         {
             {"72", B,
              WHEN(f.StemTG(s.pillar) == kHurting && f.StemClass(s.pillar) == 1 && f.BranchTG(s.pillar) == kRob)},
             {"73", B, WHEN(f.StemGroup(s.pillar) == gPeers && f.StemClass(s.pillar) == 1 && f.NGroup(gPeers) > 2)},
             {"74", B,
              WHEN(f.StemTG(s.pillar) == kEating && f.Star(s.pillar, SpiritStar::KongWang) && f.Clash(s.pillar) < 0 &&
                   f.Six(s.pillar) < 0 && f.Half(s.pillar) < 0 && f.Assembly(s.pillar) < 0 &&
                   f.TriPunish(s.pillar) < 0)},
             {"75", G,
              WHEN(f.StemTG(s.pillar) == kEating && f.StemPhase(s.pillar) < 5 && f.StemClass(s.pillar) == 0 &&
                   f.NStemTG(kOwl) == 0)},
         }});
    blocks.push_back(
        {Pass::List,
         {
             {"76", G, WHEN(f.NTG(kEating) > 0 && f.NTG(kOwl) == 0)},
             {"77", B, WHEN(f.NTG(kEating) > 3 && f.Grade() <= 2)},
             {"78", N, WHEN(f.BranchTG(M) == kEating && f.NStemTG(kOwl) == 0)},
             {"79", G,
              WHEN(f.StemTG(M) == kEating && f.Star(M, SpiritStar::LuShen) && f.Grade() > 3 && f.NStemTG(kOwl) == 0)},
         }});
    blocks.push_back(
        {Pass::Pillars,
         {
             {"80", N, WHEN(f.StemTG(s.pillar) == kHurting && f.NGroup(gWealth) == 0)},
             {"81", B, WHEN(f.StemTG(s.pillar) == kHurting && f.NGroup(gSeals) == 0)},
             {"82", N, WHEN(f.StemTG(s.pillar) == kIndWealth && f.StemClass(s.pillar) != 1)},
             {"83", B,
              WHEN(f.StemTG(s.pillar) == kIndWealth && f.BranchTG(s.pillar) == kIndWealth &&
                   f.StemClass(s.pillar) != 0)},
             {"84", G,
              WHEN(f.StemTG(s.pillar) == kEating && f.BranchTG(s.pillar) == kRob && f.BranchClass(s.pillar) == 0)},
         }});
    blocks.push_back({Pass::List,
                      {
                          {"85", B, WHEN(f.NTG(kDirWealth) > 2)},
                          {"86", B, WHEN(f.StemTG(Y) == kHurting && f.BranchTG(Y) == kHurting && f.StemClass(Y) == 1)},
                      }});
    blocks.push_back(
        {Pass::Pillars,
         {
             {"87", G,
              WHEN(f.StemTG(s.pillar) == kEating && f.Star(s.pillar, SpiritStar::WenChang) && f.NStemTG(kOwl) == 0)},
             {"88", N, WHEN(f.StemTG(s.pillar) == kHurting && f.Stem(s.pillar) == sDing)},
             {"89", N, WHEN(f.StemTG(s.pillar) == kHurting && UseOrFav(f, gOutput))},
             {"90", B, WHEN(f.Star(s.pillar, SpiritStar::YiMa) && f.Star(s.pillar, SpiritStar::KongWang))},
         }});
    blocks.push_back({Pass::List,
                      {
                          {"91", G, WHEN(f.StemTG(M) == kSeal && UseOrFav(f, gSeals))},
                          {"92", N, WHEN(f.StemTG(M) == kEating && f.NStemTG(kOwl) == 0 && UseOrFav(f, gOutput))},
                          {"93", N, WHEN(f.StemTG(M) == kSeven && UseOrFav(f, gPower))},
                          {"94", G, WHEN(f.Star(M, SpiritStar::JiangXing) && UseOrFav(f, f.BranchGroup(M)))},
                          {"95", N, WHEN(HasBranch(f, bXu) && HasBranch(f, bHai))},
                          {"96", G, WHEN(CombinedStemsAndBranches(f) > 4)},
                          {"96b", G, WHEN(f.HasMonthPattern(4))},
                          {"97", N, WHEN([&] {
                               // 亥 is stored as 0 and counted as 12 here, so the values run 1..12
                               // and the product cannot be zero. Both totals must hold: for
                               // example, 寅, 巳, 申 and 亥 are 3, 6, 9 and 12, giving sum 30 and
                               // product 1944.
                               int sum = 0, product = 1;
                               for (int p : kPillars) {
                                   const int b = f.Branch(p) == bHai ? 12 : f.Branch(p);
                                   sum += b;
                                   product *= b;
                               }
                               return sum == 30 && product == 1944;
                           }())},
                          {"98", B, WHEN(f.Female() && f.Grade() > 4)},
                          {"99", B, WHEN(f.Female() && f.BranchTG(D) == kHurting && f.BranchClass(D) == 1)},
                          // 丙子 丁丑 戊寅 辛卯 壬辰 癸巳 丙午 丁未 戊申 辛酉 壬戌 癸亥
                          {"100", G, WHEN(In(Pillar(f, D), {13, 14, 15, 28, 29, 30, 43, 44, 45, 58, 59, 0}))},
                      }});
    return blocks;
}

std::vector<Block> SecondSeriesBlocks() {
    std::vector<Block> blocks;
    blocks.push_back(
        {Pass::StemPairs,
         {
             {"101", B,
              WHEN(StemPair(f, s, kHurting, kOfficer) && f.NStemGroup(gSeals) == 0 && f.NStemGroup(gWealth) == 0)},
             {"102", B, WHEN(StemPair(f, s, kOwl, kSeal) && f.StemClass(s.first) == 1)},
         }});
    blocks.push_back({Pass::Pillars, {{"103", B, WHEN(f.StemTG(s.pillar) == kOwl && Blade(f, s.pillar))}}});
    blocks.push_back(
        {Pass::List,
         {
             {"104", N, WHEN(StemTGAmong(f, kIndWealth) && StemTGAmong(f, kDirWealth))},
             {"105", B, WHEN(CountPillars([&](int p) { return f.Punish(p) >= 0 || f.TriPunish(p) >= 0; }) > 2)},
             {"106", B, WHEN(f.Strength(gWealth) > 149)},
             {"107", B, WHEN(f.StemPhase(D) == 8)},
             {"108", B, WHEN(f.Male() && f.BranchTG(D) == kSeven && f.BranchClass(D) == 1)},
             {"109", N, WHEN(f.Male() && f.NGroup(gWealth) > 2 && f.Grade() <= 2)},
             {"110", B, WHEN(f.Grade() <= 2 && PairIs(f.ElemRank(3), f.ElemRank(4), kWater, kFire))},
         }});
    blocks.push_back(
        {Pass::StemPairs,
         {
             {"111", N, WHEN(StemPair(f, s, kSeal, kEating))},
             {"112", B, WHEN(StemPair(f, s, kPeer, kRob) && f.StemClass(s.first) == 1)},
             {"113", B, WHEN(StemPair(f, s, kHurting, kSeven) && (Blade(f, s.first) || Blade(f, s.second)))},
         }});
    // Water must show more than twice and wood at most once, on a weak grade (≤ 2).
    blocks.push_back({Pass::List, {{"114", N, WHEN(f.NElem(kWater) > 2 && f.NElem(kWood) < 2 && f.Grade() <= 2)}}});
    blocks.push_back({Pass::Pillars, {{"115", G, WHEN(f.StemTG(s.pillar) == kSeal && f.StemClass(s.pillar) == 0)}}});
    blocks.push_back({Pass::List,
                      {
                          {"116", N, WHEN(f.NStem(sWu) + f.NStem(sJi) > 2)},
                          {"117", B,
                           WHEN(AnyPillar([&](int p) { return f.StemTG(p) == kHurting && Blade(f, p); }) &&
                                !StemGroupAmong(f, gWealth))},
                      }});
    blocks.push_back({Pass::Pillars,
                      {
                          {"118", N, WHEN(f.Star(s.pillar, SpiritStar::YiMa) && NoCombination(f, s.pillar))},
                          {"119", N, WHEN(f.Star(s.pillar, SpiritStar::YiMa) && f.Clash(s.pillar) >= 0)},
                      }});
    blocks.push_back(
        {Pass::List,
         {
             {"120", B, WHEN(CountPillars([&](int p) { return f.Harm(p) >= 0; }) > 2)},
             {"121", N, WHEN(CombinationCount(f) > 4)},
             {"122", B, WHEN(f.Punish(M) == 1 || f.Punish(D) == 1)},
             {"123", B, WHEN((f.StemTG(Y) == kRob && Blade(f, H)) || (f.StemTG(H) == kRob && Blade(f, Y)))},
             {"124", N, WHEN(f.NGroup(gPower) == 0)},
         }});
    blocks.push_back({Pass::Pillars,
                      {
                          {"125", B, WHEN(f.StemTG(s.pillar) == kOwl && f.StemClass(s.pillar) == 1)},
                          {"126", N, WHEN(f.Stem(s.pillar) == sWu && f.DayStem() == sRen)},
                          {"127", B,
                           WHEN(f.Female() && PairIs(f.StemTG(s.pillar), f.BranchTG(s.pillar), kPeer, kRob) &&
                                f.StemClass(s.pillar) == 1),
                           nullptr, false},
                      }});
    blocks.push_back(
        {Pass::List,
         {{"128", B, WHEN(GrowthPhaseOf(f.DayStem(), f.Branch(M)) == 4 && f.Strength(gSeals) > 89 && f.Grade() > 3)}}});
    blocks.push_back({Pass::Pillars,
                      {
                          {"129", B, WHEN(Blade(f, s.pillar) && f.BranchClass(s.pillar) == 1)},
                          {"130", N, WHEN(f.Star(s.pillar, SpiritStar::TaoHua) && f.NElem(kWater) > 2)},
                          {"131", B,
                           WHEN(f.Female() && f.StemTG(s.pillar) == kSeven && f.Star(s.pillar, SpiritStar::TaoHua) &&
                                f.BranchClass(s.pillar) == 1)},
                          {"132", B,
                           WHEN(f.Star(s.pillar, SpiritStar::HuaGai) && f.Star(s.pillar, SpiritStar::KongWang) &&
                                f.Clash(s.pillar) < 0 && NoCombination(f, s.pillar))},
                      }});
    blocks.push_back(
        {Pass::List,
         {
             {"133", N, WHEN(f.Star(D, SpiritStar::KuiGang)),
              [](const Facts& f, const Site&, const RuleRun&) { return Piece(f.Male() ? "133男" : "133女"); }},
             {"133b", B, WHEN(f.Star(D, SpiritStar::KuiGang) && f.Clash(D) >= 0)},
         }});
    blocks.push_back({Pass::Pillars,
                      {
                          {"134", N,
                           WHEN(f.Star(s.pillar, SpiritStar::TaoHua) &&
                                (f.Six(s.pillar) >= 0 || f.Trine(s.pillar) >= 0 || f.Half(s.pillar) >= 0))},
                          {"135", G, WHEN(f.StemTG(s.pillar) == kSeal && f.Star(s.pillar, SpiritStar::TianDe))},
                          {"136", G,
                           WHEN((f.Star(s.pillar, SpiritStar::TianDe) || f.Star(s.pillar, SpiritStar::YueDe)) &&
                                f.Clash(s.pillar) == -1)},
                      }});
    blocks.push_back({Pass::Pillars,
                      {
                          {"137", B,
                           WHEN(f.StemGroup(s.pillar) == gPeers && f.Star(s.pillar, SpiritStar::WangShen) &&
                                f.BranchClass(s.pillar) == 1)},
                          {"138", B,
                           WHEN(f.StemTG(s.pillar) == kSeven && f.Star(s.pillar, SpiritStar::WangShen) &&
                                f.BranchClass(s.pillar) == 1)},
                          {"139", N,
                           WHEN(f.StemTG(s.pillar) == kSeal && f.StemClass(s.pillar) == 0 &&
                                (f.Clash(s.pillar) >= 0 || f.Punish(s.pillar) == 1 || f.TriPunish(s.pillar) >= 0))},
                      }});
    blocks.push_back({Pass::List,
                      {
                          {"140", B,
                           WHEN(AnyPillar([&](int p) { return f.StemGroup(p) == gWealth && f.StemComb(p) >= 0; }) &&
                                f.Grade() <= 2)},
                          {"141", B, WHEN(f.Grade() < 2)},
                          // 己卯
                          {"142", B, WHEN(Pillar(f, D) == 16 && f.BranchClass(D) == 1)},
                          {"143", N, WHEN(f.Grade() > 3 && f.Strength(gSeals) > 89)},
                          {"144", B, WHEN(f.StemTG(M) == kOwl && f.StemClass(M) == 1)},
                      }});
    blocks.push_back({Pass::StemPairs,
                      {
                          {"145", N, WHEN(StemPair(f, s, kEating, kSeven) && f.NStemTG(kOwl) == 0)},
                          {"146", B, WHEN(StemPair(f, s, kEating, kOwl))},
                          {"147", B, WHEN(StemPair(f, s, kEating, kOwl) && UseOrFav(f, gOutput))},
                      }});
    blocks.push_back(
        {Pass::List,
         {
             {"148", N,
              WHEN((Blade(f, D) || Blade(f, H)) && (f.Star(D, SpiritStar::TaoHua) || f.Star(H, SpiritStar::TaoHua)))},
             {"149", B,
              WHEN((f.StemTG(Y) == kOfficer || f.StemTG(M) == kOfficer) &&
                   (f.StemTG(Y) == kSeven || f.StemTG(M) == kSeven))},
             {"150", B, WHEN(f.Clash(D) >= 0 && f.Star(D, SpiritStar::KuiGang))},
             {"151", N, WHEN(CountPillars([&](int p) { return Pillar(f, p) % 2 == 1; }) == 4)},
             {"151b", N, WHEN(CountPillars([&](int p) { return Pillar(f, p) % 2 == 0; }) == 4)},
             {"152", B, WHEN(f.DayStem() == sGui && f.StemComb(D) == 0)},
             {"153", B, WHEN(f.NTG(kOwl) > 2 && f.ScoreTG(kHurting) > 89)},
             {"154", B, WHEN(f.StemPhase(D) == 7 || (f.StemPhase(D) == 9 && f.Grade() < 2 && f.BranchClass(D) == 1))},
         }});
    return blocks;
}

std::vector<Block> LastSeriesBlocks() {
    std::vector<Block> blocks;
    blocks.push_back(
        {Pass::List,
         {
             {"155", N, WHEN(MysticXuHai(f))},
             {"156", N, WHEN(f.NElem(kEarth) > 2 && f.NElem(kFire) < 2 && f.NElem(kWater) < 2)},
             {"157", N,
              WHEN(f.AnyStar(SpiritStar::YiMa) ||
                   AnyPillar([&](int p) { return f.Clash(p) >= 0 || f.Punish(p) >= 0 || f.TriPunish(p) >= 0; }) ||
                   f.NTG(kHurting) > 2)},
             {"158", B, WHEN([&] {
                  // The rule holds if any of three cases holds: output without seals, a YiMa
                  // pillar in a clash, or exactly one rob stem with a blade anywhere.
                  const int robs = CountPillars([&](int p) { return f.StemTG(p) == kRob; });
                  const bool anyBlade = AnyPillar([&](int p) { return Blade(f, p); });
                  return (f.NGroup(gOutput) > 0 && f.NGroup(gSeals) == 0) ||
                         AnyPillar([&](int p) { return f.Star(p, SpiritStar::YiMa) && f.Clash(p) >= 0; }) ||
                         (robs == 1 && anyBlade);
              }())},
             {"159", N,
              WHEN(f.AnyStar(SpiritStar::HuaGai) ||
                   ((f.Branch(Y) == bXu || f.Branch(D) == bXu) && HasBranch(f, bHai)) ||
                   ((f.Branch(Y) == bHai || f.Branch(D) == bHai) && HasBranch(f, bXu)))},
             {"160", N, WHEN(f.NGroup(gSeals) > 2)},
             {"161", N, WHEN(f.Grade() < 3 && StemTGAmong(f, kOwl) && UseOrFav(f, gSeals))},
             {"162", N, WHEN(f.NElem(kEarth) > 2)},
             {"163", N, WHEN(In(f.Branch(H), {bChen, bXu, bChou, bWei}))},
             {"164", N, WHEN(f.StemPhase(D) == 7 || f.StemPhase(D) == 9)},
             {"165", N, WHEN(AnyPillar([&](int p) {
                  return StemElementOf(f.Stem(p)) == kWater || StemElementOf(f.Stem(p)) == kFire;
              }))},
             {"166", N, WHEN(PairIs(f.Branch(D), f.Branch(H), bXu, bHai))},
             {"167", N, WHEN(PairIs(f.Branch(D), f.Branch(H), bChen, bSi))},
             {"168", N, WHEN(f.ScoreElem(kFire) < 50)},
             // 甲戌 乙丑 戊寅 己卯
             {"169", N, WHEN(In(Pillar(f, D), {11, 2, 15, 16}))},
             {"170", N, WHEN(NBranchIn(f, {bZi, bWu, bMao, bYou}) > 2)},
             {"171", N, WHEN(f.NTG(kHurting) > 1 && f.Strength(gOutput) > 199)},
             {"172", N, nullptr,
              [](const Facts& f, const Site&, const RuleRun&) {
                  // A day stem with no verse gives an empty sentence, so the heading is never
                  // written alone.
                  const std::string verse = DayStemVerse(f.DayStem());
                  // The heading on a line of its own, the verse's lines under it.
                  return verse.empty() ? verse : std::string(kVerseHeading) + "\r\n" + verse;
              }},
             {"173", B, WHEN(f.NGroup(gPeers) > 2 && f.NTG(kPeer) > 0 && f.NTG(kRob) > 0)},
             {"174", B, WHEN(f.NGroup(gPeers) > 3 && f.NGroup(gPower) < 2)},
             {"175", B, WHEN(AnyPillar([&](int p) {
                  return Blade(f, p) && PairIs(f.StemTG(p), f.BranchTG(p), kRob, kHurting);
              }))},
             {"176", G, WHEN(f.BranchTG(D) == kDirWealth)},
             {"177", G,
              WHEN(f.NTG(kOfficer) == 1 && f.NTG(kSeven) == 0 && f.NTG(kHurting) == 0 && f.NClash() == 0 &&
                   f.NPunish() == 0)},
             {"178", G, WHEN(f.BranchTG(D) == kSeven)},
             {"179", B, WHEN(AnyPillar([&](int p) { return PairIs(f.StemTG(p), f.BranchTG(p), kEating, kOwl); }))},
             {"180", B, WHEN(f.NTG(kHurting) > 2)},
             {"181", N, WHEN(f.NElem(kWater) > 2)},
             {"182", N, WHEN(f.NElem(kWater) > 3)},
             {"183", B, WHEN(f.NElem(kFire) > 2)},
             {"184", B,
              WHEN((f.NPunish() > 0 || f.NHarm() > 0) &&
                   (f.NTG(kOwl) != 0 ? 1 : 0) + (f.NTG(kHurting) != 0 ? 1 : 0) + (f.NTG(kSeven) != 0 ? 1 : 0) >= 2)},
             {"185", B, WHEN([&] {
                  const int earth = CountPillars([&](int p) { return Nayin(f, p) == kEarth; });
                  const int fire = CountPillars([&](int p) { return Nayin(f, p) == kFire; });
                  return earth >= 1 && fire >= 1 && earth >= fire && (f.DayStem() == sGeng || f.Stem(H) == sGeng);
              }())},
             {"186", N, WHEN([&] {
                  // FetalOrigin is read as a pillar number: % 10 gives its stem and % 12 its
                  // branch. apart 1 or 11 means the hour branch is next to the fetal branch on
                  // either side.
                  const int fetal = f.Results().FetalOrigin;
                  const int apart = FloorMod(f.Branch(H) - fetal % 12, 12);
                  return StemCombination(f.Stem(H), fetal % 10) != -1 && (apart == 1 || apart == 11);
              }())},
             {"187", N, WHEN([&] {
                  // Needs 甲 as the year stem and water for the month, day and hour stems and for
                  // the fetal stem. With StemElementOf that means 壬 or 癸 for each.
                  const int fetalStem = f.Results().FetalOrigin % 10;
                  return f.Stem(Y) == sJia && StemElementOf(f.Stem(M)) == kWater &&
                         StemElementOf(f.Stem(D)) == kWater && StemElementOf(f.Stem(H)) == kWater &&
                         StemElementOf(fetalStem) == kWater;
              }())},
             {"188", B, WHEN(f.NGroup(gWealth) == 0 && f.NGroup(gSeals) == 0)},
             {"189", B, WHEN(f.StemTG(Y) == kIndWealth && f.BranchTG(Y) == kIndWealth)},
             {"190", N, WHEN(MysticXuHai(f)),
              [](const Facts&, const Site&, const RuleRun& run) { return MysticSecondForm(run.BankText("155")); }},
             {"191", N, WHEN(AnyPillar([&](int p) { return f.TriPunish(p) == 2 || f.TriPunish(p) == 3; }))},
             {"192", N, WHEN(ResemblanceOf(f) == 0)},
             {"192b", N, WHEN(ResemblanceOf(f) == 1)},
             {"192c", N, WHEN(ResemblanceOf(f) == 2)},
             {"193", G,
              WHEN((f.AnyStar(SpiritStar::XueTang) || f.AnyStar(SpiritStar::CiGuan)) && StemGroupAmong(f, gSeals))},
             {"194", G, WHEN(f.StemElement(D) == kMetal && f.Strength(gOutput) > 79)},
             // The named degree: 偏旺, 太旺 and 从弱 all lie above 平和.
             {"195", N, WHEN(f.Strength(gPower) > 99 && f.Degree() > 3)},
             {"196", B, WHEN(f.NTG(kHurting) > 2)},
             {"197", B, WHEN(f.NTG(kOwl) > 1 && f.Strength(gSeals) > 59)},
             {"198", B, WHEN(DayAndHourVoid(f))},
             {"199", B, WHEN(f.NTG(kOfficer) + f.NTG(kSeven) > 3 && f.NTG(kOfficer) > 0 && f.NTG(kSeven) > 0)},
             {"200", B, WHEN(!StemGroupAmong(f, gSeals) && StemGroupAmong(f, gWealth) && f.Strength(gWealth) > 80)},
             {"201", B, WHEN(f.NElem(kEarth) > 2 && f.NElem(kWood) > 0 && f.NElem(kMetal) == 0)},
             {"202", B, WHEN(f.NComb() + f.NAssembly() > 2 && f.NGroup(gSeals) > 0)},
             {"203", N, WHEN(CountPillars([&](int p) { return f.Stem(p) % 2 == 0; }) > 2)},
             {"204", B, WHEN(f.StemPhase(D) == 7 || f.StemPhase(D) == 9)},
             {"205", B,
              WHEN(FloorMod(f.Branch(D) - f.Branch(H), 12) == 6 || BranchPunishment(f.Branch(D), f.Branch(H)) != -1 ||
                   SixHarm(f.Branch(D), f.Branch(H)) != -1)},
             {"206", N, WHEN(f.NBranch(KillingBranchOfYear(f.Branch(Y))) >= 2)},
         }});
    return blocks;
}

#undef WHEN

const std::vector<Block>& Blocks() {
    // Built once, concatenating the four series in order. This order is the section's running
    // order and the order of AllRules.
    static const std::vector<Block> blocks = [] {
        std::vector<Block> all = OpeningBlocks();
        for (auto part : {FirstSeriesBlocks(), SecondSeriesBlocks(), LastSeriesBlocks()})
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }();
    return blocks;
}

const std::vector<Rule>& AllRules() {
    // Flattens the blocks in the same order. The MarkedTenGods block contributes nothing, so 5, 5b
    // and 6 are not listed.
    static const std::vector<Rule> rules = [] {
        std::vector<Rule> all;
        for (const Block& block : Blocks()) all.insert(all.end(), block.rules.begin(), block.rules.end());
        return all;
    }();
    return rules;
}

// Only rules without a sentence function read the bank under "[number]". Rules that compute their
// sentence, including 190, are left out.
std::vector<std::string> BankSectionKeys() {
    std::vector<std::string> keys;
    for (const Rule& rule : AllRules())
        if (!rule.sentence) keys.push_back("[" + std::string(rule.number) + "]");
    return keys;
}

std::vector<std::string> PieceSectionKeys() {
    std::vector<std::string> keys;
    // Wraps each piece key in brackets, as Piece does when it reads a section.
    for (const std::string& key : CharacterPieceKeys()) keys.push_back("[" + key + "]");
    return keys;
}

// Rules 5, 5b and 6: the month stem's ten god as a useful god (or, failing
// that, as an unfavourable one), then the hour stem's, each ten god's text at
// most once in each kind.
void RunMarkedTenGods(const Facts& f, RuleRun& run) {
    // One flag per ten god 0..9 for each kind, so a ten god's text is written at most once as
    // useful and once as unfavourable. Example: if the month and hour stems are the same ten god
    // in the useful group, only "5" adds it, and the hour is skipped.
    std::array<bool, 10> goodDone{}, badDone{};
    const auto test = [&](int p, std::string_view goodNumber, std::string_view badNumber) {
        const int tg = f.StemTG(p);
        // A negative ten god has no text and is skipped before it can index the arrays.
        if (tg < 0) return;
        const auto i = static_cast<size_t>(tg);
        // Useful is tested before unfavourable, so a group equal to both counts only as good.
        if (f.StemGroup(p) == f.Useful()) {
            if (goodDone[i]) return;
            run.Add(goodNumber, RuleClass::Good, LoadStr(text_id::CharacterUsefulPeer + tg));
            goodDone[i] = true;
        } else if (f.StemGroup(p) == f.Unfavourable()) {
            if (badDone[i]) return;
            run.Add(badNumber, RuleClass::Bad, LoadStr(text_id::CharacterHarmfulPeer + tg));
            badDone[i] = true;
        }
    };
    test(M, "5", "5b");
    // The hour stem uses "6" for both kinds, so its good and bad sentences share one rule number.
    test(H, "6", "6");
}

}  // namespace

// Registers the five string-id ranges, the bank sections of the sentence-less rules and the piece
// sections, each derived from the same tables the rules use.
QORVEL_TEXT_USES(kCharacterTexts, StringIds(text_id::CharacterDayMasterJia, text_id::CharacterDayMasterGui),
                 StringIds(text_id::CharacterTenGodPeer, text_id::CharacterTenGodSeal),
                 StringIds(text_id::CharacterUsefulPeer, text_id::CharacterUsefulSeal),
                 StringIds(text_id::CharacterHarmfulPeer, text_id::CharacterHarmfulSeal),
                 StringIds(text_id::CharacterPhaseGrowth, text_id::CharacterPhaseNourish),
                 ResourceSections(std::string(kCharacterBank), BankSectionKeys()),
                 ResourceSections(std::string(kCharacterPiecesBank), PieceSectionKeys()));

// The span views the static vector, which lives until the program ends.
std::span<const Rule> CharacterRules() { return AllRules(); }

// Lists every key Piece can be asked for: the lean, looks and sleep keys, each element name with
// each grade word, both 133 keys and the ten verse keys.
std::vector<std::string> CharacterPieceKeys() {
    std::vector<std::string> keys;
    for (auto key : kLeanKeys) keys.emplace_back(key);
    for (auto key : kLooksKeys) keys.emplace_back(key);
    for (std::string_view element : kElementNames)
        for (std::string_view word : kGradeWords) keys.push_back("12" + std::string(element) + std::string(word));
    for (auto key : kSleepKeys) keys.emplace_back(key);
    keys.emplace_back("133男");
    keys.emplace_back("133女");
    for (auto key : kVerseKeys) keys.emplace_back(key);
    return keys;
}

// FloorMod makes 癸 = 0 read "172癸", and any stored stem maps to one of the ten verses.
std::string DayStemVerse(int dayStem) { return Piece(kVerseKeys[static_cast<size_t>(FloorMod(dayStem, 10))]); }

std::string ElementSentence(int element, int grade) {
    // kind 1 (不及) for grade ≤ 1, kind 2 (太过) for grade ≥ 5, else kind 0 (旺相). Example: grade 3
    // gives "日元属" + name + "，旺相，" + the piece. A missing piece empties the whole sentence, not
    // only its tail.
    const size_t kind = grade <= 1 ? 1 : grade >= 5 ? 2 : 0;
    const std::string_view name = kElementNames[static_cast<size_t>(FloorMod(element, 5))];
    const std::string text = Piece("12" + std::string(name) + std::string(kGradeWords[kind]));
    if (text.empty()) return {};
    return "日元属" + std::string(name) + "，" + std::string(kGradeWords[kind]) + "，" + text;
}

void WriteCharacterSection(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace) {
    // Clears the collector before the heading, so the section holds only this run's sentences.
    out.Explain.Clear();
    WriteHeading(out.Pane, FormatHeading("%s：(测个人性情、先天禀赋、相貌、喜好等)", SectionPos::Character), clGreen);
    const ChartFacts facts(chart);
    // One RuleRun serves every block and the extra rules, so its trace gathers all rule numbers
    // that added a sentence, in running order.
    RuleRun run(facts, out.Explain, TextResource::Named(kCharacterBank));
    for (const Block& block : Blocks()) {
        switch (block.pass) {
            case Pass::List: run.RunList(block.rules); break;
            case Pass::Pillars: run.RunPillarPass(block.rules); break;
            case Pass::StemPairs: run.RunStemPairPass(block.rules); break;
            case Pass::MarkedTenGods: RunMarkedTenGods(facts, run); break;
        }
    }
    // After rule 206 the character extra rules close the section on the same run.
    RunExtraRules(run, CharacterExtraRules());
    // The trace is copied after the extra rules, so it includes their numbers too.
    if (trace != nullptr) *trace = run.Trace();
}

}  // namespace qorvel::judgement
