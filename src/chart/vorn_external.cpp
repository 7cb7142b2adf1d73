// The hand-over of the cast chart to the outside-tool exchange object.
#include "chart/vorn_ex.h"
#include "chart/external_vorn.h"

namespace qorvel {

void CVornEx::FillExternalData(MExternalVorn& external) const {
    for (size_t i = 0; i < TenGodShortNames.size(); ++i) external.TenGodNames[i] = TenGodShortNames[i];
    for (size_t i = 0; i < HiddenStemOrder.size(); ++i) external.HiddenStemDigits[i] = HiddenStemOrder[i];
    external.CalcDate = CalcDate;
    external.LunarBirthDate = LunarDate;
    external.StandardBirthDate = StandardDate;
    external.InputBirthDate = InputDate;
    external.StarTexts = StarTexts;
    external.DstRemoved = DaylightRemoved;
    external.StartAge = StartAgeYears;
    external.BirthMomentJD = BirthJD;
    external.MidTermJD = MidTermJD;
    external.PrevJieJD = PrevJieJD;
    external.NextJieJD = NextJieJD;
    external.MinutesToJie = MinutesToJie;
    external.EquationSeconds = EquationSeconds;
    external.BirthYearNumber = BirthPillarYear;
    external.LunarMonthLength = LunarMonthDays;
    external.CurrentAge = CurrentAge;
    // The three records hold strings: copied by assignment, never as raw bytes.
    external.MlInfo = Input;
    external.Settings = Settings;
    external.Results = Results;
}

}  // namespace qorvel
