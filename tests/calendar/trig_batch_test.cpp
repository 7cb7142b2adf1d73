#include "calendar/trig_batch.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace qorvel {
namespace {

// Distance in units in the last place between two doubles of one sign.
double UlpsApart(double a, double b) {
    if (a == b) return 0;
    return std::fabs(a - b) / std::fabs(std::nextafter(b, a) - b);
}

// Angles the series meet: small ones, around a turn, and the large products
// of a high frequency with a few centuries.
std::vector<double> SampleAngles(std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = (static_cast<double>(i) - 3.5) * 1234.56789 + 0.25 * static_cast<double>(i * i);
    return x;
}

TEST(TrigBatchTest, EveryCountAgreesWithTheScalarFunctions) {
    // Counts below, at and past a multiple of four take every path of the
    // batch: whole groups, a padded tail, and both.
    for (std::size_t n = 0; n <= 9; ++n) {
        const std::vector<double> x = SampleAngles(n);
        std::vector<double> c = x, s = x;
        CosOfEach(c.data(), c.size());
        SinOfEach(s.data(), s.size());
        for (std::size_t i = 0; i < n; ++i) {
            // The vector functions are good to 4 ulp; near a zero of the
            // function the bound is taken against the size of the argument's
            // rounding instead.
            EXPECT_LE(std::fabs(c[i] - std::cos(x[i])), 4 * std::fabs(std::nextafter(1.0, 2.0) - 1.0)) << n << " " << i;
            EXPECT_LE(std::fabs(s[i] - std::sin(x[i])), 4 * std::fabs(std::nextafter(1.0, 2.0) - 1.0)) << n << " " << i;
            if (std::fabs(std::cos(x[i])) > 0.5) {
                EXPECT_LE(UlpsApart(c[i], std::cos(x[i])), 4) << n << " " << i;
            }
        }
    }
}

TEST(TrigBatchTest, AValueGivesTheSameResultWhereverItStands) {
    const double angle = 98765.4321;
    double alone = angle;
    CosOfEach(&alone, 1);
    for (std::size_t n = 1; n <= 9; ++n)
        for (std::size_t at = 0; at < n; ++at) {
            std::vector<double> x = SampleAngles(n);
            x[at] = angle;
            CosOfEach(x.data(), x.size());
            EXPECT_EQ(x[at], alone) << n << " " << at;
        }
}

}  // namespace
}  // namespace qorvel
