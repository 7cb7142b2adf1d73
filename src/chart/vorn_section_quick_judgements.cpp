// Position 16 of the reading: the quick-judgement section 金口直断.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "topics/quick_judgements.h"

namespace qorvel {

void CVornEx::WriteQuickJudgements() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    topics::WriteQuickJudgements(context.Get(), out);
}

}  // namespace qorvel
