// The presence of one ten god in the chart, asked by the topic sections.
#include "chart/vorn_ex.h"
#include "judgement/ten_god_presence.h"

namespace qorvel {

void CVornEx::GetTenGodPresence(int g, TShenStruct& out) const { judgement::GetTenGodPresence(Results, g, out); }

}  // namespace qorvel
