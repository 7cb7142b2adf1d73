// Astronomical model: delta T, nutation, series evaluation, moment finders
// and the equation of time.
#include "calendar/astro_model.h"

#include <array>
#include <cmath>

#include "calendar/astro_series.h"
#include "calendar/trig_batch.h"

namespace qorvel {

namespace {

// Arc seconds divided by kR give radians, and radians times kR give arc seconds; MoonLongitude
// uses both directions.
constexpr double kR = kArcSecPerRad;

// Room for every term of either series (the Earth's 376, the Moon's 627).
constexpr int kMaxSeriesTerms = 640;

// Delta T: rows of (start year, a0, a1, a2, a3); the last row holds only the
// end year and its value.
struct DeltaTRow {
    // Each cubic is in x = 10·(y − y0)/(next y0 − y0), so x runs from 0 at the row's start to 10
    // at the next row's start.
    double y0, a0, a1, a2, a3;
};
constexpr DeltaTRow kDeltaT[] = {
    {-4000, 108371.7, -13036.8, 392.0, 0.0},
    {-500, 17201.0, -627.82, 16.17, -0.3413},
    {-150, 12200.6, -346.41, 5.403, -0.1593},
    {150, 9113.8, -328.13, -1.647, 0.0377},
    {500, 5707.5, -391.41, 0.915, 0.3145},
    {900, 2203.4, -283.45, 13.034, -0.1778},
    {1300, 490.1, -57.35, 2.085, -0.0072},
    {1600, 120.0, -9.81, -1.532, 0.1403},
    {1700, 10.2, -0.91, 0.51, -0.037},
    {1800, 13.4, -0.72, 0.202, -0.0193},
    {1830, 7.8, -1.81, 0.416, -0.0247},
    {1860, 8.3, -0.13, -0.406, 0.0292},
    {1880, -5.4, 0.32, -0.183, 0.0173},
    {1900, -2.3, 2.06, 0.169, -0.0135},
    {1920, 21.2, 1.69, -0.304, 0.0167},
    {1940, 24.2, 1.22, -0.064, 0.0031},
    {1960, 33.2, 0.51, 0.231, -0.0109},
    {1980, 51.0, 1.29, -0.026, 0.0032},
    {2000, 63.87, 0.1, 0, 0},
    {2005, 64.7, 0.4, 0, 0},
    {2015, 69, 0, 0, 0},  // end year and its value
};
// The end row is not counted, so kDeltaT[kDeltaTRows] is that row itself, and the polynomial rows
// are 0 to kDeltaTRows − 1.
constexpr int kDeltaTRows = sizeof(kDeltaT) / sizeof(kDeltaT[0]) - 1;

// For y = 2015, u = 1.95 and the value is 31·3.8025 − 20 = 97.8775 seconds.
double DeltaTParabola(double y) {
    const double u = (y - 1820) / 100;
    return 31 * u * u - 20;
}

// Nutation rows: phase, rate per century, quadratic term, amplitude in
// longitude (0.01"). The obliquity amplitudes are not needed.
struct NutationRow {
    double b0, b1, b2, a;
};
constexpr NutationRow kNutation[] = {
    {2.1824, -33.75705, 3.6e-05, -1720},
    {3.5069, 1256.66393, 1.1e-05, -132},
    {1.3375, 16799.4182, -5.1e-05, -23},
    {4.3649, -67.5141, 7.2e-05, 21},
    {0.04, -628.302, 0, -14},
    {2.36, 8328.691, 0, 7},
    {3.46, 1884.966, 0, -5},
    {5.44, 16833.175, 0, -4},
    {3.69, 25128.11, 0, -3},
    {3.55, 628.362, 0, 2},
};

// Mean rates in radians per century of the Earth's longitude and of the Moon-Sun elongation; the
// moment finders divide by them for their first guesses.
constexpr double kEarthMeanRate = 628.3319653318;
constexpr double kMoonSunMeanRate = 7771.37714500204;

}  // namespace

const AstroModel& SharedAstroModel() {
    static const AstroModel model;
    return model;
}

double AstroModel::DeltaT(double y) {
    const double yEnd = kDeltaT[kDeltaTRows].y0;
    // Past the end year plus 100, the parabola alone is used. Before that, the parabola is reduced
    // by a correction that shrinks linearly to zero at that point and makes the end year give
    // exactly 69. For y = 2065: 166.0775 − 50·28.8775/100 = 151.639.
    if (y >= yEnd) {
        const double p = DeltaTParabola(y);
        if (y > yEnd + 100) return p;
        return p - (yEnd + 100 - y) * (DeltaTParabola(yEnd) - kDeltaT[kDeltaTRows].a0) / 100;
    }
    // Finds the last row starting at or before y, capped at the last polynomial row; earlier years
    // stay in row 0 with a negative x. For y = 1990: row 1980, x = 5, and the result is 51 + 6.45
    // − 0.65 + 0.4 = 57.2.
    int i = 0;
    while (i + 1 < kDeltaTRows && kDeltaT[i + 1].y0 <= y) ++i;
    const DeltaTRow& r = kDeltaT[i];
    const double x = 10 * (y - r.y0) / (kDeltaT[i + 1].y0 - r.y0);
    return r.a0 + r.a1 * x + r.a2 * x * x + r.a3 * x * x * x;
}

double AstroModel::DeltaTDays(double d) { return DeltaT(d / 365.2425 + 2000) / 86400; }

double AstroModel::MeanObliquity(double t) {
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    return (84381.406 - 46.836769 * t - 0.0001831 * t2 + 0.0020034 * t3 - 5.76e-7 * t4 - 4.34e-8 * t5) / kR;
}

double AstroModel::NutationInLongitude(double t) {
    const double t2 = t * t;
    constexpr std::size_t kRows = std::size(kNutation);
    std::array<double, kRows> angle;
    for (std::size_t i = 0; i < kRows; ++i) angle[i] = kNutation[i].b0 + kNutation[i].b1 * t + kNutation[i].b2 * t2;
    // SinOfEach works in place; from here on, angle holds the sines that are summed below.
    SinOfEach(angle.data(), kRows);
    double sum = 0;
    for (std::size_t i = 0; i < kRows; ++i) sum += (kNutation[i].a + (i == 0 ? -1.742 * t : 0)) * angle[i];
    return sum * 0.01 / kR;
}

double AstroModel::EarthLongitude(double t, int n) {
    using astro_series::kEarthLongitude;
    const double tau = t / 10;
    // Element 0 of the table is a divisor, and elements 1 to 7 are the value offsets bounding each
    // power's terms. Each term is three values: amplitude, phase and rate per millennium (tau).
    const auto pos = [](int k) { return static_cast<int>(kEarthLongitude[1 + k]); };
    const double n0 = pos(1) - pos(0);
    // The terms kept of each power: rows [first, end) of the table.
    std::array<int, 6> first{}, end{};
    for (int k = 0; k < 6; ++k) {
        const int s = pos(k);
        const int e = pos(k + 1);
        int last = e;
        if (n >= 0 && s != e) {
            // Each power keeps a share in proportion to n of the power-0 terms, rounded: power 0
            // keeps exactly n terms, and a power with half as many values at n = 10 keeps 5 plus
            // one extra, so 6. With n < 0, everything is kept.
            last = s + static_cast<int>(std::floor(3.0 * n * (e - s) / n0 + 0.5));
            if (k >= 1) last += 3;
            if (last > e) last = e;
        }
        first[k] = s;
        end[k] = last;
    }
    // The angles of every power first, their cosines in one batch, then each
    // power's sum in order.
    std::array<double, kMaxSeriesTerms> angle;
    // All angles share one array of at most kMaxSeriesTerms, filled power by power, so the sums
    // below can read it with one index in the same order.
    int count = 0;
    for (int k = 0; k < 6; ++k)
        for (int j = first[k]; j < end[k]; j += 3)
            angle[count++] = kEarthLongitude[j + 1] + kEarthLongitude[j + 2] * tau;
    CosOfEach(angle.data(), static_cast<std::size_t>(count));
    double v = 0;
    double tk = 1;
    int i = 0;
    for (int k = 0; k < 6; ++k, tk *= tau) {
        if (first[k] == pos(k + 1)) continue;
        double c = 0;
        for (int j = first[k]; j < end[k]; j += 3) c += kEarthLongitude[j] * angle[i++];
        v += c * tk;
    }
    v /= kEarthLongitude[0];
    const double tau2 = tau * tau;
    return v + (-0.0728 - 2.7702 * tau - 1.1019 * tau2 - 0.0996 * tau2 * tau) / kR;
}

double AstroModel::MoonLongitude(double t, int n) {
    using astro_series::kMoonLongitude;
    using astro_series::kMoonLongitudeCount;
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    // This polynomial is in radians and is turned into arc seconds so the arc-second terms can be
    // added; the sum returns to radians at the end.
    double v = (3.81034409 + 8399.684730072 * t - 3.319e-05 * t2 + 3.11e-08 * t3 - 2.033e-10 * t4) * kR;
    v += 5028.792262 * t + 1.1124406 * t2 + 7.699e-05 * t3 - 2.3479e-05 * t4 - 1.78e-08 * t5;
    if (t - 10 > 0) {
        const double u = t - 10;
        v += -0.866 + 1.43 * u + 0.054 * u * u;
    }
    const double c0 = kMoonLongitudeCount[0];
    // m counts the power-0 values kept, six per term. With n < 0 it is the whole power-0 count, so
    // every power keeps all its terms.
    const long m = n < 0 ? kMoonLongitudeCount[0] : 6L * n;
    const double t2s = t2 * 1e-4, t3s = t3 * 1e-8, t4s = t4 * 1e-8;
    // The terms kept of each power, their angles, one batch of cosines, and
    // each power's sum in order.
    std::array<int, 4> terms{};
    std::array<double, kMaxSeriesTerms> angle;
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const double* f = kMoonLongitude[k];
        const int ck = kMoonLongitudeCount[k];
        // Each power keeps its share of m, plus one term for powers 1 to 3, capped at its count
        // and rounded up to whole six-value rows. For example, n = 20 gives m = 120, and a power
        // with half the power-0 count keeps 66 values, which is 11 terms.
        long end = (m * ck) / static_cast<long>(c0);
        if (k >= 1) end += 6;
        if (end > ck) end = ck;
        terms[k] = static_cast<int>((end + 5) / 6);
        for (int i = 0; i < terms[k]; ++i) {
            const double* r = f + 6 * i;
            angle[count++] = r[1] + r[2] * t + r[3] * t2s + r[4] * t3s + r[5] * t4s;
        }
    }
    CosOfEach(angle.data(), static_cast<std::size_t>(count));
    double tk = 1;
    int at = 0;
    for (int k = 0; k < 4; ++k, tk *= t) {
        const double* f = kMoonLongitude[k];
        double s = 0;
        for (int i = 0; i < terms[k]; ++i) s += f[6 * i] * angle[at++];
        v += s * tk;
    }
    return v / kR;
}

