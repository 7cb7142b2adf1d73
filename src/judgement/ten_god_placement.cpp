/*
 * Builds the ten-god placement section: it writes the blue heading to the pane, then composes the
 * body into out.Text. Each pillar's stem and main-qi branch are named by their ten god relative to
 * the day stem, with the reading for that god in that pillar. The stem-over-branch readings of the
 * year, month and hour pillars follow, each distinct pairing once.
 */
#include "judgement/ten_god_placement.h"

#include <array>
#include <string>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {
namespace {

constexpr std::array<std::string_view, 4> kPillarNames{"年", "月", "日", "时"};

std::string_view Name(int g) { return kTenGodNames[static_cast<size_t>(FloorMod(g, 10))]; }

}  // namespace

QORVEL_TEXT_USES(kTenGodPlacementTexts, StringIds(text_id::PeerInYearPillar, text_id::DirectSealInHourPillar),
                 StringIds(text_id::PeerOverPeer, text_id::DirectSealOverDirectSeal));

// g is reduced modulo 10 and p is masked to 0..3; for example g = 3, p = 2 gives PeerInYearPillar
// + 14.
int TenGodInPillarTextId(int g, int p) { return text_id::PeerInYearPillar + 4 * FloorMod(g, 10) + (p & 3); }

// Both values are reduced modulo 10, so the offsets span 0..99; for example s = 4, b = 7 gives
// PeerOverPeer + 47.
int TenGodPairTextId(int s, int b) { return text_id::PeerOverPeer + 10 * FloorMod(s, 10) + FloorMod(b, 10); }

void WriteTenGodPlacement(const ChartContext& chart, SectionOutput& out) {
    WriteHeading(out.Pane, FormatHeading("%s：", SectionPos::TenGodPlacement), clBlue);
    const ChartResults& r = chart.Results;
    const std::string lineStart = "  " + chart.Facts.LinePrefix;
    const int dayStem = PillarStem(r.Pillars[PillarPos::Day]);

    std::string text = lineStart;
    for (int p = 0; p < 4; ++p) {
        const int pillar = r.Pillars[static_cast<size_t>(p)];
        const int s = TenGodOf(dayStem, PillarStem(pillar));
        const int b = TenGodOf(dayStem, MainQiStem(PillarBranch(pillar)));
        const std::string_view place = kPillarNames[static_cast<size_t>(p)];
        // The day stem is the chart's own reference, so the day line speaks of its branch only.
        if (p == PillarPos::Day) {
            text.append("日支为").append(Name(b)).append("，").append(LoadStr(TenGodInPillarTextId(b, p)));
        } else if (s == b) {
            text.append(place).append("干和").append(place).append("支都是").append(Name(s)).append("，");
            text.append(LoadStr(TenGodInPillarTextId(s, p)));
        } else {
            text.append(place).append("干为").append(Name(s)).append("，").append(LoadStr(TenGodInPillarTextId(s, p)));
            text.append(place).append("支为").append(Name(b)).append("，").append(LoadStr(TenGodInPillarTextId(b, p)));
        }
        text.append("\r\n");
        // The hour line gets no prefix after it, because each pairing line adds its own.
        if (p < 3) text.append(lineStart);
    }

    // There is one flag per key 10·s + b, so a pairing shared by two pillars is read once; for
    // example, year and hour both 2 over 5 share key 25.
    std::array<bool, 100> written{};
    for (const int p : {PillarPos::Year, PillarPos::Month, PillarPos::Hour}) {
        const int s = FloorMod(r.Stems[static_cast<size_t>(p)].TenGod, 10);
        const int b = FloorMod(r.Branches[static_cast<size_t>(p)].TenGod, 10);
        const size_t key = static_cast<size_t>(10 * s + b);
        if (written[key]) continue;
        text.append(lineStart).append(LoadStr(TenGodPairTextId(s, b))).append("\r\n");
        written[key] = true;
    }

    text.append("\r\n");
    out.Text = std::move(text);
}

}  // namespace qorvel::judgement
