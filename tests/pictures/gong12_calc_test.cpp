// The twelve palaces of an age and their 45 annual stars: the placement
// table, the invariants over every life palace, birth-year branch and age,
// the luck section's stars line and the stars' explanation texts.
#include "pictures/gong12_calc.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chartdata/chart_tables.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace {

using palace_stars::StarBranch;
using palace_stars::StarName;

// Branch index of a branch name (0 亥 .. 11 戌).
int B(std::string_view name) {
    // Linear search over the twelve names, so the index follows the order of kBranchNames (亥
    // first).
    for (int b = 0; b < 12; ++b)
        if (kBranchNames[static_cast<size_t>(b)] == name) return b;
    // A misspelled name fails the test but still yields 0 (亥), so the caller keeps running and
    // reports its own mismatches too.
    ADD_FAILURE() << "no branch " << name;
    return 0;
}

// A chart block: year pillar, life palace, birth pillar year, reference by the annual branch or not.
PalaceChartData Chart(int yearPillar, int life, int pillarYear = 1984, bool annual = true) {
    // Only the year pillar, life palace, pillar year and reference switch vary; the month, day and
    // hour pillars stay fixed at 3, 5 and 9.
    PalaceChartData d;
    d.Pillars = {static_cast<int16_t>(yearPillar), 3, 5, 9};
    d.LifePalaceBranch = static_cast<int16_t>(life);
    d.BirthDate.Year = static_cast<int16_t>(pillarYear);
    // A value of 1 places the stars by the annual branch and 0 by the natal one. The invariants
    // test below shows that with 0 every year carries the same stars.
    d.i12GongShenSha = annual ? 1 : 0;
    return d;
}

// Each call uses a fresh calculator. A failing ComputeYear is only a non-fatal expectation, so the
// caller still gets the default table and further checks run.
PalaceYearTable Table(const PalaceChartData& d, int age) {
    MGong12Calc calc;
    calc.SetChartData(d);
    PalaceYearTable t;
    EXPECT_TRUE(calc.ComputeYear(age, t));
    return t;
}

// Reads only the first LuckyCount or UnluckyCount slots, because the rest of each fixed array is
// padding.
std::vector<std::string> Names(const PalaceStarRecord& p, bool lucky) {
    std::vector<std::string> out;
    const int n = lucky ? p.LuckyCount : p.UnluckyCount;
    for (int i = 0; i < n; ++i)
        out.emplace_back(StarName(lucky ? p.Lucky[static_cast<size_t>(i)] : p.Unlucky[static_cast<size_t>(i)]));
    return out;
}

// The fallback to Palaces[0] keeps the returned reference valid. The invariants test shows the
// twelve palaces always cover all twelve branches, so a real search finds its match.
const PalaceStarRecord& PalaceOf(const PalaceYearTable& t, int branch) {
    for (const PalaceStarRecord& p : t.Palaces)
        if (p.Branch == branch) return p;
    return t.Palaces[0];
}

// A rejected age must leave both the caller's table and the calculator's stored Result untouched,
// not just return false.
TEST(PalaceStars, AgesOutsideOneTo150ChangeNothing) {
    MGong12Calc calc;
    calc.SetChartData(Chart(1, 5));
    PalaceYearTable t;
    ASSERT_TRUE(calc.ComputeYear(30, t));
    const PalaceYearTable kept = t;
    for (int age : {0, 151, -5}) {
        EXPECT_FALSE(calc.ComputeYear(age, t)) << age;
        EXPECT_EQ(t, kept);
        EXPECT_EQ(calc.Result(), kept);
    }
    // Year is the pillar year plus age minus one, so the upper edge, age 150, gives 1984 + 149 =
    // 2133.
    for (int age : {1, 150}) {
        EXPECT_TRUE(calc.ComputeYear(age, t)) << age;
        EXPECT_EQ(t.Age, age);
        EXPECT_EQ(t.Year, 1984 + age - 1);
    }
}

