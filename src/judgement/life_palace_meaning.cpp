#include "judgement/life_palace_meaning.h"

#include <array>

#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "judgement/explain_filter.h"
#include "judgement/section_frame.h"
#include "platform/num_util.h"
#include "texts/string_ids.h"
#include "texts/string_table.h"
#include "texts/text_completeness.h"

namespace qorvel::judgement {
namespace {

// Blade branch by day stem (癸 first), for yangren 0 and 1.
constexpr std::array<std::array<int8_t, 10>, 2> kBlade{{
    {0, 4, 3, 7, 6, 7, 6, 10, 9, 1},   // 亥 卯 寅 午 巳 午 巳 酉 申 子
    {2, 4, 5, 7, 8, 7, 8, 10, 11, 1},  // 丑 卯 辰 午 未 午 未 酉 戌 子
}};

// 华盖 and 驿马 by the reference branch modulo 4: 亥卯未, 子辰申, 丑巳酉, 寅午戌.
constexpr std::array<int8_t, 4> kCanopy{8, 5, 2, 11};  // 未 辰 丑 戌
constexpr std::array<int8_t, 4> kHorse{6, 3, 0, 9};    // 巳 寅 亥 申

// House text by palace branch (亥 first): 寅亥, 子丑, 子丑, 寅亥, 卯戌, 辰酉,
// 巳申, 午, 未, 巳申, 辰酉, 卯戌; offsets from the 子丑 house text.
constexpr std::array<int8_t, 12> kHouseOffset{1, 0, 0, 1, 2, 3, 4, 5, 6, 4, 3, 2};

bool CanopyVoidAndLonely(const ChartFacts& f, const RuleSite&) {
    const PalaceFlags x = LifePalaceFlags(f.Context());
    return x.canopy > 0 && x.isVoid && (x.lonely || x.widowed);
}
bool Blade(const ChartFacts& f, const RuleSite&) { return LifePalaceFlags(f.Context()).blade; }
bool Horse(const ChartFacts& f, const RuleSite&) { return LifePalaceFlags(f.Context()).horse > 0; }

// A sentence made of its fixed opening and the rest from the string table.
Rule::Composer Sentence(const char* opening, int restId) {
    return [opening, restId](const ChartFacts&, const RuleSite&, const RuleRun&) {
        return std::string(opening) + LoadStr(restId);
    };
}

const std::array<Rule, 3> kRules{{
    {"1", RuleClass::Neutral, CanopyVoidAndLonely,
     Sentence("命宫带有华盖和空亡，并且有孤辰寡宿，", text_id::PalaceCanopyVoidRest)},
    {"2", RuleClass::Neutral, Blade, Sentence("命宫带羊刃，", text_id::PalaceBladeRest)},
    {"3", RuleClass::Neutral, Horse, Sentence("命宫有驿马，", text_id::PalaceHorseRest)},
}};

}  // namespace

QORVEL_TEXT_USES(kLifePalaceTexts, StringIds(text_id::LifePalaceHai, text_id::LifePalaceXu),
                 StringIds(text_id::PalaceHouseZiChou, text_id::PalaceHouseWei),
                 StringIds(text_id::PalaceCanopyVoidRest, text_id::PalaceHorseRest));

int BladeBranch(int dayStem, int yangren) {
    return kBlade[yangren != 0 ? 1 : 0][static_cast<size_t>(FloorMod(dayStem, 10))];
}

int CanopyBranch(int branch) { return kCanopy[static_cast<size_t>(FloorMod(branch, 12) % 4)]; }

int HorseBranch(int branch) { return kHorse[static_cast<size_t>(FloorMod(branch, 12) % 4)]; }

int PalaceBranchTextId(int branch) { return text_id::LifePalaceHai + FloorMod(branch, 12); }

int PalaceHouseTextId(int branch) {
    return text_id::PalaceHouseZiChou + kHouseOffset[static_cast<size_t>(FloorMod(branch, 12))];
}

PalaceFlags LifePalaceFlags(const ChartContext& chart) {
    const ChartResults& r = chart.Results;
    PalaceFlags x;
    x.branch = FloorMod(r.LifePalace, 12);
    x.isVoid = x.branch == r.VoidBranches[0] || x.branch == r.VoidBranches[1];
    const int yearBranch = PillarBranch(r.Pillars[PillarPos::Year]);
    const int lonely = FloorMod(3 * (yearBranch / 3) + 3, 12);  // 亥子丑 寅, 寅卯辰 巳, 巳午未 申, 申酉戌 亥
    x.lonely = x.branch == lonely;
    x.widowed = x.branch == FloorMod(lonely - 4, 12);  // 戌, 丑, 辰, 未
    x.blade = x.branch == BladeBranch(PillarStem(r.Pillars[PillarPos::Day]), chart.Settings.yangren);
    for (const int reference : {yearBranch, PillarBranch(r.Pillars[PillarPos::Day])}) {
        if (x.branch == CanopyBranch(reference)) ++x.canopy;
        if (x.branch == HorseBranch(reference)) ++x.horse;
    }
    return x;
}

std::span<const Rule> LifePalaceRules() { return kRules; }

void WriteLifePalaceMeaning(const ChartContext& chart, SectionOutput& out, std::vector<std::string>* trace) {
    WriteHeading(out.Pane, FormatHeading("%s：", SectionPos::LifePalace), clBlue);
    const int branch = FloorMod(chart.Results.LifePalace, 12);
    const std::string lineStart = "  " + chart.Facts.LinePrefix;
    std::string text = lineStart + LoadStr(PalaceBranchTextId(branch)) + "\r\n";
    text += lineStart + LoadStr(PalaceHouseTextId(branch)) + "\r\n";

    // The rules run into a collector of their own that keeps every sentence
    // unmarked: this section's lines are shown whatever the switches say.
    ChartSettings all;
    all.bPreSymbol = 0;
    all.bExplainNeutral = all.bExplainGood = all.bExplainBad = 1;
    MExplainFilter sentences;
    sentences.SetSettings(all);
    const TextResource noBank;
    const ChartFacts facts(chart);
    RuleRun run(facts, sentences, noBank);
    run.RunList(kRules);
    for (const std::string& line : sentences.NeutralLines())
        text += lineStart + line.substr(MExplainFilter::kLineStart.size()) + "\r\n";
    if (trace != nullptr) *trace = run.Trace();

    text += "\r\n";
    out.Text = std::move(text);
}

}  // namespace qorvel::judgement
