/*
 * Parses typed integers and degree-minute texts for edit fields and formats degrees back.
 * ParseDegMin reads each of its two parts through ParseIntStrict and counts a part that fails as
 * 0. DegreeText hands the value to the shared degree-and-minute formatter.
 */
#include "windowmodels/degree_text.h"

#include <charconv>
#include <cmath>

#include "chartdata/degree_minute_text.h"

namespace qorvel {

namespace {

std::string_view TrimmedView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

int IntOrZero(std::string_view text) {
    int v = 0;
    return ParseIntStrict(text, v) ? v : 0;
}

}  // namespace

bool ParseIntStrict(std::string_view text, int& value) {
    text = TrimmedView(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return false;
    long long n = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    // The sign is applied after reading into long long, so "-2147483648" passes the range test
    // that follows.
    if (negative) n = -n;
    if (n < -2147483648LL || n > 2147483647LL) return false;
    value = static_cast<int>(n);
    return true;
}

float ParseDegMin(std::string_view input) {
    std::string text(input);
    size_t sep = text.find(' ');
    // A blank at position 0 is no separator; the point, then the comma, are tried instead.
    if (sep == std::string::npos || sep == 0) sep = text.find('.');
    if (sep == std::string::npos || sep == 0) sep = text.find(',');
    if (sep == std::string::npos) {
        sep = text.size();
        // With no separator the minutes part becomes "0", read from just past the old end of the
        // text.
        text += " 0";
    }
    const int degrees = IntOrZero(TrimmedView(std::string_view(text).substr(0, sep)));
    // The sign comes from the integer degrees, so "-0 30" gives +0.5, because "-0" reads as 0.
    const int sign = degrees < 0 ? -1 : 1;
    const double magnitude = std::fabs(static_cast<double>(degrees));  // -2147483648 has no int magnitude
    // Example: "30 75" reads 75 minutes, which become 15, so the result is 30.25.
    const int minutes = IntOrZero(TrimmedView(std::string_view(text).substr(sep + 1))) % 60;
    return static_cast<float>((magnitude + minutes * (1.0 / 60.0)) * sign);
}

double RoundToDigits(double x, int n) {
    double f = std::pow(10.0, n);
    double y = x * f;
    double c = std::ceil(y);
    double d = std::floor(y);
    return (c - y >= y - d) ? d / f : c / f;
}

std::string DegreeText(float degrees) { return DegreeMinuteText(degrees, DegreeSplit::Magnitude, " ", ""); }

}  // namespace qorvel
