/*
 * Predicts the ages at which a chart's owner is likely to marry. MarriageAgeTendency sums early
 * and late points from the natal facts into a lean of -1, 0 or 1, plus two reason lines.
 * ScoreMarriageAge scores one age from that year's luck and annual pillars. ComposeMarriageAges
 * raises the scores of ages that match the lean, keeps up to five positive scorers and writes them
 * in age order with the lean's note. PredictMarriageAges chains the three for ages 16 to 46, and
 * the sentences come from the bank HUNYIN_AGE through Text.
 */
#include "topics/marriage_ages.h"

#include <array>
#include <string_view>
#include <utility>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/luck_year_facts.h"
#include "judgement/rule_list.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::topics {
namespace {

using judgement::ChartFacts;
using judgement::D;
using judgement::Y;

// Every key that Text is given in this file appears in the list below as a bracketed section of
// this bank.
constexpr const char* kBank = "HUNYIN_AGE";

QORVEL_TEXT_USES(kMarriageAgeTexts, ResourceSections(kBank, {"[Preamble]",
                                                             "[EarlyTendency]",
                                                             "[LateTendency]",
                                                             "[EarlyWealthMany]",
                                                             "[EarlyOfficerMany]",
                                                             "[EarlyWealthStrong]",
                                                             "[EarlyOfficerStrong]",
                                                             "[EarlySelfStrong]",
                                                             "[EarlyEatingGodMany]",
                                                             "[EarlyCombinationsMany]",
                                                             "[EarlyFemaleSealMany]",
                                                             "[EarlyMetalWaterMany]",
                                                             "[LateDayBranchClashed]",
                                                             "[LateDayBranchPunished]",
                                                             "[LateDayBranchVoid]",
                                                             "[LateNoWealth]",
                                                             "[LateNoOfficer]",
                                                             "[LateFemaleSealHurtBlade]",
                                                             "[YearBranchCombinesAnnual]",
                                                             "[DayStemCombinesAnnual]",
                                                             "[DayBranchCombinesAnnual]",
                                                             "[DayStemCombinesLuck]",
                                                             "[DayBranchCombinesLuck]",
                                                             "[WealthFrame]",
                                                             "[OfficerFrame]",
                                                             "[AnnualWifeStar]",
                                                             "[AnnualHusbandStar]",
                                                             "[FemaleDayBranchClashesAnnual]",
                                                             "[YearBranchClashesAnnual]",
                                                             "[PeachBlossomYear]",
                                                             "[BathYear]",
                                                             "[LuckFavourable]",
                                                             "[AnnualFavourable]"}));

// Ten-god, group and element indexes used here; they match the numbering of the fuller enums in
// the marriage section.
enum : int { ShiShen = 2, ShangGuan = 3, PianYin = 8 };
enum : int { Wealth = 2, Officer = 3, Seal = 4 };
enum : int { Water = 0, Metal = 4 };
// The ages run from 16 to 46: kFirstAge plus the 31 offsets 0 to 30.
constexpr int kFirstAge = 16;
constexpr int kAgeCount = 31;
// At most this many of the best-scored ages are named.
constexpr int kListed = 5;
// Each listed line starts with two full-width spaces, and lines are joined by CRLF.
constexpr std::string_view kIndent = "　　";
constexpr std::string_view kCrLf = "\r\n";

// The index is a function-local static, so the bank is read on the first call and shared by every
// later one.
const std::string& Text(std::string_view key) {
    static const judgement::BankIndex index(TextResource::Named(kBank));
    return index.Text(key);
}

}  // namespace

