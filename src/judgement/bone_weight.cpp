/*
 * Computes the bone weight. BoneWeightKeys turns a chart into four 1-based keys, BonePartWeight
 * reads each key from its block of BoneWeightTable, and the sum in 钱 picks a verdict by string id.
 * WriteBoneWeight repeats the per-part lookup so it can list each part's weight, puts the composed
 * body into out.Text and returns the total through its out parameter.
 */
#include "judgement/bone_weight.h"

#include <algorithm>
#include <string>

#include "chartdata/stem_branch.h"
#include "judgement/explain_filter.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {
namespace {

// start is the index of the block's first entry in BoneWeightTable, and count is the number of
// keys in the block. The four blocks in kBlocks are contiguous: 0+60, 60+12, 72+30 and 102+12
// cover all 114 entries.
struct Block {
    int start, count;
};
constexpr std::array<Block, 4> kBlocks{{{0, 60}, {60, 12}, {72, 30}, {102, 12}}};
// Checks the last day entry, the first hour entry and the last entry against fixed values. A table
// edit that shifts the blocks and changes any of these three entries stops the build.
static_assert(BoneWeightTable[101] == 6 && BoneWeightTable[102] == 16 && BoneWeightTable[113] == 6,
              "the bone-weight table holds its four blocks exactly");
constexpr std::array<std::string_view, 4> kPartNames{"年", "月", "日", "时"};

// "%d.%d两" of a weight in 钱.
std::string Liang(int qian) { return std::to_string(qian / 10) + "." + std::to_string(qian % 10) + "两"; }

// The label and the verdict: prose follows the label on its line; a verse
// (lines joined by "\r\n") goes under it, each line started as the sentence
// collector starts the lines that continue a sentence.
std::string VerdictText(const std::string& verdict) {
    std::string text = LoadStr(text_id::BoneVerdictLabel);
    // Text with no line break is prose and goes on the label's own line.
    if (verdict.find("\r\n") == std::string::npos) return text + verdict;
    constexpr std::string_view kIndent = MExplainFilter::kContinuation;
    // Here the label ends its line, and the first verse line is given the continuation prefix.
    // IndentFollowingLines handles the remaining lines with the same prefix.
    return text + "\r\n" + std::string(kIndent) + MExplainFilter::IndentFollowingLines(verdict, kIndent);
}

}  // namespace

// Registers the label and the verdict ids for totals 21..71 in the men's and women's ranges.
QORVEL_TEXT_USES(kBoneWeightTexts, StringIds(text_id::BoneVerdictLabel, text_id::BoneVerdictLabel),
                 StringIds(text_id::MenBoneVerdict21, text_id::MenBoneVerdict71),
                 StringIds(text_id::WomenBoneVerdict21, text_id::WomenBoneVerdict71));

int BonePartWeight(BonePart part, int key) {
    const Block& b = kBlocks[static_cast<size_t>(part)];
    // The clamp keeps the index inside the block: a month key of 0 reads month 1, and a day of 31
    // reads day 30. Example: the day block starts at 72, so day 5 reads index 76, which holds 16.
    return BoneWeightTable[static_cast<size_t>(b.start + std::clamp(key, 1, b.count) - 1)];
}

std::array<int, 4> BoneWeightKeys(const ChartContext& chart) {
    const ChartResults& r = chart.Results;
    const int year = FloorMod(r.Pillars[PillarPos::Year], 60);
    int month = chart.Facts.LunarDate.Month;
    if (chart.Settings.zhong == 0) {
        // FloorMod gives the month branch with 亥 = 0, 子 = 1, 丑 = 2 and 寅 = 3. Subtracting 2 and
        // wrapping values ≤ 0 gives 寅 3−2 = 1, 子 1−2 = −1 → 11, 丑 0 → 12 and 亥 −2 → 10.
        month = FloorMod(r.Pillars[PillarPos::Month], 12) - 2;  // 寅 = 1 .. 子 = 11, 丑 = 12
        if (month <= 0) month += 12;
    }
    // 亥 is stored as 0 and becomes 12, so the hour keys run 子 = 1 .. 亥 = 12, in the order of the
    // hour block.
    const int hour = FloorMod(r.Pillars[PillarPos::Hour], 12);
    // A year pillar of 0 becomes 60, the block's last entry. The lunar day is passed unreduced,
    // and the clamp in BonePartWeight bounds it.
    return {year == 0 ? 60 : year, month, chart.Facts.LunarDate.Day, hour == 0 ? 12 : hour};
}

int BoneWeightOf(const ChartContext& chart) {
    const std::array<int, 4> keys = BoneWeightKeys(chart);
    int weight = 0;
    for (size_t i = 0; i < keys.size(); ++i) weight += BonePartWeight(static_cast<BonePart>(i), keys[i]);
    return weight;
}

// Example: W = 35 gives id 7045 for a man and 8015 for a woman.
int BoneVerdictTextId(int weight, bool male) { return male ? weight + 7010 : weight + 7980; }

void WriteBoneWeight(const ChartContext& chart, SectionOutput& out, int16_t& weight) {
    // The heading goes straight into the pane, while the body is only stored in out.Text for the
    // caller to place.
    WriteHeading(out.Pane, FormatHeading("%s：", SectionPos::BoneWeight), clBlue);
    const std::array<int, 4> keys = BoneWeightKeys(chart);
    std::string parts;
    int total = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        const int w = BonePartWeight(static_cast<BonePart>(i), keys[i]);
        // Parts are joined by "、", and the hour part ends with "。". A year weight of 12 reads
        // "年1.2两".
        parts.append(kPartNames[i]).append(Liang(w)).append(i + 1 < keys.size() ? "、" : "。");
        total += w;
    }
    // The largest entries of the four blocks are 19, 18, 18 and 16, so the total is at most 71 and
    // fits in int16_t.
    weight = static_cast<int16_t>(total);

    std::string text = "  【";
    // Example: a total of 35 gives "  【3两5钱】 ", followed by the four parts.
    text.append(std::to_string(total / 10)).append("两").append(std::to_string(total % 10)).append("钱】 ");
    text.append(parts).append("\r\n");
    // Any nonzero IsMale selects the men's id range.
    text.append(VerdictText(LoadStr(BoneVerdictTextId(total, chart.Input.IsMale != 0))));
    text.append("\r\n\r\n");
    out.Text = std::move(text);
}

}  // namespace qorvel::judgement
