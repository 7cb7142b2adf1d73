// Position 12 of the reading: the ancestry and inheritance section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/ancestry_section.h"

namespace qorvel {

void CVornEx::WriteAncestrySection() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteAncestrySection(context.Get(), out);
}

}  // namespace qorvel
