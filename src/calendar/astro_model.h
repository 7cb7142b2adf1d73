#pragma once

namespace qorvel {

// Astronomical model of the calendar: delta T, obliquity, nutation, the
// truncated VSOP87D Earth-longitude series, the truncated lunar longitude
// series, aberration, the speeds of Sun and Moon, the moment finders and the
// equation of time. All angles are radians, all times t are Julian centuries
// of Terrestrial Time from J2000. The model carries no data of its own: every
// operation is a static function, and the one shared object exists only so
// that a calendar can hold a reference to it.

// The calendar's own value of pi (not the full-precision constant).
inline constexpr double kCalPi = 3.14159265;
inline constexpr double kCalPi2 = 6.2831853;
// Arc seconds per radian.
inline constexpr double kArcSecPerRad = 648000.0 / kCalPi;

struct EquatorialCoord {
    double RightAscension = 0;  // [0, 2pi)
    double Declination = 0;
};

class AstroModel {
public:
    // Delta T (TT - UT) in seconds for a (possibly fractional) astronomical year.
    static double DeltaT(double year);
    // Delta T in days for a day count d from J2000.
    static double DeltaTDays(double d);

    static double MeanObliquity(double t);
    static double NutationInLongitude(double t);

    // Heliocentric longitude of the Earth, equinox of date. n = number of
    // leading L0 terms kept (the higher series in proportion), -1 for all.
    static double EarthLongitude(double t, int n);
    // Geocentric longitude of the Moon; n as above, -1 for all.
    static double MoonLongitude(double t, int n);

    static double SunAberration(double t);
    static double MoonAberration(double t);
    static double SunApparentLongitude(double t, int n);
    static double MoonSunElongation(double t, int nMoon, int nEarth);

    // Speeds in radians per century.
    static double EarthSpeed(double t);
    static double MoonSpeed(double t);

    // Moment t (centuries, TT) at which the Sun's apparent longitude reaches
    // the unwrapped angle w.
    static double LongitudeMoment(double w);
    static double LongitudeMomentFast(double w);
    // Moment t at which the Moon-Sun elongation reaches the unwrapped angle w.
    static double ElongationMoment(double w);
    static double ElongationMomentFast(double w);

    // Apparent minus mean solar time, as a fraction of a day.
    static double EquationOfTime(double t);

    static EquatorialCoord EclipticToEquatorial(double longitude, double latitude, double obliquity);

    // Angle brought into [0, 2pi) and into (-pi, pi], truncated as the calendar does it.
    static double NormalizeRad(double a);
    static double NormalizeRadSigned(double a);
};

// The one shared, stateless model object.
const AstroModel& SharedAstroModel();

// Beijing-time moment (days from J2000) of a model moment t (centuries, TT):
// 36525 t + 1/3 - DeltaTDays(36525 t).
double BeijingDaysOfMoment(double t);

}  // namespace qorvel
