// Position 8 of the reading: the character section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/character_section.h"

namespace qorvel {

void CVornEx::WriteCharacterSection() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteCharacterSection(context.Get(), out);
}

}  // namespace qorvel
