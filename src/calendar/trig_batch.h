#pragma once

#include <cstddef>

namespace qorvel {

// Replace each of the count values by its cosine or sine. On processors with
// AVX2 four values are taken at a time by the C library's vector functions
// (within 4 ulp of the true value, as the scalar ones are within 1); elsewhere
// each goes through std::cos or std::sin. Either way the result of a value
// does not depend on its place in the array.
void CosOfEach(double* values, std::size_t count);
void SinOfEach(double* values, std::size_t count);

}  // namespace qorvel
