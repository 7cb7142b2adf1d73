#include "topics/ancestral_graves.h"

#include <string_view>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/rule_list.h"
#include "platform/num_util.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::topics {
namespace {

// Stems (0 = 癸) and branches (0 = 亥) by name.
enum : int { sGui, sJia, sYi, sBing, sDing, sWu, sJi, sGeng, sXin, sRen };
enum : int { bHai, bZi, bChou, bYin, bMao, bChen, bSi, bWu, bWei, bShen, bYou, bXu };

// The main-qi stem of each branch.
constexpr std::array<int, 12> kMainQiStem{sRen, sGui, sJi, sJia, sYi, sWu, sBing, sDing, sJi, sGeng, sXin, sWu};

// The 文昌 branches of each grave stem (a second entry of -1: one branch only).
constexpr std::array<std::array<int, 2>, 10> kLiteraryBranches{{
    {bMao, -1},   // 癸
    {bSi, bWu},   // 甲
    {bSi, bWu},   // 乙
    {bShen, -1},  // 丙
    {bYou, -1},   // 丁
    {bShen, -1},  // 戊
    {bYou, -1},   // 己
    {bHai, -1},   // 庚
    {bZi, -1},    // 辛
    {bYin, -1},   // 壬
}};

// By the frame of the year branch (branch mod 4: 亥卯未, 申子辰, 巳酉丑,
// 寅午戌): the 驿马, 华盖 and 将星 branches, and the frame's stem.
struct FrameStars {
    int horse, canopy, general, stem;
};
constexpr std::array<FrameStars, 4> kFrameStars{{
    {bSi, bWei, bMao, sJia},     // 亥卯未
    {bYin, bChen, bZi, sRen},    // 申子辰
    {bHai, bChou, bYou, sGeng},  // 巳酉丑
    {bShen, bXu, bWu, sBing},    // 寅午戌
}};

// The character of each year branch that the 月德 piece compares with the
// names of the day stem and the day branch.
constexpr std::array<std::string_view, 12> kMoonCharacter{"乙", "巳", "庚", "丁", "申", "壬",
                                                          "辛", "亥", "甲", "癸", "寅", "丙"};

// The ten gods that make a grave lucky for the person: 比肩 食神 正财 正官 正印.
bool LuckyTenGod(int t) { return t == 0 || t == 2 || t == 5 || t == 7 || t == 9; }

// d(a, b) of two elements is 2 or 3: one controls the other.
bool Adverse(int a, int b) {
    const int d = FloorMod(a - b, 5);
    return d == 2 || d == 3;
}

const judgement::BankIndex& Bank() {
    static const judgement::BankIndex bank(TextResource::Named(kGraveBank));
    return bank;
}
const std::string& Piece(std::string_view key) { return Bank().Text(key); }

// The key of the pillar pieces: "M.good" ..
constexpr std::array<std::string_view, 3> kPillarKeys{"M", "D", "H"};

}  // namespace

QORVEL_TEXT_USES(kAncestralGraveTexts,
                 ResourceSections(std::string(kGraveBank),
                                  {"[name.0]", "[name.1]", "[name.2]",  "[name.3]",  "[lucky]",  "[unlucky]",
                                   "[M.good]", "[M.bad]",  "[M.keep]",  "[D.good]",  "[D.bad]",  "[D.keep]",
                                   "[H.good]", "[H.bad]",  "[H.keep]",  "[hurting]", "[seven]",  "[wenchang]",
                                   "[horse]",  "[canopy]", "[general]", "[doctor]",  "[heaven]", "[moon]"}),
                 ResourceSections(std::string(kGraveBank),
                                  {"[direction.0]", "[direction.1]", "[direction.2]", "[direction.3]", "[direction.4]",
                                   "[direction.5]", "[direction.6]", "[direction.7]", "[direction.8]",
                                   "[direction.9]"}));

int AncestralGraveStem(int yearStem, int yearBranch, Grave grave) {
    const int mainQi = kMainQiStem[static_cast<size_t>(FloorMod(yearBranch, 12))];
    switch (grave) {
        case Grave::Father: return FloorMod(yearStem, 10);
        case Grave::Mother: return mainQi;
        case Grave::Grandfather: return FloorMod(yearStem + 4, 10);
        case Grave::Grandmother: return FloorMod(mainQi + 2, 10);
    }
    return FloorMod(yearStem, 10);
}

std::string AncestralGraveSentence(const ChartResults& r, Grave grave) {
    const auto stem = [&r](int p) { return PillarStem(r.Pillars[static_cast<size_t>(p)]); };
    const auto branch = [&r](int p) { return PillarBranch(r.Pillars[static_cast<size_t>(p)]); };
    const int year = PillarPos::Year, month = PillarPos::Month, day = PillarPos::Day, hour = PillarPos::Hour;
    const int k = static_cast<int>(grave);
    const int g = AncestralGraveStem(stem(year), branch(year), grave);
    const int ge = StemElement(g);

    std::string text = Piece("name." + std::to_string(k));
    text += Piece(LuckyTenGod(TenGodOf(g, stem(day))) ? "lucky" : "unlucky");
    text += Piece("direction." + std::to_string(g));
    text += "。";

    const std::array<int, 3> places{month, day, hour};
    for (size_t i = 0; i < places.size(); ++i) {
        const int p = places[i];
        const bool stemAdverse = Adverse(ge, StemElement(stem(p)));
        const bool branchAdverse = Adverse(ge, BranchElement(branch(p)));
        const char* verdict = stemAdverse && branchAdverse ? "bad" : (stemAdverse || branchAdverse ? "keep" : "good");
        text += Piece(std::string(kPillarKeys[i]) + "." + verdict);
    }

    const int monthGod = TenGodOf(g, stem(month));
    if (monthGod == 3) text += Piece("hurting");
    if (monthGod == 6) text += Piece("seven");

    for (int b : kLiteraryBranches[static_cast<size_t>(g)])
        if (b == branch(day)) text += Piece("wenchang");

    if (grave == Grave::Father) {
        const int yb = branch(year), db = branch(day), ds = stem(day);
        const FrameStars& frame = kFrameStars[static_cast<size_t>(FloorMod(yb, 4))];
        if (db == frame.horse) text += Piece("horse");
        if (db == frame.canopy) text += Piece("canopy");
        if (db == frame.general) text += Piece("general");
        if (db == FloorMod(yb - 1, 12)) text += Piece("doctor");
        if (ds == frame.stem) text += Piece("heaven");
        const std::string_view moon = kMoonCharacter[static_cast<size_t>(FloorMod(yb, 12))];
        if (moon == BranchName(db) || moon == StemName(ds)) text += Piece("moon");
    }
    return text;
}

std::array<std::string, 4> AncestralGraveSentences(const ChartResults& r) {
    return {AncestralGraveSentence(r, Grave::Father), AncestralGraveSentence(r, Grave::Mother),
            AncestralGraveSentence(r, Grave::Grandfather), AncestralGraveSentence(r, Grave::Grandmother)};
}

}  // namespace qorvel::topics
