#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "chartdata/chart_settings.h"

namespace qorvel {

class IniFile;

// What the chart-settings dialog edits: the chart options of dat/pan.ini [set]
// and the two font-scaling keys.
struct ChartSettingsForm {
    ChartSettings settings;       // missing keys give the engine's own defaults
    int yiZhang = 0;              // iYiZhang: the month of the palm reckoning, 0 lunar, 1 solar terms
    int fontStep = 0;             // iFontSizeVar
    bool changeMenuSize = false;  // bChangeMenuSize
};

// Reads the form from section [set]. The switch keys come through the engine's
// own reading, so a short jp1, jp2 or jp3 shows its missing positions on. A
// missing i12GongShenSha shows 0 (natal), though a cast then reads 1.
ChartSettingsForm ReadChartSettingsForm(const qorvel::IniFile& ini);

// Writes every key the dialog edits, in the dialog's order, as one write of
// the file. False with the reason when the file could not be written.
bool WriteChartSettingsForm(qorvel::IniFile& ini, const ChartSettingsForm& form, std::string* error);

// The font-step list: "+10" … "+1", "0(默认)", "-1" … "-10", the recommended
// step marked "(推荐)" (an added item when it lies outside -10..10), and the
// stored step selected (an added item when no item reads as it).
struct FontStepList {
    std::vector<std::string> items;
    int selected = 0;
};
FontStepList BuildFontStepList(int recommended, int stored);

// The step an item of the list stands for: its text cut before the first "("
// (unless the text starts with it), trimmed, as an integer; 0 when not a number.
int FontStepOfItem(std::string_view text);

// The left distance of the chart text; false unless the text is an integer 0 … 500.
bool ParseLeftPos(std::string_view text, int* value);

}  // namespace qorvel
