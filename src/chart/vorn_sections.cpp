// The engine's judgement sections: each member builds the read-only context,
// calls the section's free function and keeps what the section returns.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/relation_paragraph.h"

namespace qorvel {

void CVornEx::WriteRelations() {
    const qorvel::EngineContext context(*this);
    qorvel::SectionOutput out{WorkText, Explain};
    qorvel::judgement::WriteRelations(context.Get(), out);
}

}  // namespace qorvel
