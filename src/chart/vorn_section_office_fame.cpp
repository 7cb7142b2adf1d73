// Position 10 of the reading: the office and fame section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "topics/office_fame_section.h"

namespace qorvel {

void CVornEx::WriteOfficeFameSection() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    topics::WriteOfficeFameSection(context.Get(), out);
}

}  // namespace qorvel