TEST(PalaceStars, YearSetup) {
    // 甲子 year (pillar 1), life palace 卯, pillar year 1984.
    const PalaceChartData d = Chart(1, B("卯"));
    const PalaceYearTable one = Table(d, 1);
    EXPECT_EQ(one.AnnualPillar, 1);
    EXPECT_EQ(one.AnnualBranch, B("子"));
    EXPECT_EQ(one.SmallLuckBranch, B("卯"));
    EXPECT_EQ(one.LifeBranch, B("卯"));
    // Age 13 is one full twelve-year turn after age 1, so the annual and small-luck branches come
    // back to 子 and 卯.
    const PalaceYearTable thirteen = Table(d, 13);
    EXPECT_EQ(thirteen.AnnualBranch, B("子"));
    EXPECT_EQ(thirteen.SmallLuckBranch, B("卯"));
    // Age 3: the annual branch two past 子, the small-luck palace two back from 卯.
    const PalaceYearTable three = Table(d, 3);
    EXPECT_EQ(three.AnnualPillar, 3);
    EXPECT_EQ(three.AnnualBranch, B("寅"));
    EXPECT_EQ(three.SmallLuckBranch, B("丑"));
    // Life palace 亥: palace 1 is 戌, palace 11 is 子.
    const PalaceYearTable hai = Table(Chart(1, B("亥")), 1);
    EXPECT_EQ(hai.Palaces[0].Branch, B("亥"));
    EXPECT_EQ(hai.Palaces[1].Branch, B("戌"));
    EXPECT_EQ(hai.Palaces[11].Branch, B("子"));
    // Years before year 1 keep the astronomical count.
    const PalaceYearTable early = Table(Chart(1, 2, -10), 1);
    EXPECT_EQ(early.Year, -10);
    // The formula is checked for 1984 first: (1984 + 6897) % 60 = 1, which is 甲子. For -10, 6887 %
    // 60 = 47. The outer + 60 and % 60 keep the result non-negative for any year low enough to
    // make the first remainder negative.
    EXPECT_EQ(early.AnnualPillar, ((-10 + 6897) % 60 + 60) % 60);
}

TEST(PalaceStars, PlacementTableForReferenceZi) {
    // The branch of every star for r = 子, star 0 first.
    const std::vector<std::string> want{"巳", "子", "申", "丑", "卯", "巳", "辰", "寅", "未", "戌", "亥", "酉",
                                        "寅", "戌", "卯", "未", "巳", "亥", "辰", "午", "戌", "辰", "申", "申",
                                        "酉", "卯", "午", "丑", "子", "酉", "未", "酉", "寅", "卯", "未", "戌",
                                        "丑", "丑", "午", "巳", "酉", "戌", "未", "丑", "卯"};
    // The list must have exactly kCount (45) entries, so every star's placement is pinned down.
    ASSERT_EQ(want.size(), size_t(palace_stars::kCount));
    for (int s = 0; s < palace_stars::kCount; ++s)
        EXPECT_EQ(kBranchNames[static_cast<size_t>(StarBranch(s, B("子")))], want[static_cast<size_t>(s)])
            << StarName(s);

    // The palace of 巳 for a 甲子 year at age 1 (r = 子).
    const PalaceYearTable t = Table(Chart(1, B("午")), 1);
    // Names come out in ascending star index, which is why 岁破 (index 0) leads.
    EXPECT_EQ(Names(PalaceOf(t, B("巳")), false), (std::vector<std::string>{"岁破", "死符", "劫煞"}));
    EXPECT_EQ(Names(PalaceOf(t, B("巳")), true), (std::vector<std::string>{"月德"}));

    // Rules off the plain rhythm.
    struct Case {
        const char* star;
        int index;
        const char* r;
        const char* at;
    };
    // These pairs of reference branch and star do not follow a star's usual steady step, so each
    // one is pinned separately.
    for (const Case& c : std::vector<Case>{{"三刑", 14, "申", "巳"},
                                           {"三刑", 14, "戌", "丑"},
                                           {"三刑", 14, "丑", "戌"},
                                           {"岁破", 0, "午", "巳"},
                                           {"岁破", 0, "寅", "酉"},
                                           {"岁破", 0, "未", "丑"},
                                           {"孤辰", 12, "申", "亥"},
                                           {"寡宿", 13, "巳", "辰"},
                                           {"地解", 34, "亥", "午"},
                                           {"地解", 34, "寅", "申"},
                                           {"将星", 28, "午", "午"}}) {
        // Checking the name first makes a reordering of the star list fail here, rather than as a
        // confusing branch mismatch.
        ASSERT_EQ(StarName(c.index), c.star);
        EXPECT_EQ(StarBranch(c.index, B(c.r)), B(c.at)) << c.star << " for " << c.r;
    }
}