double AstroModel::SunAberration(double t) {
    const double v = -0.043126 + 628.301955 * t - 0.000002732 * t * t;
    const double e = 0.016708634 - 0.000042037 * t - 0.0000001267 * t * t;
    return -20.49552 * (1 + e * std::cos(v)) / kR;
}

double AstroModel::MoonAberration(double) { return -3.4e-6; }

double AstroModel::SunApparentLongitude(double t, int n) {
    // Adding pi turns the Earth's heliocentric longitude into the Sun's geocentric longitude.
    return EarthLongitude(t, n) + NutationInLongitude(t) + SunAberration(t) + kCalPi;
}

double AstroModel::MoonSunElongation(double t, int nMoon, int nEarth) {
    // Nutation is left out of both sides, since it would shift both longitudes alike.
    return MoonLongitude(t, nMoon) + MoonAberration(t) - (EarthLongitude(t, nEarth) + SunAberration(t) + kCalPi);
}

double AstroModel::EarthSpeed(double t) {
    const double f = 628.307585 * t;
    std::array<double, 4> x{1.527 + f, 1.48 + 2 * f, 5.82 + f, 4.21 + f};
    SinOfEach(x.data(), x.size());
    return 628.332 + 21 * x[0] + 0.44 * x[1] + 0.129 * x[2] * t + 0.00055 * x[3] * t * t;
}

