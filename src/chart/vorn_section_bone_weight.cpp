// Position 6 of the reading: the bone-weight section, whose total the engine
// keeps with the chart.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/bone_weight.h"

namespace qorvel {

void CVornEx::WriteBoneWeight() {
    int16_t weight = 0;
    {
        const EngineContext context(*this);
        SectionOutput out{WorkText, Explain, OutEdit};
        judgement::WriteBoneWeight(context.Get(), out, weight);
    }
    Results.BoneWeight = weight;
}

}  // namespace qorvel
