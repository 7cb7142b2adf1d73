// Day-master strength, month-order pattern, special pattern and the five role
// elements, from the force scores of the chart.
#include "chartdata/chart_tables.h"
#include "chartdata/forces.h"
#include "chartdata/stem_branch.h"

namespace qorvel {

namespace forces {
namespace {

// Strength classes.
enum : int {
    // Numbered as kStrengthClassNames indexes them, with the follow classes at both ends; this
    // differs from the weak-to-strong 0..6 level that StrengthOf also returns.
    kFollowStrong = 0,
    kVeryWeak = 1,
    kWeak = 2,
    kBalanced = 3,
    kStrong = 4,
    kVeryStrong = 5,
    kFollowWeak = 6
};
// Ten-god groups.
enum : int { kPeer = 0, kOutput = 1, kWealth = 2, kPower = 3, kResource = 4 };

// Role table: groups of the five roles by the group of the useful role.
constexpr std::array<std::array<uint8_t, 5>, 5> kRoleRows{{
    {0, 4, 3, 2, 1},
    {1, 2, 4, 0, 3},
    {2, 1, 0, 4, 3},
    {3, 2, 0, 4, 1},
    {4, 0, 2, 1, 3},
}};

// Useful element of each strength class, as the offset from the day element.
constexpr std::array<int, 7> kUsefulOffset{4, 0, 4, 4, 2, 3, 2};

// Bounds for summed element and group scores; narrower bounds below grade a single
// element-polarity or ten-god score.
constexpr std::array<int, 6> kTotalBounds{-10000, 20, 40, 60, 80, 10000};
constexpr std::array<int, 6> kSingleBounds{-10000, 10, 25, 40, 55, 10000};

template <size_t N>
void GradeAll(const std::array<int16_t, N>& scores, std::array<int16_t, N>& grades, const std::array<int, 6>& bounds) {
    for (size_t i = 0; i < N; ++i) grades[i] = static_cast<int16_t>(GradeOf(scores[i], bounds));
}

// Copies one row of kRoleRows as the role groups and turns each into an element by offset from the
// day element: a Wood day with row 0 gives groups 0 4 3 2 1 and elements Wood, Water, Metal,
// Earth, Fire.
void SetRow(ChartResults& r, int row, int dayElement) {
    for (size_t i = 0; i < 5; ++i) {
        r.RoleGroups[i] = kRoleRows[static_cast<size_t>(row)][i];
        r.RoleElements[i] = static_cast<uint8_t>((dayElement + r.RoleGroups[i]) % 5);
    }
}

// Month-order pattern candidates: 0 建禄, 1 羊刃, 2..9 the ten god revealed.
void FillMonthPatterns(ChartResults& r) {
    const int day = PillarStem(r.Pillars[PillarPos::Day]);
    const int month = PillarBranch(r.Pillars[PillarPos::Month]);
    r.MonthPatternList.fill(-1);
    // Phase 3 (临官 in kGrowthPhaseNames) gives only 建禄; phase 4 (帝旺) gives only 羊刃, and just for a
    // yang day stem.
    const int phase = GrowthPhaseOf(day, month);
    if (phase == 3) {
        r.MonthPatternList[0] = 0;
        return;
    }
    if (phase == 4 && IsYangStem(day)) {
        r.MonthPatternList[0] = 1;
        return;
    }
    size_t n = 0;
    for (int k = 0; k < HiddenStemCount(month); ++k) {
        const int h = HiddenStem(month, k);
        bool revealed = false;
        // The day pillar counts too, so a hidden stem equal to the day stem is revealed; t >= 2
        // drops 比肩 and 劫财, at most three candidates are kept, and other slots stay -1.
        for (int16_t p : r.Pillars) revealed = revealed || PillarStem(p) == h;
        const int t = TenGodOf(day, h);
        if (revealed && t >= 2 && n < 3) r.MonthPatternList[n++] = static_cast<int16_t>(t);
    }
}

}  // namespace

// Returns k - 2 for the band t[k] <= x < t[k+1], so grades run -2..2; with kTotalBounds a score of
// 45 falls in band 2 and grades 0, and a score outside t[0]..t[5] grades 3.
int GradeOf(int x, const std::array<int, 6>& t) {
    for (size_t k = 0; k < 5; ++k)
        if (t[k] <= x && x < t[k + 1]) return static_cast<int>(k) - 2;
    return 3;
}

void GradeScores(ChartResults& r) {
    GradeAll(r.ElementScores, r.ElementGrades, kTotalBounds);
    GradeAll(r.GroupScores, r.GroupGrades, kTotalBounds);
    GradeAll(r.PolarityScores, r.PolarityGrades, kSingleBounds);
    GradeAll(r.TenGodScores, r.TenGodGrades, kSingleBounds);
}

// Bands of d: 0..71 balanced, 72..143 strong, -72..-1 weak, otherwise very weak or very strong; a
// follow class needs congGe, an extreme score and a fitting day-stem season value. E.g. d = -300
// with congGe and season 3 gives level 0 and kFollowWeak.
Strength StrengthOf(int d, bool congGe, int dayStemSeason) {
    if (d >= 0 && d <= 71) return {3, kBalanced};
    if (d >= 72 && d <= 143) return {4, kStrong};
    if (d >= -72 && d <= -1) return {2, kWeak};
    if (d < -72) {
        const bool extreme = d < -235;
        const bool follow = congGe && dayStemSeason >= 2 && extreme;
        return {static_cast<uint8_t>(extreme ? 0 : 1), static_cast<uint8_t>(follow ? kFollowWeak : kVeryWeak)};
    }
    const bool extreme = d > 305;
    const bool follow = congGe && dayStemSeason < 2 && extreme;
    return {static_cast<uint8_t>(extreme ? 6 : 5), static_cast<uint8_t>(follow ? kFollowStrong : kVeryStrong)};
}

// Needs RoleGroups[0] set first. Follow strong takes the peer or resource row, ties going to
// resource; follow weak takes the highest of output, wealth and power, ties keeping the earlier;
// other classes reuse RoleGroups[0] as the row.
void CompleteRoles(ChartResults& r) {
    const int dayElement = StemElement(PillarStem(r.Pillars[PillarPos::Day]));
    const auto& gs = r.GroupScores;
    switch (r.StrengthClass) {
        case kFollowStrong: SetRow(r, gs[kPeer] > gs[kResource] ? kPeer : kResource, dayElement); return;
        case kFollowWeak: {
            int row = kOutput;
            if (gs[kWealth] > gs[static_cast<size_t>(row)]) row = kWealth;
            if (gs[kPower] > gs[static_cast<size_t>(row)]) row = kPower;
            SetRow(r, row, dayElement);
            return;
        }
        default:
            if (r.StrengthClass > kFollowWeak || r.RoleGroups[0] > 4) return;
            SetRow(r, r.RoleGroups[0], dayElement);
    }
}

void RankScores(ChartResults& r) {
    r.ElementRanking = SelectionRanking(r.ElementScores);
    r.GroupRanking = SelectionRanking(r.GroupScores);
    r.PolarityRanking = SelectionRanking(r.PolarityScores);
    r.TenGodRanking = SelectionRanking(r.TenGodScores);
}

void RateDayMaster(ChartResults& r, const RatingOptions& o) {
    const int day = PillarStem(r.Pillars[PillarPos::Day]);
    const int dayElement = StemElement(day);

    int yin = 0, yang = 0;
    // A polarity index is element times 2 plus 1 for yang, so even indexes add to yin and odd ones
    // to yang.
    for (size_t i = 0; i < 10; ++i) (i % 2 == 0 ? yin : yang) += r.PolarityScores[i];
    r.YinTotal = static_cast<int16_t>(yin);
    r.YangTotal = static_cast<int16_t>(yang);

    for (int t = 0; t < 10; ++t)
        r.TenGodScores[static_cast<size_t>(t)] =
            r.PolarityScores[static_cast<size_t>(StemPolarity(StemOfTenGod(day, t)))];

    FillMonthPatterns(r);

    std::array<uint8_t, 5> patternElements{};
    r.SpecialPattern = static_cast<int16_t>(FindSpecialPattern(r, patternElements));

    // Element and group sums are built only after FindSpecialPattern runs; grading and ranking
    // follow them.
    for (size_t e = 0; e < 5; ++e) {
        r.ElementScores[e] = static_cast<int16_t>(r.PolarityScores[2 * e] + r.PolarityScores[2 * e + 1]);
        r.GroupScores[e] = static_cast<int16_t>(r.TenGodScores[2 * e] + r.TenGodScores[2 * e + 1]);
    }
    GradeScores(r);

    const auto& gs = r.GroupScores;
    // Support minus drain: SeasonScore 50, peer 60 and resource 40 against output 30, wealth 50
    // and power 20 give d = 50, balanced.
    const int d = r.SeasonScore + gs[kPeer] + gs[kResource] - (gs[kOutput] + gs[kWealth] + gs[kPower]);
    r.DayMasterTotal = static_cast<int16_t>(d);

    if (o.freshInput) {
        const Strength s = StrengthOf(d, o.congGe != 0, r.Stems[PillarPos::Day].Season);
        r.StrengthLevel = s.level;
        r.StrengthClass = s.cls;

        // For kStrong with a Fire day: (2 + 2) % 5 is Metal, group 2 (wealth). CompleteRoles
        // replaces this for the follow classes.
        const int useful = (dayElement + kUsefulOffset[s.cls]) % 5;
        r.RoleElements[0] = static_cast<uint8_t>(useful);
        r.RoleGroups[0] = static_cast<uint8_t>(qorvel::FloorMod(useful - dayElement, 5));
        CompleteRoles(r);
        // With biange set, a found special pattern overrides all five roles with its own elements,
        // their groups recomputed as offsets from the day element.
        if (r.SpecialPattern >= 0 && o.biange) {
            for (size_t i = 0; i < 5; ++i) {
                r.RoleElements[i] = patternElements[i];
                r.RoleGroups[i] = static_cast<uint8_t>(qorvel::FloorMod(patternElements[i] - dayElement, 5));
            }
        }
    } else {
        // The user's class is stored as both level and class, and the roles are left untouched.
        r.StrengthLevel = o.userStrengthClass;
        r.StrengthClass = o.userStrengthClass;
    }

    RankScores(r);
}

}  // namespace forces

}  // namespace qorvel
