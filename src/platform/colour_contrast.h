#pragma once
// The contrast of two colours as the readability guidelines for text measure
// it (relative luminance, ratio from 1 to 21), and a shade of a colour that
// reads on a given background.
#include "platform/rich_text_sink.h"

namespace qorvel {

// The least contrast of body text with its background.
inline constexpr double kReadableContrast = 4.5;

// The relative luminance of an sRGB colour, 0 (black) to 1 (white).
double RelativeLuminance(Rgb colour);

// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double ContrastRatio(Rgb a, Rgb b);

// The colour itself when it stands out from the background by `least`; else
// the nearest shade of it that does: darkened towards black on a light
// background, lightened towards white on a dark one (black or white where no
// shade of it can).
Rgb ReadableShade(Rgb colour, Rgb background, double least = kReadableContrast);

}  // namespace qorvel
