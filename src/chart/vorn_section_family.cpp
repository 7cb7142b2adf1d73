// Position 13 of the reading: the family and children section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/family_section.h"

namespace qorvel {

void CVornEx::WriteFamilySection() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteFamilySection(context.Get(), ChartHexagramTest(), out);
}

}  // namespace qorvel
