// Position 15 of the reading: the favourable-choices section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/favourable_choices.h"

namespace qorvel {

void CVornEx::WriteFavourableChoices() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteFavourableChoices(context.Get(), out);
}

}  // namespace qorvel
