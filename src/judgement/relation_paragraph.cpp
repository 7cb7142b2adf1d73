// The relation paragraph of the element-balance section: stem combinations,
// then branch relations.
#include "judgement/relation_paragraph.h"

#include <string>

#include "chartdata/chart_tables.h"
#include "chartdata/relation_kinds.h"

namespace qorvel {

namespace judgement {
namespace {

using forces::AreFourTombs;
using forces::ClassifyBranchPair;
using forces::ClassifyBranchTriple;
using forces::kPillarPairs;
using forces::kPillarTriples;
using forces::PairKind;
using forces::PairRelation;
using forces::StemPairCode;
using forces::TripleKind;
using forces::TripleRelation;

// Place names by pillar index, 0 for the year through 3 for the hour, matching the indices in
// kPillarPairs and kPillarTriples.
constexpr std::array<std::string_view, 4> kPillarPlaceNames{"年", "月", "日", "时"};

// Kind of each stem combination by its code: 戊癸 甲己 乙庚 丙辛 丁壬.
constexpr std::array<std::string_view, 5> kStemComboKinds{"无情之合，", "中正之合，", "仁义之合，", "威制之合，",
                                                          "淫匿之合，"};

// Half harmony is not handled here because the caller writes it with its element; None and any
// other kind give "".
std::string_view PairWord(PairKind k) {
    switch (k) {
        case PairKind::SelfPunishment: return "自刑，";
        case PairKind::Clash: return "相冲，";
        case PairKind::SixCombination: return "六合，";
        case PairKind::Harm: return "相害，";
        case PairKind::MutualPunishment: return "无礼之刑，";
        default: return "";
    }
}

// The caller skips None, so the empty default is only a fallback.
std::string_view TripleWord(TripleKind k) {
    switch (k) {
        case TripleKind::HarmonyFire: return "三合火局，";
        case TripleKind::HarmonyWood: return "三合木局，";
        case TripleKind::HarmonyMetal: return "三合金局，";
        case TripleKind::HarmonyWater: return "三合水局，";
        case TripleKind::MeetingWater: return "三会北方水，";
        case TripleKind::MeetingWood: return "三会东方木，";
        case TripleKind::MeetingFire: return "三会南方火，";
        case TripleKind::MeetingMetal: return "三会西方金，";
        case TripleKind::PunishmentPower: return "恃势之刑，";
        case TripleKind::PunishmentUngrateful: return "无恩之刑，";
        default: return "";
    }
}

// Replaces the last character (a full-width "，" or "。", three UTF-8 bytes)
// of text by ending.
void ReplaceLastMark(std::string& text, std::string_view ending) {
    // "，" and "。" are both three bytes in UTF-8, so cutting three bytes drops either one. The text
    // must end with one of them.
    text.resize(text.size() - std::string_view("，").size());
    text += ending;
}

}  // namespace

// Each pillar number is split into its stem and branch. Each relation found is appended with a
// trailing "，", and the final mark is then turned into the paragraph's ending.
std::string RelationsText(const std::array<int16_t, 4>& pillars) {
    std::array<int, 4> stems{}, branches{};
    for (size_t i = 0; i < 4; ++i) {
        stems[i] = PillarStem(pillars[i]);
        branches[i] = PillarBranch(pillars[i]);
    }

    const std::string stemHead = "※天干有";
    std::string stemText = stemHead;
    for (const auto& [a, b] : kPillarPairs) {
        const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
        const int code = StemPairCode(stems[i], stems[j]);
        // A negative code means the two stems do not combine.
        if (code < 0) continue;
        stemText.append(StemName(stems[i])).append(StemName(stems[j]));
        stemText.append(kPillarPlaceNames[i]).append(kPillarPlaceNames[j]);
        stemText.append(kStemComboKinds[static_cast<size_t>(code)]);
    }
    // If the text is unchanged, no pair combined. Otherwise, with 甲 in the year and 己 in the
    // month, the result is "※天干有甲己年月中正之合。".
    if (stemText == stemHead)
        stemText = "※天干无合。";
    else
        ReplaceLastMark(stemText, "。");

    const std::string branchHead = "地支有";
    std::string branchText = branchHead;
    for (const auto& [a, b] : kPillarPairs) {
        const auto i = static_cast<size_t>(a), j = static_cast<size_t>(b);
        const PairRelation x = ClassifyBranchPair(branches[i], branches[j]);
        if (x.kind == PairKind::None) continue;
        branchText.append(BranchName(branches[i])).append(BranchName(branches[j]));
        branchText.append(kPillarPlaceNames[i]).append(kPillarPlaceNames[j]);
        // A half harmony names its element, e.g. "半三合火局，".
        if (x.kind == PairKind::HalfHarmony)
            branchText.append("半三合").append(kElementNames[static_cast<size_t>(x.element)]).append("局，");
        else
            branchText.append(PairWord(x.kind));
    }
    // Each triple is written as its three branches, then its three places, then the kind.
    for (const auto& t : kPillarTriples) {
        const TripleRelation x =
            ClassifyBranchTriple(branches[static_cast<size_t>(t[0])], branches[static_cast<size_t>(t[1])],
                                 branches[static_cast<size_t>(t[2])]);
        if (x.kind == TripleKind::None) continue;
        for (int i : t) branchText.append(BranchName(branches[static_cast<size_t>(i)]));
        for (int i : t) branchText.append(kPillarPlaceNames[static_cast<size_t>(i)]);
        branchText.append(TripleWord(x.kind));
    }
    // This phrase already ends in "。", which is why ReplaceLastMark accepts "。" as well as "，".
    if (AreFourTombs(branches[0], branches[1], branches[2], branches[3])) branchText.append("辰戌丑未四库全。");
    if (branchText == branchHead)
        branchText = "地支无刑冲害合。\r\n\r\n";
    else
        ReplaceLastMark(branchText, "。\r\n\r\n");

    return stemText + branchText;
}

// The stem and branch sentences are appended together as one run, with the blank line at the end.
void WriteRelations(const ChartContext& chart, SectionOutput& out) { out.Text += RelationsText(chart.Results.Pillars); }

}  // namespace judgement

}  // namespace qorvel
