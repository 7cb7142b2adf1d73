#pragma once
// MExternalVorn: the main window's outside-tool exchange object. It keeps its
// own copy of the last cast chart (CVornEx::FillExternalData writes it after
// every cast), from which the exchange files of an outside tool are written.
// The fields keep the meaning of the engine's values they copy.
#include <array>
#include <cstdint>
#include <string>

#include "calendar/short_date.h"
#include "chartdata/chart_results.h"
#include "chartdata/chart_settings.h"
#include "chartdata/ml_info.h"

namespace qorvel {

struct MExternalVorn {
    std::array<std::string, 10> TenGodNames;       // one-character ten-god names (比 劫 食 …)
    std::array<std::string, 12> HiddenStemDigits;  // per branch (亥 first): hidden stem digits in display order
    TShortDate CalcDate;                           // the moment the chart was cast for
    TShortDate LunarBirthDate;                     // lunar date of the birth
    TShortDate StandardBirthDate;                  // Gregorian birth moment, standard time
    TShortDate InputBirthDate;                     // the entered moment as a Gregorian date
    uint8_t DstRemoved = 0;                        // 1 when an hour of daylight saving was taken off
    int16_t StartAge = 0;                          // luck start age in nominal years
    double BirthMomentJD = 0;                      // Julian day of the standard birth moment
    double MidTermJD = 0;                          // mid-term of the birth's solar month
    double PrevJieJD = 0;                          // jie on or before the birth
    double NextJieJD = 0;                          // the next jie
    int32_t MinutesToJie = 0;                      // minutes between the birth and the luck jie
    int32_t EquationSeconds = 0;                   // equation of time of the solar-time shift
    std::array<std::string, 5> StarTexts;          // spirit-star texts: year, month, day, hour, further
    int32_t BirthYearNumber = 0;                   // year whose 立春 begins the birth's pillar year
    int16_t LunarMonthLength = 0;                  // days of the lunar birth month
    int32_t CurrentAge = 0;                        // nominal age at the cast
    TMlInfo MlInfo;                                // the birth block
    ChartSettings Settings;                        // the chart settings of the cast
    ChartResults Results;                          // the computed chart
};

}  // namespace qorvel
