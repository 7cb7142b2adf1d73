/*
 * Turns a day stem and a month branch into ids in two string-table banks and loads their texts.
 * Each bank gives every stem a block of 20 ids, of which the first twelve hold its months. Only
 * those twelve per stem are declared as used, and the static checks pin the last id of each bank
 * to that layout.
 */
#include "judgement/useful_god_texts.h"

#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {

namespace {

// Each day stem's twelve months are consecutive ids, the stems 20 apart.
constexpr int kStemStep = 20;
constexpr int kClimateFirst = text_id::ClimateGodJiaYin;  // 甲 (s' = 1) in 寅
constexpr int kClassicFirst = text_id::ClassicGodGuiHai;  // 癸 (s = 0) in 亥
static_assert(text_id::ClimateGodGuiChou == kClimateFirst + 9 * kStemStep + 11, "climate ids: 甲寅 .. 癸丑");
static_assert(text_id::ClassicGodRenXu == kClassicFirst + 9 * kStemStep + 11, "classical ids: 癸亥 .. 壬戌");

TextUse MonthsOf(int first, int stemIndex) {
    return StringIds(first + kStemStep * stemIndex, first + kStemStep * stemIndex + 11);
}

}  // namespace

QORVEL_TEXT_USES(kUsefulGodTexts, MonthsOf(kClimateFirst, 0), MonthsOf(kClimateFirst, 1), MonthsOf(kClimateFirst, 2),
                 MonthsOf(kClimateFirst, 3), MonthsOf(kClimateFirst, 4), MonthsOf(kClimateFirst, 5),
                 MonthsOf(kClimateFirst, 6), MonthsOf(kClimateFirst, 7), MonthsOf(kClimateFirst, 8),
                 MonthsOf(kClimateFirst, 9), MonthsOf(kClassicFirst, 0), MonthsOf(kClassicFirst, 1),
                 MonthsOf(kClassicFirst, 2), MonthsOf(kClassicFirst, 3), MonthsOf(kClassicFirst, 4),
                 MonthsOf(kClassicFirst, 5), MonthsOf(kClassicFirst, 6), MonthsOf(kClassicFirst, 7),
                 MonthsOf(kClassicFirst, 8), MonthsOf(kClassicFirst, 9));

int ClimateGodTextId(int s, int m) {
    // For example, s = 0 (癸) and m = 2 (丑) give kClimateFirst + 9·20 + 11, the last climate id.
    const int stemFromJia = FloorMod(s - 1, 10);  // 甲 0 .. 癸 9
    return kClimateFirst + kStemStep * stemFromJia + FloorMod(m - 3, 12);
}

// Unlike the climate bank, this one starts at s = 0 and m = 0, so no shift is applied.
int ClassicGodTextId(int s, int m) { return kClassicFirst + kStemStep * FloorMod(s, 10) + FloorMod(m, 12); }

std::string ClimateGodText(int s, int m) { return LoadStr(ClimateGodTextId(s, m)); }

std::string ClassicGodText(int s, int m) {
    const std::string text = LoadStr(ClassicGodTextId(s, m));
    const size_t at = text.find('_');
    // A "_" at the very end of the text leaves an empty result.
    return at == std::string::npos ? text : text.substr(at + 1);
}

}  // namespace qorvel::judgement
