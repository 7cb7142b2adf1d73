// The engine's side of the picture models: what they read of the cast chart,
// and the operations the cast, the judgement driver and the main window call.
#include "chart/vorn_ex.h"
#include "chartdata/chart_tables.h"
#include "chartdata/stem_branch.h"
#include "pictures/critical_ages.h"
#include "pictures/extra_rows.h"
#include "pictures/luck_flow_model.h"

namespace qorvel {

PictureChartFacts CVornEx::PictureFacts() const {
    PictureChartFacts f;
    f.Pillars = Results.Pillars;
    f.IsMale = Input.IsMale != 0;
    f.StartAge = StartAgeYears;
    f.Direction = Results.Direction;
    f.BirthPillarYear = BirthPillarYear;
    f.BirthJD = BirthJD;
    for (int p = 0; p < 4; ++p) {
        f.BranchFavour[p] = Results.Branches[p].FavourClass;
        f.PillarOwnPhase[p] = static_cast<int8_t>(GrowthPhaseOf(Results.Pillars[p], Results.Pillars[p]));
    }
    const int dayStem = Results.Pillars[PillarPos::Day];
    for (int b = 0; b < 12; ++b) {
        f.BranchMainTenGod[b] = static_cast<int8_t>(TenGodOf(dayStem, MainQiStem(b)));
        f.DayStemPhase[b] = static_cast<int8_t>(GrowthPhaseOf(dayStem, b));
    }
    f.TenGodShortNames = TenGodShortNames;
    f.ZhuMoreZhi = Settings.bZhuMoreZhi != 0;
    f.ZhuMoreDi = Settings.bZhuMoreDi != 0;
    f.ZhuMoreKong = Settings.bZhuMoreKong != 0;
    return f;
}

// Uses the engine's calendar and its zishi setting, so the same date can give different pillars
// when that setting changes.
void CVornEx::FivePillarsOfDate(const TShortDate& date, FivePillars& out) {
    qorvel::FivePillarsOfDate(Calendar, Settings.zishi, date, out);
}

// Draws nothing unless a drawing hook is installed and both ImagePlus and DiagramImage are set.
void CVornEx::DrawChartDiagrams() {
    const ImagePlusHooks& hooks = InstalledImagePlusHooks();
    if (hooks.drawChartDiagrams && ImagePlus && DiagramImage) hooks.drawChartDiagrams(*this);
}

// Unlike the chart diagrams, this needs no DiagramImage, because it draws on the canvas the caller
// passes.
void CVornEx::DrawLuckCurve(DiagramCanvas& image, int fontSize) {
    const ImagePlusHooks& hooks = InstalledImagePlusHooks();
    if (hooks.drawLuckCurve && ImagePlus) hooks.drawLuckCurve(*this, image, fontSize);
}

// The text is always overwritten, and it is a single space when no hover hook is installed.
void CVornEx::LuckCurveHoverText(const DiagramCanvas& image, int x, int y, std::string& text) const {
    const ImagePlusHooks& hooks = InstalledImagePlusHooks();
    text = hooks.luckCurveHoverText ? hooks.luckCurveHoverText(*this, image, x, y) : " ";
}

// LuckTable is filled by WriteLuckSection, so these facts show a filled table only after that
// section has run.
LuckCurveFacts CVornEx::LuckCurveFactsOf() const {
    LuckCurveFacts f;
    f.Luck = LuckTable;
    f.StartAge = Results.StartAge;
    f.BirthPillarYear = BirthPillarYear;
    f.Pillars = Results.Pillars;
    f.IsMale = Input.IsMale != 0;
    return f;
}

// Builds fresh PictureFacts on each call, so the periods follow the current cast.
void CVornEx::BuildLuckPeriods() { PictureState.Flow.BuildLuckPeriods(Calendar, Settings.zishi, PictureFacts()); }

// On failure the model's ErrorText is copied into the engine's ErrorText. On success the engine's
// ErrorText is left as it was.
bool CVornEx::SetFlowMoment(const TShortDate& date) {
    if (PictureState.Flow.SetFlowMoment(date)) return true;
    ErrorText = PictureState.Flow.ErrorText;
    return false;
}

bool CVornEx::SetFlowMomentNow() {
    if (PictureState.Flow.SetFlowMomentNow(*Clock)) return true;
    ErrorText = PictureState.Flow.ErrorText;
    return false;
}

void CVornEx::GetFlowMoment(TShortDate& out) { PictureState.Flow.GetFlowMoment(out); }

// A result of 1 is the error case and also copies the model's message. Every other result is
// passed through unchanged.
int CVornEx::ClickFlowGrid(int x, int y) {
    const int result = PictureState.Flow.ClickFlowGrid(x, y);
    if (result == 1) ErrorText = PictureState.Flow.ErrorText;
    return result;
}

std::string CVornEx::ExtraPillarRowsText() { return qorvel::ExtraPillarRowsText(PictureFacts()); }

std::string CVornEx::ExtraLuckRowsText() { return qorvel::ExtraLuckRowsText(PictureFacts()); }

// WriteJudgements calls this after the favour classes are set, so the branch favours are current,
// and before the health section, which reads CriticalAges.
void CVornEx::FindCriticalAges() {
    const PictureChartFacts facts = PictureFacts();
    CriticalAges = CriticalAgeFinder(facts).FindCriticalAges();
}

}  // namespace qorvel
