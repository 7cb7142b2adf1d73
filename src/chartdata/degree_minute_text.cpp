/*
 * Splits decimal degrees into whole degrees and rounded minutes, then joins them with
 * caller-chosen marks into one text.
 */
#include "chartdata/degree_minute_text.h"

#include <cmath>

#include "calendar/my_idate_ex.h"

namespace qorvel {

namespace {

// Beyond this the whole degrees (plus a carried one) would not fit an int.
constexpr double kLargestDegrees = 2e9;

}  // namespace

DegreeMinute SplitDegreeMinute(double x, DegreeSplit split) {
    DegreeMinute out;
    // Such input returns the default, which is not marked negative.
    if (!std::isfinite(x) || std::fabs(x) > kLargestDegrees) return out;
    double v = x;
    if (split == DegreeSplit::Magnitude) {
        out.negative = x < 0;
        v = std::fabs(x);
    }
    const double whole = std::floor(v);
    out.degrees = static_cast<int>(whole);
    out.minutes = static_cast<int>(MYiDateEx::RoundTo((v - whole) * 60.0, 0));  // 0..60
    // A rest of 0.99999 gives 59.9994 minutes, which rounds to 60; carrying keeps the minutes
    // within 0..59.
    if (out.minutes >= 60) {
        ++out.degrees;
        out.minutes -= 60;
    }
    return out;
}

std::string DegreeMinuteText(double x, DegreeSplit split, std::string_view degreeMark, std::string_view minuteMark) {
    const DegreeMinute dm = SplitDegreeMinute(x, split);
    // Only Magnitude sets negative; under Floor the sign is already carried by the degrees.
    std::string text = dm.negative ? "-" : "";
    text += std::to_string(dm.degrees);
    text += degreeMark;
    text += std::to_string(dm.minutes);
    text += minuteMark;
    return text;
}

}  // namespace qorvel