// This covers 2 × 12 × 12 charts over 150 ages each, about 43,000 tables.
TEST(PalaceStars, InvariantsOverEveryLifePalaceYearBranchAndAge) {
    for (int annual : {0, 1})
        for (int life = 0; life < 12; ++life)
            for (int year = 0; year < 12; ++year) {
                MGong12Calc calc;
                // Same pillar formula as above: 1900 + 6897 = 8797, and 8797 % 60 = 37 (庚子). So
                // year 0 starts on branch 37 % 12 = 1 (子).
                const int yearPillar = (1900 + year + 6897) % 60;
                calc.SetChartData(Chart(yearPillar, life, 1900 + year, annual != 0));
                PalaceYearTable first;
                for (int age = 1; age <= 150; ++age) {
                    PalaceYearTable t;
                    ASSERT_TRUE(calc.ComputeYear(age, t));
                    int placed = 0;
                    for (int i = 0; i < 12; ++i) {
                        const PalaceStarRecord& p = t.Palaces[static_cast<size_t>(i)];
                        // Palaces run backward from the life palace. For life palace 亥 (0), palace
                        // 1 is (0 - 1 + 12) % 12 = 11 (戌).
                        ASSERT_EQ(p.Branch, (life - i + 12) % 12);
                        ASSERT_LE(p.UnluckyCount, 6);
                        ASSERT_LE(p.LuckyCount, 5);
                        for (int k = 0; k < p.UnluckyCount; ++k) {
                            // Indices below 28 are the unlucky stars and 28 upward the lucky ones.
                            // The strictly rising order also rules out a star listed twice in one
                            // palace.
                            ASSERT_LT(p.Unlucky[size_t(k)], 28);
                            if (k > 0) {
                                ASSERT_LT(p.Unlucky[size_t(k - 1)], p.Unlucky[size_t(k)]);
                            }
                        }
                        for (int k = 0; k < p.LuckyCount; ++k) {
                            ASSERT_GE(p.Lucky[size_t(k)], 28);
                            if (k > 0) {
                                ASSERT_LT(p.Lucky[size_t(k - 1)], p.Lucky[size_t(k)]);
                            }
                        }
                        // Unused slots must stay zero, because the tables are compared whole with
                        // ==, and stray values would break the natal-reference and
                        // unchanged-result checks.
                        for (int k = p.UnluckyCount; k < PalaceStarRecord::kCapacity; ++k)
                            ASSERT_EQ(p.Unlucky[size_t(k)], 0);
                        placed += p.UnluckyCount + p.LuckyCount;
                    }
                    // The twelve palaces together hold all 45 stars. So in real charts no star is
                    // lost to the capacity limit.
                    ASSERT_EQ(placed, palace_stars::kCount);
                    if (age == 1) {
                        first = t;
                        ASSERT_EQ(t.AnnualPillar, yearPillar);
                        ASSERT_EQ(t.SmallLuckBranch, life);
                    }
                    if (annual == 0) {
                        // The natal reference: the same stars every year, while the years still move.
                        for (int i = 0; i < 12; ++i) ASSERT_EQ(t.Palaces[size_t(i)], first.Palaces[size_t(i)]);
                        // With the natal reference only the stars freeze; the annual branch still
                        // steps by one each age from the year pillar's branch.
                        ASSERT_EQ(t.AnnualBranch, (yearPillar + age - 1) % 12);
                    }
                }
            }
}

