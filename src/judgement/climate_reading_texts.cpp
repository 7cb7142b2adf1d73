/*
 * Names the climate reading's two resources and their section keys, and declares to the text
 * completeness check every section each bank must hold.
 */
#include "judgement/climate_reading_texts.h"

#include "judgement/climate_useful_stems.h"
#include "platform/num_util.h"
#include "texts/text_completeness.h"

namespace qorvel {

namespace judgement {

namespace {

// Section i of the 120, in the order s, then m.
std::string KeyOfSection(int i) { return ClimateReadingKey(i / 12, i % 12); }

}  // namespace

// Section numbers 0..71 are day stems 0..5 in QT01, and 72..119 are day stems 6..9 in QT02. For
// example, 75 gives s 6, m 3 and the key [63].
QORVEL_TEXT_USES(kClimateReadingTexts, ResourceSections("QT01", MakeKeys(0, 6 * 12 - 1, KeyOfSection)),
                 ResourceSections("QT02", MakeKeys(6 * 12, 10 * 12 - 1, KeyOfSection)));

std::string ClimateReadingResource(int s) { return FloorMod(s, 10) > 5 ? "QT02" : "QT01"; }

std::string ClimateReadingKey(int s, int m) {
    return "[" + std::to_string(FloorMod(s, 10)) + std::to_string(FloorMod(m, 12)) + "]";
}

std::string ClimateOpeningLine(int s, int m) { return "调候用神：" + ClimateUsefulStemNames(s, m) + "。"; }

}  // namespace judgement

}  // namespace qorvel
