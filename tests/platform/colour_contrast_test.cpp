// The contrast of two colours and the readable shade of a colour.
#include "platform/colour_contrast.h"

#include <gtest/gtest.h>

namespace qorvel {
namespace {

TEST(ColourContrast, KnownRatios) {
    EXPECT_NEAR(ContrastRatio(clBlack, clWhite), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(clWhite, clBlack), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(clRed, clRed), 1.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(clRed, clWhite), 4.00, 0.005);
    EXPECT_NEAR(ContrastRatio(clGreen, clWhite), 5.14, 0.005);
    EXPECT_NEAR(ContrastRatio(clSilver, clWhite), 1.82, 0.005);
}

// Every colour comes out readable on a light, a mid and a dark background;
// a colour that reads already is kept; a shade keeps the colour's hue.
TEST(ColourContrast, ReadableShadeReachesTheLeastContrastAndKeepsTheHue) {
    const Rgb backgrounds[] = {clWhite, Rgb{0xEE, 0xF1, 0xF5}, Rgb{0x77, 0x77, 0x77}, Rgb{0x15, 0x18, 0x1C}, clBlack};
    const Rgb colours[] = {clBlack,
                           clWhite,
                           clRed,
                           clGreen,
                           clSilver,
                           Rgb{0xFF, 0xC0, 0x00},
                           Rgb{0xD2, 0x56, 0xFF},
                           Rgb{0xB0, 0xB0, 0xB0},
                           Rgb{0x00, 0x00, 0xA0},
                           Rgb{0x80, 0x80, 0x80}};
    for (const Rgb background : backgrounds)
        for (const Rgb colour : colours) {
            const Rgb shade = ReadableShade(colour, background);
            const double best = std::max(ContrastRatio(clBlack, background), ContrastRatio(clWhite, background));
            SCOPED_TRACE(testing::Message()
                         << int(colour.r) << "," << int(colour.g) << "," << int(colour.b) << " on " << int(background.r)
                         << "," << int(background.g) << "," << int(background.b));
            EXPECT_GE(ContrastRatio(shade, background), std::min(kReadableContrast, best) - 1e-9);
            EXPECT_TRUE(ContrastRatio(colour, background) < kReadableContrast || shade == colour);
            // The order of the channels stays: yellow stays a dark yellow, not a brown-grey.
            EXPECT_TRUE(colour.r <= colour.g || shade.r >= shade.g);
            EXPECT_TRUE(colour.g <= colour.b || shade.g >= shade.b);
            EXPECT_TRUE(colour.r <= colour.b || shade.r >= shade.b);
        }
    // The darkest shade needed, not black.
    const Rgb yellow = ReadableShade(Rgb{0xFF, 0xC0, 0x00}, clWhite);
    EXPECT_LT(ContrastRatio(yellow, clWhite), kReadableContrast + 0.1);
    EXPECT_GT(yellow.r, 0x80);
}

}  // namespace
}  // namespace qorvel
