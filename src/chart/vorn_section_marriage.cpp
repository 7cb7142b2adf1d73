// Position 11 of the reading: the marriage section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "topics/marriage_section.h"

namespace qorvel {

void CVornEx::WriteMarriageSection() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    topics::WriteMarriageSection(context.Get(), out);
}

}  // namespace qorvel
