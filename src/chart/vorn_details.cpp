// The chart details of a cast, and the engine's spirit-star and hexagram
// services: each member forwards to the rules in chartdata.
#include <string>
#include <utility>

#include "chart/vorn_ex.h"
#include "chartdata/chart_details.h"
#include "chartdata/liu_yaomp.h"
#include "chartdata/spirit_stars.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "platform/rich_text_sink.h"

namespace qorvel {

namespace {

// FormatHeading fills %s for the given section, followed by a full-width colon.
constexpr std::string_view kHeadingForm = "%s：";

}  // namespace

// The hexagram section is optional: selgua 0 starts from the year stem, any other value from the
// year branch. The chart details are composed every time, so StarFlags, StarSign, StarTexts and
// Wonders are stored even when the spirit-star section is off. The spirit-star text is written
// only when that section is on.
void CVornEx::WriteChartDetails() {
    if (Settings.SectionOn(SectionPos::LifetimeHexagram)) {
        CLiuYaomp hexagram(Results.Pillars);
        WorkText = judgement::FormatHeading(kHeadingForm, SectionPos::LifetimeHexagram);
        WorkText += Settings.selgua == 0 ? "(用年干起)" : "(用年支起)";
        judgement::WriteHeading(OutEdit, WorkText, clBlue);
        WorkText = hexagram.LifetimeHexagramText(Results.Pillars[PillarPos::Year], LunarDate, Settings.selgua);
        judgement::WriteSectionText(OutEdit, WorkText);
    }

    ChartDetailsInput in;
    in.Pillars = Results.Pillars;
    in.IsMale = Input.IsMale != 0;
    in.YangRen = Settings.yangren;
    in.CalcDate = CalcDate;
    in.BirthJD = BirthJD;
    in.MidTermJD = MidTermJD;
    in.LinePrefix = LinePrefix;
    ChartDetails details = ComposeChartDetails(in);
    Results.StarFlags = details.StarFlags;
    Results.StarSign = details.StarSign;
    StarTexts = std::move(details.StarTexts);
    Wonders = details.Wonders;
    WorkText = std::move(details.Text);

    if (Settings.SectionOn(SectionPos::SpiritStars)) {
        judgement::WriteHeading(OutEdit, judgement::FormatHeading(kHeadingForm, SectionPos::SpiritStars), clBlue);
        WorkText += SpiritStarsTip();
        judgement::WriteSectionText(OutEdit, WorkText);
    }

    MarkRelations();
    SummariseRelations();
}

// The star chart is rebuilt on every call from the pillars, the sex and yangren. k is reduced with
// FloorMod to pick a StarFlags entry: k 5 uses entry 1, k -1 uses entry 3.
std::string CVornEx::PillarSpiritStars(int p, int k) {
    const stars::StarChart chart = stars::StarChartOf(Results.Pillars, Input.IsMale != 0, Settings.yangren);
    return stars::PillarSpiritStars(chart, p, k, Results.StarFlags[static_cast<size_t>(FloorMod(k, 4))]);
}

// Fills flags and roles for pillar p against the rebuilt star chart and the chart's role elements.
void CVornEx::PillarStarFlags(int p, std::array<uint8_t, kSpiritStarCount>& flags,
                              std::array<uint8_t, kSpiritStarCount>& roles) const {
    const stars::StarChart chart = stars::StarChartOf(Results.Pillars, Input.IsMale != 0, Settings.yangren);
    stars::PillarStarFlags(chart, Results.RoleElements, p, flags, roles);
}

int CVornEx::ElementRoleOf(int value, int kind) const {
    return stars::ElementRoleOf(Results.RoleElements, value, kind);
}

// The test takes the year from CalcDate, the moment the chart was cast for.
int CVornEx::ChartHexagramTest() const {
    return qorvel::ChartHexagramTest(Results.Pillars, CalcDate.Year, Input.IsMale != 0);
}

}  // namespace qorvel
