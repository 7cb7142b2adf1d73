#include "calendar/trig_batch.h"

#include <cmath>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

// The AVX2 cosine and sine of four doubles, from libmvec.
extern "C" __m256d _ZGVdN4v_cos(__m256d);
extern "C" __m256d _ZGVdN4v_sin(__m256d);
#define QORVEL_VECTOR_TRIG 1
#endif

namespace qorvel {

namespace {

#ifdef QORVEL_VECTOR_TRIG
using Vector4 = __m256d (*)(__m256d);

__attribute__((target("avx2"))) void EachByFour(double* values, std::size_t count, Vector4 f) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) _mm256_storeu_pd(values + i, f(_mm256_loadu_pd(values + i)));
    if (i == count) return;
    // The last one to three values go through the same function, padded.
    alignas(32) double tail[4] = {0, 0, 0, 0};
    for (std::size_t k = i; k < count; ++k) tail[k - i] = values[k];
    _mm256_store_pd(tail, f(_mm256_load_pd(tail)));
    for (std::size_t k = i; k < count; ++k) values[k] = tail[k - i];
}

bool HasAvx2() {
    // Asked once; the first asking may come before the library's own
    // constructors have looked at the processor.
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

void CosOfEach(double* values, std::size_t count) {
#ifdef QORVEL_VECTOR_TRIG
    if (HasAvx2()) return EachByFour(values, count, &_ZGVdN4v_cos);
#endif
    for (std::size_t i = 0; i < count; ++i) values[i] = std::cos(values[i]);
}

void SinOfEach(double* values, std::size_t count) {
#ifdef QORVEL_VECTOR_TRIG
    if (HasAvx2()) return EachByFour(values, count, &_ZGVdN4v_sin);
#endif
    for (std::size_t i = 0; i < count; ++i) values[i] = std::sin(values[i]);
}

}  // namespace qorvel
