#pragma once
// What a judgement or topic section reads: the chart, the birth block, the
// settings, the luck table, the values the engine derived from the birth
// moment and the few engine services a section calls. Sections are free
// functions over a const ChartContext; what they write goes to a
// SectionOutput, and what they compute for the engine to keep is returned
// through an explicit output parameter.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "calendar/short_date.h"
#include "chartdata/chart_results.h"
#include "chartdata/chart_settings.h"
#include "chartdata/chart_tables.h"
#include "chartdata/luck_year_table.h"
#include "chartdata/ml_info.h"

namespace qorvel {

class MExplainFilter;
class RichTextSink;
struct ChartContext;

// Values the engine derives from the birth block at every cast.
struct EngineFacts {
    TShortDate CalcDate;      // birth moment in the chosen time base
    TShortDate LunarDate;     // lunar date of CalcDate
    TShortDate StandardDate;  // Gregorian birth moment, standard time
    TShortDate InputDate;     // the entered moment as a Gregorian date
    double BirthJD = 0;
    double PrevJieJD = 0;       // the jie on or before the birth (whole minute)
    int16_t StartAgeYears = 0;  // luck start age, nominal years
    int32_t BirthPillarYear = 0;
    int32_t CurrentAge = 0;  // nominal age at the cast, 0 outside the luck range
    int16_t LunarMonthDays = 0;
    std::array<std::string, 10> TenGodShortNames;  // 比 劫 食 伤 才 财 杀 官 枭 印 as set by the settings
    std::string LinePrefix;                        // "●" or empty
    ThreeWonders Wonders = ThreeWonders::None;     // the chart's 三奇, as the chart details found it
    std::vector<int16_t> CriticalAges;             // critical nominal ages, ascending
};

// Engine services a section may call. The engine supplies them; a test
// context built from a few facts may leave them out (null).
class ChartServices {
public:
    virtual ~ChartServices() = default;
    // Year, month, day and hour pillars of a Beijing-time date into
    // out[0..3] and its pillar year into out[5]; out[4] is left alone.
    virtual void FourPillarsOfDate(const TShortDate& date, std::array<int16_t, 6>& out) const = 0;
    // The luck-year judgements of an age on the chart of c, added to explain
    // (neither cleared nor read).
    virtual void LuckYearJudgements(const ChartContext& c, int age, MExplainFilter& explain) const = 0;
    // The annual stars line of an age: the stars of that year's life palace
    // among the twelve palaces ("流年神煞：…").
    virtual std::string AnnualSpiritStarsLine(int age) const = 0;
};

// The read-only view a section works on.
struct ChartContext {
    const ChartResults& Results;
    const TMlInfo& Input;
    const ChartSettings& Settings;
    const LuckYearTable& Luck;
    const EngineFacts& Facts;
    const ChartServices* Services = nullptr;
};

// Where a section writes: the composed text of the rich edit, the sentence
// collector of the judgement sections, and the pane its heading goes into
// (null: the section computes but writes nothing there).
struct SectionOutput {
    std::string& Text;
    MExplainFilter& Explain;
    RichTextSink* Pane = nullptr;
};

}  // namespace qorvel
