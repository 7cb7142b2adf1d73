// Position 7 of the reading: the life-palace meaning section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/life_palace_meaning.h"

namespace qorvel {

void CVornEx::WriteLifePalaceMeaning() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteLifePalaceMeaning(context.Get(), out);
}

}  // namespace qorvel
