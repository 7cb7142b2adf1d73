// The luck section, the last part of every reading: the engine keeps the
// luck table it fills.
#include "chart/engine_context.h"
#include "chart/vorn_ex.h"
#include "judgement/luck_section.h"

namespace qorvel {

// The section fills a local table while its context lives. Only after that scope closes is the
// table copied over LuckTable, so each call replaces the whole table.
void CVornEx::WriteLuckSection() {
    LuckYearTable table;
    {
        const EngineContext context(*this);
        SectionOutput out{WorkText, Explain, OutEdit};
        judgement::WriteLuckSection(context.Get(), out, table);
    }
    LuckTable = table;
}

// Scores into the engine's LuckTable, so the result lasts until the next WriteLuckSection replaces
// the table.
void CVornEx::ScoreLuckYear(int age, int luckPillar, int annual, int minor) {
    judgement::ScoreLuckYear(Results, StartAgeYears, age, luckPillar, annual, minor, LuckTable);
}

std::string CVornEx::LuckPillarText(int luckPillar, int age) {
    const EngineContext context(*this);
    return judgement::LuckPillarText(context.Get(), Explain, luckPillar, age);
}

std::string CVornEx::LuckPillarRules(int luckPillar, int age) {
    const EngineContext context(*this);
    return judgement::LuckPillarRules(context.Get(), Explain, luckPillar, age);
}

// Builds a fresh context on each call, so the text follows the engine's current state and Explain
// setting.
std::string CVornEx::YearJudgementText(int age, int luckPillar, int annual) {
    const EngineContext context(*this);
    return judgement::YearJudgementText(context.Get(), Explain, age, luckPillar, annual);
}

int CVornEx::RoleOfStem(int stem) const { return judgement::RoleOfStem(Results, stem); }

std::string CVornEx::YearHeaderLine(int year, int age, int annual, int minor) const {
    return judgement::YearHeaderLine(Results, year, age, annual, minor);
}

}  // namespace qorvel
