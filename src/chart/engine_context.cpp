/*
 * Builds the per-call context the judgement sections read. FactsOf copies the engine's derived
 * values into facts_, and the context is made from the engine's results, input, settings and luck
 * table, together with facts_ and this object as the service provider. The service calls forward
 * to the engine or to the topics code.
 */
#include "chart/engine_context.h"

#include "chart/vorn_ex.h"
#include "topics/luck_year_judgements.h"

namespace qorvel {

namespace {

EngineFacts FactsOf(const CVornEx& e) {
    EngineFacts f;
    f.CalcDate = e.CalcDate;
    f.LunarDate = e.LunarDate;
    f.StandardDate = e.StandardDate;
    f.InputDate = e.InputDate;
    f.BirthJD = e.BirthJD;
    f.PrevJieJD = e.PrevJieJD;
    f.StartAgeYears = e.StartAgeYears;
    f.BirthPillarYear = e.BirthPillarYear;
    f.CurrentAge = e.CurrentAge;
    f.LunarMonthDays = e.LunarMonthDays;
    f.TenGodShortNames = e.TenGodShortNames;
    f.LinePrefix = e.LinePrefix;
    f.Wonders = e.Wonders;
    f.CriticalAges = e.CriticalAges;
    return f;
}

}  // namespace

// Members are initialised in declaration order and facts_ comes before context_, so FactsOf has
// filled facts_ before context_ is built from it.
EngineContext::EngineContext(CVornEx& engine)
    : engine_(engine), facts_(FactsOf(engine)), context_{engine.Results,   engine.Input, engine.Settings,
                                                         engine.LuckTable, facts_,       this} {}

void EngineContext::FourPillarsOfDate(const TShortDate& date, std::array<int16_t, 6>& out) const {
    engine_.FourPillarsOfDate(date, out);
}

void EngineContext::LuckYearJudgements(const ChartContext& c, int age, MExplainFilter& explain) const {
    std::string text;
    topics::LuckYearJudgements(c, age, explain, text);
}

std::string EngineContext::AnnualSpiritStarsLine(int age) const {
    // The palace calculator is made and given the palace chart data only on the first call, and
    // later calls on the same context reuse it. It is mutable so that a const method can cache it.
    if (!palaces_) {
        palaces_ = std::make_unique<MGong12Calc>();
        PalaceChartData data;
        engine_.GetPalaceChartData(data);
        palaces_->SetChartData(data);
    }
    return engine_.AnnualSpiritStarsLine(*palaces_, age);
}

}  // namespace qorvel
