// Position 14 of the reading: the health section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/health_section.h"

namespace qorvel {

void CVornEx::WriteHealthSection() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteHealthSection(context.Get(), CriticalAges, out);
}

}  // namespace qorvel
