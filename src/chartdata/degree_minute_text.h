#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// How a coordinate in decimal degrees is split into whole degrees and minutes.
enum class DegreeSplit {
    // Degrees rounded down, minutes from the rest: -73.5 is -74 and 30. The
    // chart header and the pictures write a coordinate this way.
    Floor,
    // Degrees and minutes of the magnitude, the sign apart: -73.5 is "-", 73
    // and 30. The edit fields of the windows show a coordinate this way.
    Magnitude,
};

struct DegreeMinute {
    bool negative = false;  // Magnitude only: the value lies below 0
    int degrees = 0;
    int minutes = 0;  // 0..59
};

// Whole degrees and minutes of x. The minutes are the rest times 60 rounded to
// a whole number, an exact half going down (MYiDateEx::RoundTo); a rest that
// rounds to 60 carries into the degrees: 116.9999 is 117 and 0, never 116 and 60.
// A value that is not finite or lies beyond +-2e9 degrees splits as 0 and 0.
DegreeMinute SplitDegreeMinute(double x, DegreeSplit split);

// The split as one text: "-" for a negative value under Magnitude, the
// degrees, degreeMark, the minutes and minuteMark. The header writes
// (Floor, "度", "分") as "116度24分", an edit field (Magnitude, " ", "") as
// "-73 30".
std::string DegreeMinuteText(double x, DegreeSplit split, std::string_view degreeMark, std::string_view minuteMark);

}  // namespace qorvel
