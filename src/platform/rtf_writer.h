#pragma once
// Writes a rich document as RTF the way Windows rich edits store Chinese
// text: \ansicpg936, a font table with GBK names (charset 134), a colour
// table, and per run the font, size, colour, bold, italic and underline.
// Characters with a GBK form are written as \'hh bytes, others as \uN? with
// surrogate pairs beyond the basic plane. Every line ends with \par.
#include <string>

#include "platform/rich_text_sink.h"

namespace qorvel {

// The font of f0 when neither the document nor a run names one.
inline constexpr const char* kRtfDefaultFont = "宋体";

// Twips per pixel for the first-line indent (96 pixels per inch).
inline constexpr int kTwipsPerPixel = 15;

std::string WriteRtf(const RichDocument& document);

}  // namespace qorvel
