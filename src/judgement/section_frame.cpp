/*
 * Shared frame pieces for judgement sections: titles by position, headings formatted and written
 * to a rich-text pane, and the body text assembled from the collector or from composed text plus
 * an optional tip. Each pane writer does nothing when given no pane.
 */
#include "judgement/section_frame.h"

#include <algorithm>
#include <array>

namespace qorvel::judgement {
namespace {

// Titles by section position; positions 18 to 27 are the numerals one to ten.
constexpr std::array<std::string_view, 28> kTitles{
    "终身卦",   "吉神凶煞", "命局生克制化", "三命通会论断", "穷通宝鉴-调侯", "十神定位论断", "八字重量",
    "命宫寓意", "性格特征", "职业财运",     "功名官运",     "婚姻择偶",      "祖业遗产",     "家庭子女",
    "体质健康", "有利选择", "金口直断",     "未交大运前的运势", "一",        "二",           "三",
    "四",       "五",       "六",           "七",           "八",            "九",           "十"};

}  // namespace

std::string_view SectionTitle(int position) {
    // An out-of-range position gives an empty title.
    if (position < 0 || position >= static_cast<int>(kTitles.size())) return {};
    return kTitles[static_cast<size_t>(position)];
}

// Section text is two sizes below the pane default, never under 1: default 10 gives 8, default 2
// gives 1.
int SectionTextSize(const RichTextSink& pane) { return std::max(1, pane.DefaultSize() - 2); }

void WriteHeading(RichTextSink* pane, std::string_view heading, Rgb color) {
    if (pane == nullptr) return;
    pane->SetSelColor(color);
    pane->SetSelBold(true);
    pane->SetSelSize(SectionTextSize(*pane));
    pane->AddLines(heading);
}

std::string FormatHeading(std::string_view form, int position) {
    std::string out(form);
    // Only the first "%s" is replaced; a form without one is returned unchanged.
    if (const size_t at = out.find("%s"); at != std::string::npos) out.replace(at, 2, SectionTitle(position));
    return out;
}

std::string TipText(std::string_view text, std::string_view ending) {
    // Empty text gives no tip at all, not even the ending.
    if (text.empty()) return {};
    std::string tip = "※";
    tip.append(text).append("※").append(ending);
    return tip;
}

std::string SectionText(bool collected, const MExplainFilter& explain, std::string_view composed,
                        std::string_view lineBeforeTip, std::string_view tip) {
    // The collector's text gets a line break of its own; composed text is used as given.
    std::string text = collected ? explain.GetText() + "\r\n" : std::string(composed);
    if (!lineBeforeTip.empty()) text.append(lineBeforeTip).append("\r\n");
    text += tip;
    return text;
}

void WriteSectionText(RichTextSink* pane, std::string_view text) {
    if (pane == nullptr) return;
    pane->SetSelSize(SectionTextSize(*pane));
    pane->AddLines(text);
}

}  // namespace qorvel::judgement
