// Position 2 of the reading, the element-balance section.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/element_balance.h"

namespace qorvel {

// The inner scope ends this context before WriteRelations builds its own, and the relation
// paragraph then goes to WorkText after the balance text.
void CVornEx::WriteElementBalance() {
    {
        const EngineContext context(*this);
        SectionOutput out{WorkText, Explain, OutEdit};
        judgement::WriteElementBalance(context.Get(), out);
    }
    WriteRelations();
}

void CVornEx::ClassicUsefulText(std::string& text) {
    const EngineContext context(*this);
    text = judgement::ClassicUsefulText(context.Get());
}

}  // namespace qorvel
