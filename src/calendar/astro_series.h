#pragma once

namespace qorvel {

// Coefficient tables of the astronomical model (generated into astro_series.cpp
// by tools/astro_tables/generate.mjs).

namespace astro_series {

// Earth heliocentric longitude, VSOP87D series L0..L5 truncated. Layout:
// [0] scale 1e10; [1..7] first position of L0..L5 and the end position;
// then three numbers per term (A in 1e-10 rad, B rad, C rad per millennium).
extern const double kEarthLongitude[];
extern const int kEarthLongitudeSize;

// Moon geocentric longitude, power series t^0..t^3 truncated. Six numbers per
// term: A (arc seconds), B, C, D (x1e-4), E (x1e-8), F (x1e-8), contributing
// A cos(B + C t + D t^2 1e-4 + E t^3 1e-8 + F t^4 1e-8).
extern const double* const kMoonLongitude[4];
extern const int kMoonLongitudeCount[4];  // numbers per series (6 per term)

}  // namespace astro_series

}  // namespace qorvel