// Early and late points are summed separately, and each condition that holds also appends its
// sentence to that side's reason line, so a line names exactly the conditions that scored.
int MarriageAgeTendency(const ChartFacts& f, std::vector<std::string>& reasons) {
    reasons.clear();
    const bool male = f.Male();
    // The spouse group is wealth for a male chart and officer otherwise.
    const int w = male ? Wealth : Officer;
    int early = 0, late = 0;
    std::string earlyLine, lateLine;
    const auto addEarly = [&](bool holds, int points, std::string_view key) {
        if (!holds) return;
        early += points;
        earlyLine += Text(key);
    };
    const auto addLate = [&](bool holds, int points, std::string_view key) {
        if (!holds) return;
        late += points;
        lateLine += Text(key);
    };
    // The seven early conditions weigh 5 to 15 points each, 65 at most; for a male chart the
    // female-only seal condition cannot hold, so 60.
    addEarly(f.NGroup(w) > 3, 10, male ? "EarlyWealthMany" : "EarlyOfficerMany");
    addEarly(f.GL(w) >= 2, 10, male ? "EarlyWealthStrong" : "EarlyOfficerStrong");
    addEarly(f.Degree() > 3, 10, "EarlySelfStrong");
    addEarly(f.NTG(ShiShen) > 3, 5, "EarlyEatingGodMany");
    addEarly(f.NComb() + f.NAssembly() >= 4, 15, "EarlyCombinationsMany");
    addEarly(f.Female() && f.NGroup(Seal) > 3, 5, "EarlyFemaleSealMany");
    addEarly(f.NElem(Water) + f.NElem(Metal) >= 5, 10, "EarlyMetalWaterMany");
    // The late conditions are day branch clashed, punished or void, no spouse-group member at all
    // (15 points), and for a female chart the seal, hurt and blade mix; together they reach 55 at
    // most.
    addLate(f.Clash(D) >= 0, 10, "LateDayBranchClashed");
    addLate(f.Results().Branches[static_cast<size_t>(D)].HasPunishment != 0, 10, "LateDayBranchPunished");
    addLate(f.IsVoid(D), 10, "LateDayBranchVoid");
    addLate(f.NGroup(w) == 0, 15, male ? "LateNoWealth" : "LateNoOfficer");
    addLate(f.Female() && f.NTG(PianYin) > 0 && f.NTG(ShangGuan) > 0 && f.AnyStar(SpiritStar::YangRen), 10,
            "LateFemaleSealHurtBlade");
    // Both lines are always pushed, even when empty, so index 0 is early and index 1 is late for
    // ComposeMarriageAges.
    reasons.push_back(std::move(earlyLine));
    reasons.push_back(std::move(lateLine));
    // Only a gap above 20 decides: early 35 against late 10 gives -25 and returns -1, while a gap
    // of exactly 20 returns 0.
    if (late - early < -20) return -1;
    if (late - early > 20) return 1;
    return 0;
}

// Builds its own ChartFacts and luck-year record for the age, then adds the points of thirteen
// conditions, so the score runs from 0 to 130 (120 for a male chart, which lacks the female-only
// clash).
AgeScore ScoreMarriageAge(const ChartContext& c, int age) {
    const ChartFacts f(c);
    const bool male = f.Male();
    const int w = male ? Wealth : Officer;
    LuckYearFacts year{};
    // The age is stored before BuildLuckYearFacts is called, which receives the record with only
    // its age set.
    year.Age = static_cast<int16_t>(age);
    judgement::BuildLuckYearFacts(c, year);
    const int luckStem = PillarStem(year.LuckPillar), luckBranch = PillarBranch(year.LuckPillar);
    const int annualStem = PillarStem(year.AnnualPillar), annualBranch = PillarBranch(year.AnnualPillar);
    const int dayStem = f.DayStem(), dayBranch = f.Branch(D), yearBranch = f.Branch(Y);
    AgeScore s;
    s.age = age;
    const auto add = [&](bool holds, int points, std::string_view key) {
        if (!holds) return;
        s.score += points;
        s.reason += Text(key);
    };
    add(SixCombination(yearBranch, annualBranch) != -1, 10, "YearBranchCombinesAnnual");
    add(StemCombination(dayStem, annualStem) != -1, 10, "DayStemCombinesAnnual");
    add(SixCombination(dayBranch, annualBranch) != -1, 10, "DayBranchCombinesAnnual");
    add(StemCombination(dayStem, luckStem) != -1, 10, "DayStemCombinesLuck");
    add(SixCombination(dayBranch, luckBranch) != -1, 10, "DayBranchCombinesLuck");
    // The frame counts only when the luck, annual and day branches form one and its element stands
    // to the day stem as the spouse group; at 20 points it is the largest single weight.
    const int frame = ThreeHarmonyFrame(luckBranch, annualBranch, dayBranch);
    add(frame != -1 && f.Rel(frame) == w, 20, male ? "WealthFrame" : "OfficerFrame");
    // Index 1 of the stem, branch and star rows is read as the annual pillar's and index 0 as the
    // luck pillar's, as the two favour checks below use them.
    add(year.Stems[1].Group == w, 10, male ? "AnnualWifeStar" : "AnnualHusbandStar");
    add(f.Female() && BranchClash(dayBranch, annualBranch) != -1, 10, "FemaleDayBranchClashesAnnual");
    add(BranchClash(yearBranch, annualBranch) != -1, 5, "YearBranchClashesAnnual");
    add(year.StarRows[1][static_cast<size_t>(SpiritStar::TaoHua)] != 0, 10, "PeachBlossomYear");
    add(GrowthPhaseOf(dayStem, annualBranch) == 1, 5, "BathYear");
    add(year.Stems[0].FavourClass == 0 || year.Branches[0].FavourClass == 0, 10, "LuckFavourable");
    add(year.Stems[1].FavourClass == 0 || year.Branches[1].FavourClass == 0, 10, "AnnualFavourable");
    return s;
}

