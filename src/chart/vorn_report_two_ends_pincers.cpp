// The two-ends-pincers report of the other-methods list: the chart's year and
// hour pillars read through the report's banks.
#include "chart/vorn_ex.h"
#include "judgement/two_ends_pincers.h"

namespace qorvel {

void CVornEx::TwoEndsPincersReport(std::string& text) {
    text = judgement::TwoEndsPincersText(Results.Pillars[0], Results.Pillars[3]);
}

}  // namespace qorvel
