// The 行年 star of a year of life.
#include "judgement/luck_year_star.h"

#include <array>

#include "platform/num_util.h"
#include "texts/text_completeness.h"
#include "texts/text_resource.h"

namespace qorvel::judgement {
namespace {

// Names the bank this file reads: XINGNIAN, sections 0 to 8, lines trimmed on the right as in the
// lookup below.
QORVEL_TEXT_USES(kAgeYearStarTexts, ResourceSections("XINGNIAN", NumberedKeys(0, 8), {SectionRules::Trim::Right}));

constexpr std::array<int, 9> kMaleOrder{0, 1, 2, 3, 4, 5, 6, 7, 8};
// For a woman, age 1 gives star 6, age 2 gives star 5, and age 10 gives star 6 again.
constexpr std::array<int, 9> kFemaleOrder{6, 5, 8, 7, 1, 0, 4, 3, 2};

}  // namespace

int AgeYearStarIndex(bool male, int age) {
    // The floor mod keeps ages 0 and below in range: age 0 gives 8.
    const auto i = static_cast<size_t>(FloorMod(age - 1, 9));
    return male ? kMaleOrder[i] : kFemaleOrder[i];
}

std::string AgeYearStarText(bool male, int age) {
    const auto lines =
        TextResource::Named("XINGNIAN")
            .Section("[" + std::to_string(AgeYearStarIndex(male, age)) + "]", {SectionRules::Trim::Right});
    std::string text;
    // If the section is missing, the text is empty.
    if (!lines) return text;
    for (const std::string& line : *lines) {
        if (!text.empty()) text += "\r\n";
        text += line;
    }
    return text;
}

}  // namespace qorvel::judgement
