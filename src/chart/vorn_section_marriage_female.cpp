// The female rule list of the marriage section, run inside it for a woman's chart.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "topics/female_marriage_rules.h"

namespace qorvel {

void CVornEx::FemaleMarriageRules() {
    const EngineContext context(*this);
    topics::RunFemaleMarriageRules(context.Get(), Explain);
}

}  // namespace qorvel
