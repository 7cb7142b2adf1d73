#pragma once
// The frame every judgement section shares: a heading line (the title
// formatted into the section's heading form, bold, in the section's colour,
// at the pane's default size − 2), a body (collected through the sentence
// collector, or composed into the section's text), and a tip that the driver
// appends: "※" + text + "※" and its line ending.
#include <string>
#include <string_view>

#include "judgement/explain_filter.h"
#include "platform/rich_text_sink.h"

namespace qorvel::judgement {

// The title of a section switch position 0..27 ("终身卦" .. "未交大运前的运势",
// then the luck pillars 一 .. 十); empty outside.
std::string_view SectionTitle(int position);

// The size of headings, bodies and tips: the pane's default size − 2, never
// below 1.
int SectionTextSize(const RichTextSink& pane);

// Adds one heading line in the given colour, bold, at the section size. The
// attributes stay set for what follows, as in the pane's model. No pane: nothing.
void WriteHeading(RichTextSink* pane, std::string_view heading, Rgb color);

// A heading made from the position's title and a heading form holding one
// "%s" (the form is the program's own, never outside text).
std::string FormatHeading(std::string_view form, int position);

// "※" + text + "※" + ending; an empty text gives an empty tip.
std::string TipText(std::string_view text, std::string_view ending);

// The text the driver adds for one position: the body (the collector's text
// and a line break for a collected section, else the composed text), then the
// fixed line some positions put before their tip (with its line break), then
// the tip as TipText made it.
std::string SectionText(bool collected, const MExplainFilter& explain, std::string_view composed,
                        std::string_view lineBeforeTip, std::string_view tip);

// Adds a section's text (body and tip) at the section size in the colour and
// style last set. No pane: nothing.
void WriteSectionText(RichTextSink* pane, std::string_view text);

}  // namespace qorvel::judgement
