/*
 * Maps a year pillar and an hour pillar to the two string-table ids of the two-ends report and
 * joins their texts. The static checks tie the named first and last ids to the bank bases. This
 * keeps the 10 × 60 reading blocks and the 10 × 10 verdicts laid out as the arithmetic below
 * expects.
 */
#include "judgement/two_ends_pincers.h"

#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {

namespace {

QORVEL_TEXT_USES(kTwoEndsPincersTexts, StringIds(text_id::TwoEndsGuiHourGuiChou, text_id::TwoEndsRenHourRenXu),
                 StringIds(text_id::TwoEndsVerdictGuiGui, text_id::TwoEndsVerdictRenRen));

static_assert(text_id::TwoEndsGuiHourGuiChou == kTwoEndsReadingFirst);
static_assert(text_id::TwoEndsRenHourRenXu == kTwoEndsReadingFirst + 599);
static_assert(text_id::TwoEndsVerdictGuiGui == kTwoEndsVerdictFirst);
static_assert(text_id::TwoEndsVerdictRenRen == kTwoEndsVerdictFirst + 99);

}  // namespace

TwoEndsPincersIds TwoEndsPincersTextIds(int yearPillar, int hourPillar) {
    const int yearStem = FloorMod(yearPillar, 10);
    const int hour = FloorMod(hourPillar, 60);
    const int hourStem = hour % 10;
    const int branch = hour % 12;
    // Yang pillars are odd and hold 子 1, 寅 3 … 戌 11; yin ones hold 丑 2, 卯 4 … 酉 10 and 亥 0.
    const int place = (hour % 2 == 1) ? (branch - 1) / 2 : (branch == 0 ? 5 : branch / 2 - 1);
    return {kTwoEndsReadingFirst + 60 * yearStem + 6 * hourStem + place,
            kTwoEndsVerdictFirst + 10 * yearStem + hourStem};
}

std::string TwoEndsPincersText(int yearPillar, int hourPillar) {
    const TwoEndsPincersIds ids = TwoEndsPincersTextIds(yearPillar, hourPillar);
    return LoadStr(ids.reading) + LoadStr(ids.verdict);
}

}  // namespace qorvel::judgement
