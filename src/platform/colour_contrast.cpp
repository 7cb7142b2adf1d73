#include "platform/colour_contrast.h"

#include <algorithm>
#include <cmath>

namespace qorvel {

namespace {

double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The colour moved a share t (0..1) of the way to the target.
Rgb Towards(Rgb from, Rgb to, double t) {
    auto mix = [t](std::uint8_t a, std::uint8_t b) {
        return static_cast<std::uint8_t>(std::lround(a + (double(b) - a) * t));
    };
    return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b)};
}

}  // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * Linear(colour.r) + 0.7152 * Linear(colour.g) + 0.0722 * Linear(colour.b);
}

double ContrastRatio(Rgb a, Rgb b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Rgb ReadableShade(Rgb colour, Rgb background, double least) {
    if (ContrastRatio(colour, background) >= least) return colour;
    // Towards the end of the scale that lies farther from the background.
    const Rgb end = ContrastRatio(clBlack, background) >= ContrastRatio(clWhite, background) ? clBlack : clWhite;
    if (ContrastRatio(end, background) < least) return end;
    // The contrast grows with the share moved: the least share that reaches it, by halving.
    double low = 0, high = 1;
    for (int i = 0; i < 20; ++i) {
        const double mid = (low + high) / 2;
        (ContrastRatio(Towards(colour, end, mid), background) >= least ? high : low) = mid;
    }
    Rgb shade = Towards(colour, end, high);
    // Rounding to whole channel values may fall just short.
    for (double t = high; ContrastRatio(shade, background) < least && t < 1;) {
        t = std::min(1.0, t + 1.0 / 255);
        shade = Towards(colour, end, t);
    }
    return shade;
}

}  // namespace qorvel
