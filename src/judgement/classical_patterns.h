#pragma once
// The classical pattern lists 内十八格 and 外十八格: fixed descriptions of the
// old named patterns a cast chart fits, one entry per pattern found, from the
// bank GEJU. The element-balance section prints both lists after its
// ten-god table.
#include <string>
#include <vector>

#include "chartdata/chart_results.h"

namespace qorvel::judgement {

inline constexpr const char* kPatternBank = "GEJU";

// Empties the list, then adds the text of each inner pattern the chart fits,
// in the list's order. A two-part text is one entry with "\r\n" inside.
void InnerEighteenPatterns(const ChartResults& r, std::vector<std::string>& list);

// The same for the outer list. Its last test, a day master without root
// following a strong wealth frame, adds the entry 弃命从财格.
void OuterEighteenPatterns(const ChartResults& r, std::vector<std::string>& list);

// The bank keys of the patterns found ("I1" .. "I19", "O1" .. "O19"), in
// order: the inner list, then the outer list.
std::vector<std::string> PatternKeysOf(const ChartResults& r);

// The section's pattern text: "【内十八格】\r\n", each inner entry with
// "\r\n" and one more "\r\n" when the inner list is not empty, then the outer
// list the same way under "【外十八格】\r\n". Empty when the chart fits none.
std::string ClassicalPatternText(const ChartResults& r);

}  // namespace qorvel::judgement
