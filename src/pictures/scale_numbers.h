#pragma once
// The numbers of a curve picture's scale of scores: 90, 80, … 10, one a tick,
// down the box's left edge.

namespace qorvel {

// How many ticks apart the numbers stand, ticks `tickPitch` pixels apart and
// a line `lineHeight` high: every tick while the numbers stand a line apart;
// at a large font every second tick (90, 70, 50, 30, 10) or every fourth
// (90, 50, 10), so that they never run into each other.
int ScaleNumberStride(double tickPitch, double lineHeight);

// True when the tick of score n (90 … 10) gets its number at that stride.
bool ScaleNumberShown(int n, int stride);

}  // namespace qorvel