TEST(PalaceStars, AFullListDropsFurtherStarsSilently) {
    MGong12Calc calc;
    calc.SetChartData(Chart(1, 0));
    PalaceYearTable t;
    ASSERT_TRUE(calc.ComputeYear(1, t));
    // Twelve calls push star 1 into the first palace's unlucky list, more than it can hold. The
    // count stops at kCapacity and extra stars are dropped without error.
    for (int i = 0; i < 12; ++i) calc.PutStar(1, 0, false);
    const PalaceStarRecord& p = calc.Result().Palaces[0];
    EXPECT_EQ(p.UnluckyCount, PalaceStarRecord::kCapacity);
    EXPECT_EQ(p.Unlucky.back(), 1);
    // An overflow in one palace must not spill into its neighbour.
    EXPECT_EQ(calc.Result().Palaces[1], t.Palaces[1]);
}

// The line lists the lucky names, then the unlucky ones in full-width parentheses separated by 、.
TEST(PalaceStars, AnnualStarsLineOfTheLifePalace) {
    MGong12Calc calc;
    // 甲子 year, age 1, life palace 巳: lucky 月德, unlucky 岁破 死符 劫煞.
    calc.SetChartData(Chart(1, B("巳")));
    EXPECT_EQ(AnnualSpiritStarsLine(calc, 1), "流年神煞：月德（岁破、死符、劫煞）");
    // Life palace 子 at r = 子: 太岁 and 将星 among others.
    calc.SetChartData(Chart(1, B("子")));
    EXPECT_EQ(AnnualSpiritStarsLine(calc, 1), "流年神煞：将星（太岁）");
    // Find a life palace with no star at all and one with only unlucky stars.
    std::set<std::string> forms;
    // Palaces[0] is the life palace, so its counts tell which form the line should take.
    for (int life = 0; life < 12; ++life) {
        calc.SetChartData(Chart(1, life));
        const std::string line = AnnualSpiritStarsLine(calc, 1);
        const PalaceStarRecord& p = calc.Result().Palaces[0];
        if (p.LuckyCount == 0 && p.UnluckyCount > 0) {
            // rfind with position 0 tests for a prefix: the lucky part is empty, but the opening
            // parenthesis still follows the colon directly.
            EXPECT_EQ(line.rfind("流年神煞：（", 0), 0u) << line;
        }
        if (p.LuckyCount == 0 && p.UnluckyCount == 0) {
            EXPECT_EQ(line, "流年神煞：");
        }
    }
    // Age 0 is outside 1 to 150, and the line comes back empty rather than as a bare heading.
    EXPECT_EQ(AnnualSpiritStarsLine(calc, 0), "");
}

TEST(PalaceStarTexts, EveryStarHasItsOwnText) {
    EXPECT_EQ(CheckAllTextUses(), std::vector<std::string>{});
    EXPECT_EQ(palace_stars::StarText(0), "岁破：主谋事不成，兼破耗。");
    EXPECT_EQ(palace_stars::StarText(28), "将星：掌权司印，文武两相宜。");
    std::set<std::string> seen;
    for (int s = 0; s < palace_stars::kCount; ++s) {
        const std::string text = palace_stars::StarText(s);
        const std::string head = std::string(StarName(s)) + "：";
        EXPECT_EQ(text.rfind(head, 0), 0u) << text;
        ASSERT_GE(text.size(), 3u);
        EXPECT_EQ(text.substr(text.size() - 3), "。") << text;
        EXPECT_TRUE(seen.insert(text).second) << "repeated: " << text;
        for (const char* mark : {"TODO", "FIXME", "待补", "XXX", "？？", "...", "……"})
            EXPECT_EQ(text.find(mark), std::string::npos) << text;
        // The 'A' to 'z' range also catches the ASCII punctuation between the upper- and
        // lower-case letters.
        for (char c : text) EXPECT_FALSE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'z')) << text;
        // 8 to 30 characters after the colon (three UTF-8 bytes each).
        const size_t body = (text.size() - head.size()) / 3;
        EXPECT_GE(body, 8u) << text;
        EXPECT_LE(body, 30u) << text;
    }
    // Index 45 equals kCount, one past the last star, and gives an empty text.
    EXPECT_EQ(palace_stars::StarText(45), "");
}

}  // namespace

}  // namespace qorvel
