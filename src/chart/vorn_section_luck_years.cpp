// The facts of one year of life and the luck-year judgements: forwarders to
// the free functions of judgement/ and topics/.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/luck_year_facts.h"
#include "topics/luck_year_judgements.h"

namespace qorvel {

void CVornEx::BuildLuckYearFacts(LuckYearFacts& facts) {
    const EngineContext context(*this);
    judgement::BuildLuckYearFacts(context.Get(), facts);
}

void CVornEx::LuckYearJudgements(int16_t age, std::string& text) {
    const EngineContext context(*this);
    topics::LuckYearJudgements(context.Get(), age, Explain, text);
}

}  // namespace qorvel
