// The engine's judgement sections: each member builds the read-only context,
// calls the section's free function and keeps what the section returns.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/climate_reading.h"
#include "judgement/day_hour_reading.h"
#include "judgement/relation_paragraph.h"

namespace qorvel {

void CVornEx::WriteRelations() {
    const qorvel::EngineContext context(*this);
    qorvel::SectionOutput out{WorkText, Explain};
    qorvel::judgement::WriteRelations(context.Get(), out);
}

namespace {

const TextResource& BankOr(const TextResource* bank, std::string_view name) {
    return bank != nullptr ? *bank : TextResource::Named(name);
}

}  // namespace

void CVornEx::WriteDayHourReading() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteDayHourReading(context.Get(), out, BankOr(Banks.SanMing, "SANMING"));
}

void CVornEx::WriteClimateReading() {
    const EngineContext context(*this);
    SectionOutput out{WorkText, Explain, OutEdit};
    judgement::WriteClimateReading(context.Get(), out, BankOr(Banks.Qt01, "QT01"), BankOr(Banks.Qt02, "QT02"));
}

}  // namespace qorvel
