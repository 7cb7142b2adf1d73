#include "pictures/scale_numbers.h"

namespace qorvel {

namespace {

constexpr int kWidestStride = 4;  // 90, 50 and 10: the top, the middle and the bottom

}  // namespace

int ScaleNumberStride(double tickPitch, double lineHeight) {
    int stride = 1;
    while (stride < kWidestStride && stride * tickPitch < lineHeight) stride *= 2;
    return stride;
}

bool ScaleNumberShown(int n, int stride) { return stride > 0 && (90 - n) / 10 % stride == 0; }

}  // namespace qorvel
