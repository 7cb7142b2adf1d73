// Position 5 of the reading: the ten-god placement section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/ten_god_placement.h"

namespace qorvel {

void CVornEx::WriteTenGodPlacement() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteTenGodPlacement(context.Get(), out);
}

}  // namespace qorvel
