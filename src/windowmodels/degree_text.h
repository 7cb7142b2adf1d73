#pragma once
#include <string>
#include <string_view>

namespace qorvel {

// Reads a whole decimal integer (optional sign, surrounding blanks allowed);
// false for anything else, including an empty text or an overflow.
bool ParseIntStrict(std::string_view text, int& value);

// Degrees and minutes typed as one text: degrees, a separator (blank, point or
// comma), minutes. The sign comes from the degrees, minutes count modulo 60,
// a part that is no integer counts 0: "120 30", "120.30" and "120,30" give
// 120.5, "-75 30" gives -75.5, "30 75" gives 30.25, "120" gives 120.
float ParseDegMin(std::string_view text);

// x rounded to n decimals; an exact half goes to the lower neighbour
// (2.5 -> 2, -2.5 -> -3).
double RoundToDigits(double x, int n);

// Degrees as the text an edit field shows: "121 30" for 121.5, "-0 30" for
// -0.5, "121 0" for 120.9999 (the shared degree-and-minute text, split by
// magnitude: minutes rounded with a half going down, 60 carried into the
// degrees).
std::string DegreeText(float degrees);

}  // namespace qorvel
