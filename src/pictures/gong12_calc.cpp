/*
 * Places the 45 annual spirit stars into the twelve palaces of one age. ComputeYear resets the
 * kept table and sets its year from the birth year and the age. SetupYear then fills the palace
 * branches and the annual and small-luck branches, and PlacePalaceStars puts each star into the
 * palace whose branch StarBranch gives it. AnnualSpiritStarsLine reads only the life palace of the
 * result. Names come from the rule table and explanations from the string table.
 */
#include "pictures/gong12_calc.h"

#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace palace_stars {

namespace {

// How a star's branch follows the reference branch r.
enum class Rule : uint8_t {
    Plus,   // r + k
    Minus,  // k - r
    Mod4,   // by r mod 4: 亥卯未, 申子辰, 巳酉丑, 寅午戌
    Mod3,   // by r mod 3: 寅申巳亥, 子午卯酉, 辰戌丑未
    Div3,   // by r div 3: 亥子丑, 寅卯辰, 巳午未, 申酉戌
    Pairs,  // ((r + 1) mod 12) div 2 + 7
    Punish  // the twelve-entry 三刑 table
};

// Branch indexes: 0 亥 1 子 2 丑 3 寅 4 卯 5 辰 6 巳 7 午 8 未 9 申 10 酉 11 戌.
struct StarRule {
    std::string_view Name;
    Rule Kind;
    std::array<int8_t, 4> Values;  // k for Plus and Minus, else the branch of each group
};

// The order of this table fixes each star's number and text id. It also fixes its kind: stars
// before kFirstLucky are unlucky, the rest lucky. For Mod4, Mod3 and Div3, Values[i] is the branch
// of group i.
constexpr std::array<StarRule, kCount> kStars{{
    {"岁破", Rule::Mod3, {10, 6, 2, 0}}, {"太岁", Rule::Plus, {0}},           {"白虎", Rule::Plus, {8}},
    {"晦气", Rule::Plus, {1}},           {"贯索", Rule::Plus, {3}},           {"死符", Rule::Plus, {5}},
    {"五鬼", Rule::Plus, {4}},           {"丧门", Rule::Plus, {2}},           {"暴败", Rule::Plus, {7}},
    {"天狗", Rule::Plus, {10}},          {"病符", Rule::Plus, {11}},          {"桃花", Rule::Mod4, {1, 10, 7, 4}},
    {"孤辰", Rule::Div3, {3, 6, 9, 0}},  {"寡宿", Rule::Div3, {11, 2, 5, 8}}, {"三刑", Rule::Punish, {0}},
    {"六害", Rule::Minus, {9}},          {"劫煞", Rule::Mod4, {9, 6, 3, 0}},  {"亡神", Rule::Mod4, {3, 0, 9, 6}},
    {"华盖", Rule::Mod4, {8, 5, 2, 11}}, {"灾煞", Rule::Mod4, {10, 7, 4, 1}}, {"豹尾", Rule::Mod4, {2, 11, 8, 5}},
    {"披头", Rule::Minus, {6}},          {"大煞", Rule::Plus, {8}},           {"指背", Rule::Mod4, {0, 9, 6, 3}},
    {"披麻", Rule::Plus, {9}},           {"卒暴", Rule::Plus, {3}},           {"囚狱", Rule::Mod4, {10, 7, 4, 1}},
    {"阴煞", Rule::Mod4, {5, 2, 11, 8}}, {"将星", Rule::Mod4, {4, 1, 10, 7}}, {"天德", Rule::Plus, {9}},
    {"紫微", Rule::Plus, {7}},           {"天喜", Rule::Minus, {11}},         {"驿马", Rule::Mod4, {6, 3, 0, 9}},
    {"红鸾", Rule::Minus, {5}},          {"地解", Rule::Pairs, {0}},          {"八座", Rule::Minus, {0}},
    {"玉堂", Rule::Minus, {3}},          {"岁合", Rule::Minus, {3}},          {"月空", Rule::Plus, {6}},
    {"月德", Rule::Plus, {5}},           {"福星", Rule::Plus, {9}},           {"天解", Rule::Minus, {0}},
    {"龙德", Rule::Plus, {7}},           {"太阳", Rule::Plus, {1}},           {"太阴", Rule::Plus, {3}},
}};

// 三刑 by r: 亥 亥, 子 卯, 丑 戌, 寅 巳, 卯 子, 辰 辰, 巳 申, 午 午, 未 丑, 申 巳, 酉 酉, 戌 丑.
constexpr std::array<int8_t, 12> kPunishment{0, 4, 11, 6, 1, 5, 9, 7, 2, 6, 10, 2};

}  // namespace

QORVEL_TEXT_USES(kPalaceStarTexts, StringIds(text_id::PalaceStarSuiPo, text_id::PalaceStarTaiYin));

// StarText adds the star number to kFirstTextId, so the ids must run consecutively from the first
// star to the last; the build stops if they don't.
static_assert(text_id::PalaceStarSuiPo == kFirstTextId && text_id::PalaceStarTaiYin == kFirstTextId + kCount - 1);

std::string StarText(int star) { return star >= 0 && star < kCount ? LoadStr(kFirstTextId + star) : std::string(); }

