/*
 * Tests the astronomy model against fixed numbers. It covers the ΔT table, its blend and its
 * parabola; the layout of the Earth and Moon series tables and how terms are cut off; the moment
 * finders, precise and fast; the equation of time; the ecliptic-to-equatorial conversion with
 * angle normalising; and nutation. Moments from the finders are turned into Beijing civil minutes
 * through MYiDateEx for comparison.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "calendar/astro_model.h"
#include "calendar/astro_series.h"
#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

TShortDate D(int y, int m, int d, int h, int mi) {
    return TShortDate{static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d),
                      static_cast<int16_t>(h), static_cast<int16_t>(mi)};
}

// BeijingDaysOfMoment gives days counted from JD 2451545, so adding that number makes a Julian day
// for JDToDate, rounded to the minute.
TShortDate BeijingMinute(double t) {
    MYiDateEx cal;
    return cal.JDToDate(qorvel::BeijingDaysOfMoment(t) + 2451545);
}

// Most years hit table rows or formula points exactly. 2050 lies in the blend and -600 comes from
// a fitted polynomial, so their tolerances are looser.
TEST(DeltaT, TableBlendAndParabola) {
    const struct {
        double year, seconds, tolerance;
    } cases[] = {
        {2000, 63.87, 1e-9},
        {1900, -2.3, 1e-9},
        {2005, 64.7, 1e-9},
        {2015, 69, 1e-9},
        {2050, 125.2196, 1e-4},
        {2200, 427.64, 1e-9},
        {-600, 18720.5, 0.05},
        {1600, 120.0, 1e-9},
        // Before -4000 the first row's cubic goes on with a negative x.
        {-5000, 108371.7 + 13036.8 * 10.0 / 3.5 + 392.0 * (10.0 / 3.5) * (10.0 / 3.5), 1e-6},
    };
    for (const auto& c : cases) EXPECT_NEAR(AstroModel::DeltaT(c.year), c.seconds, c.tolerance) << c.year;
}

TEST(DeltaT, BlendJoinsTableEndAndParabola) {
    // The two ends of the blend must join with no jump. At 2115 the parabola gives 31 × 2.95² - 20
    // = 249.7775 s.
    EXPECT_NEAR(AstroModel::DeltaT(2015 + 1e-7), 69, 1e-4);
    EXPECT_NEAR(AstroModel::DeltaT(2115 - 1e-7), AstroModel::DeltaT(2115 + 1e-7), 1e-4);
    EXPECT_NEAR(AstroModel::DeltaT(2115), 31 * 2.95 * 2.95 - 20, 1e-9);
    // DeltaTDays takes the model's time, where 0 is year 2000, so it gives 63.87 s in days.
    EXPECT_NEAR(AstroModel::DeltaTDays(0), 63.87 / 86400, 1e-9);
}

TEST(AstroSeries, LeadingTermsAndLayout) {
    using namespace qorvel::astro_series;
    // Scale and the series boundaries: 186, 114, 60, 8, 4 and 4 terms.
    EXPECT_EQ(kEarthLongitude[0], 1e10);
    // Index 0 holds the scale, and indices 1..7 are the start offsets of the six series. Each term
    // takes 3 doubles, so consecutive offsets differ by 3 × the term count, and the last offset is
    // the table size.
    const int terms[] = {186, 114, 60, 8, 4, 4};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(kEarthLongitude[2 + k] - kEarthLongitude[1 + k], 3 * terms[k]) << k;
    EXPECT_EQ(kEarthLongitude[7], kEarthLongitudeSize);
    // Each term is stored as amplitude, phase and frequency, in that order.
    const int l0 = static_cast<int>(kEarthLongitude[1]);
    const int l1 = static_cast<int>(kEarthLongitude[2]);
    EXPECT_NEAR(kEarthLongitude[l0], 17534704567, 1);
    EXPECT_NEAR(kEarthLongitude[l0 + 3], 334165646, 1);
    EXPECT_NEAR(kEarthLongitude[l0 + 4], 4.669256804, 1e-9);
    EXPECT_NEAR(kEarthLongitude[l0 + 5], 6283.075849991, 1e-9);
    EXPECT_NEAR(kEarthLongitude[l0 + 6], 3489428, 1);
    EXPECT_NEAR(kEarthLongitude[l1], 62833196674749, 1);
    EXPECT_NEAR(kEarthLongitude[l1 + 3], 20605886, 1);
    EXPECT_NEAR(kEarthLongitude[l1 + 4], 2.67823456, 1e-8);

    // Term counts of the four Moon series.
    const int counts[] = {2652, 894, 204, 12};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(kMoonLongitudeCount[k], counts[k]) << k;
    const double first[4][6] = {
        {22639.586, 0.78475822, 8328.691424623, 1.5229241, 25.0719, -0.123598},
        {1.6768, 4.66926, 628.301955, -0.0266, 0.1, -0.005},
        {0.00487, 4.6693, 628.30196, -0.027, 0, -0.01},
        {1.2e-05, 1.041, -2.3012, 1.52, 25.0, -0.1},
    };
    // Each value agrees with its row to the last digit written there; the
    // slow polynomial terms of the higher series are written very roughly.
    const double tolerance[4][6] = {
        {5e-4, 5e-9, 5e-10, 5e-8, 5e-5, 5e-7},
        {5e-5, 5e-6, 5e-7, 5e-5, 0.05, 5e-4},
        {5e-6, 5e-5, 5e-6, 5e-4, 0.1, 5e-3},
        {5e-7, 5e-4, 5e-5, 5e-3, 0.1, 0.05},
    };
    for (int k = 0; k < 4; ++k)
        for (int j = 0; j < 6; ++j) EXPECT_NEAR(kMoonLongitude[k][j], first[k][j], tolerance[k][j]) << k << ',' << j;
    // The first row also holds further values past the six compared above.
    EXPECT_NEAR(kMoonLongitude[0][6], 4586.438, 1e-3);
    EXPECT_NEAR(kMoonLongitude[0][7], 0.1873974, 1e-7);
}

TEST(AstroSeries, TruncationCounts) {
    using namespace qorvel::astro_series;
    const double tau = 0.123;  // millennia
    // tau is in millennia, so t, the model's time in centuries, is ten times it.
    const double t = 10 * tau;
    // n = -1 keeps everything, which is also what n = 186 keeps.
    EXPECT_EQ(AstroModel::EarthLongitude(t, -1), AstroModel::EarthLongitude(t, 186));
    EXPECT_EQ(AstroModel::MoonLongitude(t, -1), AstroModel::MoonLongitude(t, 442));
    // Leaving out the 186th term changes the result, which shows n really cuts L0.
    EXPECT_NE(AstroModel::EarthLongitude(t, 185), AstroModel::EarthLongitude(t, 186));
    // n = 0: nothing of L0 and the first term of each higher series.
    double expected = 0, tk = 1;
    // tk starts at 1 and is multiplied after each pass, including the skipped k = 0, so series k
    // gets tau^k. Only the first term of each higher series is added.
    for (int k = 0; k < 6; ++k, tk *= tau) {
        if (k == 0) continue;
        const int s = static_cast<int>(kEarthLongitude[1 + k]);
        expected += tk * kEarthLongitude[s] * std::cos(kEarthLongitude[s + 1] + kEarthLongitude[s + 2] * tau);
    }
    // The sum is divided by the table's 1e10 scale, and the polynomial correction is given in
    // arcseconds, converted to radians.
    expected = expected / 1e10 +
               (-0.0728 - 2.7702 * tau - 1.1019 * tau * tau - 0.0996 * tau * tau * tau) / qorvel::kArcSecPerRad;
    EXPECT_NEAR(AstroModel::EarthLongitude(t, 0), expected, 1e-12);
}

TEST(MomentFinders, EquinoxAndNewMoonOf2000) {
    // The precise and the fast finder differ by a few minutes for the equinox and by one for the
    // new moon.
    EXPECT_EQ(BeijingMinute(AstroModel::LongitudeMoment(kCalPi2)), D(2000, 3, 20, 15, 35));
    EXPECT_EQ(BeijingMinute(AstroModel::LongitudeMomentFast(kCalPi2)), D(2000, 3, 20, 15, 31));
    EXPECT_EQ(BeijingMinute(AstroModel::ElongationMoment(0)), D(2000, 1, 7, 2, 14));
    EXPECT_EQ(BeijingMinute(AstroModel::ElongationMomentFast(0)), D(2000, 1, 7, 2, 15));
}

TEST(MomentFinders, MomentsReachTheirTargets) {
    // Far from J2000 the found moment still puts Sun and Moon at the target.
    for (double years : {-3000.0, -1000.0, 600.0, 1700.0, 2500.0, 8000.0}) {
        // wSun grows by kCalPi2 for each year from 2000, so each target lies near the given year.
        const double wSun = kCalPi2 * (years - 2000 + 1) + 7 * kCalPi2 / 24;
        const double tSun = AstroModel::LongitudeMoment(wSun);
        EXPECT_NEAR(AstroModel::SunApparentLongitude(tSun, -1), wSun, 1e-7) << years;
        EXPECT_NEAR(AstroModel::LongitudeMomentFast(wSun), tSun, 30.0 / 36525 / 1440 * 60) << years;

        // n counts lunations from 2000 at 12.3685 a year; whole multiples of kCalPi2 are
        // conjunctions.
        const double n = std::floor((years - 2000) * 12.3685);
        const double wMoon = kCalPi2 * n;
        const double tMoon = AstroModel::ElongationMoment(wMoon);
        EXPECT_NEAR(AstroModel::MoonSunElongation(tMoon, -1, -1), wMoon, 1e-5) << years;  // a few seconds
        // With t in centuries, 0.5 / 36525 is half a day.
        EXPECT_NEAR(AstroModel::ElongationMomentFast(wMoon), tMoon, 0.5 / 36525) << years;
    }
}

TEST(EquationOfTime, SeasonalExtremes) {
    MYiDateEx cal;
    // The extremes are +986 s in early November and -854 s in mid February, and the value is
    // within a minute of zero in mid April.
    EXPECT_NEAR(cal.EquationOfTimeSeconds(D(2000, 11, 3, 12, 0)), 986, 3);
    EXPECT_NEAR(cal.EquationOfTimeSeconds(D(2000, 2, 11, 12, 0)), -854, 3);
    EXPECT_NEAR(cal.EquationOfTimeSeconds(D(2000, 4, 15, 12, 0)), 0, 60);
}

TEST(EclipticToEquatorial, AnglesAndRanges) {
    const double eps = AstroModel::MeanObliquity(0);
    EXPECT_NEAR(eps * qorvel::kArcSecPerRad, 84381.406, 1e-6);
    // On the ecliptic at latitude 0, this point's right ascension equals its longitude and its
    // declination equals the obliquity.
    const auto c = AstroModel::EclipticToEquatorial(kCalPi2 / 4, 0, eps);  // June solstice point
    EXPECT_NEAR(c.RightAscension, kCalPi2 / 4, 1e-9);
    EXPECT_NEAR(c.Declination, eps, 1e-9);
    const auto w = AstroModel::EclipticToEquatorial(-0.1, 0, eps);
    // A negative longitude comes back as a right ascension in [0, kCalPi2).
    EXPECT_GE(w.RightAscension, 0);
    EXPECT_LT(w.RightAscension, kCalPi2);
    // NormalizeRadSigned maps into (-π, π]: π + 0.1 becomes 0.1 - π, and -π becomes +π.
    EXPECT_NEAR(AstroModel::NormalizeRadSigned(qorvel::kCalPi + 0.1), 0.1 - qorvel::kCalPi, 1e-9);
    EXPECT_NEAR(AstroModel::NormalizeRadSigned(-qorvel::kCalPi), qorvel::kCalPi, 1e-9);
    EXPECT_NEAR(AstroModel::NormalizeRad(-0.5), kCalPi2 - 0.5, 1e-12);
}

TEST(Nutation, AmplitudeAndNode) {
    // Around 2000 the main nutation term is -17.2" sin(node); its size stays within 17.2 + 1.3 + 0.6".
    for (double t = -1; t <= 1; t += 0.01) {
        const double arcsec = AstroModel::NutationInLongitude(t) * qorvel::kArcSecPerRad;
        EXPECT_LT(std::fabs(arcsec), 19.2) << t;
    }
    // At t = 0 the value is about -13.9 arcseconds.
    EXPECT_NEAR(AstroModel::NutationInLongitude(0) * qorvel::kArcSecPerRad, -13.9, 0.3);
}

}  // namespace

}  // namespace qorvel
