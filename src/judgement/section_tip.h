#pragma once
#include <string>

namespace qorvel {

// Number of judgement sections that end with a tip.
inline constexpr int kSectionTipCount = 12;

// The tip shown under a judgement section, wrapped as "※" + text + "※". The
// index follows the section order: 0 element balance, 1 day and hour,
// 2 climate, 3 ten-god placement, 4 bone weight, 5 character, 6 career and
// wealth, 7 office and fame, 8 marriage, 9 family, 10 health, 11 closing
// advice. An index outside 0..11 gives an empty text.
std::string SectionTip(int index);

}  // namespace qorvel
