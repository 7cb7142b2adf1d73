#pragma once

namespace qorvel {

// The ten god (0 比肩 .. 9 正印) of stem s against the day stem of a day
// pillar, both in script numbering (0 = 癸): d = day stem, a = s; a gains 10
// when d > a, and 2 more when d is yin (even) and a − d is odd.
int LuaTenGodOf(int dayPillar, int s);

}  // namespace qorvel