double AstroModel::MoonSpeed(double t) {
    std::array<double, 12> all{0.7848 + 8328.691425 * t + 0.0001523 * t * t,
                               2.543 + 15542.7543 * t,
                               0.1874 + 7214.0629 * t,
                               3.14 + 16657.3828 * t,
                               4.827 + 16866.9323 * t,
                               4.9 + 23871.4457 * t,
                               2.59 + 14914.4523 * t,
                               0.23 + 6585.7609 * t,
                               0.9 + 25195.624 * t,
                               2.32 - 7700.3895 * t,
                               3.88 + 8956.9934 * t,
                               0.49 + 7771.3771 * t};
    SinOfEach(all.data(), all.size());
    return 8399.71 - 914 * all[0] -
           (179 * all[1] + 160 * all[2] + 62 * all[3] + 34 * all[4] + 22 * all[5] + 12 * all[6] + 7 * all[7] +
            5 * all[8] + 5 * all[9] + 5 * all[10] + 5 * all[11]);
}

double AstroModel::LongitudeMoment(double w) {
    // Starting from the mean-rate guess, two steps each add the remaining angle divided by the
    // current speed: first with 10 power-0 terms, then with the full series. The difference w −
    // longitude is used as is, so w must be unwrapped on the series' scale.
    double t = (w - 1.75347 - kCalPi) / kEarthMeanRate;
    double v = EarthSpeed(t);
    t += (w - SunApparentLongitude(t, 10)) / v;
    v = EarthSpeed(t);
    t += (w - SunApparentLongitude(t, -1)) / v;
    return t;
}