std::string_view StarName(int star) {
    return star >= 0 && star < kCount ? kStars[static_cast<size_t>(star)].Name : std::string_view();
}

// Unlike StarName, this does no range check on star; PlacePalaceStars passes only 0..44. Worked
// example: 桃花 (Mod4, {1, 10, 7, 4}) with r = 1 (子) gives 1 mod 4 = 1, so branch 10 (酉). Pairs with
// r = 1 gives 2 / 2 + 7 = 8 (未).
int StarBranch(int star, int r) {
    const StarRule& s = kStars[static_cast<size_t>(star)];
    r = FloorMod(r, 12);
    switch (s.Kind) {
        case Rule::Plus: return FloorMod(r + s.Values[0], 12);
        case Rule::Minus: return FloorMod(s.Values[0] - r, 12);
        case Rule::Mod4: return s.Values[static_cast<size_t>(r % 4)];
        case Rule::Mod3: return s.Values[static_cast<size_t>(r % 3)];
        case Rule::Div3: return s.Values[static_cast<size_t>(r / 3)];
        case Rule::Pairs: return FloorMod((r + 1) % 12 / 2 + 7, 12);
        case Rule::Punish: return kPunishment[static_cast<size_t>(r)];
    }
    // Reached only for a Kind value outside the enum.
    return 0;
}

}  // namespace palace_stars

std::string AnnualSpiritStarsLine(MGong12Calc& calc, int age) {
    PalaceYearTable t;
    // A rejected age yields an empty line rather than stars from the previously kept table.
    if (!calc.ComputeYear(age, t)) return {};
    const PalaceStarRecord& life = t.Palaces[0];
    std::string line = "流年神煞：";
    for (int i = 0; i < life.LuckyCount; ++i) {
        if (i > 0) line += "、";
        line += palace_stars::StarName(life.Lucky[static_cast<size_t>(i)]);
    }
    if (life.UnluckyCount > 0) {
        line += "（";
        for (int i = 0; i < life.UnluckyCount; ++i) {
            if (i > 0) line += "、";
            line += palace_stars::StarName(life.Unlucky[static_cast<size_t>(i)]);
        }
        line += "）";
    }
    return line;
}

bool MGong12Calc::ComputeYear(int age, PalaceYearTable& out) {
    // Checked before result_ is touched, so a rejected age leaves the kept table as it was.
    if (age < 1 || age > 150) return false;
    result_ = PalaceYearTable{};
    // Nominal age: age 1 is the birth year itself, so birth year Y with age 3 gives Y + 2.
    result_.Year = static_cast<int16_t>(data_.BirthDate.Year + age - 1);
    SetupYear();
    PlacePalaceStars();
    out = result_;
    return true;
}

void MGong12Calc::SetupYear() {
    PalaceYearTable& t = result_;
    const int life = static_cast<uint8_t>(data_.LifePalaceBranch) % 12;
    t.LifeBranch = static_cast<uint8_t>(life);
    // Recomputed from Year, so it equals the age passed to ComputeYear.
    t.Age = static_cast<int16_t>(t.Year - data_.BirthDate.Year + 1);
    t.AnnualPillar = static_cast<int16_t>(FloorMod(t.Year + 6897, 60));
    const int yearBranch = FloorMod(data_.Pillars[0], 12);
    const int annualBranch = t.AnnualPillar % 12;
    // The small-luck branch moves back from the life branch by as many branches as the annual
    // branch lies past the birth year's branch. For example, life 3, birth year branch 1 and
    // annual branch 4 give 3 − 3 = 0.
    t.SmallLuckBranch = static_cast<uint8_t>(FloorMod(life - FloorMod(annualBranch - yearBranch, 12), 12));
    t.AnnualBranch = static_cast<uint8_t>(annualBranch);
    for (int i = 0; i < 12; ++i)
        t.Palaces[static_cast<size_t>(i)].Branch = static_cast<uint8_t>(FloorMod(life - i, 12));
}

void MGong12Calc::PutStar(int star, int branch, bool lucky) {
    // The inverse of SetupYear's mapping: branch b lies in palace (life − b) mod 12. For example,
    // life 3 and branch 11 give palace 4.
    PalaceStarRecord& p = result_.Palaces[static_cast<size_t>(FloorMod(result_.LifeBranch - branch, 12))];
    auto& list = lucky ? p.Lucky : p.Unlucky;
    uint8_t& count = lucky ? p.LuckyCount : p.UnluckyCount;
    // Once a palace holds ten stars of a kind, further stars of that kind are dropped without
    // notice.
    if (count >= PalaceStarRecord::kCapacity) return;
    list[count++] = static_cast<uint8_t>(star);
}

void MGong12Calc::PlacePalaceStars() {
    // When i12GongShenSha is zero, the reference is the birth year's branch, so every age gets the
    // same star branches.
    const int r = data_.i12GongShenSha != 0 ? result_.AnnualBranch : FloorMod(data_.Pillars[0], 12);
    for (int star = 0; star < palace_stars::kCount; ++star)
        PutStar(star, palace_stars::StarBranch(star, r), star >= palace_stars::kFirstLucky);
}

}  // namespace qorvel
