#pragma once
// The read-only view the engine hands to its judgement sections.
#include <memory>
#include <string>

#include "judgement/chart_context.h"
#include "pictures/gong12_calc.h"

namespace qorvel {

class CVornEx;

// Built on the engine for one section call: copies the derived values, binds
// the chart, the input, the settings and the luck table, and serves the
// engine services the sections call.
class EngineContext final : private ChartServices {
public:
    explicit EngineContext(CVornEx& engine);
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    const ChartContext& Get() const { return context_; }

private:
    void FourPillarsOfDate(const TShortDate& date, std::array<int16_t, 6>& out) const override;
    void LuckYearJudgements(const ChartContext& c, int age, MExplainFilter& explain) const override;
    std::string AnnualSpiritStarsLine(int age) const override;

    CVornEx& engine_;
    EngineFacts facts_;
    ChartContext context_;
    mutable std::unique_ptr<MGong12Calc> palaces_;  // made at the first stars line
};

}  // namespace qorvel