double AstroModel::ElongationMoment(double w) {
    // After the mean-rate guess comes one step with 3-term series at the mean rate, then two steps
    // at the Moon−Earth speed: the first with 20 Moon and 10 Earth terms, the second with all Moon
    // and 60 Earth terms.
    double t = (w + 1.08472) / kMoonSunMeanRate;
    t += (w - MoonSunElongation(t, 3, 3)) / kMoonSunMeanRate;
    const double v = MoonSpeed(t) - EarthSpeed(t);
    t += (w - MoonSunElongation(t, 20, 10)) / v;
    t += (w - MoonSunElongation(t, -1, 60)) / v;
    return t;
}

double AstroModel::LongitudeMomentFast(double w) {
    double t = (w - 1.75347 - kCalPi) / kEarthMeanRate;
    std::array<double, 2> c{4.669257 + 628.307585 * t, 2.67823 + 628.307585 * t};
    CosOfEach(c.data(), c.size());
    // A closed-form periodic step comes first, then one step with an 8-term Earth series where
    // nutation and aberration are taken as −17.2″·sin of the node angle and −20.5″. Both steps
    // divide by the mean rate, not by a computed speed.
    t -= (0.000005297 * t * t + 0.0334166 * c[0] + 0.0002061 * c[1] * t) / kEarthMeanRate;
    t += (w - EarthLongitude(t, 8) - kCalPi + (20.5 + 17.2 * std::sin(2.1824 - 33.75705 * t)) / kR) / kEarthMeanRate;
    return t;
}