// Whole-number arithmetic truncates: 25 gives 30, 4 gives 4 (24 over 5), and 1 stays 1.
int WeightedAgeScore(int score) {
    const int weighted = score * 6 / 5;
    return weighted == 0 ? 10 : weighted;
}

// Takes the ages by value and reorders that copy: highest scores first, then the listed ones back
// into age order.
std::string ComposeMarriageAges(std::vector<AgeScore> ages, int tendency, const std::vector<std::string>& reasons) {
    const int n = static_cast<int>(ages.size());
    // The lean raises the scores of its ages; an age left at nothing still counts.
    for (AgeScore& a : ages) {
        // An early lean weights ages 16 to 25, and a late lean weights 33 and up, which within 16
        // to 46 is 33 to 46; a lean of 0 weights none.
        if ((tendency == -1 && a.age >= 16 && a.age <= 25) || (tendency == 1 && a.age >= 33)) {
            a.score = WeightedAgeScore(a.score);
        }
    }
    // Exchange order by score, highest first; equal scores keep no order of age.
    for (int i = 0; i + 1 < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (ages[static_cast<size_t>(j)].score > ages[static_cast<size_t>(i)].score)
                std::swap(ages[static_cast<size_t>(i)], ages[static_cast<size_t>(j)]);
    // After the descending sort the positive scores lead, so c, the count of positive scores among
    // the first five, is also the number of leading entries to list.
    int c = 0;
    for (int i = 0; i < kListed && i < n; ++i) c += ages[static_cast<size_t>(i)].score > 0 ? 1 : 0;
    if (c == 0) return {};
    // Only the first c entries are put back in age order; the rest are dropped.
    for (int i = 0; i + 1 < c; ++i)
        for (int j = i + 1; j < c; ++j)
            if (ages[static_cast<size_t>(j)].age < ages[static_cast<size_t>(i)].age)
                std::swap(ages[static_cast<size_t>(i)], ages[static_cast<size_t>(j)]);
    std::string text = Text("Preamble");
    for (int k = 0; k < c; ++k) {
        const AgeScore& a = ages[static_cast<size_t>(k)];
        text += kCrLf;
        text += kIndent;
        text += std::to_string(a.age);
        text += "岁(";
        text += a.reason;
        text += ")";
    }
    // Adds the lean's sentence with its reason line in parentheses; an index past the list leaves
    // the parentheses empty.
    const auto note = [&](std::string_view key, size_t line) {
        text += kCrLf;
        text += kIndent;
        text += Text(key);
        text += "(";
        if (line < reasons.size()) text += reasons[line];
        text += ")";
    };
    // A lean of 0 adds no note.
    if (tendency == -1) note("EarlyTendency", 0);
    if (tendency == 1) note("LateTendency", 1);
    return text;
}

// The lean is computed once on a temporary ChartFacts; each of the 31 ages then builds its own
// facts and luck-year record inside ScoreMarriageAge.
std::string PredictMarriageAges(const ChartContext& c) {
    std::vector<std::string> reasons;
    const int tendency = MarriageAgeTendency(ChartFacts(c), reasons);
    std::vector<AgeScore> ages;
    ages.reserve(kAgeCount);
    for (int i = 0; i < kAgeCount; ++i) ages.push_back(ScoreMarriageAge(c, kFirstAge + i));
    return ComposeMarriageAges(std::move(ages), tendency, reasons);
}

}  // namespace qorvel::topics
