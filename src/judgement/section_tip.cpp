/*
 * Gives each judgement section's closing tip as its string-table text between two "※" marks. The
 * tips sit in one table in section order. A compile-time check keeps their ids consecutive, so the
 * single range from the first tip to the last covers exactly these twelve texts.
 */
#include "judgement/section_tip.h"

#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace {

constexpr int kTipIds[kSectionTipCount] = {
    text_id::TipElementBalance, text_id::TipDayAndHour, text_id::TipClimate,         text_id::TipTenGodPlacement,
    text_id::TipBoneWeight,     text_id::TipCharacter,  text_id::TipCareerAndWealth, text_id::TipOfficeAndFame,
    text_id::TipMarriage,       text_id::TipFamily,     text_id::TipHealth,          text_id::TipClosingAdvice,
};

// The tips are declared below as one id range.
constexpr bool TipIdsFollowEachOther() {
    for (int i = 1; i < kSectionTipCount; ++i)
        if (kTipIds[i] != kTipIds[0] + i) return false;
    return true;
}
static_assert(TipIdsFollowEachOther(), "the section tips must keep consecutive ids");

}  // namespace

QORVEL_TEXT_USES(kSectionTipTexts, StringIds(text_id::TipElementBalance, text_id::TipClosingAdvice));

std::string SectionTip(int index) {
    // A negative or too large index gives an empty string instead of reading outside the table.
    if (index < 0 || index >= kSectionTipCount) return std::string();
    return "※" + LoadStr(kTipIds[index]) + "※";
}

}  // namespace qorvel