double AstroModel::ElongationMomentFast(double w) {
    double t = (w + 1.08472) / kMoonSunMeanRate;
    const double t2 = t * t;
    std::array<double, 3> c{0.784758 + 8328.6914246 * t + 0.000152292 * t2, 0.1874 + 7214.0628654 * t - 0.00021848 * t2,
                            4.669257 + 628.307585 * t};
    CosOfEach(c.data(), c.size());
    t -= (-0.00003309 * t2 + 0.10976 * c[0] + 0.02224 * c[1] - 0.03342 * c[2]) / kMoonSunMeanRate;
    std::array<double, 3> e{4.669257 + 628.307585 * t, 2.67823 + 628.307585 * t, 4.6261 + 1256.61517 * t};
    CosOfEach(e.data(), e.size());
    std::array<double, 3> s{0.7848 + 8328.691425 * t + 0.0001523 * t * t, 2.543 + 15542.7543 * t,
                            0.1874 + 7214.0629 * t};
    SinOfEach(s.data(), s.size());
    // The 20-term Moon series minus a closed-form Sun longitude approximates the elongation. v is
    // the relative speed from the three largest Moon terms, and one step finishes the estimate.
    const double l = MoonLongitude(t, 20) - (4.8950632 + 628.3319653318 * t + 0.000005297 * t * t + 0.0334166 * e[0] +
                                             0.0002061 * e[1] * t + 0.000349 * e[2] - 20.5 / kR);
    const double v = 7771.38 - 914 * s[0] - 179 * s[1] - 160 * s[2];
    t += (w - l) / v;
    return t;
}

double AstroModel::NormalizeRad(double a) {
    // trunc drops whole turns toward zero, so negative angles need one more turn: a = −7 gives
    // −0.7168147, then 5.5663706, using the calendar's rounded 2pi.
    a -= kCalPi2 * std::trunc(a / kCalPi2);
    if (a < 0) a += kCalPi2;
    return a;
}

double AstroModel::NormalizeRadSigned(double a) {
    a -= kCalPi2 * std::trunc(a / kCalPi2);
    // An angle of −pi goes to +pi, keeping the range (−pi, pi]; for example, a = 4 becomes
    // −2.2831853.
    if (a <= -kCalPi)
        a += kCalPi2;
    else if (a > kCalPi)
        a -= kCalPi2;
    return a;
}

EquatorialCoord AstroModel::EclipticToEquatorial(double lon, double lat, double obl) {
    EquatorialCoord c;
    c.RightAscension =
        NormalizeRad(std::atan2(std::sin(lon) * std::cos(obl) - std::tan(lat) * std::sin(obl), std::cos(lon)));
    c.Declination = std::asin(std::cos(obl) * std::sin(lat) + std::sin(obl) * std::cos(lat) * std::sin(lon));
    return c;
}

double AstroModel::EquationOfTime(double t) {
    const double t2 = t * t, t3 = t2 * t, t4 = t3 * t, t5 = t4 * t;
    const double l = (1753470142 + 628331965331.8 * t + 5296.74 * t2 + 0.432 * t3 - 0.1124 * t4 - 0.00009 * t5) * 1e-9 +
                     kCalPi - 20.5 / kR;
    const double node = 2.1824 - 33.75705 * t;
    const double dL = -17.2 * std::sin(node) / kR;
    const double dE = 9.2 * std::cos(node) / kR;
    const double e = MeanObliquity(t) + dE;
    const double lambda = EarthLongitude(t, 50) + kCalPi + SunAberration(t) + dL;
    const double beta = -(2796 * std::cos(3.1987 + 8433.46616 * t) + 1016 * std::cos(5.4225 + 550.75532 * t) +
                          804 * std::cos(3.88 + 522.3694 * t)) *
                        1e-9;
    EquatorialCoord c = EclipticToEquatorial(lambda, beta, e);
    const double alpha = c.RightAscension - dL * std::cos(e);
    // The difference is brought into (−pi, pi] and divided by a full turn: 0.0698 rad becomes
    // 0.0111 of a day, about 16 minutes.
    return NormalizeRadSigned(l - alpha) / kCalPi2;
}

double BeijingDaysOfMoment(double t) {
    // There are 36525 days per century. Adding 1/3 day shifts to Beijing time (UTC+8), and
    // subtracting delta T turns TT into UT. For t = 0.2: x = 7305, delta T is about 76.6 s, and
    // the result is about 7305.3324.
    const double x = 36525 * t;
    return x + 1.0 / 3 - AstroModel::DeltaTDays(x);
}

}  // namespace qorvel
