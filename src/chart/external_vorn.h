#pragma once
// MExternalVorn: the main window's outside-tool exchange object. It keeps its
// own copy of the last cast chart (CVornEx::FillExternalData writes it after
// every cast), writes that chart as ready-made display texts into the two
// exchange files of the chart-paper tool (data.ini and info.ini in its folder
// external/Pelmarin/) and has the tool started. Nothing comes back from the
// tool. The data fields keep the meaning of the engine's values they copy.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "calendar/my_idate_ex.h"
#include "calendar/short_date.h"
#include "chartdata/chart_data_blocks.h"
#include "chartdata/chart_results.h"
#include "chartdata/chart_settings.h"
#include "chartdata/ml_info.h"
#include "pictures/gong12_calc.h"

namespace qorvel {

// Key and value rows of one section of an exchange file, in file order.
using ExchangeRows = std::vector<std::pair<std::string, std::string>>;

struct MExternalVorn {
    // Starts the tool program in its folder; false with a reason when it could
    // not be started. The main window's starter keeps the process it made.
    using ToolStarter = std::function<bool(const std::string& program, const std::string& folder, std::string* error)>;

    // The program folder is taken from ProgramFolder().
    MExternalVorn();

    // ---- the exchange ------------------------------------------------------------
    MYiDateEx Calendar;         // numerals, weekdays, rounding and Julian-day conversion
    std::string ProgramFolder;  // ends in "/"
    int32_t ToolRow = 0;        // row in OutsideToolTable
    std::string ToolName;       // the name of that row
    PalaceYearTable YearTable;  // the palaces of the age last written
    MGong12Calc PalaceCalc;     // holds the current chart's PalaceChartData
    std::string ErrorText;      // reason of the last failure
    std::string JudgeText;      // the user's remark for the tool, at most 722 characters

    // ---- the chart copy (CVornEx::FillExternalData) ------------------------------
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

    // ---- operations ----------------------------------------------------------------
    // Copies the chart's palace block into the palace calculator.
    void SetPalaceChart(const PalaceChartData& data);
    // Writes data.ini and info.ini of the chart-paper tool and starts it. False
    // with ErrorText set when the tool is not attached, its program is missing,
    // a file cannot be written or the start fails; a refusal before the writes
    // leaves both files as they were.
    bool RunExternalTool(const ToolStarter& start);
    // data.ini: [input] age and judge. False with ErrorText on a failed write.
    bool WriteToolInput();
    // info.ini: [info], [siZhu], [daYun] and [shenSha1] … [shenSha150], one write.
    bool WriteToolInfo();

    // The folder of the current tool (ends in "/") and its program file.
    std::string ToolFolder() const;
    std::string ToolProgram() const;

    // ---- the rows of info.ini --------------------------------------------------
    std::string BuildLunarLine();    // [info] nongLi
    ExchangeRows BuildPillarRows();  // [siZhu], every key in file order
    // [shenSha<age>]: title and gong1 (the 亥 palace) … gong12 (the 戌 palace).
    void BuildYearPalaceRows(int age, ExchangeRows& rows);
    void BuildLuckRows(ExchangeRows& rows);                 // [daYun]
    void BuildElementRows(std::vector<std::string>& rows);  // wx0 … wx4: 水 木 火 土 金
    std::string BuildAddressLine();
    std::string BuildSignsLine() const;
    std::string BuildSolarTermLine();        // [siZhu] jieQi
    std::string BuildLuckStartText() const;  // [daYun] qiYun
};

}  // namespace qorvel
