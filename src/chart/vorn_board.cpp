// The engine's side of the chart board: what the board reads of the chart,
// and the board operations the main window calls, drawn through the hooks.
#include "chart/vorn_ex.h"
#include "pictures/board_model.h"

namespace qorvel {

namespace {

// Swaps the lowest and third bytes and drops the top byte. For example, 0x00112233 gives 0x332211.
uint32_t RgbHexOf(int32_t colour) {
    const auto c = static_cast<uint32_t>(colour);
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace

// Builds a value snapshot of the settings, dates, birth block and chart results for the board. The
// weekday comes from CalcDate, and the two jie Julian days are turned into dates.
BoardFacts CVornEx::BoardChartFacts() {
    BoardFacts f;
    f.FontName = Settings.cPanelFont;
    f.BackColour = RgbHexOf(Settings.bkcolor);
    f.OldBk = Settings.bOldBk != 0;
    f.DateBase = Settings.idate;
    f.LuckMethod = Settings.iYunLi;
    f.ZhuMoreZhi = Settings.bZhuMoreZhi != 0;
    f.ZhuMoreDi = Settings.bZhuMoreDi != 0;
    f.ZhuMoreKong = Settings.bZhuMoreKong != 0;
    f.YunMoreZhi = Settings.bYunMoreZhi != 0;
    f.YunMoreYin = Settings.bYunMoreYin != 0;
    f.YunBefore = Settings.bYunBefore != 0;
    f.CalcDate = CalcDate;
    f.StandardDate = StandardDate;
    f.LunarDate = LunarDate;
    f.Weekday = Calendar.WeekdayOf(CalcDate);
    f.LunarMonthDays = LunarMonthDays;
    f.Name = Input.Name;
    f.Place = Input.Place;
    f.IsMale = Input.IsMale != 0;
    f.IsLeap = Input.IsLeap != 0;
    f.Longitude = Input.Longitude;
    f.CurrentAge = CurrentAge;
    f.Pillars = Results.Pillars;
    f.NayinElements = Results.NayinElements;
    f.LuckStartAge = Results.StartAge;
    f.BirthPillarYear = BirthPillarYear;
    f.ChangeDate = Results.ChangeDate;
    f.LuckDirection = Results.Direction;
    f.RoleElements = Results.RoleElements;
    f.LifePalace = Results.LifePalace;
    f.FetalOrigin = Results.FetalOrigin;
    f.BodyPalace = Results.BodyPalace;
    f.PrevJie = Calendar.JDToDate(PrevJieJD);
    f.NextJie = Calendar.JDToDate(NextJieJD);
    f.MinutesToJie = MinutesToJie;
    f.StarTexts = StarTexts;
    f.TenGodShortNames = TenGodShortNames;
    f.HiddenStemOrder = HiddenStemOrder;
    return f;
}

// The Minimal style is handled before the range check. Other styles must be 0 to 5 and need both a
// canvas and ImagePlus, otherwise nothing is drawn. A not-ready ImagePlus gets a notice instead,
// and a missing hook draws nothing.
void CVornEx::DrawChartBoard(DiagramCanvas* image, int style) {
    if (style == static_cast<int>(ChartBoardStyle::Minimal)) {
        DrawMinimalBoard(image);
        return;
    }
    if (style < 0 || style > 5 || !image || !ImagePlus) return;
    if (!ImagePlusIsReady(*ImagePlus)) {
        WriteNotReadyNotice(*image);
        return;
    }
    const ImagePlusHooks& hooks = InstalledImagePlusHooks();
    if (hooks.drawChartBoard) hooks.drawChartBoard(*this, *image, style);
}

void CVornEx::DrawMinimalBoard(DiagramCanvas* image) {
    if (!image || !ImagePlus) return;
    if (!ImagePlusIsReady(*ImagePlus)) {
        WriteNotReadyNotice(*image);
        return;
    }
    const ImagePlusHooks& hooks = InstalledImagePlusHooks();
    if (hooks.drawMinimalBoard) hooks.drawMinimalBoard(*this, *image);
}

// Returns false when the canvas, ImagePlus or the hook is missing; otherwise it returns the hook's
// result.
bool CVornEx::FitBoardPicture(DiagramCanvas* image, int fontSize, const std::string& fontName) {
    const ImagePlusHooks& hooks = InstalledImagePlusHooks();
    if (!image || !ImagePlus || !hooks.fitBoardPicture) return false;
    return hooks.fitBoardPicture(*this, *image, fontSize, fontName);
}

// Only Pillars and RoleElements are filled in, so the colours depend on those two and the style
// alone.
void CVornEx::BoardItemColours(std::array<uint32_t, 10>& stems, std::array<uint32_t, 12>& branches, int style) const {
    BoardFacts f;
    f.Pillars = Results.Pillars;
    f.RoleElements = Results.RoleElements;
    const board::ItemColours c = board::BoardItemColours(f, style);
    stems = c.Stems;
    branches = c.Branches;
}

// Returns 0 when the canvas, ImagePlus or the hook is missing; otherwise it returns whatever the
// hook returns for the starting row y.
int CVornEx::DrawPreLuckRows(DiagramCanvas* image, int y) {
    const ImagePlusHooks& hooks = InstalledImagePlusHooks();
    if (!image || !ImagePlus || !hooks.drawPreLuckRows) return 0;
    return hooks.drawPreLuckRows(*this, *image, y);
}

std::string CVornEx::ShortenText(std::string_view text, int n) { return board::ShortenText(text, n); }

}  // namespace qorvel
