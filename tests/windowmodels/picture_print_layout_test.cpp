// The printed place of a chart picture.
#include "windowmodels/picture_print_layout.h"

#include <gtest/gtest.h>

namespace qorvel {

// Every case places a picture on the same 5000 by 7000 page, and the height follows the picture's
// own ratio: 800x600 gives 4800*600/800 = 3600. A tall chart starts higher, at 175 instead of 700,
// and its height stops at 1.35 times the width: for 800x1600, 4800*1.35 = 6480 rather than 9600. A
// zero width gives an all-zero rectangle.
TEST(PicturePrintLayout, TallChartsAreCappedAndPlacedHigher) {
    struct Case {
        const char* what;
        int imageWidth, imageHeight;
        bool tallChart;
        PicturePrintRect expected;
    };
    // A page of 5000 x 7000 printer units: width 4800, left 100.
    const Case cases[] = {
        {"board at its own ratio", 800, 600, true, {100, 175, 4800, 3600}},
        {"board taller than 1.35", 800, 1600, true, {100, 175, 4800, 6480}},
        {"palace picture keeps its ratio", 800, 1600, false, {100, 700, 4800, 9600}},
        {"diagrams", 1000, 500, false, {100, 700, 4800, 2400}},
        {"no picture", 0, 600, true, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const PicturePrintRect r = PicturePrintPlacement(5000, 7000, c.imageWidth, c.imageHeight, c.tallChart);
        EXPECT_EQ(r.left, c.expected.left) << c.what;
        EXPECT_EQ(r.top, c.expected.top) << c.what;
        EXPECT_EQ(r.width, c.expected.width) << c.what;
        EXPECT_EQ(r.height, c.expected.height) << c.what;
    }
    // Whole printer units, truncated.
    const PicturePrintRect odd = PicturePrintPlacement(4999, 6999, 3, 4, false);
    // A 3x4 picture on a 4999 by 6999 page has height 4799*4/3 = 6398.67, which is cut to 6398.
    // The top is 699.9, cut down to 699.
    EXPECT_EQ(odd.width, 4799);
    EXPECT_EQ(odd.left, 99);
    EXPECT_EQ(odd.height, 6398);
    EXPECT_EQ(odd.top, 699);
}

}  // namespace qorvel
